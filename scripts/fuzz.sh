#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in build-fuzz/ and runs each for a
# bounded time, failing on any crash, sanitizer report, leak or time-out.
#   FUZZ_SECONDS   seconds per target (default 30); FUZZ_SECONDS=600 scripts/fuzz.sh for a long run
#   FUZZ_TARGETS   targets to run (default: "core config config-file database state recording")
#   BUILD_DIR      build folder (default build-fuzz)
#   FUZZ_JOBS      parallel compile jobs (default 4)
# Each target's line ends with the inputs it ran and the inputs per second.
# New inputs found are kept in $BUILD_DIR/corpus/<target>; a crashing input is written to
# $BUILD_DIR/crashes/<target>/ and reported.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-fuzz}
FUZZ_SECONDS=${FUZZ_SECONDS:-30}
FUZZ_TARGETS=${FUZZ_TARGETS:-core config config-file database state recording}

CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRIXO_FUZZ=ON -DBRIXO_SANITIZE=address -DBRIXO_BUILD_TESTS=OFF -DBRIXO_BUILD_BENCH=OFF >/dev/null
targets=()
for t in $FUZZ_TARGETS; do targets+=("brixo-fuzz-$t"); done
cmake --build "$BUILD_DIR" --target "${targets[@]}" -j "${FUZZ_JOBS:-4}"

# printf checking is off: the machine prints a trace for every fault of a random program.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:check_printf=0:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0}

# The longest input each target is given (libFuzzer grows its inputs up to it). A core input is its
# header, up to 31 events and the ROM: 1 KiB holds hundreds of instructions, and loops, jumps, FX55
# and the index reach the rest of memory; longer ROMs only run longer straight lines, at a lower
# rate. Every setting with "General" and a ROM profile of 32 controller bindings each and the
# compatibility choice fit in 2 KiB of configuration text. The others keep libFuzzer's own
# (4 KiB, or the largest seed).
max_len_option() {
  case $1 in
    core) echo -max_len=1024 ;;
    config | config-file) echo -max_len=2048 ;;
  esac
}

status=0
for t in $FUZZ_TARGETS; do
  seeds="$BUILD_DIR/seeds/$t"
  corpus="$BUILD_DIR/corpus/$t"
  crashes="$BUILD_DIR/crashes/$t"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" "$crashes"
  seedSource="tests/fuzz/seeds/${t%-file}" # config-file reads the config seeds
  python3 "$seedSource/make_seeds.py" >/dev/null
  find "$seedSource" -type f ! -name '*.py' -exec cp {} "$seeds/" \;
  log="$BUILD_DIR/fuzz-$t.log"
  echo "== fuzzing $t for ${FUZZ_SECONDS}s (log: $log)"
  # Standard output is closed inside the target (-close_fd_mask=1): the machine's own
  # diagnostics are expected for random programs.
  started=$(date +%s.%N)
  # shellcheck disable=SC2046 # the option is one word or none
  if "$BUILD_DIR/tests/fuzz/brixo-fuzz-$t" -max_total_time="$FUZZ_SECONDS" $(max_len_option "$t") -timeout=20 \
       -rss_limit_mb=3072 -malloc_limit_mb=2048 -close_fd_mask=1 -print_final_stats=1 \
       -artifact_prefix="$crashes/" "$corpus" "$seeds" >"$log" 2>&1; then
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)" "$log" | sed 's/^/   /' || true
    executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    awk -v n="${executed:-0}" -v t0="$started" -v t1="$(date +%s.%N)" -v name="$t" \
      'BEGIN { s = t1 - t0; printf "   %s: %d inputs in %.0f s, %.0f inputs/s\n", name, n, s, (s > 0 ? n / s : 0) }'
  else
    echo "FAILED: brixo-fuzz-$t found a problem; input(s) in $crashes/:" >&2
    ls -1 "$crashes" >&2 || true
    grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$log" | head -20 >&2 || true
    status=1
  fi
done
exit $status
