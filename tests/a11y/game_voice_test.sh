#!/usr/bin/env bash
# The game's own voice, heard: a private desktop session with Orca, a
# private speech-dispatcher with espeak-ng playing into a recorded null sink
# (speech_server.sh), and the game played by keys, some pressed while its
# sentences arrive. The game's sentences are read from the server's log
# (each text it was asked for, with its priority and language) and found
# in the recording; Orca's own lines from its debug log. Prints the figures
# (voice_figures.py) it does not judge: timing is measured, not tested.
set -euo pipefail
program=$1
round_end_game=$2

for tool in Xvfb xdotool xprop xdpyinfo openbox dbus-launch dbus-send orca speech-dispatcher \
  pulseaudio parec pactl; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
[ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] ||
  { echo "SKIP: speech-dispatcher-espeak-ng is not installed"; exit 77; }

work=$(mktemp -d)
game_pid=''
game_folder=''
here=$(cd "$(dirname "$0")" && pwd)
source "$here/orca_session.sh"
source "$here/speech_server.sh"
cleanup() {
  [ -n "$game_pid" ] && { kill -9 "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; } || true
  stop_orca_session
  stop_speech_server
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  {
    show_orca_logs
    [ -s "$work/game.log" ] && { echo "----- game.log"; tail -n 20 "$work/game.log"; }
    echo "----- the game's sentences asked for"
    asked
    echo "FAIL: $*"
  } >&2
  exit 1
}

# Each text the server was asked to say as "text" (the game's priority),
# one a line, in order.
asked() {
  grep -a 'Queueing message |' "$work/speech-dispatcher.log" 2>/dev/null |
    sed -n 's/^.*Queueing message |\(.*\)| with priority 3$/\1/p' || true
}
# Waits until at least $2 of the game's sentences match $1.
expect_asked() {
  for _ in $(seq 1 "${3:-300}"); do
    [ "$(asked | grep -c -E -- "$1" || true)" -ge "$2" ] && return 0
    sleep 0.1
  done
  fail "the game did not say: $1 (${2} times)"
}
# The language the voice module was set to for the first sentence matching $1.
language_of() {
  awk -v re="$1" '
    /Queueing message \|/ { t = $0; sub(/^.*Queueing message \|/, "", t); found = found || t ~ re; next }
    found && /^language=/ { sub(/^language=/, ""); print; exit }' "$work/speech-dispatcher.log"
}
orca_said() { grep -a 'SPEECH OUTPUT' "$work/orca.log" | sed -e "s/^.*SPEECH OUTPUT: '//" -e "s/' *{.*\$//"; }
expect_orca() {
  for _ in $(seq 1 300); do
    orca_said | grep -q -E -- "$1" && return 0
    sleep 0.1
  done
  fail "Orca did not say: $1"
}
key() {
  echo "$(date +%s.%N) $1" >>"$work/keys.log"
  xdotool key --clearmodifiers "$1"
}

start_game() {
  local folder=$work/game-$1-$RANDOM window
  game_folder=$folder
  cp -r "$program" "$folder"
  printf '"0"\r\n"0"\r\n"Ana"\r\n"%s"\r\n' "$1" >"$folder/Quonder.ini"
  (cd "$folder" && PULSE_SERVER="unix:$work/no-server" QT_QPA_PLATFORM=xcb \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec ./quonder) >"$work/game.log" 2>&1 &
  game_pid=$!
  window=$(timeout 30 xdotool search --sync --pid "$game_pid" --name '^Quonder - Kvip' | head -1) || true
  [ -n "$window" ] || fail "the game's window did not appear"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
}
stop_game() { kill -9 "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null || true; game_pid=''; }

start_desktop_session
speechd_log_level=5 start_speech_server
start_orca
: >"$work/keys.log"
record_speech "$work/voice.raw"

echo "== English: a round's first deal by the game's voice, keys pressed as sentences arrive"
start_game Engleski
expect_orca '^Playing table'
key ctrl+n
expect_orca '^Target points'
sleep 1
key Return
expect_asked '^Round 1\. You lead\. Your hand, ' 1
sleep 10
for n in 1 2 3 4; do
  key "$n"
  expect_asked '^You played the ' "$n"
  case $n in
    # The player reads a row as the computer's sentence arrives.
    2) expect_asked '^Computer played the ' 2; key Up ;;
    # The hint asked while the player's sentence is said.
    3) sleep 0.8; key h ;;
  esac
  expect_asked '^Computer played the ' "$n"
  sleep 6
done
expect_asked '^New cards\. Your hand, ' 1
sleep 5
asked | sed 's/^/  /'
# Each play said once, whatever keys came meanwhile; the hint answered.
[ "$(asked | grep -c '^You played the ')" -ge 4 ] || fail "a card of the player's was not said"
[ "$(asked | grep -c '^Computer played the ')" -ge 4 ] || fail "a card of the computer's was not said"
expect_asked '^Hint, card [1-4], the ' 1
# The sentences came by the game's voice, not by the list's row.
if orca_said | grep -q -E '^(You|Computer) played the '; then
  fail "a sentence went through the screen reader's list as well"
fi
# The language the server was asked to speak them in.
[ "$(language_of '^Round 1\.')" = en ] || fail "the English sentences were not asked for in English"
stop_game

echo "== English: Return on a round's notice, then the next round"
position=$("$round_end_game" "$work/end.qnd" 7) || fail "round_end_game failed"
start_game Engleski
expect_orca '^Playing table'
cp "$work/end.qnd" "$game_folder/end.qnd"
key ctrl+l
expect_orca '^File name'
for k in e n d period q n d; do
  key "$k"
  sleep 0.3
done
sleep 0.5
key Return
expect_asked '^Game loaded\. ' 1
sleep 8
key "$position"
for _ in $(seq 1 300); do
  [ "$(orca_said | grep -c -E '^(alert )?End of Round 1!' || true)" -ge 1 ] && break
  sleep 0.1
done
sleep 2
# Logged under its own name for the figures.
echo "$(date +%s.%N) Return-notice" >>"$work/keys.log"
xdotool key --clearmodifiers Return
expect_asked '^Round 2\. ' 1
sleep 8
stop_game

echo "== Serbian: the sentences in a Serbian voice"
start_game Srpski
expect_orca '^Sto za igru'
key ctrl+n
sleep 1.5
key Return
expect_asked '^Runda 1\. Vi počinjete\. Vaše karte, ' 1
[ "$(language_of '^Runda 1\.')" = sr ] ||
  fail "the Serbian sentences were not asked for in Serbian"
sleep 4
stop_game

kill "$parec_pid" 2>/dev/null || true
sleep 0.2
echo "== Figures"
/usr/bin/python3 "$here/voice_figures.py" "$work/speech-dispatcher.log" "$work/voice.raw" "$record_start" \
  "$work/keys.log"
echo "PASS"
