# Sourced by the scripts that prepare a Wine prefix for the tests: qv_prefix_prepare makes
# $WINEPREFIX once (private, 32-bit, quiet, Wine's fonts, metric-compatible font names). With the
# argument "null" it gets the null graphics driver; without, Wine's own (X11) driver.
#
# A fresh prefix holds about 600 MB of Wine's DLLs. Every prefix of a test run is made from one
# template beside it (wine-template): its binaries are hard links to the template's, which Wine
# only ever reads; every other file (registry, ini files) is a copy of the prefix's own. So the
# ten prefixes of a run take the room of one, and only the template pays for wineboot.

source "$(dirname "${BASH_SOURCE[0]}")/folders.sh"
# (The run locks and marks of the test runs, which hold a prefix for the time of a run.)
source "$(dirname "${BASH_SOURCE[0]}")/run-marks.sh"

# The registry settings every test prefix shares.
_qv_prefix_settings() {
  printf 'REGEDIT4\n\n'
  cat <<'REG'
[HKEY_CURRENT_USER\Software\Wine\DllOverrides]
"mscoree"=""
"mshtml"=""
"winemenubuilder.exe"=""

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"
"Helvetica"="Liberation Sans"
REG
}

# Makes the template $1 unless it is there (the caller holds its lock).
_qv_template_make() {
  local template=$1
  [ -f "$template/.qorvanta-ready" ] && return 0
  echo "setup: preparing the Wine prefix template $template"
  rm -rf "$template"
  mkdir -p "$template"
  (
    export WINEPREFIX="$template"
    export QV_FC_CACHE="$template/xdg-cache" XDG_CACHE_HOME="$template/xdg-cache"
    mkdir -p "$QV_FC_CACHE"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w || true
    cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    _qv_prefix_settings | qv_scratch "$WINEPREFIX/qv-setup.reg"
    wine regedit /S "$WINEPREFIX/qv-setup.reg" >/dev/null 2>&1
    wineserver -w || true
  )
  touch "$template/.qorvanta-ready"
}

