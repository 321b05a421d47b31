#!/usr/bin/env bash
# No audio device: SDL's audio driver cannot start (a driver that does not exist), or
# writes the sound away (SDL's disk driver). Either way the game runs silent: a game from
# the title through its intro and pieces to its game over and back to the title, then
# Escape and 0, without a crash. Without a driver no sound file is even opened.
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
faults_need_tools
faults_work_dir
faults_x_server
export SDL_DISKAUDIOFILE=/dev/null

# Down held all through, and Confirm now and then: it starts the intro, turns the pieces,
# and at the game over returns to the title.
silent_game=("${to_play[@]}" down:Down tap:z slow:open:GRP/T-01.gd up:Down)

for driver in no-such-driver disk; do
  dir=$FAULTS_WORK/$driver
  faults_scratch "$dir"
  FAULTS_AUDIO=$driver faults_launch "$dir" ./plumbrick
  faults_run_steps "${silent_game[@]}" || e2e_fail "$driver: the game ended with $GAME_STATUS"
  faults_finish
  faults_crashed && e2e_fail "$driver: crashed: exit status $GAME_STATUS"
  [ "$GAME_STATUS" = 0 ] || e2e_fail "$driver: Escape ended the game with $GAME_STATUS"
  if [ "$driver" = no-such-driver ] && grep -q '"sound/' "$TRACE"; then
    e2e_fail "$driver: sound files were opened: $(grep -o '"sound/[^"]*"' "$TRACE" | sort -u | tr '\n' ' ')"
  fi
  echo "PASS: audio driver $driver: a whole game to its game over, silent, then 0"
done
