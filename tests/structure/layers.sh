#!/usr/bin/env bash
# The check and the conversion stand below the viewer: neither library
# links the viewer's (links-*.txt, written at configure time, list what
# each links however indirectly), nor refers to anything it defines.
#   layers.sh BUILD_DIR
set -euo pipefail
build=$1
viewer=$(find "$build" -name libtintshow_viewer.a | head -1)
nm --defined-only -g "$viewer" | awk 'NF == 3 && $2 ~ /[TDBRVW]/ { print $3 }' | sort -u > "$build/viewer-symbols.txt"
status=0
for name in check convert; do
  if grep -qx tintshow_viewer "$build/links-tintshow_$name.txt"; then
    echo "libtintshow_$name links libtintshow_viewer"
    status=1
  fi
  library=$(find "$build" -name "libtintshow_$name.a" | head -1)
  used=$(nm -u "$library" | awk '{ print $NF }' | sort -u | comm -12 - "$build/viewer-symbols.txt" | c++filt)
  if [ -n "$used" ]; then
    echo "libtintshow_$name.a uses the viewer's:"
    echo "$used"
    status=1
  fi
done
exit $status
