#!/usr/bin/env bash
# The most memory a device can make the client hold: the emulator lists entries of 9,000 bytes
# without end (--endless-list), and `kavos list` and the window (a read by F5, on a private X
# server) each read until the list passes its bound. Prints each one's peak resident memory
# and how its read ended; the goal is under 300 MB for each. Every device is on 127.0.0.1.
# Usage: bench/memory.sh [BUILD_DIR]   (default: build; needs Xvfb, xdotool and GNU time)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
build=$(realpath -m "${1:-build}")
work=$build/memory
bash scripts/setup.sh tests
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target client_wifi_kavos kavos kavos_emulator >/dev/null
rm -rf "$work"
mkdir -p "$work/device" "$work/client"
emulator_pid="" xvfb_pid="" client_pid=""
cleanup() {
  for pid in "$client_pid" "$emulator_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  return 0
}
trap cleanup EXIT

start_emulator "$build" "$work/device" "$work" 0 --endless-list 9000 ||
  { echo "the emulator did not start: $(tail -n 1 "$work/emulator.log")" >&2; exit 1; }
printf '[KAVOS]\r\nip=127.0.0.1\r\nport=%s\r\n' "$port" >"$work/client/inici.ini"
megabytes() { echo "$(($(tail -n 1 "$1") / 1024)) MB"; }  # of GNU time's kilobytes

echo "== kavos list"
status=0
/usr/bin/time -f %M -o "$work/kavos.peak" timeout 120 "$build/kavos" \
  --settings "$work/client/inici.ini" --register "$work/client/downloaded.txt" list \
  >/dev/null 2>"$work/kavos.err" || status=$?
echo "peak $(megabytes "$work/kavos.peak"), exit code $status: $(grep -v '^Command' "$work/kavos.err" | tail -n 1)"

echo "== the window, F5"
start_private_x_server "$work" 1024x768x24 || { echo "no X server: $(tail -n 1 "$work/xvfb.log")" >&2; exit 1; }
cp "$build/client_wifi_kavos" "$work/client/"
QT_QPA_PLATFORM=xcb "$work/client/client_wifi_kavos" >"$work/window.log" 2>&1 &
client_pid=$!
window=""
for _ in $(seq 1 150); do
  window=$(xdotool search --onlyvisible --name "Client_WiFi_KAVOS" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"  # sets X and Y of the client area
xdotool mousemove --sync $((X + 13)) $((Y + 13)) click 1  # the read button
# The read ends when the window closes its connection, the emulator's second; at most 120 s.
for _ in $(seq 1 600); do
  grep -q '^kavos_emulator: #2 closed' "$work/emulator.log" && break
  sleep 0.2
done
entries=$(grep -c '#2 NS_NEXT' "$work/emulator.log" || true)
peak=$(awk '/^VmHWM/ { print int($2 / 1024) }' "/proc/$client_pid/status")
echo "peak $peak MB, after $entries requests for another entry"
