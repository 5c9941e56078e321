#!/usr/bin/env bash
# kavosw.exe and its Task Scheduler definition under Wine, in a fresh prefix of their own, as a
# Czech system, speaking to 127.0.0.1 only:
#   - kavosw.exe is a program of the Windows GUI subsystem (no console opens for it), kavos.exe
#     one of the console subsystem;
#   - the ZIP and the installer's tree hold kavosw.exe and kavos-get.xml; the rest runs from the
#     unpacked ZIP, a portable copy;
#   - kavosw get --new downloads the packed emulator's files and ends with 0, its log holding
#     exactly what kavos.exe prints for the same run, between a line that names the run and one
#     that gives its exit code, and nothing on its own standard streams; against a closed port it
#     ends with 3 and for bad usage with 2, each said in the log; without --log the log is
#     kavosw.log beside the portable copy's records;
#   - the packed kavos-get.xml, with the user and the folder filled in as the README's steps do, is
#     registered by schtasks /Create /XML and read back from the prefix's tasks folder. Wine 8
#     keeps a task's registration and settings but not its triggers and action (its Task
#     Scheduler leaves them out), so those are read from the definition itself.
#
# Usage: scripts/windows_schedule_test.sh BUILD_DIR   (build-windows, built and packed by
#        scripts/windows-test.sh)
# Exits 0 on success, 1 on failure.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
source scripts/wine-lib.sh
build=$(realpath "${1:?BUILD_DIR}")
work=$build/schedule_test

fail() {
  echo "FAILED: $*" >&2
  for log in console.out kavosw.log emulator.log schtasks.log; do
    [ -s "$work/$log" ] && sed "s/^/  ${log}: /" "$work/$log" | tail -n 20 >&2
  done
  exit 1
}

emulator_pid=""
cleanup() {
  [ -n "$emulator_pid" ] && kill "$emulator_pid" 2>/dev/null && wait "$emulator_pid" 2>/dev/null
  stop_wine
  return 0
}
trap cleanup EXIT

rm -rf "$work"
mkdir -p "$work/device" "$work/downloads"
make_czech_locale "$build/locales"
make_wine_prefix "$work/prefix"
unset DISPLAY WAYLAND_DISPLAY
run() { "${czech[@]}" timeout 120 "$wine" "$@"; }

# ---- the subsystem each program is started in, from its PE header
subsystem() {
  x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^Subsystem[[:space:]].*(\(.*\))$/\1/p'
}
[ "$(subsystem "$build/kavosw.exe")" = "Windows GUI" ] ||
  fail "kavosw.exe's subsystem is '$(subsystem "$build/kavosw.exe")', not Windows GUI"
[ "$(subsystem "$build/kavos.exe")" = "Windows CUI" ] ||
  fail "kavos.exe's subsystem is '$(subsystem "$build/kavos.exe")', not the console's"

