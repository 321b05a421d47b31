#!/usr/bin/env bash
# Sets up, builds and runs every test: unit, layer, assets and end-to-end tests
# in the normal build, then again in the ASan + UBSan build.
set -euo pipefail
cd "$(dirname "$0")"
source ./setup.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLUMBRICK_SANITIZE=ON -DPLUMBRICK_BENCHMARKS=OFF >/dev/null
ninja -C build-asan

status=0
echo "== tests (normal build)"
ctest --test-dir build --output-on-failure -j "$jobs" || status=1
echo "== tests (ASan + UBSan build)"
ctest --test-dir build-asan --output-on-failure -j "$jobs" || status=1
exit $status
