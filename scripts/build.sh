#!/usr/bin/env bash
# Configures (once) and builds the programs, the tests and the benchmarks into build/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# Under CI (CI=true) every warning is an error; elsewhere the setting stays as configured.
if [ "${CI:-}" = "true" ]; then
  cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" -DQV_WERROR=ON >/dev/null
elif [ ! -f "$top/build/build.ninja" ]; then
  cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" >/dev/null
fi
cmake --build "$top/build"
