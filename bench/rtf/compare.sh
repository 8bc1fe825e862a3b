#!/usr/bin/env bash
# Times our RTF reader against LibreOffice and AbiWord on the same generated ~300-page RTF, in one run, and
# prints the ratios. Needs a built tree (bench/rtf_load) and at least one of soffice and abiword on PATH (peers
# installed by hand, never by scripts/install-deps). Usage: bench/rtf/compare.sh [build-dir]
set -euo pipefail
build_dir=${1:-build}
cd "$(dirname "$0")/../.."
load="$build_dir/bench/rtf_load"
[ -x "$load" ] || { echo "compare.sh: $load not built" >&2; exit 1; }
has_soffice=$(command -v soffice >/dev/null && echo 1 || echo 0)
has_abiword=$(command -v abiword >/dev/null && echo 1 || echo 0)
[ "$has_soffice$has_abiword" != 00 ] || { echo "compare.sh: neither soffice nor abiword found" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$load" --generate "$work/big.rtf"
export HOME="$work/home"   # private LibreOffice and AbiWord profiles, created on a warm-up run
mkdir -p "$HOME" "$work/out"
if [ "$has_soffice" = 1 ]; then
  soffice --headless --convert-to rtf --outdir "$work/warm" "$work/big.rtf" >/dev/null 2>&1 || true
fi
if [ "$has_abiword" = 1 ]; then
  abiword --to=txt --to-name="$work/warm.txt" "$work/big.rtf" >/dev/null 2>&1 || true
fi

now() { date +%s%N; }
ms() { echo $(( ($2 - $1) / 1000000 )); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a < 1) a = 1; printf "%.1fx", b / a }'; }

t0=$(now)
"$load" "$work/big.rtf" >/dev/null
t1=$(now)
ours=$(ms "$t0" "$t1")
echo "input: $(stat -c %s "$work/big.rtf") bytes"
echo "quorvale rtf_load (process, read into the model):   ${ours} ms"
if [ "$has_abiword" = 1 ]; then
  t0=$(now)
  abiword --to=txt --to-name="$work/out/big.txt" "$work/big.rtf" >/dev/null 2>&1
  t1=$(now)
  [ -s "$work/out/big.txt" ] || { echo "compare.sh: AbiWord wrote nothing" >&2; exit 1; }
  abi=$(ms "$t0" "$t1")
  echo "abiword --to=txt (process, read and write text):     ${abi} ms"
  echo "ratio, model only against AbiWord: $(ratio "$ours" "$abi") faster"
fi
if [ "$has_soffice" = 1 ]; then
  t0=$(now)
  soffice --headless --convert-to rtf --outdir "$work/out" "$work/big.rtf" >/dev/null 2>&1
  t1=$(now)
  [ -s "$work/out/big.rtf" ] || { echo "compare.sh: LibreOffice wrote nothing" >&2; exit 1; }
  theirs=$(ms "$t0" "$t1")
  t0=$(now)
  "$load" "$work/big.rtf" --editor >/dev/null
  t1=$(now)
  editor=$(ms "$t0" "$t1")
  echo "soffice --convert-to rtf (process, read and write):  ${theirs} ms"
  echo "quorvale rtf_load --editor (model, editor, layout):  ${editor} ms"
  echo "ratio, model only against LibreOffice: $(ratio "$ours" "$theirs") faster"
  echo "ratio, into the editor against LibreOffice: $(ratio "$editor" "$theirs")"
fi
