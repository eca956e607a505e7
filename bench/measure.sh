#!/usr/bin/env bash
# Measures the game as a desktop program beside a bare Qt window of the same
# size: time to the first visible window (median of 7 starts), resident
# memory once shown, CPU while idle for 10 s, CPU while the first deal of a
# match flies; then the engine and flight benchmarks.
#
#   bash bench/measure.sh [build folder, default build]
#
# Needs Xvfb, xdotool and xwininfo (scripts/setup.sh installs them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'kill "${xvfb:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT

# The game and a bare window, built alike.
cmake --build "$build" -j"$(nproc)" --target quonder engine_bench flight_bench >/dev/null
g++ -O2 -fPIC -std=c++17 "$root/bench/desktop/bare_window.cpp" -o "$work/bare" \
  $(pkg-config --cflags --libs Qt6Widgets)
# The game runs from a copy of its program folder so its settings stay put.
cp -r "$build/program" "$work/program"

display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display QT_QPA_PLATFORM=xcb
sleep 1

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now() { date +%s.%N; }
# Waits until a viewable window with the title appears.
wait_window() {
  local title=$1
  for _ in $(seq 1 4000); do
    if xwininfo -root -tree 2>/dev/null | grep -F "\"$title" >/dev/null; then
      local id
      id=$(xdotool search --onlyvisible --name "^$title" 2>/dev/null | head -1 || true)
      [ -n "$id" ] && { echo "$id"; return 0; }
    fi
    sleep 0.002
  done
  return 1
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

measure() {  # name, command, title
  local name=$1 cmd=$2 title=$3 starts=() pid rss idle0 idle1 t0 t1
  for _ in 1 2 3 4 5 6 7; do
    t0=$(now)
    $cmd >/dev/null 2>&1 &
    pid=$!
    wait_window "$title" >/dev/null
    t1=$(now)
    starts+=("$(echo "($t1 - $t0) * 1000" | bc -l)")
    kill "$pid"; wait "$pid" 2>/dev/null || true
  done
  local start_ms
  start_ms=$(printf '%s\n' "${starts[@]}" | median)
  $cmd >/dev/null 2>&1 &
  pid=$!
  local win
  win=$(wait_window "$title")
  sleep 1
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  idle0=$(cpu_ticks "$pid"); sleep 10; idle1=$(cpu_ticks "$pid")
  local deal="-"
  if [ "$name" = quonder ]; then
    xdotool windowfocus --sync "$win"
    xdotool key ctrl+n
    sleep 0.5
    local d0 t2
    d0=$(cpu_ticks "$pid"); t0=$(now)
    xdotool key Return
    # The first deal: twelve flights and four pauses, about 4.2 s.
    sleep 4.5
    t2=$(now); d1=$(cpu_ticks "$pid")
    deal=$(echo "($d1 - $d0) / $ticks / ($t2 - $t0) * 100" | bc -l | xargs printf '%.1f%%')
  fi
  kill "$pid"; wait "$pid" 2>/dev/null || true
  printf '%-8s %10.0f ms %10.1f MB %14.2f%% %12s\n' "$name" "$start_ms" "$(echo "$rss / 1024" | bc -l)" \
    "$(echo "($idle1 - $idle0) / $ticks / 10 * 100" | bc -l)" "$deal"
}

printf '%-8s %13s %13s %15s %12s\n' program "start-up" memory "CPU idle 10 s" "CPU deal"
measure bare "$work/bare" "Bare window"
measure quonder "$work/program/quonder" "Quonder - "
echo
"$build/bench/engine/engine_bench" --benchmark_min_time=1 2>/dev/null | tail -n +4
"$build/bench/flight/flight_bench" --benchmark_filter='/50000' 2>/dev/null | tail -n +4
