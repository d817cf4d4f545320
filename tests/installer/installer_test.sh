#!/usr/bin/env bash
# The installer, run silently and with its pages in fresh Wine prefixes of its
# own: a 64-bit Windows with WoW64 (WINEARCH=win64) or a 32-bit Windows
# (win32). The part "programs" builds the setup programs from the shipping
# folders and a fresh prefix, once; each other part runs in a copy of that
# prefix, beside the others, and ends at its first failed check, so that a
# fault shows at once:
#   install   a failed registration, a first install, an install without the
#             history, both players counting
#             with the installed plug-in, a setup and an uninstaller while the
#             plug-in lives, a setup while a DLL is in use
#   window    an upgrade and an uninstall that close the open Tallix window and
#             the history's watcher, a
#             hung window that stops both
#   removal   an upgrade over an earlier build, an uninstall that leaves a file
#             in use for the restart, one that can neither remove nor schedule
#             a file, and uninstalls with /PURGE
#   setup-pages, upgrade-pages, waiting-pages, uninstall-pages
#             the pages of the setup (also over an earlier build, and while
#             the player and the window are started meanwhile) and of the
#             uninstaller, with the window open and without, clicked through
#             and saved as screenshots in SCREENSHOT_DIR
# Usage: installer_test.sh PART win64|win32 WORK_DIR SHIPPED32 SHIPPED64 file_version_info.exe
#        hold_module.exe shortcut_target.exe window_standin.exe wizard_driver.exe SCREENSHOT_DIR
set -uo pipefail
part=$1
shift
arch=$1 work=$2 shipped32=$3 shipped64=$4 version_tool=$5 holder=$6 shortcut_tool=$7 standin=$8 driver=$9
screenshots=${10}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
template=$work/template
programs=$work/programs

# Each part its own prefix; "programs" makes the one they copy.
if [ "$part" = programs ]; then
  export WINEPREFIX=$template/prefix
else
  export WINEPREFIX=$work/$part/prefix
fi
export WINEARCH=$arch WINEDEBUG=-all
# No Mono or Gecko installers in a prefix that needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="

# A part ends at its first failed check: what follows would build on it.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
expect_eq() { [ "$2" = "$3" ] || fail "$1: '$2', expected '$3'"; }
step() { echo "== $*"; }

clsid='{56D702B4-8EFD-4FA1-BFDB-22AE2C283AF3}'
class_key="HKCR\\CLSID\\$clsid"
plugin_key="HKLM\\SOFTWARE\\Microsoft\\MediaPlayer\\UIPlugins\\$clsid"
uninstall_root='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
uninstall_key="$uninstall_root\\Tallix"
run_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
run_value='Tallix History'
history_key='HKLM\Software\Tallix\History'
exit_plugin_live=3
exit_file=4
exit_registration=5
exit_window_open=7

version=$(sed -n 's/^#define TALLIX_VERSION_\(MAJOR\|MINOR\|PATCH\|BUILD\) \([0-9]*\)$/\2/p' \
  "$source_dir/module/version.h" | paste -sd.)
earlier_version=0.9.0.0
drive_c=$WINEPREFIX/drive_c
if [ "$arch" = win64 ]; then
  dir32="$drive_c/Program Files (x86)/Tallix" win_dir32='C:\Program Files (x86)\Tallix'
  dir64="$drive_c/Program Files/Tallix" win_dir64='C:\Program Files\Tallix'
  views=(32 64) arp_view=(/reg:64) setup_view=64
else
  dir32="$drive_c/Program Files/Tallix" win_dir32='C:\Program Files\Tallix'
  dir64="" win_dir64=""
  views=(native) arp_view=() setup_view=native
fi

# ---- Helpers ----------------------------------------------------------------

# wine_reg VIEW ARGS...: reg.exe in one registry view (native: the only one).
wine_reg() {
  local view=$1
  shift
  if [ "$view" = native ]; then wine reg "$@"; else wine reg "$@" "/reg:$view"; fi
}

# reg_value VIEW KEY VALUE|"": a value's data, empty when missing ("" is the default value).
reg_value() {
  local name=(/v "$3")
  [ -n "$3" ] || name=(/ve)
  wine_reg "$1" query "$2" "${name[@]}" 2>/dev/null | tr -d '\r' |
    sed -n 's/^    .*    REG_[A-Z_]*    \(.*\)$/\1/p'
}

key_exists() { wine_reg "$1" query "$2" >/dev/null 2>&1; }

# The payload of a setup program: a copy of the shipping files, which a test may spoil.
stage_payload() {
  local dir=$1 bits
  for bits in 32 64; do
    local from=$shipped32
    [ $bits = 32 ] || from=$shipped64
    mkdir -p "$dir/$bits"
    cp "$from/TallixServer.dll" "$dir/$bits/"
    [ $bits = 64 ] && continue
    cp "$from/Tallix.exe" "$from/tallix-top.exe" "$from/tallix-db.exe" "$from/tallix-history.exe" "$from/web-address.txt" \
      "$dir/$bits/"
    mkdir -p "$dir/$bits/icon"
    cp "$from/icon/tallix.ico" "$from/icon/wizard-side.bmp" "$from/icon/wizard-header.bmp" "$dir/$bits/icon/"
  done
}

# The setup programs, built once by the part "programs".
setup=$programs/dist/tallix-setup-$version.exe
earlier_setup=$programs/earlier/tallix-setup-$earlier_version.exe
broken_setup=$programs/broken/tallix-setup-$version.exe

