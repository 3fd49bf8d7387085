#!/usr/bin/env bash
# Builds the web edition if needed and plays it in headless Chromium:
#   tests/web/run_browser_test.sh NATIVE_BUILD_DIR WORK_DIR
# Exits 77 (skipped) when a tool it needs is not installed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
native="$(cd "$1" && pwd)"
work="$2"

skip() { echo "skipped: $1 (scripts/ensure-deps.sh web-test installs it)"; exit 77; }
command -v emcmake >/dev/null 2>&1 || skip "emscripten is not installed"
chromium="$(command -v chromium || true)"
[ -n "$chromium" ] || skip "Chromium is not installed"
command -v node >/dev/null 2>&1 || skip "node is not installed"
[ -d "$here/node_modules/puppeteer-core" ] || skip "the npm packages of tests/web are not installed"

"$root/scripts/build-web.sh" "$native" 4
rm -rf "$work"
mkdir -p "$work"
node "$here/browser_test.mjs" --site "$root/build-web" --runner "$native/tessarin-headless" \
  --lessons "$root/build-wasm/lessons" --keys "$here/first_visit.keys" --work "$work" \
  --chromium "$chromium"
