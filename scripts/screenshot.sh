#!/usr/bin/env bash
# Makes docs/window.png: the real window on a private X server (Xvfb), after
# it has read the demo's sample files from the device emulator on 127.0.0.1,
# with the files not yet downloaded marked.
#
# Usage: scripts/screenshot.sh [BUILD_DIR]   (default: build; builds it first)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(realpath "${1:-build}")
work=$build/screenshot
output=$root/docs/window.png

for tool in Xvfb xdotool xdpyinfo import; do
  command -v "$tool" >/dev/null || { echo "screenshot.sh: $tool is missing; run scripts/setup.sh" >&2; exit 1; }
done
[ -n "${1:-}" ] || bash scripts/build.sh

xvfb_pid="" emulator_pid="" client_pid=""
cleanup() {
  for pid in "$client_pid" "$emulator_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  return 0
}
trap cleanup EXIT
fail() { echo "screenshot.sh: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/device" "$work/client" "$work/downloads" "$root/docs"

# ---- the demo's sample files (as scripts/demo.sh makes them)
device=$work/device
printf 'KAVOS disk: ukázková data\nSoubory lze načíst, stáhnout a smazat.\n' >"$device/readme.txt"
printf 'Poznámky k měření\n- čidlo 1 kalibrováno\n- čidlo 2 vyměněno\n' >"$device/poznamky.txt"
{
  echo "cas;teplota_C"
  for hour in $(seq 0 47); do printf '%02d:%02d;%d.%d\n' $((hour / 2)) $((hour % 2 * 30)) $((18 + hour % 7)) $((hour % 10)); done
} >"$device/teplota.csv"
{
  echo "cas;vlhkost_pct"
  for hour in $(seq 0 23); do printf '%02d:00;%d\n' "$hour" $((40 + hour * 7 % 30)); done
} >"$device/vlhkost.csv"
for line in $(seq 1 3000); do printf 'zaznam %05d: stav OK, napeti 12.%d V\n' "$line" $((line % 10)); done >"$device/zaznam.txt"
: >"$device/prazdny.txt"

# ---- a private X server, no TCP
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
display=""
for _ in $(seq 1 100); do  # up to 10 s
  display=$(tr -dc '0-9' <"$work/display")
  [ -n "$display" ] && xdpyinfo -display ":$display" >/dev/null 2>&1 && break
  display=""
  sleep 0.1
done
[ -n "$display" ] || fail "no X server could be started: $(tail -n 1 "$work/xvfb.log")"
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# ---- the emulator on 127.0.0.1, a port of its own choosing
"$build/kavos_emulator" --folder "$device" --address 127.0.0.1 --port 0 --verbose \
  >"$work/emulator.out" 2>"$work/emulator.log" &
emulator_pid=$!
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^port \([0-9][0-9]*\)$/\1/p' "$work/emulator.out")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || fail "the emulator did not start"

# ---- the client from a folder of its own; one file counts as downloaded
cp "$build/client_wifi_kavos" "$work/client/"
printf '[KAVOS]\r\nip=127.0.0.1\r\nport=%s\r\nDir=%s/\r\n' "$port" "$work/downloads" >"$work/client/inici.ini"
printf 'readme.txt\r\n' >"$work/client/downloaded.txt"
"$work/client/client_wifi_kavos" >"$work/client.log" 2>&1 &
client_pid=$!

window=""
for _ in $(seq 1 150); do
  window=$(xdotool search --onlyvisible --name "Client_WiFi_KAVOS" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$client_pid" 2>/dev/null || fail "the client ended: $(cat "$work/client.log")"
  sleep 0.1
done
[ -n "$window" ] || fail "the window did not appear"
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null || true

# Read the disk (F5) and mark the files not yet downloaded through the marking box.
xdotool key --window "$window" F5
for _ in $(seq 1 100); do
  grep -q 'NS_NEXT -> 9998' "$work/emulator.log" && break
  sleep 0.1
done
grep -q 'NS_NEXT -> 9998' "$work/emulator.log" || fail "the disk was not read"
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + 40)) $((Y + 39)) click 1
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 50 "N"
xdotool key Return
xdotool mousemove --sync $((X + 300)) $((Y + 300))
sleep 0.5

import -window "$window" "$output"
echo "Wrote $output"
