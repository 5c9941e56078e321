#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each of them in turn for SECONDS (default 30).
# Exits non-zero when any fuzzer found an input that breaks a check or crashes; the input is
# saved in build-fuzz/findings/<fuzzer>/ and the fuzzer's log is printed.
#
# Usage: scripts/fuzz.sh [SECONDS] [FUZZER...]
#   FUZZ_RUNS=N   also stop each fuzzer after N executions
#
# Each fuzzer starts from its committed seeds in fuzz/corpus/<fuzzer>/ (read, never written;
# any crash-* reproducer kept there is run again each time) and grows a working corpus in
# build-fuzz/corpus/<fuzzer>/, kept between runs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build-fuzz
seconds=${1:-30}
shift || true
fuzzers=("$@")
[ ${#fuzzers[@]} -eq 0 ] && fuzzers=(fuzz_response_reader fuzz_integer_from_text fuzz_register fuzz_ini
  fuzz_history)

# ---- tools: the build's own packages, then clang and its runtime libraries (libFuzzer, the
# sanitizers), from Debian's packages.
bash scripts/setup.sh tests
clang_packages=(clang-14 libclang-rt-14-dev)
missing=()
for package in "${clang_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# ---- build: -O1 with assertions kept, as is usual for fuzzing
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DKAVOS_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  >/dev/null
# Other builds share this machine: one build at a time.
flock /tmp/kavos-build.lock cmake --build "$build" --target kavos_fuzzers

# ---- run, one fuzzer at a time. The fuzzers that work on files do so in memory (/dev/shm)
# when they can, in a folder removed afterwards.
scratch=$(mktemp -d /dev/shm/kavos-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export KAVOS_FUZZ_TMPDIR=$scratch
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

declare -A max_len=([fuzz_ini]=8192)  # room for values beyond the 2,047 bytes that are read back
failed=()
for fuzzer in "${fuzzers[@]}"; do
  seeds=$root/fuzz/corpus/$fuzzer
  corpus=$build/corpus/$fuzzer
  findings=$build/findings/$fuzzer
  log=$build/logs/$fuzzer.log
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
           -artifact_prefix="$findings/")
  [ -n "${FUZZ_RUNS:-}" ] && options+=(-runs="$FUZZ_RUNS")
  [ -n "${max_len[$fuzzer]:-}" ] && options+=(-max_len="${max_len[$fuzzer]}")
  echo "== $fuzzer: up to $seconds s${FUZZ_RUNS:+ or $FUZZ_RUNS executions}"
  if "$build/fuzz/$fuzzer" "${options[@]}" "$corpus" "$seeds" >"$log" 2>&1; then
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
    grep -E '^Done [0-9]+ runs in [0-9]+ second' "$log" || true
  else
    echo "FINDING in $fuzzer (log: $log, input saved in $findings/):"
    tail -n 60 "$log"
    failed+=("$fuzzer")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in ${failed[*]}" >&2
  exit 1
fi
echo "fuzz.sh: no findings."
