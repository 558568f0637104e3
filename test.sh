#!/usr/bin/env bash
# Builds the test suite with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup

BUILD_DIR="${VESTREL_TEST_BUILD_DIR:-build/test}"
JOBS="${VESTREL_JOBS:-$(nproc)}"

# Line tables (-g1) are all that the sanitizers' reports need to name file and line;
# full debug information makes each test file a third slower to compile. The test
# files themselves are long lists of assertions: optimising them took most of their
# compile time and bought nothing at run time, so they alone are built at -O0.
cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DVESTREL_TEST_FLAGS=-O0 \
  -DVESTREL_SANITIZE=ON \
  -DVESTREL_BUILD_BENCH=ON
cmake --build "$BUILD_DIR" -j "$JOBS"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# CTest runs every test in a process of its own, in random order, so that tests that
# share files on disk meet in any order. A test that fails is run once more: on a
# loaded machine the leak checker's own tracer can crash at a process's exit while
# a Qt thread ends. Every test that passed only on that second try is named, and
# any whose first failure was something else fails the run (scripts/retried_tests).
# The middle of a long output is cut, not its end, where the leak checker reports.
ctest_status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 600 --schedule-random \
  --repeat until-pass:2 --test-output-truncation middle || ctest_status=$?
retried_status=0
./scripts/retried_tests "$BUILD_DIR/Testing/Temporary/LastTest.log" || retried_status=$?
if (( ctest_status != 0 )); then exit "$ctest_status"; fi
if (( retried_status != 0 )); then exit "$retried_status"; fi

# A process of its own hides what one test leaves behind for the next (globals,
# caches, current folder): run each test program whole as well, its tests shuffled
# with a fixed seed so that a failure can be repeated (VESTREL_TEST_SEED, 1-99999).
SEED="${VESTREL_TEST_SEED:-27}"
mapfile -t programs < <(find "$BUILD_DIR/tests" -name '*_tests' -type f -perm -u+x | sort)
failed=0
for program in "${programs[@]}"; do
  log="$(mktemp)"
  # The printing test runs under CTest alone, without the leak check (see tests/ui).
  if ! "$program" --gtest_shuffle --gtest_random_seed="$SEED" --gtest_brief=1 \
      --gtest_filter='-TPrintDIB.*' >"$log" 2>&1; then
    cat "$log"
    echo "test.sh: $program failed with --gtest_shuffle --gtest_random_seed=$SEED" >&2
    failed=1
  fi
  rm -f "$log"
done
exit "$failed"
