#!/usr/bin/env bash
# Points the prefix's http and https "open" commands, and the one of .html
# files, at the tests' URL recorder (tests/ui/url_recorder.exe of the build),
# so that no test ever starts a browser. The shell runs that command for a
# web address or a page; without a ddeexec key beside it, it runs the command
# line directly.
# Usage: url-recorder.sh PREFIX BUILD_DIR
set -euo pipefail
prefix=$1
build_dir=${2:-}
[ -n "$build_dir" ] || exit 0
export WINEPREFIX=$prefix WINEARCH=${WINEARCH:-win32} WINEDEBUG=-all

recorder=$(winepath -w "$build_dir/tests/ui/url_recorder.exe" 2>/dev/null)
# .reg strings escape backslashes and double quotes.
command=$(printf '"%s" "%%1"' "$recorder" | sed -e 's/\\/\\\\/g' -e 's/"/\\"/g')

regfile=$(mktemp --suffix=.reg)
trap 'rm -f "$regfile"' EXIT
{
  printf 'REGEDIT4\r\n\r\n'
  printf '[HKEY_CLASSES_ROOT\\.html]\r\n@="htmlfile"\r\n\r\n'
  for key in http https htmlfile; do
    printf '[-HKEY_CLASSES_ROOT\\%s\\shell\\open\\ddeexec]\r\n\r\n' "$key"
    printf '[HKEY_CLASSES_ROOT\\%s\\shell\\open\\command]\r\n@="%s"\r\n\r\n' "$key" "$command"
  done
} >"$regfile"
wine regedit /S "$(winepath -w "$regfile")" >/dev/null 2>&1
