#!/usr/bin/env bash
# Two and three copies of the game on one data folder (the same program
# folder started several times), each playing a match of its own, closed by
# WM_DELETE_WINDOW messages to all their windows sent in one X flush, with
# no window manager and under openbox. Each copy must keep its own match:
# as many kept files as copies, each playable, no two of the same match.
# Then as many copies start at the same instant and are closed in one flush
# again: each takes back a different match, so the same matches stay kept,
# none twice and none lost. Each case runs a few times: the races are
# random.
#
#   copies_test.sh PROGRAM_FOLDER KEPT_PROBE CLOSE_WINDOWS
set -euo pipefail
program=$1 probe=$2 close_windows=$3
wm_wanted=1
source "$(dirname "$0")/game_session.sh"
session_begin
set_speed 5000
runs=${QUONDER_COPIES_RUNS:-3}

kept_name() { if [ "$1" -eq 1 ]; then echo KeptGame.qnd; else echo "KeptGame-$1.qnd"; fi; }

# The kept matches as "NAME SHA-OF-RECORD" lines, sorted, after checking
# that exactly slots 1 to COPIES keep one each, every one playable and no
# two of the same match.
kept_matches() {
  local copies=$1 k line expected='' present
  for k in $(seq 1 "$copies"); do expected+="$(kept_name "$k") "; done
  present=$(cd "$game" && ls KeptGame*.qnd 2>/dev/null | sort -V | tr '\n' ' ' || true)
  [ "$present" = "$expected" ] || fail "$copies copies closed, kept files: '$present'"
  for k in $(seq 1 "$copies"); do
    line=$(kept_slot "$k")
    [[ "$line" == playable* ]] || fail "$(kept_name "$k") holds no playable match: '$line'"
    echo "$(field match "$line") $(head -c 1744 "$game/$(kept_name "$k")" | sha256sum | cut -c1-16)"
  done | sort >"$work/matches"
  [ "$(cut -d' ' -f1 "$work/matches" | uniq -d)" = '' ] ||
    fail "one match kept twice: $(tr '\n' ' ' <"$work/matches")"
  cat "$work/matches"
}

# Closes every copy in one flush and waits for all of them to end.
close_all() {
  "$close_windows" "${windows[@]}" || fail "the close messages could not be sent"
  local pid
  for pid in "${pids[@]}"; do
    wait_end "$pid" 60 || fail "a copy did not end after its window was closed"
  done
}

one_run() {
  local copies=$1 k
  rm -f "$game"/KeptGame*.qnd "$game"/Record.txt "$game"/.Quonder.lock
  pids=() windows=()
  # One copy after the other, each with a new match of its own and a card
  # or two played.
  for k in $(seq 1 "$copies"); do
    start_game
    pids+=("$game_pid") windows+=("$window")
    slot=$k
    new_match
    play_until_player_holds $((2 + RANDOM % 2))
  done
  close_all
  local closed taken
  closed=$(kept_matches "$copies")

  # A copy writes a kept file anew only when it took its match back: the
  # files' identities and change times tell which were.
  local stamps_before
  stamps_before=$(cd "$game" && stat -c '%n %i %z' KeptGame*.qnd)

  # All at once: one loop, no pause between the starts.
  pids=() windows=()
  for k in $(seq 1 "$copies"); do
    launch_game
    pids+=("$game_pid")
  done
  for k in "${pids[@]}"; do
    windows+=("$(main_window_of "$k")") || fail "a copy started at once with others showed no window"
  done
  close_all
  taken=$(kept_matches "$copies")
  local name
  for name in $(cd "$game" && ls KeptGame*.qnd); do
    ! grep -qxF "$(cd "$game" && stat -c '%n %i %z' "$name")" <<<"$stamps_before" ||
      fail "$copies copies started at once: none of them took back the match in $name"
  done
  [ "$taken" = "$closed" ] ||
    fail "$copies copies started at once kept other matches; before: $(echo $closed); after: $(echo $taken)"
  [ -z "$(stray_files)" ] || fail "left behind: $(stray_files | tr '\n' ' ')"
}

for desktop in "no window manager" openbox; do
  [ "$desktop" = "no window manager" ] || start_openbox
  for copies in 2 3; do
    for run in $(seq 1 "$runs"); do one_run "$copies"; done
    echo "$desktop: $copies copies kept and took back their own matches, $runs runs"
  done
done
