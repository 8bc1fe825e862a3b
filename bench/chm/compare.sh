#!/usr/bin/env bash
# Saves every viewable file of a large help file (built here by chmcmd from generated pages and pictures) with
# quorvale-cli chm save-viewable, side by side with chmlib's own extract_chmLib (libchm-bin), which extracts every
# stream. Needs a built tree and fp-utils. Usage: bench/chm/compare.sh [build-dir] [pages] [runs]
set -euo pipefail
build_dir=${1:-build}
pages=${2:-3000}
runs=${3:-3}
cd "$(dirname "$0")/../.."
cli="$build_dir/bin/quorvale-cli"
[ -x "$cli" ] || { echo "compare.sh: $cli not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/project/pages" "$work/project/images"
python3 - "$work/project" "$pages" <<'PY'
import os, random, sys
root, pages = sys.argv[1], int(sys.argv[2])
random.seed(7)
words = "help topic page index window menu command option value file folder print save open close".split()
files = []
for i in range(pages):
    body = " ".join(random.choice(words) for _ in range(random.randint(200, 900)))
    name = f"pages/page{i:05d}.htm"
    with open(os.path.join(root, name), "w") as f:
        f.write(f"<html><head><title>Page {i}</title><link rel=stylesheet href=../site.css></head>"
                f"<body><h1>Page {i}</h1><p>{body}</p><img src=../images/pic{i % 200:03d}.gif></body></html>\n")
    files.append(name)
for i in range(200):
    name = f"images/pic{i:03d}.gif"
    with open(os.path.join(root, name), "wb") as f:
        f.write(b"GIF89a" + os.urandom(random.randint(500, 6000)))
    files.append(name)
with open(os.path.join(root, "site.css"), "w") as f:
    f.write("body { font-family: sans-serif }\n")
files.append("site.css")
with open(os.path.join(root, "project.hhp"), "w") as f:
    f.write("[OPTIONS]\nCompiled file=../big.chm\nTitle=Bench\n\n[FILES]\n" + "\n".join(files) + "\n")
PY
(cd "$work/project" && chmcmd --no-html-scan project.hhp >/dev/null)
echo "help file: $(stat -c %s "$work/big.chm") bytes, $pages pages + 200 pictures"
now() { date +%s%N; }
best() { sort -n | head -1; }
ours=() peer=()
for _ in $(seq "$runs"); do
  rm -rf "$work/ours" "$work/peer"
  t0=$(now); "$cli" chm save-viewable "$work/big.chm" "$work/ours" >/dev/null; t1=$(now)
  ours+=($(( (t1 - t0) / 1000000 )))
  if command -v extract_chmLib >/dev/null; then
    t0=$(now); extract_chmLib "$work/big.chm" "$work/peer" >/dev/null; t1=$(now)
    peer+=($(( (t1 - t0) / 1000000 )))
  fi
done
bytes=$(du -sb "$work/ours" | cut -f1)
files=$(find "$work/ours" -type f | wc -l)
ms=$(printf '%s\n' "${ours[@]}" | best)
echo "quorvale-cli chm save-viewable: ${ms} ms best of $runs, $files files, $bytes bytes," \
     "$(python3 -c "print(f'{$bytes / 1e6 / max($ms, 1) * 1000:.1f}')") MB/s"
if [ ${#peer[@]} -gt 0 ]; then
  pbytes=$(du -sb "$work/peer" | cut -f1)
  pfiles=$(find "$work/peer" -type f | wc -l)
  pms=$(printf '%s\n' "${peer[@]}" | best)
  echo "extract_chmLib (every stream):  ${pms} ms best of $runs, $pfiles files, $pbytes bytes," \
       "$(python3 -c "print(f'{$pbytes / 1e6 / max($pms, 1) * 1000:.1f}')") MB/s"
else
  echo "extract_chmLib: not installed (Debian package libchm-bin)"
fi
