#!/usr/bin/env bash
# Builds and runs the application speed benchmark under a private X server.
# Usage: bench/speed/run-speed.sh [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
cmake --build "$build" --target brixo-speed-bench -j"$(nproc)"
bash scripts/with-xvfb.sh "$build/bench/speed/brixo-speed-bench"
