#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tessaro from the build tree.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh build run
scripts/build.sh
exec build/bin/tessaro
