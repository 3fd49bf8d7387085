#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing.
# Runs apt-get directly as root, through sudo otherwise; without either it stops
# and prints the exact command to run.
#
#   scripts/ensure-deps.sh            what the native build and its tests need
#   scripts/ensure-deps.sh web        and emscripten, for `make web`
#   scripts/ensure-deps.sh web-test   and Chromium and the browser test's npm
#                                     packages (tests/web), for the browser test
#   scripts/ensure-deps.sh package    and what the Debian package's build and
#                                     check need (scripts/build-deb.sh, check-deb.sh)
set -euo pipefail

packages=(build-essential cmake pkg-config libncurses-dev libasound2-dev
          libgtest-dev libgmock-dev libvterm-dev tmux vim mandoc)
mode="${1:-}"
case "$mode" in
  "") ;;
  web) packages+=(emscripten) ;;
  web-test)
    packages+=(emscripten chromium)
    # Any python3, and any node of version 18 or later, will do; Debian's
    # only when there is none.
    command -v python3 >/dev/null 2>&1 || packages+=(python3)
    command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
    ;;
  package) packages+=(dpkg-dev fakeroot file lintian) ;;
  *) echo "usage: $0 [web|web-test|package]" >&2; exit 64 ;;
esac

# The browser test's packages, pinned by tests/web/package-lock.json; the
# puppeteer-core package never downloads a browser.
npm_packages() {
  [ "$mode" = web-test ] || return 0
  local dir; dir="$(cd "$(dirname "$0")/../tests/web" && pwd)"
  [ -d "$dir/node_modules/puppeteer-core" ] && return 0
  echo "Installing the browser test's npm packages in $dir" >&2
  (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund >&2)
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  npm_packages
  exit 0
fi

cmd="apt-get install -y --no-install-recommends ${missing[*]}"
echo "Installing missing packages: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive $cmd
elif command -v sudo >/dev/null 2>&1; then
  sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive $cmd
else
  echo "Please run as root: apt-get update && $cmd" >&2
  exit 1
fi
npm_packages
