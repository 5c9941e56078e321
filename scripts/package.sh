#!/usr/bin/env bash
# Builds the Debian package build/kavos-client_1.0_amd64.deb: builds only what it installs
# (the client, the emulator, their manual pages and the icons; not the tests) in build/,
# packs it with CPack, and checks it with lintian.
#
# Install it with:  sudo apt install ./build/kavos-client_1.0_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh packaging
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build --target kavos_installables
(cd build && cpack -G DEB)
package=$(ls build/kavos-client_*_*.deb)
bash scripts/validate_packaging.sh deb "$package"
echo "Package: $package"
