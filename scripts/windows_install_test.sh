#!/usr/bin/env bash
# Install test of the Windows installer under Wine, with no change to this machine: installs
# BUILD_DIR/kavos-client-*-win64.exe silently (/S /D=...) into Program Files of a fresh Wine
# prefix, as an unprivileged user (nobody, through setpriv, when run as root), on a private
# Xvfb. The program's folder is then made read-only, as Program Files is for a Windows user, so
# the records must go to %APPDATA%\kavos-client\: the installed window starts with an
# administrator's inici.ini beside it (ip=127.0.0.1 and the installed emulator's port), reads the
# emulator's files and is closed with Alt+F4. Then the uninstaller runs silently: the program's
# folder and its Start menu entry must be gone, the user's records must stay.
# Leaves a screenshot of the window in BUILD_DIR/windows_install_test.png.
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
  for log in install.log client.log emulator.log; do
    [ -s "$work/$log" ] && sed "s/^/  ${log%.log}: /" "$work/$log" | tail -n 20 >&2
  done
  exit 1
}

installer=$(ls "$build"/kavos-client-*-win64.exe 2>/dev/null | head -n 1)
[ -n "$installer" ] || fail "no installer in $build (scripts/windows-test.sh makes it)"
choose_unprivileged_user

xvfb_pid="" emulator_pid="" client_pid=""
cleanup() {
  for pid in "$client_pid" "$emulator_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  run_as_user "$wineserver" -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -d "$work" ] && chmod -R u+w "$work" 2>/dev/null
  return 0
}
trap cleanup EXIT

[ -d "$work" ] && chmod -R u+w "$work"
rm -rf "$work" "$screenshot"
mkdir -p "$work/home" "$work/device"
make_czech_locale "$build/locales"
home=$work/home
[ "$user" = nobody ] && chown -R nobody "$home"
chmod 755 "$work"
cp "$installer" "$work/"
chmod a+r "$work/$(basename "$installer")"

start_private_x_server "$work" 1024x768x24 -ac ||
  fail "no X server could be started (Xvfb: $(tail -n 1 "$work/xvfb.log"))"

prefix=$home/wine-prefix
user_environment=(PATH=/usr/bin:/bin HOME="$home" USER="$user" DISPLAY="$DISPLAY" WINEPREFIX="$prefix"
  WINEDEBUG="$WINEDEBUG" WINEDLLOVERRIDES="$WINEDLLOVERRIDES" "${czech[@]:1}")
run_as_user() { env -i "${user_environment[@]}" "${as_user[@]}" "$@"; }
run_as_user "$wine" wineboot --init >/dev/null 2>&1 || fail "wineboot failed"
add_windows_fonts "$prefix"

# ---- installed silently into Program Files
folder_name="KAVOS client"
program_folder="$prefix/drive_c/Program Files/$folder_name"
run_as_user timeout 300 "$wine" "$(windows_path "$work/$(basename "$installer")")" /S \
  "/D=C:\\Program Files\\$folder_name" >"$work/install.log" 2>&1 || fail "the installer failed"
wait_for 300 test -f "$program_folder/Uninstall.exe" || fail "no uninstaller in $program_folder"
for file in client_wifi_kavos.exe kavos.exe kavos_emulator.exe Qt6Core.dll platforms/qwindows.dll; do
  [ -f "$program_folder/$file" ] || fail "the installer left out $file: $(ls "$program_folder" | tr '\n' ' ')"
done
shortcut=$(find "$prefix/drive_c" -path '*Start Menu*' -name 'Klient disku KAVOS.lnk' | head -n 1)
[ -n "$shortcut" ] || fail "no Start menu entry 'Klient disku KAVOS'"

# ---- the installed emulator, and an administrator's settings beside the program
printf 'KAVOS disk\r\n' >"$work/device/readme.txt"
chmod -R a+rX "$work/device"
{
  echo '#!/bin/sh'
  printf 'exec'
  printf ' %q' env -i "${user_environment[@]}" "${as_user[@]}" "$wine" "$program_folder/kavos_emulator.exe"
  echo ' "$@"'
} >"$work/emulator"
chmod +x "$work/emulator"
start_emulator "$work/emulator" "$(windows_path "$work/device")" "$work" 0 ||
  fail "the installed emulator did not start"
printf '; the administrator'"'"'s defaults\r\n[KAVOS]\r\nip=127.0.0.1\r\nport=%s\r\n' "$port" \
  >"$program_folder/inici.ini"
chmod -R a-w "$program_folder"

# ---- the installed window: reads the device, is closed with Alt+F4
run_as_user "$wine" "C:\\Program Files\\$folder_name\\client_wifi_kavos.exe" >"$work/client.log" 2>&1 &
client_pid=$!
window=""
for _ in $(seq 1 300); do  # up to 30 s: the first start of a prefix is slow
  window=$(xdotool search --onlyvisible --name '^Client_WiFi_KAVOS 1\.0\.$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$client_pid" 2>/dev/null || fail "the installed client ended at start"
  sleep 0.1
done
[ -n "$window" ] || fail "the installed window did not appear"
sleep 1
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key --window "$window" F5
listed() { grep -q 'NS_NEXT -> 9998' "$work/emulator.log"; }
wait_for 200 listed || fail "the installed window did not read the device"
sleep 0.5
import -window root "$screenshot" 2>/dev/null || echo "(no screenshot: import failed)"
xdotool key --window "$window" alt+F4
wait_for 100 eval '! kill -0 "$client_pid" 2>/dev/null' || fail "the window did not close on Alt+F4"
client_pid=""

records="$prefix/drive_c/users/$user/AppData/Roaming/kavos-client"
[ -f "$records/inici.ini" ] && [ -f "$records/downloaded.txt" ] ||
  fail "no records in %APPDATA%\\kavos-client: $(ls -la "$records" 2>&1 | tr '\n' ' ')"
grep -q "^port=$port" "$records/inici.ini" || fail "the per-user inici.ini lacks the administrator's port"

# ---- uninstalled silently: the program's folder goes, the records stay
chmod -R u+w "$program_folder"
kill "$emulator_pid" 2>/dev/null && wait "$emulator_pid" 2>/dev/null
emulator_pid=""
rm -f "$program_folder/inici.ini"  # the administrator's file, not the installer's
run_as_user timeout 120 "$wine" "C:\\Program Files\\$folder_name\\Uninstall.exe" /S >>"$work/install.log" 2>&1 ||
  fail "the uninstaller failed"
# It copies itself elsewhere and removes the folder from there.
wait_for 300 eval '[ ! -e "$program_folder" ]' ||
  fail "the program's folder stayed: $(find "$program_folder" | head -n 10 | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the Start menu entry stayed"
[ -f "$records/inici.ini" ] && [ -f "$records/downloaded.txt" ] || fail "the uninstaller removed the records"

echo "PASSED: $(basename "$installer") installed silently; as $user the installed window read the" \
  "emulator's files, kept its records in %APPDATA%\\kavos-client and closed; the uninstaller" \
  "removed the program's folder and Start menu entry and kept the records; screenshot in $screenshot"
