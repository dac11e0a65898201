# Sourced by the scripts that run tests, benchmarks or programs in a prefix (through
# wine-prefix.sh, or alone): the run locks and run marks of a prefix, the stops that end what a run
# started, and the ending of what a run that was killed left running.

source "$(dirname "${BASH_SOURCE[0]}")/folders.sh"

# The start of a stop, in the handler of the signal that stops a run: no second signal cuts it
# short, and nothing it writes can end it, whatever its output has become (a terminal that was
# closed, a pipe whose reader has gone: the write fails and is passed over, where a broken pipe
# would otherwise end the script with SIGPIPE); set -e is off for the rest of the script, so
# that a step of the stop that fails (a process that has ended already) leaves the rest to do.
qv_stop_begin() { trap '' TERM INT HUP PIPE; set +e; }

# Sets the traps that stop a run: TERM, INT and HUP (kill, Ctrl+C, its terminal closed) call
# <handler> with the signal's name and the status the run ends with (143, 130, 129).
#   qv_stop_traps <handler>
qv_stop_traps() {
  trap "$1 TERM 143" TERM
  trap "$1 INT 130" INT
  trap "$1 HUP 129" HUP
}

# Writes the line $* on the error output, passing over a write that fails (an output that has gone).
qv_say() { { printf '%s\n' "$*" >&3; } 3>&2 2>/dev/null; return 0; }

# A test run of a prefix (scripts/test.sh, wine-own-prefix.sh, isolation.sh for each of its
# suites' prefixes) holds the prefix's run lock (<prefix>.run-lock) from before anything touches
# the prefix, its small-disk folder or its drive S: until its end, and marks every process it
# starts with QV_RUN_MARK, so that what it started can be found and ended: when it is stopped or
# ends (its own), and after it was killed (by the next run of the prefix, which ends every other
# run's). A mark is a line per run, the identities of the run's locks (separated by tabs) and its
# own number: a run started inside another (a check of the suite that runs a program in a prefix of
# its own) adds its line to the mark it was given, so that a stop of the outer run reaches its
# processes too. A lock's identity is its file's device and inode with its path (_qv_lock_id): two
# checkouts at one path in different roots or mount namespaces that share one PID namespace (two
# chroots, containers without a PID namespace of their own, services with a private temporary
# folder) see each other's processes, and only the file tells the one's run from the other's.

# The identity of the run lock $1 as a mark names it, "<device>:<inode>:<path>" (with a descriptor
# $2 open on it: of the file opened, whatever the path names by now); fails when there is none.
_qv_lock_id() {
  local id
  if [ -n "${2:-}" ]; then
    id=$(stat -L -c '%d:%i' "/proc/self/fd/$2" 2>/dev/null)
  else
    id=$(stat -c '%d:%i' -- "$1" 2>/dev/null)
  fi
  [ -n "$id" ] || return 1
  printf '%s:%s' "$id" "$1"
}

# True when a run holds the run lock of the prefix $1.
qv_run_going() {
  local lock="$1.run-lock"
  [ -f "$lock" ] && [ ! -L "$lock" ] || return 1
  { ! flock -n 9; } 9<"$lock"
}

# Takes the run lock of each prefix given, for the script named <who>, in one order for every run
# (so that two runs that share some prefixes cannot wait for each other): a second run waits for the
# first, saying so once. The first lock is on file descriptor 8, the others on descriptors of the
# shell's choosing; QV_RUN_LOCK_FDS names them all (qv_run_locks_close). Marks this process's run.
#   qv_run_locks_take <who> <prefix>...
qv_run_locks_take() {
  local who=$1 prefix lock ids="" id fd sorted
  shift
  mapfile -t sorted < <(printf '%s\n' "$@" | LC_ALL=C sort -u)
  QV_RUN_LOCK_FDS=""
  for prefix in "${sorted[@]}"; do
    lock="$prefix.run-lock"
    qv_lock_ready "$lock" "$who" || return 1
    if [ -z "$QV_RUN_LOCK_FDS" ]; then fd=8; exec 8<"$lock"; else exec {fd}<"$lock"; fi
    if ! flock -n "$fd"; then
      echo "$who: the prefix $prefix is taken by another run: waiting until it has ended" >&2
      flock "$fd"
    fi
    QV_RUN_LOCK_FDS+="${QV_RUN_LOCK_FDS:+ }$fd"
    id=$(_qv_lock_id "$lock" "$fd") || { echo "$who: the lock $lock cannot be told from another's" >&2; return 1; }
    ids+="${ids:+$'\t'}$id"
  done
  export QV_RUN_LOCK_FDS
  export QV_RUN_MARK="${QV_RUN_MARK:+$QV_RUN_MARK$'\n'}$ids $$-$RANDOM$RANDOM"
}

