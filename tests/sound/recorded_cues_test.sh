#!/usr/bin/env bash
# Every cue heard on a real sound server: a private PulseAudio daemon with a
# null sink, its monitor recorded with parec while cue_script plays flights
# and cues through the game's code, then cue_check compares the recording
# with what was asked for.
#
# While the game runs on, quiet, after its last cue, it must hold no
# playing stream: the server may let the sound device sleep.
#
#   recorded_cues_test.sh CUE_SCRIPT CUE_CHECK PROGRAM_FOLDER
set -euo pipefail
cue_script=$1 cue_check=$2 program=$3

for tool in pulseaudio parec pactl; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
pulse_pid='' rec_pid=''
cleanup() {
  [ -n "$rec_pid" ] && kill "$rec_pid" 2>/dev/null || true
  stop_pulse
  [ -n "${QUONDER_KEEP:-}" ] && cp -r "$work" "$QUONDER_KEEP"; rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/pulse_server.sh"
start_pulse
unset DISPLAY WAYLAND_DISPLAY

rec_start=$(date +%s%6N)
parec -d quonder_test.monitor --format=s16le --rate=44100 --channels=1 --raw --latency-msec=10 \
  >"$work/recording.raw" &
rec_pid=$!
# The recording runs once samples arrive: its first one was taken between
# these two moments.
for _ in $(seq 1 100); do
  [ -s "$work/recording.raw" ] && break
  sleep 0.05
done
rec_running=$(date +%s%6N)
[ -s "$work/recording.raw" ] || { echo "FAIL: the recording did not start"; exit 1; }

QT_QPA_PLATFORM=offscreen "$cue_script" "$program" "$work/cues.log" &
script_pid=$!
for _ in $(seq 1 600); do
  grep -q '^quiet ' "$work/cues.log" 2>/dev/null && break
  kill -0 "$script_pid" 2>/dev/null || break
  sleep 0.05
done
sleep 0.3
kill "$rec_pid"
wait "$rec_pid" 2>/dev/null || true
rec_pid=''

# Nothing of ours plays any more (the recording, which kept the sink busy,
# has stopped): within a few seconds no stream is left playing and the sink
# is no longer running.
device_free=''
for _ in $(seq 1 30); do
  playing=$(pactl list sink-inputs | grep -c 'Corked: no' || true)
  state=$(pactl list sinks short | awk '$2 == "quonder_test" { print $NF }')
  if [ "$playing" -eq 0 ] && [ -n "$state" ] && [ "$state" != RUNNING ]; then
    device_free=yes
    break
  fi
  sleep 0.1
done
kill -0 "$script_pid" 2>/dev/null || { echo "FAIL: the cue script ended before its quiet spell was over"; exit 1; }
if [ -z "$device_free" ]; then
  pactl list sink-inputs
  pactl list sinks short
  echo "FAIL: after the last cue the game still holds a playing stream, or the sink still runs"
  exit 1
fi
echo "after the last cue: no playing stream, sink $state"
wait "$script_pid" || { echo "FAIL: the cue script failed"; exit 1; }

"$cue_check" "$work/recording.raw" "$work/cues.log" "$program" "$rec_start" "$rec_running"
