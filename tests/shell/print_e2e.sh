#!/usr/bin/env bash
# Printing files in the real program under Xvfb, driven as a user drives it, on the test printer
# (the default printer of a prefix of its own, A4, port FILE:): three drawings are drawn and saved;
# Dateien drucken with "Fortlaufend" and "Mit Dateinamen" prints the three files on one page under
# their names. Ghostscript renders the job (build/artefacts/print_e2e_catalog.png). (Printing the
# open drawing and its preview: the journey tests/journeys/print.sh.)
set -u
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${QV_E2E_DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1024x768x24' bash -c 'QV_E2E_DISPLAY=$DISPLAY exec bash "$0" "$@"' "$0" "$@"
fi
source "$top/tests/shell/xvfb/xvfb_env.sh"
xvfb_prepare xvfb-prefix-print xdotool gs import convert
printer_a4_default
export DISPLAY=$QV_E2E_DISPLAY
work_folder e2e-print
program=""
trap program_stop EXIT
program_start || fail "the program did not start"
# Three drawings: one bond, two, three in a row.
bond 150 300 210 300
save_as eins.qvz
bond 270 300 330 300
save_as zwei.qvz
bond 390 300 450 300
save_as drei.qvz

# Dateien drucken: Fortlaufend and Mit Dateinamen, all three files.
xdotool windowfocus --sync "$main" key alt+d
xdotool key r   # (the menu takes the key in turn)
title='Grafikdateien drucken'
catalog=$(window "^$title") || fail "no catalog dialog"
xdotool windowfocus --sync "$catalog"
item_click "$title" 5005 || fail "no Optionen button"
wait_for focus 8114 || fail "the options did not open"
# KATALOG: the focus starts on "Fortlaufend"; then "Mit Dateinamen"; OK.
xdotool key space Tab space Return
wait_for focus_not 8111 || fail "the options stayed"
calm "$(window_area "$catalog")"   # (its file name field's caret blinks)
shot print_e2e_catalog_options
# All three files of the list (the first one clicked, the rest with shift+End), then Drucken.
read -r x y w h <<<"$(probe item "$title" 1121)"
[ -n "${h:-}" ] || fail "no file list in the catalog dialog"
mark "$x $y $w $h" list; xdotool mousemove $((x + 40)) $((y + 10)) click 1
wait_for settled "$x $y $w $h" list || fail "the click selected no file"
mark "$x $y $w $h" list; xdotool key shift+End
wait_for settled "$x $y $w $h" list || fail "shift+End selected no more files"
shot print_e2e_catalog_selection
item_click "$title" 1 || fail "no Drucken button"
job_to "$work/catalog.ps"
job_render "$work/catalog.ps" print_e2e_catalog
[ "$(grep -c '^%%Page:' "$work/catalog.ps")" = 1 ] || fail "the catalog took $(grep -c '^%%Page:' "$work/catalog.ps") pages"
grep -q '^%%Title: Qorvanta_3 <\*.qvz>' "$work/catalog.ps" || fail "the catalog's job is not named <*.qvz>"
# The three names, read back from the page in the order of the list, each above its drawing.
text=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -o - "$work/catalog.ps" 2>/dev/null | tr -s ' \n' ' ')
echo "$text" | grep -q 'drei.qvz.*eins.qvz.*zwei.qvz' || fail "the names on the page read: $text"
echo "print: passed"
