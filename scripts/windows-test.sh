#!/usr/bin/env bash
# Builds every program for 64-bit Windows with mingw-w64 in build-windows/ (the window against the
# Qt for Windows that scripts/qt-windows.sh builds once and caches), makes the installer, the
# portable ZIP and the MSI, and the same packed again with a raised version (build-windows/newer/,
# for the upgrade tests), and tests them under Wine, as a Czech system:
#   1. kavos_core_tests.exe: everything below the window, and kavos run as a process; no display
#   2. kavos_tests.exe: the window's tests on Qt's offscreen platform
#   3. on a private X server through Wine's X11 driver, with the fonts Wine gives a Windows
#      system: the fit test's table at 100, 125, 150 and 200 % (Wine's LogPixels), the real
#      window's round (scripts/smoke_x11.sh), the installer installed silently at 150 %, used,
#      upgraded in place and uninstalled (scripts/windows_install_test.sh), its pages in Czech and
#      English (scripts/windows_installer_language_test.sh), and the MSI installed, upgraded and
#      removed with msiexec (scripts/windows_msi_test.sh)
# Everything speaks to 127.0.0.1 only. Exits non-zero on any failure.
#
# Usage: scripts/windows-test.sh [GOOGLETEST ARGUMENTS...]   e.g. --gtest_filter='Windows*'
#        (the arguments go to both test programs, and steps 3 are left out)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build-windows
source scripts/lib.sh
source scripts/wine-lib.sh

bash scripts/setup.sh windows
qt=$(bash scripts/qt-windows.sh | tail -n 1)

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DKAVOS_WINDOW=ON -DKAVOS_TESTS=ON \
  -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  "${launcher[@]}" >/dev/null
# Other builds share this machine: one build at a time.
flock /tmp/kavos-build.lock cmake --build "$build"
(cd "$build" && cpack >/dev/null)
# The same programs packed as a newer version: what the upgrade tests install over the first.
newer_version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake").1
(cd "$build" && rm -rf newer && cpack -G 'NSIS;External' -B "$build/newer" \
  -D CPACK_PACKAGE_VERSION="$newer_version" \
  -D CPACK_PACKAGE_FILE_NAME="kavos-client-$newer_version-win64" >/dev/null)
echo "windows-test.sh: built $(cd "$build" && ls kavos-client-*-win64.* newer/kavos-client-*-win64.* | tr '\n' ' ')"

# The build folder's programs find Qt's DLLs and the compiler's runtime through WINEPATH (Qt finds
# its plugins beside its own DLLs). Wine passes no QT_ variable on to a Windows program, so the
# tests are given their Qt platform with -platform.
runtime_folders=("$qt/bin")
for dll in libstdc++-6.dll libwinpthread-1.dll; do
  runtime_folders+=("$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)")")
done
wine_path=""
for folder in "${runtime_folders[@]}"; do wine_path+="$(windows_path "$folder");"; done
export WINEPATH=$wine_path

make_czech_locale "$build/locales"
make_wine_prefix "$build/wine-prefix"
unset DISPLAY WAYLAND_DISPLAY

# A drive of its own, K:, for the test that stores into the root of a drive. Wine takes its
# drive letters from the prefix's dosdevices folder, not from DefineDosDevice.
drive=$build/drive-k
rm -rf "$drive"
mkdir -p "$drive"
ln -sfn "$drive" "$WINEPREFIX/dosdevices/k:"
export KAVOS_TEST_DRIVE_ROOT='K:\'

failed=()
run_step() {
  local name=$1 started=$SECONDS
  shift
  echo "==== $name"
  "$@" || failed+=("$name (exit code $?)")
  echo "==== $name: $((SECONDS - started)) s"
}

run_step "kavos_core_tests.exe" \
  timeout 900 "${czech[@]}" "$wine" "$build/tests/kavos_core_tests.exe" --gtest_brief=1 "$@"
run_step "kavos_tests.exe (offscreen)" \
  timeout 900 "${czech[@]}" "$wine" "$build/tests/kavos_tests.exe" -platform offscreen \
  --gtest_brief=1 "$@"
stop_wine

if [ $# -eq 0 ]; then
  run_step "the programs' manifests and icon" bash scripts/windows_resources_test.sh "$build"
  run_step "kavosw.exe and the Task Scheduler" bash scripts/windows_schedule_test.sh "$build"
  work=$build/x11
  rm -rf "$work"
  mkdir -p "$work"
  xvfb_pid=""
  trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; stop_wine' EXIT
  # Room for the window at 200 %.
  if start_private_x_server "$work" 1600x1200x24; then
    for dpi in 96 120 144 192; do
      set_display_dpi "$dpi" "${czech[@]}"
      run_step "fit test with Windows fonts at $dpi dpi (X11)" \
        timeout 300 env KAVOS_TEST_DISPLAY_SCALE="$(awk "BEGIN { print $dpi / 96 }")" \
        "${czech[@]}" "$wine" "$build/tests/kavos_tests.exe" -platform windows \
        --gtest_filter='FitTest.*'
    done
    set_display_dpi 96 "${czech[@]}"
    run_step "the window never hung while it waits (X11)" \
      timeout 120 "${czech[@]}" "$wine" "$build/tests/kavos_tests.exe" -platform windows \
      --gtest_filter='WaitPlatformTest.*'
    run_step "the window's round (X11)" \
      bash scripts/smoke_x11.sh "$build"
    stop_wine
    run_step "installer under Wine, upgraded in place (X11)" \
      bash scripts/windows_install_test.sh "$build"
    run_step "the installer's languages under Wine (X11)" \
      bash scripts/windows_installer_language_test.sh "$build"
    run_step "the MSI under Wine (X11)" bash scripts/windows_msi_test.sh "$build"
  else
    failed+=("no X server for the window under Wine: $(tail -n 1 "$work/xvfb.log")")
  fi
fi

if [ ${#failed[@]} -gt 0 ]; then
  printf 'windows-test.sh: failed under Wine: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "windows-test.sh: every Windows test passed under Wine."
