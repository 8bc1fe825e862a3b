# Sourced by the picture comparisons: reads [build-dir] [photos] from the arguments, checks the tools, makes a
# work folder (removed on exit) with that many generated 3000x2000 JPEG photos in "$work/photos", and defines
# now/ms for timing. Leaves the shell in the repository's root.
build_dir=${1:-build}
count=${2:-40}
cd "$(dirname "$0")/../.."
cli="$build_dir/bin/quorvale-cli"
make="$build_dir/bench/make_photos"
script=$(basename "$(dirname "$0")")/$(basename "$0")
for tool in "$cli" "$make"; do [ -x "$tool" ] || { echo "$script: $tool not built" >&2; exit 1; }; done
command -v gm >/dev/null || { echo "$script: gm missing (scripts/install-deps)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" "$make" "$work/photos" "$count" 3000 2000
echo "$count photos, $(du -sh "$work/photos" | cut -f1), $(gm identify -format '%wx%h' "$work/photos/photo00.jpg") each"
now() { date +%s%N; }
ms() { echo $(( ($2 - $1) / 1000000 )); }
