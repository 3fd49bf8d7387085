#!/usr/bin/env bash
# Builds the Debian package from the install rules, without the tests (no
# GoogleTest, libvterm or tmux needed), in build-deb/:
#
#   scripts/build-deb.sh [BUILD_DIR]      (default: build-deb)
#
# The result is BUILD_DIR/tessarin_VERSION_ARCH.deb; install it with
#   apt install ./build-deb/tessarin_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-deb}"
"$root/scripts/ensure-deps.sh" package
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
# Debian's usual -O2 and hardening: checked buffer functions, a read-only
# relocation table bound at start-up.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTESSARIN_TESTS=OFF -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS="-D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
  -DCMAKE_C_FLAGS="-D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
  -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro,-z,now" >/dev/null
cmake --build "$build" -j "$jobs"
rm -f "$build"/tessarin_*.deb
# fakeroot: the files in the package belong to root whoever builds it.
(cd "$build" && fakeroot cpack -G DEB >/dev/null)
ls "$build"/tessarin_*.deb
