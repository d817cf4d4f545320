#!/usr/bin/env bash
# Checks the built module from the outside: its export table, that it imports
# Windows system DLLs only (the C++ runtime is linked in) and only the functions
# of its import list, and its resources.
# Usage: check_dll.sh TallixServer.dll [objdump] [import list]
set -euo pipefail
dll=$1
objdump=${2:-i686-w64-mingw32-objdump}
import_list=${3:-}
headers=$("$objdump" -p "$dll")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The export table: the module name and exactly four exports, by name and
# ordinal. objdump prints each name with its ordinal less the base.
name=$(sed -n 's/^Name[[:space:]]*[0-9a-f]* \(.*\)$/\1/p' <<<"$headers")
[ "$name" = "TALLIXSERVER.DLL" ] || fail "export table names the module '$name'"
base=$(sed -n 's/^Ordinal Base[[:space:]]*\([0-9]*\)$/\1/p' <<<"$headers")
exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" |
  sed -n 's/^[[:space:]]*\[ *\([0-9]*\)\] \(.*\)$/\1 \2/p' |
  while read -r index export; do echo "$((index + base)) $export"; done | sort -n)
expected_exports=$'1 DllCanUnloadNow\n2 DllGetClassObject\n3 DllRegisterServer\n4 DllUnregisterServer'
[ "$exports" = "$expected_exports" ] || fail $'exports by ordinal:\n'"$exports"
count=$(sed -n 's/^[[:space:]]*Export Address Table[[:space:]]*\([0-9a-f]*\)$/\1/p' <<<"$headers" | head -n 1)
[ "$((16#$count))" = 4 ] || fail "export address table holds $((16#$count)) entries"

# Imports: system DLLs only, so that a user copies one file, and only the
# functions of the list kept beside this script: every one on the oldest
# Windows of the build, none that reaches beyond the DLL's own business.
allowed=" advapi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll shell32.dll user32.dll gdi32.dll comctl32.dll shlwapi.dll "
imports=$(awk -f "$(dirname "$0")/pe_imports.awk" <<<"$headers" | tr 'A-Z' 'a-z' | LC_ALL=C sort -u)
[ -n "$imports" ] || fail "no import table found"
for import in $(cut -d' ' -f1 <<<"$imports" | LC_ALL=C sort -u); do
  [[ "$allowed" == *" $import "* ]] || fail "imports $import"
done
if [ -n "$import_list" ]; then
  listed=$(grep -v -e '^#' -e '^[[:space:]]*$' "$import_list" | tr 'A-Z' 'a-z' | LC_ALL=C sort -u)
  unlisted=$(LC_ALL=C comm -23 <(cat <<<"$imports") <(cat <<<"$listed"))
  [ -z "$unlisted" ] || fail $'imports functions outside '"$import_list"$':\n'"$unlisted"
  # The list itself stays clean: nothing that sets the clock, steers other
  # threads or the process, or came with Vista or later.
  banned=$(grep -i -E ' (SetSystemTime|SetLocalTime|SuspendThread|ResumeThread|SetThreadContext|GetThreadContext|SetProcessAffinityMask|SetThreadAffinityMask|SetPriorityClass|AddVectoredExceptionHandler|SetUnhandledExceptionFilter|TerminateProcess|TerminateThread|ExitProcess|CreateRemoteThread|CreateThread|GetTickCount64|RegDeleteTreeW)$' <<<"$listed" || true)
  [ -z "$banned" ] || fail $'the import list holds functions no plug-in may import:\n'"$banned"
fi

# Resources as type/id/language, every one in US English (1033): the registry
# script, the dialog, string block 7, the version block and the manifest.
resources=$(sed -n '/The .rsrc Resource Directory section/,/String table starts/p' <<<"$headers" | awk '
  function id(line) {
    if (match(line, /name: \[[^]]*\]: [^,]*/)) { s = substr(line, RSTART, RLENGTH); sub(/.*\]: /, "", s); return s }
    if (match(line, /ID: 0x[0-9a-f]+/)) return substr(line, RSTART + 4, RLENGTH - 4)
    return "?"
  }
  /Entry:/ {
    match($0, /^[0-9a-f]+ +/); depth = RLENGTH
    if (depth == 6) type = id($0)
    else if (depth == 8) res = id($0)
    else if (depth == 10) print type, res, id($0)
  }' | while read -r type res lang; do
    # Numeric ids come as hexadecimal.
    for part in type res lang; do
      [[ ${!part} == 0x* ]] && printf -v "$part" '%d' "${!part}"
    done
    echo "$type/$res/$lang"
  done | sort)
expected_resources=$(printf '%s\n' 16/1/1033 24/2/1033 5/104/1033 6/7/1033 REGISTRY/101/1033 | sort)
[ "$resources" = "$expected_resources" ] || fail $'resources (type/id/language):\n'"$resources"

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "$dll: exports, imports and resources as expected"
