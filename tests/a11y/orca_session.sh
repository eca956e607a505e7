# Sourced by the tests that listen to the game through the Orca screen
# reader. start_orca_session (start_desktop_session, then start_orca) starts, each checked before the next: a private
# Xvfb server, a private session bus, the accessibility bus, openbox and
# Orca with its speech going to a log instead of a sound device. The caller
# sets $work (a scratch folder) first and calls stop_orca_session at the end;
# show_orca_logs prints every helper's log.
#
# Nothing outside the session is reached: the buses are the session's own,
# and only the processes started here are stopped, by their ids. Orca is
# never started with --replace, which kills every Orca of the user; the
# session's Orca looks for other Orcas with pgrep and refuses to start
# beside one, so it is given a pgrep of its own that finds none.
orca_pids=()
orca_pid=''

stop_orca_session() {
  local pid
  # Orca's speech server, when Orca started one, runs in the session's own
  # run-time folder and leaves its id there.
  local speechd=${XDG_RUNTIME_DIR:-/nonexistent}/speech-dispatcher/pid/speech-dispatcher.pid
  for pid in "${orca_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -s "$speechd" ] && kill "$(cat "$speechd")" 2>/dev/null || true
  [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  orca_pids=()
}

show_orca_logs() {
  local f
  for f in xvfb dbus atspi openbox orca-stderr; do
    [ -s "$work/$f.log" ] || continue
    echo "----- $f.log (last 40 lines)"
    tail -n 40 "$work/$f.log"
  done
  if [ -s "$work/orca.log" ]; then
    echo "----- orca.log: the last spoken lines"
    grep -a 'SPEECH OUTPUT' "$work/orca.log" | tail -n 40
  fi
}

session_fail() {
  show_orca_logs
  echo "FAIL: $*"
  exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tenths=$1
  shift
  for _ in $(seq 1 "$tenths"); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  "$@" >/dev/null 2>&1
}

start_orca_session() {
  start_desktop_session
  start_orca
}

# The session without its screen reader: X, the buses and openbox.
start_desktop_session() {
  # A home, configuration and run-time folder of the session's own: Orca
  # starts with its default settings and nothing leaks from the user's.
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
  export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

  source "$(dirname "${BASH_SOURCE[0]}")/../x_server.sh"
  start_xvfb 1024x768
  xdpyinfo >/dev/null 2>&1 || session_fail "Xvfb did not start"

  local bus
  bus=$(dbus-launch --sh-syntax 2>"$work/dbus.log") || session_fail "dbus-launch failed"
  eval "$bus"
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || session_fail "no session bus address"
  wait_for 50 dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.ListNames || session_fail "the session bus does not answer"

  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
  orca_pids+=($!)
  wait_for 100 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress || session_fail "the accessibility bus did not start"

  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  orca_pids+=($!)
  wait_for 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    session_fail "openbox did not start"

}

start_orca() {
  # Speech is not sent anywhere; the debug log keeps every SPEECH OUTPUT line.
  # Orca writes that log through a block buffer: a line can wait there for
  # kilobytes of later output. A start-up hook of the session's own opens it
  # line-buffered, so each spoken line is in the file as it is said.
  mkdir -p "$work/orca-python"
  cat >"$work/orca-python/sitecustomize.py" <<'PY'
import builtins, os
_open = builtins.open
def _open_log_by_line(file, mode='r', buffering=-1, *args, **kwargs):
    if buffering == -1 and 'w' in mode and file == os.environ.get('ORCA_LINE_BUFFERED_LOG'):
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)
builtins.open = _open_log_by_line
PY
  mkdir -p "$work/orca-bin"
  printf '#!/bin/sh\n# No other Orca, as far as the session is concerned.\nexit 1\n' >"$work/orca-bin/pgrep"
  chmod +x "$work/orca-bin/pgrep"
  PATH="$work/orca-bin:$PATH" PYTHONPATH="$work/orca-python" ORCA_LINE_BUFFERED_LOG="$work/orca.log" \
    orca -d speech --debug-file="$work/orca.log" >"$work/orca-stderr.log" 2>&1 &
  orca_pid=$!
  orca_pids+=("$orca_pid")
  # Orca is up once it has logged the end of its start.
  wait_for 600 grep -aq 'ORCA: Startup complete' "$work/orca.log" ||
    session_fail "Orca did not start"
}
