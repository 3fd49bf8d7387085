#!/bin/sh
# Builds the terminal build and its benchmark (optimised) and prints the
# figures: CPU while waiting for a key, bytes sent for a small change and for
# a full screen, the drift of 70 pauses, and the pace of slow typing and key
# click. Usage: bench/run.sh [BUILD_DIR]   (default: build-bench in the repository)
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$repo/build-bench"}
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target terminal_bench terminal_probe -j"$(nproc)" >/dev/null
exec "$build/bench/terminal_bench"
