#!/usr/bin/env bash
# Install test of the Windows installer under Wine, with no change to this machine, in a fresh
# prefix of a Czech system whose display runs at 150 % (LogPixels 144), as an unprivileged user
# (nobody, through setpriv, when run as root), on a private Xvfb:
#   1. BUILD_DIR/kavos-client-VERSION-win64.exe installs silently (/S /D=...) into Program Files:
#      the programs and the guide, the Start menu entries (the window's and the guide's), one
#      entry in Settings -> Apps with the version, publisher, icon, folder and size.
#   2. The program's folder is made read-only, as Program Files is for a Windows user, so the
#      records must go to %APPDATA%\kavos-client\: the installed window starts with an
#      administrator's inici.ini beside it (ip=127.0.0.1 and the installed emulator's port) and
#      reads the emulator's files.
#   3. While the window runs, a newer installer (BUILD_DIR/newer/, the same build packed with a
#      raised version) is started silently over it: it waits, changing nothing, while the window,
#      then the installed emulator, then the installed kavos.exe (a watch) is the only one of the
#      programs running, and once none runs it runs the installed version's uninstaller and
#      installs.
#      Then: one entry in Settings -> Apps with the new version, the folder holds exactly the new
#      version's files and the administrator's inici.ini, the records and the user's start at
#      logon stay, and the window starts again.
#   4. The uninstaller runs silently: the program's folder, its Start menu entries, its entry in
#      Settings -> Apps and the start at logon are gone, the user's records stay.
# Leaves a screenshot of the window at 150 % in BUILD_DIR/windows_install_test.png.
#
# Usage: scripts/windows_install_test.sh BUILD_DIR
# Exits 0 on success, 1 on failure.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
source scripts/wine-lib.sh
build=$(realpath "${1:?BUILD_DIR}")
work=$build/install_test
screenshot=$build/windows_install_test.png

fail() {
  echo "FAILED: $*" >&2
  for log in install.log upgrade.log client.log emulator.log kavos.log; do
    [ -s "$work/$log" ] && sed "s/^/  ${log%.log}: /" "$work/$log" | tail -n 20 >&2
  done
  exit 1
}

installer=$(ls "$build"/kavos-client-*-win64.exe 2>/dev/null | head -n 1)
newer=$(ls "$build"/newer/kavos-client-*-win64.exe 2>/dev/null | head -n 1)
[ -n "$installer" ] && [ -n "$newer" ] ||
  fail "no installer in $build and $build/newer (scripts/windows-test.sh makes them)"
version=$(basename "$installer" | sed 's/^kavos-client-\(.*\)-win64\.exe$/\1/')
newer_version=$(basename "$newer" | sed 's/^kavos-client-\(.*\)-win64\.exe$/\1/')

emulator_pid="" client_pid="" upgrade_pid="" kavos_pid=""
cleanup() { end_installer_test "$client_pid" "$emulator_pid" "$upgrade_pid" "$kavos_pid"; }
trap cleanup EXIT

[ -d "$work" ] && chmod -R u+w "$work"
rm -rf "$work" "$screenshot"
mkdir -p "$work"
make_czech_locale "$build/locales"
start_installer_machine "$work" "${czech[@]:1}" ||
  fail "no Wine prefix or X server: $(tail -n 1 "$work/xvfb.log" "$work/wineboot.log" 2>/dev/null)"
set_display_dpi 144 run_as_user || fail "could not set the display to 150 %"
for file in "$installer" "$newer"; do
  cp "$file" "$work/"
  chmod a+r "$work/$(basename "$file")"
done

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\KAVOS client'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
folder_name="KAVOS client"
program_folder="$prefix/drive_c/Program Files/$folder_name"
program_path="C:\\Program Files\\$folder_name\\client_wifi_kavos.exe"

# The entry in Settings -> Apps: the only one of the program, with VERSION.
check_apps_entry() {
  local count
  count=$(apps_entries_named 'KAVOS client')
  [ "$count" = 1 ] || fail "$count entries named 'KAVOS client' in Settings -> Apps, not 1"
  [ "$(registry_value "$uninstall_key" DisplayVersion)" = "$1" ] ||
    fail "the entry's version is '$(registry_value "$uninstall_key" DisplayVersion)', not $1"
  [ "$(registry_value "$uninstall_key" Publisher)" = KAVOS ] || fail "the entry names no publisher"
  [ "$(registry_value "$uninstall_key" DisplayIcon)" = "$program_path" ] ||
    fail "the entry's icon is '$(registry_value "$uninstall_key" DisplayIcon)'"
  [ "$(registry_value "$uninstall_key" InstallLocation)" = "C:\\Program Files\\$folder_name" ] ||
    fail "the entry's folder is '$(registry_value "$uninstall_key" InstallLocation)'"
  local size
  size=$(registry_value "$uninstall_key" EstimatedSize)
  [ -n "$size" ] && [ $((size)) -gt 1000 ] || fail "the entry's size is '$size' (kB)"
}

