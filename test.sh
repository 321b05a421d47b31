#!/usr/bin/env bash
# Sets up, builds and runs every test: unit, layer, assets, soak and end-to-end
# tests in the normal build, then again in the ASan + UBSan build, then a
# bounded fuzzing run of the image and sound paths.
set -euo pipefail
cd "$(dirname "$0")"
source ./setup.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUMBRICK_SANITIZE=ON \
  -DPLUMBRICK_BENCHMARKS=OFF >/dev/null
ninja -C build-asan

# The tests that drive the real game in a window watch it in real time, so
# they run after the rest, one at a time, on an otherwise idle machine.
window_tests='^(e2e|faults)\.'
status=0
for b in build build-asan; do
  echo "== tests ($b)"
  ctest --test-dir "$b" --output-on-failure -j "$jobs" -E "$window_tests" || status=1
  echo "== tests in a window ($b)"
  ctest --test-dir "$b" --output-on-failure -j 1 -R "$window_tests" || status=1
done
echo "== fuzzing"
bash tools/run-fuzz.sh 60 || status=1
exit $status
