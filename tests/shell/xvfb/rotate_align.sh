#!/usr/bin/env bash
# Turning and aligning molecules on a real display: under Xvfb, in a Wine prefix of its own with
# the X11 driver, three bonds are lined up 10 mm apart by the AUSRICHTEN dialog and put back with
# "Zurück"; then a hexagon with a tail is drawn, tilted in space by a vertical drag in the 3D
# rotation mode, laid flat again by three clicks in the plane-alignment mode, turned about its
# tail bond with Shift, and turned in the plane in the z mode. After each step the drawing on the
# screen is measured. Screenshots are kept in the artefacts folder.
#   rotate_align.sh <build dir>
set -euo pipefail
build=$(cd "$1" && pwd)
inside=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
display=${DISPLAY:-}
source "$here/xvfb_env.sh"
xvfb_prepare xvfb-rotate-prefix xvfb-run xdotool import convert

inner() {
  export DISPLAY=$display
  trap 'wineserver -k 2>/dev/null || true' EXIT
  probe() { wine "$build/tests/qv_probe.exe" "$@" 2>/dev/null | tr -d '\r'; }
  shot() { import -window root "$art/xvfb_rotate_$1.png"; }
  # The box "x y w h" (screen pixels) around everything drawn on the canvas in screenshot $1.
  box() {
    convert "$art/xvfb_rotate_$1.png" -crop "${cw}x${ch}+${cx}+${cy}" +repage -shave 20x20 \
      -colorspace gray -threshold 40% -format '%@' info: |
      sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\3 \4 \1 \2/' |
      awk -v x="$cx" -v y="$cy" '{ print $1 + x + 20, $2 + y + 20, $3, $4 }'
  }
  # The drawn pieces of screenshot $1 that do not touch each other, as "x y w h" lines, left to right.
  pieces() {
    convert "$art/xvfb_rotate_$1.png" -crop "${cw}x${ch}+${cx}+${cy}" +repage -shave 20x20 \
      -colorspace gray -threshold 40% -negate -define connected-components:verbose=true \
      -define connected-components:area-threshold=20 -connected-components 8 null: 2>/dev/null |
      awk -v x="$cx" -v y="$cy" '$NF == "gray(255)" || $NF == "srgb(255,255,255)" {
        split($2, g, /[x+]/); print g[3] + x + 20, g[4] + y + 20, g[1], g[2] }' | sort -n
  }
  # Waits until the canvas box differs from "$2", then leaves it in $now (at most 5 s).
  settled() {   # name, box before
    local prev=""
    for _ in $(seq 50); do
      sleep 0.1
      xdotool mousemove 1 1
      shot "$1"; now=$(box "$1")
      if [ "$now" != "$2" ] && [ "$now" = "$prev" ]; then echo "$1: $now"; return 0; fi
      prev=$now
    done
    echo "$1: the drawing did not change from $2 (now $now)"; return 1
  }
  # Waits until the canvas box is "$2" (at most 5 s); leaves it in $now.
  until_box() {   # name, box expected
    for _ in $(seq 50); do
      sleep 0.1
      xdotool mousemove 1 1
      shot "$1"; now=$(box "$1")
      [ "$now" = "$2" ] && { echo "$1: $now"; return 0; }
    done
    return 1
  }
  near() { [ $(( $1 - $2 )) -le "${3:-4}" ] && [ $(( $2 - $1 )) -le "${3:-4}" ]; }
  fail() { echo "FAIL: $*"; return 1; }
  focus() { xdotool windowfocus "$window" 2>/dev/null || true; }
  button() {   # shortcut button n
    local bx by bw bh
    read -r bx by bw bh <<<"$(probe control $((1000 + $1)))"
    [ -n "$bx" ] || fail "no shortcut button $1"
    xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1; sleep 0.4
  }
  drag() {   # x1 y1 x2 y2 [steps]
    local n=${5:-6} k
    xdotool mousemove "$1" "$2"; sleep 0.2
    xdotool mousedown 1; sleep 0.2
    for k in $(seq "$n"); do
      xdotool mousemove $(( $1 + ($3 - $1) * k / n )) $(( $2 + ($4 - $2) * k / n )); sleep 0.1
    done
    xdotool mouseup 1; sleep 0.3
  }
  bond() { drag "$1" "$2" "$3" "$4" 2; xdotool key Escape; sleep 0.3; }

  wineserver -p 2>/dev/null || true
  wine "$build/Qorvanta.exe" >/dev/null 2>&1 </dev/null &
  probe wait >/dev/null || { echo "the main window did not appear"; return 1; }
  probe close Qorvanta_3 >/dev/null || true   # the start-up splash holds the main window
  local window
  window=$(xdotool search --name 'Qorvanta' | head -n 1)
  focus
  sleep 0.5
  # AutoChem comes on at start; the bonds are drawn freehand, so its button switches it off.
  local ax ay aw ah
  read -r ax ay aw ah <<<"$(probe control 1005)"
  [ -n "$ax" ] || { echo "no AutoChem button"; return 1; }
  local k
  for k in 1 2 3 4 5 6; do xdotool mousemove $((ax + 40 * k)) $((ay + 200)); sleep 0.1; done
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name 'AutoChem' >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdotool mousemove $((ax + aw / 2)) $((ay + ah / 2)) click 1
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name 'AutoChem' >/dev/null 2>&1 || break
    sleep 0.1
  done
  focus
  sleep 0.3

  local cx cy cw ch
  read -r cx cy cw ch <<<"$(probe class QorvantaDrawWClass)"
  [ -n "$cx" ] || { echo "no canvas"; return 1; }
  local now
  shot empty; local empty; empty=$(box empty); echo "empty: $empty"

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
  local hx hy hw hh
  read -r hx hy hw hh <<<"$(probe item "Moleküle ausrichten" 1025)"
  xdotool mousemove $((hx + hw / 2)) $((hy + hh / 2)) click 1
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
  read -r hx hy hw hh <<<"$(probe item "Moleküle ausrichten" 1024)"
  xdotool mousemove $((hx + hw / 2)) $((hy + hh / 2)) click 1
  until_box back "$before" || fail "Zurück did not put the bonds back: $now, was $before"
  probe close "Moleküle ausrichten" >/dev/null || true
  ch=$full
  focus
  probe command 219 >/dev/null   # delete the selection
  settled cleared "$now" >/dev/null || true
  focus

  # A hexagon on a bond (the ring size held with the 6 key) and a tail from its right corner.
  local s=60
  px=$((cx + cw / 3)); py=$((cy + ch / 3))
  xdotool keydown 6; sleep 0.2
  bond "$px" "$py" $((px + s)) "$py"
  xdotool keyup 6; sleep 0.3
  settled ring "$empty"
  local rx ry rw rh; read -r rx ry rw rh <<<"$now"
  local mid=$((ry + rh / 2))
  bond $((rx + rw)) "$mid" $((rx + rw + s)) "$mid"
  settled tail "$now"
  local x0 y0 w0 h0; read -r x0 y0 w0 h0 <<<"$now"

  # The 3D rotation: a vertical drag from the left corner tilts the ring about the x axis.
  button 30
  drag "$rx" "$mid" "$rx" $((mid + 40)) 8
  settled tilted "$now"
  local xt yt wt ht; read -r xt yt wt ht <<<"$now"
  near "$wt" "$w0" && [ "$ht" -lt $((h0 - 8)) ] || fail "the drag did not tilt the ring"
  button 30

  # Plane alignment: the left and right corners (on the axis), then the upper left corner.
  button 32
  xdotool mousemove "$rx" "$mid" click 1; sleep 0.4
  xdotool mousemove $((rx + rw)) "$mid" click 1; sleep 0.4
  xdotool mousemove $((rx + rw / 4)) "$yt" click 1; sleep 0.4
  shot plane_mode
  button 32   # the molecule, shown in the mode's feedback colour, is drawn normally again
  settled flat "$now"
  local xf yf wf hf; read -r xf yf wf hf <<<"$now"
  near "$hf" "$h0" 3 && near "$wf" "$w0" 3 || fail "the ring is not flat again: $now, was $x0 $y0 $w0 $h0"

  # Shift and a drag away from the tail bond turn the ring about it.
  button 30
  xdotool keydown shift; sleep 0.2
  drag $((rx + rw + s / 2)) "$mid" $((rx + rw + s / 2)) $((mid - 50)) 10
  xdotool keyup shift; sleep 0.2
  settled bond_turn "$now"
  local xb yb wb hb; read -r xb yb wb hb <<<"$now"
  [ "$hb" -lt $((hf - 8)) ] || fail "the turn about the tail bond did not tilt the ring"
  near $((xb + wb)) $((xf + wf)) 3 || fail "the tail moved"
  button 30

  # The z rotation: the tail's end dragged a quarter turn round the drawing's middle.
  button 31
  local ox=$((xb + wb / 2)) oy=$((yb + hb / 2)) r=$((wb / 2 - 4))
  xdotool mousemove $((ox + r)) "$oy"; sleep 0.2; xdotool mousedown 1; sleep 0.2
  for k in 1 2 3 4 5 6 7 8 9 10 11 12; do
    local ang; ang=$(awk -v k="$k" 'BEGIN { printf "%d %d", cos(k * 3.14159 / 24) * 1000, sin(k * 3.14159 / 24) * 1000 }')
    local c sn; read -r c sn <<<"$ang"
    xdotool mousemove $((ox + r * c / 1000)) $((oy - r * sn / 1000)); sleep 0.1
  done
  xdotool mouseup 1; sleep 0.3
  settled turned_z "$now"
  local xz yz wz hz; read -r xz yz wz hz <<<"$now"
  [ "$hz" -gt "$wz" ] || fail "the quarter turn did not stand the drawing up: $now"
  button 31
  echo "aligned and back, tilted, laid flat, turned about a bond and in the plane"
}
if [ "$inside" = --inside ]; then
  inner
else
  exec timeout 200 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$build" --inside
fi
