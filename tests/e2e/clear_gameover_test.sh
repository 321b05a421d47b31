#!/usr/bin/env bash
# A short real game, played by looking at the window: each piece is turned and moved to
# where it completes a line soon (read from the field and the preview, planned by
# screen_tool), then dropped with Down held. Once a line has cleared (lit, then burst,
# and scored), pieces go straight down, turned so that nothing clears, until the game
# is over: the banner shows over the frozen field, Z returns to the title, and the
# records screen counts the game.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/flows_lib.sh"
flows_init clear_gameover
e2e_start
e2e_wait_window

B00=$GRP/B-00.gd
G06=$GRP/G-06.gd
steps=-31:44:25  # where a piece may be while it is still being steered

flows_wait_sprite 10 title 430 80 "$GRP/M-01.gd" 0 0 174 30 255 "$GRP/T-01.gd"
flows_press z
flows_wait_sprite 5 prompt 420 240 "$FLOWS_PLAY_UNDER" 420 240 220 240 255 "$FLOWS_PLAY_UNDER"
piece=$(flows_piece "$FLOWS_SHOT")
flows_press z

# Turning anticlockwise: bottom-left, bottom-right, top-left, top-right take the colours
# of top-left, bottom-left, top-right, bottom-right.
turned() {
  local p=$1 t=$2
  while [ "$t" -gt 0 ]; do
    p=${p:2:1}${p:0:1}${p:3:1}${p:1:1}
    t=$((t - 1))
  done
  echo "$p"
}

game_over=""
# Waits for the next piece above the spawn columns, or for the game-over banner.
wait_spawn_or_over() {
  local label=$1 i
  for i in $(seq 30); do
    if flows_tool watch "$GAME_WIN" 1 "$FLOWS_SHOTS/$FLOWS_NAME-$label.png" sprite \
      160 0 "$B00" $((50 * ${piece:0:1})) 31 50 19 2>/dev/null; then
      FLOWS_SHOT=$FLOWS_SHOTS/$FLOWS_NAME-$label.png
      return 0
    fi
    if flows_tool watch "$GAME_WIN" 0 "$E2E_DIR/over.png" sprite 125 200 "$G06" 0 0 389 46 2>/dev/null; then
      game_over=yes
      return 0
    fi
    flows_alive
  done
  e2e_fail "no piece $piece and no game over within 30 s (see $FLOWS_SHOTS/$FLOWS_NAME-$label.png)"
}

