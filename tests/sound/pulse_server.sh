# Sourced by the tests (and benchmarks) that need a real sound server.
#
# start_pulse starts a private PulseAudio daemon with one null sink,
# quonder_test, that sleeps after a second without a stream; everything the
# daemon and its clients keep goes into $work, so this runs beside other
# tests and any desktop sound server. It exports PULSE_SERVER and the
# folders the clients read, sets pulse_pid, and goes on only once the server
# answers; when it does not, it shows the server's log and fails. After
# stop_pulse (or a kill) it starts again on the same socket. The log is
# $work/pulse.log.
start_pulse() {
  mkdir -p "$work/run" "$work/home"
  chmod 700 "$work/run"
  export HOME=$work/home XDG_RUNTIME_DIR=$work/run PULSE_RUNTIME_PATH=$work/run
  export PULSE_STATE_PATH=$work/home PULSE_SERVER=unix:$work/run/quonder-test
  # As root the daemon warns that it is not meant for root, then runs.
  DISPLAY='' WAYLAND_DISPLAY='' pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 \
    --use-pid-file=no --disallow-module-loading=no --log-target=stderr --log-level=error \
    --load="module-native-protocol-unix socket=$work/run/quonder-test auth-anonymous=1" \
    --load="module-null-sink sink_name=quonder_test rate=44100 channels=2 norewinds=1" \
    --load="module-suspend-on-idle timeout=1" \
    2>>"$work/pulse.log" &
  pulse_pid=$!
  local _
  for _ in $(seq 1 200); do
    timeout 5 pactl info >/dev/null 2>&1 && break
    kill -0 "$pulse_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! kill -0 "$pulse_pid" 2>/dev/null || ! timeout 5 pactl set-default-sink quonder_test 2>/dev/null; then
    cat "$work/pulse.log"
    echo "FAIL: the sound server did not start"
    exit 1
  fi
}

# Ends the server started last, also when it is stopped.
stop_pulse() {
  [ -n "${pulse_pid:-}" ] || return 0
  kill "$pulse_pid" 2>/dev/null || true
  kill -CONT "$pulse_pid" 2>/dev/null || true
  wait "$pulse_pid" 2>/dev/null || true
  pulse_pid=''
}
