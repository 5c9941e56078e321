#!/usr/bin/env bash
# Install test of the Debian package, with no change to this machine: packs the build
# folder's programs with CPack, checks the package with lintian, extracts it into a
# temporary root (dpkg-deb -x) and runs the client from there as an unprivileged user
# (nobody, through setpriv, when run as root; else the user running it, with the tree made
# read-only) on a private Xvfb. Its folder cannot be written, so its records must go to the
# per-user folder: an administrator's inici.ini beside the executable is read, and at close
# the per-user inici.ini holds its lines with asm and as saved, next to a downloaded.txt.
# The window must open without an error report and close when asked as a window manager
# would. The systemd user units must be where the user's manager looks for them and pass
# systemd-analyze verify with the extracted kavos. The extracted emulator must answer
# --version, and the extracted kavos must list what the extracted emulator serves on
# 127.0.0.1, reading the administrator's address and keeping its register per user.
# Leaves a screenshot of the window in BUILD_DIR/install_test.png.
#
# Usage: scripts/install_test.sh BUILD_DIR CLOSE_TOOL   (CLOSE_TOOL: x11_close_window)
# Exits 0 on success, 1 on failure, 77 (skipped) when a tool it needs is missing.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
build=$(realpath "${1:?BUILD_DIR}")
close_tool=${2:?CLOSE_TOOL}
work=$build/install_test
screenshot=$build/install_test.png

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; [ -s "$work/client.log" ] && sed 's/^/  client: /' "$work/client.log" >&2; exit 1; }

for tool in cpack dpkg-deb dpkg-shlibdeps lintian systemd-analyze Xvfb xdotool xdpyinfo xprop; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup.sh installs it)"
done
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || skip "setpriv is not installed (Debian package util-linux)"
fi
choose_unprivileged_user

xvfb_pid="" client_pid="" emulator_pid=""
cleanup() {
  for pid in "$client_pid" "$xvfb_pid" "$emulator_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  # A tree made read-only for a user who is not root must be writable again to go.
  [ -d "$work/root" ] && chmod -R u+w "$work/root" 2>/dev/null
  return 0
}
trap cleanup EXIT

chmod -R u+w "$work" 2>/dev/null
rm -rf "$work" "$screenshot"
mkdir -p "$work/package"

# ---- the package, from the programs already built
(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) ||
  fail "cpack: $(tail -n 5 "$work/cpack.log")"
package=$(ls "$work/package"/kavos-client_*_amd64.deb 2>/dev/null | head -n 1)
[ -n "$package" ] || fail "cpack made no kavos-client_*_amd64.deb: $(ls "$work/package")"
bash scripts/validate_packaging.sh deb "$package" || fail "lintian found faults in the package"

# ---- extracted where the user cannot write, with an administrator's settings
root=$work/root
dpkg-deb -x "$package" "$root" || fail "dpkg-deb -x"
for program in kavos-client kavos kavos-emulator; do
  [ -x "$root/usr/bin/$program" ] || fail "the package holds no usr/bin/$program"
done
# Where bash-completion looks for a command's completion: by the command's name.
[ -f "$root/usr/share/bash-completion/completions/kavos" ] || fail "the package holds no completion for kavos"
grep -q '<html lang="cs">' "$root/usr/share/doc/kavos-client/navod.html" 2>/dev/null ||
  fail "the package holds no guide in /usr/share/doc/kavos-client/navod.html"
# The systemd user units where the user's manager finds them, valid with the packaged kavos.
units=$root/usr/lib/systemd/user
for unit in kavos-watch@.service kavos-get@.service kavos-get@.timer; do
  [ -f "$units/$unit" ] || fail "the package holds no usr/lib/systemd/user/$unit"
done
grep -q '^ExecStart=/usr/bin/kavos ' "$units/kavos-get@.service" ||
  fail "kavos-get@.service does not run /usr/bin/kavos"
bash scripts/validate_packaging.sh units "$units" "$root/usr/bin/kavos" "$root/usr/share/man" ||
  fail "the packaged systemd units are not valid"
bash scripts/validate_packaging.sh entry "$root/usr/share/applications" >/dev/null ||
  fail "the installed desktop entry is not valid"
defaults=$'; the administrator\'s defaults\r\n[KAVOS]\r\nip=127.0.0.1\r\nport=8081\r\nasm=45\r\n'
printf '%s' "$defaults" >"$root/usr/bin/inici.ini"
home=$work/home
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
if [ "$user" = nobody ]; then
  chown -R nobody "$home"
else
  chmod -R a-w "$root"
fi
chmod 755 "$work"
records=$home/.config/kavos-client

