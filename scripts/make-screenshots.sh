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

# Three tutorial pages of each topic, reached through "continue where you
# left": a progress file in which the topic's Pre-Test has been taken, the
# tutorials before it finished, and its place in the tutorial on that page.
resume_at() {   # TOPIC PAGE
  python3 - "$work/tessarin.dat" "$1" "$2" <<'PY'
import sys
path, topic, page = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = bytearray(open(path, "rb").read())
for t in range(1, 4):
    at = (t - 1) * 78
    data[at + 36] = 5 if t <= topic else 0        # Pre-Test score
    data[at + 76] = page if t == topic else 1      # resume page
    data[at + 77] = 1 if t < topic else 0          # tutorial done
open(path, "wb").write(data)
PY
}
topic_page() {   # NAME TOPIC PAGE
  resume_at "$2" "$3"
  local downs=()
  for ((i = 1; i < $2; i++)); do downs+=("key Down"); done
  shot "$1" "key Esc" "key Esc" "key A" "key C" "${downs[@]}" "key Enter" "key Esc" \
    "key 2" "wait 3000" "snap"
}
topic_page numbers-absolute-value 1 5
topic_page numbers-rule-of-signs 1 11
topic_page numbers-powers 1 15
topic_page fractions-areas 2 3
topic_page fractions-comparing 2 8
topic_page fractions-multiplying 2 19
topic_page equations-balance 3 3
topic_page equations-two-steps 3 9
topic_page equations-brackets 3 19

