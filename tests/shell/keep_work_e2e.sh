#!/usr/bin/env bash
# The real program under Xvfb, driven as a user drives it: draw a bond, save it as benzol.qvz,
# quit, start "Qorvanta.exe benzol.qvz", find "benzol" in the caption, add a bond, and closing
# asks with the exit query, whose "&Zeichnung..." button saves the drawing before the program ends.
# Runs in a Wine prefix of its own with the X11 driver.
set -u
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${QV_E2E_DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1024x768x24' bash -c 'QV_E2E_DISPLAY=$DISPLAY exec bash "$0" "$@"' "$0" "$@"
fi
# A Wine prefix of its own (no other test's wineserver ends this program), with the X11 driver.
source "$top/tests/shell/xvfb/xvfb_env.sh"
xvfb_prepare xvfb-prefix-keep-work xdotool import
export DISPLAY=$QV_E2E_DISPLAY
work_folder e2e-keep-work
program=""
trap program_stop EXIT
# A bond 60 pixels to the right, drawn with the bond tool: press, drag, release.
bond_right() {
  mark "$(canvas_area)" bond
  xdotool mousemove --window "$main" "$1" "$2" mousedown 1 mousemove --window "$main" $(($1 + 30)) "$2" \
    mousemove --window "$main" $(($1 + 60)) "$2" mouseup 1
  wait_for settled "$(canvas_area)" bond || fail "no bond drawn"
}
# The save dialog takes a name.
save_dialog_name() {
  local dialog
  dialog=$(window '^Qorvanta Grafikdatei speichern') || fail "no save dialog"
  xdotool windowfocus --sync "$dialog" type --delay 20 "$1"
  xdotool key Return
  wait_for file "$work/$1" || fail "$1 was not written"
}
menu_file() {
  xdotool windowfocus --sync "$main" key alt+d
  xdotool key "$1"   # (the menu takes the key in turn)
}

program_start || fail "the program did not start"
bond_right 300 300
menu_file u   # "Speichern &unter..."
save_dialog_name benzol.qvz
window '^Qorvanta 3.*benzol' >/dev/null || fail "the caption does not show benzol after saving"
menu_file b   # "&Beenden": nothing changed since the save, so no question
program_ended || fail "the program did not end after saving"

program_start benzol.qvz || fail "the program did not start with benzol.qvz"
window '^Qorvanta 3.*benzol' >/dev/null || fail "the caption does not show benzol after opening it"
bond_right 300 400
menu_file b
query=$(window '^Qorvanta: ') || fail "closing a changed drawing did not ask"
xdotool windowfocus --sync "$query" key alt+z   # "&Zeichnung..."
save_dialog_name benzol2.qvz
query=$(window '^Qorvanta: ') || fail "the exit query went away after saving"
xdotool windowfocus --sync "$query" key alt+b   # "Qorvanta &beenden"
program_ended || fail "the program did not end from the exit query"
[ "$(stat -c %s "$work/benzol2.qvz")" -gt "$(stat -c %s "$work/benzol.qvz")" ] || fail "the second bond was not saved"
echo "keep work: passed"
