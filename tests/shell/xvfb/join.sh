#!/usr/bin/env bash
# Joining molecules and placing templates on a real display: under Xvfb, in a Wine prefix of its
# own with the X11 driver, a benzene ring is drawn and saved as the default template, an ethyl
# group is drawn beside it, and in the join mode (button 33) the ethyl is dragged by one atom onto
# a ring atom: the two atoms become one and the ethyl points outward along the free trigonal
# direction. The octahedral compass button pressed twice turns it to another free direction, the
# trigonal one brings it back, and the ethyl's second atom dragged onto a ring atom closes a ring
# across the benzene. Then the template is shown, its benzene picked by an atom and placed twice,
# once on empty canvas and once on an atom of the drawing. Screenshots are kept in the artefacts
# folder; after each step the pixels where the bonds must (or must not) be are looked at.
#   join.sh <build dir>
set -euo pipefail
source "$(cd "$(dirname "$0")" && pwd)/xvfb_env.sh"
xvfb_args "$@"
xvfb_prepare xvfb-join-prefix xvfb-run xdotool import convert

inner() {
  # The shared steps take screen points; these take canvas points and screenshot names of this test.
  jshot() { pointer_away; wait_for still "$(canvas_area)"; shot "xvfb_join_$1"; }
  # The canvas background of screenshot s, taken near its lower right corner.
  background() {
    convert "$art/xvfb_join_$1.png" -crop "1x1+$((cx + cw - 40))+$((cy + ch - 40))" +repage -format '%[pixel:p{0,0}]' info:
  }
  # Pixels other than the background (bonds in black or as the green XOR image) in the rectangle
  # w x h at canvas point (x, y) of screenshot s.
  ink_in() {   # shot x y w h
    convert "$art/xvfb_join_$1.png" -crop "${4}x${5}+$((cx + $2))+$((cy + $3))" +repage -fuzz 12% -fill white \
      -opaque "$(background "$1")" -colorspace Gray -threshold 95% txt:- |
      awk 'NR > 1 && /#000000|gray\(0\)/ { n++ } END { print n + 0 }'
  }
  # ... in the square of half side 4 about canvas point (x, y), and on the canvas but its edges.
  ink() { ink_in "$1" $(($2 - 4)) $(($3 - 4)) 9 9; }
  canvas_ink() { ink_in "$1" 20 20 $((cw - 40)) $((ch - 40)); }
  # Pixels in which the canvas of two screenshots differs.
  canvas_differ() {
    convert "$art/xvfb_join_$1.png" "$art/xvfb_join_$2.png" -crop "${cw}x${ch}+${cx}+${cy}" +repage \
      -compose difference -composite -colorspace Gray -threshold 10% txt:- |
      awk 'NR > 1 && !/#000000|gray\(0\)/ { n++ } END { print n + 0 }'
  }
  cclick() { mark "$(canvas_area)" c; click $((cx + $1)) $((cy + $2)) "${3:-1}"; wait_for settled "$(canvas_area)" c; }
  cdrag() { drag $((cx + $1)) $((cy + $2)) $((cx + $3)) $((cy + $4)); }
  compass() {   # compass type button 0-5
    local r
    r=$(probe owned QorvantaCompassClass $((1100 + $1)))
    [ -n "$r" ] || fail "no compass button $1"
    # Out of the canvas first, which lets the pointer go, and then onto the compass.
    point_at 20 $((cy + ch + 20))
    canvas_click $(centre "$r")
  }
  compass_shown() { wait_for window 'AutoChem' >/dev/null; }

  work_folder xvfb-join-work
  program_start || return 1
  autochem_off || return 1
  local cx cy cw ch
  read -r cx cy cw ch <<<"$(probe class QorvantaDrawWClass)"
  [ -n "$cx" ] || fail "no canvas"

  # A benzene ring from its top side A-W, lying below it: vertices A (300,150), W (360,150),
  # (390,202), (360,254), (300,254), L (270,202). Saved as the default template.
  button 403   # one ring: the button lets go by itself once the ring is built
  cdrag 300 150 360 150
  jshot ring
  [ "$(ink ring 375 176)" -gt 0 ] && [ "$(ink ring 285 176)" -gt 0 ] || fail "no ring"
  xdotool windowfocus --sync "$main" key alt+d; xdotool key u   # (the menu takes the key in turn)
  local save=""
  save=$(window '^Qorvanta Grafikdatei speichern') || fail "no save dialog"
  xdotool windowfocus --sync "$save" type --delay 20 Qorvanta.qvz
  xdotool key Return
  wait_for file "$work/Qorvanta.qvz" || fail "the template was not written"
  gone '^Qorvanta Grafikdatei speichern' || fail "the save dialog stayed"
  focus_keep "$main" || true

  # The ethyl group: one bond, far from the ring.
  cdrag 100 350 160 350
  jshot ethyl
  [ "$(ink ethyl 130 350)" -gt 0 ] || fail "no ethyl"

  # AutoChem on with the trigonal compass, the join mode, and the ethyl dragged by its left atom
  # onto the ring atom L: its bond points out of the ring, to the left of L.
  button 1005
  compass_shown 1 || fail "the compass did not open"
  compass 2
  xdotool windowfocus "$main" 2>/dev/null || true
  button 1033
  cdrag 100 350 270 202
  jshot joined
  [ "$(ink joined 130 350)" -eq 0 ] || fail "the ethyl is still where it was drawn"
  [ "$(ink joined 240 202)" -gt 0 ] || fail "the ethyl does not point out of the ring along the free direction"
  # The octahedral type, and the same button again: another free direction.
  compass 4
  jshot octahedral_first
  compass 4
  jshot octahedral_next
  [ "$(canvas_differ octahedral_first octahedral_next)" -gt 20 ] || fail "the second compass click did not turn the ethyl"
  compass 2
  jshot trigonal_again
  [ "$(ink trigonal_again 240 202)" -gt 0 ] || fail "the trigonal type did not bring the ethyl back"
  # The second pair: the ethyl's far atom (210,202) onto W closes a ring across the benzene.
  xdotool windowfocus "$main" 2>/dev/null || true
  cdrag 210 202 360 150
  jshot ring_closed
  [ "$(ink ring_closed 240 202)" -eq 0 ] || fail "the ethyl's bond is still outside the ring"
  [ "$(ink ring_closed 315 176)" -gt 0 ] || fail "no bond from L to W"

  # The template: shown by the library command, its benzene picked by its right-hand atom (the
  # first ink pixel right of the canvas centre on the centre row), placed on empty canvas and on
  # the lower right ring atom (360,254) of the drawing.
  mark "$(canvas_area)" template; probe command 125 >/dev/null
  wait_for settled "$(canvas_area)" template || fail "the template did not show"
  jshot template_shown
  local row=$((ch / 2)) pick_x=""
  pick_x=$(convert "$art/xvfb_join_template_shown.png" -crop "$((cw / 2 - 20))x1+$((cx + cw / 2))+$((cy + row))" +repage \
    -colorspace Gray -threshold 50% txt:- | awk -F'[,:]' 'NR > 1 && /#000000|gray\(0\)/ && !f { print $1; f = 1 }')
  [ -n "$pick_x" ] || fail "no template drawing on the canvas"
  cclick $((cw / 2 + pick_x)) "$row"
  jshot template_picked
  local before after
  before=$(canvas_ink template_picked)
  [ "$(ink template_picked 315 176)" -gt 0 ] || fail "the user's drawing did not come back"
  cclick 500 120
  jshot template_placed_once
  after=$(canvas_ink template_placed_once)
  [ "$after" -gt $((before + 100)) ] || fail "the first copy was not placed ($before, $after)"
  cclick 360 254
  jshot template_placed_on_atom
  [ "$(canvas_differ template_placed_once template_placed_on_atom)" -gt 100 ] || fail "the copy on the atom was not placed"
  canvas_click $((cx + 600)) $((cy + 350)) 3   # the join mode of the copy ends; placing goes on
  jshot template_done
  echo "joined, cycled, ring closed; template picked and placed twice"
}
xvfb_main 280
