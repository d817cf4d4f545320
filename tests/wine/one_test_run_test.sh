#!/usr/bin/env bash
# One test run at a time in a build folder: a second one-test-run refuses at
# once while the first runs, also while a first that was sent TERM still ends
# its command, and what the first started and left behind does not keep the
# folder from the next run.
# Usage: one_test_run_test.sh ONE_TEST_RUN
set -u
one_test_run=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

"$one_test_run" "$folder" sleep 3 &
first=$!
sleep 0.5
output=$("$one_test_run" "$folder" echo second 2>&1)
status=$?
[ "$status" != 0 ] || fail "a second run started beside the first: $output"
grep -q 'another test run is using' <<<"$output" || fail "the refusal did not say why: $output"
wait "$first" || fail "the first run failed"

# The first run leaves a process behind, as a test may leave a wineserver.
"$one_test_run" "$folder" bash -c 'sleep 5 >/dev/null 2>&1 &'
output=$("$one_test_run" "$folder" echo third 2>&1)
[ "$output" = third ] || fail "a process the last run left behind held the folder: $output"

# A run sent TERM (a `timeout` around it) holds the folder until its command
# has ended: here a command that takes two seconds more to end its tests.
timeout 1 "$one_test_run" "$folder" bash -c 'trap "" TERM; sleep 3' &
ending=$!
sleep 2
output=$("$one_test_run" "$folder" echo fourth 2>&1)
[ "$output" != fourth ] || fail "a second run started beside a run that was sent TERM and still ended its command"
wait "$ending"
output=$("$one_test_run" "$folder" echo fifth 2>&1)
[ "$output" = fifth ] || fail "the folder stayed held after the signalled run ended: $output"

[ "$failures" = 0 ] && echo "one test run at a time"
exit $((failures > 0))
