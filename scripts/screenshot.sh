#!/usr/bin/env bash
# Makes docs/window.png: the real window on a private X server (Xvfb), after
# it has read the demo's sample files from the device emulator on 127.0.0.1,
# with the files not yet downloaded marked. The download folder it shows is a
# neutral one, /home/eva/Stažené/, not this machine's: the client runs in a
# mount namespace of its own (unshare), where an empty /home holds that folder.
#
# Usage: scripts/screenshot.sh [BUILD_DIR]   (default: build; builds it first)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
root=$(pwd)
build=$(realpath "${1:-build}")
work=$build/screenshot
output=$root/docs/window.png

for tool in Xvfb xdotool xdpyinfo import unshare; do
  command -v "$tool" >/dev/null || { echo "screenshot.sh: $tool is missing; run scripts/setup.sh" >&2; exit 1; }
done
[ -n "${1:-}" ] || bash scripts/build.sh

xvfb_pid="" emulator_pid="" client_pid="" client_dir=""
cleanup() {
  for pid in "$client_pid" "$emulator_pid" "$xvfb_pid"; do
    # A killed child's status is not a failure of this script (set -e).
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  done
  [ -n "$client_dir" ] && rm -rf "$client_dir"
  return 0
}
trap cleanup EXIT
fail() { echo "screenshot.sh: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/device" "$root/docs"

# ---- the demo's sample files
device=$work/device
write_sample_files "$device"

# ---- a private X server, no TCP
start_private_x_server "$work" 1024x768x24 ||
  fail "no X server could be started: $(tail -n 1 "$work/xvfb.log")"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# ---- the emulator on 127.0.0.1, a port of its own choosing
start_emulator "$build" "$device" "$work" 0 || fail "the emulator did not start"

# ---- the client from a folder of its own; one file counts as downloaded. The
# folder lies outside /home (in the system's folder for temporary files), which
# the client's namespace covers with an empty one holding only the shown folder.
shown_dir="/home/eva/Stažené/"
client_dir=$(mktemp -d)
case "$client_dir" in /home/*) fail "the temporary folder $client_dir lies in /home" ;; esac
cp "$build/client_wifi_kavos" "$client_dir/"
printf '[KAVOS]\r\nip=127.0.0.1\r\nport=%s\r\nDir=%s\r\n' "$port" "$shown_dir" >"$client_dir/inici.ini"
printf 'readme.txt\r\n' >"$client_dir/downloaded.txt"
unshare --map-root-user --mount sh -c 'mount -t tmpfs tmpfs /home && mkdir -p "$1" && exec "$2"' \
  sh "$shown_dir" "$client_dir/client_wifi_kavos" >"$work/client.log" 2>&1 &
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