# Starts the installed window; sets client_pid and window.
start_window() {
  run_as_user "$wine" "$program_path" >>"$work/client.log" 2>&1 &
  client_pid=$!
  # The first start of a prefix is slow.
  window=$(wait_for_x_window '^Client_WiFi_KAVOS 1\.0\.$' "$client_pid") ||
    fail "the installed window did not appear"
  sleep 1
}
close_window() {
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" alt+F4
  wait_for 100 eval '! kill -0 "$client_pid" 2>/dev/null' || fail "the window did not close on Alt+F4"
  wait "$client_pid" 2>/dev/null
  client_pid=""
}

# ---- 1. installed silently into Program Files
run_as_user timeout 300 "$wine" "$(windows_path "$work/$(basename "$installer")")" /S \
  "/D=C:\\Program Files\\$folder_name" >"$work/install.log" 2>&1 || fail "the installer failed"
wait_for 300 test -f "$program_folder/Uninstall.exe" || fail "no uninstaller in $program_folder"
for file in client_wifi_kavos.exe kavos.exe kavos_emulator.exe Qt6Core.dll platforms/qwindows.dll; do
  [ -f "$program_folder/$file" ] || fail "the installer left out $file: $(ls "$program_folder" | tr '\n' ' ')"
done
shortcut=$(find "$prefix/drive_c" -path '*Start Menu*' -name 'Klient disku KAVOS.lnk' | head -n 1)
[ -n "$shortcut" ] || fail "no Start menu entry 'Klient disku KAVOS'"
guide_shortcut=$(find "$prefix/drive_c" -path '*Start Menu*' -name 'Klient disku KAVOS - navod.lnk' | head -n 1)
[ -n "$guide_shortcut" ] && grep -q '<html lang="cs">' "$program_folder/navod.html" ||
  fail "no guide beside the program with its Start menu entry 'Klient disku KAVOS - navod'"
check_apps_entry "$version"

# ---- 2. the installed emulator, an administrator's settings beside the program, the window
start_installed_emulator "$work" "$program_folder" || fail "the installed emulator did not start"
administrators_port=$port  # the emulator's port now; a restarted one gets another
administrators=$(printf '; the administrator'"'"'s defaults\r\n[KAVOS]\r\nip=127.0.0.1\r\nport=%s\r\n' "$port")
printf '%s' "$administrators" >"$program_folder/inici.ini"
chmod -R a-w "$program_folder"

start_window
read_disk_in_window "$window" "$work" || fail "the installed window did not read the device"
sleep 0.5
import -window "$window" "$screenshot" 2>/dev/null || echo "(no screenshot: import failed)"

records="$prefix/drive_c/users/$user/AppData/Roaming/kavos-client"
[ -f "$records/downloaded.txt" ] ||
  fail "no records in %APPDATA%\\kavos-client: $(ls -la "$records" 2>&1 | tr '\n' ' ')"
# The start at logon, as the window's menu switches it on.
run_as_user "$wine" reg add "$run_key" /v 'KAVOS Client' /d "\"$program_path\" --minimized" /f \
  >/dev/null 2>&1 || fail "could not set the start at logon"

# ---- 3. the newer version over it while the programs run: the installer waits for each of them,
# the window, kavos.exe and the emulator, each one in turn the only one running
# Starts the installed kavos.exe watching the emulator into WORK/watched, afresh; sets kavos_pid.
start_watch() {
  rm -rf "$work/watched"
  mkdir -p "$work/watched"
  chmod a+rwx "$work/watched"
  run_as_user "$wine" "C:\\Program Files\\$folder_name\\kavos.exe" --host 127.0.0.1 --port "$port" \
    --dir "$(windows_path "$work/watched")" --register "$(windows_path "$work/watched/register.txt")" \
    watch --every 60 >"$work/kavos.log" 2>&1 &
  kavos_pid=$!
  wait_for 300 eval '[ -f "$work/watched/readme.txt" ] || ! kill -0 "$kavos_pid" 2>/dev/null'
  [ -f "$work/watched/readme.txt" ] || fail "the installed kavos.exe did not run its watch"
}
# Ends the installed program NAME.exe, whose process (as this script started it) is PID.
end_program() {
  run_as_user "$wine" taskkill /F /IM "$1.exe" >/dev/null 2>&1
  wait_for 100 eval '! kill -0 "$2" 2>/dev/null' || fail "$1.exe did not end"
  wait "$2" 2>/dev/null
}
# Waits a while, then checks that the installer still waits and has changed nothing while the
# program named in the arguments runs.
still_waiting() {
  sleep 5
  kill -0 "$upgrade_pid" 2>/dev/null || fail "the newer installer did not wait for the running $*"
  [ "$(date -r "$program_folder/client_wifi_kavos.exe" +%Y)" = 2001 ] ||
    fail "the newer installer replaced the program while the $* ran"
  [ "$(registry_value "$uninstall_key" DisplayVersion)" = "$version" ] ||
    fail "the newer installer changed the entry while the $* ran"
}