build_installers() {
  step "building the setup programs"
  rm -rf "$programs"
  "$source_dir/installer/build-installer" "$shipped32" "$shipped64" "$programs/dist" >/dev/null ||
    fail "the setup program could not be built"
  [ -f "$setup" ] || fail "no $setup"

  # An earlier release, told apart by its version and by its files' bytes.
  stage_payload "$programs/earlier/payload"
  local file
  for file in "$programs"/earlier/payload/*/*.dll "$programs"/earlier/payload/*/*.exe; do
    printf 'earlier build' >>"$file"
  done
  "$source_dir/installer/build-installer" "$programs/earlier/payload/32" "$programs/earlier/payload/64"     "$programs/earlier" "$earlier_version" >/dev/null || fail "the earlier build's setup could not be built"

  # A build whose last DLL to register is no DLL: registration fails after the
  # first one (on 64-bit Windows) has succeeded.
  stage_payload "$programs/broken/payload"
  local spoiled=32
  [ "$arch" = win32 ] || spoiled=64
  echo "not a module" >"$programs/broken/payload/$spoiled/TallixServer.dll"
  "$source_dir/installer/build-installer" "$programs/broken/payload/32" "$programs/broken/payload/64"     "$programs/broken" >/dev/null || fail "the broken build's setup could not be built"
}

# The fresh prefix that every part copies, with its folders' paths.
make_template_prefix() {
  step "creating a fresh $arch prefix"
  # A run that was stopped may have left this prefix's server behind.
  wineserver -k 2>/dev/null
  rm -rf "$template"
  # A fresh Windows, set up as every test prefix is: no automatic debugger.
  timeout 180 bash "$source_dir/scripts/wine-prefix-setup" "$WINEPREFIX" >/dev/null ||
    fail "the fresh prefix could not be made"
  {
    echo "appdata=$(winepath -u "$(wine cmd /c echo '%APPDATA%' | tr -d '\r')")"
    echo "programdata=$(winepath -u "$(wine cmd /c echo '%ProgramData%' | tr -d '\r')")"
    echo "user=$(wine cmd /c echo '%USERNAME%' | tr -d '\r')"
  } | sed "s|=$template/prefix/|=|" >"$template/paths"
  timeout 60 wineserver -w
}

# This part's copy of the fresh prefix. The system folders, which nothing
# here writes, are linked, not copied.
copy_prefix() {
  wineserver -k 2>/dev/null
  rm -rf "$work/$part"
  mkdir -p "$work/$part"
  local from=$template/prefix
  mkdir -p "$WINEPREFIX"
  tar -C "$from" --exclude=./drive_c/windows/system32 --exclude=./drive_c/windows/syswow64 -cf - . |
    tar -C "$WINEPREFIX" -xf - || fail "the prefix could not be copied"
  local system
  for system in system32 syswow64; do
    [ -d "$from/drive_c/windows/$system" ] || continue
    rm -rf "$WINEPREFIX/drive_c/windows/$system"
    cp -al "$from/drive_c/windows/$system" "$WINEPREFIX/drive_c/windows/$system" || fail "the prefix could not be linked"
  done
  local appdata_rel programdata_rel
  appdata_rel=$(sed -n 's/^appdata=//p' "$template/paths")
  programdata_rel=$(sed -n 's/^programdata=//p' "$template/paths")
  appdata=$WINEPREFIX/$appdata_rel
  user=$(sed -n 's/^user=//p' "$template/paths")
  database=$appdata/Tallix/TallixDB.dat
  # Every user's Start menu, as the shell names it.
  shortcut="$WINEPREFIX/$programdata_rel/Microsoft/Windows/Start Menu/Programs/Tallix.lnk"
}

# run_setup PROGRAM ARGS...: its exit code in $status.
run_setup() {
  local program=$1
  shift
  timeout 120 wine "$program" "$@"
  status=$?
}

# The uninstaller copies itself to the temporary folder, starts the copy and
# returns at once: wait, bounded, for the copy and every process it started.
run_uninstaller() {
  [ -f "$dir32/uninstall.exe" ] || { fail "no uninstaller in $dir32"; return 1; }
  timeout 60 wine "$dir32/uninstall.exe" "$@" || fail "the uninstaller ended with $?"
  timeout 120 wineserver -w || fail "the uninstaller's copy still ran after 120 s"
}

# Every view's class and plug-in keys name the installed DLL of its bitness.
check_registration() {
  local view dll
  for view in "${views[@]}"; do
    dll="$win_dir32\\TallixServer.dll"
    [ "$view" != 64 ] || dll="$win_dir64\\TallixServer.dll"
    expect_eq "view $view: InprocServer32" "$(reg_value "$view" "$class_key\\InprocServer32" "")" "$dll"
    expect_eq "view $view: ThreadingModel" "$(reg_value "$view" "$class_key\\InprocServer32" ThreadingModel)" \
      Apartment
    expect_eq "view $view: Capabilities" "$(reg_value "$view" "$plugin_key" Capabilities)" 0xe0000001
  done
}

