#!/usr/bin/env bash
# The real game under a private Xvfb server with named pipes, which nobody
# writes to, in place of every file it reads: its settings, the platform's
# settings, the high scores, the record and the kept match. The window must
# appear and answer; a match given up then sets the record's pipe aside with
# its message and starts a new record, and every pipe is still a pipe.
#
#   pipes_at_start_test.sh PROGRAM_FOLDER
set -euo pipefail
program=$1

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid='' game_pid=''
cleanup() {
  local status=$?
  ! declare -F xvfb_report >/dev/null || xvfb_report "$status"
  [ "$status" -eq 0 ] || [ ! -s "$work/game.log" ] || { echo "--- the game's output:"; cat "$work/game.log"; }
  # Gone before its folder goes: a game asked to end keeps its match, and
  # would write into the folder being removed.
  [ -n "$game_pid" ] && { kill -9 "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; } || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

cp -r "$program" "$work/game"
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME/Quonder"
for pipe in "$work/game/Quonder.ini" "$work/game/HighScores.dat" "$work/game/Record.txt" \
            "$work/game/KeptGame.qnd" "$XDG_CONFIG_HOME/Quonder/Quonder.conf"; do
  mkfifo "$pipe"
done
export PULSE_SERVER="unix:$work/no-server"

source "$(dirname "$0")/../x_server.sh"
start_xvfb 800x700
export QT_QPA_PLATFORM=xcb

# Waits for a window of the game by its title; its id.
window_named() {
  timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" --name "$1" 2>/dev/null | head -1
}
is_pipe() { [ -p "$1" ] || fail "$1 is no longer a pipe"; }

(cd "$work/game" && exec ./quonder) >"$work/game.log" 2>&1 &
game_pid=$!
window=$(window_named '^Quonder - Kvip')
[ -n "$window" ] || fail "the game's window did not appear"
xdotool windowfocus --sync "$window"
is_pipe "$work/game/KeptGame.qnd.damaged"

# A new match, a card played, then New again and Yes: the match given up
# is counted in the record.
xdotool key --clearmodifiers ctrl+n
dialog=$(window_named '^Target points$')
[ -n "$dialog" ] || fail "the window did not answer Ctrl+N"
xdotool key Return
sleep 6  # the first deal
xdotool windowfocus --sync "$window"
xdotool key 1
sleep 3
xdotool key --clearmodifiers ctrl+n
question=$(window_named '^New game$')
[ -n "$question" ] || fail "no question before giving the match up"
xdotool key y
for _ in $(seq 1 100); do
  [ -e "$work/game/Record.txt.damaged" ] && break
  sleep 0.1
done
is_pipe "$work/game/Record.txt.damaged"
warning=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" --name '^Quonder$' | head -1)
[ -n "$warning" ] || fail "the record set aside was not reported"
xdotool key Return
dialog=$(window_named '^Target points$')
[ -n "$dialog" ] || fail "the window did not go on after the record"
kill -0 "$game_pid" || fail "the game has ended"
head -1 "$work/game/Record.txt" | grep -qx 'Quonder record 1' || fail "no new record was started"
is_pipe "$work/game/Quonder.ini"
is_pipe "$work/game/HighScores.dat"
is_pipe "$XDG_CONFIG_HOME/Quonder/Quonder.conf"
echo "the game waits on no pipe"
