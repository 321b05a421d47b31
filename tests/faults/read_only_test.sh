#!/usr/bin/env bash
# The run directory read-only: no masked picture can be opened for update, so the
# title's first, tested load fails and the game ends with a non-zero code naming that
# file, without a crash, and every file stays as it was. Root may write anywhere, so as
# root the game runs as nobody.
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
faults_need_tools
faults_work_dir
faults_x_server

dir=$FAULTS_WORK/run
faults_scratch "$dir"
before=$(faults_hashes "$dir")
chmod -R a-w "$dir"
chmod a+rx "$FAULTS_WORK"
as_player=()
if [ "$(id -u)" = 0 ]; then
  as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  # shellcheck disable=SC2016
  "${as_player[@]}" sh -c 'exec 3>>"$1"' - "$dir/GRP/T-01.gd" 2>/dev/null &&
    e2e_fail "nobody may still write into the run directory"
fi

# The traces go beside the directory, which is read-only.
faults_launch "$dir" "${as_player[@]}" ./plumbrick
faults_window
faults_wait_end "$FAULTS_STEP_SECONDS" || e2e_fail "the game went on"
faults_opened GRP/T-01.gd || e2e_fail "the game never came to GRP/T-01.gd"
faults_crashed && e2e_fail "crashed: exit status $GAME_STATUS"
[ "$GAME_STATUS" != 0 ] || e2e_fail "the game ended with 0"
grep -qF "T-01.gd" "$GAME_ERR" || e2e_fail "stderr does not name T-01.gd: '$(cat "$GAME_ERR")'"
[ "$(faults_hashes "$dir")" = "$before" ] || e2e_fail "a file of the read-only directory changed"
echo "PASS: read-only: exit code $GAME_STATUS naming T-01.gd, every file as it was"
