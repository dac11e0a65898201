#!/usr/bin/env bash
# The whole test suite: set-up (packages, Wine prefix), build, and ctest under Wine. The run's
# Wine work (its wineserver, the tests, the prefixes they make) runs in a mount namespace of the
# run's own, where the prefix's small disk S: is mounted for the tests of a full disk
# (qv_small_disk_run in wine-prefix.sh): it ends with the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
source "$here/wine-env.sh"
source "$here/wine-prefix.sh"
if ! qv_small_disk_inside "$WINEPREFIX"; then
  bash "$here/setup.sh"
  bash "$here/build.sh"
  qv_small_disk_run "$WINEPREFIX" -- bash "$0" "$@"
fi
qv_test_prefix_prepare
qv_prefix_fonts   # the fonts the build made

# Two runs of one checkout would share its prefix: a second one waits for the first.
exec 8>"$WINEPREFIX.run-lock"
if ! flock -n 8; then
  echo "test: the prefix $WINEPREFIX is taken by another test run: waiting until it has ended" >&2
  flock 8
fi
# A wineserver of this prefix started outside the run would see none of its mounts.
wineserver -k 2>/dev/null || true
# One wineserver for the whole run keeps process start cheap. The services that the first Wine
# call starts, and a long-lived GUI process, would otherwise hold ctest's output pipe open.
wineserver -p 2>/dev/null 8>&- || true
wine cmd.exe /c ver >/dev/null 2>&1 </dev/null 8>&- || true
wine notepad.exe >/dev/null 2>&1 </dev/null 8>&- &
keeper=$!
cleanup() {
  kill "$keeper" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  qv_small_disk_unlink
}
trap cleanup EXIT
# Wait until the desktop process of this prefix runs, so that no test starts it with its own output.
for _ in $(seq 200); do
  for p in $(pgrep -u "$(id -u)" -f 'explorer.exe /desktop'); do
    if { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then break 2; fi
  done
  sleep 0.1
done

cd "$top/build"
ctest --output-on-failure -j "${QV_TEST_JOBS:-$(nproc)}" "$@" 8>&-
