#!/usr/bin/env bash
# Installs what is missing, builds Tavelin twice (a Release build as packagers make it, then
# one with AddressSanitizer and UndefinedBehaviorSanitizer), warnings as errors in both, and
# runs every test in both builds. Neither is the tree scripts/run.sh builds (build/, without warnings
# as errors), so the two commands never undo each other's build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

bash scripts/build.sh build-test -DTAVELIN_WERROR=ON
ctest --test-dir build-test --output-on-failure -j "$jobs"

bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVELIN_WERROR=ON \
  -DTAVELIN_SANITIZE=ON -DTAVELIN_BENCH=OFF
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
