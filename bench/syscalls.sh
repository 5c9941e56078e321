#!/usr/bin/env bash
# System calls per response, kavos beside the bare client on plain sockets (kavos_bare_client,
# bench/SocketFloor.h), each counted with `strace -f -c` against the emulator on 127.0.0.1:
#   - the list of 2,000 entries (kavos list; the bare NS_ALL/NS_NEXT loop);
#   - 5 files of 200,000 bytes, each stored durably (kavos get --all; the bare downloads).
# Each figure is the difference between a large run and a run of one small exchange of the
# same kind, divided by the difference in responses, so start-up and settings do not count.
# Usage: bench/syscalls.sh [BUILD_DIR]   (default: build, configured here with the benchmarks)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
build=$(realpath -m "${1:-build}")
work=$build/syscalls
build_benchmarks "$build"
rm -rf "$work"
mkdir -p "$work"
emulator_pid=""
trap '[ -n "$emulator_pid" ] && kill "$emulator_pid" 2>/dev/null' EXIT

# The calls `strace -f -c` counts for the command that follows.
calls() {
  strace -f -c -o "$work/strace.out" "$@" >/dev/null
  awk '$NF == "total" { print $4 }' "$work/strace.out"
}
# A device serving folder $1; sets port.
serve() {
  [ -n "$emulator_pid" ] && kill "$emulator_pid" 2>/dev/null && wait "$emulator_pid" 2>/dev/null
  start_emulator "$build" "$1" "$work" 0 || { echo "the emulator did not start" >&2; exit 1; }
}
# The calls of kavos against the device at port $1, with records of its own, and the rest as
# its command.
kavos_calls() {
  local port=$1 records=$work/records
  shift
  rm -rf "$records" && mkdir -p "$records/dl"
  printf '[KAVOS]\r\nip=127.0.0.1\r\nport=%s\r\n' "$port" >"$records/inici.ini"
  calls "$build/kavos" --settings "$records/inici.ini" --register "$records/downloaded.txt" \
    --dir "$records/dl" -q "$@"
}
bare_calls() { calls "$build/bench/kavos_bare_client" "$@"; }
# Prints the calls per response of each client, and their ratio.
report() {
  local what=$1 kavos_calls=$2 kavos_responses=$3 bare_calls=$4 bare_responses=$5
  awk -v what="$what" -v kc="$kavos_calls" -v kr="$kavos_responses" -v bc="$bare_calls" \
    -v br="$bare_responses" 'BEGIN {
      k = kc / kr; b = bc / br
      printf "%s: kavos %.2f, bare client %.2f system calls per response: ratio %.2f (goal: at most 1.15)\n", what, k, b, k / b }'
}

mkdir -p "$work/one" "$work/list" "$work/files"
printf 'x' >"$work/one/ONE.TXT"
for i in $(seq 1 2000); do : >"$work/list/F$i.TXT"; done
for i in 1 2 3 4 5; do head -c 200000 /dev/urandom >"$work/files/F$i.BIN"; done

serve "$work/one"
kavos_list_small=$(kavos_calls "$port" list)
bare_list_small=$(bare_calls list "$port")
kavos_get_small=$(kavos_calls "$port" get --all)
mkdir -p "$work/bare-dl"
bare_get_small=$(bare_calls get "$port" 1 ONE.TXT "$work/bare-dl")

serve "$work/list"
kavos_list=$(kavos_calls "$port" list)
bare_list=$(bare_calls list "$port")
report "the list of 2,000 entries" $((kavos_list - kavos_list_small)) 1999 \
  $((bare_list - bare_list_small)) 1999

serve "$work/files"
kavos_get=$(kavos_calls "$port" get --all)
bare_get=0
for i in 1 2 3 4 5; do  # the bare client downloads one name a run, as kavos registers each
  bare_get=$((bare_get + $(bare_calls get "$port" 1 "F$i.BIN" "$work/bare-dl")))
done
# Responses: kavos lists 5 entries (6 responses) where the small run listed 1 (2); each file
# of 196 packets takes 198 responses (the go-ahead, the packets, the end), the small one 3.
report "5 files of 200,000 bytes, stored durably" $((kavos_get - kavos_get_small)) \
  $((6 + 5 * 198 - 5)) $((bare_get - 5 * bare_get_small)) $((5 * 198 - 5 * 3))
