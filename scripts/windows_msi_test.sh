#!/usr/bin/env bash
# The MSI package for administrators, with no change to this machine:
#   - every string wixl wrote into its tables and summary is ASCII (the packaged wixl writes them
#     in the package's code page), and it names the upgrade code, the per-machine install and
#     the Start menu entries (the window's and the guide's);
#   - under Wine, in a fresh prefix of a Czech system on a private Xvfb: `msiexec /i ... /qn`
#     installs it into Program Files (the same files as the installer's) with one entry in
#     Settings -> Apps; the installed window reads the installed emulator's files (127.0.0.1)
#     with an administrator's inici.ini beside it; the newer MSI (BUILD_DIR/newer/, the same build
#     with a raised version) replaces it, one entry left, the inici.ini kept; `msiexec /x ... /qn`
#     removes it.
#
# Usage: scripts/windows_msi_test.sh BUILD_DIR
# Exits 0 on success, 1 on failure.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
source scripts/wine-lib.sh
build=$(realpath "${1:?BUILD_DIR}")
work=$build/msi_test

fail() {
  echo "FAILED: $*" >&2
  # msiexec's log is UTF-16 or the ANSI code page, as Windows Installer writes it.
  local log=${prefix:-}/drive_c/msiexec.log
  [ -s "$log" ] && iconv -f CP1250 -t UTF-8 "$log" | tr -d '\r' | grep -av '^$' |
    sed 's/^/  msiexec: /' | tail -n 30 >&2
  for log in client.log emulator.log; do
    [ -s "$work/$log" ] && sed "s/^/  ${log%.log}: /" "$work/$log" | tail -n 20 >&2
  done
  exit 1
}

msi=$(ls "$build"/kavos-client-*-win64.msi 2>/dev/null | head -n 1)
newer=$(ls "$build"/newer/kavos-client-*-win64.msi 2>/dev/null | head -n 1)
[ -n "$msi" ] && [ -n "$newer" ] || fail "no MSI in $build and $build/newer (scripts/windows-test.sh makes them)"

emulator_pid="" client_pid=""
cleanup() { end_installer_test "$client_pid" "$emulator_pid"; }
trap cleanup EXIT
[ -d "$work" ] && chmod -R u+w "$work"
rm -rf "$work"
mkdir -p "$work/tables"

