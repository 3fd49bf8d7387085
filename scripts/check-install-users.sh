#!/usr/bin/env bash
# From a fresh clone: builds the programs alone, installs them into a
# temporary prefix that only root may write, and starts the installed tutor
# in tmux as two test users, each from an empty folder. Each must find the
# installed lessons and get a progress file of their own in their state
# folder. Needs root (useradd, runuser); the users tessarin-test-a and
# tessarin-test-b are made when missing and removed at the end.
#
#   scripts/check-install-users.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
[ "$(id -u)" -eq 0 ] || { echo "check-install-users.sh: run as root" >&2; exit 1; }
work="$(mktemp -d)"
chmod 755 "$work"
made_users=()
cleanup() {
  for u in "${made_users[@]}"; do
    runuser -u "$u" -- tmux -L check kill-server 2>/dev/null || true
    userdel -r "$u" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

git clone -q "$root" "$work/clone"
cmake -S "$work/clone" -B "$work/build" -DTESSARIN_TESTS=OFF >/dev/null
cmake --build "$work/build" -j "${JOBS:-4}" >/dev/null
cmake --install "$work/build" --prefix "$work/prefix" >/dev/null

for u in tessarin-test-a tessarin-test-b; do
  if ! id "$u" >/dev/null 2>&1; then
    useradd -m -s /bin/bash "$u"
    made_users+=("$u")
  fi
  home="$(getent passwd "$u" | cut -d: -f6)"
  if runuser -u "$u" -- touch "$work/prefix/share/tessarin/probe" 2>/dev/null; then
    echo "FAIL: $u can write the prefix" >&2; exit 1
  fi
  runuser -u "$u" -- mkdir -p "$home/empty"
  runuser -u "$u" -- tmux -L check -f /dev/null new-session -d -x 80 -y 25 -c "$home/empty" \
    "TERM=xterm-256color $work/prefix/bin/tessarin --silent; sleep 30"
  runuser -u "$u" -- tmux -L check set -g status off >/dev/null
  shown=""
  for _ in $(seq 1 50); do
    pane="$(runuser -u "$u" -- tmux -L check capture-pane -p)"
    if grep -q "A N   I N T E R A C T I V E" <<<"$pane"; then shown=yes; break; fi
    sleep 0.1
  done
  [ -n "$shown" ] || { printf '%s\n' "$pane"; echo "FAIL: $u: no logo" >&2; exit 1; }
  echo "== $u: the installed tutor's first screen"
  printf '%s\n' "$pane" | head -n 25
  runuser -u "$u" -- tmux -L check kill-server
  record="$home/.local/state/tessarin/tessarin.dat"
  [ -f "$record" ] || { echo "FAIL: $u has no $record" >&2; exit 1; }
  [ "$(stat -c %U "$record")" = "$u" ] || { echo "FAIL: $record not owned by $u" >&2; exit 1; }
  [ -z "$(ls -A "$home/empty")" ] || { echo "FAIL: files written in the start folder" >&2; exit 1; }
  echo "$u: progress in $record ($(stat -c '%s bytes, %U, %a' "$record"))"
done
cmp -s "$work/build/installed-lessons/tessarin.dat" "$work/prefix/share/tessarin/tessarin.dat" ||
  { echo "FAIL: the installed template changed" >&2; exit 1; }
echo "two users, two records, the install untouched"
