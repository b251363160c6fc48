#!/usr/bin/env bash
# `cmake --install` into a temporary prefix puts exactly the program, its
# manual page, its completion and the examples there, and the installed
# program runs. Usage: install_test.sh BUILD_DIR SOURCE_DIR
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
cmp -s <(gzip -dc "$prefix/share/man/man1/tintshow.1.gz") "$build_dir/doc/tintshow.1"
echo "installed exactly $(echo "$expected" | wc -l) files"
