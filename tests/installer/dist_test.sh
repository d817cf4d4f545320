#!/usr/bin/env bash
# The release that `make dist` writes, from the shipping folders, in two parts
# that run as tests of their own, so that the quick one fails first:
# - unsigned: SHA256SUMS checks, the zip holds exactly its files and no entry
#   carries extra fields (owner ids, file times), its DLLs and tools are the
#   shipped ones byte for byte, nothing carries a signature;
# - signed, with a throwaway self-signed certificate made here: osslsigncode
#   accepts every DLL, program and setup, and the signed setup installs
#   silently in a fresh 64-bit prefix, with a signed uninstaller that removes
#   it again.
# Usage: dist_test.sh unsigned|signed WORK_DIR SHIPPED32 SHIPPED64
set -uo pipefail
part=$1 work=$2 shipped32=$3 shipped64=$4
case $part in
  unsigned | signed) ;;
  *) echo "usage: $0 unsigned|signed WORK_DIR SHIPPED32 SHIPPED64" >&2; exit 2 ;;
esac
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
step() { echo "== $*"; }

version=$(sed -n 's/^#define TALLIX_VERSION_\(MAJOR\|MINOR\|PATCH\|BUILD\) \([0-9]*\)$/\2/p' \
  "$source_dir/module/version.h" | paste -sd.)
setup=tallix-setup-$version.exe
zip_name=tallix-$version-portable.zip
zip_contents="x86/TallixServer.dll
x86/Tallix.exe
x86/tallix-top.exe
x86/tallix-db.exe
x64/TallixServer.dll
Tallix Guide.html
LICENSE.txt
INSTALL.txt"

rm -rf "$work"
mkdir -p "$work"

# check_release DIR: the sums check, and the zip holds exactly its files.
check_release() {
  local dir=$1
  (cd "$dir" && sha256sum --quiet -c SHA256SUMS) || fail "$dir: sha256sum -c SHA256SUMS"
  expect_eq "$dir: the files that SHA256SUMS covers" "$(awk '{print $2}' "$dir/SHA256SUMS" | sort)" \
    "$(printf '%s\n' "$setup" "$zip_name" | sort)"
  expect_eq "$dir: the files of the release" "$(ls "$dir" | sort)" \
    "$(printf '%s\n' SHA256SUMS "$setup" "$zip_name" | sort)"
  expect_eq "$dir: the zip's entries" "$(unzip -Z1 "$dir/$zip_name")" "$zip_contents"
  python3 "$source_dir/tests/installer/zip_extra_fields.py" "$dir/$zip_name" >&2 ||
    fail "$dir: the zip's entries carry extra fields (owner ids, file times), which differ from machine to machine"
  rm -rf "$dir.unzipped"
  unzip -q "$dir/$zip_name" -d "$dir.unzipped" || fail "$dir: the zip does not unpack"
}
expect_eq() { [ "$2" = "$3" ] || fail "$1: '$2', expected '$3'"; }

# ---- Unsigned ---------------------------------------------------------------

unsigned_release() {
  step "an unsigned release"
  unsigned=$work/unsigned
  env -u SIGN_CERT -u SIGN_KEY "$source_dir/installer/build-dist" "$shipped32" "$shipped64" "$unsigned" >/dev/null ||
    fail "build-dist failed"
  check_release "$unsigned"
  for pair in x86/TallixServer.dll:"$shipped32/TallixServer.dll" x86/Tallix.exe:"$shipped32/Tallix.exe" \
              x86/tallix-top.exe:"$shipped32/tallix-top.exe" \
              x86/tallix-db.exe:"$shipped32/tallix-db.exe" x64/TallixServer.dll:"$shipped64/TallixServer.dll"; do
    cmp -s "$unsigned.unzipped/${pair%%:*}" "${pair#*:}" || fail "the zip's ${pair%%:*} is not ${pair#*:}"
  done
  cmp -s "$unsigned.unzipped/Tallix Guide.html" "$source_dir/installer/Tallix Guide.html" ||
    fail "the zip's Tallix Guide.html is not the user's guide"
  for doc in LICENSE.txt:LICENSE INSTALL.txt:installer/INSTALL.txt; do
    cmp -s "$unsigned.unzipped/${doc%%:*}" <(sed 's/$/\r/' "$source_dir/${doc#*:}") ||
      fail "the zip's ${doc%%:*} is not ${doc#*:} with Windows line ends"
  done
  grep -q 'Copyright (c) 2026 The Tallix authors' "$unsigned.unzipped/LICENSE.txt" || fail "LICENSE.txt names no copyright"
  for command in 'SysWOW64\regsvr32.exe "C:\Program Files (x86)\Tallix\TallixServer.dll"' \
                 'System32\regsvr32.exe "C:\Program Files\Tallix\TallixServer.dll"' \
                 'SysWOW64\regsvr32.exe /u "C:\Program Files (x86)\Tallix\TallixServer.dll"' \
                 'System32\regsvr32.exe /u "C:\Program Files\Tallix\TallixServer.dll"'; do
    grep -qF "$command" "$unsigned.unzipped/INSTALL.txt" || fail "INSTALL.txt lacks: $command"
  done
  osslsigncode extract-signature -in "$unsigned/$setup" -out "$work/unsigned.sig" >/dev/null 2>&1 &&
    fail "the unsigned setup carries a signature"

  # What the release scripts add to the bytes, checked in seconds: the same
  # release from copies of the shipping folders with other file times, in
  # other folders, under another umask (reproducible_build rebuilds it all).
  step "the same unsigned release from copies with other file times"
  local copies=$work/copies-with-other-times again=$work/again-in-a-longer-folder bits from file
  for bits in 32 64; do
    from=$shipped32
    [ $bits = 32 ] || from=$shipped64
    mkdir -p "$copies/shipped$bits"
    cp -r "$from"/. "$copies/shipped$bits"
    find "$copies/shipped$bits" -exec touch -d '2001-02-03 04:05:06' {} +
  done
  (umask 077 && env -u SIGN_CERT -u SIGN_KEY "$source_dir/installer/build-dist" "$copies/shipped32" \
    "$copies/shipped64" "$again" >/dev/null) || fail "build-dist failed on the copies"
  for file in "$setup" "$zip_name" SHA256SUMS; do
    cmp -s "$unsigned/$file" "$again/$file" ||
      fail "$file differs when the shipping files have other times or folders, or the umask is another"
  done
}

