#!/usr/bin/env bash
# Configures and builds into ./build (or $TESSARO_BUILD_DIR): everything, or with
# --target NAME only NAME and what it needs. Other arguments go to the configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phases.sh
build_dir=${TESSARO_BUILD_DIR:-build}
targets=()
configure_args=()
while (($# > 0)); do
    case "$1" in
        --target) targets+=(--target "$2"); shift 2 ;;
        *) configure_args+=("$1"); shift ;;
    esac
done
# run.sh and test.sh build the same tree the same way, so switching between them rebuilds nothing.
run_phase configure cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSARO_WERROR=ON -DTESSARO_BUILD_TESTS=ON -DTESSARO_BUILD_BENCHMARKS=ON \
    "${configure_args[@]}" >/dev/null
run_phase build cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
