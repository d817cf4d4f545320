#!/usr/bin/env bash
# A program that crashes under Wine ends at once, with the exception's code as
# its exit status: no debugger and no dialog waits for a user, in this prefix
# (WINEPREFIX) and for each program's bitness.
# Usage: crash_ends_test.sh CRASHING_PROGRAM...
set -u
limit=20
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for program in "$@"; do
  name=$(basename "$program")
  for how in --with-user32 --without-user32; do
    output=$(timeout "$limit" wine "$program" "$how" 2>&1)
    status=$?
    printf '%s\n' "$output"
    if [ "$status" = 124 ]; then
      fail "$name $how still ran $limit s after its crash: something waits for a debugger or a user"
      # The Windows process outlives the wine command that started it.
      wine taskkill /f /im "$name" >/dev/null 2>&1
      continue
    fi
    grep -q 'writing through a null pointer' <<<"$output" || fail "$name $how did not start"
    # 0xC0000005, the access violation; wine's exit status keeps its low byte.
    [ "$status" = 5 ] || fail "$name $how ended with $status, not the access violation's code"
  done
done
[ "$failures" = 0 ] && echo "every crash ended at once"
exit $((failures > 0))
