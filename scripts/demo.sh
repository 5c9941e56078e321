#!/usr/bin/env bash
# Runs the client against the device emulator on this machine.
#
# Builds the client and the emulator (not the tests), fills demo/device/ with
# sample files, serves them on 127.0.0.1 with the emulator (port 8080 when it
# is free, else another four-digit port, so the Port field shows it whole),
# and opens the client from demo/client/: its own
# copy of the executable, with its own inici.ini (ip=127.0.0.1, the
# emulator's port, downloads into demo/downloads/) and downloaded.txt beside
# it. Your own settings are never touched. Closing the window stops the
# emulator. Every run starts afresh.
#
# Arguments are passed to the emulator, to show a fault:
#   scripts/demo.sh --silent-packet 2
#   scripts/demo.sh --refuse-delete "Mazání zakázáno"
# (see build/kavos_emulator --help).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
root=$(pwd)

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "demo.sh: no display to open the window on (DISPLAY is not set)." >&2
  exit 1
fi

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build --target client_wifi_kavos kavos_emulator

demo=$root/demo
device=$demo/device
client=$demo/client
downloads=$demo/downloads
rm -rf "$device" "$client" "$downloads"
mkdir -p "$device" "$client" "$downloads"

# ---- the device's files: text and CSV, one over 100 kB, one empty
write_sample_files "$device"
# Not of the form name.ext with a 3-character extension: left out, with a warning.
printf 'interval=60\n' >"$device/nastaveni.conf"

# ---- the emulator, on the first free port from 8080 on (four digits)
emulator_pid=""
client_pid=""
log_pid=""
stop() {
  [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null || true
  [ -n "$log_pid" ] && kill "$log_pid" 2>/dev/null || true
  if [ -n "$emulator_pid" ]; then
    kill "$emulator_pid" 2>/dev/null || true
    wait "$emulator_pid" 2>/dev/null || true
  fi
}
trap stop EXIT
trap 'exit 130' INT TERM

port=""
for candidate in $(seq 8080 8099); do
  start_emulator build "$device" "$demo" "$candidate" "$@" && break
  kill "$emulator_pid" 2>/dev/null  # the port is taken: try the next
  wait "$emulator_pid" 2>/dev/null
  emulator_pid=""
done
if [ -z "$port" ]; then
  echo "demo.sh: the emulator did not start: $(tail -n 1 "$demo/emulator.log")" >&2
  exit 1
fi
tail -f "$demo/emulator.log" >&2 &
log_pid=$!

# ---- the client, with settings of its own
cp build/client_wifi_kavos "$client/"
printf '[KAVOS]\r\nip=127.0.0.1\r\nport=%s\r\nDir=%s/\r\n' "$port" "$downloads" >"$client/inici.ini"

echo "Emulator on 127.0.0.1:$port serving $device"
echo "Client in $client, downloading into $downloads. Close the window to stop."
"$client/client_wifi_kavos" &
client_pid=$!
wait "$client_pid" || true
client_pid=""
