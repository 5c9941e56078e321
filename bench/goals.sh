#!/usr/bin/env bash
# The client's costs that have goals, each measured against its floor in this one run:
#   - system calls per response beside the bare client (bench/syscalls.sh): at most 1.15 x;
#   - reading 2,000 entries at 1 ms before each response, against the plain-socket loop,
#     through the engine, the window offscreen and on X11: at most 1.03 x;
#   - a device that writes header and payload apart, against whole writes, at 1 ms: at most
#     1.1 x;
#   - start-up to a viewable window against a minimal Qt window: at most 1.10 x, and resident
#     memory once shown at most 4 MB above it.
# Every device is the emulator or the benchmark's own, on 127.0.0.1.
# Usage: bench/goals.sh [BUILD_DIR]   (default: build, configured here with the benchmarks)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
build=$(realpath -m "${1:-build}")
build_benchmarks "$build"
quiet() { grep -v -e 'propagateSizeHints' -e '^QStandardPaths:' || true; }

echo "== system calls per response"
bash bench/syscalls.sh "$build"
echo "== reading a list at 1 ms per response (goal: at most 1.03)"
KAVOS_BENCH=read KAVOS_BENCH_DELAY=1000 "$build/bench/kavos_bench" 2>&1 | quiet
echo "== a device that writes header and payload apart, at 1 ms (goal: at most 1.1)"
KAVOS_BENCH=split KAVOS_BENCH_DELAY=1000 "$build/bench/kavos_bench" 2>&1 | quiet
echo "== start-up"
"$build/bench/kavos_startup_bench" "$build/client_wifi_kavos" \
  "$build/bench/kavos_minimal_window" "$build/bench/libkavos_first_paint.so"
