#!/usr/bin/env bash
# `cmake --install` into a temporary prefix puts exactly the program, its
# manual page, its completion and the examples there, and the installed
# program runs, with the program it runs for --export found in libexec, or
# named when it is missing. Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build_dir=$1
source_dir=$2
source "$source_dir/tests/package/installed_files.sh"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

actual=$(cd "$prefix" && find . -mindepth 1 ! -type d | sed 's|^\./||' | LC_ALL=C sort)
expected=$(expected_files "$source_dir")
if [ "$actual" != "$expected" ]; then
  echo "installed files differ from the expected ones (- expected, + installed):"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
# Nothing but the directories of those files either.
stray=$(cd "$prefix" && find . -mindepth 1 -type d -empty)
[ -z "$stray" ] || { echo "empty directories installed: $stray"; exit 1; }

[[ $("$prefix/bin/tintshow" --version) == "TINTSHOW version "* ]]
work=$prefix/work
mkdir "$work"
cp "$source_dir/examples/BULLETIN.BBS" "$work/"
"$prefix/bin/tintshow" --export=txt -o "$work/out" "$work/BULLETIN.BBS"
[ -s "$work/out/BULLETIN-001.txt" ] || { echo "the installed tintshow --export wrote no BULLETIN-001.txt"; exit 1; }
rm "$prefix/libexec/tintshow/tintshow-export"
status=0
said=$("$prefix/bin/tintshow" --export=png -o "$work/out" "$work/BULLETIN.BBS" 2>&1) || status=$?
wanted="tintshow: --export needs $prefix/bin/../libexec/tintshow/tintshow-export, which is not there"
if [ "$status" != 2 ] || [ "$said" != "$wanted" ]; then
  echo "without its helper, tintshow --export ended with $status and said: $said"
  exit 1
fi
cmp -s <(gzip -dc "$prefix/share/man/man1/tintshow.1.gz") "$build_dir/doc/tintshow.1"
echo "installed exactly $(echo "$expected" | wc -l) files"
