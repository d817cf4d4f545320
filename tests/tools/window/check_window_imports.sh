#!/usr/bin/env bash
# Checks the built Tallix.exe from the outside: it imports Windows system DLLs
# only (the C++ runtime is linked in) and only the functions of its import
# list, each one on the oldest Windows of its build. Functions that came later
# (the per-monitor DPI ones) are looked up at run time and so are not imported.
# Usage: check_window_imports.sh Tallix.exe objdump import-list
set -euo pipefail
exe=$1
objdump=$2
import_list=$3
headers=$("$objdump" -p "$exe")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

grep -q 'Subsystem[[:space:]]*00000002' <<<"$headers" || fail "not a program with windows (no console) by its subsystem"
allowed=" advapi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll shell32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll shlwapi.dll "
imports=$(awk -f "$(dirname "$0")/../../module/pe_imports.awk" <<<"$headers" | tr 'A-Z' 'a-z' | LC_ALL=C sort -u)
[ -n "$imports" ] || fail "no import table found"
for import in $(cut -d' ' -f1 <<<"$imports" | LC_ALL=C sort -u); do
  [[ "$allowed" == *" $import "* ]] || fail "imports $import"
done
listed=$(grep -v -e '^#' -e '^[[:space:]]*$' "$import_list" | tr 'A-Z' 'a-z' | LC_ALL=C sort -u)
unlisted=$(LC_ALL=C comm -23 <(cat <<<"$imports") <(cat <<<"$listed"))
[ -z "$unlisted" ] || fail $'imports functions outside '"$import_list"$':\n'"$unlisted"
newer=$(grep -i -E ' (GetDpiForWindow|SystemParametersInfoForDpi|AdjustWindowRectExForDpi|GetDpiForSystem|SetProcessDpiAwareness.*|GetTickCount64|GetDateFormatEx|GetTimeFormatEx|TaskDialog.*|SHGetKnownFolderPath|InitializeSRWLock|.*ConditionVariable.*)$' <<<"$imports" || true)
[ -z "$newer" ] || fail $'imports functions newer than Windows XP:\n'"$newer"
[ "$failures" = 0 ] || exit 1
echo "Tallix.exe: a program with windows, importing only the functions of $(basename "$import_list")"
