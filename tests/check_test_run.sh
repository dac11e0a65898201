#!/usr/bin/env bash
# scripts/test.sh as a run is stopped and as two runs meet, in a checkout of the scripts whose
# Wine and ctest are stand-ins (tests/support/fake_checkout.sh): a second run of the checkout waits
# for the first, saying so once, and leaves the first run's drive S: and small disk as they were;
# a run stopped with TERM, or with INT sent to its process group as Ctrl+C sends it, ends its tests
# and everything it started at once (a run stopped during its build, the build too); what a run
# killed with KILL left running is ended, with a word, by the next scripts/setup.sh and by the
# next run; a stop goes on to its end when the run's output has gone (a pipe whose reader has
# ended, with TERM and with HUP as a closed terminal sends it) and ends a process that ignores
# TERM; ctest runs in a session of its own; what the tests of a stopped run left in the prefix's
# temporary folder is removed by the next set-up or run; a plain user's run through a user
# namespace goes on to its tests; a stop reaches ctest first, so that no entry is reported passed after it and no next
# entry starts; a run of another checkout at the same path (in a mount namespace of its own, the
# process numbers shared, as two chroots have them) ends nothing of this one's; and the check's
# own end ends only what it started, not the processes of other runs (marked for other checkouts,
# one of them at the same path) that have been given the numbers of its runs' namespaces. A run of
# scripts/bench.sh is marked and stopped as a test run is, and its leftovers ended as a test run's;
# beside another checkout's marked processes it ends none. A run of scripts/random-run.sh, which
# starts its test run in the background, is stopped with its test run as a test run is. With
# --unreaped the check runs where the first process of the PID namespace reaps no orphans.
#   check_test_run.sh <build dir> [--unreaped]
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
source "$here/support/fake_checkout.sh"
[ "${2:-}" = --unreaped ] && fake_unreaped "$0" "$build"
fake_checkout "$build" test-run-check
lock=$co/build/wineprefix.run-lock
pids=()
bystanders=()
# The run locks of the check's own checkouts, each "<file>|<path its runs name>" (the checkouts at
# one path name the same path, each its own file; the benchmark prefix's is added below).
own_locks=("$lock|$lock")
# The check ends only what it started: its runs that it has not waited for (children of its own) and
# the processes that carry its checkouts' run marks; never a process by the number of a namespace,
# which the system gives to the next namespace made as soon as the last one with it has ended.
cleanup() {
  touch "$work"/{A,B,C,D,E,F,G,H,P,Q,RI,RH,RT,X,Y,TB,TC,BT,BI,BP,BK,BL,BN,BO}.release
  local p
  children_end "${pids[@]}"
  for p in $(marked); do kill -KILL "$p" 2>/dev/null; done
  return 0
}
trap 'cleanup; for p in "${bystanders[@]}"; do kill -KILL "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
fail=0
mounts_before=$(findmnt -l -n -o TARGET,SOURCE | sort)

