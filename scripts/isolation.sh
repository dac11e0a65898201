#!/usr/bin/env bash
# Checks that every test stands alone: each test of each suite is run by itself (its own Wine
# process, --gtest_filter with its one name), and then each suite whole in shuffled orders. A test
# that passes only after others (a cache filled, a setting left behind) fails here.
#   scripts/isolation.sh [suite...]     (default: core model render files canvas shell installer)
# QV_SHUFFLE_SEEDS names the shuffle seeds ("7 20261219" and a random one unless set); with
# QV_ISOLATION_ALONE=no only the shuffled runs are made. Builds first, like scripts/test.sh.
# Each suite runs in a Wine prefix and server of its own (build/wineprefix-alone-<suite>), so that
# the suites run side by side without sharing the clipboard, the printer or DDE names, the tests
# of one suite one after another; at most QV_TEST_JOBS suites at once (unset, one per core). It takes some minutes (one Wine process per test): a manual
# check, not part of scripts/test.sh. Logs of the failures: build/isolation/<suite>/. It holds the
# run lock of each suite's prefix (a second run of a suite waits), and a stopped run ends its suites
# and everything they started (by the run's mark), as does every run at its end.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
source "$here/wine-prefix.sh"

suites=("$@")
[ ${#suites[@]} -gt 0 ] || suites=(core model render files canvas shell installer)
# The run works in a mount namespace of its own, with the small disk S: of each suite's prefix
# mounted there (qv_small_disk_run in wine-prefix.sh).
prefixes=()
for suite in "${suites[@]}"; do prefixes+=("$top/build/wineprefix-alone-$suite"); done
if ! qv_small_disk_inside "${prefixes[0]}"; then
  qv_folder_check "$top/build" isolation || exit 1
  # (Its logs go into build/isolation/<suite>, made anew.)
  qv_tree_check "$top/build/isolation" isolation || exit 1
  qv_run_locks_take isolation "${prefixes[@]}" || exit 1
  for prefix in "${prefixes[@]}"; do
    qv_run_end "$prefix" others isolation "an earlier run that was stopped left"
  done
  qv_run_unlocked bash "$here/setup.sh" || exit 1
  qv_run_unlocked bash "$here/build.sh" >/dev/null || exit 1
  qv_small_disk_run "${prefixes[@]}" -- bash "$0" "$@"
  exit 1
fi
# At its end, and when it is stopped (kill, Ctrl+C, its terminal closed), the run ends every
# process it started: its suites, their Wine processes and services, and with them its namespace.
# (Whatever its output has become by then: qv_stop_begin.)
finish() {
  qv_stop_begin
  qv_run_end "${prefixes[0]}" own isolation ""
  local prefix
  for prefix in "${prefixes[@]}"; do WINEPREFIX=$prefix qv_small_disk_unlink; done
}
trap finish EXIT
stopped() { qv_stop_begin; qv_say "isolation: stopped ($1): ending the suites"; exit "$2"; }
qv_stop_traps stopped
seeds=${QV_SHUFFLE_SEEDS:-"7 20261219 $((RANDOM % 99999 + 1))"}
out="$top/build/isolation"

# What keeps the log $1 from showing a whole run of $2 tests, empty when nothing does: its lines
# end before the closing summary (the output was cut off, or the process ended early, whatever its
# exit code), or the summary counts other tests than were to run.
run_incomplete() {
  local log=$1 n=$2 ran last
  ran=$(tr -d '\r' <"$log" | sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\..*/\1/p' | tail -n 1)
  if [ -z "$ran" ]; then
    last=$(tr -d '\r' <"$log" | sed -n 's/^\[ RUN      \] //p' | tail -n 1)
    echo "its output ends before the closing summary${last:+, after $last started}"
  elif [ "$ran" != "$n" ]; then
    echo "$ran of $n tests ran"
  fi
}

# The names of the failed tests in the log $1, one a line.
run_failed() {
  tr -d '\r' <"$1" | sed -n 's/^\[  FAILED  \] \([^ ,]*\.[^ ,]*\).*/\1/p' | sort -u
}

# One suite: its prefix and server, every test alone, then the shuffled runs. Writes a summary
# line per failure to $out/<suite>/failed and the run's output to $out/<suite>/<test>.log.
suite_run() {
  local suite=$1 exe="$top/build/tests/tests_$1.exe"
  local logs="$out/$suite"
  rm -rf "$logs"
  mkdir -p "$logs"
  : >"$logs/failed"
  [ -f "$exe" ] || { echo "$suite: no $exe" >>"$logs/failed"; return; }
  export QV_WINEPREFIX="$top/build/wineprefix-alone-$suite"
  source "$here/wine-env.sh"
  source "$here/wine-prefix.sh"
  qv_test_prefix_prepare >/dev/null || { echo "$suite: its prefix could not be prepared" >>"$logs/failed"; return; }
  qv_prefix_fonts || { echo "$suite: the build's fonts could not be taken" >>"$logs/failed"; return; }
  wineserver -k 2>/dev/null || true   # one started outside the run would see none of its mounts
  wineserver -p 2>/dev/null || true
  wine cmd.exe /c ver >/dev/null 2>&1 </dev/null || true
  # (The test data and artefact paths are built in; the tests run from the build folder.)
  cd "$top/build"
  local names
  names=$(wine "$exe" --gtest_list_tests 2>/dev/null | tr -d '\r' |
    awk '/^[^ ]/ { s = $1 } /^  / { print s $1 }')
  [ -n "$names" ] || { echo "$suite: no tests listed" >>"$logs/failed"; wineserver -k; qv_small_disk_unlink; return; }
  local n=0 bad=0 name incomplete total
  total=$(wc -w <<<"$names")
  if [ "${QV_ISOLATION_ALONE:-}" != no ]; then
    for name in $names; do
      n=$((n + 1))
      if ! timeout 600 wine "$exe" --gtest_filter="$name" --gtest_brief=1 \
          >"$logs/$name.log" 2>&1 </dev/null; then
        # (A process that Wine ends with a fault after the test has passed says so.)
        echo "$suite: alone: $name$(grep -aq '^\[  PASSED  \] 1 test' "$logs/$name.log" && echo ' (it passed, the process ended with a fault)')" >>"$logs/failed"
        bad=$((bad + 1))
      elif incomplete=$(run_incomplete "$logs/$name.log" 1) && [ -n "$incomplete" ]; then
        echo "$suite: alone: $name: $incomplete (exit code 0)" >>"$logs/failed"
        bad=$((bad + 1))
      else
        rm -f "$logs/$name.log"
      fi
    done
  fi
  # (Every test's start is in the log, so that a run that ends early names the test it ended in.)
  local seed code
  for seed in $seeds; do
    timeout 900 wine "$exe" --gtest_shuffle --gtest_random_seed="$seed" \
      >"$logs/shuffled-$seed.log" 2>&1 </dev/null
    code=$?
    incomplete=$(run_incomplete "$logs/shuffled-$seed.log" "$total")
    if [ "$code" != 0 ] || [ -n "$incomplete" ]; then
      echo "$suite: shuffled with seed $seed: $(run_failed "$logs/shuffled-$seed.log" | wc -l) failed, exit code $code${incomplete:+, $incomplete}" >>"$logs/failed"
      run_failed "$logs/shuffled-$seed.log" | sed "s/^/  /" >>"$logs/failed"
      bad=$((bad + 1))
    else
      rm -f "$logs/shuffled-$seed.log"
    fi
  done
  echo "$suite: $n tests alone, shuffled with seeds $seeds: $([ "$bad" = 0 ] && echo passed || echo "$bad failed")"
  wineserver -k 2>/dev/null || true
  qv_small_disk_unlink
}

jobs=${QV_TEST_JOBS:-$(nproc)}
[ "$jobs" -ge 1 ] 2>/dev/null || jobs=1
running=0
for suite in "${suites[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  # (Without the locks' descriptors: nothing the suite starts holds them after the run.)
  (qv_run_locks_close; suite_run "$suite") &
  running=$((running + 1))
done
wait
failed=0
for suite in "${suites[@]}"; do
  if [ -s "$out/$suite/failed" ]; then
    cat "$out/$suite/failed"
    failed=1
  fi
done
[ "$failed" = 0 ] && echo "every test passed alone and shuffled (seeds $seeds)"
exit "$failed"
