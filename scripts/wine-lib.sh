# Running the Windows build under Wine: a fresh prefix of its own, a Czech system (the ANSI code
# page 1250 in which the program reads the device's names), no Mono or Gecko to offer. Sourced,
# not run.

# Debian keeps wine64 out of the PATH.
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# The Czech locale for Wine, which takes the system's code page from the Unix locale; made once
# in FOLDER (Debian's package locales holds its source). Sets `czech`, a command prefix.
# Usage: make_czech_locale FOLDER
make_czech_locale() {
  local locales=$1
  if [ ! -d "$locales/cs_CZ.UTF-8" ]; then
    mkdir -p "$locales"
    localedef -i cs_CZ -f UTF-8 "$locales/cs_CZ.UTF-8"
  fi
  czech=(env LOCPATH="$locales" LC_ALL=cs_CZ.UTF-8)
}

# Makes a fresh Wine prefix in FOLDER and sets WINEPREFIX to it. Needs `czech`.
# Usage: make_wine_prefix FOLDER
make_wine_prefix() {
  export WINEPREFIX=$1
  rm -rf "$WINEPREFIX"
  "${czech[@]}" "$wine" wineboot --init >/dev/null 2>&1
  add_windows_fonts "$WINEPREFIX"
}

# The faces a Windows system has (Tahoma, Courier, Symbol, Wingdings, ...), in Wine's own
# versions (Debian's fonts-wine), put where Windows keeps its fonts: Debian's Wine does not load
# them from its own folder, and without them a program sees the Linux fonts alone (Liberation
# Sans stands in for Arial and MS Sans Serif, as on Linux). Wine's bitmap faces (.fon, the
# "MS Sans Serif" bitmaps among them) are left out: Wine serves them at one height whatever
# height is asked for (the same 27-pixel "Port:" for 11, 13 and 16 pixels), so texts measured
# in them would not tell what Windows shows.
# Usage: add_windows_fonts PREFIX_FOLDER
add_windows_fonts() {
  cp /usr/share/wine/fonts/*.ttf "$1/drive_c/windows/Fonts/"
}

# A Unix path as Wine's drive Z: shows it.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Ends the prefix's Wine server and every program still running in it.
stop_wine() { "$wineserver" -k 2>/dev/null || true; }

# Sets the display's scale of the prefix WINEPREFIX in dots per inch (96: 100 %, 144: 150 %), as
# Windows' display settings do; Wine reads it when its server starts, so the server is ended.
# Usage: set_display_dpi DPI [COMMAND_PREFIX...]   (the prefix runs wine as the prefix's user)
set_display_dpi() {
  local dpi=$1
  shift
  "$@" "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    >/dev/null 2>&1 || return 1
  "$@" "$wineserver" -k 2>/dev/null || true
}

# Writes FILE, a script that runs the command given (a Windows program under Wine, say) with the
# script's own arguments after it.
# Usage: write_launcher FILE COMMAND...
write_launcher() {
  local file=$1
  shift
  {
    echo '#!/bin/sh'
    printf 'exec'
    printf ' %q' "$@"
    echo ' "$@"'
  } >"$file"
  chmod +x "$file"
}

# ---- an installer test's machine: a fresh prefix of the user an install runs as, on a private X
# server. Needs lib.sh. Usage: start_installer_machine WORK LOCALE_VARIABLES...
#   (e.g. "${czech[@]:1}" for a Czech system, LC_ALL=C.UTF-8 for an English one)
# Makes WORK/home, the prefix WORK/home/wine-prefix, and sets user, as_user, home, prefix,
# user_environment, xvfb_pid and DISPLAY. run_as_user COMMAND... then runs a command as that user
# in that prefix; stop_installer_machine ends it all. Returns 1 when no X server or prefix could
# be made (WORK/xvfb.log, WORK/wineboot.log say why).
start_installer_machine() {
  local work=$1
  shift
  choose_unprivileged_user
  home=$work/home
  mkdir -p "$home"
  [ "$user" = nobody ] && chown -R nobody "$home"
  chmod 755 "$work"
  start_private_x_server "$work" 1280x1024x24 -ac || return 1
  prefix=$home/wine-prefix
  user_environment=(PATH=/usr/bin:/bin HOME="$home" USER="$user" DISPLAY="$DISPLAY"
    WINEPREFIX="$prefix" WINEDEBUG="$WINEDEBUG" WINEDLLOVERRIDES="$WINEDLLOVERRIDES" "$@")
  run_as_user "$wine" wineboot --init >"$work/wineboot.log" 2>&1 || return 1
  add_windows_fonts "$prefix"
}
run_as_user() { env -i "${user_environment[@]}" "${as_user[@]}" "$@"; }
stop_installer_machine() {
  [ -n "${user_environment+set}" ] && run_as_user "$wineserver" -k 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  return 0
}

# An installer test's end: the processes of the given ids (empty ones skipped), the installer
# machine, and the work folder made removable again.
end_installer_test() {
  for pid in "$@"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  stop_installer_machine
  [ -d "$work" ] && chmod -R u+w "$work" 2>/dev/null
  return 0
}

# The data of the value NAME under the registry key KEY of the installer machine's prefix; nothing
# when there is none.
registry_value() {
  run_as_user "$wine" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 \{2,\}REG_[A-Z_]* \{2,\}//p"
}

# How many entries in Settings -> Apps (the machine's uninstall keys) are named DISPLAY_NAME.
apps_entries_named() {
  run_as_user "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s \
    2>/dev/null | tr -d '\r' | grep -c "^ *DisplayName \{2,\}REG_SZ \{2,\}$1\$"
}

# Waits up to 30 s for a visible X window whose name matches the pattern (xdotool's --name);
# prints its id. Returns 1 when none came, or at once when the process PID ended first.
# Usage: wait_for_x_window PATTERN [PID]
wait_for_x_window() {
  local found=""
  for _ in $(seq 1 300); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$found" ] && echo "$found" && return 0
    [ -n "${2:-}" ] && ! kill -0 "$2" 2>/dev/null && return 1
    sleep 0.1
  done
  return 1
}

# Starts the kavos_emulator.exe installed in PROGRAM_FOLDER (a Unix path) as the installer
# machine's user, serving WORK/device (made here, one file) on 127.0.0.1, logging into WORK.
# Needs lib.sh. Sets emulator_pid and port; returns 1 when it did not start.
# Usage: start_installed_emulator WORK PROGRAM_FOLDER
start_installed_emulator() {
  local work=$1 folder=$2
  mkdir -p "$work/device"
  printf 'KAVOS disk\r\n' >"$work/device/readme.txt"
  chmod -R a+rX "$work/device"
  write_launcher "$work/emulator" env -i "${user_environment[@]}" "${as_user[@]}" "$wine" \
    "$folder/kavos_emulator.exe"
  start_emulator "$work/emulator" "$(windows_path "$work/device")" "$work" 0
}

# Reads the disk in the window WINDOW (F5) and waits up to 20 s for the emulator whose log is in
# WORK to have listed its files. Usage: read_disk_in_window WINDOW WORK
read_disk_in_window() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  xdotool key --window "$1" F5
  wait_for 200 grep -q 'NS_NEXT -> 9998' "$2/emulator.log"
}
