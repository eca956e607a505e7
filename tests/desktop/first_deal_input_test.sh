#!/usr/bin/env bash
# A key or a click made while a match's first deal flies plays its card once
# the deal has landed. The real game under a private Xvfb server, with no
# window manager and under openbox, driven by real key and button events:
# a new match, the target confirmed, then card 1 chosen at several moments
# of the deal. The screen shows whether card 1, and only card 1, was played.
#
#   first_deal_input_test.sh PROGRAM_FOLDER
set -euo pipefail
program=$1

for tool in Xvfb xdotool xwininfo openbox import convert; do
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

# The game keeps its settings beside itself: a copy of its folder of our own.
cp -r "$program" "$work/game"
# No sound server: the game plays silently, as it does on a machine without one.
export PULSE_SERVER="unix:$work/no-server"

source "$(dirname "$0")/../x_server.sh"
start_xvfb 800x700
export QT_QPA_PLATFORM=xcb

# Where a window's inside lies on the screen: X Y WIDTH HEIGHT. (xdotool's
# own answer is off by the title bar under some window managers.)
inside() {
  xwininfo -id "$1" | awk -F: '
    /Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
    /^ *Width/ { w = $2 } /^ *Height/ { h = $2 }
    END { print x + 0, y + 0, w + 0, h + 0 }'
}

# How bright a strip of a hand position of the player is (0 to 1): the
# strip lies in the white margin of every face, left of any picture and
# below the corner index; the empty table is dark green.
brightness() {
  local x=$((origin_x + 20 + 80 * ($1 - 1) + 3)) y=$((origin_y + 365 + 35))
  import -window root -crop "6x25+$x+$y" png:- 2>/dev/null | convert png:- -format '%[fx:mean]' info:
}
is_card() { awk -v b="$1" 'BEGIN { exit !(b > 0.5) }'; }

# One try: start the game, a new match, confirm the target (Return, or a
# click on OK), wait, then choose card 1 (key 1, or a click on it). Prints
# what the screen shows afterwards.
try() {
  local confirm=$1 delay=$2 choose=$3
  # Each try begins with an empty table: the match the last try's end kept
  # would come back and ask before a new one.
  rm -f "$work/game"/KeptGame*.qnd
  (cd "$work/game" && exec ./quonder) >"$work/game.log" 2>&1 &
  game_pid=$!
  local window
  window=$(timeout 20 xdotool search --sync --name '^Quonder - Kvip' | head -1)
  [ -n "$window" ] || { cat "$work/game.log"; echo "FAIL: the game's window did not appear"; exit 1; }
  if [ -n "$wm_pid" ]; then
    xdotool windowactivate --sync "$window" 2>/dev/null || true
  else
    xdotool windowfocus --sync "$window"
  fi
  sleep 0.3
  local x y w h
  read -r x y w h <<<"$(inside "$window")"
  # The playing surface lies under the menu bar, 4 pixels in, inside a
  # 2-pixel frame; the window is the fixed 530-pixel client and the bar.
  origin_x=$((x + 6)) origin_y=$((y + h - 530 + 6))
  xdotool key --clearmodifiers ctrl+n
  local dialog
  dialog=$(timeout 10 xdotool search --sync --name '^Target points$' | head -1)
  [ -n "$dialog" ] || { echo "FAIL: no target dialog"; exit 1; }
  sleep 0.3
  if [ "$confirm" = click ]; then
    read -r x y w h <<<"$(inside "$dialog")"
    xdotool mousemove $((x + 108)) $((y + 116)) click 1
  else
    xdotool key Return
  fi
  sleep "$delay"
  if [ "$choose" = click ]; then
    xdotool mousemove $((origin_x + 20 + 35)) $((origin_y + 365 + 48)) click 1
  else
    xdotool key 1
  fi
  # The deal takes some four seconds; the card plays right after it.
  local first='' second=''
  for _ in $(seq 1 60); do
    sleep 0.25
    first=$(brightness 1)
    is_card "$first" || break
  done
  sleep 1  # a second card, wrongly played, would be gone by now
  second=$(brightness 2)
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=''
  if is_card "$first"; then
    echo "not played"
  elif ! is_card "$second"; then
    echo "two cards played"
  else
    echo played
  fi
}

# Confirm, seconds after confirming, choose.
cases=(
  "return 0.05 key"
  "return 0.3  key"
  "return 1    key"
  "return 3    key"
  "return 0.3  click"
  "click  1    key"
)
failures=0
for desktop in "no window manager" openbox; do
  if [ "$desktop" = openbox ]; then
    openbox >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    sleep 1
  fi
  for row in "${cases[@]}"; do
    read -r confirm delay choose <<<"$row"
    got=$(try "$confirm" "$delay" "$choose")
    if [ "$got" != played ]; then
      echo "FAIL ($desktop): target by $confirm, card 1 by $choose ${delay}s later: $got"
      failures=$((failures + 1))
    fi
  done
  echo "$desktop: checked"
done
[ "$failures" -eq 0 ] || { echo "$failures choice(s) lost"; exit 1; }
echo "every key and click made during the first deal played its card"
