#!/usr/bin/env bash
# Time from launch to an editable window: quorvale (with and without the 500 ms splash wait) beside a plain
# Qt window, each run N times under the given platform; prints the median and the range in milliseconds.
# Usage: bench/startup/run.sh [build-dir] [runs]   (PLATFORM=offscreen|xcb; xcb runs inside xvfb-run)
set -euo pipefail
BUILD=${1:-build}
RUNS=${2:-7}
PLATFORM=${PLATFORM:-offscreen}
QV="$BUILD/bin/quorvale"
HELLO="$BUILD/bench/qv_hello_window"
[[ -x $QV && -x $HELLO ]] || { echo "build first: $QV and $HELLO are needed" >&2; exit 1; }

if [[ $PLATFORM == xcb && -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1280x900x24" env PLATFORM=xcb "$0" "$@"
fi

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
export QT_QPA_PLATFORM=$PLATFORM QUORVALE_CONFIG_HOME=$TMP/config XDG_DATA_HOME=$TMP/data

measure() { # label, then command and arguments
  local label=$1; shift
  local values=()
  for ((i = 0; i < RUNS; i++)); do
    local out
    out=$(QV_LAUNCH_NS=$(date +%s%N) "$@" 2>/dev/null | sed -n 's/^startup_ms //p')
    values+=("$out")
  done
  printf '%s\n' "${values[@]}" | sort -n | awk -v label="$label" '
    { v[NR] = $1 } END { printf "%-34s median %7.1f ms   min %7.1f   max %7.1f   (n=%d)\n", label, v[int((NR + 1) / 2)], v[1], v[NR], NR }'
}

echo "platform: $PLATFORM, runs: $RUNS"
measure "qt hello window" "$HELLO"
measure "quorvale (no splash wait)" env QV_STARTUP_PROBE=1 QV_SKIP_SPLASH_DELAY=1 "$QV"
measure "quorvale (with 500 ms splash)" env QV_STARTUP_PROBE=1 "$QV"
