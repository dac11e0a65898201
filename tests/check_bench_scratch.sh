#!/usr/bin/env bash
# The file dialogs' benchmark row, run as scripts/bench.sh runs its rows (in a Wine prefix and
# server of its own): it ends cleanly and leaves nothing of its run's scratch folder beside the
# benchmarks.
#   check_bench_scratch.sh <build dir>
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
before=$(ls -d "$build"/bench/scratch-* 2>/dev/null)
log=$(mktemp) || exit 1
trap 'rm -f "$log"' EXIT
bash "$here/../scripts/wine-own-prefix.sh" bench-scratch "$build/bench/qv_bench.exe" FileDialogStart \
  >"$log" 2>&1 </dev/null
code=$?
left=$(comm -13 <(sort <<<"$before") <(ls -d "$build"/bench/scratch-* 2>/dev/null | sort))
fail=0
[ "$code" = 0 ] || { echo "FileDialogStart ended with status $code:"; tail -n 20 "$log"; fail=1; }
if [ -n "$left" ]; then
  echo "FileDialogStart left its scratch folder behind: $(cd "$build/bench" && find ${left//$build\/bench\//} | tr '\n' ' ')"
  rm -rf $left
  fail=1
fi
[ "$fail" = 0 ] && echo "the file dialogs' benchmark row removes what it made"
exit "$fail"
