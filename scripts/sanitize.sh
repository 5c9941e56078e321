#!/usr/bin/env bash
# Builds everything with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs every test through CTest. Exits non-zero when a test fails or when any
# process (a test, a death-test child, a forked child) wrote a sanitizer report.
#
# A report from a child process whose exit status nobody looks at must not be lost either:
# AddressSanitizer and LeakSanitizer write their reports to files in build-asan/sanitizer-reports/,
# and UndefinedBehaviorSanitizer, which ignores log_path when it shares the process with
# AddressSanitizer (GCC's runtimes), prints them into the test's output, which CTest keeps in
# Testing/Temporary/LastTest.log. Both are searched afterwards, and every report is printed.
#
# Usage: scripts/sanitize.sh [CTEST ARGUMENTS...]   e.g. scripts/sanitize.sh -R Download
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build-asan
reports=$build/sanitizer-reports

bash scripts/setup.sh tests packaging
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKAVOS_SANITIZE=ON -DKAVOS_TESTS=ON \
  >/dev/null
# Other builds share this machine: one build at a time.
flock /tmp/kavos-build.lock cmake --build "$build"

rm -rf "$reports"
mkdir -p "$reports"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:log_path=$reports/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"

status=0
ctest --test-dir "$build" --output-on-failure -j 2 --timeout 600 "$@" || status=$?

shopt -s nullglob
found=("$reports"/*)
if [ ${#found[@]} -gt 0 ]; then
  for report in "${found[@]}"; do
    echo "==== sanitizer report ${report#"$build"/}"
    cat "$report"
  done
  echo "sanitize.sh: ${#found[@]} sanitizer report file(s), see above." >&2
  [ "$status" -eq 0 ] && status=1
fi
output=$build/Testing/Temporary/LastTest.log
if grep -qE ': runtime error: |ERROR: (Address|Leak)Sanitizer' "$output" 2>/dev/null; then
  echo "==== reports in the tests' output ($output)"
  grep -nE -A 12 ': runtime error: |ERROR: (Address|Leak)Sanitizer' "$output" | head -n 300
  echo "sanitize.sh: sanitizer reports in the tests' output, see above." >&2
  [ "$status" -eq 0 ] && status=1
fi
[ "$status" -eq 0 ] && echo "sanitize.sh: every test passed with no sanitizer report."
exit "$status"
