# Sourced by the game-end tests: the real game in a scratch copy of its
# folder under a private Xvfb server, started, driven by keys, closed as a
# window manager's close box closes it, and its kept files read.
#
# The caller sets program, probe and close_windows (the tools its command
# line names) and may set wm_wanted=1 when it runs openbox; then calls
# session_begin.

for tool in Xvfb xdpyinfo xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
if [ "${wm_wanted:-0}" = 1 ]; then
  command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit 77; }
fi

work=$(mktemp -d)
xvfb_pid='' wm_pid='' game_pids=()
session_cleanup() {
  local status=$?
  ! declare -F xvfb_report >/dev/null || xvfb_report "$status"
  if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
    [ ! -s "$work/game.log" ] || { echo "--- the game's output (last lines):"; tail -n 30 "$work/game.log"; }
    [ ! -s "$work/openbox.log" ] || { echo "--- openbox's log:"; cat "$work/openbox.log"; }
  fi
  local pid
  for pid in "${game_pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap session_cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

session_begin() {
  # The game keeps its files beside itself: a copy of its folder of our own
  # is its data folder.
  cp -r "$program" "$work/game"
  game=$work/game
  rm -f "$game"/KeptGame*.qnd "$game"/Record.txt "$game"/Quonder.ini "$game"/.Quonder.lock
  # No sound server: the game plays silently. The platform's settings (the
  # opponent chosen) go to a home of our own.
  export PULSE_SERVER="unix:$work/no-server"
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
  mkdir -p "$XDG_CONFIG_HOME"
  export QT_QPA_PLATFORM=xcb
  source "$(dirname "${BASH_SOURCE[0]}")/../x_server.sh"
  start_xvfb 800x700
}

# Starts openbox on the server and waits until it manages the screen.
start_openbox() {
  openbox >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 1 200); do
    kill -0 "$wm_pid" 2>/dev/null || break
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "--- openbox's log:"
  cat "$work/openbox.log"
  fail "openbox did not come up"
}

# The animation's wait between flight frames, in the speed dialog's units
# (50000 is the game's default), written where the game reads it.
set_speed() {
  printf '"%s"\r\n"54"\r\n"Player"\r\n"Engleski"\r\n' "$1" >"$game/Quonder.ini"
}

# Starts a copy of the game; sets game_pid.
launch_game() {
  (cd "$game" && exec ./quonder) >>"$work/game.log" 2>&1 &
  game_pid=$!
  game_pids+=("$game_pid")
}

# The main window of the copy PID, once it is on the screen (waits long:
# the machine may be busy).
main_window_of() {
  local found=''
  for _ in $(seq 1 300); do
    found=$(xdotool search --onlyvisible --pid "$1" --name '^Quonder - Kvip' 2>/dev/null | head -1 || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Starts a copy and waits for its window; sets game_pid and window.
start_game() {
  launch_game
  window=$(main_window_of "$game_pid") || fail "the game's window did not appear"
}

# Any window of PID other than its main window that is on the screen: a
# notice, a message box, the high scores.
dialog_of() {
  xdotool search --onlyvisible --pid "$1" --classname '^quonder$' 2>/dev/null | grep -vx "$2" | head -1 || true
}

# Gives the keyboard to a window: with a window manager as a user's click
# would, without one directly.
focus() {
  if [ -n "$wm_pid" ]; then
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null || true
  else
    xdotool windowfocus --sync "$1" 2>/dev/null || true
  fi
}

# Waits up to SECONDS for PID to end; false when it did not.
wait_end() {
  local pid=$1 seconds=$2
  for _ in $(seq 1 $((seconds * 10))); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
    sleep 0.1
  done
  return 1
}

# Closes the copy PID through its window WINDOW as a close box does, and
# waits for it to end.
close_game() {
  "$close_windows" "$2" || fail "the close message could not be sent"
  wait_end "$1" 60 || fail "the game did not end after its window was closed"
}

kill_game() {
  kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# What the kept file of slot N (1, 2, ...) holds, as kept_probe prints it.
kept_slot() {
  local name=KeptGame.qnd
  [ "$1" -eq 1 ] || name=KeptGame-$1.qnd
  "$probe" kept "$game/$name"
}
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$2"; }

# "a b c d" of a playable kept line, the order in which a match goes on:
# round, cards played, cards dealt, round over.
progress_of() {
  echo "$(field round "$1") $(field played "$1") $(field dealt "$1") $(field over "$1")"
}
# Whether progress A lies strictly (or, with "or_same", not) before B.
progress_before() {
  local a=($1) b=($2) i
  for i in 0 1 2 3; do
    [ "${a[$i]}" -lt "${b[$i]}" ] && return 0
    [ "${a[$i]}" -gt "${b[$i]}" ] && return 1
  done
  [ "${3:-}" = or_same ]
}

stray_files() {
  find "$game" -maxdepth 1 \( -name '.KeptGame*.new-*' -o -name '*.damaged*' \) -printf '%f\n'
}
