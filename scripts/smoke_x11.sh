#!/usr/bin/env bash
# Smoke test of the real executable on a real X server: starts a private Xvfb,
# the emulator on 127.0.0.1 over a few sample files, and the client from a
# folder of its own (its own copy of the executable, inici.ini with
# ip=127.0.0.1), then drives the window with xdotool as a user would: read the
# disk, mark the files not yet downloaded, download. Passes when every file
# arrived with the device's bytes and downloaded.txt names exactly them. One
# file is registered beforehand, so it must stay unmarked and not come.
# Leaves a screenshot of the window at the end in BUILD_DIR/smoke_x11.png.
#
# A Windows build folder (scripts/windows-test.sh) is tested the same way under Wine: the
# client and the emulator as installed from it (the portable ZIP's layout), in a Wine prefix of
# their own, with the fonts Wine gives a Windows system; the files and inici.ini land as on
# Windows.
#
# Usage: scripts/smoke_x11.sh [BUILD_DIR]   (default: build)
# Exits 0 on success, 1 on failure, 77 (skipped) when no X server can be
# started here.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
build=$(realpath "${1:-build}")
work=$build/smoke_x11
screenshot=$build/smoke_x11.png

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; [ -f "$work/emulator.log" ] && sed 's/^/  emulator: /' "$work/emulator.log" >&2; exit 1; }

for tool in Xvfb xdotool xdpyinfo import; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup.sh installs it)"
done
windows=false
[ -f "$build/client_wifi_kavos.exe" ] && windows=true
if $windows; then
  source scripts/wine-lib.sh
else
  [ -x "$build/client_wifi_kavos" ] && [ -x "$build/kavos_emulator" ] || fail "build $build first"
fi

xvfb_pid="" emulator_pid="" client_pid=""
cleanup() {
  for pid in "$client_pid" "$emulator_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  $windows && stop_wine
  return 0
}
trap cleanup EXIT

rm -rf "$work" "$screenshot"
mkdir -p "$work/device" "$work/client" "$work/downloads"

# ---- a private X server, on a display number it picks itself; no TCP
start_x_server() {
  start_private_x_server "$work" 1024x768x24 ||
    skip "no X server could be started (Xvfb: $(tail -n 1 "$work/xvfb.log"))"
}
start_x_server
unset WAYLAND_DISPLAY
if $windows; then
  unset QT_QPA_PLATFORM  # Qt for Windows has its own window system, which Wine gives X11
else
  export QT_QPA_PLATFORM=xcb
fi

# ---- the device: three packets, one exact packet, one small file
for line in $(seq 1 100); do printf 'line %03d of the smoke test\n' "$line"; done >"$work/device/alpha.txt"
printf 'a;b\r\n1;2\r\n' >"$work/device/beta.csv"
head -c 1024 /dev/urandom >"$work/device/gamma.dat"
expected_names=$'beta.csv\nalpha.txt\ngamma.dat'  # what the register names at the end, in order

# ---- the client, with settings of its own, and the emulator
if $windows; then
  cmake --install "$build" --prefix "$work/client" >/dev/null
  make_czech_locale "$build/locales"
  make_wine_prefix "$work/wine-prefix"
  printf '#!/bin/sh\nexec %q %q "$@"\n' "$wine" "$work/client/kavos_emulator.exe" >"$work/emulator"
  chmod +x "$work/emulator"
  start_emulator "$work/emulator" "$(windows_path "$work/device")" "$work" 0 ||
    fail "the emulator did not start"
  downloads_setting="$(windows_path "$work/downloads")\\"
  client=("${czech[@]}" "$wine" "$work/client/client_wifi_kavos.exe")
else
  start_emulator "$build" "$work/device" "$work" 0 || fail "the emulator did not start"
  cp "$build/client_wifi_kavos" "$work/client/"
  downloads_setting="$work/downloads/"
  client=("$work/client/client_wifi_kavos")
fi
printf '[KAVOS]\r\nip=127.0.0.1\r\nport=%s\r\nDir=%s\r\n' "$port" "$downloads_setting" >"$work/client/inici.ini"
printf 'beta.csv\r\n' >"$work/client/downloaded.txt"  # downloaded before: not marked
start_client() {
  "${client[@]}" >"$work/client.log" 2>&1 &
  client_pid=$!
}
start_client

# A client that could not reach the X server it was given (seen once on a busy
# machine) gets a fresh server and one more try; any other end is a failure.
window=""
restarts=0
for _ in $(seq 1 150); do
  window=$(xdotool search --onlyvisible --name "Client_WiFi_KAVOS" 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  if ! kill -0 "$client_pid" 2>/dev/null; then
    if grep -q "could not connect to display" "$work/client.log" && [ "$restarts" -lt 1 ]; then
      restarts=$((restarts + 1))
      echo "note: the client could not connect to $DISPLAY (our Xvfb $(kill -0 "$xvfb_pid" 2>/dev/null && echo alive || echo gone)); starting a fresh X server"
      kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
      start_x_server
      start_client
      continue
    fi
    fail "the client ended: $(cat "$work/client.log")"
  fi
  sleep 0.1
done
[ -n "$window" ] || fail "the window did not appear"
sleep 0.5  # let it settle where it was centred
eval "$(xdotool getwindowgeometry --shell "$window")"  # sets X and Y of the client area
# Clicks at a point of the client area.
click() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; }

listed() { grep -q 'NS_NEXT -> 9998' "$work/emulator.log"; }
# The register's names, one a line, whatever its lines end with.
registered_names() { tr -d '\r' <"$work/client/downloaded.txt" 2>/dev/null; }
downloaded() { [ "$(registered_names)" = "$expected_names" ]; }

click 13 13  # SpeedButton1: read the disk
wait_for 100 listed || fail "the disk was not read"
sleep 0.3
click 40 39  # ComboBox1: choose "Nestažené" by its first letter
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 50 "N"
xdotool key Return
sleep 0.3
click 37 13  # SpeedButton2: download the marked files
wait_for 150 downloaded
sleep 0.5
import -window root "$screenshot" 2>/dev/null || echo "(no screenshot: import failed)"

downloaded || fail "downloaded.txt names: $(registered_names | tr '\n' ' ')"
for name in alpha.txt gamma.dat; do
  cmp -s "$work/device/$name" "$work/downloads/$name" || fail "$name did not arrive whole"
done
[ "$(ls -A "$work/downloads")" = $'alpha.txt\ngamma.dat' ] ||
  fail "the download folder holds: $(ls -A "$work/downloads" | tr '\n' ' ')"
echo "PASSED: read, marked the 2 files not yet downloaded and downloaded them through the window;" \
  "screenshot in $screenshot"
