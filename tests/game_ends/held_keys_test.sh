#!/usr/bin/env bash
# Every end from outside ends the real game within a second, whatever the
# player left waiting: Ctrl+N pressed during a card's move (held until the
# move is over, when it would ask "New game?") and then SIGTERM, SIGINT,
# SIGHUP or a window manager's close; and the "New game?" question open
# over the window, then a signal or the close. The game exits with status 0
# and its match is kept. With no window manager and under openbox.
#
#   held_keys_test.sh PROGRAM_FOLDER KEPT_PROBE CLOSE_WINDOWS
set -euo pipefail
program=$1 probe=$2 close_windows=$3
wm_wanted=1
source "$(dirname "$0")/game_session.sh"
session_begin
# The game's default speed: a card and the computer's answer take about a
# second, long enough for the signal to come during the move.
set_speed 50000
times_ms=()

# Ends the running copy the way named (TERM, INT, HUP or close) and checks
# that it is gone within a second, with status 0.
end_now() {  # how, what
  local how=$1 what=$2 before after status=0
  before=$(date +%s%N)
  if [ "$how" = close ]; then
    "$close_windows" "$window" || fail "$what: the close message could not be sent"
  else
    kill -s "$how" "$game_pid"
  fi
  for _ in $(seq 1 300); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.01
  done
  after=$(date +%s%N)
  local ms=$(((after - before) / 1000000))
  if kill -0 "$game_pid" 2>/dev/null; then
    xdotool search --all --onlyvisible --pid "$game_pid" --classname '^quonder$' getwindowname %@ 2>/dev/null |
      sed 's/^/--- open: /' || true
    fail "$what: still running $ms ms after $how"
  fi
  wait "$game_pid" || status=$?
  [ "$status" = 0 ] || fail "$what: exit status $status after $how"
  # The game's last resort, which stops it a second after an end whatever
  # holds it, must not have been needed.
  ! grep -q 'did not finish in time' "$work/game.log" ||
    fail "$what: the end was held until the game stopped itself"
  : >"$work/game.log"
  times_ms+=("$ms")
  echo "$what: $how, ended after $ms ms"
  [ "$ms" -le 1000 ] || fail "$what: ended $ms ms after $how, not within a second"
}

expect_kept() {  # what
  local line
  line=$(kept_slot 1)
  [[ "$line" == playable* ]] || fail "$1: no match kept: '$line'"
}

for desktop in "no window manager" openbox; do
  [ "$desktop" = "no window manager" ] || start_openbox
  for how in TERM INT HUP close; do
    # 1. Ctrl+N during the move of a card: it waits for the move, the end
    #    comes first.
    rm -f "$game"/KeptGame*
    start_game
    new_match
    play_until_player_holds 4
    focus "$window"
    xdotool key 1
    xdotool key --clearmodifiers ctrl+n
    sleep "0.$((5 + RANDOM % 15))"
    end_now "$how" "$desktop, Ctrl+N held in a move"
    expect_kept "$desktop, Ctrl+N held in a move"

    # 2. The question open over the window (the kept match back on the
    #    table): answered as No, the game ends.
    start_game
    play_until_player_holds 4
    focus "$window"
    xdotool key --clearmodifiers ctrl+n
    question=''
    for _ in $(seq 1 100); do
      question=$(dialog_of "$game_pid" "$window")
      [ -n "$question" ] && break
      sleep 0.1
    done
    [ -n "$question" ] || fail "$desktop: Ctrl+N asked nothing"
    sleep 0.3
    end_now "$how" "$desktop, the New game question open"
    expect_kept "$desktop, the New game question open"
  done
done

# 3. A box of the ending: the kept file cannot be written (a folder in its
#    place), so the close would say "could not be kept". SIGTERM ends the
#    game all the same, and the next start says it instead.
for desktop in "no window manager" openbox; do
  [ "$desktop" = openbox ] || { [ -z "$wm_pid" ] || kill "$wm_pid"; wm_pid=''; }
  [ "$desktop" = "no window manager" ] || start_openbox
  rm -rf "$game"/KeptGame*
  start_game
  new_match
  play_until_player_holds 4
  rm -f "$game/KeptGame.qnd"
  mkdir "$game/KeptGame.qnd"
  end_now TERM "$desktop, the kept file a folder"
  start_game_answering
  [ -n "$told" ] || fail "$desktop: the start after the end did not say the match could not be kept"
  echo "$desktop: the next start said: $told"
  close_game "$game_pid" "$window"
  rm -rf "$game"/KeptGame*
done

sorted=$(printf '%s\n' "${times_ms[@]}" | sort -n)
echo "from the end asked to the exit, over ${#times_ms[@]} ends: median" \
  "$(sed -n "$(((${#times_ms[@]} + 1) / 2))p" <<<"$sorted") ms, max $(tail -1 <<<"$sorted") ms"
echo PASS
