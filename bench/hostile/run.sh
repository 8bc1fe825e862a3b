#!/usr/bin/env bash
# Time and peak memory of quorvale-cli over hostile and huge inputs, generated here: nested tables, deep blocks
# and lists, a FIFO picture, huge lines, runs and words, and the fuzz seeds that once hung pagination. Each run
# is bounded by a timeout; a row over its time or memory bound is marked OVER. With soffice on PATH (installed
# by hand, never by scripts/install-deps) the 20-deep table is also printed by LibreOffice for comparison.
# Usage: bench/hostile/run.sh [build-dir]   (an optimised build: RelWithDebInfo or Release)
set -euo pipefail
build_dir=${1:-build}
cd "$(dirname "$0")/../.."
cli="$build_dir/bin/quorvale-cli"
[ -x "$cli" ] || { echo "run.sh: $cli not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import os, sys
w = sys.argv[1]
def put(name, data):
    with open(os.path.join(w, name), 'wb') as f:
        f.write(data if isinstance(data, bytes) else data.encode())
def tables(depth):
    return ('<html><body>' + ''.join('<table border=1><tr><td>L%d</td><td>' % i for i in range(depth))
            + 'Innermost' + '</td></tr></table>' * depth + '</body></html>')
for d in (16, 20, 50):
    put('tables-%d.html' % d, tables(d))
put('divs-16000.html', '<div>' * 16000 + 'deep' + '</div>' * 16000)
put('divs-100000.html', '<div>' * 100000 + 'deep' + '</div>' * 100000)
put('lists-20000.html', '<ul><li>item' * 20000 + '</li></ul>' * 20000)
os.mkfifo(os.path.join(w, 'pipe.png'))
put('fifo-picture.html', '<p>Before <img src="pipe.png"> <img src="/dev/zero"> after</p>')
words = b''.join(b'word%d ' % i for i in range(200000))
put('line-50MB.txt', (words * (50_000_000 // len(words) + 1))[:50_000_000])
put('bold-run.rtf', b'{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b ' + (words * 6)[:6_500_000] + b'}\\par}')
put('word-20MB.txt', b'x' * 20_000_000)
PY
cp fuzz/corpus/html_import/regression-deep-nesting.html fuzz/corpus/html_import/regression-huge-table-border.html \
  "$work/"

# name  input  seconds-bound  megabytes-bound
rows=(
  "tables-16         tables-16.html                     5   400"
  "tables-20         tables-20.html                     5   400"
  "tables-50         tables-50.html                     5   400"
  "seed-deep-nesting regression-deep-nesting.html       10  600"
  "seed-table-border regression-huge-table-border.html  10  600"
  "divs-16000        divs-16000.html                    5   400"
  "divs-100000       divs-100000.html                   10  600"
  "lists-20000       lists-20000.html                   10  600"
  "fifo-picture      fifo-picture.html                  5   400"
  "line-50MB         line-50MB.txt                      120 2000"
  "bold-run-6.5M     bold-run.rtf                       60  1200"
  "word-20MB         word-20MB.txt                      60  1200"
)
limit=${QV_HOSTILE_TIMEOUT:-600}
printf '%-18s %-8s %6s %10s %10s  %s\n' case command exit seconds max-MB verdict
for row in "${rows[@]}"; do
  read -r name input secs mb <<<"$row"
  for command in print wordcount; do
    args=("$command" "$work/$input")
    [ "$command" = print ] && args+=(--output "$work/$name.pdf")
    set +e
    /usr/bin/time -f '%e %M' -o "$work/time" timeout "$limit" "$cli" "${args[@]}" >/dev/null 2>"$work/err"
    code=$?
    set -e
    read -r elapsed kb < <(tail -n 1 "$work/time")
    mbytes=$((kb / 1024))
    verdict=ok
    if [ "$code" = 124 ] || awk -v e="$elapsed" -v b="$secs" 'BEGIN { exit !(e > b) }' || [ "$mbytes" -gt "$mb" ]; then
      verdict=OVER
    fi
    printf '%-18s %-8s %6s %10s %10s  %s\n' "$name" "$command" "$code" "$elapsed" "$mbytes" "$verdict"
  done
done

if command -v soffice >/dev/null; then
  export HOME="$work/home"
  mkdir -p "$HOME" "$work/lo"
  soffice --headless --convert-to pdf --outdir "$work/warm" "$work/tables-16.html" >/dev/null 2>&1 || true
  /usr/bin/time -f '%e %M' -o "$work/time" timeout "$limit" soffice --headless --convert-to pdf:writer_pdf_Export \
    --outdir "$work/lo" "$work/tables-20.html" >/dev/null 2>&1 || true
  read -r elapsed kb < <(tail -n 1 "$work/time")
  printf '%-18s %-8s %6s %10s %10s  %s\n' tables-20 soffice - "$elapsed" $((kb / 1024)) "LibreOffice, for comparison"
fi
