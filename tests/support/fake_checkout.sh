# Sourced by the checks of the scripts: a checkout of the scripts alone in a folder of the check's
# own, whose Wine, wineboot, wineserver and ctest are stand-ins on PATH, so that the scripts run
# whole in seconds. Its build step does nothing; set-up is the real one (with the packages there it
# only looks).
#   fake_checkout <build dir> <name>   sets $work (a folder of the check's own in the build dir,
#                                      removed at the check's end), $co (the checkout, with
#                                      build/) and $bin (the stand-ins, first on PATH)
# The stand-in wine writes its arguments to $QV_CHECK_DIR/<name>.wine when QV_CHECK_NAME is set,
# prints what a program and Wine say (a line each on standard output and error, and Wine's note
# on a volume it may not read) and ends with status 7; its "notepad.exe" is a desktop process
# that runs until it is ended, and its benchmarks (qv_bench.exe) a benchmark that records its pid
# in $QV_CHECK_DIR/<name>.bench and starts a process that outlives it (.bench-service, as a Wine
# service does), ends with status 0 when it is told TERM and otherwise waits until <name>.release
# is there and ends its service. The stand-in ctest is a test run that records, in
# $QV_CHECK_DIR/<name>.*, the drive S: it found (.before), its mount namespace (.ns, last), its
# pid (.ctest) and its session (.sid), and then runs two entries one after the other as ctest does: with INT as its
# starter left it (ignored, for a command in the background), each entry with the signals a new
# program has (ctest's children get them back), reported "Passed" when it ends with status 0.
# An entry adds its pid to .entries, starts a test (the first entry's pid in .test) that outlives
# it, ends with status 0 when it is told INT or TERM (as a Wine program does), starting another
# process of the run as it ends (and, when <name>.stubborn is there, a process of the run that
# ignores TERM, INT and HUP, its pid in .stubborn-pid), and otherwise waits until <name>.release is there and ends its
# test; then ctest records the drive again (.after).
fake_checkout() {
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  work=$(mktemp -d "$1/$2.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  co=$work/checkout
  bin=$work/bin
  mkdir -p "$co/build" "$bin"
  cp -r "$here/scripts" "$co/scripts"
  ln -s "$here/resources" "$co/resources"
  fake_done "$co/scripts/build.sh"
  cat >"$bin/wine" <<'EOF'
#!/usr/bin/env bash
case "$*" in
  notepad.exe*) exec -a "explorer.exe /desktop" sleep 3600 ;;
  regedit* | cmd.exe*) exit 0 ;;
  */qv_bench.exe*)
    at=$QV_CHECK_DIR/$QV_CHECK_NAME
    sleep 3600 &
    echo "$!" >"$at.bench-service"
    echo "$$" >"$at.bench"
    trap 'exit 0' TERM
    while [ ! -e "$at.release" ]; do sleep 0.1; done
    kill "$!"
    exit 0 ;;
  reg\ query*) printf '    (Standard)    REG_SZ    C:\\Programme\\Qorvanta\\Qorvanta.exe %%1\r\n'; exit 0 ;;
esac
[ -n "${QV_CHECK_NAME:-}" ] && echo "$*" >"$QV_CHECK_DIR/$QV_CHECK_NAME.wine"
echo "the program on standard output"
echo 'wine: Read access denied for device L"\\??\\Z:\\", FS volume label and serial are not available.' >&2
echo "the program on standard error" >&2
exit 7
EOF
  printf '#!/usr/bin/env bash\nmkdir -p "$WINEPREFIX/dosdevices" "$WINEPREFIX/drive_c/windows/Fonts"\n' >"$bin/wineboot"
  fake_done "$bin/wineserver"
  cat >"$bin/ctest" <<'EOF'
