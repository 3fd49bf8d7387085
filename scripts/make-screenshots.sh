#!/usr/bin/env bash
# Remakes the pictures in docs/screenshots/ from the headless runner's output:
# the main menu and two lesson pages of the bundled course.
#   scripts/make-screenshots.sh [BUILD_DIR]      (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/tessarin-lessons" build "$top/lessons" "$work" >/dev/null
mkdir -p "$top/docs/screenshots"

shot() {   # NAME KEYS...: the screen at the first "snap" of the key script
  local name=$1
  shift
  printf '%s\n' "$@" > "$work/keys"
  rm -rf "$work/svg"
  (cd "$work" && "$build/tessarin-headless" --keys keys --svg "$work/svg" > /dev/null || true)
  cp "$work/svg/screen-001.svg" "$top/docs/screenshots/$name.svg"
  echo "docs/screenshots/$name.svg"
}

shot main-menu  "key Esc" "key Esc" "snap"
shot about-page "key Esc" "key Esc" "key T" "snap"
shot topic-overview "key Esc" "key Esc" "key A" "key O" "key F" "snap"

# The first page of topic 1's tutorial: a progress file in which its Pre-Test
# has been taken, so that Choose a Topic goes on to the tutorial.
python3 - "$work/tessarin.dat" <<'PY'
import sys
path = sys.argv[1]
record = bytearray(open(path, "rb").read())
record[36] = 5   # topic 1's Pre-Test score
open(path, "wb").write(record)
PY
shot tutorial-page "key Esc" "key Esc" "key A" "key C" "key N" "key Esc" "wait 3000" "snap"