# run_output <name> [piped]: where a run's output and error output go, in the caller's $out and
# $said: <name>.out and <name>.said, or with "piped" a pipe whose reader (its pid in $reader)
# copies both to <name>.said until the check ends it, as a closed terminal or a pager quit leaves
# the run's output.
run_output() {
  out=$work/$1.out said=$work/$1.said
  [ "${2:-}" = piped ] || return 0
  mkfifo "$work/$1.pipe"
  : >"$out"
  cat "$work/$1.pipe" >"$said" &
  reader=$!
  pids+=("$reader")
  out=$work/$1.pipe
  said=$work/$1.pipe
}
# run <name> [piped]: starts a test run of the checkout in a process group of its own, as a terminal
# starts a command (with job control, so that it does not start with INT ignored), sets $pid; its
# output goes where run_output says. The run is scripts/test.sh, or the script and arguments that
# $run_with names.
run_with=(test.sh)
run() {
  local out said
  run_output "$@"
  set -m
  QV_CHECK_NAME=$1 bash "$co/scripts/${run_with[0]}" "${run_with[@]:1}" >"$out" 2>"$said" </dev/null &
  pid=$!
  set +m
  pids+=("$pid")
}
started() { [ -s "$work/$1.ns" ]; }
# (Or the run $2 has ended before.)
started_or_ended() { started "$1" || gone "$2"; }
# The processes that carry a run mark of the check's checkouts (which names the identity of one of
# their locks), one a line.
marked() {
  local own file id p
  for own in "${own_locks[@]}"; do
    file=${own%%|*}
    id=$(stat -c '%d:%i' -- "$file" 2>/dev/null) || continue
    id+=":${own#*|}"
    for p in $(grep -lzF -- "$id" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3); do
      _qv_alive "$p" && [[ $'\n'"$(_qv_run_mark_of "$p")" == *[$'\n\t']"$id"[$'\t ']* ]] && echo "$p"
    done
  done | sort -u
}
# pin <name>: holds the mount namespace of the run's ctest open while the check looks at it, so that
# its number stays the run's own after its last process has ended (none when the run has no
# namespace of its own).
declare -A pinned=()
pin() {
  local ns fd
  ns=$(cat "$work/$1.ns")
  [ "$ns" = "$(readlink /proc/self/ns/mnt)" ] && return 0
  exec {fd}<"/proc/$(cat "$work/$1.ctest")/ns/mnt" || return 1
  [ "$(readlink "/proc/self/fd/$fd")" = "$ns" ] || { exec {fd}<&-; return 1; }
  pinned[$1]=$fd
}
unpin() { local fd=${pinned[$1]:-}; [ -z "$fd" ] || exec {fd}<&-; unset "pinned[$1]"; }
# In the mount namespace of the run $1, held by pin: the processes there (none when the run had no
# namespace of its own).
in_namespace() { local ns p
  [ -n "${pinned[$1]:-}" ] || return 0
  ns=$(readlink "/proc/self/fd/${pinned[$1]}")
  for p in /proc/[0-9]*; do [ "$(readlink "$p/ns/mnt" 2>/dev/null)" = "$ns" ] && echo "${p#/proc/}"; done; }
# nothing_left <name>: the run's tests, its ctest, its namespace and every marked process are gone.
nothing_left() {
  local name=$1 left
  if fake_wait 20 gone "$(cat "$work/$name.ctest")" && fake_wait 20 gone "$(cat "$work/$name.test")" &&
     fake_wait 20 eval '[ -z "$(marked)" ] && [ -z "$(in_namespace "$name")" ]'; then
    unpin "$name"
    return 0
  fi
  left=$(marked)
  echo "$name: left running: its ctest $(gone "$(cat "$work/$name.ctest")" && echo ended || echo runs), its test $(gone "$(cat "$work/$name.test")" && echo ended || echo runs), marked: ${left:-none}, in its namespace: $(in_namespace "$name" | wc -l)"
  unpin "$name"
  return 1
}

# Two runs: the second waits, saying so once, and the first keeps its drive and its small disk.
# The first is the run of a fresh clone, which has no build folder yet.
rm -rf "$co/build"
run A
a=$pid
fake_wait 60 started_or_ended A "$a"; started A || { echo "the first run did not reach its tests: $(cat "$work/A.said")"; exit 1; }
touch "$work/B.release"
run B
b=$pid
fake_wait 60 grep -q "waiting" "$work/B.said" || { echo "the second run does not say that it waits: $(cat "$work/B.said")"; fail=1; }
started B && { echo "the second run ran its tests beside the first"; fail=1; }
touch "$work/A.release"
wait "$a"; code_a=$?
wait "$b"; code_b=$?
[ "$code_a" = 0 ] && [ "$code_b" = 0 ] || { echo "two runs: status $code_a and $code_b instead of 0 ($(cat "$work/A.said" "$work/B.said"))"; fail=1; }
[ -f "$work/A.after" ] && [ "$(cat "$work/A.after")" = "$(cat "$work/A.before")" ] ||
  { echo "the first run's drive S: was \"$(cat "$work/A.before")\" and became \"$(cat "$work/A.after" 2>/dev/null)\" while the second waited"; fail=1; }
