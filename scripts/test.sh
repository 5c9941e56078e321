#!/usr/bin/env bash
# Builds everything and runs every test through CTest; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
# The package's checks and its install test are part of every run.
bash scripts/setup.sh tests packaging
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300
