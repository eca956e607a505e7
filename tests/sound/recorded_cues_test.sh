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
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
  [ -n "$pulse_pid" ] && wait "$pulse_pid" 2>/dev/null || true
  [ -n "${QUONDER_KEEP:-}" ] && cp -r "$work" "$QUONDER_KEEP"; rm -rf "$work"
}
trap cleanup EXIT

# Everything the daemon and its clients keep goes into our own folder, so
# this runs beside other tests and any desktop sound server.
mkdir -p "$work/run" "$work/home"
chmod 700 "$work/run"
export HOME=$work/home XDG_RUNTIME_DIR=$work/run PULSE_RUNTIME_PATH=$work/run
export PULSE_STATE_PATH=$work/home PULSE_SERVER=unix:$work/run/quonder-test
unset DISPLAY WAYLAND_DISPLAY

# As root the daemon warns that it is not meant for root, then runs.
pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 --use-pid-file=no \
  --disallow-module-loading=no --log-target=stderr --log-level=error \
  --load="module-native-protocol-unix socket=$work/run/quonder-test auth-anonymous=1" \
  --load="module-null-sink sink_name=quonder_test rate=44100 channels=2 norewinds=1" \
  --load="module-suspend-on-idle timeout=1" \
  2>"$work/pulse.log" &
pulse_pid=$!
for _ in $(seq 1 100); do
  pactl info >/dev/null 2>&1 && break
  kill -0 "$pulse_pid" 2>/dev/null || { cat "$work/pulse.log"; echo "FAIL: the sound server did not start"; exit 1; }
  sleep 0.1
done
pactl set-default-sink quonder_test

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
