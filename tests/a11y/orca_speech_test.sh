#!/usr/bin/env bash
# The game by ear: the real game in a private desktop session with the Orca
# screen reader, played by keys, and Orca's spoken lines read from its debug
# log (no voice is needed: Orca logs each line as it hands it to speech).
# Checked: the first deal and four moves with keys that read the table
# pressed while the game waits, every sentence still said once and in
# order; a whole round so, with Control and Shift leaving its notice open;
# a key pressed while Orca does not answer played once, in order; the
# position after Load; the debug console's moves; Serbian; and no
# punctuation Orca reads aloud at its default level in any sentence. The
# pacing (the player's sentence heard to the computer's heard) is printed.
#
#   orca_speech_test.sh PROGRAM_FOLDER ROUND_END_GAME
set -euo pipefail
program=$1
round_end_game=$2

for tool in Xvfb xdotool xprop xdpyinfo openbox dbus-launch dbus-send orca python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }

work=$(mktemp -d)
game_pid=''
stamp_pid=''
source "$(dirname "$0")/orca_session.sh"
cleanup() {
  # Gone before its folder goes: a game asked to end keeps its match, and
  # would write into the folder being removed.
  [ -n "$game_pid" ] && { kill -9 "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; } || true
  [ -n "$orca_pid" ] && kill -CONT "$orca_pid" 2>/dev/null || true
  [ -n "$stamp_pid" ] && kill "$stamp_pid" 2>/dev/null || true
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

# Each line Orca speaks, with the moment it was logged, from a follower of
# the log started with the session: "seconds<TAB>line".
start_stamping() {
  python3 -u - "$work/orca.log" "$work/spoken.log" <<'PY' &
import sys, time
src, dst = sys.argv[1], sys.argv[2]
with open(dst, 'w', buffering=1) as out:
    while True:
        try:
            f = open(src, 'r', errors='replace')
            break
        except OSError:
            time.sleep(0.05)
    partial = ''
    while True:
        chunk = f.readline()
        if not chunk:
            time.sleep(0.01)
            continue
        partial += chunk
        if not partial.endswith('\n'):
            continue
        if 'SPEECH OUTPUT:' in partial:
            out.write('%.3f\t%s' % (time.time(), partial))
        partial = ''
PY
  stamp_pid=$!
  wait_for 100 test -e "$work/spoken.log" || fail "the log follower did not start"
}

# Every line Orca has spoken so far, one a line, without Orca's decoration.
undecorate() { sed -e "s/^.*SPEECH OUTPUT: '//" -e "s/' *{.*\$//" -e "s/'\$//"; }
spoken() { { cut -f2- "$work/spoken.log" 2>/dev/null || true; } | undecorate; }
# The same, each line after the moment it was spoken.
stamped() { sed -e "s/^\([0-9.]*\)\t.*SPEECH OUTPUT: '/\1\t/" -e "s/' *{.*\$//" -e "s/'\$//" "$work/spoken.log"; }
mark=0
game_from=0
set_mark() { mark=$(spoken | wc -l); }
since_mark() { spoken | tail -n +"$((mark + 1))"; }

# Waits up to 30 seconds (or $2 tenths) for a line spoken since the mark
# that matches the extended regular expression $1, and prints it. Its
# failure ends the test only where its output is assigned (heard=$(...)),
# not inside another command's arguments.
expect_line() {
  local line
  for _ in $(seq 1 "${2:-300}"); do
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
  [ -n "$game_pid" ] && { kill -9 "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; }
  cp -r "$program" "$folder"
  printf '"0"\r\n"0"\r\n"Ana"\r\n"%s"\r\n' "$language" >"$folder/Quonder.ini"
  set_mark
  game_from=$mark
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

# The speech pace the game reads from the user's settings. This test hears
# the sentences through the screen reader, as a player who turned the
# game's own voice off does (game_voice hears that voice).
set_pace() {
  mkdir -p "$XDG_CONFIG_HOME/Quonder"
  printf '[General]\nspeechPace=%s\nownVoice=off\n' "$1" >"$XDG_CONFIG_HOME/Quonder/Quonder.conf"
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
card_sr='(as|dvojka|trojka|četvorka|petica|šestica|sedmica|osmica|devetka|desetka|žandar|dama|kralj) (tref|karo|herc|pik)'
# The same as what was played.
played_sr='(asa|dvojku|trojku|četvorku|peticu|šesticu|sedmicu|osmicu|devetku|desetku|žandara|damu|kralja) (tref|karo|herc|pik)'
hand_en="Your hand, ($card_en, ){3}$card_en\."
# The game's sentences, whoever says them.
sentence_en='^(Round [0-9]+\.|You played|Computer played|New cards|You take the last|The computer takes the last|Hint,|Game loaded)'
# Escapes a text for use in a regular expression.
literal() { sed -e 's/[][\.*^$+?(){}|/]/\\&/g' <<<"$1"; }
# The four cards of a hand sentence, one a line.
hand_cards() { sed -e 's/^.*Your hand, //' -e 's/\. .*$//' -e 's/, /\n/g' <<<"$1"; }

# The game's sentences said since the mark, in order, one a line. A row the
# player reads may be an older sentence read again: a line already spoken
# counts once, where it was first said (no sentence repeats within a
# round, as no card does; $game_from is where the game began).
sentences_since_mark() {
  spoken | awk -v from="$game_from" -v mark="$mark" '
    NR <= from { next }
    NR <= mark { seen[$0] = 1; next }
    !seen[$0]++' | { grep -E -- "$sentence_en" || true; }
}

# Seconds from the player's sentence heard to the computer's next sentence
# heard, with the player's sentence's length, for each move since line $1
# of the log where nothing else was spoken between them (a key pressed
# meanwhile stops the speech, and a row read comes between; an older
# sentence read again is such a row): "seconds characters".
pacing_since() {
  stamped | tail -n +"$(($1 + 1))" | awk -F '\t' '
    seen[$2]++ { t = 0; next }
    /^[0-9.]+\tYou played/ { t = $1; n = length($2); next }
    /^[0-9.]+\tComputer played/ { if (t) printf "%.2f %d\n", $1 - t, n; t = 0; next }
    { t = 0 }'
}

start_desktop_session
start_stamping

echo "== No screen reader: with Qt's accessibility on, the spoken table stays off"
if /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  cp -r "$program" "$work/bare"
  printf '"0"\r\n"0"\r\n"Ana"\r\n"Engleski"\r\n' >"$work/bare/Quonder.ini"
  (cd "$work/bare" && PULSE_SERVER="unix:$work/no-server" QT_QPA_PLATFORM=xcb \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec ./quonder) >"$work/game.log" 2>&1 &
  game_pid=$!
  timeout 30 xdotool search --sync --pid "$game_pid" --name '^Quonder - Kvip' >/dev/null ||
    fail "the game's window did not appear"
  # The game has asked the registry by the time its tree answers; a
  # second more for a busy machine.
  sleep 2
  table=$(/usr/bin/python3 "$(dirname "$0")/spoken_table_probe.py" "$game_pid") ||
    fail "the game's accessibility tree was not found"
  echo "  the spoken table: $table"
  [ "$table" != showing ] || fail "the spoken table is on with no screen reader running"
  kill -9 "$game_pid"; wait "$game_pid" 2>/dev/null || true
  game_pid=''
else
  echo "  skipped: pyatspi is not installed"
fi
start_orca

echo "== English: a match's first deal and four moves, reading the table during the waits"
set_pace usual
start_game Engleski
set_mark
key ctrl+n
expect_line '^Target points' >/dev/null
key Return
deal=$(expect_line "^Round 1\. You lead\. $hand_en On the table 4 cards, top card $card_en\.\$")
echo "  $deal"
mapfile -t cards < <(hand_cards "$deal")
[ "${#cards[@]}" -eq 4 ] || fail "the hand is not four cards: $deal"
pacing_from=$(spoken | wc -l)
for n in 1 2 3 4; do
  set_mark
  key "$n"
  mine=$(expect_line "^You played the $(literal "${cards[$((n - 1))]}")( and took [0-9]+ cards?)?\.")
  # While the player's sentence is spoken: a row read, two rows, the hint.
  case $n in
    2) key Up ;;
    3) key Home; key Down ;;
    4) key h ;;
  esac
  # The computer's answer: a sentence not said before.
  for _ in $(seq 1 300); do
    theirs=$(sentences_since_mark | grep -m1 '^Computer played' || true)
    [ -n "$theirs" ] && break
    sleep 0.1
  done
  [ -n "$theirs" ] || fail "move $n: the computer's card was not said"
  echo "  $n: $mine / $theirs"
  if [ "$n" -eq 4 ]; then
    redeal=$(expect_line "^New cards\. $hand_en 32 cards left in the stock\.\$")
    echo "  $redeal"
    expect_line '^Hint, card [1-4], the ' >/dev/null
  fi
  sleep 1
  # One sentence for each card, in order, and the whole table is never read out.
  said=$(sentences_since_mark | grep -E '^(You|Computer) played' | cut -c1-8 | tr '\n' ' ')
  [ "$said" = "You play Computer " ] || fail "move $n: the sentences were not one each, in order: $said"
  [ "$(count_lines 'Your hand, 1,')" -eq 0 ] || fail "move $n: the whole table was read"
  [ "$n" -ne 3 ] || [ "$(count_lines '^2, ')" -ge 1 ] || fail "Home and Down did not read the second row"
done
echo "  pacing, seconds from the player's sentence to the computer's (characters):" \
  "$(pacing_since "$pacing_from" | tr '\n' ';')"
set_mark
key Home
expect_line "^1, ($card_en|empty)\.?\$" >/dev/null
key Down
expect_line "^2, ($card_en|empty)\.?\$" >/dev/null

echo "== English: a key pressed while Orca does not answer is played once, in order"
set_mark
kill -STOP "$orca_pid"
key 1
sleep 0.3
key 2
sleep 0.5
kill -CONT "$orca_pid"
for _ in $(seq 1 300); do
  [ "$(sentences_since_mark | grep -c '^Computer played' || true)" -ge 2 ] && break
  sleep 0.1
done
sleep 1
said=$(sentences_since_mark | grep -E '^(You|Computer) played' | cut -c1-8 | tr '\n' ' ')
[ "$said" = "You play Computer You play Computer " ] ||
  fail "two keys pressed while Orca was stopped: $said"
grep -q 'keyEventError' "$work/game.log" && echo "  (Qt re-sent the keys Orca did not answer)"

echo "== English: a whole round by ear, with rows read during the waits"
set_pace faster
start_game Engleski
set_mark
round_from=$(spoken | wc -l)
key ctrl+n
expect_line '^Target points' >/dev/null
key Return
hand=$(expect_line "^Round 1\. You lead\. $hand_en On the table")
expected=()
for deal in 1 2 3 4 5 6; do
  mapfile -t cards < <(hand_cards "$hand")
  for n in 1 2 3 4; do
    before=$(sentences_since_mark | grep -c '^Computer played' || true)
    key "$n"
    # A row read while the game waits, a different one each move.
    case $(((deal + n) % 4)) in
      0) key Up ;;
      1) key Home ;;
      2) key End; key Up ;;
      3) ;;
    esac
    expected+=("You played the ${cards[$((n - 1))]}" "Computer played")
    for _ in $(seq 1 300); do
      [ "$(sentences_since_mark | grep -c '^Computer played' || true)" -gt "$before" ] && break
      sleep 0.1
    done
  done
  if [ "$deal" -lt 6 ]; then
    left=$((32 - 8 * (deal - 1)))
    hand=$(expect_line "^New cards\. $hand_en $left cards left in the stock\.\$")
    expected+=("New cards")
  fi
