#!/usr/bin/env bash
# Opens a generated ~100-page PDF with our conversion and with pdftotext, side by side in one run.
# Needs a built tree (bench/pdf_open) and poppler-utils. Usage: bench/pdfread/compare.sh [build-dir] [sections]
set -euo pipefail
build_dir=${1:-build}
sections=${2:-162}
cd "$(dirname "$0")/../.."
open="$build_dir/bench/pdf_open"
[ -x "$open" ] || { echo "compare.sh: $open not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$open" --generate "$work/long.pdf" "$sections" >/dev/null
pdfinfo "$work/long.pdf" | grep -E '^Pages:'
now() { date +%s%N; }
t0=$(now)
QT_QPA_PLATFORM=offscreen "$open" "$work/long.pdf"
t1=$(now)
pdftotext "$work/long.pdf" "$work/long.txt"
t2=$(now)
pdftotext -layout "$work/long.pdf" "$work/long-layout.txt"
t3=$(now)
echo "quorvale pdf_open (process):   $(( (t1 - t0) / 1000000 )) ms"
echo "pdftotext (process):           $(( (t2 - t1) / 1000000 )) ms"
echo "pdftotext -layout (process):   $(( (t3 - t2) / 1000000 )) ms"
