#!/usr/bin/env bash
# The whole test suite: set-up (packages, Wine prefix), build, and ctest under Wine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
bash "$here/setup.sh"
bash "$here/build.sh"
source "$here/wine-env.sh"
source "$here/wine-prefix.sh"
qv_prefix_fonts   # the fonts the build made

# One wineserver for the whole run keeps process start cheap. The services that the first Wine
# call starts, and a long-lived GUI process, would otherwise hold ctest's output pipe open.
wineserver -p 2>/dev/null || true   # already running for this prefix is fine
wine cmd.exe /c ver >/dev/null 2>&1 </dev/null || true
wine notepad.exe >/dev/null 2>&1 </dev/null &
keeper=$!
# Wait until the desktop process of this prefix runs, so that no test starts it with its own output.
for _ in $(seq 200); do
  for p in $(pgrep -f 'explorer.exe /desktop'); do
    if tr '\0' '\n' < "/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then break 3; fi
  done
  sleep 0.1
done
cleanup() {
  kill "$keeper" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
}
trap cleanup EXIT

cd "$top/build"
ctest --output-on-failure -j "${QV_TEST_JOBS:-$(nproc)}" "$@"
