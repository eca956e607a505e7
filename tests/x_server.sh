# Sourced by the tests that need a real X display. start_xvfb SIZE starts a
# private Xvfb server of that size (say 800x600) on a display number of its
# own, exports DISPLAY and sets xvfb_pid once the server answers; a server
# that does not answer within its time is stopped and another display number
# tried. The caller kills $xvfb_pid when done. Its log is $work/xvfb.log:
# the caller's clean-up runs `xvfb_report $status` before removing $work,
# so that a failed test shows what the server said.
xvfb_log=''

# The first free display number from a random start; empty when none is.
free_display() {
  local n
  for _ in $(seq 1 50); do
    n=$((200 + RANDOM % 300))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo ":$n"; return; }
  done
}

start_xvfb() {
  local display attempt
  xvfb_log=$work/xvfb.log
  : >"$xvfb_log"
  for attempt in 1 2 3; do
    display=$(free_display)
    [ -n "$display" ] || break
    echo "--- Xvfb $display, attempt $attempt" >>"$xvfb_log"
    # -noreset: by default the server resets whenever its last client
    # leaves (the readiness check itself is one), and a program that
    # connects during the reset, on a busy machine, is refused.
    Xvfb "$display" -screen 0 "$1x24" -nolisten tcp -noreset >>"$xvfb_log" 2>&1 &
    xvfb_pid=$!
    # A busy machine may take a while; a server that died, or took another
    # program's display number, is not waited for.
    for _ in $(seq 1 150); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      if DISPLAY=$display xdpyinfo >/dev/null 2>&1; then
        export DISPLAY=$display
        return 0
      fi
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=''
    echo "--- no answer from Xvfb on $display" >>"$xvfb_log"
  done
  echo "FAIL: the X server did not start"
  exit 1
}

# Shows the server's log when the test failed (any status but 0 and 77, the
# skip), and whether the server was still running.
xvfb_report() {
  local status=$1
  [ "$status" -eq 0 ] || [ "$status" -eq 77 ] || [ -z "$xvfb_log" ] || [ ! -s "$xvfb_log" ] || {
    echo "--- the X server's log (${DISPLAY:-no display}):"
    cat "$xvfb_log"
    if [ -n "${xvfb_pid:-}" ] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "--- the X server is no longer running"
    fi
  }
}
