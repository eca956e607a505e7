#!/usr/bin/env bash
# The keys 1 to 4 of the top row play hand positions 1 to 4 under every
# keyboard layout and shift state; the keypad plays nothing. Real key
# events from a private Xvfb server, the layout switched with setxkbmap.
#
#   layout_keys_test.sh KEY_PROBE PROGRAM_FOLDER
set -euo pipefail
probe=$1 program=$2

for tool in Xvfb xdotool setxkbmap; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid='' probe_pid=''
cleanup() {
  local status=$?
  ! declare -F xvfb_report >/dev/null || xvfb_report "$status"
  [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/../x_server.sh"
start_xvfb 640x600
export QT_QPA_PLATFORM=xcb

"$probe" "$program" >"$work/keys.txt" 2>"$work/probe.log" &
probe_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Quonder key probe$' | head -1)
[ -n "$window" ] || { cat "$work/probe.log"; echo "FAIL: the window did not appear"; exit 1; }
# No window manager: the keyboard goes where we put the focus.
xdotool windowfocus --sync "$window"

# Presses one key (an X keycode, with modifiers) and prints the probe's
# line for it: "SCANCODE TEXT_IN_HEX HAND".
press() {
  local before
  before=$(wc -l <"$work/keys.txt")
  xdotool key --clearmodifiers "$1"
  for _ in $(seq 1 100); do
    [ "$(wc -l <"$work/keys.txt")" -gt "$before" ] && break
    sleep 0.05
  done
  sed -n "$((before + 1))p" "$work/keys.txt"
}

# Layout, variant, then what the keys 1 to 4 type without and with Shift
# (UTF-8 in hex): the texts prove the layout is the one in use.
layouts=(
  "us  -     31 32 33 34         21 40 23 24"
  "fr  -     26 c3a9 22 27       31 32 33 34"
  "de  -     31 32 33 34         21 22 c2a7 24"
  "cz  -     2b c49b c5a1 c48d   31 32 33 34"
  "sk  -     2b c4be c5a1 c48d   31 32 33 34"
  "rs  latin 31 32 33 34         21 22 23 24"
)
failures=0
for row in "${layouts[@]}"; do
  read -r layout variant t1 t2 t3 t4 s1 s2 s3 s4 <<<"$row"
  if [ "$variant" = - ]; then setxkbmap -layout "$layout"; else setxkbmap -layout "$layout" -variant "$variant"; fi
  plain=("$t1" "$t2" "$t3" "$t4")
  shifted=("$s1" "$s2" "$s3" "$s4")
  for n in 1 2 3 4; do
    keycode=$((9 + n))  # the top row's 1 to 4 on every PC keyboard
    for mods in "" shift+; do
      want=${plain[n - 1]}
      [ -n "$mods" ] && want=${shifted[n - 1]}
      got=$(press "$mods$keycode")
      if [ "$got" != "$keycode $want $n" ]; then
        echo "FAIL $layout $variant: ${mods}key $n gave '$got', wanted '$keycode $want $n'"
        failures=$((failures + 1))
      fi
    done
  done
  # The keypad's 1 to 4 (keycodes 87, 88, 89, 83) choose nothing.
  for keycode in 87 88 89 83; do
    got=$(press "$keycode")
    if [ "${got##* }" != 0 ] || [ "${got%% *}" != "$keycode" ]; then
      echo "FAIL $layout $variant: keypad key $keycode gave '$got'"
      failures=$((failures + 1))
    fi
  done
  echo "$layout $variant: checked"
done
[ "$failures" -eq 0 ] || { echo "$failures key(s) wrong"; exit 1; }
echo "keys 1 to 4 play under every layout"
