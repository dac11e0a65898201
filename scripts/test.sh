#!/usr/bin/env bash
# The whole test suite: set-up (packages, Wine prefix), build, and ctest under Wine. The run's
# Wine work (its wineserver, the tests, the prefixes they make) runs in a mount namespace of the
# run's own, where the prefix's small disk S: is mounted for the tests of a full disk
# (qv_small_disk_run in wine-prefix.sh): it ends with the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
source "$here/wine-env.sh"   # (which refuses a build folder that others may write in)
source "$here/wine-prefix.sh"
# A run stopped (kill, Ctrl+C, its terminal closed) ends what it started at once: its set-up and
# its build, or its tests and its Wine processes, and with them its mount namespace and its small
# disk.
# ctest goes first, so that it neither starts the next entry nor reports one that the stop cut short
# (a Wine program told TERM ends with status 0) as passed; then every process of the run, until
# none is left.
# Whatever the run's output has become by then (a terminal that was closed, a pipe whose reader
# has gone), the stop goes on to its end (qv_stop_begin).
ctest=""
stopped() {
  qv_stop_begin
  qv_say "test: stopped ($1): ending the run's set-up, build, tests and Wine processes"
  ctest_end
  qv_run_end "$WINEPREFIX" own test ""
  exit "$2"
}
ctest_end() {
  [ -n "$ctest" ] || return 0
  kill -KILL "$ctest" 2>/dev/null
  wait "$ctest" 2>/dev/null
  ctest=""
  return 0
}
if ! qv_small_disk_inside "$WINEPREFIX"; then
  # Two runs of one checkout would share its prefix: a second one waits for the first before it
  # touches the prefix, its small-disk folder or its drive S:, and the lock is held to the run's end
  # (below, in the namespace, by this same process, or through sudo by this one outside). What a
  # run that was killed left running goes first.
  qv_run_lock_take "$WINEPREFIX" test
  qv_run_end "$WINEPREFIX" others test "an earlier test run that was stopped left"
  # (In the background, so that a stop is taken at once; with the script's own input.)
  qv_stop_traps stopped
  bash "$here/setup.sh" 8<&- <&0 &
  wait "$!"
  bash "$here/build.sh" 8<&- <&0 &
  wait "$!"
  trap - TERM INT HUP
  qv_small_disk_run "$WINEPREFIX" -- bash "$0" "$@"
fi

# However the run ends, nothing of it stays: every process of the run (one that a test left
# running too) is ended.
keeper=""
cleanup() {
  [ -z "$keeper" ] || kill "$keeper" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  qv_run_end "$WINEPREFIX" own test ""
  qv_small_disk_unlink
}
trap cleanup EXIT
qv_stop_traps stopped

# The run, without the lock's descriptor: nothing it starts holds the lock after the run.
run() {
  qv_test_prefix_prepare
  qv_prefix_fonts   # the fonts the build made
  # A wineserver of this prefix started outside the run would see none of its mounts.
  wineserver -k 2>/dev/null || true
  # One wineserver for the whole run keeps process start cheap. The services that the first Wine
  # call starts, and a long-lived GUI process, would otherwise hold ctest's output pipe open.
  wineserver -p 2>/dev/null || true
  wine cmd.exe /c ver >/dev/null 2>&1 </dev/null || true
  wine notepad.exe >/dev/null 2>&1 </dev/null &
  keeper=$!
  # Wait until the desktop process of this prefix runs, so that no test starts it with its own output.
  for _ in $(seq 200); do
    for p in $(pgrep -u "$(id -u)" -f 'explorer.exe /desktop'); do
      if { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then break 2; fi
    done
    sleep 0.1
  done

  cd "$top/build"
  # (In the background, so that a stop is taken at once, not when ctest's list has ended; in a
  # session of its own, so that a Ctrl+C reaches this script alone, which ends ctest before its
  # tests: a test that the terminal's INT ended would be reported, and the next one started.)
  setsid -w ctest --output-on-failure -j "${QV_TEST_JOBS:-$(nproc)}" "$@" &
  ctest=$!
  wait "$ctest"
}
run "$@" 8<&-
