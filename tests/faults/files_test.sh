#!/usr/bin/env bash
# Each picture, sound and tune, in turn, gone, cut to half, and overwritten with random
# bytes (behind the two spaces of a masked picture), in a scratch run directory; the real
# game is driven the shortest way to the load of that file and a step beyond. Then one of
# the game's paths must follow, and no other:
#   - a picture whose load is tested ends the game after that frame with a non-zero code,
#     naming the file on stderr (a half file may still decode, as the decoder decides, and
#     then the game goes on);
#   - any other picture, and every sound and tune: the game goes on (it reaches the next
#     step of the way) and Escape ends it with 0;
# never a crash, and afterwards every asset file holds exactly the bytes it held before.
# The ending's files are reached through the deep-start program (the real game with a
# field laid out for a game over at level 99). The cases run side by side, each worker
# with an X server of its own: FAULTS_JOBS of them (default: half the cores, at most 8).
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
faults_need_tools
[ -x "${PLUMBRICK_DAMAGE:-}" ] || e2e_fail "no damage tool at '${PLUMBRICK_DAMAGE:-}'"
[ -x "${PLUMBRICK_DEEP_START:-}" ] || e2e_fail "no deep-start program at '${PLUMBRICK_DEEP_START:-}'"

# file, the way to its load, and whether a failure of that load ends the game (1).
cases_table="
GRP/T-01.gd title 1
GRP/M-01.gd title 1
GRP/G-11.gd title 0
GRP/G-12.gd title 0
GRP/BG-01.gd play 1
GRP/G-01b.gd play 1
GRP/B-00.gd play 1
GRP/G-02.gd play 1
GRP/G-03.gd play 1
GRP/G-15.gd play 0
GRP/G-15B.gd play 0
GRP/G-16.gd play 0
GRP/G-08.gd play 1
GRP/G-09.gd play 0
GRP/G-10.gd play 0
GRP/G-13.gd play 0
GRP/G-14.gd play 0
GRP/B-04.gd play 0
GRP/G-06.gd play 0
GRP/B-03.gd play 1
GRP/BG-02.gd play 0
GRP/BG-03.gd play 0
GRP/BG-04.gd play 0
GRP/BG-05.gd play 0
GRP/BG-06.gd play 0
GRP/P-01.gd records 1
GRP/P-02.gd records 1
GRP/E-01.gd ending 1
GRP/E-02.gd ending 0
GRP/E-03.gd ending 0
GRP/E-04.gd ending 0
GRP/E-05.gd ending 0
GRP/E-06.gd ending 0
sound/07.wav title 0
sound/ren1.wav play 0
sound/ren2.wav play 0
sound/ren3.wav play 0
sound/ren4.wav play 0
sound/ren5.wav play 0
sound/ren6.wav play 0
sound/intro1.wav piece 0
sound/intro2.wav piece 0
sound/intro3.wav piece 0
sound/intro4.wav piece 0
sound/intro5.wav piece 0
sound/intro6.wav piece 0
sound/01.mid piece 0
sound/01.wav piece 0
sound/02.wav piece 0
sound/03.wav piece 0
sound/10.wav piece 0
sound/09.wav gameover 0
sound/11.wav ending 0
sound/02.mid ending 0
"
# Not reached by a short game, and so only by the layer's fault cases (fault_tests):
# 06.wav (a bonus message or the all-clear), 08.wav (a joypad's input toggle) and the
# chain steps ren7.wav to ren30.wav.

cases=()
while read -r file route tested; do
  [ -n "$file" ] || continue
  for damage in missing half random; do cases+=("$file $route $tested $damage"); done
done <<<"$cases_table"
if [ -n "${FAULTS_ONLY:-}" ]; then  # e.g. FAULTS_ONLY=GRP/T-01.gd for one file's cases
  only=()
  for c in "${cases[@]}"; do [[ $c == "$FAULTS_ONLY "* ]] && only+=("$c"); done
  cases=("${only[@]}")
fi

