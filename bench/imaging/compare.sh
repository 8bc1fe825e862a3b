#!/usr/bin/env bash
# Picture conversion with quorvale-cli image convert against GraphicsMagick's own `gm convert`, side by side in one
# run on the same 40 generated 3000x2000 JPEG photos: to PNG (both at zlib level 5 with adaptive row filters), and
# to 320-pixel JPEG thumbnails. For the thumbnails gm runs twice: plain (it decodes every photo at full size) and
# with the JPEG size hint -size 640x640 (reduced-size decoding, as quorvale-cli does with its 1/2…1/8 scales).
# gm runs once per photo, one after the other; quorvale-cli converts all photos in one process.
# Needs an optimised build (bin/quorvale-cli, bench/make_photos from bench/gallery) and graphicsmagick.
# Usage: bench/imaging/compare.sh [build-dir] [photos]
set -euo pipefail
build_dir=${1:-build}
count=${2:-40}
cd "$(dirname "$0")/../.."
cli="$build_dir/bin/quorvale-cli"
make="$build_dir/bench/make_photos"
for tool in "$cli" "$make"; do [ -x "$tool" ] || { echo "compare.sh: $tool not built" >&2; exit 1; }; done
command -v gm >/dev/null || { echo "compare.sh: gm missing (scripts/install-deps)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" "$make" "$work/photos" "$count" 3000 2000
echo "$count photos, $(du -sh "$work/photos" | cut -f1), $(gm identify -format '%wx%h' "$work/photos/photo00.jpg") each"
now() { date +%s%N; }
ms() { echo $(( ($2 - $1) / 1000000 )); }
mkdir -p "$work/q-png" "$work/gm-png" "$work/q-thumb" "$work/gm-thumb" "$work/gm-thumb-hint"

# The thumbnails first: on a busy machine their numbers come out even when the PNG half is stopped.
t0=$(now)
"$cli" image convert "$work"/photos/*.jpg --to jpg --resize 320x320 --keep-aspect --filter triangle \
  --out-dir "$work/q-thumb" >/dev/null
t1=$(now)
for f in "$work"/photos/*.jpg; do gm convert "$f" -filter Triangle -resize 320x320 "$work/gm-thumb/$(basename "$f")"; done
t2=$(now)
for f in "$work"/photos/*.jpg; do
  gm convert -size 640x640 "$f" -filter Triangle -resize 320x320 "$work/gm-thumb-hint/$(basename "$f")"
done
t3=$(now)
echo "sizes: quorvale $(gm identify -format '%wx%h' "$work/q-thumb/photo00.jpg"), gm $(gm identify -format '%wx%h' "$work/gm-thumb/photo00.jpg")"
echo "to 320px: quorvale-cli image convert: $(ms "$t0" "$t1") ms; gm convert plain: $(ms "$t1" "$t2") ms;" \
     "gm convert -size 640x640: $(ms "$t2" "$t3") ms"
echo "ratio (gm plain / quorvale) $(awk "BEGIN{printf \"%.2f\", $(ms "$t1" "$t2")/$(ms "$t0" "$t1")}")x," \
     "(gm with the size hint / quorvale) $(awk "BEGIN{printf \"%.2f\", $(ms "$t2" "$t3")/$(ms "$t0" "$t1")}")x"

t4=$(now)
"$cli" image convert "$work"/photos/*.jpg --to png --png-level 5 --out-dir "$work/q-png" >/dev/null
t5=$(now)
for f in "$work"/photos/*.jpg; do gm convert "$f" -quality 55 "$work/gm-png/$(basename "$f" .jpg).png"; done
t6=$(now)
echo "to PNG:   quorvale-cli image convert: $(ms "$t4" "$t5") ms; gm convert one by one: $(ms "$t5" "$t6") ms;" \
     "ratio (gm / quorvale) $(awk "BEGIN{printf \"%.2f\", $(ms "$t5" "$t6")/$(ms "$t4" "$t5")}")x"
