#!/usr/bin/env bash
# Builds and runs the benchmarks (all, or those whose names contain the first argument).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/setup.sh"
bash "$here/build.sh" >/dev/null
# The corpus of the checkout, as the Windows path of drive Z:.
export QV_BENCH_CORPUS="Z:$(cd "$here/.." && pwd | sed 's#/#\\#g')\\bench\\corpus\\ligands"
exec "$here/wine-run.sh" "$here/../build/bench/qv_bench.exe" "$@"
