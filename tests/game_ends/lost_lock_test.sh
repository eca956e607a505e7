#!/usr/bin/env bash
# The copies' lock file taken away while two copies run: removed, or a
# named pipe put in its place, after copy A has played a card. Copy B,
# started then in the same folder, must not take A's match: it starts with
# an empty table and keeps its own match in the second slot. A card more in
# A still lands in the first slot, and after both close each match is kept,
# once. With no window manager.
#
#   lost_lock_test.sh PROGRAM_FOLDER KEPT_PROBE CLOSE_WINDOWS
set -euo pipefail
program=$1 probe=$2 close_windows=$3
source "$(dirname "$0")/game_session.sh"
session_begin
set_speed 5000

for change in removed pipe; do
  rm -f "$game"/KeptGame*.qnd "$game"/Record.txt "$game"/.Quonder.lock
  # Copy A: a match of its own, a card played.
  slot=1
  start_game
  pid_a=$game_pid window_a=$window
  new_match
  play_until_player_holds 3
  match_a=$(field match "$(kept_slot 1)")
  [ -n "$match_a" ] || fail "$change: copy A kept no match"

  rm -f "$game/.Quonder.lock"
  [ "$change" = removed ] || mkfifo "$game/.Quonder.lock"

  # Copy B: nothing to take back, as no other copy's match is free.
  start_game
  pid_b=$game_pid window_b=$window
  sleep 1
  [ "$(field match "$(kept_slot 1)")" = "$match_a" ] || fail "$change: copy B changed A's kept file: '$(kept_slot 1)'"
  slot=2
  new_match
  play_until_player_holds 3
  match_b=$(field match "$(kept_slot 2)")
  [ -n "$match_b" ] && [ "$match_b" != "$match_a" ] ||
    fail "$change: copy B kept '$(kept_slot 2)' in the second slot"
  [ "$(field match "$(kept_slot 1)")" = "$match_a" ] || fail "$change: copy B's play reached A's kept file"

  # A card more in A lands in its own slot.
  game_pid=$pid_a window=$window_a slot=1
  before=$(kept_slot 1)
  play_until_player_holds 2
  after=$(kept_slot 1)
  [ "$(field match "$after")" = "$match_a" ] && [ "$after" != "$before" ] ||
    fail "$change: A's card did not land in its slot: '$before' then '$after'"

  "$close_windows" "$window_a" "$window_b" || fail "the close messages could not be sent"
  wait_end "$pid_a" 30 || fail "$change: copy A did not end"
  wait_end "$pid_b" 30 || fail "$change: copy B did not end"
  [ "$(field match "$(kept_slot 1)")" = "$match_a" ] || fail "$change: after the close, slot 1 holds '$(kept_slot 1)'"
  [ "$(field match "$(kept_slot 2)")" = "$match_b" ] || fail "$change: after the close, slot 2 holds '$(kept_slot 2)'"
  echo "$change: each copy kept its own match"
  rm -f "$game/.Quonder.lock"
done
echo PASS
