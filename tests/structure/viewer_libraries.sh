#!/usr/bin/env bash
# The viewer loads only the C and C++ runtimes: the image, font and
# compression libraries belong to tintshow-export, the HTTP library to
# tintshow-serve, the terminal database is read by the program itself, and
# each library more is resident memory at every start.
#   viewer_libraries.sh PROGRAM
set -euo pipefail
# The dynamic loader is named too where the C++ runtime is linked in
# (-DTINTSHOW_STATIC_CXX_RUNTIME=ON), for its thread-local storage.
allowed="libc.so.6 ld-linux-x86-64.so.2 libm.so.6 libstdc++.so.6 libgcc_s.so.1"
status=0
for library in $(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  if [[ " $allowed " != *" $library "* ]]; then
    echo "$1 links $library"
    status=1
  fi
done
exit $status
