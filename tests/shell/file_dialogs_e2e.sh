#!/usr/bin/env bash
# The file dialogs in the real program under Xvfb, driven as a user drives them: Setup >
# Verzeichnisse sets a drawings folder that does not exist yet (it is created); a bond is saved
# with Speichern unter, typing a comment into the dialog's comment field; then Öffnen starts in
# that folder, its comment search finds the drawing by a word of the comment, the comment field
# shows the comment, and the drawing opens. The import dialog lists .mol and .sdf files under
# MDL MOLfile and .ml2 and .mol2 files under SYBYL MOL2. Runs in a Wine prefix of its own with the
# X11 driver.
set -u
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${QV_E2E_DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1024x768x24' bash -c 'QV_E2E_DISPLAY=$DISPLAY exec bash "$0" "$@"' "$0" "$@"
fi
# A Wine prefix of its own (no other test's wineserver ends this program), with the X11 driver.
source "$top/tests/shell/xvfb/xvfb_env.sh"
xvfb_prepare xvfb-prefix-file-dialogs xdotool import
export DISPLAY=$QV_E2E_DISPLAY
work_folder e2e-file-dialogs
program=""
trap program_stop EXIT
program_start || fail "the program did not start"

# A bond.
xdotool windowfocus --sync "$main"
mark "$(canvas_area)" bond
xdotool mousemove --window "$main" 300 300 mousedown 1 mousemove --window "$main" 330 300 \
  mousemove --window "$main" 360 300 mouseup 1
wait_for settled "$(canvas_area)" bond || fail "no bond drawn"
# Setup > Verzeichnisse: the drawings field has the focus with its text selected.
xdotool key alt+u
xdotool key v   # (the menu takes the key in turn)
setup=$(window '^Qorvanta Setup') || fail "no directories dialog"
xdotool windowfocus --sync "$setup" type --delay 20 "$dir\\Zeichnungen"
xdotool key Return
wait_for true test -d "$work/Zeichnungen"
[ -d "$work/Zeichnungen" ] || fail "the drawings folder was not created"

xdotool windowfocus --sync "$main" key alt+d
xdotool key u   # "Speichern &unter..."
title='Qorvanta Grafikdatei speichern'
save=$(window "^$title") || fail "no save dialog"
xdotool windowfocus --sync "$save"
item_click "$title" 5014 || fail "no control 5014"
xdotool type --delay 20 "Aromat mit Ring"
item_click "$title" 1148 || fail "no control 1148"
xdotool type --delay 20 "benzol.qvz"
xdotool key Return
wait_for file "$work/Zeichnungen/benzol.qvz"
[ -f "$work/Zeichnungen/benzol.qvz" ] || fail "benzol.qvz was not saved into the new drawings folder"
grep -q "Aromat mit Ring" "$work/Zeichnungen/benzol.qvz" || fail "the typed comment was not saved"
printf 'x' >"$work/Zeichnungen/anderes.txt"

xdotool windowfocus --sync "$main" key alt+d
xdotool key f   # "Ö&ffnen..."
title='Qorvanta Grafikdatei öffnen'
open=$(window "^Qorvanta Grafikdatei") || fail "no open dialog"
xdotool windowfocus --sync "$open"
item_click "$title" 5002 || fail "no control 5002"
xdotool type --delay 20 "ring"
item_click "$title" 5001 || fail "no control 5001"
wait_for text "$title" 1148 benzol.qvz
[ "$(probe text "$title" 1148)" = "benzol.qvz" ] || fail "the search did not find benzol.qvz: $(probe text "$title" 1148)"
[ "$(probe text "$title" 5014)" = "Aromat mit Ring" ] || fail "the comment field shows: $(probe text "$title" 5014)"
item_click "$title" 1 || fail "no control 1"
window '^Qorvanta 3.*benzol' >/dev/null || fail "the found drawing did not open"

# Datei > Importieren in a folder of molecule files: each row of the list of types lists its own.
mkdir -p "$work/Muster"
for f in a.mol b.sdf c.ml2 d.mol2 e.hin; do printf 'x\r\n' >"$work/Muster/$f"; done
gone '^Qorvanta Grafikdatei' || fail "the open dialog stayed"
# The open menu reads the keys in their order.
xdotool windowfocus --sync "$main" key alt+d i   # "&Importieren..."
title='Molekül/Zeichnung importieren'
import=$(window "^$title\$") || fail "no import dialog"
xdotool windowfocus --sync "$import"
item_click "$title" 1148 || fail "no control 1148"
xdotool key End shift+Home type --delay 20 "$dir\\Muster"
xdotool key Return
# lists <place in the list of types> <the names it must list>
lists() {
  local r got=""
  r=$(probe item "$title" 1136) || fail "no list of file types"
  click $(centre "$r")
  xdotool key Home
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
  wait_for -q listed "$2" && { echo "row $1: $got"; return 0; }
  fail "row $1 of the import dialog lists \"$got\", not \"$2\""
}
wait_listed() { got=$(probe files "$title" | sort | xargs); [ "$got" = "$1" ]; }
lists 0 "a.mol b.sdf"
lists 5 "c.ml2 d.mol2"
lists 3 "a.mol"
probe close "$title" >/dev/null
gone "^$title\$" || fail "the import dialog stayed open"
echo "file dialogs: passed"
