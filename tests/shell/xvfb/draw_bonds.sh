#!/usr/bin/env bash
# The program on a real display, driven by the pointer and the keyboard: under Xvfb, in the Wine
# prefix of the display tests, the user picks the double bond on the palette and drags on the
# canvas (a scan line across the bond's middle meets two strokes), then the triple bond (three),
# then the atom button "N" (the bond's ends carry labels), and finally edits a long symbol in its
# dialog and draws with it. Screenshots are kept in the artefacts folder.
#   draw_bonds.sh <build dir>
set -euo pipefail
source "$(cd "$(dirname "$0")" && pwd)/xvfb_env.sh"
xvfb_args "$@"
xvfb_prepare xvfb-prefix xvfb-run xdotool import convert

inner() {
  # Dark runs met along a column (x, y0..y1) or a row (y, x0..x1) of screenshot s.
  runs() {   # shot, "col" or "row", fixed, from, to
    local s=$1 dir=$2 fixed=$3 from=$4 to=$5 geometry
    if [ "$dir" = col ]; then geometry="1x$((to - from))+$fixed+$from"; else geometry="$((to - from))x1+$from+$fixed"; fi
    convert "$art/$s.png" -crop "$geometry" +repage -colorspace Gray -threshold 50% txt:- |
      awk 'NR > 1 { dark = ($0 ~ /#000000|gray\(0\)/); if (dark && !last) n++; last = dark } END { print n + 0 }'
  }
  program_start || return 1
  autochem_off || return 1
  local cx cy cw ch
  read -r cx cy cw ch <<<"$(probe class QorvantaDrawWClass)"
  [ -n "$cx" ] || { echo "no canvas"; return 1; }
  local x0=$((cx + cw / 4)) x1=$((cx + cw / 2)) mid
  mid=$(((x0 + x1) / 2))

  # The double bond: two strokes across its middle; the triple bond: three.
  local y=$((cy + ch / 6)) kind strokes expected=2
  for kind in 202 204; do
    button "$kind"
    drag "$x0" "$y" "$x1" "$y"
    shot "xvfb_bond_$kind"
    strokes=$(runs "xvfb_bond_$kind" col "$mid" $((y - 15)) $((y + 15)))
    [ "$strokes" = "$expected" ] || { echo "bond button $kind: $strokes strokes across the bond, not $expected"; return 1; }
    echo "bond button $kind: $strokes strokes"
    y=$((y + ch / 6)); expected=3
  done

  # Atom symbol N: a label at each end (dark pixels left of the start, where a plain bond has none).
  button 200
  shot xvfb_before_atoms
  button 304
  drag "$x0" "$y" "$x1" "$y"
  shot xvfb_atoms
  local left_before left_after
  left_before=$(dark xvfb_before_atoms $((x0 - 8)) $((y - 6)) 6 12)
  left_after=$(dark xvfb_atoms $((x0 - 8)) $((y - 6)) 6 12)
  [ "$left_before" = 0 ] && [ "$left_after" -gt 3 ] || { echo "no label at the bond's start ($left_after dark pixels)"; return 1; }
  [ "$(dark xvfb_atoms $((x1 + 2)) $((y - 6)) 6 12)" -gt 3 ] || { echo "no label at the bond's end"; return 1; }
  echo "atom labels at both ends"

  # A long symbol edited in its dialog labels the next atoms.
  button 309 3
  local dialog=""
  dialog=$(window 'Langes Atomsymbol neu') || { echo "the long-symbol dialog did not open"; return 1; }
  focus_keep "$dialog" || true
  xdotool type --delay 50 "OMeOMe"
  # "Zeichensatz" shows the character table beside the dialog.
  item_click 'Langes Atomsymbol neu' 5026 || return 1
  wait_for probed client QorvantaSpecCharClass || { echo "the character table did not show"; return 1; }
  calm "$(probe client QorvantaSpecCharClass)"; shot xvfb_long_dialog
  item_click 'Langes Atomsymbol neu' 1 || return 1
  # Without a window manager Wine's X11 driver waits a while for each window it withdraws.
  gone 'Langes Atomsymbol' || { echo "OK did not close the long-symbol dialog"; return 1; }
  # Without a window manager the main window takes the focus back only when asked.
  focus_keep "$main" || true
  button 309
  # The pointer crosses the canvas before the user presses there.
  point_at $((cx + 50)) $((cy + 50))
  point_at $((cx + 150)) $((cy + 90))
  y=$((y + ch / 6))
  shot xvfb_before_long
  drag "$x0" "$y" "$x1" "$y"
  shot xvfb_long
  # Where a plain bond is one stroke, the label's letters make several along the bond's line.
  local letters
  letters=$(runs xvfb_long row "$y" $((x0 - 8)) $((x0 + 60)))
  [ "$(runs xvfb_before_long row "$y" $((x0 - 8)) $((x0 + 60)))" = 0 ] && [ "$letters" -ge 4 ] ||
    { echo "no long label at the bond's start ($letters strokes)"; return 1; }
  echo "the edited long symbol labels the next atoms"
}
xvfb_main 280
