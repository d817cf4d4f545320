#!/usr/bin/env bash
# Two builds of what ships, from the same commit, must give the same bytes:
# one from an export of the commit (no history, the commit's file times), one
# from a fresh clone (the history, the checkout's file times), in folders of
# different names and lengths, one after the other. Each runs `make dist`;
# then every DLL and program of both shipping folders and every file of
# build/dist is compared byte for byte.
# Usage: reproducible_build.sh SOURCE_DIR WORK_DIR [JOBS], JOBS by default from the
# environment (make test JOBS=6), else nproc.
set -uo pipefail
source_dir=$1 work=$2 jobs=${3:-${JOBS:-$(nproc)}}

rm -rf "$work"
mkdir -p "$work"
first=$work/export
second=$work/a-clone-in-a-longer-folder

# A tree without its history is built as well: copy it, leaving the build out.
if commit=$(git -C "$source_dir" rev-parse --verify HEAD 2>/dev/null); then
  echo "== building commit $commit"
  mkdir -p "$first"
  git -C "$source_dir" archive "$commit" | tar -x -C "$first" || exit 1
  git clone -q --no-checkout "$source_dir" "$second" && git -C "$second" checkout -q --detach "$commit" || exit 1
else
  echo "== $source_dir is no git checkout: building two copies of it"
  for copy in "$first" "$second"; do
    mkdir -p "$copy"
    tar -C "$source_dir" --exclude=./build -c . | tar -x -C "$copy" || exit 1
  done
fi

# The builds take nothing from the make or the build that runs this test, nor
# a date from outside: each finds its own.
unset MAKEFLAGS MFLAGS MAKELEVEL SOURCE_DATE_EPOCH
for tree in "$first" "$second"; do
  echo "== make dist in $tree"
  if ! make -C "$tree" dist JOBS="$jobs" >"$tree.log" 2>&1; then
    tail -n 40 "$tree.log"
    echo "FAIL: make dist failed in $tree (log: $tree.log)"
    exit 1
  fi
done

# shipped_files TREE: what ships, relative to the tree's build folder.
shipped_files() {
  # The DLLs and programs first: a difference in them is a difference in the setup too.
  (cd "$1/build" && find win32 win64 -maxdepth 1 -type f \( -name '*.dll' -o -name '*.exe' \) | LC_ALL=C sort &&
    find dist -type f | LC_ALL=C sort)
}

failures=0
if ! diff <(shipped_files "$first") <(shipped_files "$second") >"$work/lists.diff"; then
  echo "FAIL: the two builds ship different files:"
  cat "$work/lists.diff"
  failures=1
fi
compared=0
while read -r file; do
  [ -f "$second/build/$file" ] || continue
  compared=$((compared + 1))
  # cmp counts bytes from 1; the offset counts from 0.
  if byte=$(cmp "$first/build/$file" "$second/build/$file" 2>&1 | sed -n 's/.* differ: byte \([0-9]*\),.*/\1/p'); [ -n "$byte" ]; then
    echo "FAIL: $file differs between the two builds, first at offset $((byte - 1)) (0x$(printf %x $((byte - 1))))"
    failures=$((failures + 1))
  elif ! cmp -s "$first/build/$file" "$second/build/$file"; then
    echo "FAIL: $file differs between the two builds: one is longer, from offset $(stat -c %s "$first/build/$file" "$second/build/$file" | sort -n | head -1)"
    failures=$((failures + 1))
  fi
done < <(shipped_files "$first")

[ "$compared" -gt 0 ] || { echo "FAIL: nothing was built to compare"; exit 1; }
if [ "$failures" -ne 0 ]; then
  echo "the builds are kept in $work"
  exit 1
fi
echo "== $compared shipped files are byte for byte the same in both builds:"
(cd "$first/build" && sha256sum $(shipped_files "$first"))
rm -rf "$work"
