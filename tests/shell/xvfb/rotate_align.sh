#!/usr/bin/env bash
# Turning and aligning molecules on a real display: under Xvfb, in a Wine prefix of its own with
# the X11 driver, three bonds are lined up 10 mm apart by the AUSRICHTEN dialog and put back with
# "Zurück"; then a hexagon with a tail is drawn, tilted in space by a vertical drag in the 3D
# rotation mode, laid flat again by three clicks in the plane-alignment mode, turned about its
# tail bond with Shift, and turned in the plane in the z mode. After each step the drawing on the
# screen is measured. Screenshots are kept in the artefacts folder.
#   rotate_align.sh <build dir>
set -euo pipefail
source "$(cd "$(dirname "$0")" && pwd)/xvfb_env.sh"
xvfb_args "$@"
xvfb_prepare xvfb-rotate-prefix xvfb-run xdotool import convert

inner() {
  snap() { shot "xvfb_rotate_$1"; }
  box() { canvas_box "xvfb_rotate_$1"; }
  # The drawn pieces of screenshot $1 that do not touch each other, as "x y w h" lines, left to right.
  pieces() {
    convert "$art/xvfb_rotate_$1.png" -crop "${cw}x${ch}+${cx}+${cy}" +repage -shave 20x20 \
      -colorspace gray -threshold 40% -negate -define connected-components:verbose=true \
      -define connected-components:area-threshold=20 -connected-components 8 null: 2>/dev/null |
      awk -v x="$cx" -v y="$cy" '$NF == "gray(255)" || $NF == "srgb(255,255,255)" {
        split($2, g, /[x+]/); print g[3] + x + 20, g[4] + y + 20, g[1], g[2] }' | sort -n
  }
  settled() { canvas_settled "xvfb_rotate_$1" "$2"; }
  # Waits until the canvas box is "$2" (at most 5 s); leaves it in $now.
  until_box() {   # name, box expected
    box_is() { pointer_away; snap "$1"; now=$(box "$1"); [ "$now" = "$2" ]; }
    wait_for true box_is "$1" "$2" 2>/dev/null && echo "$1: $now"
  }
  near() { [ $(( $1 - $2 )) -le "${3:-4}" ] && [ $(( $2 - $1 )) -le "${3:-4}" ]; }
  refocus() { xdotool windowfocus "$main" 2>/dev/null || true; }
  shortcut() { button $((1000 + $1)); }   # shortcut button n
  # A drag in n steps (the rotations take each move as a step of the turn).
  drag_in() {   # x1 y1 x2 y2 steps
    local n=$5 k
    press_at "$1" "$2"
    for k in $(seq "$n"); do
      move_to $(( $1 + ($3 - $1) * k / n )) $(( $2 + ($4 - $2) * k / n ))
    done
    let_go
  }

  program_start || return 1
  autochem_off || return 1

  local cx cy cw ch
  read -r cx cy cw ch <<<"$(probe class QorvantaDrawWClass)"
  [ -n "$cx" ] || { echo "no canvas"; return 1; }
  local now
  snap empty; local empty; empty=$(box empty); echo "empty: $empty"

  # Three bonds at different heights, selected, lined up in a row by "Horizontal" and put back by
  # "Zurück".
  local px=$((cx + cw / 4)) py=$((cy + 100))
  bond "$px" "$py" $((px + 60)) "$py"
  bond $((px + 200)) $((py + 90)) $((px + 260)) $((py + 90))
  bond $((px + 110)) $((py + 40)) $((px + 170)) $((py + 40))
  settled bonds "$empty"
  local before=$now
  pieces bonds > "$art/xvfb_rotate_bonds.txt"
  [ "$(wc -l < "$art/xvfb_rotate_bonds.txt")" -eq 3 ] || fail "three bonds are not three pieces"
  probe command 323 >/dev/null   # select everything
  settled selected "x" >/dev/null
  before=$now   # drawn as selected
  probe command 232 >/dev/null   # Ausrichten...
  local dx dy dw dh
  read -r dx dy dw dh <<<"$(probe dialog "Moleküle ausrichten")"
  [ -n "$dx" ] || fail "no alignment dialog"
  # The dialog stands at the canvas's bottom left: the drawing is measured above it.
  local full=$ch
  ch=$((dy - cy - 4))
  item_click "Moleküle ausrichten" 1025   # Horizontal
  settled aligned "$before"
  pieces aligned > "$art/xvfb_rotate_aligned.txt"
  local x1 y1 w1 h1 x2 y2 w2 h2 x3 y3 w3 h3
  { read -r x1 y1 w1 h1; read -r x2 y2 w2 h2; read -r x3 y3 w3 h3; } < "$art/xvfb_rotate_aligned.txt"
  [ -n "$x3" ] || fail "the aligned bonds are not three pieces: $(cat "$art/xvfb_rotate_aligned.txt")"
  near "$y1" "$y2" 2 && near "$y2" "$y3" 2 || fail "the bonds are not in one row"
  local gap1=$((x2 - x1 - w1)) gap2=$((x3 - x2 - w2))
  near "$gap1" "$gap2" 2 || fail "the gaps differ: $gap1 and $gap2"
  [ "$gap1" -gt 10 ] || fail "the gaps are too small: $gap1"
  echo "aligned with gaps $gap1 and $gap2 pixels"
  item_click "Moleküle ausrichten" 1024   # Zurück
  until_box back "$before" || fail "Zurück did not put the bonds back: $now, was $before"
  probe close "Moleküle ausrichten" >/dev/null || true
  ch=$full
  refocus
  probe command 219 >/dev/null   # delete the selection
  settled cleared "$now" >/dev/null || true
  refocus

  # A hexagon on a bond (the ring size held with the 6 key) and a tail from its right corner.
  local s=60
  px=$((cx + cw / 3)); py=$((cy + ch / 3))
  xdotool keydown 6
  bond "$px" "$py" $((px + s)) "$py"
  xdotool keyup 6   # (after the ring is drawn: the key is asked for while the bond is made)
  settled ring "$empty"
  local rx ry rw rh; read -r rx ry rw rh <<<"$now"
  local mid=$((ry + rh / 2))
  bond $((rx + rw)) "$mid" $((rx + rw + s)) "$mid"
  settled tail "$now"
  local x0 y0 w0 h0; read -r x0 y0 w0 h0 <<<"$now"

  # The 3D rotation: a vertical drag from the left corner tilts the ring about the x axis.
  shortcut 30
  drag_in "$rx" "$mid" "$rx" $((mid + 40)) 8
  settled tilted "$now"
  local xt yt wt ht; read -r xt yt wt ht <<<"$now"
  near "$wt" "$w0" && [ "$ht" -lt $((h0 - 8)) ] || fail "the drag did not tilt the ring"
  shortcut 30

  # Plane alignment: the left and right corners (on the axis), then the upper left corner.
  shortcut 32
  canvas_click "$rx" "$mid"
  canvas_click $((rx + rw)) "$mid"
  canvas_click $((rx + rw / 4)) "$yt"
  snap plane_mode
  shortcut 32   # the molecule, shown in the mode's feedback colour, is drawn normally again
  settled flat "$now"
  local xf yf wf hf; read -r xf yf wf hf <<<"$now"
  near "$hf" "$h0" 3 && near "$wf" "$w0" 3 || fail "the ring is not flat again: $now, was $x0 $y0 $w0 $h0"

  # Shift and a drag away from the tail bond turn the ring about it.
  shortcut 30
  xdotool keydown shift
  drag_in $((rx + rw + s / 2)) "$mid" $((rx + rw + s / 2)) $((mid - 50)) 10
  xdotool keyup shift   # (after the turn has been drawn)
  settled bond_turn "$now"
  local xb yb wb hb; read -r xb yb wb hb <<<"$now"
  [ "$hb" -lt $((hf - 8)) ] || fail "the turn about the tail bond did not tilt the ring"
  near $((xb + wb)) $((xf + wf)) 3 || fail "the tail moved"
  shortcut 30

  # The z rotation: the tail's end dragged a quarter turn round the drawing's middle.
  shortcut 31
  local ox=$((xb + wb / 2)) oy=$((yb + hb / 2)) r=$((wb / 2 - 4))
  press_at $((ox + r)) "$oy"
  for k in 1 2 3 4 5 6 7 8 9 10 11 12; do
    local ang; ang=$(awk -v k="$k" 'BEGIN { printf "%d %d", cos(k * 3.14159 / 24) * 1000, sin(k * 3.14159 / 24) * 1000 }')
    local c sn; read -r c sn <<<"$ang"
    move_to $((ox + r * c / 1000)) $((oy - r * sn / 1000))
  done
  let_go
  settled turned_z "$now"
  local xz yz wz hz; read -r xz yz wz hz <<<"$now"
  [ "$hz" -gt "$wz" ] || fail "the quarter turn did not stand the drawing up: $now"
  shortcut 31
  echo "aligned and back, tilted, laid flat, turned about a bond and in the plane"
}
xvfb_main 280
