#!/usr/bin/env bash
# The thumbnail gallery of 40 generated 3000x2000 JPEG photos with quorvale-cli against GraphicsMagick's
# `gm convert -thumbnail 80x80` of the same photos, side by side in one run. gm runs once per photo, one after
# the other and two at a time (the machine's cores; quorvale-cli uses them too), and once more with the JPEG
# size hint that lets it decode at reduced size as we do (-size 160x160).
# Needs a built tree (bin/quorvale-cli, bench/make_photos) and graphicsmagick.
# Usage: bench/gallery/compare.sh [build-dir] [photos]
set -euo pipefail
source "$(dirname "$0")/../support/photos.sh"

t0=$(now)
"$cli" gallery "$work/photos" --select all --size 80 >/dev/null
t1=$(now)
mkdir -p "$work/gm1" "$work/gm2" "$work/gm3"
for f in "$work"/photos/*.jpg; do gm convert -thumbnail 80x80 "$f" "$work/gm1/th_$(basename "$f")"; done
t2=$(now)
ls "$work"/photos/*.jpg | xargs -P 2 -I{} sh -c 'gm convert -thumbnail 80x80 "$1" "$2/th_$(basename "$1")"' _ {} "$work/gm2"
t3=$(now)
for f in "$work"/photos/*.jpg; do gm convert -size 160x160 "$f" -thumbnail 80x80 "$work/gm3/th_$(basename "$f")"; done
t4=$(now)

made=$(ls "$work/photos/thumbs"/th_*.jpg | wc -l)
echo "quorvale-cli gallery (thumbnails + pages, $made thumbnails): $(ms "$t0" "$t1") ms"
echo "gm convert -thumbnail 80x80, one by one:                 $(ms "$t1" "$t2") ms"
echo "gm convert -thumbnail 80x80, two at a time:              $(ms "$t2" "$t3") ms"
echo "gm convert -size 160x160 -thumbnail 80x80, one by one: $(ms "$t3" "$t4") ms"
echo "ratio (gm one by one / quorvale): $(awk "BEGIN{printf \"%.1f\", $(ms "$t1" "$t2")/$(ms "$t0" "$t1")}")x," \
     "(gm two at a time / quorvale): $(awk "BEGIN{printf \"%.1f\", $(ms "$t2" "$t3")/$(ms "$t0" "$t1")}")x," \
     "(gm with the size hint / quorvale): $(awk "BEGIN{printf \"%.1f\", $(ms "$t3" "$t4")/$(ms "$t0" "$t1")}")x"
