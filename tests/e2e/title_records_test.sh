#!/usr/bin/env bash
# The title menu and the records screen, played through the window: the title opens with
# its first item selected, Down moves the selection with its help frame, Confirm on the
# last item opens the records with a fresh run's values, Cancel comes back to the title,
# which opens on the first item again.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/flows_lib.sh"
flows_init title_records
e2e_start
e2e_wait_window

T01=$GRP/T-01.gd
M01=$GRP/M-01.gd
G12=$GRP/G-12.gd
item_y=(80 110 140 170)

# Item i drawn opaque (selected) or at opacity 55, over the title picture.
expect_item() {
  local shot=$1 i=$2 opacity=$3
  flows_expect_sprite "$shot" "item $i at opacity $opacity" 430 "${item_y[$i]}" "$M01" 0 $((30 * i)) 174 30 "$opacity" "$T01"
}

# The selection: item `selected` opaque, the three others faded, and its help frame.
expect_selection() {
  local shot=$1 selected=$2 help_x=$3 help_y=$4 i
  for i in 0 1 2 3; do
    if [ "$i" = "$selected" ]; then expect_item "$shot" "$i" 255; else expect_item "$shot" "$i" 55; fi
  done
  flows_expect_sprite "$shot" "help frame ($help_x, $help_y)" 140 370 "$G12" "$help_x" "$help_y" 154 98 255 "$T01"
}

flows_wait_sprite 10 title 430 80 "$M01" 0 0 174 30 255 "$T01"
title=$FLOWS_SHOT
# The picture itself where nothing stands on it, black included.
flows_expect_sprite "$title" "title background" 0 0 "$T01" 0 0 640 78 255 "$T01"
flows_expect_sprite "$title" "title background" 0 200 "$T01" 0 200 420 170 255 "$T01"
flows_expect_sprite "$title" "title picture" 30 396 "$GRP/G-11.gd" 0 0 103 84 255 "$T01"
expect_selection "$title" 0 0 0
echo "PASS: the title opens on item 0 (opaque), items 1-3 at opacity 55, help frame (0, 0)"

# The keyboard is in use under Xvfb (no joypad), so item 2 shows its keyboard frame.
next=(1 2 3)
help=("0 98" "154 0" "308 0")
for k in 0 1 2; do
  flows_press Down
  i=${next[$k]}
  flows_wait_sprite 5 "down$((k + 1))" 430 "${item_y[$i]}" "$M01" 0 $((30 * i)) 174 30 255 "$T01"
  # shellcheck disable=SC2086
  expect_selection "$FLOWS_SHOT" "$i" ${help[$k]}
  moved=$(flows_tool differ "$title" "$FLOWS_SHOT" 430 80 174 120)
  [ "$moved" -gt 0 ] || e2e_fail "the menu looks as it did at the start after $((k + 1)) Down"
done
echo "PASS: Down, Down, Down select items 1, 2, 3 with help frames (0, 98), (154, 0), (308, 0)"

flows_press z
P01=$GRP/P-01.gd
P02=$GRP/P-02.gd
flows_wait_sprite 5 records 0 0 "$P01" 0 0 640 100 255 "$P01"
records=$FLOWS_SHOT
flows_expect_sprite "$records" "records background" 0 330 "$P01" 0 330 500 150 255 "$P01"

# Each record's digits, at the places of the records table, over the records picture.
check_record() {
  local what=$1 want=$2 y=$3
  shift 3
  local xs=("$@") at=() i d
  for i in "${!xs[@]}"; do
    d=${want:$i:1}
    flows_expect_sprite "$records" "$what digit $i ($d)" "${xs[$i]}" "$y" "$P02" $((19 * d)) 0 19 23 255 "$P01"
    at+=("${xs[$i]},$y")
  done
  local read
  read=$(flows_digits "$records" "$P02" 19 23 "${at[@]}")
  [ "$read" = "$want" ] || e2e_fail "$what shows $read, not $want"
  echo "  $what: $read"
}
check_record "games played" 00 109 346 366
check_record "high score" 00001000 147 346 366 386 406 426 446 466 486
check_record "best level" 01 185 386 406
check_record "longest chain" 02 223 346 366
check_record "most cleared" 03 261 346 366
check_record "all-clears" 00 296 346 366
echo "PASS: Z on RECORDS shows the fresh run's records"

# Confirm does nothing here; Cancel goes back.
flows_press z
flows_tool grab "$GAME_WIN" "$E2E_DIR/still.png"
flows_expect_sprite "$E2E_DIR/still.png" "records after Z" 0 0 "$P01" 0 0 640 100 255 "$P01"
flows_press x
flows_wait_sprite 5 back 430 80 "$M01" 0 0 174 30 255 "$T01"
expect_selection "$FLOWS_SHOT" 0 0 0
echo "PASS: X returns to the title, which opens on item 0 again"

e2e_hold_key Escape 6
e2e_wait_exit 5
[ "$GAME_STATUS" = 0 ] || e2e_fail "exit code $GAME_STATUS after Escape"
