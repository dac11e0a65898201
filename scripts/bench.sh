#!/usr/bin/env bash
# Builds and runs the benchmarks (all, or those whose names contain the first argument).
# They run in a Wine prefix of their own (build/wineprefix-bench) with a wineserver of their own,
# the benchmark, its wineserver and the peers it starts all on one processor: every platform call
# under Wine is a round trip to the wineserver, and between two processors that have gone idle
# one costs some ten times what it costs on one, which would measure the machine's power states
# instead of the program. The processor is the last one (nproc - 1) unless QV_BENCH_CPU names
# another. Two runs on one processor would measure each other, and two runs of one checkout would
# share the prefix and its server: a run that finds its processor or its prefix taken by another
# run says so and waits until that run has ended.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/setup.sh"
bash "$here/build.sh" >/dev/null
# The corpus of the checkout, as the Windows path of drive Z:.
export QV_BENCH_CORPUS="Z:$(cd "$here/.." && pwd | sed 's#/#\\#g')\\bench\\corpus\\ligands"
export QV_WINEPREFIX="$(cd "$here/.." && pwd)/build/wineprefix-bench"
cpu=${QV_BENCH_CPU:-$(($(nproc) - 1))}
source "$here/wine-env.sh"
source "$here/wine-prefix.sh"
take() {
  local fd=$1 what=$2
  flock -n "$fd" && return 0
  echo "bench: $what is taken by another benchmark run: waiting until it has ended" >&2
  flock "$fd"
}
# The processor's lock is the processor's own folder in /sys, which every user shares and nobody
# can replace (a lock file in the shared temporary folder could be a link that another user put
# there first); the lock is read-only and writes nothing.
[ -d "/sys/devices/system/cpu/cpu$cpu" ] || { echo "bench: this machine has no processor $cpu (QV_BENCH_CPU)" >&2; exit 1; }
exec 7</sys/devices/system/cpu/cpu"$cpu"
take 7 "processor $cpu"
# The prefix's run lock (opened read-only, never through a link) marks the run's processes, as a
# test run's are marked (run-marks.sh): what a benchmark run that was killed left running goes
# first, and a run stopped (kill, Ctrl+C, its terminal closed) ends what it started at once, its
# benchmark, its wineserver and the services it started, and nothing of another run's.
qv_run_lock_take "$WINEPREFIX" bench
qv_run_end "$WINEPREFIX" others bench "an earlier benchmark run that was stopped left"
# (Whatever its output has become by then: qv_stop_begin.)
stopped() {
  qv_stop_begin
  qv_say "bench: stopped ($1): ending the run's benchmark and Wine processes"
  qv_run_end "$WINEPREFIX" own bench ""
  exit "$2"
}
qv_stop_traps stopped
# (Nothing the run starts holds a lock after it: the locks end with this script.)
qv_test_prefix_prepare 7<&- 8<&-
wineserver -k 2>/dev/null || true   # a server of this prefix left running would not be pinned
trap 'wineserver -k 2>/dev/null || true' EXIT
# The platform's notes on the run's error output (the file dialogs look for the volume of Z:, whose
# device only root may read) are no results.
source "$here/display.sh"   # (qv_wine_chatter_out)
# (In the background, so that a stop is taken at once; with the script's own input.)
status=0
taskset -c "$cpu" wine "$here/../build/bench/qv_bench.exe" "$@" 7>&- 8>&- <&0 \
  2> >(qv_wine_chatter_out >&2) &
wait "$!" || status=$?
exit "$status"
