#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test:
#   1. the whole suite in a plain build (build/): every test headless, the
#      threaded processor test again pinned to one CPU, then the few tests that
#      open real windows (label x11) against a private Xvfb server, and last
#      the standalone application played through JACK's dummy driver;
#   2. the engine, processor and headless interface tests under AddressSanitizer and
#      UndefinedBehaviorSanitizer (build-sanitize/);
#   3. the threaded processor tests under ThreadSanitizer (build-tsan/).
# Each test executable runs as a few CTest entries, each a share of its cases
# in one process (CLATTERMERE_TEST_SHARDS). JOBS sets the parallelism; by
# default it is the number of cores this process may use. Every step prints
# its wall and CPU time.
#
# The plain build is optimised as a release is (-O2); the sanitizer builds use
# -O1, as the sanitizers advise: their reports stay exact and their units
# compile in two thirds of the time. With CI=true (as .ci/run sets), the
# builds carry line tables only (-g1) in place of full debug information:
# failures and sanitizer reports still name files and lines.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
shards=$(( jobs < 4 ? 4 : jobs ))

# Only the x11 tests get a display, and only the one this script starts.
unset DISPLAY

step() {
    local TIMEFORMAT="== $1: %R s wall, %U s user, %S s system"
    shift
    time "$@"
}

debug_info="-g"
if [ "${CI:-}" = true ]; then
    debug_info="-g1"
fi

# configure <folder> <optimisation> [cmake arguments...]
configure() {
    local dir=$1 optimisation=$2
    shift 2
    # A folder configured by another generator is configured afresh.
    if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
        rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    fi
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCLATTERMERE_TEST_SHARDS="$shards" \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="$optimisation $debug_info -DNDEBUG" \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$optimisation $debug_info -DNDEBUG" "$@"
}

run_tests() {
    ctest --test-dir "$1" --output-on-failure --no-tests=error --parallel "$jobs" "${@:2}"
}

# The tests labelled x11, with DISPLAY pointing at an Xvfb server of their
# own: it takes the first free display number, and it is ended however this
# script ends.
xvfb_pid=""
stop_xvfb() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    fi
}
trap stop_xvfb EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

run_x11_tests() {
    # The list is taken whole first: grep -q stops reading at its first match,
    # and under pipefail the SIGPIPE ctest may then get would read as "none".
    local listed
    listed=$(ctest --test-dir build -N -L x11)
    if ! grep -q '^ *Test *#' <<<"$listed"; then
        echo "No tests labelled x11."
        return 0
    fi
    local display_file
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1440x930x24 -nolisten tcp 3>"$display_file" 2>build/xvfb.log &
    xvfb_pid=$!
    # Xvfb writes its display number once it accepts connections.
    local tries=0
    until grep -q '^[0-9]' "$display_file"; do
        if ! kill -0 "$xvfb_pid" 2>/dev/null || [ "$tries" -ge 100 ]; then
            echo "Xvfb did not start" >&2
            rm -f "$display_file"
            return 1
        fi
        tries=$((tries + 1))
        sleep 0.1
    done
    local display
    display=$(head -n 1 "$display_file")
    rm -f "$display_file"
    echo "Xvfb on :$display"
    DISPLAY=":$display" ctest --test-dir build --output-on-failure --no-tests=error -L x11
    stop_xvfb
}

step "setup" scripts/setup.sh

step "plain: configure" configure build -O2
step "plain: build" cmake --build build --parallel "$jobs"
step "plain: tests" run_tests build -LE x11
# The threaded processor test again with every thread on one CPU (the first
# this process may use), where a thread that waits for another, or an engine
# fault that needs long runs of audio between the other threads' turns, shows
# that free cores hide.
first_cpu=$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')
step "plain: threaded test on one CPU" taskset -c "$first_cpu" \
    build/tests/core_tests --gtest_filter='ThreadedProcessor.*' --gtest_repeat=3 --gtest_brief=1
step "plain: x11 tests" run_x11_tests
# The built application itself: it opens its own editor under a private Xvfb,
# plays notes on its on-screen keys through JACK's dummy driver and must not
# be silent. Two minutes at most, however it goes.
step "plain: play the app" timeout --kill-after=10 120 \
    scripts/jack-play-check.sh build/core/Clattermere_artefacts/RelWithDebInfo/Standalone/Clattermere build/jack-play-check

step "asan+ubsan: configure" configure build-sanitize -O1 \
    -DCLATTERMERE_SANITIZE=address,undefined -DCLATTERMERE_BUILD_BENCH=OFF
step "asan+ubsan: build" cmake --build build-sanitize --parallel "$jobs" --target engine_tests core_tests ui_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    step "asan+ubsan: tests" run_tests build-sanitize -L "^(engine|core|ui)$"

step "tsan: configure" configure build-tsan -O1 \
    -DCLATTERMERE_SANITIZE=thread -DCLATTERMERE_BUILD_BENCH=OFF
step "tsan: build" cmake --build build-tsan --parallel "$jobs" --target threaded_tests
TSAN_OPTIONS=halt_on_error=1 \
    step "tsan: tests" run_tests build-tsan -L threaded
