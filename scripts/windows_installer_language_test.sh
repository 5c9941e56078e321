#!/usr/bin/env bash
# The installer's and the uninstaller's pages and messages under Wine: in Czech on a Czech system,
# in English on an English one, each a fresh prefix of the user an install runs as, on a private
# Xvfb. The pages are read with kavos_window_texts.exe (the texts of a window's controls; the X
# server sees only the titles) and driven with keys, as a user would:
#   Czech: the welcome page, the folder page, the finished page; then, with the installed window
#   running, the uninstaller's confirmation page and its message asking for the window to be
#   closed, and its end once it is.
#   English: the welcome page, and the question whether to quit Setup.
# Any English text on a Czech page (or Czech on an English one) fails the test.
#
# Usage: scripts/windows_installer_language_test.sh BUILD_DIR
# Exits 0 on success, 1 on failure.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
source scripts/wine-lib.sh
build=$(realpath "${1:?BUILD_DIR}")
work=$build/installer_language_test

fail() {
  echo "FAILED: $*" >&2
  [ -s "$work/page.txt" ] && sed 's/^/  last page read: /' "$work/page.txt" >&2
  exit 1
}

installer=$(ls "$build"/kavos-client-*-win64.exe 2>/dev/null | head -n 1)
probe=$build/packaging/windows/kavos_window_texts.exe
[ -n "$installer" ] && [ -f "$probe" ] || fail "no installer or kavos_window_texts.exe in $build"
name="KAVOS client $(basename "$installer" | sed 's/^kavos-client-\(.*\)-win64\.exe$/\1/')"

client_pid=""
cleanup() {
  [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null
  stop_installer_machine
  return 0
}
trap cleanup EXIT

# Waits up to 20 s for the window whose title starts with TITLE to show TEXT among its texts
# (kept in page.txt), and checks that none of the other language's WORDS shows there.
# Usage: page_shows TITLE TEXT [WORD...]
page_shows() {
  local title=$1 text=$2
  shift 2
  for _ in $(seq 1 40); do
    run_as_user "$wine" "$work/kavos_window_texts.exe" "$title" 2>/dev/null | tr -d '\r' >"$work/page.txt"
    if grep -qF -- "$text" "$work/page.txt"; then
      for word in "$@"; do
        ! grep -qF -- "$word" "$work/page.txt" || fail "'$word' on the page that shows '$text'"
      done
      return 0
    fi
    sleep 0.5
  done
  fail "no window '$title...' showing '$text'"
}

# Sends KEY to the window whose title starts with TITLE: to the newest of them, a message box
# over its page.
press() {
  local window
  wait_for_x_window "^$1" >/dev/null || fail "no window '$1...' for the key $2"
  window=$(xdotool search --onlyvisible --name "^$1" | tail -n 1)
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" "$2"
}

# Makes a fresh machine of the language given in WORK/$1.
new_machine() {
  stop_installer_machine
  work=$build/installer_language_test/$1
  shift
  rm -rf "$work"
  mkdir -p "$work"
  start_installer_machine "$work" "$@" ||
    fail "no Wine prefix or X server: $(tail -n 1 "$work/xvfb.log" "$work/wineboot.log" 2>/dev/null)"
  cp "$installer" "$probe" "$work/"
  chmod a+r "$work"/*.exe
}

english=("Next >" "Cancel" "Install" "Browse" "Welcome" "Setup" "Finish" "Uninstall" "Close")
czech_words=("Další" "Storno" "Instalovat" "Procházet" "Vítejte" "Dokončit" "Odinstalovat" "Zavřít")

# ---- Czech
rm -rf "$build/installer_language_test"
make_czech_locale "$build/locales"
new_machine czech "${czech[@]:1}"
run_as_user "$wine" "$work/$(basename "$installer")" >"$work/installer.log" 2>&1 &
setup="Instalace $name"
page_shows "$setup" "Vítejte v průvodci instalace programu $name" "${english[@]}"
page_shows "$setup" "&Další >"
press "$setup" Return
page_shows "$setup" "Volba umístění instalace" "${english[@]}"
page_shows "$setup" "P&rocházet..."
press "$setup" Return
page_shows "$setup" "Dokončení instalace programu $name" "${english[@]}"
page_shows "$setup" "&Dokončit"
press "$setup" Return
program_folder="$home/wine-prefix/drive_c/Program Files/KAVOS client"
wait_for 100 test -f "$program_folder/Uninstall.exe" || fail "nothing installed"

# The installed window, with settings that name 127.0.0.1 (nothing listens on its port).
printf '[KAVOS]\r\nip=127.0.0.1\r\nport=9\r\n' >"$program_folder/inici.ini"
run_as_user "$wine" "C:\\Program Files\\KAVOS client\\client_wifi_kavos.exe" >"$work/client.log" 2>&1 &
client_pid=$!
wait_for_x_window '^Client_WiFi_KAVOS' "$client_pid" >/dev/null || fail "the installed window did not start"

run_as_user "$wine" "C:\\Program Files\\KAVOS client\\Uninstall.exe" >"$work/uninstaller.log" 2>&1 &
uninstall="Odinstalace $name"
page_shows "$uninstall" "Odinstalace programu $name" "${english[@]}"
page_shows "$uninstall" "&Odinstalovat"
press "$uninstall" Return
page_shows "$uninstall" "Klient disku KAVOS je spuštěn." "${english[@]}"
# The window is closed (taskkill asks it to, as its close button does; the message box, another
# program's, keeps the keyboard).
run_as_user "$wine" taskkill /IM client_wifi_kavos.exe >/dev/null 2>&1
wait_for 100 eval '! kill -0 "$client_pid" 2>/dev/null' || fail "the window did not close"
client_pid=""
# Its settings and its records (beside it, in a folder this user may write), none the installer's.
rm -f "$program_folder"/{inici.ini,downloaded.txt,downloaded.txt.lock}
press "$uninstall" Return  # OK
page_shows "$uninstall" "Odinstalace dokončena" "${english[@]}"
page_shows "$uninstall" "&Zavřít"
press "$uninstall" Return
wait_for 100 eval '[ ! -e "$program_folder" ]' || fail "the uninstaller left $program_folder"

# ---- English
new_machine english LC_ALL=C.UTF-8
run_as_user "$wine" "$work/$(basename "$installer")" >"$work/installer.log" 2>&1 &
installer_pid=$!
setup="$name Setup"
page_shows "$setup" "Welcome to $name Setup" "${czech_words[@]}"
page_shows "$setup" "&Next >"
press "$setup" Escape
page_shows "$setup" "Are you sure you want to quit $name Setup?" "${czech_words[@]}"
press "$setup" Return  # Yes
wait_for 100 eval '! kill -0 "$installer_pid" 2>/dev/null' || fail "Setup did not quit"

echo "PASSED: $(basename "$installer"): the installer's pages and the uninstaller's pages and its" \
  "message about the running window in Czech on a Czech system, the installer in English on an" \
  "English one"
