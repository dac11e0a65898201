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
# that runs until it is ended. The stand-in ctest is a test run that records, in
# $QV_CHECK_DIR/<name>.*, the drive S: it found (.before), its mount namespace (.ns, last), the
# pids of itself (.ctest) and of a test it runs (.test), then waits until <name>.release is
# there, records the drive again (.after) and ends.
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
#!/usr/bin/env bash
at=$QV_CHECK_DIR/$QV_CHECK_NAME
drive() { echo "$(readlink "$WINEPREFIX/dosdevices/s:") $(mountpoint -q "$WINEPREFIX.small-disk" && echo mounted)"; }
drive >"$at.before"
sleep 3600 &
echo "$!" >"$at.test"
echo "$$" >"$at.ctest"
readlink /proc/self/ns/mnt >"$at.ns.new" && mv "$at.ns.new" "$at.ns"
while [ ! -e "$at.release" ]; do sleep 0.1; done
drive >"$at.after"
kill "$!"
EOF
  chmod +x "$bin"/*
  export QV_CHECK_DIR=$work PATH="$bin:$PATH"
  # (A run of the checkout finds its own way to the small disk; it is a run inside the one this
  # check is part of, whose stop ends it too.)
  unset QV_WINEPREFIX QV_RUN_LOCK_FDS QV_SMALL_DISK_MISSING QV_SMALL_DISK_WAY QV_SMALL_DISK_RUN QV_SMALL_DISK_PREFIXES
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
