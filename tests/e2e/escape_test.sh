#!/usr/bin/env bash
# Escape held for a few frames ends the game with exit code 0.
source "$(dirname "$0")/lib.sh"
e2e_need_assets
e2e_setup
e2e_start
e2e_wait_window
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended by itself"
e2e_hold_key Escape 6
e2e_wait_exit 5
[ "$GAME_STATUS" = 0 ] || e2e_fail "exit code $GAME_STATUS after Escape"
echo "PASS: Escape ends the game with 0"
