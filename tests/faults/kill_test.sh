#!/usr/bin/env bash
# kill -9 in the middle of a scene's load, at the worst moment: a masked picture holds "BM"
# between the loader's two writes, and the game is killed as it opens the file to put the
# two spaces back (strace delivers the SIGKILL). The next start in the same directory
# still loads every picture of that scene, the damaged one included, goes on past it, and
# leaves every file exactly as it was before the kill.
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
faults_need_tools
faults_work_dir
faults_x_server
original=$(cd "$PLUMBRICK_RUN_DIR" && faults_hashes .)

# FILE, its scene, and the steps that lead to that scene's load.
kill_while_loading() {
  local file=$1 scene=$2
  shift 2
  local dir=$FAULTS_WORK/$scene when=6
  local -n route="route_$scene"
  faults_scratch "$dir"
  # A masked picture's load opens it three times: to write "BM", to decode it, and to
  # write the spaces back. The title's last picture, G-12.gd, opened three times first,
  # marks the title as up.
  [ "$file" = GRP/T-01.gd ] && when=3
  FAULTS_STRACE="-P GRP/G-12.gd -P $file -e inject=openat:signal=KILL:when=$when" \
    faults_launch "$dir" ./plumbrick
  faults_run_steps "$@" open:never-opened && e2e_fail "$file: the game was not killed"
  faults_opened "$file" || e2e_fail "$file: the game never came to it"
  [ "$GAME_STATUS" = 137 ] || e2e_fail "$file: the game ended with $GAME_STATUS, not by SIGKILL"
  [ "$(head -c 2 "$dir/$file")" = BM ] || e2e_fail "$file: killed, yet it does not hold BM"

  faults_launch "$dir" ./plumbrick
  faults_run_steps "${route[@]}" || e2e_fail "$file: the next start ended with $GAME_STATUS"
  faults_finish
  faults_crashed && e2e_fail "$file: the next start crashed: exit status $GAME_STATUS"
  [ "$GAME_STATUS" = 0 ] || e2e_fail "$file: Escape ended the next start with $GAME_STATUS"
  [ "$(faults_hashes "$dir")" = "$original" ] || e2e_fail "$file: the files differ from before the kill"
  echo "PASS: killed while loading $file ($scene): the next start loads it and goes on, every file as before"
}

kill_while_loading GRP/T-01.gd title
kill_while_loading GRP/B-00.gd play "${to_title[@]}" tap:z
kill_while_loading GRP/P-01.gd records "${to_title[@]}" key:Down key:Down key:Down key:z
