# Pieces the scripts share: the demo's sample files, a private X server, the
# emulator on 127.0.0.1, waiting for a condition, the user an install test runs
# as. Sourced, not run.

# Fills DIR with the demo's sample files: text and CSV, one over 100 kB, one empty.
write_sample_files() {
  local device=$1
  printf 'KAVOS disk: ukázková data\nSoubory lze načíst, stáhnout a smazat.\n' >"$device/readme.txt"
  printf 'Poznámky k měření\n- čidlo 1 kalibrováno\n- čidlo 2 vyměněno\n' >"$device/poznamky.txt"
  {
    echo "cas;teplota_C"
    for hour in $(seq 0 47); do printf '%02d:%02d;%d.%d\n' $((hour / 2)) $((hour % 2 * 30)) $((18 + hour % 7)) $((hour % 10)); done
  } >"$device/teplota.csv"
  {
    echo "cas;vlhkost_pct"
    for hour in $(seq 0 23); do printf '%02d:00;%d\n' "$hour" $((40 + hour * 7 % 30)); done
  } >"$device/vlhkost.csv"
  # About 110 kB: 109 packets of 1,024 bytes.
  for line in $(seq 1 3000); do printf 'zaznam %05d: stav OK, napeti 12.%d V\n' "$line" $((line % 10)); done >"$device/zaznam.txt"
  : >"$device/prazdny.txt"
}

# Starts Xvfb on a display number it picks itself, with no TCP, and waits up to
# 10 s until it answers. Usage: start_private_x_server WORK_DIR SCREEN [XVFB_ARGS...]
# Sets xvfb_pid and DISPLAY; returns 1 (WORK_DIR/xvfb.log says why) when none answers.
start_private_x_server() {
  local work=$1 screen=$2
  shift 2
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  local display=""
  for _ in $(seq 1 100); do
    display=$(tr -dc '0-9' <"$work/display")
    [ -n "$display" ] && xdpyinfo -display ":$display" >/dev/null 2>&1 && break
    display=""
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$display" ] || return 1
  export DISPLAY=":$display"
}

# Starts BUILD/kavos_emulator serving DEVICE on 127.0.0.1 at PORT (0: a port of
# its own choosing), logging into LOG_DIR, and waits up to 10 s for it to listen.
# Usage: start_emulator BUILD DEVICE LOG_DIR PORT [EMULATOR_ARGS...]
# (BUILD: the build folder, or the emulator's executable itself.)
# Sets emulator_pid and port; returns 1 when it did not start (the port taken, say).
start_emulator() {
  local program=$1 device=$2 logs=$3 wanted=$4
  shift 4
  [ -d "$program" ] && program=$program/kavos_emulator
  "$program" --folder "$device" --address 127.0.0.1 --port "$wanted" --verbose "$@" \
    >"$logs/emulator.out" 2>"$logs/emulator.log" &
  emulator_pid=$!
  port=""
  for _ in $(seq 1 100); do
    # (A Windows build ends its lines with "\r\n".)
    port=$(sed -n 's/^port \([0-9][0-9]*\)\r\{0,1\}$/\1/p' "$logs/emulator.out")
    [ -n "$port" ] && return 0
    kill -0 "$emulator_pid" 2>/dev/null || break
    sleep 0.1
  done
  return 1
}

# Waits up to $1 tenths of a second for the condition in the other arguments.
wait_for() {
  local limit=$1
  shift
  for _ in $(seq 1 "$limit"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The user an install test runs the program as: nobody (through setpriv) when run as root, for
# whom permissions hold, else the user running it. Sets `user` and `as_user`, a command prefix.
choose_unprivileged_user() {
  if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
    user=nobody
  else
    as_user=()
    user=$(id -un)
  fi
}

# Configures BUILD_DIR with the benchmarks and builds what the bench scripts run.
# Usage: build_benchmarks BUILD_DIR
build_benchmarks() {
  local build=$1
  bash scripts/setup.sh tests
  cmake -S . -B "$build" -G Ninja -DKAVOS_BENCH=ON >/dev/null
  cmake --build "$build" --target kavos_bench kavos_startup_bench kavos_minimal_window \
    kavos_first_paint kavos_bare_client client_wifi_kavos kavos kavos_emulator >/dev/null
}