# The Add/Remove Programs entry, and that it is the only one of its name.
check_uninstall_entry() {
  local expected_version=$1 listing
  listing=$(wine reg query "$uninstall_key" "${arp_view[@]}" 2>/dev/null | tr -d '\r')
  local name data
  while IFS='|' read -r name data; do
    expect_eq "entry value $name" "$(sed -n "s/^    $name    REG_[A-Z_]*    \\(.*\\)\$/\\1/p" <<<"$listing")" "$data"
  done <<EOF
DisplayName|Tallix
DisplayVersion|$expected_version
Publisher|Tallix
URLInfoAbout|$(cat "$shipped32/web-address.txt")
DisplayIcon|$win_dir32\\Tallix.exe,0
InstallLocation|$win_dir32
UninstallString|"$win_dir32\\uninstall.exe"
QuietUninstallString|"$win_dir32\\uninstall.exe" /S
NoModify|0x1
NoRepair|0x1
EOF
  local size
  size=$(sed -n 's/^    EstimatedSize    REG_DWORD    \(0x[0-9a-f]*\)$/\1/p' <<<"$listing")
  [ -n "$size" ] && [ $((size)) -gt 100 ] || fail "EstimatedSize is '$size' KB"
  local entries=0 view
  for view in "${views[@]}"; do
    entries=$((entries + $(wine_reg "$view" query "$uninstall_root" /s /v DisplayName 2>/dev/null |
      tr -d '\r' | grep -c '^    DisplayName    REG_SZ    Tallix$')))
  done
  expect_eq "Add/Remove entries named Tallix" "$entries" 1
}

# The installed files are the shipping ones, in the folders of their bitness.
check_files() {
  local file
  for file in TallixServer.dll Tallix.exe tallix-top.exe tallix-db.exe tallix-history.exe; do
    cmp -s "$shipped32/$file" "$dir32/$file" || fail "$dir32/$file is not the shipped 32-bit $file"
  done
  cmp -s "$source_dir/installer/Tallix Guide.html" "$dir32/Tallix Guide.html" || fail "no user's guide in $dir32"
  [ -f "$dir32/uninstall.exe" ] || fail "no uninstall.exe in $dir32"
  [ ! -e "$dir32/README.txt" ] || fail "the developers' README is installed in $dir32"
  if [ -n "$dir64" ]; then
    cmp -s "$shipped64/TallixServer.dll" "$dir64/TallixServer.dll" || fail "$dir64/TallixServer.dll is not the 64-bit DLL"
    expect_eq "files in $dir64" "$(ls "$dir64")" TallixServer.dll
  fi
}

# The Start-menu entry "Tallix" starts the installed window, as the shell reads it.
check_shortcut() {
  [ -f "$shortcut" ] || { fail "no Start-menu entry $shortcut"; return; }
  local fields
  fields=$(wine "$shortcut_tool" "$(winepath -w "$shortcut")" | tr -d '\r')
  expect_eq "the Start-menu entry's target" "$(sed -n 's/^target=//p' <<<"$fields")" "$win_dir32\\Tallix.exe"
  expect_eq "the Start-menu entry's arguments" "$(sed -n 's/^arguments=//p' <<<"$fields")" ""
  expect_eq "the Start-menu entry's icon" "$(sed -n 's/^icon=//p' <<<"$fields")" "$win_dir32\\Tallix.exe,0"
}

# check_logon_entry on|off: with the history kept, the watcher starts at every
# logon; either way the choice is every user's setting, in the 32-bit view
# that the 32-bit window and watcher read.
check_logon_entry() {
  local command="" enabled=0x0
  [ "$1" = off ] || command="\"$win_dir32\\tallix-history.exe\" --watch" enabled=0x1
  expect_eq "the Run entry $run_value" "$(reg_value "$setup_view" "$run_key" "$run_value")" "$command"
  expect_eq "every user's history setting" "$(reg_value "${views[0]}" "$history_key" Enabled)" "$enabled"
}

# check_installed VERSION [on|off]: with the history kept unless off.
check_installed() {
  check_files
  check_registration
  check_uninstall_entry "$1"
  check_shortcut
  check_logon_entry "${2:-on}"
}

# Nothing of Tallix in the program folders or the registry.
check_nothing_installed() {
  local what=$1 view
  [ ! -e "$dir32" ] || fail "$what: $dir32 is left: $(ls "$dir32")"
  [ ! -e "$shortcut" ] || fail "$what: the Start-menu entry $shortcut is left"
  [ -z "$dir64" ] || [ ! -e "$dir64" ] || fail "$what: $dir64 is left: $(ls "$dir64")"
  for view in "${views[@]}"; do
    ! key_exists "$view" "$class_key" || fail "$what: view $view keeps $class_key"
    ! key_exists "$view" "$plugin_key" || fail "$what: view $view keeps $plugin_key"
    ! key_exists "$view" "$uninstall_key" || fail "$what: view $view keeps $uninstall_key"
    [ -z "$(reg_value "$view" "$run_key" "$run_value")" ] || fail "$what: view $view keeps the Run entry $run_value"
    ! key_exists "$view" "$history_key" || fail "$what: view $view keeps $history_key"
  done
}

# Version resources of a file as one line: fixed file and product version,
# FileVersion and ProductVersion with "1, 0, 1, 0" written as 1.0.1.0.
version_line() {
  wine "$version_tool" "$(winepath -w "$1")" | tr -d '\r' |
    sed -n 's/^\(FixedFileVersion\|FixedProductVersion\|FileVersion\|ProductVersion\)=//p' | sed 's/, /./g' |
    paste -sd' '
}

