#!/usr/bin/env bash
# A chain of two calls the mascot up with a message. The deep-start program lays out a
# few blocks and the first piece's colours when the game starts (see deep_start.cpp);
# the piece, dropped straight down, completes a line across columns 4-6, whose clear lets
# a block fall and complete a second line across columns 2-4. Then the mascot rises at
# x 530 to y 393 with its bubble and a random message, shows it, and sinks away.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/flows_lib.sh"
flows_init chain_mascot
flows_start_deep chain
e2e_wait_window

B00=$GRP/B-00.gd
under=$FLOWS_PLAY_UNDER
empty7=$(printf '.%.0s' $(seq 56))

flows_wait_sprite 10 title 430 80 "$GRP/M-01.gd" 0 0 174 30 255 "$GRP/T-01.gd"
flows_press z
flows_wait_sprite 5 prompt 420 240 "$under" 420 240 220 240 255 "$under"
[ "$(flows_piece "$FLOWS_SHOT")" = 1021 ] || e2e_fail "the preview shows $(flows_piece "$FLOWS_SHOT"), not 1021"
field=$(flows_field "$FLOWS_SHOT")
[ "${field:56}" = "..........1..00." ] || e2e_fail "the prepared field reads ${field:56}"
flows_press z

flows_wait_sprite 6 spawn 160 0 "$B00" 50 31 50 19
xdotool keydown Down
flows_wait_cells 5 landed 012345 3,0 4,0 3,1 4,1
xdotool keyup Down
landed=$FLOWS_SHOT

# Step 1, colour 0 across columns 4-6; step 2, colour 1 across columns 2-4; then the
# mascot on its way up, and at the top with its bubble, which comes the frame after the
# mascot gets there. All is watched for first and checked afterwards, since it is over
# in a few seconds. The bubble is compared around the message written in it and left of
# where the mascot stands over it.
G15=$GRP/G-15.gd
G16=$GRP/G-16.gd
steps=("4,0 5,0 6,0" "2,0 3,0 4,0")
for step in 1 2; do
  # shellcheck disable=SC2086
  flows_wait_cells 3 "lit$step" abcdefABCDEF ${steps[$((step - 1))]}
  # shellcheck disable=SC2086
  flows_wait_cells 3 "burst$step" '*' ${steps[$((step - 1))]}
done
flows_wait_sprite 3 mascot-rising 530 403:473:10 "$G16" 0 0 84 87
rising=$FLOWS_SHOT
flows_wait_sprite 3 mascot 440 320 "$G15" 0 0 90 16
shown=$FLOWS_SHOT

[ "$(flows_field "$landed")" = "$empty7...21.....11000." ] || e2e_fail "the field after the drop reads $(flows_field "$landed")"
before=$(flows_score "$landed")
[ "$before" = 00000018 ] || e2e_fail "the score after the drop shows $before"
echo "PASS: the piece dropped onto the floor of columns 3-4, 18 points"
for step in 1 2; do
  score=$(flows_score "$FLOWS_SHOTS/$FLOWS_NAME-burst$step.png")
  want=$(printf '%08d' $((10#$before + 300 * step * (step + 1) / 2)))
  [ "$score" = "$want" ] || e2e_fail "chain step $step: the score shows $score, not $want"
  echo "PASS: chain step $step clears ${steps[$((step - 1))]}: lit, burst, score $score"
done
# Row 8 aside, where the next piece may be on its way down by now.
field=$(flows_field "$shown")
[ "${field:8}" = "${empty7:8}...........2...." ] || e2e_fail "the field after the chain reads $field"
[ "$(flows_level "$shown")" = 02 ] || e2e_fail "the level shows $(flows_level "$shown") after 6 blocks"

flows_expect_sprite "$rising" "no bubble while rising" 440 320 "$under" 440 320 90 73 255 "$under"
flows_expect_sprite "$shown" "bubble, left" 440 336 "$G15" 0 16 16 45
flows_expect_sprite "$shown" "bubble, bottom" 440 381 "$G15" 0 61 90 23
flows_expect_sprite "$shown" "mascot at the top" 530 393 "$G16" 0 0 84 87
frames=()
for x in 82 164 246; do
  for y in 0 45 90 135 180; do
    [ "$x,$y" = 246,180 ] || frames+=("$x,$y")
  done
done
message=$(flows_tool which "$shown" 456 336 82 45 "$GRP/G-15B.gd" 255 - "${frames[@]}")
[ "$message" -ge 0 ] || e2e_fail "the bubble shows none of the fourteen random messages"
bonus=$(flows_tool which "$shown" 456 336 82 45 "$GRP/G-15B.gd" 255 - 0,0 0,45 0,90 0,135 0,180)
[ "$bonus" = -1 ] || e2e_fail "the bubble shows bonus message $bonus"
echo "PASS: the mascot rose to (530, 393) with the bubble and random message ${frames[$message]}"

# It shows for 101 frames, then sinks out of sight, taking the bubble.
flows_wait_sprite 5 mascot-gone 530 393 "$under" 530 393 84 87 255 "$under"
flows_expect_sprite "$FLOWS_SHOT" "bubble gone" 440 320 "$under" 440 320 113 84 255 "$under"
echo "PASS: the mascot sank away with its bubble"

e2e_hold_key Escape 6
e2e_wait_exit 5
[ "$GAME_STATUS" = 0 ] || e2e_fail "exit code $GAME_STATUS after Escape"
