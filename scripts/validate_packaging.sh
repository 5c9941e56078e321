#!/usr/bin/env bash
# Checks what the package installs with Debian's validators:
#   validate_packaging.sh entry    DIR        the desktop entry in DIR (desktop-file-validate)
#   validate_packaging.sh metainfo DIR        the AppStream metainfo in DIR (appstreamcli)
#   validate_packaging.sh deb      FILE.deb   the package (lintian; errors and warnings fail)
#   validate_packaging.sh units    DIR KAVOS [MANDIR]
#                                             the systemd user template units in DIR, one instance
#                                             of each (systemd-analyze verify; any remark fails),
#                                             run with the kavos executable KAVOS in place of
#                                             /usr/bin/kavos and, given MANDIR, with their manual
#                                             page looked up there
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
  units)
    need systemd-analyze systemd
    program=${3:?the kavos executable to check the units with}
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -m 700 "$work/runtime"
    mkdir "$work/units"
    # verify checks that ExecStart's program exists and can run, so the units are checked as
    # copies that name the kavos being tested where they name the installed one.
    instances=()
    for unit in "$target"/*@.service "$target"/*@.timer; do
      [ -f "$unit" ] || continue
      name=$(basename "$unit")
      sed "s|/usr/bin/kavos |$program |" "$unit" >"$work/units/$name"
      instances+=("$work/units/${name/@./@dilna.}")
    done
    [ ${#instances[@]} -gt 0 ] || { echo "FAILED: no template units in $target"; exit 1; }
    man=(--man=no)
    [ -n "${4:-}" ] && man=(--man=yes) && export MANPATH=$4
    # The user's manager is looked up through its runtime folder, which a test has not.
    output=$(XDG_RUNTIME_DIR="$work/runtime" systemd-analyze --user verify "${man[@]}" \
      "${instances[@]}" 2>&1)
    status=$?
    if [ $status -ne 0 ] || [ -n "$output" ]; then
      echo "FAILED: systemd-analyze verify (exit code $status):"
      echo "$output"
      exit 1
    fi
    target="$target: $(cd "$work/units" && ls | tr '\n' ' ')"
    ;;
  *)
    echo "unknown check: $what" >&2
    exit 2
    ;;
esac
echo "PASSED: $what $target"
