#!/usr/bin/env bash
# The installed, stripped tutor passes its own check, and a copy of it with
# one byte changed shows the warning. Both run in tmux from an empty folder,
# with the installed lessons and a progress file of their own.
#
#   installed_self_check.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
socket="tessarin-selfcheck-$$"
cleanup() { tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

cmake --install "$build" --prefix "$work/prefix" --strip >/dev/null
bin="$work/prefix/bin/tessarin"
if readelf -S "$bin" | grep -q '\.symtab\|\.comment'; then
  echo "FAIL: the installed tutor still has its symbol table or .comment section" >&2
  exit 1
fi

# One letter of the help text changed: the program still runs as before.
damaged="$work/prefix/bin/tessarin-damaged"
cp "$bin" "$damaged"
offset=$(grep -obUa "An interactive algebra tutor" "$bin" | head -n 1 | cut -d: -f1)
printf 'A' | dd of="$damaged" bs=1 seek=$((offset + 3)) conv=notrunc status=none

# Prints the screen once it shows TEXT, or fails after a few seconds.
screen_showing() {
  local program="$1" text="$2" pane=""
  mkdir -p "$work/home" "$work/empty"
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$work/empty" \
    "env HOME=$work/home TERM=xterm-256color $program --silent; sleep 30"
  tmux -L "$socket" set -g status off >/dev/null
  for _ in $(seq 1 50); do
    pane="$(tmux -L "$socket" capture-pane -p)"
    if grep -qF "$text" <<<"$pane"; then
      tmux -L "$socket" kill-server
      printf '%s\n' "$pane"
      return 0
    fi
    sleep 0.1
  done
  tmux -L "$socket" kill-server
  echo "FAIL: $program never showed \"$text\"; the screen was:" >&2
  printf '%s\n' "$pane" >&2
  return 1
}

# The logo comes after the check: the check has passed when it shows.
intact="$(screen_showing "$bin" "A N   I N T E R A C T I V E")"
if grep -q "appears to be damaged" <<<"$intact"; then
  echo "FAIL: the installed, stripped tutor finds itself damaged" >&2
  exit 1
fi
screen_showing "$damaged" "The program file appears to be damaged." >/dev/null
echo "installed tutor intact, damaged copy warned"
