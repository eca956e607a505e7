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
  for tool in openbox xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
fi

work=$(mktemp -d)
# The copy the helpers drive is game_pid, its window and its kept-match slot.
matches=0 resumed=0 slot=1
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
    found=$(xdotool search --all --onlyvisible --pid "$1" --name '^Quonder - Kvip' 2>/dev/null | head -1 || true)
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

# Starts a copy from FOLDER (the scratch copy when not given) and waits for
# its window; a box it shows before the window (what the last end could not
# tell) is answered with Return and its title added to `told`. Sets
# game_pid and window.
start_game_answering() {
  (cd "${1:-$game}" && exec ./quonder) >>"$work/game.log" 2>&1 &
  game_pid=$!
  game_pids+=("$game_pid")
  told='' window=''
  local box
  for _ in $(seq 1 300); do
    window=$(xdotool search --all --onlyvisible --pid "$game_pid" --name '^Quonder - Kvip' 2>/dev/null | head -1 || true)
    [ -z "$window" ] || return 0
    box=$(xdotool search --all --onlyvisible --pid "$game_pid" --classname '^quonder$' 2>/dev/null | head -1 || true)
    if [ -n "$box" ]; then
      told+="$(xdotool getwindowname "$box" 2>/dev/null || true);"
      focus "$box"
      xdotool key Return 2>/dev/null || true
      sleep 0.3
    fi
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended at its start"
    sleep 0.1
  done
  fail "the game's window did not appear"
}

# Any window of PID other than its main window that is on the screen: a
# notice, a message box, the high scores.
dialog_of() {
  xdotool search --all --onlyvisible --pid "$1" --classname '^quonder$' 2>/dev/null | grep -vx "$2" | head -1 || true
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
# round, cards played, cards dealt, how far the round's end has come (0 in
# play, 1 its last card played, 2 scored).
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

# Random seconds, 0 to $1 thousandths.
random_wait() { printf '0.%03d' $((RANDOM % $1)); }

# Closes whatever notice or message box is up (any key closes a notice,
# Return a box); true when there was one.
dismiss_dialog() {
  local dialog
  dialog=$(dialog_of "$game_pid" "$window")
  [ -n "$dialog" ] || return 1
  focus "$dialog"
  xdotool key Return 2>/dev/null || true
  return 0
}

# Ctrl+N and the target dialog's default (101) with Return.
new_match() {
  focus "$window"
  xdotool key --clearmodifiers ctrl+n
  local dialog=''
  for _ in $(seq 1 100); do
    dialog=$(xdotool search --all --onlyvisible --pid "$game_pid" --name '^Target points$' 2>/dev/null | head -1 || true)
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || fail "Ctrl+N showed no target dialog"
  # A key sent while the dialog is still being shown may reach the window
  # below it: Return again until the dialog is gone.
  for _ in $(seq 1 20); do
    focus "$dialog"
    xdotool key Return 2>/dev/null || true
    for _ in $(seq 1 20); do
      xdotool search --all --onlyvisible --pid "$game_pid" --name '^Target points$' >/dev/null 2>&1 ||
        return 0
      sleep 0.1
    done
  done
  fail "the target dialog did not take Return"
}

# One key of play: a notice or box is closed, else the first hand position
# that the kept file shows holding a card is played (a key pressed during a
# move waits its turn in the game, as the player's would).
play_key() {
  dismiss_dialog && return
  local mask n
  mask=$(field hand "$(kept_slot "$slot")")
  n=1
  [[ "$mask" != *1* ]] || { n=${mask%%1*}; n=$((${#n} + 1)); }
  focus "$window"
  xdotool key "$n" 2>/dev/null || true
}

finished_count() { field finished " $("$probe" record "$game/Record.txt")"; }
given_up_count() { field given_up " $("$probe" record "$game/Record.txt")"; }
# The file's identity and change time: a file written anew differs even
# when its bytes are the same.
inode() { stat -c '%i %z' "$game/KeptGame.qnd" 2>/dev/null || echo none; }

# The restart after the game ended without a close (the caller counts the
# finished matches in `matches` and the restarts that played a step in
# `resumed`): the game is closed as soon as it is up and has
# played the step the killed one stopped before; the kept file must then
# hold what the kill left (or that and the step).
verify_take_back() {
  local after=$1 inode_before
  inode_before=$(inode)
  cp "$game/KeptGame.qnd" "$work/after-kill.qnd" 2>/dev/null || rm -f "$work/after-kill.qnd"
  start_game
  local needs_step=1
  if [[ "$after" == playable* ]] && [ "$(field turn "$after")" = player ] &&
     [[ "$(field hand "$after")" == *1* ]] && [ "$(field over "$after")" = 0 ]; then
    needs_step=0
  fi
  if [ "$needs_step" = 1 ] && [[ "$after" == playable* ]]; then
    resumed=$((resumed + 1))
    # The step may show a notice (the round's, the match's) that waits for
    # a key; the file changes once the step is over.
    local deadline=$((SECONDS + 90))
    while cmp -s "$work/after-kill.qnd" "$game/KeptGame.qnd"; do
      [ "$SECONDS" -lt "$deadline" ] || fail "the game took back '$after' but did not play on from it"
      dismiss_dialog || sleep 0.2
    done
    # A match that ended shows its last boxes; the close waits for none.
    sleep 0.5
    while dismiss_dialog; do sleep 0.5; done
  fi
  close_game "$game_pid" "$window"
  local closed
  closed=$(kept_slot 1)
  [ -z "$(stray_files)" ] || fail "left after a clean close: $(stray_files | tr '\n' ' ')"
  if [[ "$after" != playable* ]]; then
    [ "$closed" = none ] || fail "nothing was kept at the kill, but the start kept '$closed'"
  elif [ "$needs_step" = 0 ]; then
    [ "$closed" = "$after" ] || fail "kept after the kill: '$after'; after taking it back: '$closed'"
    cmp -s -n 1744 "$work/after-kill.qnd" "$game/KeptGame.qnd" ||
      fail "the record taken back differs from the one kept at the kill"
    # Only a match taken back is written anew: a start that did not take
    # it back would have left the very same file.
    [ "$(inode)" != "$inode_before" ] || fail "the start did not take the kept match back (file untouched)"
  elif [ "$closed" = none ]; then
    # The step was the match's end.
    [ "$(finished_count)" = "$((matches + 1))" ] ||
      fail "'$after' was taken back and dropped, but the record counts $(finished_count) finished"
  else
    [ "$(field match "$closed")" = "$(field match "$after")" ] ||
      fail "the match taken back changed its name: '$after' then '$closed'"
    progress_before "$(progress_of "$after")" "$(progress_of "$closed")" ||
      fail "the step after the kill did not play: '$after' then '$closed'"
  fi
}


# Plays, a key at a time, until the game waits for the player with at most
# MOST cards (4 when not given) in hand within a round; notices on the way
# are closed. A key is pressed only while the game waits for one.
play_until_player_holds() {
  local most=${1:-4} line held deadline=$((SECONDS + 180))
  while :; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the match did not come to the player's turn: '$line'"
    line=$(kept_slot "$slot")
    if dismiss_dialog; then
      sleep 0.3
      continue
    fi
    held=$(field hand "$line")
    held=${held//0/}
    if [ "$(field turn "$line")" != player ] || [ "$(field over "$line")" != 0 ] || [ -z "$held" ]; then
      sleep 0.2
      continue
    fi
    [ "${#held}" -gt "$most" ] || return 0
    play_key
    for _ in $(seq 1 300); do
      [ "$(kept_slot "$slot")" = "$line" ] || break
      sleep 0.1
    done
  done
}
