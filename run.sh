#!/usr/bin/env bash
# Installs what is missing, builds the program alone (no tests, no benchmarks), and starts it
# from the build tree. Arguments go to the program: ./run.sh status
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh build run
scripts/build.sh --target tessaro
exec "${TESSARO_BUILD_DIR:-build}/bin/tessaro" "$@"
