#!/usr/bin/env bash
# The real game under a private Xvfb server, with a sound server that lets it
# down: none at all, one killed mid-match and started again, one stopped
# (SIGSTOP) mid-match, and one stopped before the game starts; and a sound
# library that blocks inside its own calls: its settings file a pipe nobody
# writes to, and a server path on a mount that hangs (a FUSE folder whose
# daemon is stopped, as a network home does). Each time the window answers a
# key within half a second, while the game is idle and after cues it played
# or tried to play, and a close ends the program promptly. Once the killed
# server is back, or the block clears, the cues are heard again.
#
#   server_faults_test.sh PROGRAM_FOLDER CLOSE_WINDOW MAP_TIME
set -euo pipefail
program=$(cd "$1" && pwd) close_window=$2 map_time=$3

for tool in Xvfb xdotool pulseaudio pactl parec od; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid='' pulse_pid='' game_pid='' rec_pid='' fuse_pid=''
cleanup() {
  # A stopped mount would hang everything that looks into the folder.
  if [ -n "$fuse_pid" ]; then
    kill -CONT "$fuse_pid" 2>/dev/null || true
    fusermount -u "$work/mount" 2>/dev/null || fusermount3 -u "$work/mount" 2>/dev/null || true
  fi
  # Gone before its folder goes: a game asked to end keeps its match, and
  # would write into the folder being removed.
  [ -n "$game_pid" ] && { kill -9 "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; } || true
  [ -n "$rec_pid" ] && kill "$rec_pid" 2>/dev/null || true
  stop_pulse
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

here=$(dirname "$0")
source "$here/../x_server.sh"
source "$here/pulse_server.sh"
start_xvfb 800x700
xdpyinfo >/dev/null 2>&1 || { cat "$work/xvfb.log"; echo "FAIL: the X server did not start"; exit 1; }
export QT_QPA_PLATFORM=xcb

# The game keeps its settings and its kept match beside itself: a program
# folder of our own, the executable copied (its folder is where it finds
# itself), the rest linked.
game=$work/program
mkdir "$game"
for f in "$program"/*; do ln -s "$f" "$game/"; done
rm "$game/quonder"
cp "$program/quonder" "$game/quonder"

failures=0
fail() {
  echo "FAIL ($scenario): $*"
  failures=$((failures + 1))
}
now_ms() { date +%s%3N; }

# Starts the game with an empty table and gives its window the focus.
start_game() {
  rm -f "$game/KeptGame.qnd"
  "$game/quonder" >>"$work/game.log" 2>&1 &
  game_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quonder - Kvip' | head -1) || true
  if [ -z "$window" ]; then
    cat "$work/game.log"
    echo "FAIL ($scenario): the game's window did not appear"
    exit 1
  fi
  focus
  # Let the first paint go by: the sound engine starts just after it.
  sleep 0.5
}
focus() { xdotool windowfocus --sync "$window" 2>/dev/null || true; }

# The window answers a key: Ctrl+G opens the statistics window, which must
# be mapped within half a second (map_time watches for it); Escape closes
# it again.
answers_key() {
  local when=$1 asked shown='' took
  focus
  "$map_time" Statistics 5000 >"$work/map_time" &
  local watcher=$!
  for _ in $(seq 1 500); do
    [ -s "$work/map_time" ] && break
    sleep 0.01
  done
  asked=$(now_ms)
  xdotool key ctrl+g
  wait "$watcher" || true
  shown=$(sed -n 2p "$work/map_time")
  if [ -z "$shown" ]; then
    fail "$when: the window did not answer a key within 5 s"
    return
  fi
  took=$((shown - asked))
  echo "$scenario, $when: the window answered a key in $took ms"
  [ "$took" -le 500 ] || fail "$when: the window took $took ms to answer a key"
  xdotool key Escape
  for _ in $(seq 1 300); do
    xdotool search --onlyvisible --name '^Statistics$' >/dev/null 2>&1 || break
    sleep 0.01
  done
  focus
}

# A new match: Ctrl+N, the target confirmed; its first deal flies for some
# four seconds, with a cue at every take-off and landing.
new_match() {
  focus
  xdotool key --clearmodifiers ctrl+n
  if ! timeout 10 xdotool search --sync --onlyvisible --name '^Target points$' >/dev/null; then
    fail "no target dialog"
    return
  fi
  sleep 0.3
  xdotool key Return
  focus
}

# Plays the cards at these places of the hand, one move every 2.5 s: the
# card's flight, the computer's answer and any capture, with their cues.
play() {
  local place
  for place in "$@"; do
    focus
    xdotool key "$place"
    sleep 2.5
  done
}

# Asks the window to close as a close box does; the program must end
# within two seconds.
close_game() {
  local asked ended='' took
  asked=$(now_ms)
  "$close_window" "$window"
  for _ in $(seq 1 1000); do
    kill -0 "$game_pid" 2>/dev/null || { ended=$(now_ms); break; }
    sleep 0.01
  done
  if [ -z "$ended" ]; then
    fail "the game was still running 10 s after the close"
    kill -9 "$game_pid" 2>/dev/null || true
  else
    took=$((ended - asked))
    echo "$scenario: the game ended $took ms after the close"
    [ "$took" -le 2000 ] || fail "the game took $took ms to end after the close"
  fi
  wait "$game_pid" 2>/dev/null || true
  game_pid=''
}

# Whether the sink's recording holds sound: its loudest sample is above a
# quiet floor.
heard() {
  local peak
  peak=$(od -An -v -td2 -w2 "$1" | awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }')
  echo "$scenario: loudest recorded sample $peak"
  [ "$peak" -gt 1000 ]
}

# Records the sink while the next move plays, and checks its cues are heard.
heard_on_next_move() {
  parec -d quonder_test.monitor --format=s16le --rate=44100 --channels=1 --raw --latency-msec=10 \
    >"$work/recording.raw" &
  rec_pid=$!
  sleep 1.2
  play "$1"
  kill "$rec_pid"
  wait "$rec_pid" 2>/dev/null || true
  rec_pid=''
  heard "$work/recording.raw" || fail "no cue was heard $2"
}

scenario="no sound server"
export PULSE_SERVER="unix:$work/no-server"
start_game
answers_key "at start"
new_match
sleep 4.5
play 1 2
answers_key "after two moves"
close_game
grep -q 'no audio output device' "$work/game.log" || fail "the game did not say it plays without sound"

scenario="server killed and started again"
start_pulse
start_game
new_match
sleep 4.5
play 1
kill -KILL "$pulse_pid"
wait "$pulse_pid" 2>/dev/null || true
pulse_pid=''
play 2 3
answers_key "with the server gone"
start_pulse
parec -d quonder_test.monitor --format=s16le --rate=44100 --channels=1 --raw --latency-msec=10 \
  >"$work/recording.raw" &
rec_pid=$!
sleep 1.2
play 4
kill "$rec_pid"
wait "$rec_pid" 2>/dev/null || true
rec_pid=''
heard "$work/recording.raw" || fail "no cue was heard once the server was back"
answers_key "with the server back"
close_game
stop_pulse

scenario="server stopped mid-match"
start_pulse
start_game
new_match
sleep 1.5
kill -STOP "$pulse_pid"
sleep 3
play 1 2 3
answers_key "with the server stopped"
close_game
stop_pulse

scenario="server stopped before the game starts"
start_pulse
kill -STOP "$pulse_pid"
start_game
answers_key "at start"
new_match
sleep 4.5
play 1 2
answers_key "after two moves"
close_game
stop_pulse

# The sound library's settings file is a pipe nobody writes to: the library
# waits inside its first call for as long as the pipe stays empty.
scenario="the sound library's settings a pipe"
start_pulse
mkdir -p "$HOME/.config/pulse"
mkfifo "$HOME/.config/pulse/client.conf"
start_game
answers_key "at start"
new_match
sleep 4.5
play 1 2
answers_key "with the library blocked"
# The block clears: the library reads an empty file and reaches the server.
# The cues asked for meanwhile belonged to cards long landed: none of them
# plays late.
PULSE_CLIENTCONFIG=/dev/null parec -d quonder_test.monitor --format=s16le --rate=44100 --channels=1 --raw \
  --latency-msec=10 >"$work/late.raw" &
rec_pid=$!
sleep 0.5
timeout 5 sh -c ": >'$HOME/.config/pulse/client.conf'" || fail "the game no longer read the pipe"
rm -f "$HOME/.config/pulse/client.conf"
sleep 1.5
kill "$rec_pid"
wait "$rec_pid" 2>/dev/null || true
rec_pid=''
[ -s "$work/late.raw" ] || fail "nothing was recorded as the block cleared"
! heard "$work/late.raw" || fail "cues asked for while the library was blocked played late"
heard_on_next_move 3 "once the settings could be read"
answers_key "with the block cleared"
close_game
stop_pulse

# The server's socket path, first of two, lies on a mount that hangs: the
# library waits inside connect for as long as the mount's daemon is stopped,
# and once it answers, goes on to the second server.
scenario="server path on a hung mount"
if command -v bindfs >/dev/null && mkdir -p "$work/outside" "$work/mount" &&
  bindfs "$work/outside" "$work/mount" 2>>"$work/bindfs.log"; then
  fuse_pid=$(pgrep -n -f "bindfs $work/outside" || true)
  start_pulse
  PULSE_SERVER="unix:$work/mount/native unix:$work/run/quonder-test"
  if [ -n "$fuse_pid" ]; then
    kill -STOP "$fuse_pid"
    start_game
    answers_key "at start"
    new_match
    sleep 4.5
    play 1 2
    answers_key "with the mount hung"
    kill -CONT "$fuse_pid"
    sleep 1.5
    heard_on_next_move 3 "once the mount answered"
    answers_key "with the mount back"
    close_game
    # A close while the library is still held up ends the game all the same.
    kill -STOP "$fuse_pid"
    start_game
    answers_key "at start, the mount hung again"
    close_game
    kill -CONT "$fuse_pid"
  else
    fail "no bindfs daemon to stop"
  fi
  fusermount -u "$work/mount" 2>/dev/null || fusermount3 -u "$work/mount" 2>/dev/null || true
  fuse_pid=''
  stop_pulse
else
  cat "$work/bindfs.log" 2>/dev/null || true
  echo "SKIP ($scenario): no FUSE mount can be made here"
fi

if [ "$failures" -ne 0 ]; then
  echo "--- the game's output"
  cat "$work/game.log"
  echo "--- the sound server's log"
  cat "$work/pulse.log" 2>/dev/null || true
  exit 1
fi
echo "the window answered every key in time and every close ended the game"
