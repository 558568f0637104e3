#!/usr/bin/env bash
# Builds the test suite twice and runs every test in each build: optimised as
# ./run.sh builds the program, then with AddressSanitizer and
# UndefinedBehaviorSanitizer. Under the sanitizers points come from the C
# library's allocator, so the point pool, the memory given back and the symbol
# tree's address limit run in the optimised build only; the sanitizers catch
# what the optimised build lets pass. The log names every test of each build
# with its verdict (CTest's "Passed" or "Skipped" line).
#
# The optimised build comes first: its tests take a fraction of the sanitizer
# build's time, so a fault in either kind shows early. A failing test does not
# stop the run: the other build still runs, so that one run names every fault;
# a build that does not compile stops it at once.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup

RELEASE_DIR="${VESTREL_TEST_RELEASE_DIR:-build/rel}"
SANITIZE_DIR="${VESTREL_TEST_BUILD_DIR:-build/test}"
JOBS="${VESTREL_JOBS:-$(nproc)}"
# The whole-program runs shuffle their tests with a fixed seed, so that a failure
# can be repeated (VESTREL_TEST_SEED, 1-99999).
SEED="${VESTREL_TEST_SEED:-27}"

# The test files themselves are long lists of assertions: optimising them took
# most of their compile time and bought nothing at run time, so both builds build
# them alone at -O0; the code under test keeps its build's flags. The benchmarks
# are built once, in the optimised build, where they are meant to be run.
configure_release() {
  cmake -S . -B "$RELEASE_DIR" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DVESTREL_TEST_FLAGS=-O0 \
    -DVESTREL_SANITIZE=OFF \
    -DVESTREL_BUILD_TESTS=ON \
    -DVESTREL_BUILD_BENCH=ON
}
# Line tables (-g1) are all that the sanitizers' reports need to name file and
# line; full debug information makes each test file a third slower to compile.
configure_sanitize() {
  cmake -S . -B "$SANITIZE_DIR" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DVESTREL_TEST_FLAGS=-O0 \
    -DVESTREL_SANITIZE=ON \
    -DVESTREL_BUILD_TESTS=ON \
    -DVESTREL_BUILD_BENCH=OFF
}

# Minutes and seconds since `since` (seconds of this shell).
elapsed() {
  local s=$((SECONDS - $1))
  printf '%d min %02d s' $((s / 60)) $((s % 60))
}

# run_tests <build dir> <name of the build> [gtest filter of the whole-program runs]
# Returns 1 when any test failed.
run_tests() {
  local dir="$1" name="$2" filter="${3:-*}"
  local start=$SECONDS
  echo "test.sh: $name: every test in a process of its own"
  # CTest runs every test in a process of its own, in random order, so that tests
  # that share files on disk meet in any order. A test that fails is run once
  # more: on a loaded machine the leak checker's own tracer can crash at a
  # process's exit while a Qt thread ends. Every test that passed only on that
  # second try is named, and any whose first failure was something else fails the
  # run (scripts/retried_tests); in the optimised build that is any of them. The
  # middle of a long output is cut, not its end, where the leak checker reports.
  local ctest_status=0
  ctest --test-dir "$dir" --output-on-failure -j "$JOBS" --timeout 600 --schedule-random \
    --repeat until-pass:2 --test-output-truncation middle || ctest_status=$?
  local retried_status=0
  ./scripts/retried_tests "$dir/Testing/Temporary/LastTest.log" || retried_status=$?
  if (( ctest_status != 0 || retried_status != 0 )); then
    echo "test.sh: $name: tests failed ($(elapsed "$start") of tests)" >&2
    return 1
  fi

  # A process of its own hides what one test leaves behind for the next (globals,
  # caches, current folder): run each test program whole as well, its tests
  # shuffled with a fixed seed. A program that hangs is stopped after half an
  # hour (a whole one takes minutes), so that the log names it.
  echo "test.sh: $name: each test program whole, its tests shuffled (seed $SEED)"
  local programs failed=0 program log
  mapfile -t programs < <(find "$dir/tests" -name '*_tests' -type f -perm -u+x | sort)
  for program in "${programs[@]}"; do
    log="$(mktemp)"
    if ! timeout --kill-after=30 1800 "$program" --gtest_shuffle --gtest_random_seed="$SEED" --gtest_brief=1 \
        --gtest_filter="$filter" >"$log" 2>&1; then
      cat "$log"
      echo "test.sh: $name: $program failed with --gtest_shuffle --gtest_random_seed=$SEED" >&2
      failed=1
    else
      echo "test.sh: $name: $(basename "$program") passed whole"
    fi
    rm -f "$log"
  done
  echo "test.sh: $name: $(elapsed "$start") of tests"
  return "$failed"
}

export QT_QPA_PLATFORM=offscreen
status=0

start=$SECONDS
configure_release
cmake --build "$RELEASE_DIR" -j "$JOBS"
echo "test.sh: optimised build: $(elapsed "$start") of building"
run_tests "$RELEASE_DIR" "optimised build" || status=1

start=$SECONDS
configure_sanitize
cmake --build "$SANITIZE_DIR" -j "$JOBS"
echo "test.sh: sanitizer build: $(elapsed "$start") of building"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The printing test runs under CTest alone, without the leak check (see tests/ui).
run_tests "$SANITIZE_DIR" "sanitizer build" '-TPrintDIB.*' || status=1

echo "test.sh: $(elapsed 0) in all"
exit "$status"
