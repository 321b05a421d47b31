#!/usr/bin/env bash
# A game from the title: Z starts it on its pulsing prompt, Z there runs the intro (the
# letters one by one, the picture dropping in), and the first piece, with the colours the
# preview showed, enters above the spawn columns; it moves left and right, and with Down
# held it drops to the floor, scoring a point a step, while the preview shows the next.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/flows_lib.sh"
flows_init game_start
e2e_start
e2e_wait_window

B00=$GRP/B-00.gd
G08=$GRP/G-08.gd
under=$FLOWS_PLAY_UNDER

flows_wait_sprite 10 title 430 80 "$GRP/M-01.gd" 0 0 174 30 255 "$GRP/T-01.gd"
flows_press z
# The panel side of the play screen, where nothing is drawn over the background.
flows_wait_sprite 5 prompt 420 240 "$under" 420 240 220 240 255 "$under"
prompt=$FLOWS_SHOT
[ "$(flows_score "$prompt")" = 00000000 ] || e2e_fail "the score shows $(flows_score "$prompt")"
[ "$(flows_level "$prompt")" = 01 ] || e2e_fail "the level shows $(flows_level "$prompt")"
flows_expect_sprite "$prompt" "level label" 467 191 "$GRP/G-14.gd" 0 0 47 33
first=$(flows_piece "$prompt")
[[ $first =~ ^[0-3]{4}$ ]] || e2e_fail "the preview shows '$first', not four colours from 0 to 3"
# Below the prompt the field is empty.
field=$(flows_field "$prompt")
[ "${field:40}" = "$(printf '.%.0s' $(seq 32))" ] || e2e_fail "rows 3 to 0 are not empty: ${field:40}"
echo "PASS: Z on START: the prompt, score 00000000, level 01, first piece $first in the preview"

# No letter before the Confirm (the prompt stands over the middle three).
for i in 0 4; do
  x=$((93 + 47 * i))
  flows_expect_sprite "$prompt" "no letter $((i + 1)) yet" "$x" 195 "$under" "$x" 195 47 52 255 "$under"
done
# From here on the game runs on its own time: what is seen is kept and checked later.
flows_press z
flows_wait_sprite 3 intro-letter1 93 195 "$G08" 0 0 47 52
letter1=$FLOWS_SHOT
# The picture at rest on top of the five letters.
flows_wait_sprite 5 intro-ready 160 56 "$GRP/G-09.gd" 0 0 97 139
ready=$FLOWS_SHOT

# The first piece: its lower blocks' bottom 19 rows show at the top of columns 3 and 4.
# It is moved at once, before it takes its first step; the checks come afterwards.
p0=${first:0:1} p1=${first:1:1}
flows_wait_sprite 6 spawn 160 0 "$B00" $((50 * p0)) 31 50 19
spawn=$FLOWS_SHOT

# Left once, then right twice: columns 4 and 5. The piece may take a step meanwhile.
steps=-31:419:25
flows_press Left
flows_wait_sprite 2 left 110 $steps "$B00" $((50 * p0)) 0 50 50
flows_press Right
flows_press Right
flows_wait_sprite 2 right 210 $steps "$B00" $((50 * p0)) 0 50 50
right=$FLOWS_SHOT
xdotool keydown Down

flows_wait_cells 5 landed 012345 4,0 5,0 4,1 5,1
xdotool keyup Down
landed=$FLOWS_SHOT

for i in 2 3 4; do
  x=$((93 + 47 * i))
  flows_expect_sprite "$letter1" "letter $((i + 1)) still hidden" "$x" 195 "$under" "$x" 195 47 52 255 "$under"
done
for i in 0 1 2 3 4; do
  flows_expect_sprite "$ready" "letter $((i + 1))" $((93 + 47 * i)) 195 "$G08" $((47 * i)) 0 47 52
done
echo "PASS: the intro shows letter 1 alone first, then all five with the picture resting on them"

flows_expect_sprite "$spawn" "bottom-right block at spawn" 210 0 "$B00" $((50 * p1)) 31 50 19
for i in 0 1 2 3 4; do
  x=$((93 + 47 * i))
  flows_expect_sprite "$spawn" "letter $((i + 1)) gone" "$x" 195 "$under" "$x" 195 47 52 255 "$under"
done
second=$(flows_piece "$spawn")
[[ $second =~ ^[0-3]{4}$ ]] || e2e_fail "the preview shows '$second' after the spawn"
flows_expect_sprite "$right" "bottom-right block in column 5" 260 $steps "$B00" $((50 * p1)) 0 50 50
echo "PASS: after the intro piece $first enters above columns 3-4 and moves; the preview shows $second"

field=$(flows_field "$landed")
want="$(printf '.%.0s' $(seq 56))....${first:2:2}......${first:0:2}.."
[ "$field" = "$want" ] || e2e_fail "the field reads $field, not $want"
flows_expect_sprite "$landed" "blocks over the field frame" 210 369 "$B00" $((50 * ${first:2:1})) 0 50 50
[ "$(flows_piece "$landed")" = "$second" ] || e2e_fail "the preview changed while the piece fell"
# A step a frame pair with Down held: 18 of them from above the field to the floor; the
# piece may take its first step before Down is seen on a slow machine.
score=$(flows_score "$landed")
[ "$score" = 00000018 ] || [ "$score" = 00000017 ] || e2e_fail "the score shows $score after a drop of 18 steps"
echo "PASS: the piece dropped to the floor of columns 4-5 with Down; score $score"

# The next piece enters with the colours that the preview showed (column 3 was empty).
flows_wait_sprite 5 next 160 $steps "$B00" $((50 * ${second:0:1})) 0 50 50
third=$(flows_piece "$FLOWS_SHOT")
[[ $third =~ ^[0-3]{4}$ ]] || e2e_fail "the preview shows '$third' after the second spawn"
echo "PASS: the next piece $second enters; the preview shows $third"

e2e_hold_key Escape 6
e2e_wait_exit 5