[ "$(grep -c "waiting" "$work/B.said")" = 1 ] || { echo "the second run says it waits $(grep -c "waiting" "$work/B.said") times"; fail=1; }
# (ctest runs in a session of its own, so that a Ctrl+C reaches the run's script alone, which ends
# ctest before its tests: a test ended by the terminal's INT would be reported, the next started.)
[ "$(cat "$work/A.sid" 2>/dev/null)" = "$(cat "$work/A.ctest" 2>/dev/null)" ] ||
  { echo "ctest runs in the session $(cat "$work/A.sid" 2>/dev/null) of the run, not in one of its own ($(cat "$work/A.ctest" 2>/dev/null))"; fail=1; }
# (Where the machine gives no small disk the run says so in one line, and the check says it too.)
without=$(grep "no small disk" "$work/A.said")
[ -z "$without" ] && ! grep -q " mounted$" "$work/A.before" &&
  { echo "the first run had no small disk: \"$(cat "$work/A.before")\" ($(cat "$work/A.said"))"; fail=1; }

# What the tests of a stopped run left in the prefix's temporary folder (their "qvf" folders and
# files) is removed, with a word, by scripts/setup.sh and by the next run; other names there
# stay, and set-up beside a run going on leaves the run's own.
temp=$co/build/wineprefix/drive_c/users/tester/Temp
leave() { mkdir -p "$temp/qvf4242_1" && : >"$temp/qvf4242_1/a.qvz" && : >"$temp/qvfA1B2.tmp" && : >"$temp/other.tmp"; }
left_there() { [ -e "$temp/qvf4242_1" ] || [ -e "$temp/qvfA1B2.tmp" ]; }
leave
bash "$co/scripts/setup.sh" >/dev/null 2>"$work/temp-setup.said"
if left_there || ! grep -q "setup: removed 2 temporary files and folders" "$work/temp-setup.said" || [ ! -e "$temp/other.tmp" ]; then
  echo "scripts/setup.sh and what a stopped run's tests left: $(ls "$temp" | tr '\n' ' ')left, said: \"$(cat "$work/temp-setup.said")\""; fail=1
fi
leave
touch "$work/TB.release" "$work/TB.stubborn"
run TB
wait "$pid"
if left_there || ! grep -q "test: removed 2 temporary files and folders" "$work/TB.said" || [ ! -e "$temp/other.tmp" ]; then
  echo "the next run and what a stopped run's tests left: $(ls "$temp" | tr '\n' ' ')left, said: \"$(cat "$work/TB.said")\""; fail=1
fi
# (A run that ends as runs do leaves nothing running either: a process its tests left, that ignores
# TERM, is ended at its end.)
if [ ! -s "$work/TB.stubborn-pid" ]; then
  echo "TB: no process that ignores TERM started"; fail=1
elif ! fake_wait 20 gone "$(cat "$work/TB.stubborn-pid")"; then
  echo "TB: a process that the run's tests left running outlived the run's end"; fail=1
fi
run TC
tc=$pid
fake_wait 60 started_or_ended TC "$tc"
if started TC; then
  leave
  bash "$co/scripts/setup.sh" >/dev/null 2>"$work/temp-beside.said"
  left_there || { echo "scripts/setup.sh beside a run going on removed the run's temporary files: $(cat "$work/temp-beside.said")"; fail=1; }
  touch "$work/TC.release"
  wait "$tc"
  rm -rf "$temp"/qvf*
else
  echo "TC: the run did not reach its tests: $(cat "$work/TC.said")"; fail=1
fi

