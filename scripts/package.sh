#!/usr/bin/env bash
# Builds the Debian package brixo_<version>_<arch>.deb from the build in build/ (or $BUILD_DIR),
# configuring and building it first when needed. The package lands in $PACKAGE_DIR (default
# the build folder); its path is printed last.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
PACKAGE_DIR=${PACKAGE_DIR:-$BUILD_DIR}
if [ ! -f "$BUILD_DIR/CPackConfig.cmake" ]; then
  cmake -S . -B "$BUILD_DIR"
fi
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}"
mkdir -p "$PACKAGE_DIR"
PACKAGE_DIR=$(cd "$PACKAGE_DIR" && pwd)
(cd "$BUILD_DIR" && cpack -G DEB -B "$PACKAGE_DIR" >&2)
ls -t "$PACKAGE_DIR"/brixo_*_*.deb | head -n1
