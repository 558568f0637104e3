#!/usr/bin/env bash
# Feeds scripts/retried_tests small CTest logs and checks its verdict: a retried
# test is excused only when every failure it had was the leak checker's crash at
# exit, and two tests of one name are told apart by their place in the run.
#   retried_tests_test.sh <path of retried_tests>
set -uo pipefail
script="${1:?usage: retried_tests_test.sh <retried_tests>}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One attempt as CTest writes it in LastTest.log: attempt <k/N> <name> <Passed|Failed> <output>
attempt() {
  printf '%s Testing: %s\n%s Test: %s\nCommand: "prog" "--gtest_filter=%s"\nDirectory: /tmp\n' \
    "$1" "$2" "$1" "$2" "$2"
  printf '"%s" start time: Dec 16 16:00 UTC\nOutput:\n----------------------------------------------------------\n%s\n<end of output>\n' \
    "$2" "$4"
  printf 'Test time =   0.10 sec\n----------------------------------------------------------\nTest %s.\n' "$3"
  printf '"%s" end time: Dec 16 16:00 UTC\n"%s" time elapsed: 00:00:00\n----------------------------------------------------------\n\n' \
    "$2" "$2"
}
leak='==1==LeakSanitizer has encountered a fatal error.'
real='[  FAILED  ] Suite.Case (1 ms)'
ok='[  PASSED  ] 1 test.'

failures=0
expect() {  # expect <name of case> <wanted exit status> <log file>
  "$script" "$3" >/dev/null 2>&1
  local got=$?
  if [[ "$got" != "$2" ]]; then
    echo "FAILED: $1: exit status $got, wanted $2"
    failures=$((failures + 1))
  fi
}

# A leak checker's crash, then a pass: excused.
{ attempt 1/3 Suite.Leaky Failed "$leak"; attempt 2/3 Suite.Other Passed "$ok"
  attempt 1/3 Suite.Leaky Passed "$ok"; } >"$work/excused.log"
expect "leak crash alone" 0 "$work/excused.log"

# A real failure, then a pass: a fault.
{ attempt 1/2 Suite.Flaky Failed "$real"; attempt 1/2 Suite.Flaky Passed "$ok"; } >"$work/real.log"
expect "real failure" 1 "$work/real.log"

# Two tests of one name: the first crashed in the leak checker, the second failed
# for real; both passed on their second try. Either order is a fault.
{ attempt 2/5 Param.Same Failed "$leak"; attempt 4/5 Param.Same Failed "$real"
  attempt 2/5 Param.Same Passed "$ok"; attempt 4/5 Param.Same Passed "$ok"; } >"$work/twins.log"
expect "one name, leak crash first" 1 "$work/twins.log"
{ attempt 4/5 Param.Same Failed "$real"; attempt 2/5 Param.Same Failed "$leak"
  attempt 4/5 Param.Same Passed "$ok"; attempt 2/5 Param.Same Passed "$ok"; } >"$work/twins2.log"
expect "one name, real failure first" 1 "$work/twins2.log"

# Two tests of one name, both leak crashes: excused.
{ attempt 2/5 Param.Same Failed "$leak"; attempt 4/5 Param.Same Failed "$leak"
  attempt 2/5 Param.Same Passed "$ok"; attempt 4/5 Param.Same Passed "$ok"; } >"$work/twins3.log"
expect "one name, two leak crashes" 0 "$work/twins3.log"

# Two tests of one name, one passed at once, the other failed for real twice: the
# run failed already; nothing here passed after failing.
{ attempt 2/5 Param.Same Passed "$ok"; attempt 4/5 Param.Same Failed "$real"
  attempt 4/5 Param.Same Failed "$real"; } >"$work/failed.log"
expect "no retry" 0 "$work/failed.log"

if ((failures > 0)); then exit 1; fi
echo "retried_tests: every case as expected"
