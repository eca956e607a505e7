#!/usr/bin/env bash
# The game under Wayland: a private headless weston, and the start-up, play
# and over-the-window widget tests run against it as a Wayland client.
#
#   wayland_smoke_test.sh SHELL_TESTS DESKTOP_TESTS
set -euo pipefail
shell_tests=$1 desktop_tests=$2

command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
ls "$plugins"/platforms/libqwayland-generic.* >/dev/null 2>&1 ||
  { echo "SKIP: Qt's Wayland platform (qt6-wayland) is not installed"; exit 77; }

work=$(mktemp -d)
weston_pid=''
cleanup() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
  [ -n "$weston_pid" ] && wait "$weston_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/run" "$work/home"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run HOME=$work/home
socket=quonder-test-$$
unset DISPLAY WAYLAND_DISPLAY
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --no-config \
  --log="$work/weston.log" >/dev/null 2>&1 &
weston_pid=$!
for _ in $(seq 1 100); do
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || { cat "$work/weston.log"; echo "FAIL: weston did not start"; exit 1; }
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { cat "$work/weston.log"; echo "FAIL: no Wayland socket"; exit 1; }

export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
# A headless weston has no seat. Qt 6.4's Wayland input context then follows
# a null input device when a line edit paints its cursor (about every other
# run of the player-name dialog); a real desktop always has a seat. The
# compose input context asks no seat for anything.
export QT_IM_MODULE=compose
# The window appears, a deal flies, closing writes the settings file; and
# every dialog and notice opens over the main window.
"$shell_tests" --gtest_brief=1 --gtest_filter='Startup*.*:Leaving.*:MatchTest.*:Notices.*'
"$desktop_tests" --gtest_brief=1
echo "the game runs under Wayland"
