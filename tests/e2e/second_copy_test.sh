#!/usr/bin/env bash
# A second copy started in the same run directory ends at once with 0, opening no window;
# a copy in another directory runs beside the first.
source "$(dirname "$0")/lib.sh"
e2e_setup

# While the run directory is held, a copy there ends at once.
exec 9>"$E2E_DIR/plumbrick.lock"
flock -n 9 || e2e_fail "cannot hold the lock file"
e2e_start
e2e_wait_exit 2
[ "$GAME_STATUS" = 0 ] || e2e_fail "a copy in a held directory ended with $GAME_STATUS"
[ -z "$(xdotool search --name '^Plumbrick$' 2>/dev/null || true)" ] || e2e_fail "it opened a window"

# Meanwhile a copy in another directory starts as usual.
other=$(mktemp -d "${TMPDIR:-/tmp}/plumbrick-e2e.XXXXXX")
trap 'rm -rf "$other"; e2e_cleanup' EXIT
cp -r "$PLUMBRICK_RUN_DIR/." "$other/"
rm -f "$other/plumbrick.lock"
e2e_start "$other"
e2e_wait_window
echo "PASS: held directory: 0 at once; another directory: a window"

# With the assets the real first copy holds the directory itself.
if [ -d "$PLUMBRICK_RUN_DIR/GRP" ]; then
  first=$GAME_PID
  sleep 1
  kill -0 "$first" 2>/dev/null || e2e_fail "the first copy ended by itself"
  e2e_start "$other"
  e2e_wait_exit 2
  [ "$GAME_STATUS" = 0 ] || e2e_fail "the second copy ended with $GAME_STATUS"
  kill -0 "$first" 2>/dev/null || e2e_fail "the first copy ended with the second"
  GAME_PID=$first
  echo "PASS: a second copy beside a running one ends at once with 0"
fi
