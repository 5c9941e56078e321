#!/usr/bin/env bash
# Configures and builds the client, the emulator and the tests in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh tests
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DKAVOS_TESTS=ON -DKAVOS_BENCH=ON >/dev/null
cmake --build build
