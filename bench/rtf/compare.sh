#!/usr/bin/env bash
# Times our RTF reader against LibreOffice on the same generated ~300-page RTF, in one run, and prints the
# ratio. Needs a built tree (bench/rtf_load) and soffice on PATH. Usage: bench/rtf/compare.sh [build-dir]
set -euo pipefail
build_dir=${1:-build}
cd "$(dirname "$0")/../.."
load="$build_dir/bench/rtf_load"
[ -x "$load" ] || { echo "compare.sh: $load not built" >&2; exit 1; }
command -v soffice >/dev/null || { echo "compare.sh: soffice not found" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$load" --generate "$work/big.rtf"
export HOME="$work/home"   # a private LibreOffice profile, created on a warm-up run
mkdir -p "$HOME" "$work/out"
soffice --headless --convert-to rtf --outdir "$work/warm" "$work/big.rtf" >/dev/null 2>&1 || true

now() { date +%s%N; }
t0=$(now)
"$load" "$work/big.rtf" >/dev/null
t1=$(now)
soffice --headless --convert-to rtf --outdir "$work/out" "$work/big.rtf" >/dev/null 2>&1
t2=$(now)
"$load" "$work/big.rtf" --editor >/dev/null
t3=$(now)
[ -s "$work/out/big.rtf" ] || { echo "compare.sh: LibreOffice wrote nothing" >&2; exit 1; }
ours=$(( (t1 - t0) / 1000000 ))
theirs=$(( (t2 - t1) / 1000000 ))
size=$(stat -c %s "$work/big.rtf")
echo "input: $size bytes"
echo "quorvale rtf_load (process, read into the model): ${ours} ms"
editor=$(( (t3 - t2) / 1000000 ))
echo "soffice --convert-to rtf (process, read and write):  ${theirs} ms"
echo "quorvale rtf_load --editor (model, editor, layout):   ${editor} ms"
awk -v a="$ours" -v b="$theirs" 'BEGIN { if (a < 1) a = 1; printf "ratio, model only: %.1fx faster\n", b / a }'
awk -v a="$editor" -v b="$theirs" 'BEGIN { if (a < 1) a = 1; printf "ratio, into the editor: %.1fx\n", b / a }'
