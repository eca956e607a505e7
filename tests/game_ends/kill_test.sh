#!/usr/bin/env bash
# The game killed with SIGKILL at random moments of whole matches, played by
# real keys under a private Xvfb server (the first half with no window
# manager, the rest under openbox), at the default animation speed for a
# third of the runs so that kills land in flights and deals, faster for the
# rest. After each kill:
# - the kept file holds a playable match of the same name, never behind the
#   one the start before it took back (none only before the first card of
#   a match and after its end);
# - the next start takes it back: closed as a close box closes it, right
#   after it is up (and has played the step it stopped before), it keeps the
#   same record, or that position with the step played;
# - no half-written or set-aside file stays.
# At the end each match is counted once as finished, none as given up, and
# no kept file remains.
#
#   kill_test.sh PROGRAM_FOLDER KEPT_PROBE CLOSE_WINDOWS
set -euo pipefail
program=$1 probe=$2 close_windows=$3
wm_wanted=1
source "$(dirname "$0")/game_session.sh"
session_begin

min_kills=${QUONDER_MIN_KILLS:-50}
kills=0 resumed=0 strays_after_kill=0 matches=0
match_id='' base=''

set_speed 50000
start_time=$SECONDS
while :; do
  # The game starts: it takes the match back or, with none kept, a new one
  # begins.
  if [ "$kills" -ge $((min_kills / 2)) ] && [ -z "$wm_pid" ]; then
    start_openbox
    echo "openbox from kill $kills on"
  fi
  if [ $((RANDOM % 3)) = 0 ]; then set_speed 50000; else set_speed 5000; fi
  start_game
  base=$(kept_slot 1)
  if [ "$base" = none ]; then
    new_match
  fi
  # Few keys a run until enough kills were made, then more, so that the
  # match ends in good time.
  keys=$((RANDOM % 3))
  [ "$kills" -lt "$min_kills" ] || keys=$((2 + RANDOM % 4))
  for _ in $(seq 1 "$keys"); do
    sleep "$(random_wait 1000)"
    play_key
  done
  sleep "$(random_wait 1500)"
  kill_game "$game_pid"
  kills=$((kills + 1))

  after=$(kept_slot 1)
  find "$game" -maxdepth 1 -name '*.damaged*' | grep -q . && fail "a file was set aside: $(stray_files)"
  stray_files | grep -q 'new-' && strays_after_kill=$((strays_after_kill + 1))
  if [[ "$after" == playable* ]]; then
    [ -n "$match_id" ] || match_id=$(field match "$after")
    [ "$(field match "$after")" = "$match_id" ] ||
      fail "kill $kills: the kept match changed its name from $match_id: '$after'"
    [[ "$base" != playable* ]] || progress_before "$(progress_of "$base")" "$(progress_of "$after")" or_same ||
      fail "kill $kills: the kept match went back from '$base' to '$after'"
  elif [ "$after" != none ]; then
    fail "kill $kills left a kept file the game cannot take back: '$after'"
  elif [ -n "$match_id" ] && [ "$(finished_count)" != "$((matches + 1))" ]; then
    fail "kill $kills: the match $match_id is neither kept nor counted as finished"
  fi

  verify_take_back "$after"
  if [ "$(finished_count)" = "$((matches + 1))" ]; then
    matches=$((matches + 1))
    [ "$(kept_slot 1)" = none ] || fail "the match is over, yet kept: '$(kept_slot 1)'"
    echo "match $matches ($match_id) over after $kills kills"
    match_id=''
    [ "$kills" -lt "$min_kills" ] || break
  fi
done

record=$("$probe" record "$game/Record.txt")
[ "$record" = "finished=$matches given_up=0" ] ||
  fail "after $matches whole matches the record shows '$record'"
ls "$game"/KeptGame*.qnd >/dev/null 2>&1 && fail "a kept file remains: $(ls "$game"/KeptGame*.qnd)"
[ -z "$(stray_files)" ] || fail "left behind: $(stray_files | tr '\n' ' ')"
echo "$kills kills over $matches match(es) in $((SECONDS - start_time)) s: $resumed restarts played" \
  "on from a step, $strays_after_kill kills left a half-written file that the next start removed;" \
  "record: $record"