# One case, in a subshell of its own: the lines it prints are its verdict.
run_case() {
  local dir=$1 file=$2 route=$3 tested=$4 damage=$5 expected ended=0 name
  local -n steps="route_$route"
  trap faults_stop EXIT
  "$PLUMBRICK_DAMAGE" "$dir/$file" "$damage" || e2e_fail "cannot damage $file"
  expected=$(faults_hashes "$dir")
  local program=./plumbrick
  [ "$route" = ending ] && program=$PLUMBRICK_DEEP_START
  [ "$route" = ending ] && program="$program ending"
  # shellcheck disable=SC2086
  faults_launch "$dir" $program
  faults_run_steps "${steps[@]}" || ended=1
  [ "$ended" = 1 ] || faults_finish
  faults_crashed && e2e_fail "crashed: exit status $GAME_STATUS"
  faults_opened "$file" || e2e_fail "the game never came to $file"
  name=$(basename "$file")
  if [ "$ended" = 1 ]; then
    [ "$tested" = 1 ] || e2e_fail "the game ended by itself (status $GAME_STATUS) over a file it can do without"
    [ "$GAME_STATUS" != 0 ] || e2e_fail "the game ended with 0 over a tested picture"
    grep -qF "$name" "$GAME_ERR" || e2e_fail "stderr does not name $name"
    verdict="ended with $GAME_STATUS, naming the file"
  else
    [ "$GAME_STATUS" = 0 ] || e2e_fail "Escape ended the game with $GAME_STATUS"
    [ "$tested" = 0 ] || [ "$damage" = half ] || e2e_fail "went on without a tested picture"
    ! grep -q 'cannot load' "$GAME_ERR" || e2e_fail "stderr: $(cat "$GAME_ERR")"
    verdict="went on"
    [ "$tested" = 1 ] && verdict="decoded in part and went on"
  fi
  [ "$(faults_hashes "$dir")" = "$expected" ] ||
    e2e_fail "the asset files changed: $(diff <(echo "$expected") <(faults_hashes "$dir") | grep '^[<>]' | head -n 4)"
  echo "PASS: $verdict"
}

run_worker() {
  local worker=$1 jobs=$2 dir c rc
  dir=$FAULTS_WORK/w$worker/run
  faults_scratch "$dir"
  faults_x_server
  for ((c = worker; c < ${#cases[@]}; c += jobs)); do
    rc=0
    # shellcheck disable=SC2086
    (run_case "$dir" ${cases[c]}) >"$FAULTS_WORK/case-$c.log" 2>&1 || rc=$?
    echo "$rc" >"$FAULTS_WORK/case-$c.rc"
    cp -r "$PLUMBRICK_RUN_DIR/GRP" "$PLUMBRICK_RUN_DIR/sound" "$dir/"
  done
  kill "$FAULTS_X_PID" 2>/dev/null || true
  wait "$FAULTS_X_PID" 2>/dev/null || true
}

faults_work_dir
jobs=${FAULTS_JOBS:-$(($(nproc) / 2))}
[ "$jobs" -ge 1 ] || jobs=1
[ "$jobs" -le 8 ] || jobs=8
[ "$jobs" -le "${#cases[@]}" ] || jobs=${#cases[@]}
workers=()
for ((w = 0; w < jobs; w++)); do
  run_worker "$w" "$jobs" &
  workers+=($!)
done
for pid in "${workers[@]}"; do wait "$pid" || true; done

failed=0
for ((c = 0; c < ${#cases[@]}; c++)); do
  read -r file route tested damage <<<"${cases[c]}"
  rc=$(cat "$FAULTS_WORK/case-$c.rc" 2>/dev/null || echo "?")
  if [ "$rc" = 0 ]; then
    echo "$file $damage ($route): $(grep '^PASS' "$FAULTS_WORK/case-$c.log")"
  else
    failed=$((failed + 1))
    echo "$file $damage ($route): FAILED"
    sed 's/^/    /' "$FAULTS_WORK/case-$c.log"
  fi
done
echo "${#cases[@]} cases, $failed failed"
[ "$failed" = 0 ]