# The installer's state: the files with their bytes, and the keys with their values.
installed_state() {
  find "$dir32" ${dir64:+"$dir64"} -type f -exec md5sum {} + 2>/dev/null | sort
  local view
  for view in "${views[@]}"; do
    wine_reg "$view" query "$class_key" /s 2>&1
    wine_reg "$view" query "$plugin_key" /s 2>&1
    wine_reg "$view" query "$uninstall_key" /s 2>&1
  done
}

# wait_until SECONDS COMMAND...: polls COMMAND until it succeeds, at most SECONDS.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# start_helper NAME WORD COMMAND...: a test helper that lasts until its
# standard input ends (stop_helper), started and seen to print WORD, at most
# 60 s; its output in $helpers/NAME-out. A helper started while another
# runs does not hold the other's input open: each ends when the test says.
helpers=$work/$part/helpers
open_helper_fds=()
start_helper() {
  local name=$1 word=$2
  shift 2
  mkdir -p "$helpers"
  rm -f "$helpers/$name-in" "$helpers/$name-out"
  mkfifo "$helpers/$name-in"
  (
    for fd in "${open_helper_fds[@]}"; do eval "exec $fd>&-"; done
    exec timeout 300 "$@"
  ) <"$helpers/$name-in" >"$helpers/$name-out" &
  helper_pid=$!
  exec {helper_fd}>"$helpers/$name-in"
  open_helper_fds+=("$helper_fd")
  wait_until 60 grep -q "$word" "$helpers/$name-out"
}

# stop_helper [FD PID]: ends the last helper started, or the one given.
stop_helper() {
  local fd=${1:-$helper_fd} pid=${2:-$helper_pid} kept=() open
  exec {fd}>&-
  for open in "${open_helper_fds[@]}"; do [ "$open" = "$fd" ] || kept+=("$open"); done
  open_helper_fds=("${kept[@]}")
  wait "$pid"
}

# expect_unchanged WHAT STATE: the installation is still in STATE (installed_state).
expect_unchanged() {
  local after
  after=$(installed_state)
  [ "$2" = "$after" ] || fail "$1 changed the installation:"$'\n'"$(diff <(echo "$2") <(echo "$after"))"
}

window_is_open() { wine "$driver" has-window; }
process_ended() { ! kill -0 "$1" 2>/dev/null; }

# uninstall_in_place ARGS...: the uninstaller run where it is installed (_?=),
# so that it gives the exit code itself, in $status. _?= must end the command
# line unquoted, as only a batch file passes it.
uninstall_in_place() {
  printf '@"%s\\uninstall.exe" %s _?=%s\r\n@exit /b %%errorlevel%%\r\n' "$win_dir32" "$*" "$win_dir32" \
    >"$drive_c/uninstall-in-place.bat"
  timeout 120 wine cmd /c 'C:\uninstall-in-place.bat'
  status=$?
}

# The installed Tallix.exe, started as the Start-menu entry starts it; its
# process in $window_pid.
start_installed_window() {
  timeout 300 wine "$dir32/Tallix.exe" >/dev/null 2>&1 &
  window_pid=$!
  wait_until 60 window_is_open || { fail "the installed Tallix window did not open"; return 1; }
}

# expect_window_closed WHAT: the window and its process are gone.
expect_window_closed() {
  if wait_until 30 process_ended "$window_pid"; then
    wait "$window_pid" 2>/dev/null
    ! window_is_open || fail "$1: a Tallix window is still open"
  else
    fail "$1: the Tallix window still runs"
    kill "$window_pid" 2>/dev/null
    wait "$window_pid" 2>/dev/null
  fi
}

