#!/usr/bin/env bash
# Runs the shell suite's seeded run of random actions in the real program's frame
# (tests/shell/random_run_test.cpp) with a seed and a length of your choice:
#   scripts/random-run.sh SEED LENGTH
# The run takes the actions of the suite's short run; QV_RANDOM_CHECK_EVERY sets how many
# actions go between two checks (6). It builds and runs like scripts/test.sh. A failure names
# the seed, the action and the check that failed, and keeps the files that show it (the drawing
# and the settings as the check wrote them, and the actions done) in
# build/artefacts/random_run/seed-SEED/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
source "$here/run-marks.sh"   # (qv_stop_traps, _qv_alive; and the folder checks of folders.sh)
if [ $# -ne 2 ] || ! [[ $1 =~ ^[0-9]+$ ]] || ! [[ $2 =~ ^[0-9]+$ ]] || [ "$2" -lt 1 ]; then
  echo "usage: scripts/random-run.sh SEED LENGTH   (whole numbers; LENGTH at least 1)" >&2
  exit 2
fi
# (A seed beyond 32 bits would be cut by the test's reading.)
if [ "$1" -gt 2147483647 ]; then
  echo "random-run: the seed is at most 2147483647" >&2
  exit 2
fi
kept="$top/build/artefacts/random_run/seed-$1"
# (The files of an earlier run of the seed go first: only in a build folder of the user's own, and
# artefacts that nobody else may write in or put a name in.)
qv_folder_check "$top/build" random-run || exit 1
qv_tree_check "$top/build/artefacts" random-run || exit 1
rm -rf "$kept"
export QV_RANDOM_SEED=$1 QV_RANDOM_LENGTH=$2
export GTEST_FILTER='RandomRun.*'
# (In the background, so that a stop reaches the test run, which ends what it started. A child in
# the background starts with INT ignored: it is told TERM, and this script ends, once the run has
# ended, with the status of the signal it was stopped with.)
bash "$here/test.sh" -R '^shell$' &
run=$!
stopped=""
stop() { stopped=$2; kill -TERM "$run" 2>/dev/null; }
qv_stop_traps stop
code=0
wait "$run" || code=$?
while _qv_alive "$run"; do code=0; wait "$run" || code=$?; done
trap - TERM INT HUP
[ -z "$stopped" ] || exit "$stopped"
if [ "$code" -eq 0 ]; then
  echo "random-run: seed $1, length $2: passed"
else
  echo "random-run: seed $1, length $2: FAILED (see above); the files that show it: $kept" >&2
  exit "$code"
fi
