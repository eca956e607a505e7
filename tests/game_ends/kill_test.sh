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
    dialog=$(xdotool search --onlyvisible --pid "$game_pid" --name '^Target points$' 2>/dev/null | head -1 || true)
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || fail "Ctrl+N showed no target dialog"
  focus "$dialog"
  xdotool key Return
}

# One key of play: a notice or box is closed, else the first hand position
# that the kept file shows holding a card is played (a key pressed during a
# move waits its turn in the game, as the player's would).
play_key() {
  dismiss_dialog && return
  local mask n
  mask=$(field hand "$(kept_slot 1)")
  n=1
  [[ "$mask" != *1* ]] || { n=${mask%%1*}; n=$((${#n} + 1)); }
  focus "$window"
  xdotool key "$n" 2>/dev/null || true
}

finished_count() { field finished " $("$probe" record "$game/Record.txt")"; }
given_up_count() { field given_up " $("$probe" record "$game/Record.txt")"; }
inode() { stat -c '%i %z' "$game/KeptGame.qnd" 2>/dev/null || echo none; }

# The restart after a kill: the game is closed as soon as it is up and has
# played the step the killed one stopped before; the kept file must then
# hold what the kill left (or that and the step).
verify_take_back() {
  local after=$1 inode_before
  inode_before=$(inode)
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
  cp "$game/KeptGame.qnd" "$work/after-kill.qnd" 2>/dev/null || rm -f "$work/after-kill.qnd"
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
