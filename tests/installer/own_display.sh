#!/usr/bin/env bash
# Runs COMMAND on an X server of its own, which picks a free display number
# itself (-displayfd): several of these start at once without meeting on one
# number, as xvfb-run -a may.
# Usage: own_display.sh COMMAND...
set -uo pipefail
work=$(mktemp -d) || exit 1
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
read -r -t 30 number <"$work/display" || { echo "own_display: the X server did not start" >&2; exit 1; }
DISPLAY=:$number "$@"
