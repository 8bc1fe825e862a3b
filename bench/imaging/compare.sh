#!/usr/bin/env bash
# Picture conversion with quorvale-cli image convert against GraphicsMagick's own `gm convert`, side by side in one
# run on the same 40 generated 3000x2000 JPEG photos: to PNG (both at zlib level 5 with adaptive row filters), and
# to 320-pixel JPEG thumbnails. For the thumbnails gm also runs with the JPEG size hint -size 640x640
# (reduced-size decoding, as quorvale-cli does with its 1/2…1/8 scales).
# quorvale-cli converts all photos in one process, several at once (one per core); gm runs once per photo, one
# after the other, and again as many at a time as there are cores (xargs -P), for a like-for-like figure.
# Needs an optimised build (bin/quorvale-cli, bench/make_photos from bench/gallery) and graphicsmagick.
# Usage: bench/imaging/compare.sh [build-dir] [photos]
set -euo pipefail
source "$(dirname "$0")/../support/photos.sh"
cores=$(nproc)
mkdir -p "$work/q-png" "$work/gm-png" "$work/gm-png-par" "$work/q-thumb" "$work/gm-thumb" "$work/gm-thumb-hint" \
  "$work/gm-thumb-par"
ratio() { awk "BEGIN{printf \"%.2f\", $1/$2}"; }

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
ls "$work"/photos/*.jpg | xargs -P "$cores" -I{} sh -c \
  'gm convert -size 640x640 "$1" -filter Triangle -resize 320x320 "$2/$(basename "$1")"' _ {} "$work/gm-thumb-par"
t4=$(now)
q=$(ms "$t0" "$t1")
echo "sizes: quorvale $(gm identify -format '%wx%h' "$work/q-thumb/photo00.jpg"), gm $(gm identify -format '%wx%h' "$work/gm-thumb/photo00.jpg")"
echo "to 320px: quorvale-cli image convert: $q ms; gm convert plain: $(ms "$t1" "$t2") ms;" \
     "gm -size 640x640: $(ms "$t2" "$t3") ms; gm -size 640x640, $cores at a time: $(ms "$t3" "$t4") ms"
echo "ratio gm / quorvale: plain $(ratio "$(ms "$t1" "$t2")" "$q")x, size hint $(ratio "$(ms "$t2" "$t3")" "$q")x," \
     "size hint $cores at a time $(ratio "$(ms "$t3" "$t4")" "$q")x"

t5=$(now)
"$cli" image convert "$work"/photos/*.jpg --to png --png-level 5 --out-dir "$work/q-png" >/dev/null
t6=$(now)
for f in "$work"/photos/*.jpg; do gm convert "$f" -quality 55 "$work/gm-png/$(basename "$f" .jpg).png"; done
t7=$(now)
ls "$work"/photos/*.jpg | xargs -P "$cores" -I{} sh -c \
  'gm convert "$1" -quality 55 "$2/$(basename "$1" .jpg).png"' _ {} "$work/gm-png-par"
t8=$(now)
q=$(ms "$t5" "$t6")
echo "PNG bytes: quorvale $(du -sb "$work/q-png" | cut -f1), gm $(du -sb "$work/gm-png" | cut -f1)"
echo "to PNG:   quorvale-cli image convert: $q ms; gm convert one by one: $(ms "$t6" "$t7") ms;" \
     "gm $cores at a time: $(ms "$t7" "$t8") ms"
echo "ratio gm / quorvale: one by one $(ratio "$(ms "$t6" "$t7")" "$q")x, $cores at a time $(ratio "$(ms "$t7" "$t8")" "$q")x"