# ---- a private X server, open to the user the client runs as (-ac)
start_private_x_server "$work" 800x400x24 -ac ||
  skip "no X server could be started (Xvfb: $(tail -n 1 "$work/xvfb.log"))"

run_as_user() {
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_RUNTIME_DIR="$home/runtime" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
    "${as_user[@]}" "$@"
}

# ---- the emulator and the client's command line, from the extracted tree
version=$(run_as_user "$root/usr/bin/kavos-emulator" --version) || fail "kavos-emulator --version failed"
[ "$version" = "kavos-emulator 1.0" ] || fail "kavos-emulator --version said: $version"
version=$(run_as_user "$root/usr/bin/kavos-client" --version) || fail "kavos-client --version failed"
[ "$version" = "Client_WiFi_KAVOS 1.0" ] || fail "kavos-client --version said: $version"

# ---- the window
run_as_user "$root/usr/bin/kavos-client" >"$work/client.log" 2>&1 &
client_pid=$!
window=""
for _ in $(seq 1 150); do  # up to 15 s
  window=$(xdotool search --onlyvisible --name '^Client_WiFi_KAVOS 1\.0\.$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$client_pid" 2>/dev/null || fail "the client ended at start"
  sleep 0.1
done
[ -n "$window" ] || fail "the window did not appear"
sleep 1  # an error report from creation would be up by now
report=$(xdotool search --onlyvisible --name '^Client_WiFi_KAVOS$' 2>/dev/null | head -n 1)
[ -z "$report" ] || fail "an error report opened at start: $(xdotool getwindowname "$report")"
# Read whole, then matched: "| grep -q" would close the pipe at the first match, and xprop's
# broken pipe would fail the test under pipefail whenever the icon's data outran it.
icon=$(xprop -id "$window" _NET_WM_ICON 2>&1)
[[ $icon == *CARDINAL* ]] || fail "the window has no icon: ${icon:0:200}"
command -v import >/dev/null && { import -window root "$screenshot" 2>/dev/null || echo "(no screenshot)"; }

# Closed as a window manager's close button does, so the settings are saved.
"$close_tool" "$window" || fail "could not ask the window to close"
for _ in $(seq 1 100); do  # up to 10 s
  kill -0 "$client_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$client_pid" 2>/dev/null; then
  report=$(xdotool search --onlyvisible --name '^Client_WiFi_KAVOS$' 2>/dev/null | head -n 1)
  [ -n "$report" ] && import -window root "$screenshot" 2>/dev/null
  fail "the window did not close (an error report: ${report:-none})"
fi
wait "$client_pid"
status=$?
client_pid=""
[ "$status" -eq 0 ] || fail "the client ended with $status"

# ---- the records: per user, starting from the administrator's settings
expected=$'; the administrator\'s defaults\r\n[KAVOS]\r\nip=127.0.0.1\r\nport=8081\r\nasm=45\r\nas=off\r\n'
printf '%s' "$expected" >"$work/expected_settings"
cmp -s "$records/inici.ini" "$work/expected_settings" ||
  fail "per-user inici.ini is: $(od -c "$records/inici.ini" 2>&1 | head -n 8)"
[ -f "$records/downloaded.txt" ] && [ ! -s "$records/downloaded.txt" ] ||
  fail "no empty downloaded.txt in $records: $(ls -la "$records" 2>&1)"
printf '%s' "$defaults" >"$work/expected_defaults"
cmp -s "$root/usr/bin/inici.ini" "$work/expected_defaults" || fail "the administrator's inici.ini changed"
[ "$(ls "$root/usr/bin")" = $'inici.ini\nkavos\nkavos-client\nkavos-emulator' ] ||
  fail "the program's folder now holds: $(ls "$root/usr/bin" | tr '\n' ' ')"

# ---- the console program: the administrator's ip (127.0.0.1), the emulator's port
mkdir -p "$work/served"
printf 'x' >"$work/served/probe.txt"
start_emulator "$root/usr/bin/kavos-emulator" "$work/served" "$work" 0 ||
  fail "the extracted emulator did not start: $(tail -n 1 "$work/emulator.log")"
listing=$(run_as_user "$root/usr/bin/kavos" --port "$port" list 2>&1) ||
  fail "kavos list failed: $listing"
[ "$listing" = "probe.txt             1  new" ] || fail "kavos list printed: $listing"
[ -f "$records/downloaded.txt" ] || fail "kavos kept no register in $records"

[ -s "$work/client.log" ] && { echo "client's messages:"; sed 's/^/  /' "$work/client.log"; }
echo "PASSED: $(basename "$package") installs; as $user the client read the administrator's" \
  "settings, saved asm/as to $records and closed; kavos listed the emulator's files;" \
  "kavos-emulator --version works;" \
  "screenshot in $screenshot"
