#!/usr/bin/env bash
# The game waits for each refresh instead of spinning: well under one core over a few seconds.
# (That presents come about 60 times a second is proved by the layer's own tests.)
source "$(dirname "$0")/lib.sh"
e2e_need_assets
e2e_setup
e2e_start
e2e_wait_window
sleep 1.5  # past the start-up and its calibration
ticks_per_second=$(getconf CLK_TCK)
before=$(e2e_cpu_ticks "$GAME_PID")
sleep 3
after=$(e2e_cpu_ticks "$GAME_PID")
kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended by itself"
used=$((after - before))
limit=$((ticks_per_second * 3 * 6 / 10))
[ "$used" -lt "$limit" ] || e2e_fail "$used ticks of CPU in 3 s (limit $limit of $((ticks_per_second * 3))): it spins"
echo "PASS: $used of $((ticks_per_second * 3)) ticks of CPU in 3 s"
