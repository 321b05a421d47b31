#!/usr/bin/env bash
# A game over at level 99 leads to the ending. The deep-start program starts the game at
# level 99 with both spawn columns full (see deep_start.cpp), so its first piece rests
# above the field and ends it: the banner shows its level-99 frame, and Z opens the
# ending. There the band scrolls, Z does nothing at first, the walker comes in, the first
# picture fades in, and Z, once the ending's clock has passed 50, returns to the title.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/flows_lib.sh"
flows_init ending
flows_start_deep ending
e2e_wait_window

under=$FLOWS_PLAY_UNDER
E01=$GRP/E-01.gd

flows_wait_sprite 10 title 430 80 "$GRP/M-01.gd" 0 0 174 30 255 "$GRP/T-01.gd"
flows_press z
flows_wait_sprite 5 prompt 420 240 "$under" 420 240 220 240 255 "$under"
[ "$(flows_level "$FLOWS_SHOT")" = 99 ] || e2e_fail "the level shows $(flows_level "$FLOWS_SHOT")"
field=$(flows_field "$FLOWS_SHOT")
# Rows 8 to 6 and 3 to 0 (the prompt stands over rows 5 and 4): 0 and 1 alternating.
want=""
for r in 8 7 6 3 2 1 0; do want+="...$((r % 2))$(((r + 1) % 2))..."; done
[ "${field:0:24}${field:40}" = "$want" ] || e2e_fail "the prepared field reads $field"
flows_press z

# The first piece rests on the full columns and ends the game.
flows_wait_sprite 10 gameover 125 200 "$GRP/G-06.gd" 0 46 389 46
! flows_tool sprite "$FLOWS_SHOT" 125 200 "$GRP/G-06.gd" 0 0 389 46 >/dev/null ||
  e2e_fail "the banner shows the plain game-over frame at level 99"
[ "$(flows_level "$FLOWS_SHOT")" = 99 ] || e2e_fail "the level shows $(flows_level "$FLOWS_SHOT") at the game over"
echo "PASS: level 99 tops out: the banner shows its level-99 frame"

flows_press z
# The ending's picture wherever nothing stands on it: the walker waits off the left edge.
flows_wait_sprite 5 ending-start 0 0 "$E01" 0 0 640 370 255 "$E01"
start=$FLOWS_SHOT
flows_expect_sprite "$start" "ending background under the band" 0 420 "$E01" 0 420 640 60 255 "$E01"
# The band: tiles abutting, scrolled by one pixel a frame; each stretch of 250 pixels
# holds the left edge of one.
for i in 0 1 2; do
  flows_expect_sprite "$start" "band tile $i" $((250 * i - 250)):$((250 * i)):1 370 "$GRP/E-02.gd" 0 0 250 50 255 "$E01"
done
flows_press z
flows_tool grab "$GAME_WIN" "$E2E_DIR/still.png"
flows_expect_sprite "$E2E_DIR/still.png" "the ending after an early Z" 0 0 "$E01" 0 0 640 370 255 "$E01"
moved=$(flows_tool differ "$start" "$E2E_DIR/still.png" 0 370 640 50)
[ "$moved" -gt 0 ] || e2e_fail "the band did not move"
echo "PASS: Z at level 99 opens the ending; the band scrolls; an early Z does nothing"

# The walker comes in from the left from count 40 (frame 400) and stops at x 381 on
# frame 930. Its walk is short beside a loaded machine's screen grabs, so the test
# waits for where it stops: opaque, with its first picture of the cycle.
flows_wait_sprite 25 ending-walker 381 201 "$GRP/E-03.gd" 0 0 150 170 255 "$E01"
echo "PASS: the walker walks in and stops"

# The first picture is fully shown from frame 1253.
flows_wait_sprite 20 ending-picture 130 100 "$GRP/E-04.gd" 0 0 153 134
flows_expect_sprite "$FLOWS_SHOT" "background beside the picture" 0 0 "$E01" 0 0 130 200 255 "$E01"
echo "PASS: the first picture fades in"

flows_press z
flows_wait_sprite 5 title-after 430 80 "$GRP/M-01.gd" 0 0 174 30 255 "$GRP/T-01.gd"
echo "PASS: Z returns to the title"

e2e_hold_key Escape 6
e2e_wait_exit 5
[ "$GAME_STATUS" = 0 ] || e2e_fail "exit code $GAME_STATUS after Escape"
