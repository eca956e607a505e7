#!/usr/bin/env bash
# The game by ear: the real game in a private desktop session with the Orca
# screen reader, played by keys, and Orca's spoken lines read from its debug
# log. Checked: the sentence after a match's first deal (round, who leads,
# the hand, the table), one sentence for each card played by either side
# naming the card the key chose, the sentence after a later deal, the hint,
# the hand row by row with the arrow keys, the keyboard back on the table
# after Load, the round-end notice whole with points and totals, the next
# round's deal, and in Serbian the first deal, a move and the match-end
# notice.
#
#   orca_speech_test.sh PROGRAM_FOLDER ROUND_END_GAME
set -euo pipefail
program=$1
round_end_game=$2

for tool in Xvfb xdotool xprop xdpyinfo openbox dbus-launch dbus-send orca; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }

work=$(mktemp -d)
game_pid=''
source "$(dirname "$0")/orca_session.sh"
cleanup() {
  # Gone before its folder goes: a game asked to end keeps its match, and
  # would write into the folder being removed.
  [ -n "$game_pid" ] && { kill -9 "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; } || true
  stop_orca_session
  rm -rf "$work"
}
trap cleanup EXIT

# Also from inside $(...): everything goes to standard error.
fail() {
  {
    show_orca_logs
    [ -s "$work/game.log" ] && { echo "----- game.log"; tail -n 20 "$work/game.log"; }
    echo "----- spoken since the last step"
    spoken | tail -n +"$((mark + 1))"
    echo "FAIL: $*"
  } >&2
  exit 1
}

# Every line Orca has spoken so far, one a line, without Orca's decoration.
spoken() {
  { grep -a 'SPEECH OUTPUT:' "$work/orca.log" || true; } | sed -e "s/^.*SPEECH OUTPUT: '//" -e "s/' *{.*\$//" -e "s/'\$//"
}
mark=0
set_mark() { mark=$(spoken | wc -l); }
since_mark() { spoken | tail -n +"$((mark + 1))"; }

# Waits up to 30 seconds for a line spoken since the mark that matches the
# extended regular expression $1, and prints it.
expect_line() {
  local line
  for _ in $(seq 1 300); do
    line=$(since_mark | grep -E -m1 -- "$1" || true)
    [ -n "$line" ] && { echo "$line"; return 0; }
    sleep 0.1
  done
  fail "Orca did not say a line matching: $1"
}

# How many lines spoken since the mark match $1.
count_lines() { since_mark | { grep -c -E -- "$1" || true; }; }

key() { xdotool key --clearmodifiers "$@"; }

# Starts the game in a program folder of its own, in English or Serbian,
# and waits until Orca has met its table.
start_game() {
  local language=$1 folder=$work/game-$RANDOM
  game_folder=$folder
  [ -n "$game_pid" ] && { kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; }
  cp -r "$program" "$folder"
  printf '"0"\r\n"0"\r\n"Ana"\r\n"%s"\r\n' "$language" >"$folder/Quonder.ini"
  set_mark
  (cd "$folder" && PULSE_SERVER="unix:$work/no-server" QT_QPA_PLATFORM=xcb \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec ./quonder) >"$work/game.log" 2>&1 &
  game_pid=$!
  local window
  window=$(timeout 30 xdotool search --sync --pid "$game_pid" --name '^Quonder - Kvip' | head -1) ||
    true
  [ -n "$window" ] || fail "the game's window did not appear"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  if [ "$language" = Srpski ]; then
    expect_line '^Sto za igru' >/dev/null
  else
    expect_line '^Playing table' >/dev/null
  fi
}

# Loads a saved game through the game's own file dialog, which opens in the
# game's folder: a short name, typed at a pace Orca follows key by key.
load_game() {
  cp "$1" "$game_folder/end.qnd"
  set_mark
  key ctrl+l
  expect_line '^File name' >/dev/null
  for k in e n d period q n d; do
    key "$k"
    sleep 0.3
  done
  expect_line '^d *$' >/dev/null
  key Return
}

# A card, as Orca says it: "Queen of spades" or "dama pik".
card_en='(Ace|Two|Three|Four|Five|Six|Seven|Eight|Nine|Ten|Jack|Queen|King) of (clubs|diamonds|hearts|spades)'
card_sr='(as|dvojka|trojka|cetvorka|petica|sestica|sedmica|osmica|devetka|desetka|zandar|dama|kralj) (tref|karo|herc|pik)'
# Escapes a text for use in a regular expression.
literal() { sed -e 's/[][\.*^$+?(){}|/]/\\&/g' <<<"$1"; }

start_orca_session

echo "== English: a match's first deal and four moves"
start_game Engleski
set_mark
key ctrl+n
expect_line '^Target points' >/dev/null
key Return
deal=$(expect_line "^Round 1\. You lead\. Your hand: ($card_en, ){3}$card_en\. Table: 4 cards, top card $card_en\.\$")
echo "  $deal"
hand=$(sed -e 's/^.*Your hand: //' -e 's/\. Table:.*$//' <<<"$deal")
IFS=',' read -r -a cards <<<"${hand//, /,}"
[ "${#cards[@]}" -eq 4 ] || fail "the hand is not four cards: $hand"
for n in 1 2 3 4; do
  set_mark
  key "$n"
  mine=$(expect_line "^You played the $(literal "${cards[$((n - 1))]}")( and took [0-9]+ cards)?\.")
  theirs=$(expect_line "^Computer played the $card_en( and took [0-9]+ cards)?\.")
  echo "  $n: $mine / $theirs"
  if [ "$n" -eq 4 ]; then
    redeal=$(expect_line "^New cards\. Your hand: ($card_en, ){3}$card_en\. 32 cards left in the stock\.\$")
    echo "  $redeal"
  fi
  sleep 1
  # One sentence for each card, and the whole table is never read out.
  [ "$(count_lines '^You played')" -eq 1 ] || fail "move $n: not one sentence for the player's card"
  [ "$(count_lines '^Computer played')" -eq 1 ] || fail "move $n: not one sentence for the computer's card"
  [ "$(count_lines 'Your hand: 1:')" -eq 0 ] || fail "move $n: the whole table was read"
done
set_mark
key h
echo "  $(expect_line "^Hint: card [1-4], the $card_en\.\$")"
set_mark
key Home
expect_line "^1: $card_en\.?\$" >/dev/null
key Down
expect_line "^2: $card_en\.?\$" >/dev/null
key End
echo "  rows: $(since_mark | tr '\n' '|')"

echo "== English: a round's last card after Load"
position=$("$round_end_game" "$work/round_end.qnd" 7) || fail "round_end_game failed"
start_game Engleski
load_game "$work/round_end.qnd"
# The keyboard is back on the table: the arrows read the hand.
expect_line '^Playing table' >/dev/null
set_mark
key End
sleep 0.5
key Home
expect_line "^1: ($card_en|empty)\.?\$" >/dev/null
set_mark
key "$position"
expect_line "^You played the $card_en" >/dev/null
expect_line "^Computer played the $card_en" >/dev/null
# Orca names the role first: "alert End of Round 1! ...".
notice=$(expect_line "^(alert )?End of Round 1! (.*won this round!|Draw!)")
echo "  $notice"
grep -qE "Round points: Ana [0-9]+, Computer [0-9]+\. Totals: Ana [0-9]+, Computer [0-9]+\.\$" <<<"$notice" ||
  fail "the round-end notice lacks its points: $notice"
set_mark
key Return
echo "  $(expect_line "^Round 2\. The computer leads\. Your hand: ($card_en, ){3}$card_en\. Table: 4 cards")"
echo "  $(expect_line "^Computer played the $card_en")"

echo "== Serbian: a match's first deal and a move"
start_game Srpski
set_mark
key ctrl+n
expect_line '^Ciljni rezultat' >/dev/null
key Return
deal=$(expect_line "^Runda 1\. Ti igras prvi\. Tvoje karte: ($card_sr, ){3}$card_sr\. Sto: 4 karte, na vrhu $card_sr\.\$")
echo "  $deal"
first=$(sed -e 's/^.*Tvoje karte: //' -e 's/,.*$//' <<<"$deal")
set_mark
key 1
echo "  $(expect_line "^Odigrao si: $(literal "$first")( i nosis [0-9]+ kart[ae]+)?\.")"
echo "  $(expect_line "^Kompjuter je odigrao: $card_sr")"

echo "== Serbian: the match's last card"
position=$("$round_end_game" "$work/match_end.qnd" 11 ending) || fail "round_end_game failed"
start_game Srpski
load_game "$work/match_end.qnd"
expect_line '^Sto za igru' >/dev/null
set_mark
key "$position"
notice=$(expect_line "^(alert )?Ana je dobio partiju! Ukupno: Ana [0-9]+, Kompjuter [0-9]+\.\$")
echo "  $notice"
echo "Orca spoke every sentence checked"
