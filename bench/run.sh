#!/bin/sh
# Builds the terminal build and its benchmark (optimised) and prints the
# figures: CPU while waiting for a key, bytes sent for a small change and for
# a full screen, the drift of 70 pauses, the pace of slow typing and key
# click; then the tutor itself: wake-ups and key and click reaction in its
# timed waits, and the bytes of its menu moves, a selector move, a page and
# the title's slide-in against the least they need.
# Usage: [JOBS=N] bench/run.sh [BUILD_DIR]   (default: build-bench in the repository)
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$repo/build-bench"}
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target terminal_bench terminal_probe tessarin lessons -j"${JOBS:-$(nproc)}" >/dev/null
exec "$build/bench/terminal_bench"
