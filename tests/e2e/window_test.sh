#!/usr/bin/env bash
# The game opens a 640 x 480 window captioned "Plumbrick", centred on the screen.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
e2e_wait_window

info=$(xwininfo -id "$GAME_WIN")
width=$(awk '/^ *Width:/ { print $2 }' <<<"$info")
height=$(awk '/^ *Height:/ { print $2 }' <<<"$info")
left=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$info")
top=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$info")
screen=$(xwininfo -root | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w " " h }')
read -r screen_w screen_h <<<"$screen"

[ "$width" = 640 ] && [ "$height" = 480 ] || e2e_fail "client area is ${width}x${height}"
[ "$(xdotool getwindowname "$GAME_WIN")" = Plumbrick ] || e2e_fail "caption is '$(xdotool getwindowname "$GAME_WIN")'"
[ "$left" = $(((screen_w - 640) / 2)) ] && [ "$top" = $(((screen_h - 480) / 2)) ] ||
  e2e_fail "window at $left,$top on a ${screen_w}x${screen_h} screen is not centred"
echo "PASS: ${width}x${height} 'Plumbrick' at $left,$top"
