#!/usr/bin/env bash
# Builds the program if needed (the program and the Chemistry font alone; scripts/test.sh builds
# the tests and the benchmarks) and starts Qorvanta.exe under Wine on the user's display, in a Wine
# prefix of its own (build/run-prefix, or $QV_RUN_PREFIX) that has the fonts the program expects:
# Arial, Times New Roman and Courier New by their metric-compatible replacements, and the symbol
# font "Chemistry" of the second label fonts. The program starts from C:\Programme\Qorvanta of
# that prefix, laid out as an installation leaves it (see program-folder.sh), so that it finds
# its working directories. Without a display that answers it says so and starts nothing; Wine's own
# notes are kept off the terminal.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
bash "$here/setup.sh" packages   # the test prefix is the test scripts' own
display=${DISPLAY:-}
wayland=${WAYLAND_DISPLAY:-}
source "$here/display.sh"
qv_display_check "$display" run || exit 1
bash "$here/build.sh" Qorvanta chemistry_font >/dev/null
export QV_WINEPREFIX=${QV_RUN_PREFIX:-$top/build/run-prefix}
source "$here/wine-env.sh"
source "$here/wine-prefix.sh"
qv_prefix_prepare   # Wine's own graphics driver
source "$here/program-folder.sh"
qv_program_folder "$top/build"
[ -n "$display" ] && export DISPLAY=$display
[ -n "$wayland" ] && export WAYLAND_DISPLAY=$wayland
status=0
qv_wine_foreground wine "$qv_program/Qorvanta.exe" "$@" || status=$?
exit "$status"
