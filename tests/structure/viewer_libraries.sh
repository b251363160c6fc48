#!/usr/bin/env bash
# The viewer loads only the C and C++ runtimes and the terminal database:
# the image, font and compression libraries belong to tintshow-export, the
# HTTP library to tintshow-serve, and each library more is resident memory
# at every start.
#   viewer_libraries.sh PROGRAM
set -euo pipefail
allowed="libc.so.6 libm.so.6 libstdc++.so.6 libgcc_s.so.1 libtinfo.so.6"
status=0
for library in $(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  if [[ " $allowed " != *" $library "* ]]; then
    echo "$1 links $library"
    status=1
  fi
done
exit $status