# The same for the one prefix $1, for the script named $2.
qv_run_lock_take() { qv_run_locks_take "$2" "$1"; }

# Closes the run locks' descriptors in this shell (a process that is to run without them, so that
# nothing it starts holds a lock after the run).
qv_run_locks_close() {
  local fd
  for fd in ${QV_RUN_LOCK_FDS:-}; do exec {fd}<&-; done
}

# Runs <command> without the run locks' descriptors.
qv_run_unlocked() { ( qv_run_locks_close; exec "$@" ); }

# True when this process's run holds the run lock of the prefix $1: its mark names that very file,
# and the lock is held.
_qv_run_holds() {
  local run=${QV_RUN_MARK:-} id
  run=${run##*$'\n'}
  id=$(_qv_lock_id "$1.run-lock") || return 1
  [ -n "$run" ] && [[ $'\t'"${run% *}"$'\t' == *$'\t'"$id"$'\t'* ]] && qv_run_going "$1"
}

# The run mark of the process $1, empty when it has none.
_qv_run_mark_of() {
  { grep -azm 1 '^QV_RUN_MARK=' "/proc/$1/environ" | tr -d '\0'; } 2>/dev/null | sed '1s/^QV_RUN_MARK=//'
}

# The processes of runs of the prefix $1, other than this shell and those it runs in: with "own"
# as $2 those of this process's run (and of the runs started inside it), with "others" those of
# every run of the prefix that is not this one. A process is a run's of the prefix only when its
# mark names the lock file this process sees at the prefix's path (another checkout's at that path
# is another file).
_qv_run_processes() {
  local lock="$1.run-lock" which=$2 id p q=$BASHPID skip=" " mark line ours=$'\n'"${QV_RUN_MARK:-}"$'\n'
  id=$(_qv_lock_id "$lock") || return 0
  while [ -n "$q" ] && [ "$q" != 0 ]; do
    skip+="$q "
    q=$(sed -n 's/^PPid:[[:space:]]*//p' "/proc/$q/status" 2>/dev/null) || break
  done
  for p in $(grep -lzF -- "$id" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3); do
    [[ $skip == *" $p "* ]] && continue
    _qv_alive "$p" || continue
    mark=$(_qv_run_mark_of "$p")
    [ -n "$mark" ] || continue
    if [ "$which" = own ]; then
      [ -n "${QV_RUN_MARK:-}" ] && [[ $mark$'\n' == "$QV_RUN_MARK"$'\n'* ]] && echo "$p"
    else
      while IFS= read -r line; do
        if [[ $'\t'"${line% *}"$'\t' == *$'\t'"$id"$'\t'* ]] && [[ $ours != *$'\n'"$line"$'\n'* ]]; then
          echo "$p"
          break
        fi
      done <<<"$mark"
    fi
  done
  return 0
}

# True while the process $1 runs (a process that has ended but is not waited for yet does not).
_qv_alive() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# Ends the processes of runs of the prefix $1 ($2: "own" or "others", as _qv_run_processes takes
# them): their tests, their Wine processes and with the last of them their mount namespace, looking
# again until none is left (one of them may start another while the first are ended). Says what
# it ended, for the script named $3, with the words $4 ("an earlier run that was stopped left").
qv_run_end() {
  local prefix=$1 which=$2 who=$3 what=$4 pids p q ended=" " left=""
  for _ in $(seq 20); do
    pids=$(_qv_run_processes "$prefix" "$which")
    [ -n "$pids" ] || break
    for p in $pids; do [[ $ended == *" $p "* ]] || ended+="$p "; done
    kill -TERM $pids 2>/dev/null || true
    for _ in $(seq 100); do
      left=""
      for p in $pids; do _qv_alive "$p" && left+=" $p"; done
      [ -z "$left" ] && break
      sleep 0.1
    done
    [ -z "$left" ] && continue
    kill -KILL $left 2>/dev/null || true
    for _ in $(seq 50); do
      p=""
      for q in $left; do _qv_alive "$q" && p=1; done
      [ -z "$p" ] && break
      sleep 0.1
    done
  done
  [ -n "$what" ] && [ "$ended" != " " ] &&
    qv_say "$who: $what $(wc -w <<<"$ended") processes of the prefix $prefix running (its tests, its Wine processes, its small disk): ended them"
  return 0
}

# After a run of the prefix $1 that was killed (kill -9, or its session ended), ends what it left
# running, unless a run holds the prefix now; for the script named $2, with the words $3 (of a
# test run unless given).
qv_run_leftovers_end() {
  local lock="$1.run-lock"
  [ -f "$lock" ] && [ ! -L "$lock" ] || return 0
  {
    flock -n 9 || return 0
    qv_run_end "$1" others "$2" "${3:-an earlier test run that was stopped left}"
  } 9<"$lock"
}
