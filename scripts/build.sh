#!/usr/bin/env bash
# Configures (once) and builds into build/, on every core unless QV_BUILD_JOBS gives the number
# of jobs: everything (the programs, the tests and the benchmarks), or only the CMake targets
# named as arguments (for example "Qorvanta chemistry_font", what the program needs to run). A
# build that finds another build of the checkout under way waits until it has ended.
#   scripts/build.sh [target...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# Only in a build folder of the user's own that nobody else may write in.
source "$top/scripts/folders.sh"
qv_folder_check "$top/build" build || exit 1
# (The sources it builds too, and the folders the build writes its files in: nobody else may
# change them.)
qv_checkout_check "$top" build || exit 1
# One build of the checkout at a time: two would write the same files (scripts/run.sh started while
# scripts/test.sh builds). A second build waits for the first, saying so once; the lock is held by
# this script and by the build's own processes, so it lasts as long as the build does, also when
# this script is stopped before them.
qv_lock_ready "$top/build/build.lock" build || exit 1
exec 6<"$top/build/build.lock"
if ! flock -n 6; then
  echo "build: another build of this checkout is under way: waiting until it has ended" >&2
  flock 6
fi
# A configuration that never finished (run before scripts/setup.sh installed the cross compiler)
# leaves a cache with empty compiler flags, which a later configuration would keep: start anew.
if [ -f "$top/build/CMakeCache.txt" ] && [ ! -f "$top/build/build.ninja" ]; then
  rm -rf "$top/build/CMakeCache.txt" "$top/build/CMakeFiles"
fi
# Under CI (CI=true) every warning is an error; elsewhere the setting stays as configured.
if [ "${CI:-}" = "true" ]; then
  cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" -DQV_WERROR=ON >/dev/null
elif [ ! -f "$top/build/build.ninja" ]; then
  cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" >/dev/null
fi
# Ninja runs as many jobs as the machine has cores (and two more) unless QV_BUILD_JOBS says how many.
cmake --build "$top/build" ${QV_BUILD_JOBS:+--parallel "$QV_BUILD_JOBS"} ${1:+--target "$@"}
