#!/usr/bin/env bash
# The file dialogs in the real program under Xvfb, driven as a user drives them: Setup >
# Verzeichnisse sets a drawings folder that does not exist yet (it is created); a bond is saved
# with Speichern unter, typing a comment into the dialog's comment field; then Öffnen starts in
# that folder, its comment search finds the drawing by a word of the comment, the comment field
# shows the comment, and the drawing opens. Runs in a Wine prefix of its own with the X11 driver.
set -u
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${QV_E2E_DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1024x768x24' bash -c 'QV_E2E_DISPLAY=$DISPLAY exec bash "$0" "$@"' "$0" "$@"
fi
source "$top/scripts/wine-env.sh"
export WINEPREFIX="$build/xvfb-prefix-file-dialogs"
export QV_FC_CACHE="$WINEPREFIX/xdg-cache"
export XDG_CACHE_HOME="$QV_FC_CACHE"
source "$top/scripts/wine-prefix.sh"
qv_prefix_prepare
export DISPLAY=$QV_E2E_DISPLAY
work="$build/e2e-file-dialogs"
rm -rf "$work"
mkdir -p "$work"
cp "$build/Qorvanta.exe" "$work/"
dir="Z:$(echo "$work" | tr / '\\')"
printf '[Paths]\r\nGraphicPath=%s\r\nLibraryPath=%s\r\nTemplatePath=%s\r\n' "$dir" "$dir" "$dir" >"$work/Qorvanta.ini"
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  wineserver -k 2>/dev/null
}
trap cleanup EXIT
probe() { wine "$build/tests/qv_probe.exe" "$@" 2>/dev/null | tr -d '\r'; }
fail() {
  echo "FAIL: $*"
  import -window root "$work/failure.png" 2>/dev/null
  xdotool search --name . getwindowname %@ 2>/dev/null | sort -u | sed 's/^/  window: /'
  exit 1
}
window() {
  local w
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    if [ -n "$w" ]; then echo "$w"; return 0; fi
    sleep 0.1
  done
  return 1
}
# A click into the middle of control id of the window titled $1.
click() {
  local x y w h
  read -r x y w h <<<"$(probe item "$1" "$2")"
  [ -n "${h:-}" ] || fail "no control $2 in \"$1\""
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  sleep 0.3
}

(cd "$work" && exec wine Qorvanta.exe >/dev/null 2>&1) &
program=$!
main=$(window '^Qorvanta 3') || fail "the main window did not appear"
# Started without a drawing, the program shows its splash first: Escape closes it.
splash=""
for _ in $(seq 50); do
  splash=$(xdotool search --onlyvisible --name '^Qorvanta_3$' 2>/dev/null | head -1)
  [ -n "$splash" ] && break
  sleep 0.1
done
if [ -n "$splash" ]; then
  xdotool windowfocus --sync "$splash" key Escape 2>/dev/null
  for _ in $(seq 50); do xdotool search --onlyvisible --name '^Qorvanta_3$' >/dev/null 2>&1 || break; sleep 0.1; done
fi

# AutoChem comes on at start (the default settings ask for it) and opens its compass, which
# takes the focus: the keys of the menus go to the main window once it is there.
for _ in $(seq 50); do xdotool search --onlyvisible --name 'AutoChem' >/dev/null 2>&1 && break; sleep 0.1; done
sleep 0.3

# A bond.
xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 300 300 mousedown 1 mousemove --window "$main" 330 300 \
  mousemove --window "$main" 360 300 mouseup 1
sleep 0.3
# Setup > Verzeichnisse: the drawings field has the focus with its text selected.
xdotool key alt+u
sleep 0.3
xdotool key v
setup=$(window '^Qorvanta Setup') || fail "no directories dialog"
xdotool windowfocus --sync "$setup" type --delay 20 "$dir\\Zeichnungen"
xdotool key Return
sleep 0.5
[ -d "$work/Zeichnungen" ] || fail "the drawings folder was not created"

xdotool windowfocus --sync "$main" key alt+d
sleep 0.3
xdotool key u   # "Speichern &unter..."
title='Qorvanta Grafikdatei speichern'
save=$(window "^$title") || fail "no save dialog"
xdotool windowfocus --sync "$save"
click "$title" 5014
xdotool type --delay 20 "Aromat mit Ring"
click "$title" 1148
xdotool type --delay 20 "benzol.qvz"
xdotool key Return
for _ in $(seq 50); do [ -f "$work/Zeichnungen/benzol.qvz" ] && break; sleep 0.1; done
[ -f "$work/Zeichnungen/benzol.qvz" ] || fail "benzol.qvz was not saved into the new drawings folder"
grep -q "Aromat mit Ring" "$work/Zeichnungen/benzol.qvz" || fail "the typed comment was not saved"
printf 'x' >"$work/Zeichnungen/anderes.txt"

xdotool windowfocus --sync "$main" key alt+d
sleep 0.3
xdotool key f   # "Ö&ffnen..."
title='Qorvanta Grafikdatei öffnen'
open=$(window "^Qorvanta Grafikdatei") || fail "no open dialog"
xdotool windowfocus --sync "$open"
click "$title" 5002
xdotool type --delay 20 "ring"
click "$title" 5001
sleep 0.3
[ "$(probe text "$title" 1148)" = "benzol.qvz" ] || fail "the search did not find benzol.qvz: $(probe text "$title" 1148)"
[ "$(probe text "$title" 5014)" = "Aromat mit Ring" ] || fail "the comment field shows: $(probe text "$title" 5014)"
click "$title" 1
window '^Qorvanta 3.*benzol' >/dev/null || fail "the found drawing did not open"
echo "file dialogs: passed"