# ---- in the ZIP and the installer
zip=$(ls "$build"/kavos-client-*-win64.zip 2>/dev/null | head -n 1)
[ -n "$zip" ] || fail "no ZIP in $build (scripts/windows-test.sh makes it)"
name=$(basename "$zip" .zip)
(cd "$work" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
portable=$work/$name
installer_tree=$build/_CPack_Packages/win64/NSIS/$name
for file in kavosw.exe kavos-get.xml; do
  [ -f "$portable/$file" ] || fail "the ZIP holds no $file"
  [ -f "$installer_tree/$file" ] || fail "the installer holds no $file"
done

# ---- kavosw get --new against the packed emulator, beside kavos get --new
write_sample_files "$work/device"
{
  echo '#!/bin/sh'
  printf 'exec'
  printf ' %q' "${czech[@]}" "$wine" "$portable/kavos_emulator.exe"
  echo ' "$@"'
} >"$work/emulator"
chmod +x "$work/emulator"
start_emulator "$work/emulator" "$(windows_path "$work/device")" "$work" 0 ||
  fail "the packed emulator did not start"
printf '[KAVOS]\r\nip=127.0.0.1\r\nport=%s\r\nDir=%s\\\r\n' "$port" "$(windows_path "$work/downloads")" \
  >"$work/device.ini"
settings=(--settings "$(windows_path "$work/device.ini")")

run "$portable/kavos.exe" "${settings[@]}" --register "$(windows_path "$work/console.txt")" \
  get --new >"$work/console.out" 2>&1 || fail "kavos.exe get --new ended with $?"
grep -q 'zaznam.txt' "$work/console.out" || fail "kavos.exe stored no zaznam.txt"

log=$work/kavosw.log
run "$portable/kavosw.exe" --log "$(windows_path "$log")" "${settings[@]}" \
  --register "$(windows_path "$work/windowless.txt")" get --new >"$work/kavosw.streams" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "kavosw.exe get --new ended with $status"
[ ! -s "$work/kavosw.streams" ] || fail "kavosw.exe wrote to its standard streams"
head -n 1 "$log" | grep -Eq '^==== [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8} kavosw --log .* get --new$' ||
  fail "the log's first line does not name the run"
[ "$(tail -n 1 "$log" | sed 's/^==== [0-9-]* [0-9:]* //')" = "exit code 0" ] ||
  fail "the log's last line does not give exit code 0"
sed '1d;$d' "$log" >"$work/kavosw.body"
cmp -s "$work/kavosw.body" "$work/console.out" ||
  fail "the log does not hold what kavos prints: $(diff "$work/console.out" "$work/kavosw.body" | head -n 5)"
cmp -s "$work/windowless.txt" "$work/console.txt" || fail "kavosw registered other names than kavos"

# ---- the device away: exit code 3, said in the log
kill "$emulator_pid" 2>/dev/null && wait "$emulator_pid" 2>/dev/null
emulator_pid=""
run "$portable/kavosw.exe" --log "$(windows_path "$log")" "${settings[@]}" \
  --register "$(windows_path "$work/windowless.txt")" get --new
status=$?
[ "$status" -eq 3 ] || fail "kavosw.exe against a closed port ended with $status, not 3"
grep -q "^kavos: could not connect to 127.0.0.1:$port" "$log" || fail "the log does not say the device was away"
[ "$(tail -n 1 "$log" | sed 's/^==== [0-9-]* [0-9:]* //')" = "exit code 3" ] ||
  fail "the log's last line does not give exit code 3"

# ---- bad usage, in the default log beside the portable copy's records: exit code 2
run "$portable/kavosw.exe" "${settings[@]}" get
status=$?
[ "$status" -eq 2 ] || fail "kavosw.exe get (no --new) ended with $status, not 2"
grep -q '^kavosw: get takes exactly one of' "$portable/kavosw.log" ||
  fail "no usage error in the portable copy's kavosw.log: $(ls "$portable" | tr '\n' ' ')"

# ---- the Task Scheduler definition, as the README's steps fill it in
user=$(run cmd /c 'echo %USERDOMAIN%\%USERNAME%' | tr -d '\r')
[ -n "$user" ] || fail "Wine's cmd gave no user name"
# The user, and the portable copy's folder where the installer's stands (neither needs escaping
# here).
definition=$(<"$portable/kavos-get.xml")
definition=${definition//KAVOS_USER/"$user"}
folder=$(windows_path "$portable")
printf '%s\n' "${definition//'%ProgramFiles%\KAVOS client'/"$folder"}" >"$work/kavos-get.xml"
xpath() { xmllint --xpath "string(//*[local-name()='$1'])" "$work/kavos-get.xml"; }
[ "$(xpath Command)" = "\"$folder\\kavosw.exe\"" ] || fail "the task runs '$(xpath Command)'"
[ "$(xpath Arguments)" = 'get --new' ] || fail "the task's arguments are '$(xpath Arguments)'"
[ "$(xpath Interval)" = PT10M ] || fail "the task repeats every '$(xpath Interval)'"
[ "$(xpath UserId)" = "$user" ] || fail "the task's user is '$(xpath UserId)'"
# The Schedule service starts at the first request. In the Wine server that made the prefix its
# service manager stays locked (schtasks: "failed to start scheduler service (1055)"), so the
# task is registered in a fresh one, as after a reboot, with a few tries while it starts.
stop_wine
registered=false
for _ in 1 2 3 4 5; do
  if run schtasks /Create /XML "$(windows_path "$work/kavos-get.xml")" /TN 'KAVOS\get new' /F \
    >>"$work/schtasks.log" 2>&1; then
    registered=true
    break
  fi
  sleep 2
done
$registered || fail "schtasks /Create /XML failed"
task="$WINEPREFIX/drive_c/windows/system32/tasks/KAVOS/get new"
[ -f "$task" ] || fail "no task KAVOS\\get new in the prefix's tasks folder"
for kept in '<URI>\KAVOS\get new</URI>' '<Description>Fetches the KAVOS disk' \
  '<MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>' \
  '<ExecutionTimeLimit>PT2H</ExecutionTimeLimit>'; do
  grep -qF "$kept" "$task" || fail "the registered task lacks $kept: $(tr -d '\r' <"$task" | head -n 30)"
done

echo "PASSED: kavosw.exe is a Windows GUI program in the ZIP and the installer; under Wine its" \
  "get --new stored the emulator's files (exit code 0) and logged what kavos.exe printed; a closed" \
  "port gave 3 and bad usage 2, each in its log; the Task Scheduler definition registered as" \
  "KAVOS\\get new"
