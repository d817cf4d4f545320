#!/usr/bin/env bash
# Registers the built DLL with the prefix's 32-bit regsvr32, runs the program
# that loads the plug-in as the player does, and removes the registration
# again, whatever the program's result.
# Usage: player_load_test.sh TallixServer.dll player_load_test.exe
set -uo pipefail
dll=$(winepath -w "$1")
program=$2

wine regsvr32 /s "$dll" || { echo "regsvr32 failed to register $dll" >&2; exit 1; }
"$(dirname "$0")/../../scripts/run-windows-test" "$program"
result=$?
wine regsvr32 /s /u "$dll" || { echo "regsvr32 failed to remove $dll" >&2; result=1; }
exit $result
