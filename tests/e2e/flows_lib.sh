# Shared steps of the flow tests, sourced after lib.sh: they play the game through its
# window and look at what it shows with screen_tool, comparing the screen with the game's
# own pictures. Screenshots worth a look are kept in the build tree's e2e-shots/.
#
#   flows_init NAME         skip without assets; scratch run directory; shots NAME-*.png
#   flows_start_deep STORY  the deep-start program (chain or ending) instead of the game
#   flows_tool ARGS...      screen_tool
#   flows_shot LABEL        keep the window as it is now: $FLOWS_SHOT
#   flows_press KEY [N]     hold a key for N frames (3), then leave it up for as long
#   flows_alive             fail unless the game still runs
#   flows_wait_sprite SECS LABEL X Y SHEET SX SY W H [OPACITY [UNDER]]
#                           wait until that frame is shown there; keeps the shot
#   flows_wait_cells SECS LABEL CHARS C,R...
#                           wait until each field cell named is of a class in CHARS
#   flows_expect_sprite SHOT WHAT X Y SHEET SX SY W H [OPACITY [UNDER]]
#   flows_digits SHOT SHEET W H X,Y...   the digits shown at those places
#   flows_score SHOT, flows_level SHOT   the play screen's score and level
#   flows_field SHOT        the field's cells, row 8 first, as one line of 72 classes
#   flows_piece SHOT        the colours of the preview: bottom-left, bottom-right, top-left, top-right
#
# Field classes (screen_tool field): 0-5 a block of that colour, a-f lit for clearing,
# A-F about to vanish, . nothing, * anything else (an effect, a piece on its way down).

flows_init() {
  e2e_need_assets
  [ -x "${PLUMBRICK_SCREEN_TOOL:-}" ] || e2e_fail "no screen tool at '${PLUMBRICK_SCREEN_TOOL:-}'"
  e2e_setup
  FLOWS_NAME=$1
  GRP=$PLUMBRICK_RUN_DIR/GRP
  FLOWS_SHOTS=$(dirname "$PLUMBRICK_RUN_DIR")/e2e-shots
  mkdir -p "$FLOWS_SHOTS"
  rm -f "$FLOWS_SHOTS/$FLOWS_NAME"-*.png
  # Under the field: the play background with the translucent field frame over it.
  FLOWS_PLAY_UNDER=$E2E_DIR/play-under.png
  flows_tool compose "$FLOWS_PLAY_UNDER" "$GRP/BG-01.gd" "$GRP/G-01b.gd" 115
}

flows_start_deep() {
  [ -x "${PLUMBRICK_DEEP_START:-}" ] || e2e_fail "no deep-start program at '${PLUMBRICK_DEEP_START:-}'"
  GAME_ERR="$E2E_DIR/stderr.txt"
  (cd "$E2E_DIR" && exec env SDL_AUDIODRIVER=dummy "$PLUMBRICK_DEEP_START" "$1" >"$E2E_DIR/stdout.txt" 2>"$GAME_ERR") &
  GAME_PID=$!
}

flows_tool() {
  "$PLUMBRICK_SCREEN_TOOL" "$@"
}

flows_shot() {
  FLOWS_SHOT=$FLOWS_SHOTS/$FLOWS_NAME-$1.png
  flows_tool grab "$GAME_WIN" "$FLOWS_SHOT" || e2e_fail "cannot grab the window"
}

flows_press() {
  local key=$1 frames=${2:-3} pause
  pause=$(awk -v n="$frames" -v f="$E2E_FRAME_SECONDS" 'BEGIN { print n * f }')
  xdotool keydown "$key"
  sleep "$pause"
  xdotool keyup "$key"
  sleep "$pause"
}

flows_alive() {
  kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended by itself"
}

flows_wait_sprite() {
  local seconds=$1 label=$2
  shift 2
  flows_alive
  FLOWS_SHOT=$FLOWS_SHOTS/$FLOWS_NAME-$label.png
  flows_tool watch "$GAME_WIN" "$seconds" "$FLOWS_SHOT" sprite "$@" ||
    e2e_fail "$label: not shown within $seconds s (see $FLOWS_SHOT)"
}

flows_wait_cells() {
  local seconds=$1 label=$2 classes=$3
  shift 3
  flows_alive
  FLOWS_SHOT=$FLOWS_SHOTS/$FLOWS_NAME-$label.png
  flows_tool watch "$GAME_WIN" "$seconds" "$FLOWS_SHOT" cells "$GRP/B-00.gd" "$FLOWS_PLAY_UNDER" "$classes" "$@" ||
    e2e_fail "$label: cells $* not of '$classes' within $seconds s (see $FLOWS_SHOT)"
}

flows_expect_sprite() {
  local shot=$1 what=$2 said
  shift 2
  said=$(flows_tool sprite "$shot" "$@") || e2e_fail "$what: $said (in $shot)"
}

flows_digits() {
  flows_tool digits "$@"
}

flows_score() {
  flows_digits "$1" "$GRP/G-02.gd" 20 23 440,150 462,150 484,150 506,150 528,150 550,150 572,150 594,150
}

flows_level() {
  flows_digits "$1" "$GRP/G-03.gd" 30 35 520,190 552,190
}

flows_field() {
  flows_tool field "$1" "$GRP/B-00.gd" "$FLOWS_PLAY_UNDER" | tr -d '\n'
}

flows_piece() {
  local shot=$1 at colours=""
  for at in "450 70" "500 70" "450 20" "500 20"; do
    # shellcheck disable=SC2086
    colours+=$(flows_tool which "$shot" $at 50 50 "$GRP/B-00.gd" 255 - 0,0 50,0 100,0 150,0 200,0 250,0)
  done
  echo "$colours"
}
