#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test,
# the end-to-end tests under their own Xvfb included.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh build run test
scripts/build.sh
cd "${TESSARO_BUILD_DIR:-build}"
ctest --output-on-failure --timeout 300 "$@"
