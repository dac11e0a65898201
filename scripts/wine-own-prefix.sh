#!/usr/bin/env bash
# Runs one Windows program of the build under Wine in a test prefix of its own,
# build/wineprefix-<name>, with a wineserver of its own: its windows share no desktop with the
# other tests' windows, so none of those takes the foreground or the keyboard focus from it, and
# no broadcast or box-answering of theirs reaches it. The prefix is made like the tests' own (null
# graphics driver, the test printer, drive A: a folder of its own), and it runs in a mount namespace
# of its own with the prefix's small disk S: (qv_small_disk_run in wine-prefix.sh). A second start
# with the same name waits until the first has ended (the prefix's run lock); what the run started
# is ended at its end, and when it is stopped, every process of its run (by the run's mark), also a
# Wine service that its wineserver no longer reaches.
#   wine-own-prefix.sh <name> <program> [arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
name=$1
export QV_WINEPREFIX="$(cd "$here/.." && pwd)/build/wineprefix-$name"
source "$here/wine-env.sh"
source "$here/wine-prefix.sh"
if ! qv_small_disk_inside "$WINEPREFIX"; then
  qv_run_lock_take "$WINEPREFIX" wine-own-prefix
  qv_run_end "$WINEPREFIX" others wine-own-prefix "an earlier run that was stopped left"
  qv_small_disk_run "$WINEPREFIX" -- bash "$0" "$@"
fi
shift
finish() {
  qv_stop_begin
  wineserver -k 2>/dev/null || true
  qv_run_end "$WINEPREFIX" own wine-own-prefix ""
  qv_small_disk_unlink
}
trap finish EXIT
stopped() { exit "$2"; }
qv_stop_traps stopped
# (Nothing the run starts holds the lock after it.)
qv_test_prefix_prepare 8<&-
# (A wineserver of this prefix started outside would see none of the mounts.)
wineserver -k 2>/dev/null || true
# (In the background, so that a stop is taken at once; with the script's own input.)
status=0
wine "$@" 8<&- <&0 &
wait "$!" || status=$?
exit "$status"
