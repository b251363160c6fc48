# The files an installation must hold, relative to its prefix, one a line
# and sorted: sourced by the install test and the package check.
# Usage: expected_files SOURCE_DIR
expected_files() {
  local source_dir=$1
  {
    echo bin/tintshow
    echo libexec/tintshow/tintshow-export
    echo libexec/tintshow/tintshow-serve
    echo share/man/man1/tintshow.1.gz
    echo share/bash-completion/completions/tintshow
    echo share/doc/tintshow/copyright
    echo share/doc/tintshow/changelog.gz
    echo share/doc/tintshow/tintshow-problem-matcher.json
    for example in "$source_dir"/examples/*.BBS; do
      echo "share/doc/tintshow/examples/${example##*/}"
    done
  } | LC_ALL=C sort
}