# A run of a plain user, who takes the user namespace's way to the small disk: inside it, the
# folders that hold the checkout show an owner who is not mapped there (root's), and the run,
# whose start looked at them outside, goes on to its tests. (As root, with a user of the check's
# own number that no file outside the check belongs to.)
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  plain=$work/plain
  mkdir -p "$plain/checkout/build"
  cp -r "$co/scripts" "$plain/checkout/scripts"
  touch "$plain/U.release"
  chown -R 4242:4242 "$plain"
  chmod 755 "$work"
  QV_CHECK_DIR=$plain QV_CHECK_NAME=U QV_SMALL_DISK_WAYS=userns timeout 120 \
    setpriv --reuid=4242 --regid=4242 --clear-groups env HOME="$plain" bash "$plain/checkout/scripts/test.sh" \
    >"$work/U.out" 2>"$work/U.said" </dev/null
  code=$?
  chmod 700 "$work"
  if grep -q "userns: " "$work/U.said"; then
    echo "(a plain user's run in a user namespace not checked: $(grep -o 'userns: [^;)]*' "$work/U.said" | head -n 1))"
  elif [ "$code" != 0 ] || [ ! -s "$plain/U.ns" ]; then
    echo "a plain user's run through a user namespace: status $code, its tests $([ -s "$plain/U.ns" ] && echo ran || echo "did not run"), said: \"$(cat "$work/U.said")\""; fail=1
  elif setpriv --reuid=4242 --regid=4242 --clear-groups unshare --user --map-user=4242 --map-group=4242 true 2>/dev/null; then
    # The same run started in a user namespace from the outset (a container of the user's own):
    # nobody looked at the true owners of the folders that show the overflow uid, which may be
    # another user's: refused in one line.
    chmod 755 "$work"
    QV_CHECK_DIR=$plain QV_CHECK_NAME=UN timeout 120 \
      setpriv --reuid=4242 --regid=4242 --clear-groups env HOME="$plain" \
      unshare --user --map-user=4242 --map-group=4242 bash "$plain/checkout/scripts/test.sh" \
      >"$work/UN.out" 2>"$work/UN.said" </dev/null
    code=$?
    chmod 700 "$work"
    if [ "$code" = 0 ] || [ "$(grep -c "refusing" "$work/UN.said")" != 1 ] ||
       ! grep "refusing" "$work/UN.said" | grep -q "belongs to another user (uid [0-9]*), a folder that holds it"; then
      echo "a plain user's run in a user namespace from the outset: status $code, said: \"$(cat "$work/UN.said")\""; fail=1
    fi
  fi
  rm -rf "$plain"
fi