start_watch
end_program kavos_emulator "$emulator_pid"
emulator_pid=""
chmod -R u+w "$program_folder"  # an administrator may write Program Files
touch -d 2001-01-01 "$program_folder/client_wifi_kavos.exe"
run_as_user timeout 300 "$wine" "$(windows_path "$work/$(basename "$newer")")" /S \
  >"$work/upgrade.log" 2>&1 &
upgrade_pid=$!
end_program kavos "$kavos_pid"
kavos_pid=""
still_waiting window
start_installed_emulator "$work" "$program_folder" || fail "the installed emulator did not start again"
close_window
[ -f "$records/inici.ini" ] || fail "the window saved no inici.ini in %APPDATA%\\kavos-client"
cp "$records/inici.ini" "$work/records-inici.ini"
still_waiting emulator
start_watch
end_program kavos_emulator "$emulator_pid"
emulator_pid=""
still_waiting kavos.exe watch
end_program kavos "$kavos_pid"
kavos_pid=""
wait "$upgrade_pid" || fail "the newer installer failed (exit code $?)"
upgrade_pid=""

check_apps_entry "$newer_version"
[ "$(date -r "$program_folder/client_wifi_kavos.exe" +%Y)" != 2001 ] ||
  fail "the newer installer left the program's files as they were"
# Exactly the newer version's files, its uninstaller, and the administrator's inici.ini.
(cd "$(ls -d "$build"/newer/_CPack_Packages/win64/NSIS/kavos-client-*-win64)" && find . -type f) |
  { cat; echo ./Uninstall.exe; echo ./inici.ini; } | sort >"$work/expected-files"
(cd "$program_folder" && find . -type f | sort) >"$work/installed-files"
cmp -s "$work/expected-files" "$work/installed-files" ||
  fail "the folder after the upgrade: $(diff "$work/expected-files" "$work/installed-files" | grep '^[<>]' | head -n 5 | tr '\n' ' ')"
[ "$(cat "$program_folder/inici.ini")" = "$administrators" ] || fail "the upgrade changed the administrator's inici.ini"
cmp -s "$records/inici.ini" "$work/records-inici.ini" && [ -f "$records/downloaded.txt" ] ||
  fail "the upgrade changed the records"
grep -q "^port=$administrators_port" "$records/inici.ini" || fail "the per-user inici.ini lacks the administrator's port"
[ -n "$(registry_value "$run_key" 'KAVOS Client')" ] || fail "the upgrade removed the start at logon"
[ -e "$shortcut" ] || fail "no Start menu entry after the upgrade"
chmod -R a-w "$program_folder"
start_window
close_window
chmod -R u+w "$program_folder"

# ---- 4. uninstalled silently: the program's folder goes, the records stay
rm -f "$program_folder/inici.ini"  # the administrator's file, not the installer's
run_as_user timeout 120 "$wine" "C:\\Program Files\\$folder_name\\Uninstall.exe" /S >>"$work/install.log" 2>&1 ||
  fail "the uninstaller failed"
# It copies itself elsewhere and removes the folder from there.
wait_for 300 eval '[ ! -e "$program_folder" ]' ||
  fail "the program's folder stayed: $(find "$program_folder" | head -n 10 | tr '\n' ' ')"
# The uninstaller removes the Start menu entry and then its entry in Settings -> Apps after the
# folder: each is given as long.
wait_for 300 eval '[ ! -e "$shortcut" ]' || fail "the Start menu entry stayed"
[ ! -e "$guide_shortcut" ] || fail "the guide's Start menu entry stayed"
wait_for 300 eval '[ "$(apps_entries_named "KAVOS client")" = 0 ]' ||
  fail "the entry in Settings -> Apps stayed"
[ -z "$(registry_value "$run_key" 'KAVOS Client')" ] || fail "the start at logon stayed"
[ -f "$records/inici.ini" ] && [ -f "$records/downloaded.txt" ] || fail "the uninstaller removed the records"

echo "PASSED: $(basename "$installer") installed silently at 150 % with one entry in Settings ->" \
  "Apps; as $user the installed window read the emulator's files and kept its records in" \
  "%APPDATA%\\kavos-client; $(basename "$newer") waited for the running window, kavos.exe" \
  "and emulator, then replaced $version with $newer_version in place (one entry, the" \
  "administrator's inici.ini, the records and the start at logon kept); the uninstaller removed" \
  "the program, its entry and its Start menu entry and kept the records; screenshot in" \
  "$screenshot"
