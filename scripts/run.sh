#!/usr/bin/env bash
# Sets up a fresh machine (packages, build) and starts the emulator.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec ./build/app/brixo "$@"
