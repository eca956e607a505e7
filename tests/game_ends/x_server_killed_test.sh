#!/usr/bin/env bash
# The game's X server killed under it (SIGKILL to Xvfb) while a match is
# played at the default animation speed: with the player to play, while
# the player's card and the computer's answer fly, and during a deal. Each
# time the game must end, its kept file must hold the match as of its last
# whole step (the same match, playable, not behind what was kept before),
# and a start on a new X server must take it back.
#
#   x_server_killed_test.sh PROGRAM_FOLDER KEPT_PROBE CLOSE_WINDOWS
set -euo pipefail
program=$1 probe=$2 close_windows=$3
source "$(dirname "$0")/game_session.sh"
session_begin
set_speed 50000

# Case: the most cards the player holds when the case begins, then the
# seconds between the player's key and the server's end ("-" for no key).
cases=(
  "4 -"
  "4 0.1"
  "3 0.4"
  "1 1.2"
  "2 0.7"
)
match_id=''
for row in "${cases[@]}"; do
  read -r most wait_after_key <<<"$row"
  start_game
  [ "$(kept_slot 1)" != none ] || new_match
  play_until_player_holds "$most"
  before=$(kept_slot 1)
  [ -n "$match_id" ] || match_id=$(field match "$before")
  if [ "$wait_after_key" != - ]; then
    play_key
    sleep "$wait_after_key"
  fi
  kill -9 "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=''
  wait_end "$game_pid" 60 || fail "($row) the game went on without its X server"

  after=$(kept_slot 1)
  [[ "$after" == playable* ]] || fail "($row) the X server's end left no playable match: '$after'"
  [ "$(field match "$after")" = "$match_id" ] || fail "($row) the kept match changed its name: '$after'"
  if [ "$wait_after_key" = - ]; then
    [ "$after" = "$before" ] || fail "($row) kept before the server's end: '$before'; after: '$after'"
  else
    progress_before "$(progress_of "$before")" "$(progress_of "$after")" or_same ||
      fail "($row) the kept match went back from '$before' to '$after'"
  fi
  [ -z "$(find "$game" -maxdepth 1 -name '*.damaged*')" ] || fail "($row) a file was set aside"

  # A new server, and the match comes back on it.
  start_xvfb 800x700
  verify_take_back "$after"
  echo "server killed ($row): kept '$after'"
done
echo "every end of the X server left the match kept and taken back"
