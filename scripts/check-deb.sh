#!/usr/bin/env bash
# Installs the Debian package with apt, starts the installed tutor in tmux
# from an empty folder (it must pass its own check and show its logo, with
# the lessons from /usr/share/tessarin and a progress file of the user's own),
# runs lintian on it, and removes the package again, checking that nothing
# of it is left. Needs root (apt); meant for CI and for a release.
#
#   scripts/check-deb.sh [PACKAGE.deb]     (default: build-deb/tessarin_*.deb)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
deb="${1:-$(ls "$root"/build-deb/tessarin_*.deb | head -n 1)}"
deb="$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")"
[ "$(id -u)" -eq 0 ] || { echo "check-deb.sh: run as root (it installs the package)" >&2; exit 1; }
"$root/scripts/ensure-deps.sh" package
work="$(mktemp -d)"
socket="tessarin-deb-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "== lintian"
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "root privileges" || true
if lintian "$deb" 2>/dev/null | grep -q '^E:'; then
  echo "FAIL: lintian reports errors" >&2
  exit 1
fi

echo "== apt install"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
for program in tessarin tessarin-lessons tessarin-report; do
  "/usr/bin/$program" --version
done
man -w tessarin tessarin-lessons tessarin-report >/dev/null

echo "== the installed tutor in tmux"
mkdir -p "$work/home" "$work/empty"
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$work/empty" \
  "env HOME=$work/home TERM=xterm-256color /usr/bin/tessarin --silent; sleep 30"
tmux -L "$socket" set -g status off >/dev/null
shown=""
for _ in $(seq 1 50); do
  pane="$(tmux -L "$socket" capture-pane -p)"
  if grep -q "appears to be damaged" <<<"$pane"; then
    printf '%s\n' "$pane"
    echo "FAIL: the installed tutor finds its program file damaged" >&2
    exit 1
  fi
  if grep -q "A N   I N T E R A C T I V E" <<<"$pane"; then shown="$pane"; break; fi
  sleep 0.1
done
[ -n "$shown" ] || { printf '%s\n' "$pane"; echo "FAIL: no logo" >&2; exit 1; }
tmux -L "$socket" send-keys Escape
sleep 0.3
tmux -L "$socket" send-keys Escape
sleep 0.5
[ -f "$work/home/.local/state/tessarin/tessarin.dat" ] ||
  { echo "FAIL: no progress file in the user's state folder" >&2; exit 1; }
tmux -L "$socket" kill-server
echo "self-check passed, logo shown, progress kept in \$HOME/.local/state/tessarin"

echo "== apt remove"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tessarin >/dev/null
left=""
for path in /usr/bin/tessarin /usr/bin/tessarin-lessons /usr/bin/tessarin-report \
            /usr/share/tessarin /usr/share/doc/tessarin /usr/share/applications/tessarin.desktop \
            /usr/share/icons/hicolor/scalable/apps/tessarin.svg \
            /usr/share/man/man1/tessarin.1.gz; do
  [ -e "$path" ] && left="$left $path"
done
[ -z "$left" ] || { echo "FAIL: left after removal:$left" >&2; exit 1; }
echo "removed cleanly"
