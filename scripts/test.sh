#!/usr/bin/env bash
# Sets up a fresh machine (packages, build) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
bash scripts/with-xvfb.sh ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600

# Then the same tests under the sanitizers (ASan+UBSan; TSan for the threaded ones) and a
# short fuzzing run of each fuzz target (FUZZ_SECONDS each, 30 by default). Every phase runs;
# the script fails at the end if any of them failed.
status=0
phase() { # name, command...
  local name=$1; shift
  local t0; t0=$(date +%s)
  echo "==== $name"
  if "$@"; then echo "==== $name: passed in $(( $(date +%s) - t0 )) s"
  else echo "==== $name: FAILED after $(( $(date +%s) - t0 )) s"; status=1; fi
}
phase "sanitizers" bash scripts/sanitize.sh
phase "fuzzing" bash scripts/fuzz.sh
exit $status
