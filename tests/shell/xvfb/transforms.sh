#!/usr/bin/env bash
# The selection transforms on a real display: under Xvfb, in a Wine prefix of its own with the X11
# driver, an L of two bonds is drawn and selected; F3 and a click at its centre, a typed 90 and
# Enter turn it, F2 and a drag move it, F5 with a click and a right click mirror it at a vertical
# axis, and the "Abbrechen" of a new mode leaves it as it was. After each step the box around the
# drawn atoms on the screen is measured. Screenshots are kept in the artefacts folder.
#   transforms.sh <build dir>
set -euo pipefail
source "$(cd "$(dirname "$0")" && pwd)/xvfb_env.sh"
xvfb_args "$@"
xvfb_prepare xvfb-transforms-prefix xvfb-run xdotool import convert

inner() {
  snap() { shot "xvfb_transforms_$1"; }
  box() { canvas_box "xvfb_transforms_$1"; }
  settled() { canvas_settled "xvfb_transforms_$1" "$2"; }
  near() { [ $(( $1 - $2 )) -le 4 ] && [ $(( $2 - $1 )) -le 4 ]; }
  fail() { echo "FAIL: $*"; return 1; }

  program_start || return 1
  autochem_off || return 1

  local cx cy cw ch
  read -r cx cy cw ch <<<"$(probe class QorvantaDrawWClass)"
  [ -n "$cx" ] || { echo "no canvas"; return 1; }
  local now
  snap empty; local empty; empty=$(box empty); echo "empty: $empty"
  # An L: a long bond to the right, a short one down from its right end.
  local px=$((cx + cw / 3)) py=$((cy + ch / 3))
  bond "$px" "$py" $((px + 120)) "$py"
  bond $((px + 120)) "$py" $((px + 120)) $((py + 60))
  settled drawn "$empty"
  local x0 y0 w0 h0; read -r x0 y0 w0 h0 <<<"$now"
  [ "$w0" -gt "$h0" ] || fail "the L is not wider than high"
  probe command 323 >/dev/null   # select everything
  settled selected "x" >/dev/null
  xdotool windowfocus "$main" 2>/dev/null || true

  # F3, a click at the centre, 90 typed into the panel and Enter: a quarter turn about the centre.
  local mx=$((x0 + w0 / 2)) my=$((y0 + h0 / 2))
  xdotool key F3; wait_for probed child QorvantaNumWClass 2 || fail "F3 showed no numeric panel"
  canvas_click "$mx" "$my"
  xdotool type --delay 50 90; xdotool key Return
  settled turned "$now"
  local x1 y1 w1 h1; read -r x1 y1 w1 h1 <<<"$now"
  near "$w1" "$h0" && near "$h1" "$w0" || fail "the turn did not swap width and height"
  near $((x1 + w1 / 2)) "$mx" && near $((y1 + h1 / 2)) "$my" || fail "the turn moved the centre"

  # F2 and a drag from the molecule's centre by (+80, +40).
  xdotool windowfocus "$main" 2>/dev/null || true
  xdotool key F2; wait_for probed child QorvantaNumWClass 2 || fail "F2 showed no numeric panel"
  local sx=$((x1 + w1 / 2)) sy=$((y1 + h1 / 2))
  press_at "$sx" "$sy"
  move_to $((sx + 40)) $((sy + 20))
  move_to $((sx + 80)) $((sy + 40))
  xdotool mouseup 1
  settled moved "$now"
  local x2 y2 w2 h2; read -r x2 y2 w2 h2 <<<"$now"
  near "$x2" $((x1 + 80)) && near "$y2" $((y1 + 40)) && near "$w2" "$w1" && near "$h2" "$h1" ||
    fail "the drag did not move the molecule by (80, 40)"

  # F5, a click and a right click on a vertical line 30 pixels right of the molecule: mirrored there.
  xdotool windowfocus "$main" 2>/dev/null || true
  local axis=$((x2 + w2 + 30))
  xdotool key F5; wait_for probed child QorvantaNumWClass 2 || fail "F5 showed no numeric panel"
  xdotool mousemove "$axis" "$y2" click 1   # (the first point shows nothing; the second comes after it)
  xdotool mousemove "$axis" $((y2 + h2)) click 3
  settled mirrored "$now"
  local x3 y3 w3 h3; read -r x3 y3 w3 h3 <<<"$now"
  near "$x3" $((2 * axis - x2 - w2)) && near "$y3" "$y2" && near "$w3" "$w2" && near "$h3" "$h2" ||
    fail "the mirror image is not at the axis"

  # A new mode (F3), then its "Abbrechen" on the numeric panel: the drawing stays as mirrored.
  xdotool windowfocus "$main" 2>/dev/null || true
  xdotool key F3; wait_for probed child QorvantaNumWClass 2 || fail "F3 showed no numeric panel"
  local bx by bw bh
  read -r bx by bw bh <<<"$(probe child QorvantaNumWClass 2)"
  [ -n "$bx" ] || fail "no Abbrechen on the numeric panel"
  xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
  wait_for not_probed child QorvantaNumWClass 2 || fail "Abbrechen left the numeric panel"
  pointer_away; wait_for still "$(canvas_area)"
  snap cancelled; now=$(box cancelled)
  [ "$now" = "$x3 $y3 $w3 $h3" ] || fail "Abbrechen changed the drawing: $now"
  echo "turned, moved, mirrored; Abbrechen kept the drawing"
}
xvfb_main 280
