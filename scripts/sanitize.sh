#!/usr/bin/env bash
# Builds Brixo with AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/) and with
# ThreadSanitizer (build-tsan/), then runs, under a private X server:
#   - every unit and GUI test under ASan + UBSan (the end-to-end scripts and the install checks
#     excepted: they drive the plain build), leaks included;
#   - the tests that run the worker thread (engine, sound, app, commands, input, reliability) under TSan.
# Fails when a test fails or a sanitizer reports anything.
#   SANITIZE_ONLY=address|thread   run only one of the two
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
only=${SANITIZE_ONLY:-}

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# Library leaks (GTK, fontconfig, Mesa caches) are suppressed by name in lsan.supp only.
# intercept_tls_get_addr=0: this runtime guesses the size of a dynamic TLS block from the 16
# bytes before it when the block starts 16 bytes past a page boundary; a small block that the
# allocator placed there (about one process in a hundred that loads the GL and GTK modules) has
# its chunk header read as that size, and the leak check then scans a wild range and dies.
# Without the guess, the blocks are still scanned: they are heap blocks the dynamic linker
# allocated, which the leak check takes as roots.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:check_initialization_order=1:strict_init_order=0:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/sanitizers/ubsan.supp"
export TSAN_OPTIONS="halt_on_error=0:second_deadlock_stack=1:suppressions=$root/tests/sanitizers/tsan.supp"

status=0
run_ctest() { # build dir, extra ctest arguments...
  local dir=$1; shift
  bash scripts/with-xvfb.sh ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 900 "$@" || status=1
}

if [ -z "$only" ] || [ "$only" = address ]; then
  echo "== ASan + UBSan: build-asan"
  t0=$(date +%s)
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIXO_SANITIZE=address -DBRIXO_BUILD_BENCH=OFF >/dev/null
  cmake --build build-asan -j "$jobs"
  echo "   built in $(( $(date +%s) - t0 )) s"
  t0=$(date +%s)
  run_ctest build-asan -LE "e2e|install"
  echo "   ASan tests ran in $(( $(date +%s) - t0 )) s"
fi

if [ -z "$only" ] || [ "$only" = thread ]; then
  echo "== TSan: build-tsan"
  t0=$(date +%s)
  cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIXO_SANITIZE=thread -DBRIXO_BUILD_BENCH=OFF >/dev/null
  cmake --build build-tsan -j "$jobs"
  echo "   built in $(( $(date +%s) - t0 )) s"
  t0=$(date +%s)
  for d in engine sound app commands input reliability; do
    if [ -f "build-tsan/tests/$d/CTestTestfile.cmake" ]; then
      echo "-- TSan: tests/$d"
      run_ctest "build-tsan/tests/$d"
    fi
  done
  echo "   TSan tests ran in $(( $(date +%s) - t0 )) s"
fi

exit $status