#!/usr/bin/env python3
import os, signal, subprocess, sys
at = os.environ["QV_CHECK_DIR"] + "/" + os.environ.get("QV_CHECK_NAME", "")
drive = 'echo "$(readlink "$WINEPREFIX/dosdevices/s:") $(mountpoint -q "$WINEPREFIX.small-disk" && echo mounted)"'
entry = """trap 'sleep 3600 & exit 0' INT TERM
echo "$$" >>"$0.entries"
[ -e "$0.stubborn" ] && bash -c 'trap "" TERM INT HUP; echo "$$" >"$0.stubborn-pid"; while :; do sleep 0.1; done' "$0" &
sleep 3600 &
[ "$1" = 1 ] && echo "$!" >"$0.test"
while [ ! -e "$0.release" ]; do sleep 0.1; done
kill "$!"
"""
def write(name, text):
    with open(at + name + ".new", "w") as f: f.write(text)
    os.rename(at + name + ".new", at + name)
write(".before", subprocess.run(["bash", "-c", drive], capture_output=True, text=True).stdout)
write(".ctest", "%d\n" % os.getpid())
write(".sid", "%d\n" % os.getsid(0))
write(".ns", os.readlink("/proc/self/ns/mnt") + "\n")
def default_signals():
    for s in (signal.SIGINT, signal.SIGQUIT, signal.SIGTERM): signal.signal(s, signal.SIG_DFL)
for n in (1, 2):
    code = subprocess.call(["bash", "-c", entry, at, str(n)], preexec_fn=default_signals)
    print("%d/2 Test #%d: entry%d ...   %s" % (n, n, n, "Passed" if code == 0 else "***Failed"), flush=True)
write(".after", subprocess.run(["bash", "-c", drive], capture_output=True, text=True).stdout)
EOF
  chmod +x "$bin"/*
  export QV_CHECK_DIR=$work PATH="$bin:$PATH"
  # (A run of the checkout finds its own way to the small disk; it is a run inside the one this
  # check is part of, whose stop ends it too.)
  unset QV_WINEPREFIX QV_RUN_LOCK_FDS QV_SMALL_DISK_MISSING QV_SMALL_DISK_WAY QV_SMALL_DISK_RUN QV_SMALL_DISK_PREFIXES
}

# The checks look at processes as the scripts do (run-marks.sh: _qv_alive, _qv_lock_id): a
# process that has ended is gone, also while nobody has waited for it (where the first process of
# a PID namespace does not reap orphans).
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/run-marks.sh"
gone() { ! _qv_alive "$1"; }

# fake_unreaped <check> <build dir>: runs the check again (with --unreaped-inside) as the only
# child of the first process of a PID namespace of its own that reaps no orphan, as a container's
# shell or su there does: an orphan that has ended stays a zombie until the namespace ends. Where
# the machine makes no such namespace it says so in one line and ends with 77 (skipped).
fake_unreaped() {
  local check=$1 build=$2 way=(unshare --pid --fork --mount-proc --)
  [ "$(id -u)" = 0 ] || way=(unshare --user --map-root-user --pid --fork --mount-proc --)
  local init='import os, sys
pid = os.fork()
if pid == 0:
    os.execvp(sys.argv[1], sys.argv[1:])
sys.exit(os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]))'
  local why
  if ! command -v python3 >/dev/null; then
    why="python3 is missing (scripts/setup.sh installs it)"
  elif ! why=$("${way[@]}" python3 -c "$init" true 2>&1 </dev/null); then
    why=$(head -n 1 <<<"${why:-unshare fails}")
  else
    exec "${way[@]}" python3 -c "$init" bash "$check" "$build" --unreaped-inside
  fi
  echo "skipped: no PID namespace whose first process reaps no orphans can be made here: $why"
  exit 77
}

# Makes <path> a script that ends with status 0 (a display that answers, a step left out).
fake_done() {
  printf '#!/usr/bin/env bash\nexit 0\n' >"$1"
  chmod +x "$1"
}

# Waits until the command given is true, at most $1 seconds; fails when it never is.
fake_wait() {
  local seconds=$1 i
  shift
  for ((i = 0; i < seconds * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# children_end <pid>...: ends those of the processes that are still this shell's own children (a
# number whose process has ended may by now name another's).
children_end() {
  local p
  for p in "$@"; do
    [ "$(sed -n 's/^PPid:[[:space:]]*//p' "/proc/$p/status" 2>/dev/null)" = "$$" ] && kill -KILL "$p" 2>/dev/null
  done
  return 0
}
