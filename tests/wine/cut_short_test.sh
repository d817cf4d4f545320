#!/usr/bin/env bash
# A Windows test program cut short passes no test: run-windows-test fails a
# GoogleTest program that ends with status 0 before the summary of its tests.
# Wine ends each process of a wineserver that goes away with SIGQUIT, which
# its handler turns into exit status 0; here the program gets that signal
# midway through its first test, as it would from its server.
# Usage: cut_short_test.sh RUN_WINDOWS_TEST WAITING_TEST_PROGRAM
set -u
runner=$1
program=$2
name=$(basename "$program")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Starts COMMAND... in the background with its output in $work/output, waits
# until the program's first test runs, ends the Windows process as its
# wineserver would, and gives COMMAND's exit status. The Windows process is
# the one named after the program whose command line has this run's mark (a
# 64-bit one is no child of the command that started it).
mark=cut-short-$$-$RANDOM
end_midway() {
  : >"$work/output"
  "$@" "$mark" >"$work/output" 2>&1 &
  local started=$! pid="" i candidate
  for ((i = 0; i < 300; i++)); do
    grep -q '^\[ RUN      \] WaitingProgram.WaitsToBeEnded' "$work/output" && break
    sleep 0.1
  done
  for ((i = 0; i < 50 && ${#pid} == 0; i++)); do
    for candidate in $(pgrep -f -- "$mark"); do
      [ "$(cat "/proc/$candidate/comm" 2>/dev/null)" = "${name:0:15}" ] && pid=$candidate
    done
    [ -n "$pid" ] || sleep 0.1
  done
  [ -n "$pid" ] || fail "the program's process was not found"
  [ -n "$pid" ] && kill -QUIT "$pid"
  wait "$started"
}

# What the runner stands against: plain wine passes the program.
end_midway timeout 60 wine "$program"
status=$?
echo "wine alone: status $status after being ended midway"

end_midway timeout 60 "$runner" "$program"
status=$?
cat "$work/output"
grep -q '^\[ RUN      \] WaitingProgram.WaitsToBeEnded' "$work/output" || fail "the program's first test never ran"
# (A 32-bit process may instead die of the signal, which fails as well.)
[ "$status" != 0 ] || fail "the runner passed a program ended in its first test"

# A program that runs to its summary keeps its status, and so does one that
# fails; one that ends with 0 before it, even before its first test, fails.
stub=$work/stub
cat >"$stub" <<'STUB'
#!/usr/bin/env bash
case $1 in
  whole) printf '[==========] Running 1 test from 1 test suite.\r\n[==========] 1 test from 1 test suite ran. (0 ms total)\r\n[  PASSED  ] 1 test.\r\n' ;;
  cut) printf '[==========] Running 2 tests from 1 test suite.\r\n[ RUN      ] A.B\r\n' ;;
  failed) printf '[==========] Running 2 tests from 1 test suite.\r\n'; exit 1 ;;
  silent) ;;
esac
STUB
chmod +x "$stub"
for case in whole:0 cut:1 failed:1 silent:1; do
  TALLIX_WINE=$stub "$runner" "${case%%:*}" >"$work/output" 2>&1
  status=$?
  [ "$status" = "${case##*:}" ] || fail "the runner gave $status for a program that is '${case%%:*}', not ${case##*:}"
done
TALLIX_WINE=$stub "$runner" cut 2>&1 | grep -q 'cut short' || fail "the runner did not say why it failed"

[ "$failures" = 0 ] && echo "a program cut short fails its test"
exit $((failures > 0))
