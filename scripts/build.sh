#!/usr/bin/env bash
# Configures and builds Brixo in build/ (or the folder given as $BUILD_DIR): every target, or
# only those named in $BUILD_TARGETS (and what they need). $JOBS compile jobs run at once (the
# number of processors by default). Extra arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
cmake -S . -B "$BUILD_DIR" "$@"
targets=()
for target in ${BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$BUILD_DIR" -j "$JOBS" "${targets[@]}"