done
notice=$(expect_line "^(alert )?End of Round 1! (.*won this round!|Draw!)")
echo "  $notice"
# Every sentence once and in order (the last cards of the table may go to
# either side after the last move).
said=$(sentences_since_mark | grep -E '^(You played|Computer played|New cards)')
want=$(printf '%s\n' "${expected[@]}")
paste -d '\t' <(cut -c1-30 <<<"$want") <(cut -c1-30 <<<"$said") | awk -F '\t' '
  index($2, $1) != 1 && index($1, $2) != 1 { bad = 1; print "  expected: " $1 " / said: " $2 }
  END { exit bad }' >&2 || fail "the round's sentences were not said once each, in order"
[ "$(wc -l <<<"$said")" -eq "${#expected[@]}" ] ||
  fail "the round said $(wc -l <<<"$said") sentences, not ${#expected[@]}"
echo "  ${#expected[@]} sentences, in order; pacing at the faster pace:" \
  "$(pacing_since "$round_from" | awk '{ s += $1; c += $2; n++ } END { printf "%d moves, mean %.2f s for %.0f characters", n, s / n, c / n }')"
# Control (which silences Orca) and Shift leave the notice up.
set_mark
key Control_L
key Shift_L
sleep 2
[ "$(count_lines '^Round 2\.')" -eq 0 ] || fail "Control or Shift closed the round's notice"
key Return
expect_line "^Round 2\. The computer leads\. $hand_en" >/dev/null

