#!/usr/bin/env bash
# kavos get --all over an emulated Wi-Fi link that drops every frame for a while in the middle of
# a file, as when a laptop roams or the device's radio sleeps. Two network namespaces of the
# script's own, each with a VDE switch and its tap, joined by wirefilter with 1-3 ms each way:
# the emulator serves 10 files of 200,000 B on 10.77.0.1, kavos runs on 10.77.0.2; neither
# namespace has a route anywhere else. The runs: one without a dropout; dropouts of 4.5 s and of
# 8 s, which kavos rides out (exit 0, every file whole); one of 30 s, longer than a file's four
# reads, which ends the run as the device's silence ("sent nothing"; exit 1 or 3, the files
# before it whole and registered). No run may claim a refusal or a skip: the device sends none.
# Prints each run's figures: its time, the read time-outs and "SS0" of its trace.
#
# Usage: scripts/dropout.sh [BUILD_DIR]     (root; scripts/setup.sh dropout installs the tools)
#        REPEAT=3 scripts/dropout.sh        each dropout run three times
# Exit: 0 every run as expected, 1 a run went otherwise, 2 not built, 77 no namespaces here.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
repeat=${REPEAT:-1}

skip() {
  echo "dropout.sh: $*; skipped" >&2
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "network namespaces need root"
for tool in ip vde_switch wirefilter unixterm timeout; do
  command -v "$tool" > /dev/null || skip "$tool is missing (scripts/setup.sh dropout)"
done
for program in kavos kavos_emulator; do
  [ -x "$build/$program" ] || { echo "dropout.sh: build $build/$program first" >&2; exit 2; }
done

work=$(mktemp -d)
device_ns=kavos-device-$$
client_ns=kavos-client-$$
device_ip=10.77.0.1
client_ip=10.77.0.2
emulator_pid=""
cleanup() {
  [ -n "$emulator_pid" ] && kill "$emulator_pid" 2> /dev/null || true
  for pidfile in "$work"/*.pid; do
    [ -s "$pidfile" ] && kill "$(cat "$pidfile")" 2> /dev/null || true
  done
  ip netns del "$device_ns" 2> /dev/null || true
  ip netns del "$client_ns" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

ip netns add "$device_ns" 2> /dev/null || skip "this system makes no network namespaces"
ip netns add "$client_ns"
# One namespace per side: a hub whose tap carries the side's address, the only route there is.
side() {
  local ns=$1 name=$2 address=$3
  ip -n "$ns" link set lo up
  ip netns exec "$ns" vde_switch --hub --sock "$work/$name.switch" --tap tap0 \
    --daemon --pidfile "$work/$name-switch.pid"
  for _ in $(seq 100); do ip -n "$ns" link show tap0 > /dev/null 2>&1 && break; sleep 0.05; done
  ip -n "$ns" addr add "$address/24" dev tap0
  ip -n "$ns" link set tap0 up
}
side "$device_ns" device "$device_ip"
side "$client_ns" client "$client_ip"
# The wire between the two hubs: 1 to 3 ms each way, uniformly, frames kept in order.
wirefilter --vde-plug "$work/device.switch:$work/client.switch" --delay 2+1U \
  --mgmt "$work/wire.mgmt" --daemon --pidfile "$work/wire.pid"
for _ in $(seq 100); do [ -S "$work/wire.mgmt" ] && break; sleep 0.05; done

# A command to the wire's management socket; unixterm reads the answer while its input lasts.
wire() { (printf '%s\n' "$1"; sleep 0.2) | timeout 5 unixterm "$work/wire.mgmt" > /dev/null; }

mkdir -p "$work/device" "$work/home"
for i in $(seq -w 1 10); do head -c 200000 /dev/urandom > "$work/device/F00$i.DAT"; done
printf '[KAVOS]\r\nip=127.0.0.1\r\nport=8080\r\n' > "$work/inici.ini"  # the address comes by --host

ip netns exec "$device_ns" "$build/kavos_emulator" --folder "$work/device" --address "$device_ip" \
  --port 8080 --verbose > "$work/emulator.out" 2> "$work/emulator.log" &
emulator_pid=$!
for _ in $(seq 100); do grep -q '^port ' "$work/emulator.out" 2> /dev/null && break; sleep 0.05; done
grep -q '^port ' "$work/emulator.out" || { echo "dropout.sh: the emulator did not start" >&2; exit 1; }

# Drops every frame for $2 seconds, a quarter of a second into the fourth file (a file takes
# about 0.7 s here), once three files of run $1 are stored.
drop_in_fourth_file() {
  local files=$1/files seconds=$2
  for _ in $(seq 1200); do
    [ "$(find "$files" -name '*.DAT' | wc -l)" -ge 3 ] && break
    sleep 0.05
  done
  sleep 0.25
  wire "loss 100"
  sleep "$seconds"
  wire "loss 0"
}

failures=0
# run NAME SECONDS(0: no dropout) EXPECT(stored|silent)
run() {
  local name=$1 seconds=$2 expect=$3 dir=$work/$1
  mkdir -p "$dir/files"
  local logged_before dropper="" rc=0 start end
  logged_before=$(wc -l < "$work/emulator.log")
  if [ "$seconds" != 0 ]; then
    drop_in_fourth_file "$dir" "$seconds" &
    dropper=$!
  fi
  start=$(date +%s.%N)
  HOME=$work/home XDG_CONFIG_HOME=$work/home timeout 120 \
    ip netns exec "$client_ns" "$build/kavos" --settings "$work/inici.ini" \
    --register "$dir/downloaded.txt" --dir "$dir/files" --host "$device_ip" --port 8080 \
    --trace "$dir/trace.txt" get --all > "$dir/out" 2> "$dir/err" || rc=$?
  end=$(date +%s.%N)
  if [ -n "$dropper" ]; then wait "$dropper"; fi

  local problems=() stored=0 file
  for file in "$dir"/files/*.DAT; do
    [ -e "$file" ] || continue
    cmp -s "$file" "$work/device/$(basename "$file")" || problems+=("$(basename "$file") differs")
    tr -d '\r' < "$dir/downloaded.txt" | grep -qxF "$(basename "$file")" ||
      problems+=("$(basename "$file") not registered")
    stored=$((stored + 1))
  done
  if [ "$expect" = stored ]; then
    [ "$rc" -eq 0 ] || problems+=("exit $rc, not 0")
    [ "$stored" -eq 10 ] || problems+=("$stored files stored, not 10")
  else
    [ "$rc" -eq 1 ] || [ "$rc" -eq 3 ] || problems+=("exit $rc, not 1 or 3")
    grep -q "sent nothing" "$dir/err" || problems+=("no \"sent nothing\" in: $(cat "$dir/err")")
  fi
  grep -qiE "refused|skipped" "$dir/out" "$dir/err" &&
    problems+=("a refusal or a skip claimed: $(grep -hiE 'refused|skipped' "$dir/out" "$dir/err")")
  tail -n +"$((logged_before + 1))" "$work/emulator.log" | grep -q -- "-> 9999" &&
    problems+=("the device refused a command: $(tail -n +"$((logged_before + 1))" \
      "$work/emulator.log" | grep -m1 -- '-> 9999')")

  local timeouts asked_again
  timeouts=$(grep -c "read failed: Read timed out" "$dir/trace.txt" || true)
  asked_again=$(grep -c '> "SS0"' "$dir/trace.txt" || true)
  printf '%-16s exit %d, %2d files stored, %5.1f s, %d read time-outs, %d SS0' "$name" "$rc" \
    "$stored" "$(echo "$end - $start" | bc)" "$timeouts" "$asked_again"
  if [ ${#problems[@]} -eq 0 ]; then
    echo ", as expected"
    if [ "$expect" = silent ]; then sed 's/^/  /' "$dir/err"; fi
  else
    echo
    printf '  FAILED: %s\n' "${problems[@]}"
    failures=$((failures + 1))
  fi
}

echo "kavos get --all of 10 files of 200,000 B over 1-3 ms each way ($device_ip, $client_ip):"
run no-dropout 0 stored
for round in $(seq "$repeat"); do
  run "dropout-4.5s-$round" 4.5 stored
  run "dropout-8s-$round" 8 stored
done
run dropout-30s 30 silent
[ "$failures" -eq 0 ]
