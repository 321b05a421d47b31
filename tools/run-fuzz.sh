#!/usr/bin/env bash
# Fuzzes the game's image and sound paths over the real SDL layer: builds the
# libFuzzer targets in build-fuzz (clang, ASan + UBSan) and runs each for a
# bounded time, seeded from the generated assets and the regression corpora.
#
#   tools/run-fuzz.sh [SECONDS]     (default 60 per target; FUZZ_TARGETS="image sound")
#
# Seeds come from $PLUMBRICK_RUN_DIR, else build/run, else the assets are made
# in build-fuzz. The corpus grows in build-fuzz/fuzz/<target>/corpus from run to
# run; findings land in build-fuzz/fuzz/<target>/findings. Prints the executions
# and findings of each target; exits non-zero on any crash, leak, timeout or
# out-of-memory. A finding is replayed with: build-fuzz/tests/fuzz/<target>_fuzz FILE
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
targets=${FUZZ_TARGETS:-image sound}
build=$root/build-fuzz

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DPLUMBRICK_FUZZ=ON -DPLUMBRICK_SANITIZE=ON -DPLUMBRICK_BENCHMARKS=OFF >/dev/null
ninja -C "$build" $(for t in $targets; do printf '%s_fuzz ' "$t"; done) >/dev/null

run=${PLUMBRICK_RUN_DIR:-$root/build/run}
if [ ! -d "$run/GRP" ] || [ ! -d "$run/sound" ]; then
  ninja -C "$build" plumbrick_assets >/dev/null
  run=$build/run
fi

# Image inputs are what follows the masked files' two spaces (the target puts
# them back), or the whole file for the plain ones.
seed_images() {
  local f
  for f in "$run"/GRP/*.gd; do
    if [ "$(head -c 2 "$f")" = "  " ]; then
      tail -c +3 "$f" >"$1/$(basename "$f")"
    else
      cp "$f" "$1/"
    fi
  done
}

seed_sounds() {
  cp "$run"/sound/*.wav "$run"/sound/*.mid "$1/"
}

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
for target in $targets; do
  work=$build/fuzz/$target
  rm -rf "$work/seeds" "$work/findings" "$work/tmp"
  mkdir -p "$work/corpus" "$work/seeds" "$work/findings" "$work/tmp"
  "seed_${target}s" "$work/seeds"
  log=$work/log.txt
  echo "== fuzz $target: $seconds s, $(ls "$work/seeds" | wc -l) seeds, $(ls "$work/corpus" | wc -l) in the corpus"
  rc=0
  # The sound target keeps its sounds a while and checks for leaks itself.
  leaks=1
  [ "$target" = sound ] && leaks=0
  # The target's scratch directory goes in tmp/, where a finding's abort leaves it.
  (cd "$work" && TMPDIR=$work/tmp PLUMBRICK_FUZZ_FINDINGS=$work/findings "$build/tests/fuzz/${target}_fuzz" \
    -max_total_time="$seconds" -timeout=10 -detect_leaks=$leaks \
    -rss_limit_mb=2048 -max_len=262144 -print_final_stats=1 \
    -artifact_prefix="$work/findings/" \
    "$work/corpus" "$work/seeds" "$root/tests/fuzz/regressions/$target") >"$log" 2>&1 || rc=$?
  execs=$(awk '/stat::number_of_executed_units/ { print $2 }' "$log" | tail -n 1)
  speed=$(awk '/stat::average_exec_per_sec/ { print $2 }' "$log" | tail -n 1)
  findings=$(ls "$work/findings" | wc -l)
  echo "   executions: ${execs:-?} (${speed:-?}/s), corpus now $(ls "$work/corpus" | wc -l), exit code $rc"
  if [ "$rc" -ne 0 ] || [ "$findings" -gt 0 ]; then
    status=1
    echo "   FINDINGS: $findings file(s) in $work/findings: $(ls "$work/findings" | head -n 5 | tr '\n' ' ')"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|FINDING|.*runtime error)' "$log" | head -n 20 | sed 's/^/   /'
    echo "   full log: $log"
  else
    echo "   findings: none"
  fi
done
exit $status
