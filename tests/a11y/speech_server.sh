# Sourced by the tests and measurements that hear the game's voice: a
# private PulseAudio with a null sink (tests/sound/pulse_server.sh) and a
# private speech-dispatcher with the espeak-ng module playing into it, its
# socket in the session's own run-time folder, so nothing of the user's is
# reached. start_speech_server (after $work is set, and after
# start_desktop_session when one is wanted, so both share $XDG_RUNTIME_DIR)
# exports SPEECHD_ADDRESS and sets speechd_pid; record_speech FILE records
# the sink's monitor as 16-bit mono at 16 kHz with a 10 ms latency and sets
# parec_pid and record_start; stop_speech_server ends them, each by its id. With
# speechd_log_level=5 the server logs each text it is asked to say.
speechd_pid=''
parec_pid=''

start_speech_server() {
  source "$(dirname "${BASH_SOURCE[0]}")/../sound/pulse_server.sh"
  local keep_home=${HOME:-} keep_runtime=${XDG_RUNTIME_DIR:-}
  start_pulse
  # start_pulse sets its own folders; a desktop session's stay in force.
  [ -n "$keep_home" ] && export HOME=$keep_home
  [ -n "$keep_runtime" ] && export XDG_RUNTIME_DIR=$keep_runtime PULSE_RUNTIME_PATH=$work/run
  mkdir -p "$work/speechd-conf/modules" "$XDG_RUNTIME_DIR/speech-dispatcher"
  cat >"$work/speechd-conf/speechd.conf" <<CONF
LogLevel ${speechd_log_level:-3}
LogDir "$work"
DefaultVolume 100
DefaultModule espeak-ng
AudioOutputMethod "pulse"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
CONF
  : >"$work/speechd-conf/modules/espeak-ng.conf"
  local socket=$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock
  speech-dispatcher -s -t 0 -C "$work/speechd-conf" -c unix_socket -S "$socket" \
    -P "$XDG_RUNTIME_DIR/speech-dispatcher/probe.pid" >"$work/speechd.log" 2>&1 &
  speechd_pid=$!
  export SPEECHD_ADDRESS=unix_socket:$socket
  local _
  for _ in $(seq 1 100); do
    [ -S "$socket" ] && break
    kill -0 "$speechd_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -S "$socket" ] || { cat "$work/speechd.log"; echo "FAIL: speech-dispatcher did not start"; exit 1; }
}

# record_start is the wall-clock time of the recording's first sample: the
# time its first bytes arrived, less their length.
record_speech() {
  parec -d quonder_test.monitor --format=s16le --rate=16000 --channels=1 --raw --latency-msec=10 \
    >"$1" 2>>"$work/parec.log" &
  parec_pid=$!
  local size=0
  for _ in $(seq 1 500); do
    size=$(stat -c %s "$1" 2>/dev/null || echo 0)
    [ "$size" -gt 0 ] && break
    sleep 0.005
  done
  record_start=$(echo "$(date +%s.%N) - $size / 32000" | bc -l)
}

stop_speech_server() {
  [ -n "$parec_pid" ] && kill "$parec_pid" 2>/dev/null || true
  [ -n "$speechd_pid" ] && kill "$speechd_pid" 2>/dev/null || true
  parec_pid='' speechd_pid=''
  stop_pulse
}
