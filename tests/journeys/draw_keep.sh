#!/usr/bin/env bash
# Journey "draw and keep": the ring tool with a six-ring places two fused rings, the atom button
# "N" relabels a ring atom, a chain grows from the other ring and its end atom gets the label
# "OH", typed into the short-symbol dialog of an atom button; "Speichern unter" in the real save
# dialog keeps it as chinolin.qvz; the program ends and starts again with that file on its
# command line, and the canvas shows the same drawing, pixel for pixel. One bond changes its
# kind; on quitting the program asks, and quitting without saving leaves the file on disk as it
# was, byte for byte.
#   draw_keep.sh <build dir>
set -u
source "$(dirname "$0")/journey_env.sh"
journey_begin draw_keep "$@"

qv_start "$work"
autochem_off_closed
# Two fused six-rings: the first on a vertical bond drawn downwards, the second on the same bond
# drawn upwards (the ring button lets go after each ring).
x0=$((cx + cw / 3)) y0=$((cy + ch / 3))
button 403
drag "$x0" "$y0" "$x0" $((y0 + 60))
button 403
drag "$x0" $((y0 + 60)) "$x0" "$y0"
canvas_shot rings
read -r bx by bw bh <<<"$(canvas_box "${name}_rings")"
[ "${bw:-0}" -gt 180 ] && [ "${bh:-0}" -gt 100 ] || fail "no two rings drawn: $bx $by $bw $bh"
# "N" on the outer upper-left atom of the left ring: two presses on the atom relabel it.
button 304
canvas_click $((x0 - 104)) "$y0"; canvas_click $((x0 - 104)) "$y0"
canvas_key Escape
# A chain from the right ring's upper-right atom: a plain carbon, then an atom labelled "OH".
button 300
drag $((x0 + 104)) "$y0" $((x0 + 156)) $((y0 - 29))
button 308 3   # the right button on "R" asks for the button's new symbol
symbol=$(window '^Kurzes Atomsymbol') || fail "the short-symbol dialog did not open"
xdotool windowfocus --sync "$symbol" key ctrl+a
xdotool type --delay 40 OH
xdotool key Return
gone '^Kurzes Atomsymbol' || fail "the short-symbol dialog stayed open"
focus_keep "$main" || true
drag $((x0 + 156)) $((y0 - 29)) $((x0 + 208)) "$y0"
canvas_key Escape
canvas_shot drawn
# Labels are drawn: N and OH add ink beside the rings' carbon skeleton.
read -r dx dy dw dh <<<"$(canvas_box "${name}_drawn")"
[ "$dw" -gt $((bw + 100)) ] || fail "the chain is missing: $dx $dy $dw $dh"

menu d u   # "Speichern &unter..."
save=$(window '^Qorvanta Grafikdatei speichern') || fail "no save dialog"
xdotool windowfocus --sync "$save" type --delay 20 chinolin.qvz
xdotool key Return
wait_for file "$work/chinolin.qvz" || fail "chinolin.qvz was not written"
window '^Qorvanta 3.*chinolin' >/dev/null || fail "the caption does not name chinolin"
# "Alles sehen" fits the view to the drawing, here and after opening: the same view both times.
menu a a
canvas_shot saved
menu d b   # "&Beenden": saved, so no question
program_ended || fail "the program did not end after saving"
cp "$work/chinolin.qvz" "$work/chinolin.saved"

qv_start "$work" chinolin.qvz
window '^Qorvanta 3.*chinolin' >/dev/null || fail "the caption does not name chinolin after opening it"
autochem_off_closed
menu a a
canvas_shot reopened
differ=$(same_canvas saved reopened)
[ "$differ" = 0 ] || fail "the reopened drawing differs from the saved one in $differ pixels"

# A double bond in place of the single bond between the two rings: the bond button, then the
# bond drawn again between its two atoms, whose places in the fitted view follow from the boxes
# of the drawing before and after the fit.
read -r fx fy fw fh <<<"$(canvas_box "${name}_reopened")"
at_x() { echo $(( fx + ($1 - dx) * fw / dw )); }
at_y() { echo $(( fy + ($1 - dy) * fh / dh )); }
button 202
drag "$(at_x "$x0")" "$(at_y "$y0")" "$(at_x "$x0")" "$(at_y $((y0 + 60)))"
canvas_shot changed
differ=$(same_canvas saved changed)
[ "$differ" != 0 ] || fail "the bond did not change"
menu d b
query=$(window '^Qorvanta: ') || fail "quitting a changed drawing did not ask"
snap asked
xdotool windowfocus --sync "$query" key alt+b   # "Qorvanta &beenden", without saving
program_ended || fail "the program did not end from the question"
cmp -s "$work/chinolin.qvz" "$work/chinolin.saved" || fail "quitting without saving changed chinolin.qvz"
echo "draw and keep: passed"
