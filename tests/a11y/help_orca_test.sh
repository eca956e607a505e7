#!/usr/bin/env bash
# The help viewer by ear: hh with the English help in a private desktop
# session with the Orca screen reader, and Orca's spoken lines read from its
# debug log. Checked: Tab reads the first link of the contents by its name,
# a second Tab the next one, Shift+Tab the first one again, and the arrow
# keys then read the text line by line again.
#
#   help_orca_test.sh PROGRAM_FOLDER
set -euo pipefail
program=$1

for tool in Xvfb xdotool xprop xdpyinfo openbox dbus-launch dbus-send orca; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
[ -x "$program/hh" ] && [ -f "$program/Quonder.chm" ] ||
  { echo "FAIL: no hh or Quonder.chm in $program"; exit 1; }

work=$(mktemp -d)
helper_pids=()
viewer_pid=''
orca_pid=''
xvfb_pid=''

cleanup() {
  local status=$?
  # Only what this script started is stopped, never Orca by name: the
  # player's own screen reader may be running.
  [ -n "$viewer_pid" ] && { kill "$viewer_pid" 2>/dev/null; wait "$viewer_pid" 2>/dev/null; } || true
  local pid
  for pid in "${helper_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
  xvfb_report "$status"
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/../x_server.sh"

show_logs() {
  local f
  for f in dbus atspi openbox orca-stderr viewer; do
    [ -s "$work/$f.log" ] || continue
    echo "----- $f.log (last 30 lines)"
    tail -n 30 "$work/$f.log"
  done
}

fail() {
  {
    show_logs
    echo "----- spoken since the last step"
    since_mark
    echo "FAIL: $*"
    [ -z "${KEEP_ORCA_LOG:-}" ] || cp "$work/orca.log" "$KEEP_ORCA_LOG"
  } >&2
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

# Every line Orca has spoken so far, one a line, without Orca's decoration.
spoken() {
  { grep -a 'SPEECH OUTPUT:' "$work/orca.log" 2>/dev/null || true; } |
    sed -e "s/^.*SPEECH OUTPUT: '//" -e "s/' *{.*\$//" -e "s/'\$//"
}
mark=0
set_mark() { mark=$(spoken | wc -l); }
since_mark() { spoken | tail -n +"$((mark + 1))"; }

# Waits up to 40 seconds for a line spoken since the mark that matches the
# extended regular expression $1, and prints it.
expect_line() {
  local line
  for _ in $(seq 1 400); do
    line=$(since_mark | grep -E -m1 -- "$1" || true)
    [ -n "$line" ] && { echo "$line"; return 0; }
    sleep 0.1
  done
  kill -0 "$orca_pid" 2>/dev/null || fail "Orca has ended (another one started with --replace?)"
  fail "Orca did not say a line matching: $1"
}

key() { xdotool key --clearmodifiers "$@"; }

start_session() {
  # A home, configuration and run-time folder of the session's own: Orca
  # starts with its default settings and nothing leaks from the user's.
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
  export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

  start_xvfb 1024x768

  local bus
  bus=$(dbus-launch --sh-syntax 2>"$work/dbus.log") || fail "dbus-launch failed"
  eval "$bus"
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no session bus address"
  wait_for 100 dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.ListNames || fail "the session bus does not answer"

  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
  helper_pids+=($!)
  wait_for 150 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress || fail "the accessibility bus did not start"

  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  helper_pids+=($!)
  wait_for 150 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "openbox did not start"

  # Speech goes nowhere; the debug log keeps every SPEECH OUTPUT line. Orca
  # writes that log through a block buffer: a start-up hook of the
  # session's own opens it line-buffered, so each line is there as it is
  # said. No --replace: it would end every Orca of the user.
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
  # Orca refuses to start beside another Orca of the same user: wait for it
  # to end, and skip if it does not, rather than end it.
  wait_for 1800 sh -c '! pgrep -u "$(id -u)" -x orca' || {
    echo "SKIP: another Orca of this user runs; this test does not end it"
    exit 77
  }
  PYTHONPATH="$work/orca-python" ORCA_LINE_BUFFERED_LOG="$work/orca.log" \
    orca -d speech --debug-file="$work/orca.log" >"$work/orca-stderr.log" 2>&1 &
  orca_pid=$!
  helper_pids+=("$orca_pid")
  wait_for 900 grep -aq 'ORCA: Startup complete' "$work/orca.log" || fail "Orca did not start"
}

start_viewer() {
  set_mark
  # The way the game starts it: in the program folder, with the file's name.
  (cd "$program" && QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    exec ./hh Quonder.chm) >"$work/viewer.log" 2>&1 &
  viewer_pid=$!
  local window
  window=$(timeout 60 xdotool search --sync --pid "$viewer_pid" --name '^Quonder Help' | head -1) ||
    true
  [ -n "$window" ] || fail "the help window did not appear"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  expect_line '^Quonder Help' >/dev/null
}

start_session
start_viewer

# Each step: the keys, then the link's name, and nothing matching the
# extended regular expression $3 (the other link, the text's own name) said
# on the way.
step() {
  local keys=$1 name=$2 other=$3 line
  set_mark
  key "$keys"
  line=$(expect_line "$name") || exit 1
  echo "  $keys: $line"
  if since_mark | grep -Eq -- "$other"; then fail "after $keys, something matching \"$other\" was read too"; fi
}
echo "== The contents' links under Tab and Shift+Tab"
step Tab '^The table link' 'The rules of Kvip|Quonder Help'
step Tab '^The rules of Kvip link' 'The table|Quonder Help'
step shift+Tab '^The table link' 'The rules of Kvip|Quonder Help'
# From the link the arrows go back to the text: the first says the text's
# name, the next ones read the lines the caret moves to.
set_mark
key Down
expect_line '^Quonder Help' >/dev/null
set_mark
key Down
line=$(expect_line '^(The rules of Kvip|How to play)$') || exit 1
echo "  Down: $line"
echo "PASS"
