#!/usr/bin/env bash
# Journey "exchange": a real SD file written by another program (the corpus of ligands) comes in
# through Datei > Importieren and its file dialog; Datei > Exportieren writes it as MDL MOLfile,
# SYBYL MOL2, Alchemy and HyperChem, each chosen in the dialog's list of file types; Open Babel
# reads every export back with the same numbers of atoms and bonds and the same formula as it
# reads the original. Then a new drawing: a benzene ring drawn with the ring palette's six-ring and
# "Arom" leaves as MDL MOLfile and SYBYL MOL2, and Open Babel reads benzene's aromatic SMILES back.
#   exchange.sh <build dir>
set -u
source "$(dirname "$0")/journey_env.sh"
journey_begin exchange "$@"
# One ligand of the corpus, kept beside the journeys.
ligand=${QV_JOURNEY_LIGAND:-$top/tests/journeys/files/1bk0_acv.sdf}
[ -f "$ligand" ] || fail "no ligand file $ligand"
command -v obabel >/dev/null || fail "missing obabel (scripts/setup.sh installs it)"
cp "$ligand" "$work/ligand.sdf"
# "name atoms bonds formula" of the first molecule of a file as Open Babel reads it.
babel() { obabel "-i$1" "$2" -l 1 -otxt --append "atoms bonds formula" 2>/dev/null | awk '{ print $(NF-2), $(NF-1), $NF }'; }
original=$(babel sdf "$work/ligand.sdf")
[ -n "$original" ] || fail "Open Babel does not read $ligand"

qv_start "$work"
autochem_off_closed
menu d i   # "&Importieren..."
title='Molekül/Zeichnung importieren'
dialog=$(window "^$title\$") || fail "no import dialog"
xdotool windowfocus --sync "$dialog" type --delay 20 ligand.sdf
xdotool key Return
gone "^$title\$" || fail "the import dialog stayed open"
window '^Qorvanta 3.*ligand' >/dev/null || fail "the caption does not name the imported file"
xdotool windowfocus --sync "$main"
canvas_shot imported
read -r _ _ iw ih <<<"$(canvas_box "${name}_imported")"
[ "${iw:-0}" -gt 50 ] && [ "${ih:-0}" -gt 50 ] || fail "the imported molecule is not drawn"

# export <place in the list of types> <file name>
export_as() {
  menu d e   # "&Exportieren..."
  local title='Molekül/Zeichnung exportieren' dialog x y w h
  dialog=$(window "^$title\$") || fail "no export dialog"
  xdotool windowfocus --sync "$dialog"
  read -r x y w h <<<"$(probe item "$title" 1136)"
  [ -n "${h:-}" ] || fail "no list of file types"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1   # (the dialog takes its keys in turn)
  xdotool key Home; local k
  for k in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
  read -r x y w h <<<"$(probe item "$title" 1148)"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  xdotool key End shift+Home BackSpace
  xdotool type --delay 20 "$2"
  snap "export_$2"
  xdotool key Return
  wait_for file "$work/$2" || fail "$2 was not written"
  gone "^$title\$" || fail "the export dialog stayed open"
  focus_keep "$main" || true
}
# The list: WMF, MDL MOLfile, HyperChem, Alchemy, SYBYL MOL, SYBYL MOL2.
export_as 1 ligand_mdl.mol
export_as 5 ligand.ml2
export_as 3 ligand_alc.mol
export_as 2 ligand.hin
for pair in "mol ligand_mdl.mol" "mol2 ligand.ml2" "alc ligand_alc.mol" "hin ligand.hin"; do
  read -r code file <<<"$pair"
  got=$(babel "$code" "$work/$file")
  [ "$got" = "$original" ] || fail "Open Babel reads $file as \"$got\", the original as \"$original\""
  echo "$file: $got"
done

# Datei > Neu, the imported ligand not kept; then "Arom" and the six-ring, and the ring's first
# side drawn on the canvas.
menu d n   # "&Neu"
if window '^Qorvanta_3$' 30 >/dev/null; then
  item_click Qorvanta_3 7 || fail "no button Nein in the question"   # IDNO
  gone '^Qorvanta_3$' || fail "the question stayed"
fi
xdotool windowfocus --sync "$main"
button 900 || fail "no button Arom"   # stays down for the rings to come
button 403 || fail "no six-ring button"
drag $((cx + 300)) $((cy + 150)) $((cx + 360)) $((cy + 150))
canvas_shot benzene
read -r _ _ bw bh <<<"$(canvas_box "${name}_benzene")"
[ "${bw:-0}" -gt 40 ] && [ "${bh:-0}" -gt 40 ] || fail "no ring drawn"
export_as 1 benzol.mol
export_as 5 benzol.ml2
aromatic=$(obabel -:c1ccccc1 -ocan 2>/dev/null | awk '{ print $1 }')
for pair in "mol benzol.mol" "mol2 benzol.ml2"; do
  read -r code file <<<"$pair"
  got=$(obabel "-i$code" "$work/$file" -ocan 2>/dev/null | awk '{ print $1 }')
  [ "$got" = "$aromatic" ] || fail "Open Babel reads $file as \"$got\", not as benzene $aromatic"
  echo "$file: $got"
done
menu d b
query=$(window '^Qorvanta: ' 2>/dev/null) && xdotool windowfocus --sync "$query" key alt+b
program_ended || fail "the program did not end"
echo "exchange: passed"
