#!/usr/bin/env bash
# Builds the web edition into build-web/ (index.html, tessarin.js, tessarin.wasm,
# tessarin.data), with the lessons compiled by a native build's lesson tool:
#   scripts/build-web.sh NATIVE_BUILD_DIR [JOBS]
# build-wasm/ is emscripten's build tree. `make web` and the browser test use it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
native="$(cd "${1:?usage: $0 NATIVE_BUILD_DIR [JOBS]}" && pwd)"
jobs="${2:-2}"
out="$root/build-web"
tree="$root/build-wasm"
# Emscripten's JavaScript optimiser finds its modules only under Debian's node path.
export NODE_PATH=/usr/share/nodejs

# Fresh lessons with the supplied progress file; replaced only when they
# changed, so that an unchanged course does not relink the page.
mkdir -p "$tree"
rm -rf "$tree/lessons.new"
"$native/tessarin-lessons" build --reset-progress "$root/lessons" "$tree/lessons.new" >/dev/null
if diff -rq "$tree/lessons.new" "$tree/lessons" >/dev/null 2>&1; then
  rm -rf "$tree/lessons.new"
else
  rm -rf "$tree/lessons"
  mv "$tree/lessons.new" "$tree/lessons"
fi

if [ ! -f "$tree/CMakeCache.txt" ]; then
  emcmake cmake -S "$root" -B "$tree" -DCMAKE_BUILD_TYPE=Release \
    -DTESSARIN_WEB_LESSONS="$tree/lessons" -DTESSARIN_WEB_OUT="$out" >/dev/null
fi
cmake --build "$tree" -j "$jobs"
