#!/usr/bin/env bash
# A picture whose loss the game cannot play without ends the run with exit code 1 and
# the file named on stderr: at start-up (the title's menu) and at the start of a game
# (the intro's letters). The pictures it did load are left as they were.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/flows_lib.sh"
flows_init missing_asset

# The title's menu: the first frame loads the title and the run ends before a second.
rm "$E2E_DIR/GRP/M-01.gd"
e2e_start
e2e_wait_window
e2e_wait_exit 10
[ "$GAME_STATUS" = 1 ] || e2e_fail "exit code $GAME_STATUS without GRP/M-01.gd"
grep -qF 'M-01.gd' "$GAME_ERR" || e2e_fail "stderr does not name M-01.gd: '$(cat "$GAME_ERR")'"
[ "$(grep -c 'cannot load' "$GAME_ERR")" = 1 ] || e2e_fail "stderr names more than the one file: '$(cat "$GAME_ERR")'"
# The title picture was loaded in that frame, and is stored as it was found.
[ "$(head -c 2 "$E2E_DIR/GRP/T-01.gd")" = "  " ] || e2e_fail "T-01.gd no longer begins with two spaces"
cmp -s "$E2E_DIR/GRP/T-01.gd" "$GRP/T-01.gd" || e2e_fail "T-01.gd was changed"
echo "PASS: without GRP/M-01.gd: a window, then exit code 1 naming the file"

# The intro's letters: the title shows, and the Confirm that starts a game ends the run.
cp "$GRP/M-01.gd" "$E2E_DIR/GRP/M-01.gd"
rm "$E2E_DIR/GRP/G-08.gd"
rm -f "$E2E_DIR/plumbrick.lock"
e2e_start
e2e_wait_window
flows_wait_sprite 10 title 430 80 "$GRP/M-01.gd" 0 0 174 30 255 "$GRP/T-01.gd"
flows_press z
e2e_wait_exit 10
[ "$GAME_STATUS" = 1 ] || e2e_fail "exit code $GAME_STATUS without GRP/G-08.gd"
grep -qF 'G-08.gd' "$GAME_ERR" || e2e_fail "stderr does not name G-08.gd: '$(cat "$GAME_ERR")'"
echo "PASS: without GRP/G-08.gd: the title, then exit code 1 at the start of a game, naming the file"
