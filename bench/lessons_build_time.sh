#!/bin/sh
# Times `tessarin-lessons build` over the whole of lessons/ (median and range of
# 30 runs, each into a fresh folder).  Usage: bench/lessons_build_time.sh [BUILD_DIR]
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$repo/build"}
tool="$build/tessarin-lessons"
[ -x "$tool" ] || { echo "build first: $tool is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for i in $(seq 1 30); do
  start=$(date +%s%N)
  "$tool" build "$repo/lessons" "$work/out$i" >/dev/null
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 ))
done | sort -n | awk '{ t[NR] = $1 } END {
  printf "tessarin-lessons build lessons/: median %.1f ms (%.1f to %.1f ms over %d runs)\n",
         t[int((NR + 1) / 2)] / 1000, t[1] / 1000, t[NR] / 1000, NR }'
