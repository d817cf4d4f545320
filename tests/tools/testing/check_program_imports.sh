#!/usr/bin/env bash
# Checks a built program from the outside: its subsystem (gui: no console;
# console), Windows system DLLs only (the C++ runtime is linked in), and only
# the functions of its import list, each one on the oldest Windows of its
# build. Functions that came later (the per-monitor DPI ones, the Vista date
# formats) are looked up at run time and so are not imported; SQLite's own
# calls come in with it and are held to the same list.
# Usage: check_program_imports.sh PROGRAM.exe gui|console objdump import-list
set -euo pipefail
exe=$1
subsystem=$2
objdump=$3
import_list=$4
headers=$("$objdump" -p "$exe")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

case $subsystem in
  gui) grep -q 'Subsystem[[:space:]]*00000002' <<<"$headers" || fail "not a program without a console by its subsystem" ;;
  console) grep -q 'Subsystem[[:space:]]*00000003' <<<"$headers" || fail "not a console program by its subsystem" ;;
  *) fail "no such subsystem: $subsystem" ;;
esac
allowed=" advapi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll shell32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll shlwapi.dll "
imports=$(awk -f "$(dirname "$0")/../../module/pe_imports.awk" <<<"$headers" | tr 'A-Z' 'a-z' | LC_ALL=C sort -u)
[ -n "$imports" ] || fail "no import table found"
for import in $(cut -d' ' -f1 <<<"$imports" | LC_ALL=C sort -u); do
  [[ "$allowed" == *" $import "* ]] || fail "imports $import"
done
listed=$(grep -v -e '^#' -e '^[[:space:]]*$' "$import_list" | tr 'A-Z' 'a-z' | LC_ALL=C sort -u)
unlisted=$(LC_ALL=C comm -23 <(cat <<<"$imports") <(cat <<<"$listed"))
[ -z "$unlisted" ] || fail $'imports functions outside '"$import_list"$':\n'"$unlisted"
newer=$(grep -i -E ' (GetTickCount64|GetSystemTimePreciseAsFileTime|CreateFile2|GetFileInformationByHandleEx|SetFileInformationByHandle|InitializeSRWLock|.*SRWLock.*|.*ConditionVariable.*|CreateFileMappingFromApp|MapViewOfFileFromApp|InitOnce.*|SHGetKnownFolderPath|TaskDialog.*|GetDpiForWindow|SystemParametersInfoForDpi|AdjustWindowRectExForDpi|GetDpiForSystem|SetProcessDpiAwareness.*|GetDateFormatEx|GetTimeFormatEx)$' <<<"$imports" || true)
[ -z "$newer" ] || fail $'imports functions newer than Windows XP:\n'"$newer"
[ "$failures" = 0 ] || exit 1
echo "$(basename "$exe"): imports only the functions of $(basename "$import_list")"
