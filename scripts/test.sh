#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test:
#   1. the whole suite in a plain build, and the threaded processor test
#      pinned to one CPU;
#   2. the engine and processor tests under AddressSanitizer and
#      UndefinedBehaviorSanitizer;
#   3. the threaded processor tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_NOHASHDIR=true
jobs=$(nproc 2>/dev/null || echo 2)

scripts/setup.sh

scripts/build.sh
ctest --test-dir build --output-on-failure --parallel "$jobs"
# The threaded processor test again with every thread on one CPU, where a
# thread that waits for another, or an engine fault that needs long runs of
# audio between the other threads' turns, shows that free cores hide.
taskset -c 0 build/tests/core_tests --gtest_filter='ThreadedProcessor.*' --gtest_repeat=3

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCLATTERMERE_SANITIZE=address,undefined -DCLATTERMERE_BUILD_BENCH=OFF
cmake --build build-sanitize --parallel "$jobs" --target engine_tests core_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs"

cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCLATTERMERE_SANITIZE=thread -DCLATTERMERE_BUILD_BENCH=OFF
cmake --build build-tsan --parallel "$jobs" --target core_tests
TSAN_OPTIONS=halt_on_error=1 \
    ctest --test-dir build-tsan --output-on-failure --parallel "$jobs" -R '^Threaded'
