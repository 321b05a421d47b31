#!/usr/bin/env bash
# With no display the game ends with -1 (255) and one line on stderr saying why.
source "$(dirname "$0")/lib.sh"
e2e_setup
status=0
(cd "$E2E_DIR" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  ./plumbrick >stdout.txt 2>stderr.txt) || status=$?
[ "$status" = 255 ] || e2e_fail "exit code $status"
lines=$(wc -l <"$E2E_DIR/stderr.txt")
[ "$lines" = 1 ] || e2e_fail "$lines lines on stderr: $(cat "$E2E_DIR/stderr.txt")"
[ ! -s "$E2E_DIR/stdout.txt" ] || e2e_fail "it wrote on stdout: $(cat "$E2E_DIR/stdout.txt")"
echo "PASS: 255 and '$(cat "$E2E_DIR/stderr.txt")'"