# ---- its tables, read back
# (msidump writes binary streams below the current folder, whatever --directory says.)
(cd "$work/tables" && msidump --directory . "$msi" >/dev/null 2>&1) || fail "msidump cannot read $msi"
msiinfo suminfo "$msi" >"$work/tables/summary.txt" || fail "msiinfo cannot read $msi"
non_ascii=$(grep -l -P '[^\x00-\x7F]' "$work"/tables/*.idt "$work/tables/summary.txt")
[ -z "$non_ascii" ] || fail "strings that are not ASCII in: $non_ascii"
grep -q $'^UpgradeCode\t{' "$work/tables/Property.idt" || fail "no upgrade code"
grep -q $'^ALLUSERS\t1' "$work/tables/Property.idt" || fail "not a per-machine package"
grep -q 'Klient disku KAVOS' "$work/tables/Shortcut.idt" || fail "no Start menu entry"
grep -q 'Klient disku KAVOS - navod' "$work/tables/Shortcut.idt" || fail "no Start menu entry for the guide"

# ---- installed silently
make_czech_locale "$build/locales"
start_installer_machine "$work" "${czech[@]:1}" ||
  fail "no Wine prefix or X server: $(tail -n 1 "$work/xvfb.log" "$work/wineboot.log" 2>/dev/null)"
cp "$msi" "$newer" "$work/"
chmod a+r "$work"/*.msi
msiexec() { run_as_user timeout 300 "$wine" msiexec "$@" /qn /l*v 'C:\msiexec.log'; }
msiexec /i "$(windows_path "$work/$(basename "$msi")")" || fail "msiexec /i failed"
program_folder="$prefix/drive_c/Program Files/KAVOS client"
staged=$(ls -d "$build"/_CPack_Packages/win64/External/kavos-client-*-win64)
(cd "$staged" && find . -type f | sort) >"$work/expected-files"
(cd "$program_folder" && find . -type f | sort) >"$work/installed-files"
cmp -s "$work/expected-files" "$work/installed-files" ||
  fail "the MSI installed other files: $(diff "$work/expected-files" "$work/installed-files" | grep '^[<>]' | head -n 5 | tr '\n' ' ')"
cmp -s "$staged/client_wifi_kavos.exe" "$program_folder/client_wifi_kavos.exe" || fail "client_wifi_kavos.exe differs"
[ -n "$(find "$prefix/drive_c" -path '*Start Menu*' -name 'Klient disku KAVOS.lnk')" ] ||
  fail "no Start menu entry 'Klient disku KAVOS'"
[ -n "$(find "$prefix/drive_c" -path '*Start Menu*' -name 'Klient disku KAVOS - navod.lnk')" ] ||
  fail "no Start menu entry 'Klient disku KAVOS - navod'"
[ "$(apps_entries_named 'KAVOS client')" = 1 ] || fail "not one entry in Settings -> Apps"
run_as_user "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
  tr -d '\r' | grep -q 'InstallLocation \{2,\}REG_SZ \{2,\}C:\\Program Files\\KAVOS client' ||
  fail "the entry in Settings -> Apps names no folder"

# ---- the installed window reads the installed emulator's files
start_installed_emulator "$work" "$program_folder" || fail "the installed emulator did not start"
printf '[KAVOS]\r\nip=127.0.0.1\r\nport=%s\r\n' "$port" >"$program_folder/inici.ini"
# Program Files, as a user has it: the records go to %APPDATA%.
chmod -R a-w "$program_folder"
run_as_user "$wine" "C:\\Program Files\\KAVOS client\\client_wifi_kavos.exe" >"$work/client.log" 2>&1 &
client_pid=$!
window=$(wait_for_x_window '^Client_WiFi_KAVOS 1\.0\.$' "$client_pid") || fail "the installed window did not appear"
sleep 1
read_disk_in_window "$window" "$work" || fail "the installed window did not read the device"
xdotool key --window "$window" alt+F4
wait_for 100 eval '! kill -0 "$client_pid" 2>/dev/null' || fail "the window did not close on Alt+F4"
client_pid=""
kill "$emulator_pid" 2>/dev/null && wait "$emulator_pid" 2>/dev/null
emulator_pid=""
chmod -R u+w "$program_folder"

# ---- the newer MSI replaces it
msiexec /i "$(windows_path "$work/$(basename "$newer")")" || fail "msiexec /i of the newer MSI failed"
[ "$(apps_entries_named 'KAVOS client')" = 1 ] || fail "not one entry in Settings -> Apps after the upgrade"
newer_version=$(basename "$newer" | sed 's/^kavos-client-\(.*\)-win64\.msi$/\1/')
run_as_user "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
  tr -d '\r' | grep -q "DisplayVersion \{2,\}REG_SZ \{2,\}$newer_version" ||
  fail "the entry does not show version $newer_version"
[ -f "$program_folder/client_wifi_kavos.exe" ] || fail "the upgrade left no program"
grep -q '^ip=127.0.0.1' "$program_folder/inici.ini" || fail "the upgrade removed the administrator's inici.ini"

# ---- removed
rm -f "$program_folder/inici.ini"
msiexec /x "$(windows_path "$work/$(basename "$newer")")" || fail "msiexec /x failed"
[ ! -e "$program_folder" ] || fail "the program's folder stayed: $(ls "$program_folder" | head -n 5 | tr '\n' ' ')"
[ "$(apps_entries_named 'KAVOS client')" = 0 ] || fail "the entry in Settings -> Apps stayed"

echo "PASSED: $(basename "$msi"): ASCII tables; installed with msiexec /i /qn (the installer's" \
  "files, the Start menu entry, one entry in Settings -> Apps), the installed window read the" \
  "emulator's files; $(basename "$newer") replaced it (one entry, inici.ini kept); msiexec /x" \
  "/qn removed it"
