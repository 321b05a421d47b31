# Shared steps of the fault scripts, sourced after tests/e2e/lib.sh. A case runs the
# real game in a scratch copy of the run directory under strace, which shows every file
# the game opens and when: a case waits for the game to reach a file rather than for a
# time, and knows afterwards that the load it damaged was really made. LeakSanitizer
# cannot run under a tracer, so traced runs leave leaks to the other tests.
#
#   faults_need_tools            skip (77) without strace
#   faults_work_dir              $FAULTS_WORK, a scratch directory; at exit the game and the
#                                X server are stopped and it is removed
#   faults_x_server              an Xvfb of this shell's own ($DISPLAY); -displayfd, so
#                                several run side by side without racing for a number
#   faults_scratch DIR           DIR: a copy of $PLUMBRICK_RUN_DIR
#   faults_hashes DIR            "hash  file" of every file under DIR/GRP and DIR/sound
#   faults_launch DIR PROG ARGS  PROG under strace in DIR: $GAME_PID, $GAME_ERR, $TRACE;
#                                $FAULTS_STRACE: options in place of --seccomp-bpf (which
#                                speeds tracing up, but lets no fault be injected)
#   faults_run_steps STEPS...    drive the game: "open:FILE" waits until the game has
#                                opened FILE (GRP/T-01.gd) since the step before
#                                ("slow:open:" four times as long), "key:K" presses K,
#                                "tap:K" presses K now and then until the next open,
#                                "down:K" and "up:K" hold and let go; returns 1 once the
#                                game has ended by itself (then $GAME_STATUS). The routes
#                                below are such steps, from the start to each scene.
#   faults_finish                Escape, and the end of the game: $GAME_STATUS
#   faults_wait_end SECS         true once the game has ended by itself ($GAME_STATUS)
#   faults_stop                  ends a game still running (a failed case)
#   faults_crashed               true if the game died of a signal or a sanitizer spoke
#   faults_opened FILE           true if the game tried to open FILE at all

FAULTS_STEP_SECONDS=${FAULTS_STEP_SECONDS:-20}

# The ways to the game's loads, from its start, as steps of faults_run_steps. Keys are
# tapped until what they lead to is seen, so that a busy machine that misses a press
# does not lose the way; every extra press lands where it does nothing.
to_title=(open:GRP/G-12.gd)
route_title=("${to_title[@]}" tap:Down open:sound/07.wav tap:Up open:sound/07.wav)
to_play=("${to_title[@]}" tap:z open:GRP/BG-06.gd)
route_play=("${to_play[@]}" tap:z open:sound/intro1.wav)
route_records=("${to_title[@]}" tap:Down open:sound/07.wav tap:Down open:sound/07.wav tap:Down open:sound/07.wav
  tap:z open:GRP/P-02.gd tap:x open:GRP/T-01.gd)
to_piece=("${to_play[@]}" tap:z open:sound/intro1.wav open:sound/intro2.wav open:sound/intro3.wav
  open:sound/intro4.wav open:sound/intro5.wav open:sound/intro6.wav open:sound/01.mid)
route_piece=("${to_piece[@]}" tap:z open:sound/01.wav tap:Left open:sound/02.wav tap:a open:sound/10.wav
  down:Down open:sound/03.wav up:Down tap:Left open:sound/02.wav)
# Down held from the first piece on piles the pieces up until one stays above the field.
route_gameover=("${to_piece[@]}" down:Down slow:open:sound/09.wav up:Down tap:z open:GRP/T-01.gd)
# The deep start's game ends with its first piece, at level 99; Confirm, the ending; after
# its first 50 counts, Confirm again, the title.
route_ending=("${to_piece[@]}" down:Down open:sound/11.wav up:Down tap:z open:GRP/E-06.gd tap:z open:GRP/T-01.gd)

FAULTS_SCREEN="-screen 0 1024x768x24"

faults_need_tools() {
  e2e_need_assets
  if ! command -v strace >/dev/null; then
    echo "SKIP: strace is missing (run ./setup.sh)"
    exit $E2E_SKIP
  fi
}

faults_work_dir() {
  FAULTS_WORK=$(mktemp -d "${TMPDIR:-/tmp}/plumbrick-faults.XXXXXX")
  trap faults_cleanup EXIT
}

faults_cleanup() {
  faults_stop
  if [ -n "${FAULTS_X_PID:-}" ]; then
    kill "$FAULTS_X_PID" 2>/dev/null || true
    wait "$FAULTS_X_PID" 2>/dev/null || true
  fi
  chmod -R u+w "$FAULTS_WORK" 2>/dev/null || true
  rm -rf "$FAULTS_WORK"
}

faults_x_server() {
  local fd_file i
  fd_file=$(mktemp "${TMPDIR:-/tmp}/plumbrick-faults-x.XXXXXX")
  # shellcheck disable=SC2086
  Xvfb -displayfd 3 $FAULTS_SCREEN -nolisten tcp -noreset 3>"$fd_file" 2>/dev/null &
  FAULTS_X_PID=$!
  for i in $(seq 500); do
    [ -s "$fd_file" ] && break
    sleep 0.01
  done
  export DISPLAY=":$(head -n 1 "$fd_file")"
  rm -f "$fd_file"
  [ "$DISPLAY" != ":" ] || e2e_fail "Xvfb did not start"
}

