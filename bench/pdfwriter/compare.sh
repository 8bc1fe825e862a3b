#!/usr/bin/env bash
# Converts the same generated ~300-page RTF to PDF with our writer, with Qt's print path (for the page count)
# and with AbiWord (`abiword --to=pdf`), in one run, and prints times, peak memory and page counts. Needs a
# built tree (bench/pdf_convert) and abiword on PATH (installed by hand; not in scripts).
# Usage: bench/pdfwriter/compare.sh [build-dir]
set -euo pipefail
build_dir=${1:-build}
cd "$(dirname "$0")/../.."
convert="$build_dir/bench/pdf_convert"
[ -x "$convert" ] || { echo "compare.sh: $convert not built" >&2; exit 1; }
command -v abiword >/dev/null || { echo "compare.sh: abiword not found" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME"
"$convert" --generate "$work/big.rtf"
abiword --to=pdf --to-name="$work/warm.pdf" "$work/big.rtf" >/dev/null 2>&1 || true # warm caches

measure() { # label, output pdf, command...: "ms peak-KB pages"
  local label=$1 pdf=$2
  shift 2
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1
  read -r seconds peak <"$work/time"
  pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
  printf "%-32s %8.0f ms %8d KB peak %5d pages\n" "$label" "$(echo "$seconds * 1000" | bc)" "$peak" "$pages"
  echo "$seconds $peak $pages" >"$work/$label"
}
echo "input: $(stat -c %s "$work/big.rtf") bytes of RTF"
measure ours "$work/ours.pdf" "$convert" "$work/big.rtf" "$work/ours.pdf"
measure print-path "$work/print.pdf" "$convert" "$work/big.rtf" "$work/print.pdf" --print
measure abiword "$work/abiword.pdf" abiword --to=pdf --to-name="$work/abiword.pdf" "$work/big.rtf"
read -r ours_s ours_kb ours_pages <"$work/ours"
read -r _ _ print_pages <"$work/print-path"
read -r abi_s abi_kb _ <"$work/abiword"
awk -v a="$ours_s" -v b="$abi_s" 'BEGIN { printf "speed: %.1fx AbiWord'"'"'s\n", b / (a > 0 ? a : 0.001) }'
awk -v a="$ours_kb" -v b="$abi_kb" 'BEGIN { printf "peak memory: %.0f%% of AbiWord'"'"'s\n", 100 * a / b }'
awk -v a="$ours_pages" -v b="$print_pages" 'BEGIN { d = a - b; if (d < 0) d = -d; printf "pages: %d ours, %d print path (%.1f%% apart)\n", a, b, 100 * d / b }'
