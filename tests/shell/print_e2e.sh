#!/usr/bin/env bash
# Printing in the real program under Xvfb, driven as a user drives it, on the test printer (the
# default printer of a prefix of its own, A4, port FILE:): three drawings are drawn and saved; Drucken...
# with Hochformat, Einpassen and Drucken prints the drawing centred across the page's width;
# Dateien drucken with "Fortlaufend" and "Mit Dateinamen" prints the three files on one page under
# their names; Druckvorschau shows the sheet on the canvas. Ghostscript renders both jobs
# (build/artefacts/print_e2e_*.png).
set -u
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${QV_E2E_DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1024x768x24' bash -c 'QV_E2E_DISPLAY=$DISPLAY exec bash "$0" "$@"' "$0" "$@"
fi
source "$top/tests/shell/xvfb/xvfb_env.sh"
xvfb_prepare xvfb-prefix-print xdotool gs import convert
qv_printer_add default
# On A4 paper here (the unit tests' sheet is small, for speed), a quarter inch unprintable around.
sed -i 's/181.417 136.063/595.276 841.89/; s/"0 0 595.276 841.89"/"18 18 577.276 823.89"/' \
  "$WINEPREFIX/drive_c/windows/system32/spool/drivers/w32x86/3/QVPS.PPD"
export DISPLAY=$QV_E2E_DISPLAY
work_folder e2e-print
program=""
trap program_stop EXIT
# Wine asks where a job for the port FILE: goes: the answer is the file $1 (Unix path).
job_to() {
  local ask
  ask=$(window 'Print to File|Datei') || fail "no question for the output file"
  xdotool windowfocus --sync "$ask"
  sleep 0.3
  xdotool key ctrl+a type --delay 10 "Z:$(echo "$1" | tr / '\\')"
  xdotool key Return
  for _ in $(seq 100); do grep -q '%%EOF' "$1" 2>/dev/null && break; sleep 0.1; done
  grep -q '%%EOF' "$1" 2>/dev/null || fail "the job did not reach $1"
  gone '^Drucken$' || fail "the progress box stayed"
}
# Saves the drawing under name with Speichern unter.
save_as() {
  xdotool windowfocus --sync "$main" key F12
  local title='Qorvanta Grafikdatei speichern'
  local save
  save=$(window "^$title") || fail "no save dialog for $1"
  xdotool windowfocus --sync "$save"
  item_click "$title" 1148 || fail "no file name field"
  xdotool key End shift+Home type --delay 20 "$1"
  xdotool key Return
  for _ in $(seq 50); do [ -f "$work/$1" ] && break; sleep 0.1; done
  [ -f "$work/$1" ] || fail "$1 was not saved"
  gone "^$title" || fail "the save dialog stayed"
}

program_start || fail "the program did not start"
# Three drawings: one bond, two, three in a row.
bond 150 300 210 300
save_as eins.qvz
bond 270 300 330 300
save_as zwei.qvz
bond 390 300 450 300
save_as drei.qvz

# Drucken...: upright, fitted to the page, printed.
xdotool windowfocus --sync "$main" key alt+d
sleep 0.3
xdotool key d
options=$(window '^Druck Optionen') || fail "no print options"
xdotool windowfocus --sync "$options"
item_click 'Druck Optionen' 171
item_click 'Druck Optionen' 1155
shot print_e2e_options
item_click 'Druck Optionen' 1116
job_to "$work/drawing.ps"
gone '^Druck Optionen' || fail "the print options stayed open"
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 -o "$art/print_e2e_drawing.png" "$work/drawing.ps" ||
  fail "Ghostscript could not render the drawing's job"
# The ink: centred across the page and filling its width (0.98 of it, less the 1 mm of margin on
# each side that the extents keep, and the fitted factor's two decimals).
box=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$work/drawing.ps" 2>&1 | awk '/%%HiResBoundingBox/ {print $2, $4}')
read -r left right <<<"$box"
[ -n "${right:-}" ] || fail "nothing was printed"
# The printable area runs from 18 to 577.3 points across.
awk -v l="$left" -v r="$right" 'BEGIN {
  ink = r - l; margin_l = l - 18; margin_r = 577.276 - r;
  if (ink < 0.9 * 559.276) { printf "the drawing fills %.0f of 559 points\n", ink; exit 1 }
  if (margin_l - margin_r > 4 || margin_r - margin_l > 4) { printf "not centred: %.1f left, %.1f right\n", margin_l, margin_r; exit 1 }
}' || fail "the fitted drawing is not centred across the width"

# Druckvorschau: the canvas shows the sheet, white within the black surround, the drawing on it.
probe command 703 >/dev/null || fail "the print preview command was not taken"
sleep 1.5
shot print_e2e_preview
read -r cx cy cw ch <<<"$(probe class QorvantaDrawWClass 2>/dev/null)"
[ -n "${ch:-}" ] || fail "no canvas"
# (The upright sheet, fitted into the wide canvas from its left, leaves the right part black.)
[ "$(pixel print_e2e_preview $((cx + cw * 5 / 6)) $((cy + ch / 2)))" = "0,0,0" ] || fail "no black surround in the preview"
[ "$(pixel print_e2e_preview $((cx + cw / 6)) $((cy + ch / 6)))" = "255,255,255" ] || fail "no white sheet in the preview"
probe command 703 >/dev/null
sleep 0.5

# Dateien drucken: Fortlaufend and Mit Dateinamen, all three files.
xdotool windowfocus --sync "$main" key alt+d
sleep 0.3
xdotool key r
title='Grafikdateien drucken'
catalog=$(window "^$title") || fail "no catalog dialog"
xdotool windowfocus --sync "$catalog"
item_click "$title" 5005 || fail "no Optionen button"
sleep 0.5
# KATALOG: the focus starts on "Fortlaufend"; then "Mit Dateinamen"; OK.
xdotool key space Tab space Return
sleep 0.5
shot print_e2e_catalog_options
# All three files of the list (the first one clicked, the rest with shift+End), then Drucken.
read -r x y w h <<<"$(probe item "$title" 1121)"
[ -n "${h:-}" ] || fail "no file list in the catalog dialog"
xdotool mousemove $((x + 40)) $((y + 10)) click 1
sleep 0.3
xdotool key shift+End
sleep 0.3
shot print_e2e_catalog_selection
item_click "$title" 1 || fail "no Drucken button"
job_to "$work/catalog.ps"
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 -o "$art/print_e2e_catalog.png" "$work/catalog.ps" ||
  fail "Ghostscript could not render the catalog"
[ "$(grep -c '^%%Page:' "$work/catalog.ps")" = 1 ] || fail "the catalog took $(grep -c '^%%Page:' "$work/catalog.ps") pages"
grep -q '^%%Title: Qorvanta_3 <\*.qvz>' "$work/catalog.ps" || fail "the catalog's job is not named <*.qvz>"
# The three names, read back from the page in the order of the list, each above its drawing.
text=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -o - "$work/catalog.ps" 2>/dev/null | tr -s ' \n' ' ')
echo "$text" | grep -q 'drei.qvz.*eins.qvz.*zwei.qvz' || fail "the names on the page read: $text"
echo "print: passed"