# stop <name> <signal> <status> <how> [piped]: a run stopped so ends everything at once, with that
# status; with "piped", a run whose output's reader has gone before the stop (run). A run whose
# name has a .stubborn file also has a process that ignores TERM: the stop ends it too.
stop() {
  local name=$1 signal=$2 status=$3 code
  run "$name" "${5:-}"
  local p=$pid
  fake_wait 60 started_or_ended "$name" "$p"; started "$name" || { echo "$name: the run did not reach its tests: $(cat "$work/$name.said")"; fail=1; return; }
  pin "$name" || { echo "$name: its namespace cannot be held"; fail=1; }
  if [ -e "$work/$name.stubborn" ]; then
    fake_wait 20 test -s "$work/$name.stubborn-pid" || { echo "$name: no process that ignores TERM started"; fail=1; }
  fi
  if [ "${5:-}" = piped ]; then kill -KILL "$reader"; wait "$reader" 2>/dev/null; fi
  if [ "$4" = group ]; then kill "-$signal" -- "-$p"; else kill "-$signal" "$p"; fi
  fake_wait 30 gone "$p" || { echo "$name: the run goes on after $signal"; fail=1; return; }
  wait "$p"
  code=$?
  [ "$code" = "$status" ] || { echo "$name: stopped with $signal, status $code instead of $status"; fail=1; }
  nothing_left "$name" || fail=1
  if [ -s "$work/$name.stubborn-pid" ] && ! fake_wait 20 gone "$(cat "$work/$name.stubborn-pid")"; then
    echo "$name: a process of the run that ignores TERM outlived the stop"; fail=1
  fi
  [ -L "$co/build/wineprefix/dosdevices/s:" ] && { echo "$name: the drive S: stays after $signal"; fail=1; }
  # (The entry the stop cut short ended with status 0, as a Wine program told TERM does.)
  grep -q "Passed" "$work/$name.out" && { echo "$name: after $signal ctest reported: $(grep "Passed" "$work/$name.out" | tr '\n' ' ')"; fail=1; }
  [ "$(wc -l <"$work/$name.entries")" = 1 ] || { echo "$name: after $signal ctest started $(($(wc -l <"$work/$name.entries") - 1)) entries more"; fail=1; }
}
touch "$work/C.stubborn"
stop C TERM 143 process
stop D INT 130 group   # (Ctrl+C)
# A closed terminal or a pager quit: the stop's own lines cannot be written, and it goes on.
stop P TERM 143 process piped
stop Q HUP 129 process piped
# scripts/random-run.sh runs the test run in the background: stopped with INT to its process group
# (Ctrl+C), with HUP or with TERM, it ends with its test run, at once.
run_with=(random-run.sh 1 5)
stop RI INT 130 group
stop RH HUP 129 process
stop RT TERM 143 process
run_with=(test.sh)

# killed <name>: a run killed with KILL leaves its tests running (what the next one ends).
killed() {
  run "$1"
  local p=$pid
  fake_wait 60 started_or_ended "$1" "$p"; started "$1" || { echo "$1: the run did not reach its tests"; fail=1; return 1; }
  pin "$1" || { echo "$1: its namespace cannot be held"; fail=1; }
  kill -KILL "$p"
  wait "$p" 2>/dev/null
  gone "$(cat "$work/$1.ctest")" && { echo "$1: after KILL nothing was left to end (the check shows nothing)"; fail=1; return 1; }
  return 0
}
if killed E; then
  bash "$co/scripts/setup.sh" >/dev/null 2>"$work/setup.said"
  nothing_left E || { echo "  scripts/setup.sh after a killed run: $(cat "$work/setup.said")"; fail=1; }
  grep -q "ended them" "$work/setup.said" || { echo "scripts/setup.sh after a killed run does not say what it ended: $(cat "$work/setup.said")"; fail=1; }
fi
if killed F; then
  touch "$work/G.release"
  run G
  wait "$pid"
  nothing_left F || { echo "  the next run after a killed run: $(cat "$work/G.said")"; fail=1; }
  grep -q "ended them" "$work/G.said" || { echo "the next run after a killed run does not say what it ended: $(cat "$work/G.said")"; fail=1; }
fi

# scripts/bench.sh marks its run as a test run is marked: a benchmark run stopped with TERM, with
# INT to its process group, or with HUP after its output's reader has gone, ends its benchmark and what that started at once; what one killed with
# KILL left running is ended, with a word, by the next scripts/setup.sh and by the next benchmark
# run; and a benchmark run ends nothing of another checkout's runs. (On a processor that no other
# benchmark run holds now, where there is one.)
bench_lock=$co/build/wineprefix-bench.run-lock
own_locks+=("$bench_lock|$bench_lock")
cpu=$(($(nproc) - 1))
for c in $(seq 0 $(($(nproc --all) - 1))); do
  [ -d "/sys/devices/system/cpu/cpu$c" ] && taskset -c "$c" true 2>/dev/null &&
    { flock -n 9; } 9<"/sys/devices/system/cpu/cpu$c" && { cpu=$c; break; }