# The installed watcher of the history, started as at logon: the command of
# its Run entry, which Wine does not run itself. Its process in $watcher_pid.
start_installed_watcher() {
  local entry
  entry=$(reg_value "$setup_view" "$run_key" "$run_value")
  [[ $entry =~ ^\"([^\"]+)\"\ (.*)$ ]] || fail "the Run entry '$entry' is not a program and its arguments"
  # shellcheck disable=SC2086 # the entry's arguments, as Windows splits them
  timeout 300 wine "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]} >/dev/null 2>&1 &
  watcher_pid=$!
  sleep 2
  ! process_ended "$watcher_pid" || fail "the installed watcher did not keep running"
}

# expect_watcher_closed WHAT: the watcher's process is gone.
expect_watcher_closed() {
  if wait_until 30 process_ended "$watcher_pid"; then
    wait "$watcher_pid" 2>/dev/null
  else
    fail "$1: the history's watcher still runs"
    kill "$watcher_pid" 2>/dev/null
    wait "$watcher_pid" 2>/dev/null
  fi
}

# ---- The installation's life ------------------------------------------------

test_failed_registration_leaves_nothing() {
  step "a registration that fails: its exit code, and nothing left behind"
  run_setup "$broken_setup" /S
  expect_eq "exit code of a failed registration" "$status" "$exit_registration"
  check_nothing_installed "after a failed registration"
}

test_silent_install() {
  step "a silent install"
  run_setup "$setup" /S
  expect_eq "exit code of the install" "$status" 0
  check_installed "$version"

  local expected="$version $version $version $version" file
  for file in "$setup" "$dir32/uninstall.exe" "$dir32/TallixServer.dll" ${dir64:+"$dir64/TallixServer.dll"}; do
    expect_eq "versions of $(basename "$(dirname "$file")")/$(basename "$file")" "$(version_line "$file")" "$expected"
  done
  expect_eq "the setup's product and publisher" \
    "$(wine "$version_tool" "$(winepath -w "$setup")" | tr -d '\r' | grep -E '^(ProductName|CompanyName)=' | paste -sd' ')" \
    "ProductName=Tallix CompanyName=Tallix"
}

test_install_without_history() {
  step "a silent install with /NOHISTORY over one with the history: no Run entry, an upgrade keeps it so, /HISTORY turns it on"
  run_setup "$setup" /S /NOHISTORY
  expect_eq "exit code of the install without history" "$status" 0
  check_installed "$version" off
  run_setup "$setup" /S
  expect_eq "exit code of the upgrade" "$status" 0
  check_installed "$version" off
  run_setup "$setup" /S /HISTORY
  expect_eq "exit code of the upgrade with /HISTORY" "$status" 0
  check_installed "$version"
}

test_players_count_with_installed_plugin() {
  local sims=("$shipped32/tallix-playsim.exe") sim
  [ "$arch" = win32 ] || sims+=("$shipped64/tallix-playsim.exe")
  for sim in "${sims[@]}"; do
    step "the player simulator $sim creates the installed plug-in and counts"
    local output
    output=$(timeout 120 wine "$sim" 2>&1)
    local result=$?
    expect_eq "exit code of $sim" "$result" 0
    grep -q 'the counts grew' <<<"$output" || fail "$sim counted nothing: $output"
  done
  [ -s "$database" ] || fail "no database file $database after the plays"
}

# run_while_plugin_lives WHAT COMMAND: the simulator runs COMMAND as its client
# while it holds the plug-in; COMMAND must end with the live plug-in's code
# and change nothing.
run_while_plugin_lives() {
  local what=$1 command=$2 before after output
  before=$(installed_state)
  output=$(timeout 120 wine "$shipped32/tallix-playsim.exe" --client "$command" 2>&1)
  grep -q "the client ended with status $exit_plugin_live\$" <<<"$(tr -d '\r' <<<"$output")" ||
    fail "the $what did not end with $exit_plugin_live while the plug-in lived: $output"
  after=$(installed_state)
  [ "$before" = "$after" ] || fail "the $what changed the installation while the plug-in lived:"$'\n'"$(diff <(echo "$before") <(echo "$after"))"
}

test_setup_and_uninstaller_while_plugin_lives() {
  step "an install and an uninstall while a plug-in object lives"
  run_while_plugin_lives setup "\"$(winepath -w "$earlier_setup")\" /S"
  # Run in place (_?=), the uninstaller itself gives the exit code.
  run_while_plugin_lives uninstaller "\"$win_dir32\\uninstall.exe\" /S _?=$win_dir32"
}

test_install_while_a_file_is_in_use() {
  step "an install over a DLL that a process holds without a plug-in object"
  # The DLL of the holder's bitness: on 64-bit Windows the last file the setup
  # writes, so that the 32-bit folder has been written over by then.
  local held="$dir32/TallixServer.dll"
  [ -z "$dir64" ] || held="$dir64/TallixServer.dll"
  local before
  before=$(installed_state)
  if start_helper hold held wine "$holder" "$(winepath -w "$held")"; then
    run_setup "$earlier_setup" /S
    expect_eq "exit code of the setup while $held is in use" "$status" "$exit_file"
  else
    fail "the holder did not load $held"
  fi
  stop_helper
  expect_unchanged "the failed setup" "$before"
}

test_upgrade_closes_the_window() {
  step "a silent upgrade while the installed window and watcher run: it closes both and finishes"
  # The watcher first: the window starts none while one runs.
  start_installed_watcher
  start_installed_window || return
  local started=$SECONDS
  run_setup "$setup" /S
  expect_eq "exit code of the upgrade with the window open" "$status" 0
  [ $((SECONDS - started)) -lt 120 ] || fail "the upgrade with the window open took $((SECONDS - started)) s"
  expect_window_closed "after the upgrade"
  expect_watcher_closed "after the upgrade"
  check_installed "$version"
}

# A window of Tallix's class that does not close: the setup and the
# uninstaller each ask it, give up within two minutes with their code, and
# change nothing.
test_hung_window_stops_setup_and_uninstaller() {
  step "a setup and an uninstaller while a window of Tallix's class ignores WM_CLOSE"
  local before started
  before=$(installed_state)
  if start_helper standin open wine "$standin"; then
    started=$SECONDS
    run_setup "$earlier_setup" /S
    expect_eq "exit code of the setup while the window stays open" "$status" "$exit_window_open"
    echo "== the setup gave up on the window after $((SECONDS - started)) s"
    [ $((SECONDS - started)) -lt 120 ] || fail "the setup gave up on the window after $((SECONDS - started)) s"
    # Run in place (_?=), the uninstaller itself gives the exit code.
    started=$SECONDS
    uninstall_in_place /S
    expect_eq "exit code of the uninstaller while the window stays open" "$status" "$exit_window_open"
    echo "== the uninstaller gave up on the window after $((SECONDS - started)) s"
    [ $((SECONDS - started)) -lt 120 ] || fail "the uninstaller gave up on the window after $((SECONDS - started)) s"
    expect_eq "requests to close the window" "$(grep -c 'asked to close' "$helpers/standin-out")" 2
  else
    fail "the window of Tallix's class did not open"
  fi
  stop_helper
  expect_unchanged "a setup or an uninstaller with the window staying open" "$before"
}

test_uninstall_closes_the_window_and_keeps_database() {
  step "a silent uninstall while the installed window is open: it closes the window and keeps the database file"
  local before started
  before=$(md5sum <"$database")
  start_installed_watcher
  start_installed_window || return
  wine reg add 'HKCU\Software\Tallix\Window' /v Placement /t REG_BINARY /d 00 /f >/dev/null 2>&1
  started=$SECONDS
  run_uninstaller /S
  [ $((SECONDS - started)) -lt 120 ] || fail "the uninstall with the window open took $((SECONDS - started)) s"
  expect_window_closed "after the uninstall"
  expect_watcher_closed "after the uninstall"
  check_nothing_installed "after the uninstall"
  # The window remembered its view when it closed; that goes with it.
  ! key_exists native 'HKCU\Software\Tallix' || fail "HKCU\Software\Tallix is left after the uninstall"
  expect_eq "database file after the uninstall" "$(md5sum <"$database" 2>&1)" "$before"
}

pending_renames() {
  wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations 2>/dev/null |
    tr -d '\r'
}

# A file that a process holds: the uninstaller finishes, leaves it for the next
# restart, and removes the Add/Remove entry with everything else.
test_uninstall_leaves_a_file_in_use_for_the_restart() {
  step "a silent uninstall while a process holds a DLL without a plug-in object"
  local held="$dir32/TallixServer.dll" win_held="$win_dir32\TallixServer.dll"
  [ -z "$dir64" ] || held="$dir64/TallixServer.dll" win_held="$win_dir64\TallixServer.dll"
  if start_helper hold held wine "$holder" "$(winepath -w "$held")"; then
    uninstall_in_place /S
    expect_eq "exit code of the uninstall with a file in use" "$status" 0
    # Run in place, it leaves itself to its caller, and so its folder, unless
    # that goes at the restart.
    rm -f "$dir32/uninstall.exe"
    grep -qiF "$win_dir32" <<<"$(pending_renames)" || rmdir "$dir32"
    local view
    for view in "${views[@]}"; do
      ! key_exists "$view" "$class_key" || fail "the uninstall with a file in use kept $class_key in view $view"
      ! key_exists "$view" "$uninstall_key" || fail "the uninstall with a file in use kept the Add/Remove entry"
    done
    [ ! -e "$shortcut" ] || fail "the uninstall with a file in use kept the Start-menu entry"
    [ ! -e "$dir32/Tallix.exe" ] || fail "the uninstall with a file in use kept Tallix.exe"
    if [ -e "$held" ]; then
      echo "== $held is in use: left for the restart"
      grep -qiF "$win_held" <<<"$(pending_renames)" || fail "$held is kept, and not left for the restart: $(pending_renames)"
    else
      echo "== $held was removed at once: Wine let the holder's file go"
    fi
  else
    fail "the holder did not load $held"
  fi
  stop_helper
  # Wine's restart carries out what was left for it.
  timeout 120 wineboot -r >/dev/null 2>&1
  timeout 120 wineserver -w
  check_nothing_installed "after the restart that followed the uninstall"
}

test_upgrade_over_earlier_build() {
  step "an upgrade over the earlier build $earlier_version"
  local before
  before=$(md5sum <"$database")
  run_setup "$earlier_setup" /S
  expect_eq "exit code of the earlier build's install" "$status" 0
  expect_eq "DisplayVersion of the earlier build" "$(reg_value "${views[-1]}" "$uninstall_key" DisplayVersion)" \
    "$earlier_version"
  run_setup "$setup" /S
  expect_eq "exit code of the upgrade" "$status" 0
  check_installed "$version"
  expect_eq "database file after the upgrade" "$(md5sum <"$database")" "$before"
}

# A file that can be neither removed nor scheduled for the restart (a program
# reads it, and the restart's list cannot be written): the uninstaller says
# so with its code, removes no DLL, and leaves the plug-in registered and
# itself with its entry, to be run again.
test_uninstall_keeps_what_it_can_neither_remove_nor_schedule() {
  step "an uninstall that can neither remove nor schedule Tallix.exe"
  run_setup "$setup" /S
  expect_eq "exit code of the install" "$status" 0
  # Windows keeps the restart's list as a REG_MULTI_SZ, and adds to no other.
  local session='HKLM\System\CurrentControlSet\Control\Session Manager'
  wine reg add "$session" /v PendingFileRenameOperations /t REG_SZ /d "no list" /f >/dev/null 2>&1 ||
    fail "the restart's list could not be spoiled"
  start_helper reader held wine "$holder" --file "$win_dir32\Tallix.exe" || fail "the reader did not open Tallix.exe"
  uninstall_in_place /S
  expect_eq "exit code of the uninstall that could neither remove nor schedule a file" "$status" "$exit_file"
  stop_helper
  wine reg delete "$session" /v PendingFileRenameOperations /f >/dev/null 2>&1
  cmp -s "$shipped32/TallixServer.dll" "$dir32/TallixServer.dll" || fail "the 32-bit DLL went while Tallix.exe stayed"
  [ -z "$dir64" ] || cmp -s "$shipped64/TallixServer.dll" "$dir64/TallixServer.dll" ||
    fail "the 64-bit DLL went while Tallix.exe stayed"
  check_registration
  check_uninstall_entry "$version"
  [ -f "$dir32/uninstall.exe" ] && [ -f "$dir32/Tallix.exe" ] || fail "the uninstaller or Tallix.exe went"
  step "the uninstall run again, once nothing holds the file"
  run_uninstaller /S
  check_nothing_installed "after the second uninstall"
}

# put_leftovers: the files a user's Tallix folder can hold besides the counts.
put_leftovers() {
  local name
  mkdir -p "$appdata/Tallix/Backups"
  cp "$database" "$appdata/Tallix/Backups/TallixDB-20261224-101500.dat"
  for name in TallixDB.dat.tmp TallixDB.dat.1234-0.tmp TallixDB.dat.5678-3.tmp History.db History.db-journal; do
    printf 'left %s' "$name" >"$appdata/Tallix/$name"
  done
}

test_uninstall_with_purge() {
  step "a silent uninstall with /PURGE removes the user's Tallix folder: counts, temporary files, backups, history"
  run_setup "$setup" /S
  expect_eq "exit code of the install before the uninstall with /PURGE" "$status" 0
  put_leftovers
  uninstall_in_place /S /PURGE
  expect_eq "exit code of the uninstall with /PURGE" "$status" 0
  [ ! -e "$appdata/Tallix" ] || fail "$appdata/Tallix is left: $(cd "$appdata/Tallix" && find . | paste -sd' ')"
  # Run in place, it leaves itself and its folder to its caller.
  rm -f "$dir32/uninstall.exe"
  rmdir "$dir32"
  check_nothing_installed "after the uninstall with /PURGE"

  step "a silent uninstall with /PURGE while a program reads a backup: it says so with its code"
  run_setup "$setup" /S
  put_database
  put_leftovers
  local held="$appdata/Tallix/Backups/TallixDB-20261224-101500.dat"
  start_helper reader held wine "$holder" --file "$(winepath -w "$held")" || fail "the reader did not open $held"
  uninstall_in_place /S /PURGE
  expect_eq "exit code of the uninstall with /PURGE that could not delete a backup" "$status" "$exit_file"
  stop_helper
  [ -e "$held" ] || fail "the backup that was held is gone"
}

# put_database: counts of an earlier session, whose bytes the tests follow.
put_database() {
  mkdir -p "$appdata/Tallix"
  printf 'the counts of an earlier session' >"$database"
}

# ---- The pages --------------------------------------------------------------

page_shows() { wine "$driver" texts | tr -d '\r' | grep -qF "$1"; }

# page_or_past TEXT: the page that shows TEXT has come, or the program with
# pages has gone past it (it shows "Completed").
page_or_past() {
  local texts
  texts=$(wine "$driver" texts | tr -d '\r')
  grep -qF "$1" <<<"$texts" || grep -qF Completed <<<"$texts"
}

# on_page TEXT SCREENSHOT: waits for a page that shows TEXT, then saves the
# screen. A program that went on without it fails at once.
on_page() {
  if ! wait_until 60 page_or_past "$1" || ! page_shows "$1"; then
    fail "no page showed '$1'; the windows showed: $(wine "$driver" texts | tr -d '\r' | paste -sd'|')"
  fi
  # The page's last paint.
  sleep 1
  import -window root "$screenshots/$2.png" || fail "no screenshot $2.png"
}

click() { wine "$driver" click "$1" || fail "no button '$1' to click"; }

# run_pages PROGRAM: starts it with its pages; its process in $pages_pid.
run_pages() {
  timeout 300 wine "$@" >/dev/null 2>&1 &
  pages_pid=$!
}

# expect_pages_done WHAT: the program with pages has ended well.
expect_pages_done() {
  if wait_until 60 process_ended "$pages_pid"; then
    wait "$pages_pid"
    expect_eq "exit code of $1" "$?" 0
  else
    fail "$1 still runs"
    kill "$pages_pid" 2>/dev/null
  fi
  timeout 120 wineserver -w
}

# click_through WHAT STEP...: each STEP "TEXT|SCREENSHOT|BUTTON[|ALSO]" waits
# for a page that shows TEXT, saves it as SCREENSHOT, checks that it shows
# ALSO too, and clicks BUTTON; then WHAT must end with 0.
click_through() {
  local what=$1 step text shot button also
  shift
  for step in "$@"; do
    IFS='|' read -r text shot button also <<<"$step"
    on_page "$text" "$shot"
    [ -z "$also" ] || page_shows "$also" ||
      fail "the page '$text' does not show '$also': $(wine "$driver" texts | tr -d '\r' | paste -sd'|')"
    click "$button"
  done
  expect_pages_done "$what"
}

# setup_pages closed|open|upgrade: the setup's pages, with the window open or
# not, or over the earlier build.
setup_pages() {
  local suffix="" close=() welcome="Setup will install Tallix $version,"
  [ "$1" = open ] && suffix=-window-open welcome="Setup will install Tallix $version again over the installed copy" \
    close=("Tallix is open. Close it to continue.|setup-4-close-tallix|Close Tallix")
  [ "$1" = upgrade ] && suffix=-upgrade welcome="Setup will upgrade Tallix $earlier_version to $version"
  run_pages "$setup"
  click_through "the setup with pages" "Welcome to Tallix|setup-1-welcome$suffix|Next >|$welcome" \
    "MIT License|setup-2-license$suffix|Next >" \
    "Keep a history of my plays|setup-3-components$suffix|Install|Space required: " "${close[@]}" \
    "Completed|setup-5-installed$suffix|Next >" "Completing|setup-6-finish$suffix|Finish"
  check_installed "$version"
}

uninstaller_pages() {
  local suffix="" close=()
  [ "$1" = open ] && suffix=-window-open close=("Tallix is open. Close it to continue.|uninstall-3-close-tallix|Close Tallix")
  # The uninstaller starts a copy of itself and ends.
  run_pages "$dir32/uninstall.exe"
  click_through "the uninstaller with pages" "Removing from:|uninstall-1-confirm$suffix|Next >" \
    "The play counts of $user, in C:\users\\$user\\AppData\\Roaming\\Tallix, stay|uninstall-2-components$suffix|Uninstall|Space freed: " \
    "${close[@]}" "Completed|uninstall-4-removed$suffix|Close"
  check_nothing_installed "after the uninstall with pages"
}

# The player and then the window are started while the setup's pages are
# shown, after the window page: the installation itself finds each, asks, and
# goes on once both are closed.
setup_pages_with_player_and_window_started_meanwhile() {
  run_pages "$setup"
  on_page "Welcome to Tallix" setup-7-welcome-again
  click "Next >"
  on_page "MIT License" setup-7-license-again
  click "Next >"
  on_page "Keep a history of my plays" setup-7-components-again
  start_helper player held wine "$holder" --mutex TALLIX_SERVER_MUTEX || fail "the plug-in's mutex was not held"
  local player_fd=$helper_fd player_pid=$helper_pid
  click Install
  on_page "Cancel quits Setup without changing anything." setup-8-player-started
  page_shows "The Tallix plug-in is running" || fail "the question does not say that the plug-in runs"
  start_helper standin open wine "$standin" || fail "the window of Tallix's class did not open"
  stop_helper "$player_fd" "$player_pid"
  click Retry
  on_page "Tallix is open. Close it to continue." setup-9-window-started
  page_shows "Cancel quits Setup without changing anything." || fail "the window's question does not say what Cancel does"
  stop_helper
  click Retry
  on_page Completed setup-10-installed-after-waiting
  click "Next >"
  on_page Completing setup-11-finish-after-waiting
  click Finish
  expect_pages_done "the setup that waited for the player and the window"
  check_installed "$version"
}

# show_box_in_window COMMAND CAPTION: the open window shows a modal box, as a
# user left it: COMMAND of its menu, and the box of CAPTION it opens.
show_box_in_window() {
  wine "$driver" command "$1" || fail "no Tallix window to show $2"
  wait_until 30 wine "$driver" has-dialog "$2" || fail "the Tallix window did not show $2"
}

# With the window open, each page's Close Tallix closes it also while it
# shows a modal box: About for the setup, a file dialog for the uninstaller.
test_setup_pages() {
  step "the setup's pages, saved in $screenshots"
  setup_pages closed
  start_installed_window
  show_box_in_window 40021 "About Tallix"
  setup_pages open
  expect_window_closed "after the setup with pages"
}

test_upgrade_pages() {
  step "the setup's pages over the earlier build, saved in $screenshots"
  run_setup "$earlier_setup" /S
  expect_eq "exit code of the earlier build's install" "$status" 0
  setup_pages upgrade
}

test_waiting_pages() {
  step "the setup's pages while the player and then the window start after the window page"
  setup_pages_with_player_and_window_started_meanwhile
}

test_uninstaller_pages() {
  step "the uninstaller's pages, saved in $screenshots"
  run_setup "$setup" /S
  start_installed_window
  show_box_in_window 40006 "Add Counts from Another File"
  uninstaller_pages open
  expect_window_closed "after the uninstaller with pages"
  run_setup "$setup" /S
  uninstaller_pages closed
}

# Whatever a part leaves running ends with it, its prefix's server too.
end_part() {
  local pid
  for pid in $(jobs -p); do kill "$pid" 2>/dev/null; done
  wineserver -k 2>/dev/null
}

install_part() {
  test_failed_registration_leaves_nothing
  test_silent_install
  test_install_without_history
  test_players_count_with_installed_plugin
  test_setup_and_uninstaller_while_plugin_lives
  test_install_while_a_file_is_in_use
}

window_part() {
  run_setup "$setup" /S
  expect_eq "exit code of the install" "$status" 0
  put_database
  test_upgrade_closes_the_window
  test_hung_window_stops_setup_and_uninstaller
  test_uninstall_closes_the_window_and_keeps_database
}

removal_part() {
  put_database
  test_upgrade_over_earlier_build
  test_uninstall_leaves_a_file_in_use_for_the_restart
  test_uninstall_keeps_what_it_can_neither_remove_nor_schedule
  test_uninstall_with_purge
}

trap end_part EXIT
case $part in
  programs)
    # The screenshots of this run only; the prefix is made while the setup
    # programs are built.
    rm -rf "$screenshots"
    build_installers &
    builder=$!
    make_template_prefix
    wait "$builder" || exit 1
    ;;
  install | window | removal | setup-pages | upgrade-pages | waiting-pages | uninstall-pages)
    [ -f "$template/paths" ] || fail "no fresh prefix: the part \"programs\" runs first"
    step "the part $part, in a copy of the fresh prefix"
    copy_prefix
    mkdir -p "$screenshots"
    case $part in
      install) install_part ;;
      window) window_part ;;
      removal) removal_part ;;
      setup-pages) test_setup_pages ;;
      upgrade-pages) test_upgrade_pages ;;
      waiting-pages) test_waiting_pages ;;
      uninstall-pages) test_uninstaller_pages ;;
    esac
    ;;
  *) fail "no part $part" ;;
esac
echo "the installer's part $part passed"
