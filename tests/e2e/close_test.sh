#!/usr/bin/env bash
# Closing the window (the message a window manager's close button sends) ends the game with 0.
source "$(dirname "$0")/lib.sh"
e2e_need_assets
[ -x "${PLUMBRICK_XCLOSE:-}" ] || e2e_fail "PLUMBRICK_XCLOSE does not name the close helper"
e2e_setup
e2e_start
e2e_wait_window
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended by itself"
"$PLUMBRICK_XCLOSE" "$GAME_WIN"
e2e_wait_exit 5
[ "$GAME_STATUS" = 0 ] || e2e_fail "exit code $GAME_STATUS after the window was closed"
echo "PASS: closing the window ends the game with 0"
