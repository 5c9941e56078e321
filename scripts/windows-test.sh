#!/usr/bin/env bash
# Cross-builds everything below the window (common, link, records, the engine, the emulator)
# and its tests for 64-bit Windows with mingw-w64 in build-windows/, then runs the tests under
# Wine: a fresh Wine prefix inside the build folder, no display. Exits non-zero on any failure;
# the last lines are GoogleTest's summary.
#
# Usage: scripts/windows-test.sh [GOOGLETEST ARGUMENTS...]   e.g. --gtest_filter='Windows*'
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build-windows

bash scripts/setup.sh windows
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DKAVOS_WINDOW=OFF \
  "${launcher[@]}" >/dev/null
# Other builds share this machine: one build at a time.
flock /tmp/kavos-build.lock cmake --build "$build"

# Debian keeps wine64 out of the PATH.
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
export WINEPREFIX=$build/wine-prefix
export WINEDEBUG=-all
# No Mono or Gecko to offer to install: the tests are console programs.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# Windows as the program's users have it: Czech, with the ANSI code page 1250 in which it reads
# the device's names. Wine takes it from the Unix locale, made here for these runs alone
# (Debian's package locales holds its source).
locales=$build/locales
if [ ! -d "$locales/cs_CZ.UTF-8" ]; then
  mkdir -p "$locales"
  localedef -i cs_CZ -f UTF-8 "$locales/cs_CZ.UTF-8"
fi
czech=(env LOCPATH="$locales" LC_ALL=cs_CZ.UTF-8)
rm -rf "$WINEPREFIX"
"${czech[@]}" "$wine" wineboot --init >/dev/null 2>&1

# A drive of its own, K:, for the test that stores into the root of a drive. Wine takes its
# drive letters from the prefix's dosdevices folder, not from DefineDosDevice.
drive=$build/drive-k
rm -rf "$drive"
mkdir -p "$drive"
ln -sfn "$drive" "$WINEPREFIX/dosdevices/k:"
export KAVOS_TEST_DRIVE_ROOT='K:\'

status=0
timeout 900 "${czech[@]}" "$wine" "$build/tests/kavos_core_tests.exe" --gtest_brief=1 "$@" ||
  status=$?
"$wineserver" -k 2>/dev/null || true  # this prefix's server, started above
if [ "$status" -ne 0 ]; then
  echo "windows-test.sh: the Windows tests failed under Wine (exit code $status)." >&2
  exit "$status"
fi
echo "windows-test.sh: every Windows test passed under Wine."
