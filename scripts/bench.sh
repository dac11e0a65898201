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
export QV_WINEPREFIX="$here/../build/wineprefix-bench"
cpu=${QV_BENCH_CPU:-$(($(nproc) - 1))}
source "$here/wine-env.sh"
source "$here/wine-prefix.sh"
# (The prefix's lock is opened read-only, and never through a link.)
qv_lock_ready "$WINEPREFIX.run-lock" bench || exit 1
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
exec 8<"$WINEPREFIX.run-lock"
take 8 "the prefix $WINEPREFIX"
qv_test_prefix_prepare
wineserver -k 2>/dev/null || true   # a server of this prefix left running would not be pinned
trap 'wineserver -k 2>/dev/null || true' EXIT
# (The processes of the run hold no lock: the locks end with this script.)
# The platform's notes on the run's error output (the file dialogs look for the volume of Z:, whose
# device only root may read) are no results.
source "$here/display.sh"   # (qv_wine_chatter_out)
taskset -c "$cpu" wine "$here/../build/bench/qv_bench.exe" "$@" 7>&- 8>&- \
  2> >(qv_wine_chatter_out >&2)
