#!/usr/bin/env bash
# Configures and builds into ./build (or $TESSARO_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${TESSARO_BUILD_DIR:-build}
# run.sh and test.sh build the same tree the same way, so switching between them rebuilds nothing.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_WERROR=ON \
    -DTESSARO_BUILD_TESTS=ON -DTESSARO_BUILD_BENCHMARKS=ON "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
