#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own qt6-base source package (the version of the
# installed qt6-base-dev), cross-compiled with the project's mingw-w64 toolchain against the
# build machine's Qt tools (moc, rcc, uic), and installs it into a cache folder outside the
# checkout. A later run whose Qt is complete (its stamp file, written last) reuses it at once.
#
# Only what the programs need: Core, Gui, Widgets and Test, shared, Release; the windows and
# offscreen platform plugins and the Windows styles. No network, sql, dbus, opengl, printing,
# xml, concurrency, image format plugins, examples or tests.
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
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF
  # Without OpenGL the window plugin must not load it on demand either; the Wintab header
  # (tablet input) is not in Debian's source.
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF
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
rm -rf "$work" "$prefix"
mkdir -p "$work/lists/partial"

# Debian's source package, from the deb-src twin of the machine's own package sources (their
# URIs and suites), through a private sources list: the machine's apt configuration is untouched.
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
  sort -u | sed 's/^/deb-src /' >"$work/sources.list"
apt_private=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o Dir::State::Lists="$work/lists")
apt-get "${apt_private[@]}" -qq update
(cd "$work" && apt-get "${apt_private[@]}" -qq --download-only source "qt6-base=$version" &&
  dpkg-source --no-check -x qt6-base_*.dsc source >/dev/null)

cmake -S "$work/source" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  "${features[@]}" >"$work/configure.log"
flock /tmp/kavos-build.lock cmake --build "$work/build" >"$work/build.log"
cmake --install "$work/build" >"$work/install.log"

rm -rf "$work"
echo "Qt $upstream for Windows built in $(( $(date +%s) - started )) s; $(du -sh "$prefix" | cut -f1) in $prefix" >&2
date -u +%FT%TZ >"$stamp"
echo "$prefix"
