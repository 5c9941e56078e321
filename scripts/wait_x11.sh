#!/usr/bin/env bash
# The window on a real X server while it waits for a silent device: runs the window suite's
# X11 wait test (tests/window/test_wait_platform.cpp) on the xcb platform of a private Xvfb with
# no window manager: the test itself pings the window as a window manager does, and clicks it
# with xdotool. Every device is on 127.0.0.1.
# Usage: scripts/wait_x11.sh [BUILD_DIR]   (default: build)
# Exits 0 on success, 1 on failure, 77 (skipped) when no X server can be started.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
build=$(realpath "${1:-build}")
work=$build/wait_x11

skip() { echo "SKIPPED: $*"; exit 77; }
for tool in Xvfb xdpyinfo xdotool; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup.sh tests installs it)"
done

rm -rf "$work"
mkdir -p "$work"
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null' EXIT
start_private_x_server "$work" 1024x768x24 || skip "no X server: $(cat "$work/xvfb.log")"
unset WAYLAND_DISPLAY
QT_QPA_PLATFORM=xcb "$build/tests/kavos_tests" --gtest_filter='WaitPlatformTest.*'
