#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test: the whole
# suite, then the engine tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_NOHASHDIR=true
jobs=$(nproc 2>/dev/null || echo 2)

scripts/setup.sh

scripts/build.sh
ctest --test-dir build --output-on-failure --parallel "$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCLATTERMERE_SANITIZE=address,undefined \
    -DCLATTERMERE_BUILD_APP=OFF -DCLATTERMERE_BUILD_BENCH=OFF
cmake --build build-sanitize --parallel "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs"
