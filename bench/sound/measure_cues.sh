#!/usr/bin/env bash
# Runs cue_start_bench on a private PulseAudio server with a null sink that
# sleeps after a second without a stream (the tests' own server), once on a
# quiet machine and once with two busy loops beside it (killed afterwards).
#
#   bash bench/sound/measure_cues.sh [build folder, default build] [rounds, default 5]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
rounds=${2:-5}
work=$(mktemp -d)
pulse_pid='' busy=()
cleanup() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  stop_pulse
  rm -rf "$work"
}
trap cleanup EXIT

cmake --build "$build" --target cue_start_bench -j2 >/dev/null
source "$root/tests/sound/pulse_server.sh"
start_pulse

echo "quiet machine:"
"$build/bench/sound/cue_start_bench" "$build/program" "$rounds"
echo
echo "two busy loops beside it:"
yes >/dev/null &
busy+=($!)
yes >/dev/null &
busy+=($!)
"$build/bench/sound/cue_start_bench" "$build/program" "$rounds"
