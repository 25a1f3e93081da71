#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test, the end-to-end
# tests under their own Xvfb included. The tests run side by side: each has its own display,
# buses, sound server, ports and folders, and most of their time is spent waiting, so twice as
# many as there are cores keep the machine busy. TESSARO_TEST_JOBS sets another number; other
# arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/phases.sh
run_phase "package install" scripts/ensure-packages.sh build run test
scripts/build.sh
cd "${TESSARO_BUILD_DIR:-build}"
run_phase tests ctest --output-on-failure --timeout 300 -j "${TESSARO_TEST_JOBS:-$(($(nproc) * 2))}" "$@"
