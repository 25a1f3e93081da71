#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into its own build
# folder and runs the unit and end-to-end tests there, side by side as ./test.sh runs them
# (TESSARO_TEST_JOBS sets how many at once); any report fails the run.
#
#   scripts/sanitize.sh [ctest arguments]      (build folder: build-sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phases.sh
build_dir=${TESSARO_SANITIZE_BUILD_DIR:-build-sanitize}
suppressions=$PWD/tests/sanitizer-suppressions.txt
run_phase "sanitizer configure" cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_WERROR=ON -DTESSARO_BUILD_TESTS=ON \
    -DTESSARO_BUILD_BENCHMARKS=OFF -DTESSARO_SANITIZE=ON >/dev/null
run_phase "sanitizer build" cmake --build "$build_dir" --parallel "$(nproc)"
# No strict_string_checks: it makes the strndup check read up to a terminating zero that
# strndup never needs, so libxkbcommon-x11's strndup of an X atom name (not zero-terminated)
# is reported as an overflow inside Qt's own start-up, in every program that opens a display.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$suppressions:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build_dir"
run_phase "sanitizer tests" ctest --output-on-failure --timeout 600 \
    -j "${TESSARO_TEST_JOBS:-$(($(nproc) * 2))}" "$@"
