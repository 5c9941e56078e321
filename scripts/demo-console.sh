#!/usr/bin/env bash
# Runs the console program kavos against the device emulator on this machine.
#
#   scripts/demo-console.sh                 kavos get --new
#   scripts/demo-console.sh list            any other kavos command line
#
# Builds kavos and the emulator (not the tests), fills demo/device/ with the demo's sample
# files and serves them on 127.0.0.1 (a port of the emulator's choosing), then runs kavos
# from demo/console/: its own copy, with an inici.ini beside it (ip=127.0.0.1, the
# emulator's port, Dir=demo/console-downloads/), which it reads as the window would. The
# register and the downloads stay from run to run, so a second "get --new" fetches nothing;
# remove demo/console/ to start afresh. The emulator stops when kavos ends. Needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
root=$(pwd)

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build --target kavos kavos_emulator >/dev/null

demo=$root/demo
device=$demo/device
console=$demo/console
downloads=$demo/console-downloads
rm -rf "$device"
mkdir -p "$device" "$console" "$downloads"
write_sample_files "$device"

emulator_pid=""
stop() {
  if [ -n "$emulator_pid" ]; then
    kill "$emulator_pid" 2>/dev/null || true
    wait "$emulator_pid" 2>/dev/null || true
  fi
}
trap stop EXIT
if ! start_emulator build "$device" "$demo" 0; then
  echo "demo-console.sh: the emulator did not start: $(tail -n 1 "$demo/emulator.log")" >&2
  exit 1
fi

cp build/kavos "$console/"
printf '[KAVOS]\r\nip=127.0.0.1\r\nport=%s\r\nDir=%s/\r\n' "$port" "$downloads" >"$console/inici.ini"
[ $# -gt 0 ] || set -- get --new
echo "\$ kavos $*    (device: emulator on 127.0.0.1:$port)" >&2
status=0
"$console/kavos" "$@" || status=$?
exit "$status"
