#!/usr/bin/env bash
# Journey "undo and errors": a drawing opened from the command line is selected whole and
# deleted with the Delete key; Bearbeiten > Rückgängig brings every object back, pixel for pixel.
# Then Datei > Öffnen picks a truncated copy of a drawing file: the program says in a message
# that the file is faulty, and the open drawing stays as it was.
#   undo_errors.sh <build dir>
set -u
source "$(dirname "$0")/journey_env.sh"
journey_begin undo_errors "$@"
cp "$top/resources/medium/samples/Chinolin.qvz" "$work/chinolin.qvz"
size=$(stat -c %s "$work/chinolin.qvz")
head -c $((size * 2 / 3)) "$work/chinolin.qvz" >"$work/kaputt.qvz"

qv_start "$work" chinolin.qvz
window '^Qorvanta 3.*chinolin' >/dev/null || fail "the drawing did not open"
autochem_off_closed
canvas_shot opened
mark "$(canvas_area)" step; menu s a   # Selektieren > "&Alles selektieren"
wait_for settled "$(canvas_area)" step || fail "the drawing was not shown selected"
mark "$(canvas_area)" step; xdotool key Delete
wait_for settled "$(canvas_area)" step || fail "Delete removed nothing"
canvas_shot deleted
[ "$(same_canvas opened deleted)" != 0 ] || fail "Delete removed nothing"
# The empty canvas: one colour, the background, with no trace of the erased labels.
colours=$(convert "$art/${name}_deleted_canvas.png" -format '%k' info:)
[ "$colours" = 1 ] || fail "objects are left after deleting everything ($colours colours)"
mark "$(canvas_area)" step; menu b r   # Bearbeiten > "&Rückgängig"
wait_for settled "$(canvas_area)" step || fail "the undo drew nothing"
canvas_shot undone_selected
# Back as it was before the delete: selected. F10 ("Alles deselektieren") shows it as opened,
# without a redraw of the whole canvas.
mark "$(canvas_area)" step; xdotool key F10
wait_for settled "$(canvas_area)" step || fail "F10 changed nothing"
canvas_shot undone
differ=$(same_canvas opened undone)
[ "$differ" = 0 ] || fail "after the undo the drawing differs in $differ pixels"

menu d f   # "Ö&ffnen..."
dialog=$(window '^Qorvanta Grafikdatei') || fail "no open dialog"
xdotool windowfocus --sync "$dialog" type --delay 20 kaputt.qvz
xdotool key Return
# The drawing changed (deleted and restored), so the program first asks whether to save it: no.
question_gone() { ! probe boxes | grep -q 'Geänderte Zeichnung'; }
message=""
wait_message() {
  message=$(probe boxes | grep -v '^Qorvanta Grafikdatei' | head -1)
  if grep -q 'Geänderte Zeichnung' <<<"$message"; then
    snap save_question
    xdotool windowfocus --sync "$(window '^Qorvanta_3$')" key n
    message=""
    wait_for true question_gone || fail "the question stayed"
  fi
  [ -n "$message" ]
}
wait_for -q -n 300 message
[ -n "$message" ] || fail "opening the truncated file showed no message"
echo "message: $message"
grep -q 'fehlerhaft' <<<"$message" || fail "the message does not say the file is faulty: $message"
snap message
xdotool windowfocus --sync "$(window '^Qorvanta_3$')" key Return
no_boxes() { [ -z "$(probe boxes)" ]; }
wait_for -q true no_boxes
[ -z "$(probe boxes)" ] || fail "the message stayed: $(probe boxes)"
xdotool windowfocus --sync "$main"
# The canvas repaints where the message lay; on a loaded machine that can take a few seconds.
repainted() { canvas_shot after_error; differ=$(same_canvas opened after_error); [ "$differ" = 0 ]; }
wait_for -n 300 true repainted
window '^Qorvanta 3.*chinolin' >/dev/null || fail "the caption no longer names the open drawing"
[ "$differ" = 0 ] || fail "the failed open changed the drawing in $differ pixels"
cmp -s "$work/chinolin.qvz" "$top/resources/medium/samples/Chinolin.qvz" || fail "chinolin.qvz changed"
menu d b
query=$(window '^Qorvanta: ' 2>/dev/null) && xdotool windowfocus --sync "$query" key alt+b
program_ended || fail "the program did not end"
echo "undo and errors: passed"
