#!/usr/bin/env bash
# Sets up a fresh machine (packages, build) and starts the emulator. Only the emulator and what
# it needs are built; the tests and benchmarks wait for scripts/test.sh, which shares the build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_TARGETS=brixo bash scripts/build.sh
exec "${BUILD_DIR:-build}/app/brixo" "$@"
