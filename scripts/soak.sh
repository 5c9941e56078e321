#!/usr/bin/env bash
# The fault soak: 1,000 automatic-download rounds against the device emulator
# on 127.0.0.1 with random faults from a fixed seed, checking the local files
# after every round. Bounded to a few minutes (KAVOS_SOAK_SECONDS, default 300).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
QT_QPA_PLATFORM=offscreen build/tests/kavos_soak "$@"