# Puts the fonts of the build (the symbol font "Chemistry", made at build time into
# <build>/fonts) into the prefix's font folder, where Wine finds them at every process start.
# The prefixes lie in the build folder; a font not built yet is left out, and so is every font
# when QV_PREFIX_BUILD_FONTS is "no" (a prefix that the installer is to give the fonts).
qv_prefix_fonts() {
  [ "${QV_PREFIX_BUILD_FONTS:-}" = no ] && return 0
  local fonts
  fonts="$(dirname "$WINEPREFIX")/fonts"
  [ -d "$WINEPREFIX/drive_c/windows/Fonts" ] || return 0
  # (Only fonts of the user's own build, from a folder that nobody else may write in.)
  qv_tree_check "$fonts" "$(basename "$0" .sh)" || return 1
  local f
  for f in "$fonts"/*.ttf; do
    [ -e "$f" ] || [ -L "$f" ] || continue
    qv_font_check "$f" "$(basename "$0" .sh)" || return 1
    local to
    to="$WINEPREFIX/drive_c/windows/Fonts/$(basename "$f")"
    # A new file, never a write into one that may be a hard link of another prefix's.
    cmp -s "$f" "$to" || { rm -f "$to.qvcopy" && cp "$f" "$to.qvcopy" && mv -f "$to.qvcopy" "$to"; }
  done
}

qv_prefix_prepare() {
  local graphics=${1:-}
  local template
  template="$(dirname "$WINEPREFIX")/wine-template"
  # Wine writes all through the prefix, and the template's files become the prefix's: neither may
  # hold a folder open to others or a name of another user.
  qv_tree_check "$WINEPREFIX" "$(basename "$0" .sh)" || return 1
  qv_tree_check "$template" "$(basename "$0" .sh)" || return 1
  if [ -f "$WINEPREFIX/.qorvanta-ready" ]; then
    qv_prefix_fonts || return 1
    return 0
  fi
  qv_lock_ready "$template.lock" || return 1
  (
    flock 9
    _qv_template_make "$template"
  ) 9<"$template.lock"
  echo "setup: preparing Wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  if ! cp -al "$template" "$WINEPREFIX" 2>/dev/null; then
    rm -rf "$WINEPREFIX"
    cp -a "$template" "$WINEPREFIX"
  fi
  rm -f "$WINEPREFIX/.qorvanta-ready"
  # Wine rewrites registry and ini files, some in place: those must not be shared.
  find "$WINEPREFIX" -type f -links +1 \
    ! -iregex '.*\.\(dll\|exe\|drv\|sys\|nls\|ocx\|acm\|cpl\|tlb\|ax\|ds\|ttf\|ttc\|otf\|fon\|mui\)' \
    -exec sh -c 'for f; do cp -p "$f" "$f.qvcopy" && mv -f "$f.qvcopy" "$f"; done' sh {} +
  mkdir -p "$QV_FC_CACHE"
  if [ -n "$graphics" ]; then
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\n"Graphics"="%s"\n\n' "$graphics" |
      qv_scratch "$WINEPREFIX/qv-graphics.reg"
    wine regedit /S "$WINEPREFIX/qv-graphics.reg" >/dev/null 2>&1
    wineserver -w || true
  fi
  qv_prefix_fonts || return 1
  touch "$WINEPREFIX/.qorvanta-ready"
}

# Removes what tests left in the temporary folder of the prefix $1 (the folders and files "qvf*"
# that each test of the suites makes there and removes at its end, left by tests that a stop cut
# short), saying so, for the script named $2. Only by a run that holds the prefix's run lock,
# before its tests start, or by set-up while no run holds it (a run going on keeps its own).
qv_prefix_temp_clear() {
  local prefix=$1 who=$2 temp left=()
  for temp in "$prefix"/drive_c/users/*/Temp "$prefix"/drive_c/users/*/AppData/Local/Temp; do
    [ -d "$temp" ] && [ ! -L "$temp" ] || continue
    mapfile -d '' -t left < <(find "$temp" -mindepth 1 -maxdepth 1 -name 'qvf*' -print0 2>/dev/null)
    [ ${#left[@]} -gt 0 ] || continue
    rm -rf -- "${left[@]}"
    qv_say "$who: removed ${#left[@]} temporary files and folders of tests that a stopped run cut short, in $temp"
  done
  return 0
}

# The same from set-up, which holds no run lock: only while no run holds the prefix $1.
qv_prefix_temp_clear_idle() {
  local lock="$1.run-lock"
  [ -f "$lock" ] && [ ! -L "$lock" ] || { qv_prefix_temp_clear "$1" "$2"; return 0; }
  {
    flock -n 9 || return 0
    qv_prefix_temp_clear "$1" "$2"
  } 9<"$lock"
}

_qv_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The prefix as the tests have it: null graphics driver, the test printer, drive A: and, in a run
# that mounted it (qv_small_disk_run), the small disk S:. Under a lock of the prefix's own, so that runs which share the prefix prepare it once.
qv_test_prefix_prepare() {
  qv_lock_ready "$WINEPREFIX.lock" || return 1
  (
    flock 9
    qv_prefix_prepare null || exit 1
    qv_printer_add
    qv_drive_a_add
    qv_small_disk_link
    _qv_prefix_temp_clear_ours
    qv_debugger_off
  ) 9<"$WINEPREFIX.lock"
}

# Removes what the tests of a stopped run left in the temporary folder of $WINEPREFIX, once the
# prefix has been checked, for the script that prepares it: in the run that holds the prefix (in
# the run's own namespace), before its tests start, or while no run holds it (set-up beside a run
# going on leaves the run's own).
_qv_prefix_temp_clear_ours() {
  local who
  who=$(basename "$0" .sh)
  if qv_small_disk_inside "$WINEPREFIX"; then
    qv_prefix_temp_clear "$WINEPREFIX" "$who"
  else
    qv_prefix_temp_clear_idle "$WINEPREFIX" "$who"
  fi
}

# A program that faults in $WINEPREFIX ends at once: by default Wine starts its debugger on the
# process (winedbg --auto, which shows a crash dialog and keeps the process for minutes under the
# null driver). With an empty debugger command none starts and the process ends with the fault.
qv_debugger_off() {
  [ -f "$WINEPREFIX/.qorvanta-nodebugger" ] && return 0
  printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug]\n"Debugger"=""\n\n' |
    qv_scratch "$WINEPREFIX/qv-debugger.reg"
  wine regedit /S "$WINEPREFIX/qv-debugger.reg" >/dev/null 2>&1
  wineserver -w || true
  touch "$WINEPREFIX/.qorvanta-nodebugger"
}

# Adds the test printer to $WINEPREFIX once: "Qorvanta PS", Wine's PostScript driver with the PPD
# of scripts/printer, on the port FILE:. With the argument "default" it is also WIN.INI's default
# printer ([windows] "Device").
qv_printer_add() {
  [ -f "$WINEPREFIX/.qorvanta-printer" ] && return 0
  echo "setup: adding the test printer to $WINEPREFIX"
  local drivers="$WINEPREFIX/drive_c/windows/system32/spool/drivers/w32x86/3"
  mkdir -p "$drivers"
  cp "$_qv_scripts/printer/qvps.ppd" "$drivers/QVPS.PPD"
  {
    cat <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Print\Environments\Windows NT x86\Drivers\Version-3\Qorvanta PS]
"Configuration File"="wineps.drv"
"Data File"="QVPS.PPD"
"Driver"="wineps.drv"
"Help File"=""
"Datatype"="RAW"
"Version"=dword:00000003

[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Print\Printers\Qorvanta PS]
"Name"="Qorvanta PS"
"Printer Driver"="Qorvanta PS"
"Port"="FILE:"
"Datatype"="RAW"
"Print Processor"="wineprint"
"Attributes"=dword:00000040
"Priority"=dword:00000000
"Default Priority"=dword:00000000
"Status"=dword:00000000

[HKEY_CURRENT_USER\Software\Microsoft\Windows NT\CurrentVersion\Devices]
"Qorvanta PS"="WINEPS.DRV,FILE:"

[HKEY_CURRENT_USER\Software\Microsoft\Windows NT\CurrentVersion\PrinterPorts]
"Qorvanta PS"="WINEPS.DRV,FILE:,15,45"
REG
    if [ "${1:-}" = default ]; then
      printf '\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows]\n"Device"="Qorvanta PS,WINEPS.DRV,FILE:"\n'
    fi
  } | qv_scratch "$WINEPREFIX/qv-printer.reg"
  wine regedit /S "$WINEPREFIX/qv-printer.reg" >/dev/null 2>&1
  wineserver -w || true
  touch "$WINEPREFIX/.qorvanta-printer"
}

# Drive A: of $WINEPREFIX is a folder of its own, so the installer's tests can put a distribution
# disk there.
qv_drive_a_add() {
  mkdir -p "$WINEPREFIX/drive_a"
  [ -e "$WINEPREFIX/dosdevices/a:" ] || ln -s ../drive_a "$WINEPREFIX/dosdevices/a:"
}

# Drive S: of a test prefix is a small disk of its own, a tmpfs of QV_SMALL_DISK_BYTES (16 MB),
# which the tests of a full disk fill to the free room they want, so that they meet the platform's
# own disk-full answers; each prefix has its own, so that suites side by side do not share it. It
# is mounted only inside a private mount namespace of the test run (qv_small_disk_run), on a
# folder beside the prefix that the run has just made in its own build folder: nobody else sees
# the mount or can put anything in the folder's place, and the mount ends with the run's last
# process, however the run ends. Outside such a run the folder is empty and closed (mode 000) and
# the prefix has no drive S: (the run takes it away at its end, qv_small_disk_unlink). The tests fill S: only when it is a file system of this size with
# the mark the mount leaves (.qorvanta-small-disk, tests/support/small_disk.h).
QV_SMALL_DISK_BYTES=16777216

# The mount point of the small disk of the prefix $1.
_qv_small_disk_folder() { printf '%s.small-disk' "$1"; }

# Makes the folder $1 anew and mounts the small disk on it for $2:$3 (owner and group as this
# process sees them), or says why not and fails: the folder must lie in a folder of that owner
# that no one else may write in, and be no link and no mount already; an empty folder that an
# earlier run left is made anew.
_qv_small_disk_mount() {
  local disk=$1 uid=$2 gid=$3 why
  why=$(_qv_folder_unsafe "$(dirname "$disk")" "$uid" "$gid")
  if [ -n "$why" ]; then
    :
  elif [ -L "$disk" ]; then
    why="it is a link (to $(readlink "$disk")), not a folder of the run's own"
  elif mountpoint -q "$disk" 2>/dev/null; then
    why="something is mounted there already"
  elif [ -e "$disk" ] && ! { [ -d "$disk" ] && [ "$(stat -c %u "$disk")" = "$uid" ] && rmdir "$disk" 2>/dev/null; }; then
    why="it is there already and is no empty folder of the run's own"
  elif ! mkdir -m 000 "$disk" || ! chown "$uid:$gid" "$disk"; then
    why="the folder cannot be made"
  elif ! mount -t tmpfs -o "size=$QV_SMALL_DISK_BYTES,mode=0700,uid=$uid,gid=$gid" qorvanta-small-disk "$disk"; then
    why="the mount of a tmpfs failed"
  elif ! printf 'qorvanta small disk %s\n' "$QV_SMALL_DISK_BYTES" >"$disk/.qorvanta-small-disk" ||
       ! chown "$uid:$gid" "$disk/.qorvanta-small-disk"; then
    umount "$disk"
    why="the mount cannot be marked"
  fi
  [ -z "$why" ] && return 0
  echo "test: no small disk S: at $disk: $why; the tests of a full disk fail" >&2
  return 1
}

# True when this process runs in the mount namespace that qv_small_disk_run made for the prefix $1.
qv_small_disk_inside() {
  [ -n "${QV_SMALL_DISK_RUN:-}" ] && [ "$QV_SMALL_DISK_RUN" = "$(readlink /proc/self/ns/mnt)" ] &&
    grep -qxF -- "$1" <<<"${QV_SMALL_DISK_PREFIXES:-}"
}

# Runs <command> in a private mount namespace of its own in which the small disk of each prefix is
# mounted (qv_test_prefix_prepare there gives the prefix its S:): as root in a mount namespace
# alone; otherwise in a user namespace of the user's own, where the user is root for the mounts
# and then the user again; or else through sudo, if it asks for no password. Each way is tried
# with the very command the run is to use (in a chroot, for one, a mount namespace cannot be made
# private where the root is no mount point, and a user namespace cannot be made at all). Where none
# of them works it says so once and runs the command without small disks, with
# QV_SMALL_DISK_MISSING saying what is missing (the tests of a full disk then skip).
# QV_SMALL_DISK_WAYS names the ways to try (default "root userns sudo"); QV_SMALL_DISK_WAY tells
# the command the way taken. The caller holds the run lock of each prefix (qv_run_locks_take).
#   qv_small_disk_run <prefix>... -- <command>...
qv_small_disk_run() {
  local disks=() prefixes="" way uid gid tried=""
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    # (The folder is made anew and mounted on: only by the run that holds the prefix.)
    if ! _qv_run_holds "$1"; then
      echo "$(basename "$0" .sh): no small disk for $1 without its run lock: the run takes the prefix's run lock first (qv_run_lock_take)" >&2
      exit 1
    fi
    disks+=("$(_qv_small_disk_folder "$1")")
    prefixes+="$1"$'\n'
    shift
  done
  shift
  export QV_SMALL_DISK_PREFIXES=$prefixes
  uid=$(id -u)
  gid=$(id -g)
  local enter=("$_qv_scripts/wine-prefix.sh" "$uid" "$gid" "${#disks[@]}" "${disks[@]}")
  local script='source "$0" && _qv_small_disk_enter "$@"'
  if [ -z "${QV_SMALL_DISK_MISSING:-}" ]; then
    for way in ${QV_SMALL_DISK_WAYS:-root userns sudo}; do
      local namespace=() said=""
      case $way in
        root) [ "$uid" = 0 ] || continue
              namespace=(unshare --mount --propagation private --) ;;
        userns) namespace=(unshare --user --map-root-user --mount --propagation private --) ;;
        sudo) command -v sudo >/dev/null || { tried+="; sudo: there is none"; continue; }
              # (From an empty environment: the user's own stays out of the process that sudo
              # runs as root for the whole run; the run takes what it needs from a file.)
              namespace=(env -i PATH="$PATH" sudo -n unshare --mount --propagation private --) ;;
        *) continue ;;
      esac
      if ! said=$("${namespace[@]}" true 2>&1 </dev/null); then
        tried+="; $way: $(_qv_way_why "$said")"
        continue
      fi
      export QV_SMALL_DISK_WAY=$way
      [ "$way" = sudo ] || exec "${namespace[@]}" bash -c "$script" "${enter[@]}" "$way" "$@"
      local handed
      handed=$(mktemp) || exit 1
      _qv_handed_write >"$handed" || { rm -f "$handed"; exit 1; }
      _qv_sudo_run "$handed" "${namespace[@]}" bash -c "$script" "${enter[@]}" "$way" "$handed" "$@"
    done
    export QV_SMALL_DISK_MISSING="no small disk S: for the tests of a full disk: a mount of its own takes root, sudo without a password or a user namespace, and none of them works here${tried:+ (${tried#; })}"
    echo "test: $QV_SMALL_DISK_MISSING" >&2
  fi
  export QV_SMALL_DISK_WAY=none QV_SMALL_DISK_RUN
  QV_SMALL_DISK_RUN=$(readlink /proc/self/ns/mnt)
  exec "$@"
}

# Why a way failed, from what its command said: its first line that is no warning of sudo's about
# the machine's own name (in a chroot or a container sudo cannot look up the host name, says so
# first and then why it refuses), or "it fails".
_qv_way_why() {
  local line
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    [[ $line == "sudo: unable to resolve host"* ]] && continue
    printf '%s' "$line"
    return 0
  done <<<"$1"
  printf 'it fails'
}

# The environment that a run through sudo takes along (sudo clears it): what the scripts, the
# build's tools and the tests read, and nothing else of the user's (no token, no password). Of the
# scripts' own names only those that a run reads from the environment it is started with.
_qv_handed_over() {
  case ${1%%=*} in
    PATH|HOME|USER|LOGNAME|SHELL|TERM|TZ|TMPDIR|LANG|LANGUAGE|LC_*|CI|CTEST_*|GTEST_*|WINE*) return 0 ;;
    QV_WINEPREFIX|QV_RUN_MARK|QV_TEST_JOBS|QV_BUILD_JOBS|QV_PREFIX_BUILD_FONTS) return 0 ;;
    QV_SMALL_DISK_WAYS|QV_SMALL_DISK_WAY|QV_SMALL_DISK_MISSING|QV_SMALL_DISK_PREFIXES) return 0 ;;
    QV_SHUFFLE_SEEDS|QV_ISOLATION_ALONE|QV_JOURNEY_TIMEOUT|QV_JOURNEY_LIGAND|QV_PRODUCERS_WRITE) return 0 ;;
    QV_PROGRAM_DEBUG|QV_WAIT_TRACE|QV_TRACE|QV_CHECK_NAME|QV_CHECK_DIR) return 0 ;;
    QV_PROGRAM_EXE|QV_INSTALL_EXE) return 0 ;;
    QV_RANDOM_SEED|QV_RANDOM_LENGTH|QV_RANDOM_CHECK_EVERY) return 0 ;;
  esac
  return 1   # (QV_SMALL_DISK_RUN among them: the namespace's own, set inside)
}

# The environment that a run through sudo takes along, NUL-separated.
_qv_handed_write() {
  local line
  while IFS= read -r -d '' line; do
    _qv_handed_over "$line" && printf '%s\0' "$line"
  done < <(env -0)
  return 0
}

# Runs <sudo command> as a child and waits for it, ending it when this process is stopped, and
# removes the file <handed> (the environment the run takes along, which goes in a file only the
# user may read, never on a command line, which every user sees; the run reads it as the user
# again). This process keeps what it holds (the run's lock, which sudo would close) for the time
# of the run; the locks' descriptors (qv_run_locks_take) are not handed on.
#   _qv_sudo_run <handed> <sudo command>...
_qv_sudo_run() {
  local handed=$1 child status=0
  shift
  # (Without the run lock's descriptor: sudo, which lives as long as the run, would hold the lock
  # after this process was killed, and the next run could not end what the killed one left.)
  (qv_run_locks_close; exec "$@") &
  child=$!
  # (A child in the background starts with INT ignored: it is told TERM, and this process ends
  # with the status of the signal it was stopped with.)
  local stopped=""
  qv_stop_traps _qv_sudo_stop
  wait "$child" || status=$?
  while _qv_alive "$child"; do status=0; wait "$child" || status=$?; done
  rm -f "$handed"
  exit "${stopped:-$status}"
}

# (The stop of _qv_sudo_run, in its handler: its child is told TERM.)
_qv_sudo_stop() { stopped=$2; kill -TERM "$child" 2>/dev/null; }

# The inside of qv_small_disk_run, in the new mount namespace:
#   <uid> <gid> <n> <disk>... <way> [<environment file>] <command>...
_qv_small_disk_enter() {
  local uid=$1 gid=$2 n=$3 owner=0 group=0
  shift 3
  local disks=("${@:1:n}")
  shift "$n"
  local way=$1
  shift
  [ "$way" = sudo ] && { owner=$uid; group=$gid; }
  local disk
  for disk in "${disks[@]}"; do _qv_small_disk_mount "$disk" "$owner" "$group" || true; done
  export QV_SMALL_DISK_RUN
  QV_SMALL_DISK_RUN=$(readlink /proc/self/ns/mnt)
  case $way in
    root) exec "$@" ;;
    userns) exec unshare --user --map-user="$uid" --map-group="$gid" -- "$@" ;;
    sudo)
      exec setpriv --reuid="$uid" --regid="$gid" --init-groups -- env -i QV_SMALL_DISK_RUN="$QV_SMALL_DISK_RUN" \
        bash -c 'source "$0" && _qv_handed_take "$@"' "$_qv_scripts/wine-prefix.sh" "$@" ;;
  esac
}

# As the user again: takes the environment handed over in the file $1 (the names the run takes
# along, nothing else), removes the file and runs the command.
_qv_handed_take() {
  local handed=$1 line
  shift
  while IFS= read -r -d '' line; do
    _qv_handed_over "$line" && export "${line?}"
  done <"$handed"
  rm -f "$handed"
  exec "$@"
}

# Gives $WINEPREFIX its drive S: when this run mounted the prefix's small disk, and takes the
# drive away otherwise, so that no test fills a folder of another disk in its place.
qv_small_disk_link() {
  local disk link="$WINEPREFIX/dosdevices/s:"
  disk=$(_qv_small_disk_folder "$WINEPREFIX")
  mkdir -p "$WINEPREFIX/dosdevices"
  if qv_small_disk_inside "$WINEPREFIX" && [ ! -L "$disk" ] && mountpoint -q "$disk" &&
     [ "$(stat -f -c '%T %b %S' "$disk")" = "tmpfs $((QV_SMALL_DISK_BYTES / 4096)) 4096" ] &&
     [ -f "$disk/.qorvanta-small-disk" ]; then
    [ "$(readlink "$link")" = "$disk" ] || ln -sfn "$disk" "$link"
  elif ! qv_small_disk_inside "$WINEPREFIX" && qv_run_going "$WINEPREFIX"; then
    :   # a test run of this prefix is going on (set-up called beside it): its drive is its own
  else
    rm -f "$link"
  fi
}

# Takes the drive S: of $WINEPREFIX away, at the end of the run that gave it.
qv_small_disk_unlink() {
  rm -f "$WINEPREFIX/dosdevices/s:"
}
