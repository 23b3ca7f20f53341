#!/usr/bin/env bash
# Sets up a fresh machine (packages, build) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
bash scripts/with-xvfb.sh ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600
