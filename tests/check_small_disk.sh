#!/usr/bin/env bash
# The small disk S: of a test prefix (scripts/wine-prefix.sh) is mounted only inside a mount
# namespace of the run's own, on a folder the run has just made in a folder of its own: a link
# planted where the mount point goes and a folder that others may write in are refused (no mount
# anywhere, no drive S:), and a prefix outside such a run loses its drive S:. A sound run gets a
# tmpfs of the size the tests expect, with its mark and the drive on it, which the process that
# started the run does not see and which is gone when the run has ended. Skips (77) where the
# machine gives no way to mount one.
#   check_small_disk.sh <build dir>
#   check_small_disk.sh --state <prefix>     (inside a run: what the prefix has)
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/wine-prefix.sh"

# What the prefix $1 has after its set-up, one word a line: "drive" (S: on its disk), "mounted"
# (a tmpfs of the tests' size there, with the mark), "mounted-through-link" (a mount at the target
# of a link in its place), "missing" (no way to mount one), and "outside-sees" when the process $3
# (outside the run) sees the mount.
if [ "${1:-}" = --state ]; then
  export WINEPREFIX=$2
  qv_small_disk_link
  disk=$(_qv_small_disk_folder "$WINEPREFIX")
  [ "$(readlink "$WINEPREFIX/dosdevices/s:")" = "$disk" ] && echo drive
  if [ ! -L "$disk" ] && mountpoint -q "$disk" &&
     [ "$(stat -f -c '%T %b' "$disk")" = "tmpfs $((QV_SMALL_DISK_BYTES / 4096))" ] &&
     [ "$(cat "$disk/.qorvanta-small-disk")" = "qorvanta small disk $QV_SMALL_DISK_BYTES" ]; then
    echo mounted
    touch "$disk/written"
  fi
  [ -L "$disk" ] && mountpoint -q "$disk" && echo mounted-through-link
  [ -n "${QV_SMALL_DISK_MISSING:-}" ] && echo missing
  grep -qF " $disk " "/proc/$3/mountinfo" 2>/dev/null && echo outside-sees
  # (With the file of a secret as $4: whether any command line, or this run's environment, has it.)
  if [ -n "${4:-}" ]; then
    secret=$(cat "$4")
    for p in /proc/[0-9]*; do
      grep -qaF "$secret" "$p/cmdline" 2>/dev/null && { echo "secret-on-a-command-line"; break; }
    done
    env | grep -qF "$secret" && echo "secret-handed-over"
  fi
  echo "way:${QV_SMALL_DISK_WAY:-}"
  exit 0
fi

build=$(cd "$1" && pwd)
# (The check's runs find their own way to the small disk, whatever the run it is part of found.)
unset QV_SMALL_DISK_MISSING QV_SMALL_DISK_WAY QV_SMALL_DISK_RUN QV_SMALL_DISK_PREFIXES
work=$(mktemp -d "$build/small-disk-check.XXXXXX")
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail=0

# state <prefix> [secret file]: the state words of the prefix in a run of its own (which holds the
# prefix's run lock), on one line; the run's messages in $work/said, the way it took in $work/way.
state() {
  (qv_run_lock_take "$1" small-disk && qv_small_disk_run "$1" -- bash "$here/check_small_disk.sh" --state "$1" "$$" "${2:-}") 2>"$work/said" >"$work/words"
  sed -n 's/^way://p' "$work/words" >"$work/way"
  grep -v '^way:' "$work/words" | tr '\n' ' '
}

# Outside a run the drive goes, even one that points at a folder of the prefix's disk's name.
mkdir -p "$work/outside/dosdevices" "$work/outside.small-disk"
ln -s "$work/outside.small-disk" "$work/outside/dosdevices/s:"
WINEPREFIX="$work/outside" qv_small_disk_link
[ -L "$work/outside/dosdevices/s:" ] && { echo "outside a run: the prefix keeps its drive S:"; fail=1; }

# Without the prefix's run lock no run makes or mounts its small disk.
now=$( (qv_small_disk_run "$work/unlocked" -- bash "$here/check_small_disk.sh" --state "$work/unlocked" "$$") 2>"$work/said")
[ -z "$now" ] && [ ! -e "$work/unlocked.small-disk" ] && grep -q "without its run lock" "$work/said" ||
  { echo "a run without the prefix's run lock: \"$now\" instead of nothing ($(cat "$work/said"))"; fail=1; }

# Nor while another run holds it: neither for a process without a mark nor for one whose mark names
# the lock's path but another file (a run of another checkout at the same path).
: >"$work/held.run-lock"
flock "$work/held.run-lock" -c "touch '$work/held.taken'; while [ ! -e '$work/held.release' ]; do sleep 0.1; done" &
holder=$!
for i in $(seq 100); do [ -e "$work/held.taken" ] && break; sleep 0.1; done
: >"$work/another"
for mark in "" "$(stat -c '%d:%i' "$work/another"):$work/held.run-lock 1-1"; do
  now=$( (QV_RUN_MARK=$mark qv_small_disk_run "$work/held" -- bash "$here/check_small_disk.sh" --state "$work/held" "$$") 2>"$work/said")
  [ -z "$now" ] && [ ! -e "$work/held.small-disk" ] && grep -q "without its run lock" "$work/said" ||
    { echo "a run whose mark is \"$mark\", while another run holds the prefix's run lock: \"$now\" instead of nothing ($(cat "$work/said"))"; fail=1; }
