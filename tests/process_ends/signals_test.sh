#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT sent to the real game end it as its close box
# would, in the middle of flights that would take minutes: the program exits
# with status 0 within seconds, the settings are written and the match is
# kept. Under a private Xvfb server, with no window manager and under
# openbox, at the slowest flights the speed dialog sets. Each signal ends
# two starts: one during a new match's first deal, one during the flight of
# a card the player plays in the match the first kept.
#
#   signals_test.sh PROGRAM_FOLDER KEPT_MATCH_CHECK
set -euo pipefail
program=$(cd "$1" && pwd) check=$2

for tool in Xvfb xdpyinfo xdotool xprop openbox; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid='' wm_pid='' game_pid=''
cleanup() {
  local status=$?
  ! declare -F xvfb_report >/dev/null || xvfb_report "$status"
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The game keeps its settings and its match beside itself: a copy of its
# folder of our own, without what a run by hand may have left there.
cp -r "$program" "$work/game"
rm -f "$work/game"/Quonder.ini "$work/game"/KeptGame* "$work/game"/Record.txt "$work/game"/HighScores.dat
ini=$work/game/Quonder.ini
kept=$work/game/KeptGame.qnd
# The platform's settings of the game stay in the test's folder.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
# No sound server: the game plays silently, as it does on a machine without one.
export PULSE_SERVER="unix:$work/no-server"

source "$(dirname "$0")/../x_server.sh"
start_xvfb 800x600
export QT_QPA_PLATFORM=xcb

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
times_ms=()

# Starts the game and waits for its window; empty when it did not come.
window=''
start_game() {
  # A script's background job starts with SIGINT ignored, and the game
  # leaves an ignored signal alone: this one starts as from a desktop.
  (cd "$work/game" && exec env --default-signal=HUP,INT,TERM ./quonder) >"$work/game.log" 2>&1 &
  game_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quonder - Kvip' | head -1) || true
  [ -n "$window" ] || return 1
  if [ -n "$wm_pid" ]; then
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  else
    xdotool windowfocus --sync "$window"
  fi
  # Mapped is not yet drawn: let the first paint go by.
  sleep 1
}

# Sends the signal and waits up to 15 seconds for the game to end; checks
# its exit status and that the settings were written meanwhile.
end_game() {  # signal, what was going on
  local signal=$1 what=$2 before after status=0
  touch -d '2000-01-01' "$ini"
  before=$(date +%s%N)
  kill -s "$signal" "$game_pid"
  for _ in $(seq 1 750); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.02
  done
  after=$(date +%s%N)
  if kill -0 "$game_pid" 2>/dev/null; then
    fail "$what: still running 15 seconds after $signal"
    kill -KILL "$game_pid"
  fi
  wait "$game_pid" || status=$?
  game_pid=''
  local ms=$(((after - before) / 1000000))
  times_ms+=("$ms")
  echo "$what: $signal, exit status $status after $ms ms"
  [ "$status" = 0 ] || { fail "$what: exit status $status after $signal"; cat "$work/game.log"; }
  [ "$(date -r "$ini" +%Y)" != 2000 ] || fail "$what: the settings were not written"
  [ "$(od -An -c "$ini" | tr -d ' \n')" = '"5000000"\r\n"54"\r\n"Ana"\r\n"Engleski"\r\n' ] ||
    fail "$what: the settings file holds $(od -c "$ini" | head -5)"
}

# The kept file holds a match with these figures ("player 4 computer 4").
expect_kept() {  # what, figures
  local got
  got=$("$check" "$kept") || { fail "$1: no match kept: $got"; return; }
  [[ " $got " == *" $2 "* ]] || fail "$1: the kept match holds $got, not $2"
}

one_signal() {  # signal, desktop
  local signal=$1 desktop=$2
  rm -f "$work/game"/KeptGame*
  # The slowest flights: half a minute a card, a deal some minutes.
  printf '"5000000"\r\n"54"\r\n"Ana"\r\n"Engleski"\r\n' >"$ini"

  # 1. A new match, the signal while its first deal flies.
  start_game || { fail "$desktop: the window did not appear"; cat "$work/game.log"; return; }
  xdotool key --clearmodifiers ctrl+n
  local dialog
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Target points$' | head -1) || true
  [ -n "$dialog" ] || { fail "$desktop: no target dialog"; return; }
  sleep 0.3
  xdotool key Return
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name '^Target points$' >/dev/null 2>&1 || break
    sleep 0.1
  done
  ! xdotool search --onlyvisible --name '^Target points$' >/dev/null 2>&1 ||
    { fail "$desktop: the target dialog stayed open"; return; }
  sleep 1
  end_game "$signal" "$desktop, the first deal"
  expect_kept "$desktop, the first deal" "round 1 target 101 player 4 computer 4 stock 40"

  # 2. The kept match comes back; the player's card 1 flies, the signal
  #    comes. The computer's answer is made at once, and kept with it.
  start_game || { fail "$desktop: the window did not appear again"; cat "$work/game.log"; return; }
  xdotool key 1
  sleep 1.5
  end_game "$signal" "$desktop, a card's flight"
  expect_kept "$desktop, a card's flight" "player 3 computer 3 stock 40"
}

for desktop in "no window manager" openbox; do
  if [ "$desktop" = openbox ]; then
    openbox >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    # Up once it has named itself the window manager on the root window.
    for _ in $(seq 1 150); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || {
      echo "FAIL: openbox did not start; its log:"
      cat "$work/openbox.log"
      exit 1
    }
  fi
  for signal in TERM HUP INT; do
    one_signal "$signal" "$desktop"
  done
done

sorted=$(printf '%s\n' "${times_ms[@]}" | sort -n)
count=${#times_ms[@]}
echo "from the signal to the exit, over $count ends: median $(sed -n "$(((count + 1) / 2))p" <<<"$sorted") ms," \
  "max $(tail -1 <<<"$sorted") ms"
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "PASS"
