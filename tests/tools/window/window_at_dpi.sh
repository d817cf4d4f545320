#!/usr/bin/env bash
# Runs a Windows test program with the prefix's LogPixels set to DPI (the DPI
# that Windows reads at a program's start), and sets 96 back afterwards.
# Usage: window_at_dpi.sh DPI PROGRAM [ARGS...], with WINEPREFIX set.
set -uo pipefail
dpi=$1
shift
desktop='HKCU\Control Panel\Desktop'
trap 'wine reg add "$desktop" /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1' EXIT
wine reg add "$desktop" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 || exit 1
TALLIX_EXPECTED_DPI=$dpi "$(dirname "$0")/../../../scripts/run-windows-test" "$@"