done
touch "$work/held.release"
wait "$holder"

now=$(state "$work/sound")
if [ "$now" = "missing " ]; then
  echo "skipped: $(cat "$work/said")"
  exit 77
fi
[ "$now" = "drive mounted " ] || { echo "a sound run: \"$now\" instead of \"drive mounted\" ($(cat "$work/said"))"; fail=1; }
disk="$work/sound.small-disk"
if mountpoint -q "$disk" || [ -e "$disk/written" ] || [ "$(stat -c %a "$disk")" != 0 ]; then
  echo "after the run its disk is still mounted, or its folder is not empty and closed"
  fail=1
fi
# A second run makes the folder that the first left anew.
now=$(state "$work/sound")
[ "$now" = "drive mounted " ] || { echo "a second run: \"$now\" instead of \"drive mounted\""; fail=1; }

# A link planted where the mount point goes: refused, nothing mounted at its target.
mkdir "$work/elsewhere"
ln -s "$work/elsewhere" "$work/planted.small-disk"
now=$(state "$work/planted")
[ -z "$now" ] || { echo "a planted link: \"$now\" instead of nothing"; fail=1; }
grep -q "is a link" "$work/said" || { echo "a planted link: the run does not say it is a link ($(cat "$work/said"))"; fail=1; }
if [ ! -L "$work/planted.small-disk" ] || mountpoint -q "$work/elsewhere" || [ -n "$(ls -A "$work/elsewhere")" ]; then
  echo "a planted link: it is gone, or its target was mounted or written"
  fail=1
fi

# A prefix in a folder that others may write in: refused.
mkdir -m 777 "$work/open"
chmod 777 "$work/open"
now=$(state "$work/open/prefix")
[ -z "$now" ] || { echo "a folder others may write in: \"$now\" instead of nothing"; fail=1; }
grep -q "others may write" "$work/said" || { echo "a folder others may write in: the run does not say so ($(cat "$work/said"))"; fail=1; }
mountpoint -q "$work/open/prefix.small-disk" && { echo "a folder others may write in: mounted"; fail=1; }

# Each way is tried with the very command the run is to use, and one that fails is not taken: in a
# chroot, for one, a mount namespace cannot be made private (its root is no mount point), and a
# user namespace cannot be made at all. An unshare that refuses such namespaces stands in.
mkdir "$work/bin"
printf '%s\n' '#!/usr/bin/env bash' \
  'case " $* " in' \
  '  *" --propagation private "*) { [ -n "${QV_CHECK_REFUSE_USER:-}" ] || [[ " $* " != *" --user "* ]]; } &&' \
  '    { echo "unshare: cannot change root filesystem propagation: Invalid argument" >&2; exit 1; } ;;' \
  'esac' \
  "exec $(command -v unshare) \"\$@\"" >"$work/bin/unshare"
chmod +x "$work/bin/unshare"
# (Where the machine refuses user namespaces, sudo without a password is the next way, if it has one.)
next=none
if unshare --user --map-root-user --mount --propagation private -- true 2>/dev/null; then next=userns
elif command -v sudo >/dev/null && sudo -n unshare --mount --propagation private -- true 2>/dev/null; then next=sudo; fi
now=$(PATH="$work/bin:$PATH" QV_SMALL_DISK_WAYS="root userns sudo" state "$work/fallthrough")
if [ "$next" = none ]; then
  [ "$now" = "missing " ] || { echo "the root way refused, and no other way here: \"$now\" instead of \"missing\" ($(cat "$work/said"))"; fail=1; }
else
  [ "$now" = "drive mounted " ] && [ "$(cat "$work/way")" = "$next" ] ||
    { echo "the root way refused: \"$now\" by the way \"$(cat "$work/way")\" instead of \"drive mounted\" by the way $next ($(cat "$work/said"))"; fail=1; }
fi
# (In a chroot sudo warns first that it cannot resolve the machine's name: the line says why the
# way cannot be had.)
printf '%s\n' '#!/usr/bin/env bash' \
  'echo "sudo: unable to resolve host qv-chroot: Name or service not known" >&2' \
  'echo "sudo: a password is required" >&2' 'exit 1' >"$work/bin/sudo"
chmod +x "$work/bin/sudo"
now=$(PATH="$work/bin:$PATH" QV_CHECK_REFUSE_USER=1 QV_SMALL_DISK_WAYS="root userns sudo" state "$work/chroot")
[ "$now" = "missing " ] && [ "$(wc -l <"$work/said")" = 1 ] && grep -q "none of them works here" "$work/said" &&
  grep -q "sudo: sudo: a password is required" "$work/said" && ! grep -q "resolve host" "$work/said" ||
  { echo "no way works: \"$now\" instead of \"missing\", said: \"$(cat "$work/said")\""; fail=1; }

# Through sudo only what the run needs is handed over, and nothing of it on a command line.
if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$work/secret"
  now=$(CHECK_SECRET_TOKEN=$(cat "$work/secret") QV_SMALL_DISK_WAYS=sudo state "$work/sudo" "$work/secret")
  [ "$now" = "drive mounted " ] && [ "$(cat "$work/way")" = sudo ] ||
    { echo "the sudo way: \"$now\" by \"$(cat "$work/way")\" instead of \"drive mounted\" by sudo ($(cat "$work/said"))"; fail=1; }
fi

[ "$fail" = 0 ] && echo "the small disk is mounted in a run's own namespace alone, on a folder of its own"
exit "$fail"
