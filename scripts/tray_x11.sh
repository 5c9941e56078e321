#!/usr/bin/env bash
# The notification-area icon on a real X server: starts a private Xvfb with trayer's
# notification area (XEmbed, as on a bare X server), then
#   - runs the window suite's TrayArea tests on the xcb platform (the icon stands in the area,
#     and its click brings the window forward);
#   - with --screenshot FILE, starts a copy of the client with tray=on (settings that say
#     ip=127.0.0.1), opens the icon's menu with a right click and saves a picture of it. A
#     Windows build folder runs the installed layout under Wine, whose notification area docks
#     into the X server's.
# Usage: scripts/tray_x11.sh BUILD_DIR [--screenshot FILE]
# Exits 0 on success, 1 on failure, 77 (skipped) when no X server or trayer can be started.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
build=$(realpath "${1:-build}")
screenshot=""
[ "${2:-}" = "--screenshot" ] && screenshot=$(realpath -m "$3")
work=$build/tray_x11

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
for tool in Xvfb trayer xdpyinfo xwininfo xdotool import; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup.sh tests installs it)"
done

rm -rf "$work"
mkdir -p "$work"
xvfb_pid="" trayer_pid="" client_pid=""
trap 'for pid in $client_pid $trayer_pid $xvfb_pid; do kill "$pid" 2>/dev/null; done' EXIT
start_private_x_server "$work" 800x600x24 || skip "no X server: $(cat "$work/xvfb.log")"
# No session bus: Qt then takes the X11 notification area that trayer offers.
unset DBUS_SESSION_BUS_ADDRESS
trayer --edge top --align right --widthtype pixel --width 120 --height 28 \
  --transparent false --tint 0xdddddd >"$work/trayer.log" 2>&1 &
trayer_pid=$!
wait_for 100 sh -c 'xwininfo -root -tree | grep -q "\"panel\": (\"panel\" \"trayer\")"' ||
  skip "trayer did not start: $(cat "$work/trayer.log")"

if [ -z "$screenshot" ]; then
  KAVOS_TRAY_AREA=1 QT_QPA_PLATFORM=xcb "$build/tests/kavos_tests" --gtest_filter='*TrayArea*' \
    --gtest_brief=1 || fail "the TrayArea tests failed"
  exit 0
fi

mkdir -p "$work/client"
if [ -f "$build/client_wifi_kavos.exe" ]; then
  source scripts/wine-lib.sh
  cmake --install "$build" --prefix "$work/client" >/dev/null
  make_czech_locale "$build/locales"
  make_wine_prefix "$work/wine-prefix"
  trap 'stop_wine; for pid in $client_pid $trayer_pid $xvfb_pid; do kill "$pid" 2>/dev/null; done' EXIT
  client=("${czech[@]}" "$wine" "$work/client/client_wifi_kavos.exe")
  unset QT_QPA_PLATFORM
else
  cp "$build/client_wifi_kavos" "$work/client/"
  client=("$work/client/client_wifi_kavos")
  export QT_QPA_PLATFORM=xcb
fi
printf '[KAVOS]\r\nip=127.0.0.1\r\nport=9\r\ntray=on\r\nas=on\r\nasm=10\r\n' >"$work/client/inici.ini"
(cd "$work/client" && XDG_CONFIG_HOME="$work/config" "${client[@]}" --minimized >"$work/client.log" 2>&1) &
client_pid=$!
# The icon's window, docked in the panel: "WIDTHxHEIGHT+0+0  +LEFT+TOP" under trayer's panel.
icon() {
  xwininfo -root -tree | sed -n '/"panel": ("panel" "trayer")/,$p' |
    sed -n 's/.*  \([0-9]*\)x\([0-9]*\)+0+0  +\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p' | head -n 1
}
for _ in $(seq 1 100); do
  read -r width height left top < <(icon)
  [ -n "${left:-}" ] && break
  sleep 0.1
done
[ -n "${left:-}" ] || fail "the icon is not in the notification area"
xdotool mousemove $((left + width / 2)) $((top + height / 2)) click 3
sleep 1
import -window root -crop 300x140+500+0 "$screenshot" || fail "no picture"
echo "tray_x11.sh: $screenshot"