done
# bench_run <name> [piped]: as run, a benchmark run of the checkout.
bench_run() {
  local out said
  run_output "$@"
  set -m
  QV_CHECK_NAME=$1 QV_BENCH_CPU=$cpu bash "$co/scripts/bench.sh" >"$out" 2>"$said" </dev/null &
  pid=$!
  set +m
  pids+=("$pid")
}
bench_started() { [ -s "$work/$1.bench" ]; }
# bench_left <name>: the run's benchmark, its service and every marked process are gone (else
# says what is left).
bench_gone() { gone "$(cat "$work/$1.bench")" && gone "$(cat "$work/$1.bench-service")" && [ -z "$(marked)" ]; }
bench_left() {
  fake_wait 20 bench_gone "$1" && return 0
  echo "$1: left running: its benchmark $(gone "$(cat "$work/$1.bench")" && echo ended || echo runs), its service $(gone "$(cat "$work/$1.bench-service")" && echo ended || echo runs), marked: $(marked | wc -l)"
  return 1
}
# bench_reached <name> <pid>: the run reached its benchmark.
bench_started_or_ended() { bench_started "$1" || gone "$2"; }
bench_reached() {
  fake_wait 60 bench_started_or_ended "$1" "$2"
  bench_started "$1" || { echo "$1: the benchmark run did not reach its benchmark: $(cat "$work/$1.said")"; fail=1; return 1; }
}
for stop in "BT TERM 143 process" "BI INT 130 group" "BP HUP 129 process piped"; do
  read -r name signal status how output <<<"$stop"
  bench_run "$name" "$output"
  p=$pid
  bench_reached "$name" "$p" || continue
  if [ "$output" = piped ]; then kill -KILL "$reader"; wait "$reader" 2>/dev/null; fi
  if [ "$how" = group ]; then kill "-$signal" -- "-$p"; else kill "-$signal" "$p"; fi
  fake_wait 30 gone "$p" || { echo "$name: the benchmark run goes on after $signal"; fail=1; continue; }
  wait "$p"
  code=$?
  [ "$code" = "$status" ] || { echo "$name: the benchmark run stopped with $signal: status $code instead of $status"; fail=1; }
  bench_left "$name" || fail=1
done
# bench_killed <name> [<next>]: a benchmark run killed with KILL leaves its benchmark running,
# marked; with <next>, a benchmark run started before the kill waits for it.
# (The next run here is one that was already waiting when the run was killed, so that its set-up
# found the prefix taken: it is the run itself that ends what the killed one left.)
bench_killed() {
  bench_run "$1"
  local p=$pid
  bench_reached "$1" "$p" || return 1
  if [ -n "${2:-}" ]; then
    touch "$work/$2.release"
    bench_run "$2"
    next=$pid
    fake_wait 60 grep -q "waiting" "$work/$2.said" || { echo "$2: the next benchmark run does not wait: $(cat "$work/$2.said")"; fail=1; }
  fi
  kill -KILL "$p"
  wait "$p" 2>/dev/null
  gone "$(cat "$work/$1.bench")" && { echo "$1: after KILL nothing was left to end (the check shows nothing)"; fail=1; return 1; }
  [ -n "$(marked)" ] || { echo "$1: what a benchmark run killed with KILL left running carries no run mark"; fail=1; }
  return 0
}
if bench_killed BK; then
  bash "$co/scripts/setup.sh" >/dev/null 2>"$work/setup.said"
  bench_left BK || { echo "  scripts/setup.sh after a killed benchmark run: $(cat "$work/setup.said")"; fail=1; }
  grep -q "benchmark run .*ended them" "$work/setup.said" ||
    { echo "scripts/setup.sh after a killed benchmark run does not say what it ended: $(cat "$work/setup.said")"; fail=1; }
fi
if bench_killed BL BN; then
  wait "$next"
  bench_left BL || { echo "  the next benchmark run after a killed one: $(cat "$work/BN.said")"; fail=1; }
  grep -q "^bench: an earlier benchmark run .*ended them" "$work/BN.said" ||
    { echo "the next benchmark run after a killed one does not say what it ended: $(cat "$work/BN.said")"; fail=1; }
