#!/usr/bin/env bash
# Whole-process figures of the game under Xvfb, each beside the same figure of
# an empty SDL window (bench/empty_window: clears and presents at 60 Hz) taken
# in the same run:
#   - CPU per second, as a share of one core, over 10 s on the title and over
#     10 s of play (driven with xdotool), and of the empty window over 10 s;
#     target: the game at most 1.5 x the empty window;
#   - peak resident memory (/usr/bin/time -v, and VmHWM from /proc); target:
#     under 40 MB.
# Both under the renderer SDL picks for itself and under SDL's software path
# (SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0). Sound goes to
# SDL's dummy driver, so no sound card is needed.
#
#   tools/measure-process.sh [BUILD_DIR]     (default: build; MEASURE_SECONDS=10)
#
# Needs Xvfb, xdotool and /usr/bin/time (setup.sh installs them). Not a test:
# it prints the figures and whether each meets its target.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${MEASURE_SECONDS:-10}
game_dir=$build/run
reference=$build/bench/empty_window
ticks_per_second=$(getconf CLK_TCK)

for tool in Xvfb xdotool /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "measure-process: $tool is missing (run ./setup.sh)" >&2; exit 1; }
done
if [ ! -x "$game_dir/plumbrick" ] || [ ! -d "$game_dir/GRP" ] || [ ! -x "$reference" ]; then
  cmake --build "$build" --target plumbrick plumbrick_assets empty_window >/dev/null
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/plumbrick-measure.XXXXXX")
xvfb_pid=""
cleanup() {
  for pid in $(jobs -p); do kill "$pid" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# A display of our own: the first free number from 90 on.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.02; done
export DISPLAY=":$display" SDL_AUDIODRIVER=dummy

# The game rewrites its masked images while loading them: it runs on a copy.
cp -r "$game_dir/." "$scratch/run/"
rm -f "$scratch/run/plumbrick.lock"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
now() { date +%s.%N; }

# Share of one core that each of the given processes used over the next
# `seconds`: "process xserver".
cpu_share() {
  local pid=$1 t0 w0 x0 t1 w1 x1
  t0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$xvfb_pid"); w0=$(now)
  sleep "$seconds"
  t1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$xvfb_pid"); w1=$(now)
  awk -v t="$((t1 - t0))" -v x="$((x1 - x0))" -v w0="$w0" -v w1="$w1" -v hz="$ticks_per_second" \
    'BEGIN { printf "%.4f %.4f\n", t / hz / (w1 - w0), x / hz / (w1 - w0) }'
}

child_of() {
  local parent=$1 pid=""
  for _ in $(seq 200); do
    pid=$(pgrep -P "$parent" | head -n 1 || true)
    [ -n "$pid" ] && { echo "$pid"; return 0; }
    sleep 0.01
  done
  return 1
}

max_rss_kb() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"; }
# The peak and what is resident now, from /proc: "hwm=KB anon=KB file=KB".
memory_kb() {
  awk '/^VmHWM/ { h = $2 } /^RssAnon/ { a = $2 } /^RssFile/ { f = $2 }
       END { printf "hwm=%s anon=%s file=%s", h, a, f }' "/proc/$1/status"
}

# Escape ends the game; one that is still there after 10 s is stopped.
end_game() {
  local pid=$1 gone=""
  xdotool keydown Escape
  for _ in $(seq 500); do kill -0 "$pid" 2>/dev/null || { gone=1; break; }; sleep 0.02; done
  xdotool keyup Escape  # or the next program would start with it held
  [ -n "$gone" ] && return 0
  kill "$pid" 2>/dev/null || true
  echo "escape-ignored"
}

# The game reads the keyboard once a frame: a key is held for a few frames.
press() { xdotool keydown "$1"; sleep 0.06; xdotool keyup "$1"; sleep 0.03; }

# Random play: pieces spread over the field by sideways moves and turns,
# each then dropped with Down, now and then a sweep.
drive_play() {
  local keys=(Left Right Left Right z x a)
  while true; do
    local n=$((RANDOM % 4)) key=${keys[$((RANDOM % 2))]}
    for _ in $(seq 0 $n); do press "$key"; done
    press "${keys[$((2 + RANDOM % 5))]}"
    xdotool keydown Down; sleep 0.9; xdotool keyup Down
    sleep 0.2
  done
}

results=$scratch/results.txt
: >"$results"

measure_config() {
  local config=$1
  shift
  local env_args=("$@")

  # The yardstick.
  /usr/bin/time -v -o "$scratch/ref.time" env "${env_args[@]}" "$reference" $((seconds + 2)) \
    2>"$scratch/ref.err" &
  local time_pid=$!
  local ref_pid
  ref_pid=$(child_of "$time_pid")
  sleep 1
  local ref_cpu
  ref_cpu=$(cpu_share "$ref_pid")
  wait "$time_pid"
  local renderer
  renderer=$(sed -n 's/^empty_window: renderer //p' "$scratch/ref.err")
  echo "$config empty ${ref_cpu} $(max_rss_kb "$scratch/ref.time") $renderer" >>"$results"

  # The game: the title, then play.
  (cd "$scratch/run" && exec /usr/bin/time -v -o "$scratch/game.time" env "${env_args[@]}" ./plumbrick \
    >"$scratch/game.out" 2>"$scratch/game.err") &
  time_pid=$!
  local game_pid win
  game_pid=$(child_of "$time_pid")
  win=$(timeout 20 xdotool search --sync --pid "$game_pid" --name "^Plumbrick$" | head -n 1)
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  sleep 1.5  # the boot step's calibration, and the title settling
  local title_cpu
  title_cpu=$(cpu_share "$game_pid")
  press z; sleep 0.2; press z  # start a game, then its intro
  sleep 3.5                                 # the intro, to the first piece
  drive_play &
  local driver=$!
  local play_cpu
  play_cpu=$(cpu_share "$game_pid")
  kill "$driver" 2>/dev/null || true
  wait "$driver" 2>/dev/null || true
  xdotool keyup Down 2>/dev/null || true
  local memory ended
  memory=$(memory_kb "$game_pid")
  ended=$(end_game "$game_pid")
  wait "$time_pid" || true
  local rss
  rss=$(max_rss_kb "$scratch/game.time")
  echo "$config title ${title_cpu} ${rss} ${memory} ${ended}" >>"$results"
  echo "$config play ${play_cpu} ${rss} ${memory} ${ended}" >>"$results"
}

# Set but empty, the two variables keep the layer's own hints out, so SDL picks.
measure_config sdl-picks SDL_RENDER_DRIVER= SDL_FRAMEBUFFER_ACCELERATION=
measure_config software SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0

echo "Whole process under Xvfb, ${seconds} s each; CPU as a share of one core (X server beside it)."
awk '
  $2 == "empty" { ref[$1] = $3 }
  {
    ratio = ref[$1] > 0 ? $3 / ref[$1] : 0
    rss = $5 / 1024
    cpu_ok = ($2 == "empty") ? "" : (ratio <= 1.5 ? "meets 1.5x" : "MISSES 1.5x")
    rss_ok = ($2 == "empty") ? "" : (rss < 40 ? "meets 40 MB" : "MISSES 40 MB")
    extra = ""
    for (i = 6; i <= NF; i++) extra = extra " " $i
    printf "%-10s %-6s cpu %6.2f%%  x server %6.2f%%  ratio %5.2f %-12s peak RSS %6.1f MB %-13s%s\n",
           $1, $2, 100 * $3, 100 * $4, ratio, cpu_ok, rss, rss_ok, ($2 == "empty") ? " renderer" extra : extra
  }' "$results"