# One piece: spawn, plan, turns and moves, the drop. Sets $plan_* and $landed_shot.
play_piece() {
  local mode=$1 n=$2 shot field next dx turns t key
  wait_spawn_or_over "piece$n"
  [ -z "$game_over" ] || return 1
  shot=$FLOWS_SHOT
  field=$(flows_field "$shot")
  next=$(flows_piece "$shot")
  [[ $next =~ ^[0-3]{4}$ ]] || e2e_fail "piece $n: the preview shows '$next'"
  read -r dx turns plan_cleared plan_landing plan_first plan_over <<<"$(flows_tool plan "$mode" "$piece" "$field")"
  for ((t = 0; t < turns; t++)); do flows_press z; done
  key=Right
  [ "$dx" -ge 0 ] || key=Left
  for ((t = 0; t < ${dx#-}; t++)); do flows_press "$key"; done
  # Steered as planned: the turned piece's lower blocks over the planned columns. (A piece
  # sent straight down onto a tall stack may already be resting, or one column dropping.)
  local want c steered=$FLOWS_SHOTS/$FLOWS_NAME-steered.png
  want=$(turned "$piece" "$turns")
  c=$((3 + dx))
  if [ "$mode" = clear ]; then
    flows_tool watch "$GAME_WIN" 2 "$steered" sprite $((10 + 50 * c)) $steps "$B00" $((50 * ${want:0:1})) 0 50 50 >/dev/null ||
      e2e_fail "piece $n ($piece) is not over column $c turned $turns times (see $steered)"
    flows_tool sprite "$steered" $((60 + 50 * c)) $steps "$B00" $((50 * ${want:1:1})) 0 50 50 >/dev/null ||
      e2e_fail "piece $n ($piece) is not over column $((c + 1)) turned $turns times (see $steered)"
  fi
  # Down until the piece lies where planned: its cells on the field are blocks.
  local cells=() cell
  for cell in ${plan_landing//+/ }; do
    [ "${cell#*,}" -gt 8 ] || cells+=("$cell")
  done
  xdotool keydown Down
  if [ ${#cells[@]} -gt 0 ]; then
    flows_wait_cells 6 "landed$n" 012345 "${cells[@]}"
  else
    flows_shot "landed$n"  # it rests above the field
  fi
  xdotool keyup Down
  landed_shot=$FLOWS_SHOT
  echo "  piece $n: $piece over column $c, turned $turns; $plan_cleared to clear; next $next"
  piece=$next
}

# Until a line clears: the lit blocks, then the burst, with the score.
n=0
cleared=""
while [ -z "$cleared" ]; do
  n=$((n + 1))
  [ "$n" -le 12 ] || e2e_fail "no line cleared in 12 pieces"
  play_piece clear "$n" || e2e_fail "the game ended before a line cleared"
  [ "$plan_cleared" -gt 0 ] || continue
  # shellcheck disable=SC2086
  flows_wait_cells 3 clear-lit abcdefABCDEF ${plan_first//+/ }
  # shellcheck disable=SC2086
  flows_wait_cells 3 clear-burst '*' ${plan_first//+/ }
  burst=$FLOWS_SHOT
  # The score of the step comes with the burst: (n + 7) x 10 a block at chain step 1.
  before=$(flows_score "$landed_shot")
  score=$(flows_score "$burst")
  [[ $before =~ ^[0-9]{8}$ ]] && [[ $score =~ ^[0-9]{8}$ ]] || e2e_fail "the score reads $before, then $score"
  blocks=$(($(tr -cd '+' <<<"$plan_first" | wc -c) + 1))
  gain=$((10#$score - 10#$before))
  [ "$gain" -ge $((blocks * (blocks + 7) * 10)) ] || e2e_fail "the score rose by $gain for $blocks blocks"
  cleared=$n
  echo "PASS: piece $n cleared ${plan_first//+/ }: lit, burst, score $before -> $score"
done

# Then to the top, and the game is over. The piece that ends it rests above the field,
# where the next one would be looked for, so the banner is waited for instead.
plan_over=on
while [ "$plan_over" != over ]; do
  n=$((n + 1))
  [ "$n" -le 40 ] || e2e_fail "no game over after 40 pieces"
  play_piece top "$n" || e2e_fail "the game ended before piece $n came to the top"
done
flows_wait_sprite 5 gameover 125 200 "$G06" 0 0 389 46
over=$FLOWS_SHOT
field=$(flows_field "$over")
final=$(flows_score "$over")
level=$(flows_level "$over")
[[ $final =~ ^[0-9]{8}$ ]] && [[ $level =~ ^[0-9]{2}$ ]] || e2e_fail "the game-over screen reads score $final, level $level"
# The banner stands over rows 4 and 5. A spawn column has reached the top row, and in
# both the blocks stand on one another: the field froze once everything had settled.
# (Which column towers depends on the colours dealt: a clear may have cut the other.)
top=""
for c in 3 4; do
  above=""
  for r in 8 7 6 3 2 1 0; do
    cell=${field:$(((8 - r) * 8 + c)):1}
    if [[ $cell =~ [0-5] ]]; then
      [ "$r" != 8 ] || top=yes
      above=$r
    elif [ "$cell" = . ]; then
      [ -z "$above" ] || e2e_fail "the block at ($c, $above) stands over nothing at ($c, $r) under the game over: $field"
    else
      e2e_fail "cell ($c, $r) under the game over reads '$cell': $field"
    fi
  done
done
[ -n "$top" ] || e2e_fail "no spawn column reaches row 8 under the game over: $field"
sleep 0.5
flows_tool grab "$GAME_WIN" "$E2E_DIR/frozen.png"
[ "$(flows_field "$E2E_DIR/frozen.png")" = "$field" ] || e2e_fail "the field moved after the game over"
echo "PASS: game over after $n pieces: banner over the frozen field; score $final, level $level"

flows_press z
flows_wait_sprite 5 title-again 430 80 "$GRP/M-01.gd" 0 0 174 30 255 "$GRP/T-01.gd"
for i in 1 2 3; do
  flows_expect_sprite "$FLOWS_SHOT" "item $i" 430 $((80 + 30 * i)) "$GRP/M-01.gd" 0 $((30 * i)) 174 30 55 "$GRP/T-01.gd"
done
echo "PASS: Z returns to the title, item 0 selected"

# The records count the game.
flows_press Down
flows_press Down
flows_press Down
flows_press z
flows_wait_sprite 5 records 0 0 "$GRP/P-01.gd" 0 0 640 100 255 "$GRP/P-01.gd"
records=$FLOWS_SHOT
P02=$GRP/P-02.gd
high=$(printf '%08d' $((10#$final > 1000 ? 10#$final : 1000)))
[ "$(flows_digits "$records" "$P02" 19 23 346,109 366,109)" = 01 ] || e2e_fail "games played: not 01"
[ "$(flows_digits "$records" "$P02" 19 23 346,147 366,147 386,147 406,147 426,147 446,147 466,147 486,147)" = "$high" ] ||
  e2e_fail "high score: not $high"
[ "$(flows_digits "$records" "$P02" 19 23 386,185 406,185)" = "$level" ] || e2e_fail "best level: not $level"
chain=$(flows_digits "$records" "$P02" 19 23 346,223 366,223)
most=$(flows_digits "$records" "$P02" 19 23 346,261 366,261)
[[ $chain =~ ^[0-9]{2}$ ]] && [ $((10#$chain)) -ge 2 ] || e2e_fail "longest chain reads $chain"
[[ $most =~ ^[0-9]{2}$ ]] && [ $((10#$most)) -ge 3 ] || e2e_fail "most cleared reads $most"
echo "PASS: records: 01 game, high score $high, best level $level, chain $chain, most cleared $most"

e2e_hold_key Escape 6
e2e_wait_exit 5
