#!/usr/bin/env bash
# Installs the program as a user does: builds if needed, lays out the installation medium
# (scripts/medium.sh, in build/medium) and runs its INSTALL.EXE on the user's display, in a Wine
# prefix of its own (build/install-prefix, or $QV_INSTALL_PREFIX) that gets no font from the
# build: the installer brings the symbol font "Chemistry" itself. With "start", starts the
# program installed there (where the installer registered it for drawings), with the arguments
# that follow. Without a display that answers it says so and starts nothing; Wine's own notes are
# kept off the terminal.
#   scripts/install.sh                   runs the installer
#   scripts/install.sh start [args]      starts the installed Qorvanta.exe
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
display=${DISPLAY:-}
wayland=${WAYLAND_DISPLAY:-}
source "$here/display.sh"
start=no
if [ "${1:-}" = start ]; then
  start=yes
  shift
  qv_display_check "$display" install || exit 1
else
  bash "$here/setup.sh" packages   # the test prefix is the test scripts' own
  qv_display_check "$display" install || exit 1
  bash "$here/build.sh" Qorvanta InstallProgram chemistry_font >/dev/null   # what the medium holds
  bash "$here/medium.sh" "$top/build" >/dev/null
fi
export QV_WINEPREFIX=${QV_INSTALL_PREFIX:-$top/build/install-prefix}
export QV_PREFIX_BUILD_FONTS=no
source "$here/wine-env.sh"
source "$here/wine-prefix.sh"
qv_prefix_prepare   # Wine's own graphics driver
[ -n "$display" ] && export DISPLAY=$display
[ -n "$wayland" ] && export WAYLAND_DISPLAY=$wayland
if [ "$start" = yes ]; then
  command=$(wine reg query 'HKCR\Qorvanta_2\shell\open\command' /ve 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *([^)]*) *REG_SZ *//p')
  program=${command% %1}
  [ -n "$program" ] || { echo "install: nothing is installed in $WINEPREFIX (run scripts/install.sh)"; exit 1; }
  status=0
  qv_wine_foreground wine "$program" "$@" || status=$?
  exit "$status"
fi
medium=$top/build/medium
cd "$medium"
# (It returns when the installer ends: the program group's window it leaves stays on its own.)
status=0
qv_wine_foreground wine INSTALL.EXE "Z:$(echo "$medium" | tr / '\\')\\" || status=$?
exit "$status"
