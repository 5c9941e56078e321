#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and the
# machine lacks. Nothing is downloaded at build time.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev libasio-dev libgtest-dev libgmock-dev
  nlohmann-json3-dev  # the console tests read its --json output back
  fonts-dejavu-core fonts-liberation
  xvfb xdotool x11-utils imagemagick libx11-dev
  strace
  # the Windows build below the window, and Wine to run its tests (scripts/windows-test.sh)
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix googletest wine64 locales
  # packaging: icons, manual pages, the .deb and its checks
  librsvg2-bin help2man dpkg-dev desktop-file-utils appstream lintian
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