echo "== English: the position after Load, and a round's last card"
set_pace faster
position=$("$round_end_game" "$work/round_end.qnd" 7) || fail "round_end_game failed"
start_game Engleski
load_game "$work/round_end.qnd"
loaded=$(expect_line "^Game loaded\. Round 1, target 101\. Ana [0-9]+ this round, total [0-9]+\. Computer [0-9]+ this round, total [0-9]+\. Your turn\. Your hand, $card_en\. ")
echo "  $loaded"
set_mark
key "$position"
expect_line "^You played the $card_en" >/dev/null
expect_line "^Computer played the $card_en" >/dev/null
# Orca names the role first: "alert End of Round 1! ...".
notice=$(expect_line "^(alert )?End of Round 1! (.*won this round!|Draw!)")
echo "  $notice"
grep -qE "Round points, Ana [0-9]+, Computer [0-9]+\. Totals, Ana [0-9]+, Computer [0-9]+\.\$" <<<"$notice" ||
  fail "the round-end notice lacks its points: $notice"
set_mark
key Return
heard=$(expect_line "^Round 2\. The computer leads\. $hand_en On the table 4 cards")
echo "  $heard"
heard=$(expect_line "^Computer played the $card_en")
echo "  $heard"

echo "== English: moves from the debug console are spoken there"
set_mark
key ctrl+b
# The question before cheating; its default answer is Yes.
sleep 2
key Return
for _ in $(seq 1 100); do
  [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = 'Debug Console (cheat, too :) )' ] && break
  sleep 0.1
