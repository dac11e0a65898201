#!/usr/bin/env bash
# Builds and runs the benchmarks (all, or those whose names contain the first argument).
# They run in a Wine prefix of their own (build/wineprefix-bench) with a wineserver of their own,
# the benchmark, its wineserver and the peers it starts all on one processor: every platform call
# under Wine is a round trip to the wineserver, and between two processors that have gone idle
# one costs some ten times what it costs on one, which would measure the machine's power states
# instead of the program.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/setup.sh"
bash "$here/build.sh" >/dev/null
# The corpus of the checkout, as the Windows path of drive Z:.
export QV_BENCH_CORPUS="Z:$(cd "$here/.." && pwd | sed 's#/#\\#g')\\bench\\corpus\\ligands"
export QV_WINEPREFIX="$here/../build/wineprefix-bench"
source "$here/wine-env.sh"
source "$here/wine-prefix.sh"
qv_prefix_prepare null
qv_printer_add
qv_drive_a_add
cpu=${QV_BENCH_CPU:-$(($(nproc) - 1))}
wineserver -k 2>/dev/null || true   # a server of this prefix left running would not be pinned
trap 'wineserver -k 2>/dev/null || true' EXIT
taskset -c "$cpu" wine "$here/../build/bench/qv_bench.exe" "$@"
