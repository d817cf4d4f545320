#!/usr/bin/env bash
# The prefix's wineserver is kept for the whole test stage: it still runs
# after the last process of a test has ended, so that no program of the next
# test connects to a server that is going away.
set -u
wine cmd /c exit 0 || { echo "FAIL: a program did not run in the prefix" >&2; exit 1; }
# Debian's default server would have ended within this time.
if timeout 3 wineserver -w; then
  echo "FAIL: the prefix's wineserver ended with its last process" >&2
  exit 1
fi
echo "the prefix's wineserver is kept for the stage"
