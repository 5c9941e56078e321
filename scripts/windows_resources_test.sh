#!/usr/bin/env bash
# What the Windows programs carry for Windows itself, read from the built executables (wrestool,
# icotool: Debian's icoutils), without running them:
#   - each program's manifest: asInvoker, Windows 10 and 11 as its supported systems; the window's
#     also per-monitor DPI awareness v2 (it draws itself at each monitor's scale);
#   - the window's icon: every size Windows takes at 100 to 200 % (16, 20, 24, 32, 40, 48) and up
#     to 256, each drawn for its size.
#
# Usage: scripts/windows_resources_test.sh BUILD_DIR
# Exits 0 on success, 1 on failure.
set -uo pipefail
build=$(realpath "${1:?BUILD_DIR}")
work=$build/resources_test
rm -rf "$work"
mkdir -p "$work"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The value of the XPath expression over FILE's XML, namespaces ignored.
manifest_value() {
  xmllint --xpath "string(//*[local-name()='$2']${3:+/@$3})" "$1" 2>/dev/null
}

windows10='{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'
for program in client_wifi_kavos kavos kavosw kavos_emulator; do
  manifest=$work/$program.manifest
  wrestool --extract --raw --type=24 --name=1 "$build/$program.exe" >"$manifest" 2>/dev/null
  [ -s "$manifest" ] || fail "$program.exe carries no manifest"
  [ "$(manifest_value "$manifest" requestedExecutionLevel level)" = asInvoker ] ||
    fail "$program.exe does not run as invoker"
  [ "$(manifest_value "$manifest" supportedOS Id)" = "$windows10" ] ||
    fail "$program.exe does not name Windows 10 and 11 as supported"
done
[ "$(manifest_value "$work/client_wifi_kavos.manifest" dpiAwareness)" = PerMonitorV2 ] ||
  fail "the window is not aware of each monitor's scale"

wrestool --extract --type=14 "$build/client_wifi_kavos.exe" >"$work/window.ico" 2>/dev/null
[ -s "$work/window.ico" ] || fail "client_wifi_kavos.exe carries no icon"
sizes=$(icotool --list "$work/window.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\).*/\1x\2/p' | sort -un | tr '\n' ' ')
for size in 16 20 24 32 40 48 64 256; do
  [[ " $sizes" == *" ${size}x$size "* ]] || fail "the window's icon has no ${size} x ${size} picture (it has $sizes)"
done

echo "PASSED: the four programs' manifests (asInvoker, Windows 10 and 11; the window per-monitor" \
  "DPI aware v2); the window's icon in the sizes $sizes"
