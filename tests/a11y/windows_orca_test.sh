#!/usr/bin/env bash
# The game's windows by ear: the real game in a private desktop session with
# the Orca screen reader, driven by keys, and Orca's spoken lines read from
# its debug log. Checked: the statistics window says what it holds as it
# opens, Tab leads into its table and an arrow reads a cell with its column;
# the language selector is read with its caption and entry; and after the
# statistics window and after a round-end notice the main window's long
# title is not read again.
#
#   windows_orca_test.sh PROGRAM_FOLDER ROUND_END_GAME
set -euo pipefail
program=$1
round_end_game=$2

for tool in Xvfb xdotool xprop xdpyinfo openbox dbus-launch dbus-send orca; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }

work=$(mktemp -d)
helper_pids=()
game_pid=''
orca_pid=''
xvfb_pid=''

cleanup() {
  # The game goes before its folder: asked to end, it would keep its match
  # in the folder being removed. Only what this script started is stopped,
  # never Orca by name: the player's own screen reader may be running.
  [ -n "$game_pid" ] && { kill -9 "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; } || true
  local pid
  for pid in "${helper_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

show_logs() {
  local f
  for f in xvfb dbus atspi openbox orca-stderr game; do
    [ -s "$work/$f.log" ] || continue
    echo "----- $f.log (last 30 lines)"
    tail -n 30 "$work/$f.log"
  done
}

# Also from inside $(...): everything goes to standard error.
fail() {
  {
    show_logs
    echo "----- spoken since the last step"
    since_mark
    echo "FAIL: $*"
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

  source "$(dirname "$0")/../x_server.sh"
  start_xvfb 1024x768
  xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"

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
  # said. Orca is started on this private bus without --replace, which
  # would end every Orca of the user.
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
  # Orca refuses to start beside another Orca of the same user (the
  # player's own, another test's): wait for it to end, and skip if it does
  # not, rather than end it.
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

start_game() {
  game_folder=$work/game
  cp -r "$program" "$game_folder"
  printf '"0"\r\n"0"\r\n"Ana"\r\n"Engleski"\r\n' >"$game_folder/Quonder.ini"
  # The sentences through the screen reader, the game's own voice off.
  mkdir -p "$XDG_CONFIG_HOME/Quonder"
  printf '[General]\nownVoice=off\n' >"$XDG_CONFIG_HOME/Quonder/Quonder.conf"
  set_mark
  (cd "$game_folder" && PULSE_SERVER="unix:$work/no-server" QT_QPA_PLATFORM=xcb \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec ./quonder) >"$work/game.log" 2>&1 &
  game_pid=$!
  local window
  window=$(timeout 60 xdotool search --sync --pid "$game_pid" --name '^Quonder - Kvip' | head -1) ||
    true
  [ -n "$window" ] || fail "the game's window did not appear"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  expect_line '^Playing table' >/dev/null
}

title='Quonder - Kvip for one'
# After a window of ours closes, the keyboard is back on the table and the
# long title is not among what was said on the way.
expect_back_without_title() {
  expect_line '^Playing table' >/dev/null
  sleep 1
  if since_mark | grep -q -- "$title"; then fail "the window's whole title was read again"; fi
}

start_session
start_game

echo "== The statistics window of a match's first round"
set_mark
key ctrl+n
expect_line '^Target points' >/dev/null
set_mark
key Return
expect_line '^Round 1\.' >/dev/null
set_mark
key ctrl+g
echo "  $(expect_line '^Statistics dialog.*Points of every round')"
expect_line '^Close push button' >/dev/null
set_mark
key Tab
echo "  $(expect_line '^table with 1 row 3 columns')"
# Right from the round's label: Orca reads the row and then, on the next
# step, a point cell with its column's heading.
set_mark
key Right
sleep 1
key Right
echo "  $(expect_line '^Ana column header [0-9]+')"
set_mark
key Escape
expect_back_without_title
echo "  back: $(since_mark | tr '\n' '|')"

echo "== The language selector"
set_mark
key Tab
echo "  $(expect_line '^Language, Jezik combo box')"
expect_line '^English' >/dev/null
set_mark
key shift+Tab
expect_line '^Playing table' >/dev/null

echo "== A round-end notice"
position=$("$round_end_game" "$work/end.qnd" 7) || fail "round_end_game failed"
cp "$work/end.qnd" "$game_folder/end.qnd"
set_mark
key ctrl+l
# The match under way is left after a question.
expect_line '^Yes push button' >/dev/null
set_mark
key Return
expect_line '^File name' >/dev/null
for k in e n d period q n d; do
  key "$k"
  sleep 0.3
done
expect_line '^d *$' >/dev/null
key Return
expect_back_without_title
set_mark
key "$position"
echo "  $(expect_line '^(alert )?End of Round 1!')"
set_mark
key Return
expect_back_without_title
echo "  back: $(since_mark | tr '\n' '|')"
echo "PASS"
