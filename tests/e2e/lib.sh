# Shared steps of the end-to-end tests: sourced by every *_test.sh here.
# Each test runs the real game in a scratch copy of the run directory (the game rewrites
# its image files while loading them), under Xvfb with no window manager.
#
#   e2e_setup             scratch copy of $PLUMBRICK_RUN_DIR in $E2E_DIR, cleaned up at exit
#   e2e_need_assets       skip the test (exit 77) when the run directory has no GRP/
#   e2e_start [DIR]       start the game in DIR (default $E2E_DIR): $GAME_PID, $GAME_ERR
#   e2e_wait_window       wait for its window: $GAME_WIN
#   e2e_hold_key KEY N    hold a key (an xdotool name) for about N frames
#   e2e_wait_exit SECS    wait for the game to end: $GAME_STATUS
#   e2e_screenshot FILE   the whole screen as PNG
#   e2e_pixel FILE X Y    "R G B" of the pixel at (X, Y) of the game's client area
#   e2e_cpu_ticks PID     CPU time used so far, in clock ticks
#   e2e_fail MESSAGE      end the test as failed

set -euo pipefail

E2E_FRAME_SECONDS=0.0167
E2E_SKIP=77

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "${GAME_ERR:-}" ] && [ -s "$GAME_ERR" ]; then
    echo "--- the game's stderr:" >&2
    cat "$GAME_ERR" >&2
  fi
  exit 1
}

e2e_cleanup() {
  if [ -n "${GAME_PID:-}" ] && kill -0 "$GAME_PID" 2>/dev/null; then
    kill "$GAME_PID" 2>/dev/null || true
    # A game hung inside a library may not answer SIGTERM.
    for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
  fi
  if [ -n "${E2E_DIR:-}" ]; then rm -rf "$E2E_DIR"; fi
}

e2e_setup() {
  [ -n "${PLUMBRICK_RUN_DIR:-}" ] || e2e_fail "PLUMBRICK_RUN_DIR is not set"
  [ -x "$PLUMBRICK_RUN_DIR/plumbrick" ] || e2e_fail "no game at $PLUMBRICK_RUN_DIR/plumbrick"
  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/plumbrick-e2e.XXXXXX")
  trap e2e_cleanup EXIT
  cp -r "$PLUMBRICK_RUN_DIR/." "$E2E_DIR/"
  rm -f "$E2E_DIR/plumbrick.lock"
}

e2e_need_assets() {
  if [ ! -d "$PLUMBRICK_RUN_DIR/GRP" ]; then
    echo "SKIP: no GRP/ in $PLUMBRICK_RUN_DIR (the assets are not generated)"
    exit $E2E_SKIP
  fi
}

e2e_start() {
  local dir=${1:-$E2E_DIR}
  GAME_ERR="$dir/stderr.txt"
  # Sound is the layer tests' business; here it must neither depend on nor wait for a card.
  (cd "$dir" && exec env SDL_AUDIODRIVER=dummy ./plumbrick >"$dir/stdout.txt" 2>"$GAME_ERR") &
  GAME_PID=$!
}

e2e_wait_window() {
  local i
  GAME_WIN=""
  for i in $(seq 500); do
    GAME_WIN=$(xdotool search --pid "$GAME_PID" --name '^Plumbrick$' 2>/dev/null | head -n 1 || true)
    if [ -n "$GAME_WIN" ]; then
      xdotool windowfocus "$GAME_WIN" 2>/dev/null || true
      return 0
    fi
    kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended before its window was seen"
    sleep 0.01
  done
  e2e_fail "no window captioned Plumbrick within 5 seconds"
}

e2e_hold_key() {
  local key=$1 frames=$2
  xdotool keydown "$key"
  sleep "$(awk -v n="$frames" -v f="$E2E_FRAME_SECONDS" 'BEGIN { print n * f + 0.05 }')"
  xdotool keyup "$key"
}

e2e_wait_exit() {
  local seconds=$1 i
  for i in $(seq $((seconds * 50))); do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      GAME_STATUS=0
      wait "$GAME_PID" || GAME_STATUS=$?
      GAME_PID=""
      return 0
    fi
    sleep 0.02
  done
  e2e_fail "the game still runs after $seconds seconds"
}

e2e_screenshot() {
  xwd -root -silent | xwdtopnm 2>/dev/null | pamdepth 255 | pnmtopng >"$1"
}

e2e_pixel() {
  local file=$1 x=$2 y=$3 left top
  left=$(xwininfo -id "$GAME_WIN" | awk '/Absolute upper-left X/ { print $4 }')
  top=$(xwininfo -id "$GAME_WIN" | awk '/Absolute upper-left Y/ { print $4 }')
  pngtopnm "$file" | pamcut -left $((left + x)) -top $((top + y)) -width 1 -height 1 |
    pnmtoplainpnm | awk 'NR > 3 { printf "%s%s", sep, $0; sep = " " } END { print "" }' | tr -s ' '
}

e2e_cpu_ticks() {
  # utime and stime: fields 14 and 15 of /proc/PID/stat (the name, field 2, has no spaces here).
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}
