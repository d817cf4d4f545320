#!/usr/bin/env bash
# make stress hands its TESTS pattern to the stress script as written: quotes,
# a $ and a | reach ctest's -R unchanged. The script names the pattern on its
# first line; in a folder without tests it then stops.
# Usage: stress_pattern_test.sh SOURCE_DIR
set -u
source_dir=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failures=0
pattern="it's \"quoted\" \$(echo no)|^end\$"
output=$(env -u MAKEFLAGS -u MAKELEVEL STRESS_LOAD=0 make -s -C "$source_dir" -o native -o deps stress STAGE=native \
  STRESS_BUILD_native="$folder" N=1 "TESTS=$pattern" 2>&1)
first=$(head -n 1 <<<"$output")
if [ "$first" != "== stress: $pattern in $folder, 1 runs, beside 0 busy processes" ]; then
  echo "FAIL: make stress did not pass the pattern as written: $first" >&2
  failures=1
fi
[ "$failures" = 0 ] && echo "make stress passes its pattern as written"
exit "$failures"
