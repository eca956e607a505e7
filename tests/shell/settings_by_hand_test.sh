#!/usr/bin/env bash
# The real game under Xvfb and openbox with settings files edited by hand:
# a line of a megabyte, a cp1250 name whose bytes also form UTF-8, values no
# dialog sets, a settings file that cannot be written, and a close during
# the slowest flights. Each start is closed the way a close box closes it.
#
#   settings_by_hand_test.sh PROGRAM_FOLDER CLOSE_WINDOW
set -euo pipefail
program=$(cd "$1" && pwd) close_window=$2

for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid='' wm_pid='' game_pid=''
cleanup() {
  local status=$?
  ! declare -F xvfb_report >/dev/null || xvfb_report "$status"
  # Gone before its folder goes: a game asked to end keeps its match, and
  # would write into the folder being removed.
  [ -n "$game_pid" ] && { kill -9 "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; } || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/../x_server.sh"
start_xvfb 800x600
export QT_QPA_PLATFORM=xcb
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 1

# The game keeps its settings beside itself: a program folder of our own,
# the executable copied (its folder is where it finds itself), the rest
# linked.
game=$work/program
mkdir "$game"
for f in "$program"/*; do ln -s "$f" "$game/"; done
rm "$game/quonder"
cp "$program/quonder" "$game/quonder"
ini=$game/Quonder.ini

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Starts the game, runs "$@" once its window is up, then asks the window to
# close and waits up to 20 seconds for the program to end. Its standard
# error goes to $work/stderr.
run_game() {
  # Each start begins with an empty table: a match kept by the last close
  # would come back and ask before a new one.
  rm -f "$game/KeptGame.qnd"
  "$game/quonder" 2>"$work/stderr" &
  game_pid=$!
  local window
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quonder - Kvip' | head -1) || true
  if [ -z "$window" ]; then
    fail "the window did not appear"
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=''
    return
  fi
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  # Mapped is not yet ready for a close: let the first paint go by.
  sleep 1
  "$@"
  "$close_window" "$window"
  for _ in $(seq 1 200); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$game_pid" 2>/dev/null; then
    fail "the game was still running 20 seconds after the close"
    kill "$game_pid"
  fi
  wait "$game_pid" || true
  game_pid=''
}
nothing() { :; }

# Ctrl+N, then Enter for the target dialog's default: round 1 is dealt.
# A close is refused while the dialog is open, so give it time to go.
new_game() {
  xdotool key ctrl+n
  sleep 1
  xdotool key Return
  sleep 1
}

expect_ini() {  # what, expected file (printf format)
  local want
  want=$(printf "$2" | od -An -tx1 | tr -d ' \n')
  local got
  got=$(od -An -tx1 "$ini" | tr -d ' \n')
  [ "$got" = "$want" ] || fail "$1: the settings file holds $(head -c 200 "$ini" | od -c | head -5)"
}

# 1. A delay line of a megabyte loses nothing after it, and a cp1250 name
#    whose bytes are also UTF-8 ("ĘŚ" is CA 8C, "ĐŠ" D0 8A) survives every
#    restart byte for byte.
{
  printf '"50000'; head -c 1048576 /dev/zero | tr '\0' ' '; printf '"\r\n'
  printf '"61"\r\n"SZCZ\xca\x8cNIAK \xd0\x8a"\r\n"Srpski"\r\n'
} >"$ini"
for start in 1 2 3; do
  run_game nothing
  expect_ini "megabyte delay line, start $start" '"50000"\r\n"61"\r\n"SZCZ\xca\x8cNIAK \xd0\x8a"\r\n"Srpski"\r\n'
done

# 2. A name line of a megabyte with no closing quote: the name stops at 1000
#    letters, stays so, and the language after it is kept.
{
  printf '"1"\r\n"55"\r\n"'; head -c 1048576 /dev/zero | tr '\0' 'x'; printf '\r\n"Srpski"\r\n'
} >"$ini"
name=$(head -c 1000 /dev/zero | tr '\0' 'x')
for start in 1 2; do
  run_game nothing
  expect_ini "megabyte name line, start $start" "\"1\"\r\n\"55\"\r\n\"$name\"\r\n\"Srpski\"\r\n"
done

# 3. A delay and a card back no dialog sets are out of range: the defaults
#    play, and the close writes them.
printf '"2147483647"\r\n"99"\r\n"Ana"\r\n"Engleski"\r\n' >"$ini"
run_game new_game
expect_ini "delay and back out of range" '"50000"\r\n"54"\r\n"Ana"\r\n"Engleski"\r\n'

# 4. A close during the slowest flights the speed dialog sets (half a
#    minute a card) ends the program at once, the settings written.
printf '"5000000"\r\n"54"\r\n"Ana"\r\n"Engleski"\r\n' >"$ini"
slow_deal() { new_game; sleep 2; }
run_game slow_deal
expect_ini "close during a flight" '"5000000"\r\n"54"\r\n"Ana"\r\n"Engleski"\r\n'

# 5. A settings file that cannot be written: the close says so in one line
#    on standard error.
rm -f "$ini"
mkdir "$ini"
run_game nothing
said=$(grep -c '^quonder: the settings could not be saved to ' "$work/stderr" || true)
[ "$said" = 1 ] || fail "a failed write at close: $said lines on standard error: $(cat "$work/stderr")"
rmdir "$ini"

[ "$failures" = 0 ] || exit 1
echo "PASS"
