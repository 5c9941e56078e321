#!/usr/bin/env bash
# Checks what the package installs with Debian's validators:
#   validate_packaging.sh entry    DIR        the desktop entry in DIR (desktop-file-validate)
#   validate_packaging.sh metainfo DIR        the AppStream metainfo in DIR (appstreamcli)
#   validate_packaging.sh deb      FILE.deb   the package (lintian; errors and warnings fail)
# Exits 0 when valid, 1 when not, 77 (skipped) when the validator is not installed
# (scripts/setup.sh installs them).
set -uo pipefail
what=${1:?entry, metainfo or deb}
target=${2:?a folder or a .deb}

need() {
  command -v "$1" >/dev/null || { echo "SKIPPED: $1 is not installed (Debian package $2)"; exit 77; }
}
case $what in
  entry)
    need desktop-file-validate desktop-file-utils
    desktop-file-validate "$target"/*.desktop || exit 1
    ;;
  metainfo)
    need appstreamcli appstream
    appstreamcli validate --no-net --explain "$target"/*.metainfo.xml || exit 1
    ;;
  deb)
    need lintian lintian
    lintian --fail-on error,warning --info "$target" || exit 1
    ;;
  *)
    echo "unknown check: $what" >&2
    exit 2
    ;;
esac
echo "PASSED: $what $target"
