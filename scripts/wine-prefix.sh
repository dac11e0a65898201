# Sourced by the scripts that prepare a Wine prefix for the tests: qv_prefix_prepare makes
# $WINEPREFIX once (private, 32-bit, quiet, Wine's fonts, metric-compatible font names). With the
# argument "null" it gets the null graphics driver; without, Wine's own (X11) driver.
#
# A fresh prefix holds about 600 MB of Wine's DLLs. Every prefix of a test run is made from one
# template beside it (wine-template): its binaries are hard links to the template's, which Wine
# only ever reads; every other file (registry, ini files) is a copy of the prefix's own. So the
# ten prefixes of a run take the room of one, and only the template pays for wineboot.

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
    _qv_prefix_settings > "$WINEPREFIX/qv-setup.reg"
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
  local f
  for f in "$fonts"/*.ttf; do
    [ -f "$f" ] || continue
    local to
    to="$WINEPREFIX/drive_c/windows/Fonts/$(basename "$f")"
    # A new file, never a write into one that may be a hard link of another prefix's.
    cmp -s "$f" "$to" || { cp "$f" "$to.qvcopy" && mv -f "$to.qvcopy" "$to"; }
  done
}

qv_prefix_prepare() {
  local graphics=${1:-}
  if [ -f "$WINEPREFIX/.qorvanta-ready" ]; then
    qv_prefix_fonts
    return 0
  fi
  local template
  template="$(dirname "$WINEPREFIX")/wine-template"
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    _qv_template_make "$template"
  ) 9>"$template.lock"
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
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\n"Graphics"="%s"\n\n' "$graphics" \
      > "$WINEPREFIX/qv-graphics.reg"
    wine regedit /S "$WINEPREFIX/qv-graphics.reg" >/dev/null 2>&1
    wineserver -w || true
  fi
  qv_prefix_fonts
  touch "$WINEPREFIX/.qorvanta-ready"
}

_qv_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The prefix as the tests have it: null graphics driver, the test printer, drive A: and, in a run
# that mounted it (qv_small_disk_run), the small disk S:. Under a lock of the prefix's own, so that runs which share the prefix prepare it once.
qv_test_prefix_prepare() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    qv_prefix_prepare null
    qv_printer_add
    qv_drive_a_add
    qv_small_disk_link
    qv_debugger_off
  ) 9>"$WINEPREFIX.lock"
}

# A program that faults in $WINEPREFIX ends at once: by default Wine starts its debugger on the
# process (winedbg --auto, which shows a crash dialog and keeps the process for minutes under the
# null driver). With an empty debugger command none starts and the process ends with the fault.
qv_debugger_off() {
  [ -f "$WINEPREFIX/.qorvanta-nodebugger" ] && return 0
  printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug]\n"Debugger"=""\n\n' \
    > "$WINEPREFIX/qv-debugger.reg"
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
  cat > "$WINEPREFIX/qv-printer.reg" <<'REG'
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
    printf '\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows]\n"Device"="Qorvanta PS,WINEPS.DRV,FILE:"\n' >> "$WINEPREFIX/qv-printer.reg"
  fi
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
  local disk=$1 uid=$2 gid=$3 parent mode why=""
  parent=$(dirname "$disk")
  mode=$(stat -c %a "$parent" 2>/dev/null) || mode=""
  if [ -L "$parent" ] || [ ! -d "$parent" ] || [ -z "$mode" ]; then
    why="$parent is no folder"
  elif [ "$(stat -c %u "$parent")" != "$uid" ]; then
    why="$parent belongs to another user"
  elif (( 8#$mode & 8#002 )) || { (( 8#$mode & 8#020 )) && [ "$(stat -c %g "$parent")" != "$gid" ]; }; then
    why="others may write in $parent"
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
# and then the user again; or else through sudo, if it asks for no password. Where none of them
# is to be had it says so once and runs the command without small disks, with
# QV_SMALL_DISK_MISSING saying what is missing (the tests of a full disk then skip).
# QV_SMALL_DISK_WAYS names the ways to try (default "root userns sudo").
#   qv_small_disk_run <prefix>... -- <command>...
qv_small_disk_run() {
  local disks=() prefixes="" way uid gid
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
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
      case $way in
        root)
          [ "$uid" = 0 ] && unshare --mount true 2>/dev/null &&
            exec unshare --mount --propagation private -- bash -c "$script" "${enter[@]}" root "$@" ;;
        userns)
          unshare --user --map-root-user --mount true 2>/dev/null &&
            exec unshare --user --map-root-user --mount --propagation private -- \
              bash -c "$script" "${enter[@]}" userns "$@" ;;
        sudo)
          # (sudo clears the environment: the command gets it back from its arguments.)
          if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
            local env=()
            while IFS= read -r -d '' line; do env+=("$line"); done < <(env -0)
            exec sudo -n unshare --mount --propagation private -- \
              bash -c "$script" "${enter[@]}" sudo "${#env[@]}" "${env[@]}" "$@"
          fi ;;
      esac
    done
    export QV_SMALL_DISK_MISSING="no small disk S: for the tests of a full disk: a mount of its own takes root, sudo without a password or user namespaces, and this user has none of them"
    echo "test: $QV_SMALL_DISK_MISSING" >&2
  fi
  export QV_SMALL_DISK_RUN
  QV_SMALL_DISK_RUN=$(readlink /proc/self/ns/mnt)
  exec "$@"
}

# The inside of qv_small_disk_run, in the new mount namespace:
#   <uid> <gid> <n> <disk>... <way> [<m> <NAME=value>...] <command>...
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
      local m=$1
      shift
      local env=("${@:1:m}")
      shift "$m"
      exec setpriv --reuid="$uid" --regid="$gid" --init-groups -- env -i "${env[@]}" QV_SMALL_DISK_RUN="$QV_SMALL_DISK_RUN" "$@" ;;
  esac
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
  elif ! qv_small_disk_inside "$WINEPREFIX" && [ -e "$WINEPREFIX.run-lock" ] &&
       ! flock -n "$WINEPREFIX.run-lock" true; then
    :   # a test run of this prefix is going on (set-up called beside it): its drive is its own
  else
    rm -f "$link"
  fi
}

# Takes the drive S: of $WINEPREFIX away, at the end of the run that gave it.
qv_small_disk_unlink() {
  rm -f "$WINEPREFIX/dosdevices/s:"
}