done
[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = 'Debug Console (cheat, too :) )' ] ||
  fail "the debug console is not in front"
set_mark
key 1
for _ in $(seq 1 300); do
  said=$(sentences_since_mark | grep -E '^(You|Computer) played' || true)
  [ "$(grep -c '^Computer played' <<<"$said")" -ge 1 ] && break
  sleep 0.1
done
echo "$said" | sed 's/^/  /'
[ "$(cut -c1-8 <<<"$said" | tr '\n' ' ')" = "You play Computer " ] ||
  fail "the console's move and the answer were not said"

echo "== Serbian: a match's first deal and a move"
start_game Srpski
set_mark
key ctrl+n
expect_line '^Ciljni rezultat' >/dev/null
key Return
deal=$(expect_line "^Runda 1\. Vi počinjete\. Vaše karte, ($card_sr, ){3}$card_sr\. Na stolu 4 karte, na vrhu $card_sr\.\$")
echo "  $deal"
first=$(sed -e 's/^.*Vaše karte, //' -e 's/,.*$//' <<<"$deal")
set_mark
key 1
heard=$(expect_line "^Odigrali ste $played_sr( i nosite [0-9]+ (kartu|karte|karata))?\.")
echo "  $heard"
heard=$(expect_line "^Kompjuter je odigrao $played_sr")
echo "  $heard"
key Home
expect_line "^1, ($card_sr|prazno)\.?\$" >/dev/null

echo "== Serbian: the match's last card"
position=$("$round_end_game" "$work/match_end.qnd" 11 ending) || fail "round_end_game failed"
start_game Srpski
load_game "$work/match_end.qnd"
expect_line '^Partija učitana\. Runda [0-9]+, cilj' >/dev/null
set_mark
key "$position"
notice=$(expect_line "^(alert )?Ana je dobio partiju! Poeni u rundi, Ana [0-9]+, Kompjuter [0-9]+\. Ukupno, Ana [0-9]+, Kompjuter [0-9]+\.\$")
echo "  $notice"

echo "== No punctuation Orca reads aloud at its default level"
mark=0
loud=$(spoken | grep -E "$sentence_en|^(Odigrali|Kompjuter je|Runda|Nove karte|Partija|Savjet)|^[1-4], |^(alert )?(End of Round|Ana je)" |
  grep -F -e ':' -e ';' -e '(' -e ')' -e '<' -e '>' -e '_' -e '|' -e '~' -e '{' -e '}' -e '"' \
    -e '#' -e '[' -e ']' -e '-' || true)
[ -z "$loud" ] || fail "punctuation Orca reads aloud: $loud"
echo "Orca spoke every sentence checked"