# ---- Signed -----------------------------------------------------------------

signed_release() {
  step "a throwaway code-signing certificate"
  keys=$work/keys
  mkdir -p "$keys"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Tallix test signing" \
    -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
    -keyout "$keys/key.pem" -out "$keys/cert.pem" >/dev/null 2>&1 || fail "openssl made no certificate"

  # verified FILE: osslsigncode accepts its Authenticode signature (SHA-256) by the certificate.
  verified() {
    local output
    output=$(osslsigncode verify -in "$1" -CAfile "$keys/cert.pem" 2>&1) || { echo "$output" >&2; return 1; }
    grep -qi 'sha256' <<<"$output" || { echo "$1: not a SHA-256 signature: $output" >&2; return 1; }
  }

  step "a signed release"
  signed=$work/signed
  SIGN_CERT=$keys/cert.pem SIGN_KEY=$keys/key.pem \
    "$source_dir/installer/build-dist" "$shipped32" "$shipped64" "$signed" >/dev/null || fail "signed build-dist failed"
  check_release "$signed"
  verified "$signed/$setup" || fail "the signed setup does not verify"
  while read -r entry; do
    case $entry in
      *.dll | *.exe) verified "$signed.unzipped/$entry" || fail "the signed zip's $entry does not verify" ;;
    esac
  done <<<"$zip_contents"
  cmp -s "$shipped32/TallixServer.dll" "$signed.unzipped/x86/TallixServer.dll" &&
    fail "signing changed the shipping folder's DLL instead of a copy"

  step "signing refused without both files, and with a key that has a passphrase"
  SIGN_CERT=$keys/cert.pem "$source_dir/installer/build-dist" "$shipped32" "$shipped64" "$work/half" 2>/dev/null &&
    fail "build-dist signed, or did not sign, with a certificate and no key"
  [ ! -e "$work/half/$setup" ] || fail "build-dist wrote a release with a certificate and no key"
  echo "a passphrase for the test" >"$keys/pass.txt"
  openssl pkey -in "$keys/key.pem" -aes256 -passout "file:$keys/pass.txt" -out "$keys/key-encrypted.pem" ||
    fail "openssl could not encrypt the key"
  cp "$shipped64/TallixServer.dll" "$work/with-passphrase.dll"
  SIGN_CERT=$keys/cert.pem SIGN_KEY=$keys/key-encrypted.pem SIGN_PASS_FILE=$keys/pass.txt \
    "$source_dir/installer/sign-file" "$work/with-passphrase.dll" </dev/null || fail "sign-file with SIGN_PASS_FILE failed"
  verified "$work/with-passphrase.dll" || fail "the DLL signed with an encrypted key does not verify"

  step "the signed setup in a fresh 64-bit prefix"
  export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  timeout 180 bash "$source_dir/scripts/wine-prefix-setup" "$WINEPREFIX" >/dev/null || fail "the prefix could not be made"
  dir32="$WINEPREFIX/drive_c/Program Files (x86)/Tallix"
  dir64="$WINEPREFIX/drive_c/Program Files/Tallix"
  timeout 120 wine "$signed/$setup" /S
  status=$?
  expect_eq "the signed setup's exit code" "$status" 0
  for installed in "$dir32/TallixServer.dll" "$dir32/Tallix.exe" "$dir32/tallix-top.exe" "$dir32/tallix-db.exe" "$dir32/uninstall.exe" \
                   "$dir64/TallixServer.dll"; do
    if [ ! -f "$installed" ]; then
      fail "not installed: $installed"
    elif ! verified "$installed"; then
      fail "the installed ${installed#"$WINEPREFIX/"} does not verify"
    fi
  done
  cmp -s "$dir32/TallixServer.dll" "$signed.unzipped/x86/TallixServer.dll" ||
    fail "the setup's 32-bit DLL is not the zip's"
  cmp -s "$dir64/TallixServer.dll" "$signed.unzipped/x64/TallixServer.dll" ||
    fail "the setup's 64-bit DLL is not the zip's"
  expect_eq "the installed LICENSE.txt" "$(cmp -s "$dir32/LICENSE.txt" "$signed.unzipped/LICENSE.txt" && echo same)" same

  # The uninstaller hands over to a copy of itself: wait, bounded, for the copy.
  timeout 60 wine "$dir32/uninstall.exe" /S || fail "the signed uninstaller ended with $?"
  timeout 120 wineserver -w || fail "the signed uninstaller's copy still ran after 120 s"
  [ ! -e "$dir32" ] && [ ! -e "$dir64" ] || fail "the signed uninstaller left the plug-in behind"
  timeout 60 wineserver -k 2>/dev/null
}

"${part}_release"
if [ "$failures" -ne 0 ]; then
  echo "$failures failures; the work is kept in $work"
  exit 1
fi
rm -rf "$work"
echo "the $part release checks passed"