faults_scratch() {
  mkdir -p "$1"
  cp -r "$PLUMBRICK_RUN_DIR/." "$1/"
  rm -f "$1/plumbrick.lock"
}

faults_hashes() {
  (cd "$1" && find GRP sound -type f -print0 | sort -z | xargs -0 sha256sum)
}

faults_launch() {
  local dir=$1
  shift
  GAME_ERR=$dir.stderr
  TRACE=$dir.trace
  : >"$TRACE"
  # Sound goes to SDL's dummy driver unless the case says otherwise.
  # shellcheck disable=SC2086
  (cd "$dir" && exec env SDL_AUDIODRIVER="${FAULTS_AUDIO:-dummy}" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -f -qq -e trace=openat ${FAULTS_STRACE:---seccomp-bpf} -o "$TRACE" "$@" >"$dir.stdout" 2>"$GAME_ERR") &
  GAME_PID=$!
  FAULTS_SEEN=0
}

faults_alive() {
  kill -0 "$GAME_PID" 2>/dev/null
}

# The game has ended: its status, once.
faults_reap() {
  GAME_STATUS=0
  wait "$GAME_PID" 2>/dev/null || GAME_STATUS=$?
  GAME_PID=""
}

# Waits up to SECS until FILE is opened after the trace's first $FAULTS_SEEN lines,
# pressing TAP now and then if given; 1 if the game ends first.
faults_wait_open() {
  local file=$1 seconds=$2 tap=$3 i line
  for i in $(seq $((seconds * 50))); do
    line=$(tail -n +$((FAULTS_SEEN + 1)) "$TRACE" | grep -n -m 1 -F "\"$file\"" | cut -d: -f1 || true)
    if [ -n "$line" ]; then
      FAULTS_SEEN=$((FAULTS_SEEN + line))
      return 0
    fi
    if ! faults_alive; then
      faults_reap
      return 1
    fi
    if [ -n "$tap" ] && [ $((i % 25)) = 1 ]; then e2e_hold_key "$tap" 3; fi
    sleep 0.02
  done
  e2e_fail "the game did not open $file within $seconds s"
}

faults_window() {
  local i win
  for i in $(seq $((FAULTS_STEP_SECONDS * 50))); do
    win=$(xdotool search --name '^Plumbrick$' 2>/dev/null | head -n 1 || true)
    if [ -n "$win" ]; then
      xdotool windowfocus "$win" 2>/dev/null || true
      return 0
    fi
    faults_alive || return 0
    sleep 0.02
  done
  e2e_fail "no window within $FAULTS_STEP_SECONDS s"
}

faults_run_steps() {
  local step tap=""
  faults_window
  for step in "$@"; do
    case $step in
      open:*)
        faults_wait_open "${step#open:}" "$FAULTS_STEP_SECONDS" "$tap" || return 1
        tap=""
        ;;
      slow:open:*)
        faults_wait_open "${step#slow:open:}" $((FAULTS_STEP_SECONDS * 4)) "$tap" || return 1
        tap=""
        ;;
      key:*)
        # Up as long as down: the game acts on a key only after a frame without it.
        faults_alive && e2e_hold_key "${step#key:}" 6
        sleep 0.1
        ;;
      tap:*) tap=${step#tap:} ;;
      down:*) faults_alive && xdotool keydown "${step#down:}" ;;
      up:*) xdotool keyup "${step#up:}" ;;
      *) e2e_fail "unknown step $step" ;;
    esac
  done
}

faults_finish() {
  local i
  e2e_hold_key Escape 6
  for i in $(seq $((FAULTS_STEP_SECONDS * 50))); do
    if ! faults_alive; then
      faults_reap
      return 0
    fi
    sleep 0.02
  done
  e2e_fail "the game still runs $FAULTS_STEP_SECONDS s after Escape"
}

# strace leaves its tracee running when it is stopped itself, so the game is ended by
# its own id, the one that heads the trace's lines.
faults_stop() {
  local game
  [ -n "${GAME_PID:-}" ] || return 0
  game=$(head -n 1 "$TRACE" 2>/dev/null | cut -d' ' -f1)
  [ -n "$game" ] && kill -9 "$game" 2>/dev/null
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
}

faults_wait_end() {
  local i
  for i in $(seq $(($1 * 50))); do
    if ! faults_alive; then
      faults_reap
      return 0
    fi
    sleep 0.02
  done
  return 1
}

faults_crashed() {
  [ "$GAME_STATUS" -ge 128 ] || grep -qE 'ERROR: AddressSanitizer|runtime error:|Sanitizer' "$GAME_ERR"
}

faults_opened() {
  grep -qF "\"$1\"" "$TRACE"
}
