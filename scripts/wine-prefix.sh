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

# The prefix as the tests have it: null graphics driver, the test printer, drive A: and the small
# disk S:. Under a lock of the prefix's own, so that runs which share the prefix prepare it once.
qv_test_prefix_prepare() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    qv_prefix_prepare null
    qv_printer_add
    qv_drive_a_add
    qv_small_disk_add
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

# Drive S: of $WINEPREFIX is a small disk of its own (a tmpfs of QV_SMALL_DISK_SIZE, 16 MB unless
# set), so that the tests of a full disk can fill it to the free room they want and see the
# platform's own disk-full answers. Each prefix has its own, so suites in prefixes side by side do
# not share it. The mount lies outside the build folder, under a name made from the prefix's path:
# removing the build folder removes only the drive's link, and the next preparation links it again
# (the mount itself, empty once its tests have removed their files, holds no memory to speak of).
qv_small_disk_add() {
  local sudo="" disk
  [ "$(id -u)" = 0 ] || sudo="sudo"
  disk="${TMPDIR:-/tmp}/qorvanta-small-disk-$(printf '%s' "$WINEPREFIX" | md5sum | cut -c1-16)"
  mkdir -p "$disk"
  if ! mountpoint -q "$disk"; then
    if ! $sudo mount -t tmpfs -o "size=${QV_SMALL_DISK_SIZE:-16m},mode=1777" qorvanta-small-disk "$disk"; then
      echo "setup: no small disk for $WINEPREFIX (mount of a tmpfs failed): the tests of a full disk fail" >&2
      return 0
    fi
  fi
  mkdir -p "$WINEPREFIX/dosdevices"
  [ "$(readlink "$WINEPREFIX/dosdevices/s:" 2>/dev/null)" = "$disk" ] || ln -sfn "$disk" "$WINEPREFIX/dosdevices/s:"
}
