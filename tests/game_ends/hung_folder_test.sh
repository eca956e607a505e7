#!/usr/bin/env bash
# The data folder on a mount whose daemon is stopped, as a network home that
# hangs: a bindfs mount of a folder of our own, its daemon stopped with
# SIGSTOP mid-match. The window still answers keys within half a second
# while cards are played (the kept file waits on the writer's thread), and
# the close ends the game within a second. Once the mount answers again,
# the next start takes back the match as it stood before the mount hung.
# The program folder is a read-only bind mount of the game's copy, so that
# the game keeps its files in the user's data folder on the mount.
#
#   hung_folder_test.sh PROGRAM_FOLDER KEPT_PROBE CLOSE_WINDOWS MAP_TIME
set -euo pipefail
program=$1 probe=$2 close_windows=$3 map_time=$4
[ "$(id -u)" = 0 ] || { echo "SKIP: mounting takes root"; exit 77; }
command -v bindfs >/dev/null || { echo "SKIP: bindfs is not installed"; exit 77; }
source "$(dirname "$0")/game_session.sh"
fuse_pid='' ro=''
hung_cleanup() {
  [ -z "$fuse_pid" ] || kill -CONT "$fuse_pid" 2>/dev/null || true
  local pid
  for pid in "${game_pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  [ -z "$ro" ] || umount "$ro" 2>/dev/null || true
  fusermount -u "$work/mount" 2>/dev/null || fusermount3 -u "$work/mount" 2>/dev/null || true
  session_cleanup
}
trap hung_cleanup EXIT
session_begin

mkdir -p "$work/outside" "$work/mount" "$work/ro"
bindfs "$work/outside" "$work/mount" 2>"$work/bindfs.log" || { cat "$work/bindfs.log"; echo "SKIP: no FUSE mount can be made here"; exit 77; }
fuse_pid=$(pgrep -n -f "bindfs $work/outside" || true)
[ -n "$fuse_pid" ] || fail "no bindfs daemon to stop"
mount --bind "$game" "$work/ro" && mount -o remount,ro,bind "$work/ro" || fail "no read-only program folder"
ro=$work/ro
export XDG_DATA_HOME=$work/mount/share
mkdir -p "$XDG_DATA_HOME/Quonder"
printf '"5000"\r\n"54"\r\n"Player"\r\n"Engleski"\r\n' >"$XDG_DATA_HOME/Quonder/Quonder.ini"
# The helpers read the kept files in the data folder.
game=$XDG_DATA_HOME/Quonder

start_here() { start_game_answering "$ro"; }

# Ctrl+G opens the statistics window, which must be mapped within half a
# second; Escape closes it again.
answers_key() {
  local when=$1 asked shown took
  focus "$window"
  "$map_time" Statistics 5000 >"$work/map_time" &
  local watcher=$!
  for _ in $(seq 1 500); do
    [ -s "$work/map_time" ] && break
    sleep 0.01
  done
  asked=$(date +%s%3N)
  xdotool key --clearmodifiers ctrl+g
  wait "$watcher" || true
  shown=$(sed -n 2p "$work/map_time")
  [ -n "$shown" ] || fail "$when: the window did not answer a key within 5 s"
  took=$((shown - asked))
  echo "$when: the window answered a key in $took ms"
  [ "$took" -le 500 ] || fail "$when: the window took $took ms to answer a key"
  xdotool key Escape
  for _ in $(seq 1 300); do
    xdotool search --onlyvisible --name '^Statistics$' >/dev/null 2>&1 || break
    sleep 0.01
  done
  focus "$window"
}

start_here
new_match
play_until_player_holds 3
before=$(kept_slot 1)
[[ "$before" == playable* ]] || fail "nothing kept before the mount hung: '$before'"

kill -STOP "$fuse_pid"
answers_key "the mount hung"
# Cards played blind (the kept file cannot be read meanwhile): a key, and
# the window's answer between them.
for key in 1 2 3 4 1 2; do
  focus "$window"
  xdotool key "$key"
  sleep 1.5
  answers_key "the mount hung, after key $key"
done

asked=$(date +%s%3N)
"$close_windows" "$window" || fail "the close message could not be sent"
wait_end "$game_pid" 5 || fail "the game did not end within 5 s of its close"
took=$(($(date +%s%3N) - asked))
echo "the close ended the game in $took ms"
[ "$took" -le 1000 ] || fail "the close took $took ms to end the game"

kill -CONT "$fuse_pid"
sleep 0.5
after=$(kept_slot 1)
[ "$(field match "$after")" = "$(field match "$before")" ] || fail "the kept match changed: '$before' then '$after'"
start_here
# The close could not wait for the last keep: the start says so, once.
[ -n "$told" ] || fail "the start after the hung close said nothing"
answers_key "the mount back"
close_game "$game_pid" "$window"
[ "$(field match "$(kept_slot 1)")" = "$(field match "$before")" ] || fail "the match was not taken back: '$(kept_slot 1)'"
echo PASS
