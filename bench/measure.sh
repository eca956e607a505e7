#!/usr/bin/env bash
# Measures the game as a desktop program beside a bare Qt window of the same
# size, in one run on one X server:
#   - start-up: from starting the program to its window being mapped, the
#     median of 7 starts, and the processor time used by then (median), once
#     with no sound server and once with a PulseAudio server running (a null
#     sink of its own, as a desktop has one);
#   - resident memory once shown, and CPU while idle for 10 s;
#   - CPU while the first deal of a match flies: Ctrl+N, then from Return
#     (the target dialog's OK) over the next 3.5 s;
# then the engine and flight benchmarks.
#
#   bash bench/measure.sh [build folder, default build]
#
# Needs Xvfb, xdotool, libx11-dev and pulseaudio (scripts/setup.sh installs
# them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
cleanup() {
  for pid in ${pulse:-} ${xvfb:-}; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The game and a bare window, built alike, and the watcher of window maps.
cmake --build "$build" -j"$(nproc)" --target quonder engine_bench flight_bench >/dev/null
g++ -O2 -fPIC -std=c++17 "$root/bench/desktop/bare_window.cpp" -o "$work/bare" \
  $(pkg-config --cflags --libs Qt6Widgets)
gcc -O2 "$root/bench/desktop/map_watch.c" -o "$work/map_watch" -lX11
# The game runs from a copy of its program folder so its settings stay put.
cp -r "$build/program" "$work/program"
game="$work/program/quonder"

display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$work/runtime"
# Sound clients never start a server of their own; without one they find none.
printf 'autospawn = no\n' > "$work/client.conf"
export PULSE_CLIENTCONFIG="$work/client.conf" PULSE_SERVER="unix:$work/no-server"
sleep 1

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# Processor time of a process, all threads, in milliseconds.
cpu_ms() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.1f", s / 1e6}'; }
now() { date +%s.%N; }
wait_window() {  # title: prints the window id once it is viewable
  for _ in $(seq 1 2000); do
    xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -1 | grep . && return 0
    sleep 0.01
  done
  return 1
}

# Seven starts of each program, taken in turns so that both see the same
# machine; prints "bare_ms bare_cpu game_ms game_cpu" (medians).
startups() {
  local bare_ms=() bare_cpu=() game_ms=() game_cpu=() ms cpu
  for _ in 1 2 3 4 5 6 7; do
    read -r ms cpu < <("$work/map_watch" "Bare window" "$work/bare" 2>/dev/null)
    bare_ms+=("$ms"); bare_cpu+=("$cpu")
    read -r ms cpu < <("$work/map_watch" "Quonder - " "$game" 2>/dev/null)
    game_ms+=("$ms"); game_cpu+=("$cpu")
  done
  echo "$(printf '%s\n' "${bare_ms[@]}" | median) $(printf '%s\n' "${bare_cpu[@]}" | median)" \
    "$(printf '%s\n' "${game_ms[@]}" | median) $(printf '%s\n' "${game_cpu[@]}" | median)"
}

# Memory once shown and CPU idle for 10 s; for the game also the first deal.
steady() {  # command, title
  local pid win rss idle0 idle1 deal="-"
  # An empty table at each start: the match the last run's end kept would
  # come back and ask before a new one.
  rm -f "$work/program"/KeptGame*.qnd
  $1 >/dev/null 2>&1 &
  pid=$!
  win=$(wait_window "$2")
  sleep 1
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  idle0=$(cpu_ms "$pid"); sleep 10; idle1=$(cpu_ms "$pid")
  if [ "$1" = "$game" ]; then
    xdotool windowfocus --sync "$win"
    local d0 d1 t0 t1
    xdotool key ctrl+n
    sleep 0.5
    d0=$(cpu_ms "$pid"); t0=$(now)
    xdotool key Return
    # The first deal: twelve flights and four pauses.
    sleep 3.5
    d1=$(cpu_ms "$pid"); t1=$(now)
    deal=$(echo "($d1 - $d0) / 10 / ($t1 - $t0)" | bc -l | xargs printf '%.1f%%')
  fi
  kill "$pid"; wait "$pid" 2>/dev/null || true
  printf '%.1f MB  %.2f%%  %s' "$(echo "$rss / 1024" | bc -l)" "$(echo "($idle1 - $idle0) / 100" | bc -l)" \
    "$deal"
}

read -r quiet_bare quiet_bare_cpu quiet_game quiet_game_cpu < <(startups)

# A sound server of our own, as on a desktop: a null sink, its own socket.
mkdir "$work/pulse"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=no \
  --load="module-null-sink" \
  --load="module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1" \
  >/dev/null 2>&1 &
pulse=$!
export PULSE_SERVER="unix:$work/pulse/native"
for _ in $(seq 1 100); do [ -S "$work/pulse/native" ] && break; sleep 0.05; done
read -r sound_bare sound_bare_cpu sound_game sound_game_cpu < <(startups)
sound_deal=$(steady "$game" "Quonder - " | awk '{print $NF}')
kill "$pulse"; wait "$pulse" 2>/dev/null || true
unset pulse
export PULSE_SERVER="unix:$work/no-server"

bare_steady=$(steady "$work/bare" "Bare window")
game_steady=$(steady "$game" "Quonder - ")

ratio() { echo "$1 / $2" | bc -l | xargs printf '%.2fx'; }
echo "start-up: ms to the window mapped / processor ms by then (medians of 7)"
printf '%-10s %28s %28s\n' program "no sound server" "PulseAudio running"
printf '%-10s %12.0f ms %9.0f ms cpu %12.0f ms %9.0f ms cpu\n' bare "$quiet_bare" "$quiet_bare_cpu" \
  "$sound_bare" "$sound_bare_cpu"
printf '%-10s %12.0f ms %9.0f ms cpu %12.0f ms %9.0f ms cpu\n' quonder "$quiet_game" "$quiet_game_cpu" \
  "$sound_game" "$sound_game_cpu"
printf '%-10s %15s %+10.0f ms cpu %15s %+10.0f ms cpu\n' "game/bare" "$(ratio "$quiet_game" "$quiet_bare")" \
  "$(echo "$quiet_game_cpu - $quiet_bare_cpu" | bc -l)" "$(ratio "$sound_game" "$sound_bare")" \
  "$(echo "$sound_game_cpu - $sound_bare_cpu" | bc -l)"
echo
echo "once shown: memory, CPU idle 10 s, CPU while the first deal flies (no server / server)"
printf '%-10s %s\n' bare "$bare_steady"
printf '%-10s %s / %s\n' quonder "$game_steady" "$sound_deal"
echo
"$build/bench/engine/engine_bench" --benchmark_min_time=1 2>/dev/null | tail -n +4
"$build/bench/flight/flight_bench" --benchmark_filter='/50000' 2>/dev/null | tail -n +4
