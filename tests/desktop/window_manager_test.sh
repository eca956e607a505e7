#!/usr/bin/env bash
# The dialogs under a real window manager: a private Xvfb server with
# openbox, and the window-manager widget test run against it.
#
#   window_manager_test.sh WINDOW_MANAGER_TESTS
set -euo pipefail
tests=$1

for tool in Xvfb openbox; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid='' wm_pid=''
cleanup() {
  local status=$?
  ! declare -F xvfb_report >/dev/null || xvfb_report "$status"
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/../x_server.sh"
start_xvfb 1024x768
# Without a window manager first: nothing but the game hands the focus back.
QT_QPA_PLATFORM=xcb "$tests" --gtest_brief=1 --gtest_filter='GameFileDialogOnX.*'
mkdir -p "$work/home"
HOME=$work/home openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
# openbox is up once it has named itself on the root window.
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { cat "$work/openbox.log"; echo "FAIL: openbox did not start"; exit 1; }

QT_QPA_PLATFORM=xcb QUONDER_WM=openbox "$tests" --gtest_brief=1
echo "dialogs behave under openbox"