fi
# Processes marked for the benchmark prefix of another checkout, one at another path and one at
# this checkout's path (another file), stay running beside a benchmark run.
other=$(mktemp "$work/other.XXXXXX")
others=()
for mark in "$(stat -c '%d:%i' "$other"):$work/elsewhere/build/wineprefix-bench.run-lock 1-1" \
            "$(stat -c '%d:%i' "$other"):$bench_lock 1-2"; do
  QV_RUN_MARK=$mark sleep 300 </dev/null >/dev/null 2>&1 &
  others+=("$!")
  pids+=("$!")
done
# (And its set-up, before the run takes the prefix, removes what a stopped run's benchmarks left in
# the prefix's temporary folder.)
temp=$co/build/wineprefix-bench/drive_c/users/tester/Temp
leave
touch "$work/BO.release"
bench_run BO
wait "$pid"; code=$?
[ "$code" = 0 ] || { echo "BO: a benchmark run beside another checkout's: status $code ($(cat "$work/BO.said"))"; fail=1; }
if left_there || ! grep -q "setup: removed 2 temporary files and folders" "$work/BO.said" || [ ! -e "$temp/other.tmp" ]; then
  echo "the next benchmark run and what a stopped run left: $(ls "$temp" | tr '\n' ' ')left, said: \"$(cat "$work/BO.said")\""; fail=1
fi
ended=0
for p in "${others[@]}"; do gone "$p" && ended=$((ended + 1)); done
[ "$ended" = 0 ] || { echo "a benchmark run ended $ended of ${#others[@]} processes of another checkout's runs ($(cat "$work/BO.said"))"; fail=1; }
grep -q "ended them" "$work/BO.said" && { echo "a benchmark run beside another checkout's ended processes: $(cat "$work/BO.said")"; fail=1; }
{ children_end "${others[@]}"; wait "${others[@]}"; } 2>/dev/null

# Two checkouts at one path, each in a mount namespace of its own (a bind mount there), the process
# numbers shared: a run of the second, which ends what an earlier run of its own checkout left,
# leaves the first one's run going, whose marks name the same path.
twice=(unshare --mount --propagation private --)
[ "$(id -u)" = 0 ] || twice=(unshare --user --map-root-user --mount --propagation private --)
mkdir "$work/at"
for c in one two; do
  mkdir -p "$work/$c/build"
  cp -r "$co/scripts" "$work/$c/scripts"
  ln -s "$co/resources" "$work/$c/resources"
  own_locks+=("$work/$c/build/wineprefix.run-lock|$work/at/build/wineprefix.run-lock")
done
# at_run <name> <checkout>: a run of the checkout at $work/at; sets $pid.
at_run() {
  set -m
  QV_CHECK_NAME=$1 "${twice[@]}" bash -c 'mount --bind "$1" "$2" && exec bash "$2/scripts/test.sh"' at-run "$work/$2" "$work/at" \
    >"$work/$1.out" 2>"$work/$1.said" </dev/null &
  pid=$!
  set +m
  pids+=("$pid")
}
if ! said=$("${twice[@]}" mount --bind "$work/one" "$work/at" 2>&1 </dev/null); then
  echo "(two checkouts at one path not checked: no mount namespace of the check's own here: $(head -n 1 <<<"$said"))"
