#!/usr/bin/env bash
# The runners of a prefix of their own (scripts/wine-own-prefix.sh, scripts/isolation.sh) in a
# checkout of the scripts whose Wine is a stand-in (tests/support/fake_checkout.sh): a second start
# of one prefix waits for the first, saying so once, and leaves the first's drive S: and small disk
# as they were; at its end, and when it is stopped, a run ends every process it started, also a
# Wine service that has left the run's process tree (its parent the system's) and holds the run's
# output; what a killed run left is ended by the next start. tests/check_executables.sh returns when
# its programs have ended, whatever process still holds their output. The run locks of several
# prefixes are taken in one order, whatever order they are given in, each waited for. A run
# started inside another holds its own prefix by its own line of the mark. A stop goes on to its
# end after the run's output has gone; the next run of a prefix removes what a stopped run's tests
# left in its temporary folder. With
# --unreaped the check runs where the first process of the PID namespace reaps no orphans.
#   check_own_prefix.sh <build dir> [--unreaped]
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
source "$here/support/fake_checkout.sh"
[ "${2:-}" = --unreaped ] && fake_unreaped "$0" "$build"
fake_checkout "$build" own-prefix-check
fake_done "$co/scripts/setup.sh"
mkdir -p "$co/tests" "$co/build/tests"
cp "$here/check_executables.sh" "$co/tests/"
touch "$co/build"/{Qorvanta,install}.exe "$co/build/tests"/tests_{installer,shell,core}.exe
# The stand-in test program: records what the ctest stand-in records (.before, .ns, .program for
# its own pid), starts a service of the run (.service: its pid; with QV_CHECK_ESCAPE one that
# carries no run's mark, which no run can find) that outlives it with the program's output open,
# waits for <name>.release (at once when QV_CHECK_NAME is unset), records .after and passes.
cat >"$bin/wine" <<'EOF'
#!/usr/bin/env bash
case "$*" in
  notepad.exe*) exec -a "explorer.exe /desktop" sleep 3600 ;;
  regedit* | cmd.exe*) exit 0 ;;
  *--gtest_list_tests*) printf 'Suite.\r\n  One\r\n'; exit 0 ;;
esac
at=$QV_CHECK_DIR/${QV_CHECK_NAME:-none}
drive() { echo "$(readlink "$WINEPREFIX/dosdevices/s:") $(mountpoint -q "$WINEPREFIX.small-disk" && echo mounted)"; }
if [ -n "${QV_CHECK_NAME:-}" ]; then
  drive >"$at.before"
  echo "$$" >"$at.program"
fi
if [ -n "${QV_CHECK_ESCAPE:-}" ]; then
  (env -u QV_RUN_MARK setsid sleep 60 & echo "$!" >>"$QV_CHECK_DIR/escaped.service")
else
  (setsid sleep 300 & echo "$!" >"$at.service")
fi
if [ -n "${QV_CHECK_NAME:-}" ]; then
  readlink /proc/self/ns/mnt >"$at.ns.new" && mv "$at.ns.new" "$at.ns"
  while [ ! -e "$at.release" ]; do sleep 0.1; done
  drive >"$at.after"
