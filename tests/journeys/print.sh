#!/usr/bin/env bash
# Journey "print": a drawing opened from the command line is printed with Datei > Drucken... on
# the test printer "Qorvanta PS" (the prefix's default printer, A4, port FILE:), upright and fitted
# to the page: Ghostscript renders the job, and the drawing's ink fills the printable width and is
# centred across it. Datei > Druckvorschau then shows that page: the white sheet in a black
# surround, with the ink at the same place on the sheet as on the printed page.
#   print.sh <build dir>
set -u
source "$(dirname "$0")/journey_env.sh"
journey_begin print "$@"
command -v gs >/dev/null || fail "missing gs (scripts/setup.sh installs it)"
printer_a4_default
cp "$top/resources/medium/samples/Chinolin.qvz" "$work/chinolin.qvz"

qv_start "$work" chinolin.qvz
window '^Qorvanta 3.*chinolin' >/dev/null || fail "the drawing did not open"
autochem_off_closed
snap opened
menu d d   # "&Drucken..."
options=$(window '^Druck Optionen') || fail "no print options"
xdotool windowfocus --sync "$options"
item_click 'Druck Optionen' 171    # Hochformat
item_click 'Druck Optionen' 1155   # Einpassen
snap options
item_click 'Druck Optionen' 1116   # Drucken
job_to "$work/chinolin.ps"
gone '^Druck Optionen' || fail "the print options stayed open"
job_render "$work/chinolin.ps" "${name}_page"
[ "$(grep -c '^%%Page:' "$work/chinolin.ps")" = 1 ] || fail "the drawing took more than one page"
# The ink in points from the page's lower left corner.
read -r left bottom right top_y <<<"$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$work/chinolin.ps" 2>&1 |
  awk '/%%HiResBoundingBox/ {print $2, $3, $4, $5}')"
[ -n "${top_y:-}" ] || fail "nothing was printed"
echo "ink on the page: $left $bottom $right $top_y"
# Fitted: the ink fills the printable width (0.98 of it, less the 1 mm of margin on each side
# that the extents keep, and the fitted factor's two decimals) and is centred across it.
awk -v l="$left" -v r="$right" 'BEGIN {
  ink = r - l; margin_l = l - 18; margin_r = 577.276 - r;
  if (ink < 0.9 * 559.276) { printf "the drawing fills %.0f of 559 points\n", ink; exit 1 }
  if (margin_l - margin_r > 4 || margin_r - margin_l > 4) { printf "not centred: %.1f left, %.1f right\n", margin_l, margin_r; exit 1 }
}' || fail "the fitted drawing is not centred across the width"

mark "$(canvas_area)" preview; menu m d   # Modi > "&Druckvorschau"
pointer_away
wait_for -n 300 settled "$(canvas_area)" preview || fail "no preview"
snap preview
read -r cx cy cw ch <<<"$(probe class QorvantaDrawWClass)"
[ -n "${ch:-}" ] || fail "no canvas"
# The sheet: what is not black within the canvas (less its scroll bars); the ink: what is dark
# on the sheet. Both as "w h x y" in pixels of the canvas and of the sheet.
convert "$art/${name}_preview.png" -crop "$((cw - 18))x$((ch - 18))+${cx}+${cy}" +repage "PNG24:$art/${name}_preview_canvas.png"
[ "$(pixel "${name}_preview_canvas" 2 2)" = "0,0,0" ] || fail "no black surround in the preview"
read -r sw sh sx sy <<<"$(convert "$art/${name}_preview_canvas.png" -bordercolor black -border 1 -fuzz 10% -format '%@' info: |
  tr 'x+' '  ')"
sx=$((sx - 1)) sy=$((sy - 1))
[ "${sh:-0}" -gt 100 ] && [ "$sw" -lt $((cw - 40)) ] || fail "no sheet in the preview: ${sw:-}x${sh:-}+${sx}+${sy}"
[ "$(pixel "${name}_preview_canvas" $((sx + 5)) $((sy + 5)))" = "255,255,255" ] || fail "no white sheet in the preview"
convert "$art/${name}_preview_canvas.png" -crop "${sw}x${sh}+${sx}+${sy}" +repage "$art/${name}_preview_sheet.png"
read -r iw ih ix iy <<<"$(convert "$art/${name}_preview_sheet.png" -colorspace gray -threshold 60% \
  -bordercolor white -border 1 -format '%@' info: | tr 'x+' '  ')"
[ -n "${iy:-}" ] || fail "no ink on the previewed sheet"
echo "preview: sheet ${sw}x${sh}, ink ${iw}x${ih} at $((ix - 1)),$((iy - 1))"
# The same page: the sheet has the page's proportions, and the ink's edges lie at the same
# fractions of it as on the printed page (within 2 per cent of the sheet).
awk -v sw="$sw" -v sh="$sh" -v iw="$iw" -v ih="$ih" -v ix="$((ix - 1))" -v iy="$((iy - 1))" \
  -v l="$left" -v b="$bottom" -v r="$right" -v t="$top_y" 'BEGIN {
  W = 595.276; H = 841.89; bad = 0
  if (sw / sh - W / H > 0.02 || W / H - sw / sh > 0.02) { printf "the sheet is %dx%d, not A4 upright\n", sw, sh; bad = 1 }
  split(l / W " " (H - t) / H " " r / W " " (H - b) / H, page, " ")
  split(ix / sw " " iy / sh " " (ix + iw) / sw " " (iy + ih) / sh, shown, " ")
  for (i = 1; i <= 4; i++) {
    d = page[i] - shown[i]; if (d < 0) d = -d
    if (d > 0.02) { printf "edge %d: %.3f on the page, %.3f in the preview\n", i, page[i], shown[i]; bad = 1 }
  }
  exit bad
}' || fail "the preview does not show the printed page"
mark "$(canvas_area)" preview; menu m d   # the preview off again
wait_for settled "$(canvas_area)" preview || fail "the preview stayed"
menu d b
query=$(window '^Qorvanta: ' 2>/dev/null) && xdotool windowfocus --sync "$query" key alt+b
program_ended || fail "the program did not end"
echo "print: passed"
