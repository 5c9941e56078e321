#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own qt6-base source package (the version of the
# installed qt6-base-dev), cross-compiled with the project's mingw-w64 toolchain against the
# build machine's Qt tools (moc, rcc, uic), and installs it into a cache folder outside the
# checkout. A later run whose Qt is complete (its stamp file, written last) reuses it at once.
#
# Only what the programs need: Core, Gui, Widgets, Network (its local sockets, which keep one
# window per records folder) and Test, shared, Release; the windows and offscreen platform plugins
# and the Windows styles. No TLS, sql, dbus, opengl, printing, xml, concurrency, image format
# plugins, examples or tests.
#
# Prints the install folder (the prefix for CMAKE_PREFIX_PATH) as its last line.
# Usage: scripts/qt-windows.sh            KAVOS_QT_CACHE=DIR overrides the cache's parent folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/setup.sh windows

version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
upstream=${version%%+*}
upstream=${upstream%%-*}
toolchain=$root/cmake/mingw-w64-x86_64.cmake

features=(
  -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_ssl=OFF -DFEATURE_schannel=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF
  # Without OpenGL the window plugin must not load it on demand either; the Wintab header
  # (tablet input) is not in Debian's source.
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF
  -DFEATURE_tabletevent=OFF
  # No Direct2D plugin; without it Qt's DirectWrite 3 font database is not built, so the window
  # plugin must not ask for it (it uses GDI's, the default, anyway).
  -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
  # Qt's own copies of these libraries: the cross toolchain has none.
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_doubleconversion=OFF
)
flags_hash=$(printf '%s\n' "$version" "${features[@]}" | cat - "$toolchain" | sha256sum | cut -c1-12)

cache_parent=${KAVOS_QT_CACHE:-/var/cache/kavos}
if ! mkdir -p "$cache_parent" 2>/dev/null || [ ! -w "$cache_parent" ]; then
  cache_parent=${XDG_CACHE_HOME:-$HOME/.cache}/kavos
  mkdir -p "$cache_parent"
fi
prefix=$cache_parent/qt-$upstream-mingw-$flags_hash
stamp=$prefix/.complete

# One build at a time, and none beside another of the project's builds.
exec 9>"$cache_parent/qt-windows.lock"
flock 9
if [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

started=$(date +%s)
work=$cache_parent/qt-work-$flags_hash
# Whatever an earlier, unfinished or differently configured build left.
rm -rf "$cache_parent"/qt-work-* "$prefix"
mkdir -p "$work/lists/partial"

# Debian's source package, from the deb-src twin of the machine's own package sources (their
# URIs and suites), through a private sources list: the machine's apt configuration is untouched.
package_sources() {
  apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
    sort -u | sed 's/^/deb-src /'
}
package_sources >"$work/sources.list"
if [ ! -s "$work/sources.list" ]; then  # the machine's package lists were never fetched
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  package_sources >"$work/sources.list"
fi
apt_private=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o Dir::State::Lists="$work/lists")
apt-get "${apt_private[@]}" -qq update
(cd "$work" && apt-get "${apt_private[@]}" -qq --download-only source "qt6-base=$version" &&
  dpkg-source --no-check -x qt6-base_*.dsc source >/dev/null)

# Each step's output in a log of its own, whose end is shown when the step fails.
step() {
  local log=$work/$1.log
  shift
  "$@" >"$log" 2>&1 || {
    tail -n 40 "$log" >&2
    echo "qt-windows.sh: building Qt for Windows failed; the whole log: $log" >&2
    exit 1
  }
}
echo "Building Qt $upstream for Windows into $prefix (once; about 15 minutes on two cores)" >&2
step configure cmake -S "$work/source" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${features[@]}"
step build flock /tmp/kavos-build.lock cmake --build "$work/build"
step install cmake --install "$work/build"

rm -rf "$work"
echo "Qt $upstream for Windows built in $(( $(date +%s) - started )) s; $(du -sh "$prefix" | cut -f1) in $prefix" >&2
date -u +%FT%TZ >"$stamp"
echo "$prefix"