else
  at_run X one
  x=$pid
  fake_wait 60 started_or_ended X "$x"
  if ! started X; then
    echo "X: the first checkout's run did not reach its tests: $(cat "$work/X.said")"; fail=1
  else
    touch "$work/Y.release"
    at_run Y two
    wait "$pid"; code_y=$?
    [ "$code_y" = 0 ] || { echo "Y: the second checkout's run: status $code_y ($(cat "$work/Y.said"))"; fail=1; }
    if gone "$(cat "$work/X.ctest")" || gone "$(cat "$work/X.test")" || gone "$x"; then
      echo "the run of another checkout at the same path ended the first one's ($(cat "$work/Y.said"))"; fail=1
    fi
    grep -q "ended them" "$work/Y.said" && { echo "the run of another checkout at the same path ended processes: $(cat "$work/Y.said")"; fail=1; }
    touch "$work/X.release"
    wait "$x"; code_x=$?
    [ "$code_x" = 0 ] || { echo "X: the first checkout's run beside the second: status $code_x ($(cat "$work/X.said"))"; fail=1; }
  fi
fi

# A run stopped during its build ends the build too.
printf '#!/usr/bin/env bash\necho "$$" >"$QV_CHECK_DIR/$QV_CHECK_NAME.build"\nexec sleep 300\n' >"$co/scripts/build.sh.new"
chmod +x "$co/scripts/build.sh.new"
mv "$co/scripts/build.sh.new" "$co/scripts/build.sh"
run H
fake_wait 60 eval '[ -s "$work/H.build" ] || gone "$pid"'
if [ -s "$work/H.build" ]; then
  kill -TERM "$pid"
  fake_wait 30 gone "$pid" || { echo "H: the run goes on after TERM during its build"; fail=1; }
  wait "$pid"
  code=$?
  [ "$code" = 143 ] || { echo "H: stopped with TERM during its build, status $code instead of 143"; fail=1; }
  fake_wait 20 gone "$(cat "$work/H.build")" || { echo "H: the build goes on after the run was stopped with TERM"; fail=1; }
else
  echo "H: the run did not reach its build: $(cat "$work/H.said")"; fail=1
fi

# Processes of other runs on the machine, each in a mount namespace of its own made after the runs'
# namespaces have gone (so that they are given those numbers), are no concern of the check: its end
# leaves them running.
for p in "${!pinned[@]}"; do unpin "$p"; done
way=(unshare --mount --propagation unchanged)
[ "$(id -u)" = 0 ] || way=(unshare --user --map-root-user --mount --propagation unchanged)
# Each carries the run mark of another checkout: one at another path, one at this checkout's path
# (another file), or the run this check is part of.
other=$(mktemp "$work/other.XXXXXX")
marks=("$(stat -c '%d:%i' "$other"):$work/elsewhere/build/wineprefix.run-lock 1-1"
       "$(stat -c '%d:%i' "$other"):$lock 1-2"
       "${QV_RUN_MARK:-$(stat -c '%d:%i' "$other"):$other 1-3}")
if "${way[@]}" -- true 2>/dev/null; then
  for i in $(seq 64); do
    QV_RUN_MARK=${marks[i % 3]} "${way[@]}" -- sleep 300 </dev/null >/dev/null 2>&1 &
    bystanders+=("$!")
    disown "$!"
  done
  fake_wait 20 eval '[ "$(for p in "${bystanders[@]}"; do readlink "/proc/$p/ns/mnt"; done | sort -u | grep -vxc "$(readlink /proc/self/ns/mnt)")" = ${#bystanders[@]} ]' ||
    echo "(the other runs' processes did not all reach namespaces of their own)"
  cleanup
  sleep 1
  ended=0
  for p in "${bystanders[@]}"; do gone "$p" && ended=$((ended + 1)); done
  [ "$ended" = 0 ] || { echo "the check's end ended $ended of ${#bystanders[@]} processes of other runs in namespaces of their own"; fail=1; }
fi

[ "$(findmnt -l -n -o TARGET,SOURCE | sort)" = "$mounts_before" ] || { echo "the runs left mounts behind"; fail=1; }
[ -n "$without" ] && echo "checked without a small disk, which this machine does not give: ${without#test: }"
[ "$fail" = 0 ] && echo "a second run waits for the first, a stopped run ends what it started, and what a killed one left is ended"
exit "$fail"
