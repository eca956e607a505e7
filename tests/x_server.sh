# Sourced by the tests that need a real X display. start_xvfb SIZE starts a
# private Xvfb server of that size (say 800x600) on a display number of its
# own, exports DISPLAY, sets xvfb_pid and waits until the server answers.
# The caller kills $xvfb_pid when done; its log is $work/xvfb.log.
start_xvfb() {
  local n display=''
  # The first free display number from a random start.
  for _ in $(seq 1 50); do
    n=$((200 + RANDOM % 300))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=:$n; break; }
  done
  [ -n "$display" ] || { echo "FAIL: no free display number"; exit 1; }
  Xvfb "$display" -screen 0 "$1x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
}
