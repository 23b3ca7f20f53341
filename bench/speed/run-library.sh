#!/usr/bin/env bash
# Builds and runs the library window's benchmark under a private X server.
# Usage: bench/speed/run-library.sh [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
cmake --build "$build" --target brixo-library-bench -j3
bash scripts/with-xvfb.sh "$build/bench/speed/brixo-library-bench"