fi
tests=1
[[ $* == *ProgramProcess* ]] && tests=4
echo "[==========] $tests tests from 1 test suite ran."
echo "[  PASSED  ] $tests tests."
EOF
printf '#!/usr/bin/env bash\necho "file format pei-i386"\necho "Subsystem 00000002 (Windows GUI)"\n' >"$bin/i686-w64-mingw32-objdump"
chmod +x "$bin"/*
pids=()
cleanup() {
  touch "$work"/{A,B,C,D,E,F,G,H,N,EP,FP,TW,TI,L1,L2,L3,L4,L5}.release
  local p
  children_end "${pids[@]}"
  for p in $(marked) $(escaped); do kill -KILL "$p" 2>/dev/null; done
  return 0
}
trap 'cleanup; rm -rf "$work"' EXIT
fail=0
mounts_before=$(findmnt -l -n -o TARGET,SOURCE | sort)

# The processes that carry a run mark of the checkout's prefixes, one a line.
marked() { grep -lzF -- "$co/build/wineprefix-" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 | while read -r p; do
  _qv_alive "$p" && [ -n "$(_qv_run_mark_of "$p")" ] && echo "$p"; done; }
# The service that carries no mark, while it runs (it is the check's own: it has the check's folder).
escaped() { local p
  for p in $(cat "$work/escaped.service" 2>/dev/null); do
    _qv_alive "$p" && grep -qzF "QV_CHECK_DIR=$work" "/proc/$p/environ" 2>/dev/null && echo "$p"
  done
  return 0; }
started() { [ -s "$work/$1.ns" ]; }
started_or_ended() { started "$1" || gone "$2"; }
# start <name> <script> [arguments]: a run in a process group of its own, as a terminal starts it;
# sets $pid.
start() {
  local name=$1
  shift
  set -m
  QV_CHECK_NAME=$name bash "$@" >"$work/$name.out" 2>"$work/$name.said" </dev/null &
  pid=$!
  set +m
  pids+=("$pid")
}
# settled <name>: the run's program, its service and every marked process are gone.
settled() {
  fake_wait 20 gone "$(cat "$work/$1.program")" && fake_wait 20 gone "$(cat "$work/$1.service")" &&
    fake_wait 20 eval '[ -z "$(marked)" ]' && return 0
  echo "$1: left running: its program $(gone "$(cat "$work/$1.program")" && echo ended || echo runs), its service $(gone "$(cat "$work/$1.service")" && echo ended || echo runs), marked: $(marked | wc -l)"
  return 1
}

# two <script> <first> <second> [arguments]: the second start waits, saying so once, and the first
# keeps its drive and its small disk; both end with status 0, leaving nothing running.
two() {
  local script=$1 first=$2 second=$3 a b code_a code_b
  shift 3
  start "$first" "$script" "$@"
  a=$pid
  fake_wait 60 started_or_ended "$first" "$a"; started "$first" || { echo "$script: the first run did not start its program: $(cat "$work/$first.said")"; fail=1; return; }
  touch "$work/$second.release"
  start "$second" "$script" "$@"
  b=$pid
  fake_wait 60 grep -q "waiting" "$work/$second.said" || { echo "$script: the second run does not say that it waits: $(cat "$work/$second.said")"; fail=1; }
  started "$second" && { echo "$script: the second run started its program beside the first"; fail=1; }
  touch "$work/$first.release"
  wait "$a"; code_a=$?
  wait "$b"; code_b=$?
  [ "$code_a" = 0 ] && [ "$code_b" = 0 ] || { echo "$script: two runs: status $code_a and $code_b instead of 0 ($(cat "$work/$first.said" "$work/$second.said"))"; fail=1; }
  [ "$(cat "$work/$first.after" 2>/dev/null)" = "$(cat "$work/$first.before")" ] ||
    { echo "$script: the first run's drive S: was \"$(cat "$work/$first.before")\" and became \"$(cat "$work/$first.after" 2>/dev/null)\" while the second waited"; fail=1; }
  [ "$(grep -c "waiting" "$work/$second.said")" = 1 ] || { echo "$script: the second run says it waits $(grep -c "waiting" "$work/$second.said") times"; fail=1; }
  settled "$first" || fail=1
  settled "$second" || fail=1
}
two "$co/scripts/wine-own-prefix.sh" A B installer program.exe
QV_ISOLATION_ALONE=no QV_SHUFFLE_SEEDS=7 two "$co/scripts/isolation.sh" C D core

# stop <name> <signal> <status> <script> [arguments]: a run stopped so ends everything at once
# (with stop_piped=yes, a run whose output and error output go into a pipe whose reader the
# check ends before the stop, as a closed terminal or a pager quit leaves it).
stop() {
  local name=$1 signal=$2 status=$3 code reader=""
  shift 3
  if [ "${stop_piped:-}" = yes ]; then
    mkfifo "$work/$name.pipe"
    cat "$work/$name.pipe" >"$work/$name.said" &
    reader=$!
    pids+=("$reader")
    set -m
    QV_CHECK_NAME=$name bash "$@" >"$work/$name.pipe" 2>&1 </dev/null &
    pid=$!
    set +m
    pids+=("$pid")
  else
    start "$name" "$@"
  fi
  local p=$pid
  fake_wait 60 started_or_ended "$name" "$p"; started "$name" || { echo "$name: the run did not start its program: $(cat "$work/$name.said")"; fail=1; return; }
  if [ -n "$reader" ]; then kill -KILL "$reader"; wait "$reader" 2>/dev/null; fi
  kill "-$signal" "$p"
  fake_wait 30 gone "$p" || { echo "$name: $1 goes on after $signal"; fail=1; return; }
  wait "$p"
  code=$?
  [ "$code" = "$status" ] || { echo "$name: $1 stopped with $signal, status $code instead of $status"; fail=1; }
  settled "$name" || fail=1
}
stop E TERM 143 "$co/scripts/wine-own-prefix.sh" installer program.exe
QV_ISOLATION_ALONE=no QV_SHUFFLE_SEEDS=7 stop F TERM 143 "$co/scripts/isolation.sh" core
stop_piped=yes stop EP HUP 129 "$co/scripts/wine-own-prefix.sh" installer program.exe
stop_piped=yes QV_ISOLATION_ALONE=no QV_SHUFFLE_SEEDS=7 stop FP HUP 129 "$co/scripts/isolation.sh" core

# What the tests of a stopped run left in a prefix's temporary folder ("qvf" folders and files) is
# removed, with a word, by the next run of the prefix; other names there stay.
for row in "TW|wineprefix-installer|wine-own-prefix|$co/scripts/wine-own-prefix.sh installer program.exe" \
           "TI|wineprefix-alone-core|isolation|$co/scripts/isolation.sh core"; do
  IFS='|' read -r name prefix who command <<<"$row"
  temp=$co/build/$prefix/drive_c/users/tester/Temp
  mkdir -p "$temp/qvf4242_1" && : >"$temp/qvf4242_1/a.qvz" && : >"$temp/qvfA1B2.tmp" && : >"$temp/other.tmp"
  touch "$work/$name.release"
  # shellcheck disable=SC2086
  QV_ISOLATION_ALONE=no QV_SHUFFLE_SEEDS=7 QV_CHECK_NAME=$name timeout 60 bash $command >/dev/null 2>"$work/$name.said" </dev/null
  if [ -e "$temp/qvf4242_1" ] || [ -e "$temp/qvfA1B2.tmp" ] || [ ! -e "$temp/other.tmp" ] ||
     ! grep -q "^$who: removed 2 temporary files and folders" "$work/$name.said"; then
    echo "$who and what a stopped run's tests left: $(ls "$temp" | tr '\n' ' ')left, said: \"$(cat "$work/$name.said")\""; fail=1
  fi
done

# A run started inside another (the check of a suite that runs a program in a prefix of its own,
# under scripts/test.sh) adds its line to the outer run's mark and holds its own prefix by that
# line: it gets its small disk and runs its program, and ends with status 0, leaving nothing.
touch "$work/N.release"
QV_CHECK_NAME=N timeout 60 bash -c 'source "$0" && qv_run_lock_take "$1" outer-run && bash "$2" installer program.exe 8<&-' \
  "$co/scripts/wine-prefix.sh" "$co/build/wineprefix" "$co/scripts/wine-own-prefix.sh" >"$work/N.out" 2>"$work/N.said" </dev/null
code=$?
if [ "$code" != 0 ] || ! started N || grep -q "without its run lock" "$work/N.said"; then
  echo "a run inside another: status $code, its program $(started N && echo ran || echo "did not run"), said: \"$(cat "$work/N.said")\""; fail=1
fi
if started N; then settled N || fail=1; fi

# A run killed with KILL leaves its program running, which the next start ends, saying so.
start G "$co/scripts/wine-own-prefix.sh" installer program.exe
p=$pid
fake_wait 60 started_or_ended G "$p"
if started G; then
  kill -KILL "$p"
  wait "$p" 2>/dev/null
  gone "$(cat "$work/G.program")" && { echo "after KILL nothing was left to end (the check shows nothing)"; fail=1; }
  touch "$work/H.release"
  start H "$co/scripts/wine-own-prefix.sh" installer program.exe
  wait "$pid"
  settled G || { echo "  the next start after a killed run: $(cat "$work/H.said")"; fail=1; }
  grep -q "ended them" "$work/H.said" || { echo "the next start after a killed run does not say what it ended: $(cat "$work/H.said")"; fail=1; }
else
  echo "G: the run did not start its program: $(cat "$work/G.said")"; fail=1
fi

# The executables check returns when its programs have ended, though a process that no run can
# find holds their output (it reads the output from a file, not from a pipe that waits for every
# holder to close it).
QV_CHECK_ESCAPE=1 timeout 40 bash "$co/tests/check_executables.sh" "$co/build" >"$work/executables.out" 2>&1 &
p=$!
pids+=("$p")
if fake_wait 20 gone "$p"; then
  wait "$p" || { echo "the executables check with stand-ins failed: $(cat "$work/executables.out")"; fail=1; }
else
  echo "the executables check waits for a process that holds its programs' output"; fail=1
fi

# The run locks of several prefixes (isolation.sh with its suites in any order): one order for
# every run, and each lock waited for. take <name> <prefix>...: takes them in a process of its own
# that says so in <name>.took and holds them until <name>.release; sets $pid.
take() {
  local name=$1
  shift
  bash -c 'source "$0" && qv_run_locks_take "$1" "${@:2}" && : >"$QV_CHECK_DIR/$1.took" &&
    while [ ! -e "$QV_CHECK_DIR/$1.release" ]; do sleep 0.1; done' "$co/scripts/wine-prefix.sh" "$name" "$@" \
    2>"$work/$name.said" </dev/null &
  pid=$!
  pids+=("$pid")
}
took() { [ -e "$work/$1.took" ]; }
files=$co/build/wineprefix-alone-files shell=$co/build/wineprefix-alone-shell
# While a run waits for the lock of files (the first in the one order), it holds none after it:
# a run of shell alone goes on.
take L1 "$files"
fake_wait 20 took L1
take L2 "$shell" "$files"
l2=$pid
fake_wait 20 grep -q waiting "$work/L2.said"
take L3 "$shell"
fake_wait 20 took L3 || { echo "a run waiting for the lock of files held the one of shell, which it was given first: shell alone waited"; fail=1; }
touch "$work/L1.release" "$work/L3.release"
fake_wait 20 took L2 || { echo "the run given shell and files did not take them once they were free: $(cat "$work/L2.said")"; fail=1; }
touch "$work/L2.release"
wait "$l2"
# A run waits for every lock it is given, not only the first.
take L4 "$shell"
fake_wait 20 took L4
take L5 "$files" "$shell"
fake_wait 20 eval 'took L5 || grep -q waiting "$work/L5.said"'
took L5 && { echo "a run given files and shell went on while another held the lock of shell"; fail=1; }
touch "$work/L4.release"
fake_wait 20 took L5 || { echo "the run given files and shell did not go on once shell was free: $(cat "$work/L5.said")"; fail=1; }
touch "$work/L5.release"

[ "$(findmnt -l -n -o TARGET,SOURCE | sort)" = "$mounts_before" ] || { echo "the runs left mounts behind"; fail=1; }
[ "$fail" = 0 ] && echo "a second start of a prefix waits, and a run ends what it started at its end and when stopped"
exit "$fail"
