#!/usr/bin/env bash
# Installs, from Debian's packages, what one purpose needs and the machine lacks. Nothing is
# downloaded at build time.
#
# Usage: scripts/setup.sh [PURPOSE...]   (none: program)
#   program    build and run the client and the emulator (the demo)
#   tests      every test on Linux, the console program and its manual page, the X11 smoke test
#   packaging  the .deb and its checks
#   windows    Qt for Windows built from Debian's source, the Windows programs, Wine, NSIS, wixl
#   format     the formatter the sources are checked against
#   dropout    scripts/dropout.sh: network namespaces joined by a link that can drop every frame
set -euo pipefail

program=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev libasio-dev
  nlohmann-json3-dev  # kavos writes its --json output with it; the console tests read it back
  libfontconfig-dev  # the window reads the font configuration early, beside Qt's start
  libsystemd-dev  # both programs keep the system awake during a download through logind (sd-bus)
  discount  # markdown: the user's guide, docs/navod.md, into the HTML page the window holds
  fonts-dejavu-core fonts-liberation
  xvfb x11-utils  # the demo's display when there is none, and its check that one answers
)
tests=(
  "${program[@]}"
  libgtest-dev libgmock-dev
  xdotool imagemagick libx11-dev strace
  time  # bench/memory.sh: the peak resident memory of a program
  libxdamage-dev  # the start-up benchmark sees the window drawn on the X server
  dbus-daemon  # a private session bus for the notification tests
  trayer       # a notification area on a bare X server
)
packaging=(
  "${tests[@]}"
  librsvg2-bin help2man dpkg-dev desktop-file-utils appstream lintian
  systemd  # systemd-analyze verify checks the user units the package installs
)
windows=(
  "${program[@]}"
  # Qt for Windows from Debian's source package: its tools come from the build machine's Qt.
  dpkg-dev qt6-base-dev-tools perl
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  googletest
  librsvg2-bin icoutils  # the icons as PNG sizes and an .ico, from the same SVG files
  nsis zip
  wine64 locales xdotool x11-utils fonts-liberation fonts-wine
  libxml2-utils  # xmllint reads the Task Scheduler definition that kavosw's test registers
  wixl msitools  # the MSI package, built with wixl, and its tables read back
)
format=(clang-format-14)  # one version: another formats some lines differently
dropout=(
  iproute2  # the namespaces and their interfaces
  vde2      # vde_switch with a tap in each namespace, wirefilter between them
)

wanted=()
for purpose in "${@:-program}"; do
  case $purpose in
    program) wanted+=("${program[@]}") ;;
    tests) wanted+=("${tests[@]}") ;;
    packaging) wanted+=("${packaging[@]}") ;;
    windows) wanted+=("${windows[@]}") ;;
    format) wanted+=("${format[@]}") ;;
    dropout) wanted+=("${dropout[@]}") ;;
    *) echo "setup.sh: unknown purpose '$purpose' (program, tests, packaging, windows, format, dropout)" >&2
       exit 2 ;;
  esac
done

missing=()
for package in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
