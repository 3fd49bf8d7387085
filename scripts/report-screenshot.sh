#!/usr/bin/env bash
# Renders tessarin-report's web page for three made-up students in headless
# Chromium (Debian's chromium package) and writes the picture to
# docs/screenshots/class-report.png.
#
#   scripts/report-screenshot.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Three students' progress files: 3 records of 78 bytes (name length, 35 name
# characters, Pre-Test, Post-Test, quiz count, 6 quiz scores, 31 reserved,
# resume page, tutorial done).
python3 - "$work/class" <<'PY'
import os, struct, sys
names = ["introduction to Numbers", "introduction to Fractions", "introduction to Equations"]
def record(name, pre=0, post=0, quizzes=(), page=1, done=0):
    q = list(quizzes) + [0] * (6 - len(quizzes))
    return (bytes([len(name)]) + name.encode().ljust(35, b"\0") +
            bytes([pre, post, len(quizzes)] + q) + bytes(31) + bytes([page, done]))
students = {
    "ana":  [(6, 9, (8, 9, 7), 1, 1), (4, 0, (10,), 4, 0), (0, 0, (), 1, 0)],
    "ben":  [(3, 7, (5, 6, 4), 1, 1), (0, 0, (), 1, 0), (0, 0, (), 1, 0)],
    "cleo": [(8, 10, (9, 10, 9), 1, 1), (7, 8, (8, 7), 1, 1), (5, 0, (), 3, 0)],
}
for student, topics in students.items():
    folder = os.path.join(sys.argv[1], student)
    os.makedirs(folder)
    data = b"".join(record(n, *t) for n, t in zip(names, topics))
    assert len(data) == 234
    open(os.path.join(folder, "tessarin.dat"), "wb").write(data)
os.makedirs(os.path.join(sys.argv[1], "dan"))
open(os.path.join(sys.argv[1], "dan", "tessarin.dat"), "wb").write(b"\xff" * 100)
PY

"$build/tessarin-report" --name-from folder --html "$work/report.html" "$work/class"

sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)   # Chromium refuses root otherwise
out="$root/docs/screenshots/class-report.png"
chromium --headless --disable-gpu --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$work/profile" \
  "${sandbox[@]}" --window-size=900,1500 --screenshot="$out" "file://$work/report.html" \
  2>"$work/chromium.log" || { cat "$work/chromium.log" >&2; exit 1; }
echo "wrote $out"
