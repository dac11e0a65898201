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
source "$top/scripts/wine-env.sh"
# A prefix of its own (no other test's wineserver ends this program), with the X11 driver.
export WINEPREFIX="$build/xvfb-prefix-keep-work"
export QV_FC_CACHE="$WINEPREFIX/xdg-cache"
export XDG_CACHE_HOME="$QV_FC_CACHE"
source "$top/scripts/wine-prefix.sh"
qv_prefix_prepare
export DISPLAY=$QV_E2E_DISPLAY
work="$build/e2e-keep-work"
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
fail() {
  echo "FAIL: $*"
  import -window root "$work/failure.png" 2>/dev/null
  xdotool search --name . getwindowname %@ 2>/dev/null | sort -u | sed 's/^/  window: /'
  exit 1
}
# The first window whose name matches, within about ten seconds.
window() {
  local w
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    if [ -n "$w" ]; then echo "$w"; return 0; fi
    sleep 0.1
  done
  return 1
}
ended() {
  for _ in $(seq 100); do
    kill -0 "$program" 2>/dev/null || { program=""; return 0; }
    sleep 0.1
  done
  return 1
}
start() {
  (cd "$work" && exec wine Qorvanta.exe "$@" >/dev/null 2>&1) &
  program=$!
  main=$(window '^Qorvanta 3') || fail "the main window did not appear"
  # Started without a drawing, the program shows its splash first: Escape closes it.
  if [ $# -eq 0 ]; then
    local splash=""
    for _ in $(seq 50); do
      splash=$(xdotool search --onlyvisible --name '^Qorvanta_3$' 2>/dev/null | head -1)
      [ -n "$splash" ] && break
      sleep 0.1
    done
    if [ -n "$splash" ]; then
      xdotool windowfocus --sync "$splash" key Escape 2>/dev/null
      for _ in $(seq 50); do xdotool search --onlyvisible --name '^Qorvanta_3$' >/dev/null 2>&1 || break; sleep 0.1; done
    fi
  fi
  # AutoChem comes on at start (the default settings ask for it) and opens its compass, which
  # takes the focus: the keys of the menus go to the main window once it is there.
  for _ in $(seq 50); do xdotool search --onlyvisible --name 'AutoChem' >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 0.3
  xdotool windowfocus --sync "$main"
}
# A bond drawn with the bond tool: press, drag, release on the canvas.
bond() {
  xdotool mousemove --window "$main" "$1" "$2" mousedown 1 mousemove --window "$main" $(($1 + 30)) "$2" \
    mousemove --window "$main" $(($1 + 60)) "$2" mouseup 1
  sleep 0.3
}
# The save dialog takes a name.
save_as() {
  local dialog
  dialog=$(window '^Qorvanta Grafikdatei speichern') || fail "no save dialog"
  xdotool windowfocus --sync "$dialog" type --delay 20 "$1"
  xdotool key Return
  for _ in $(seq 50); do [ -f "$work/$1" ] && return 0; sleep 0.1; done
  fail "$1 was not written"
}
menu_file() {
  xdotool windowfocus --sync "$main" key alt+d
  sleep 0.3
  xdotool key "$1"
}

start
bond 300 300
menu_file u   # "Speichern &unter..."
save_as benzol.qvz
window '^Qorvanta 3.*benzol' >/dev/null || fail "the caption does not show benzol after saving"
menu_file b   # "&Beenden": nothing changed since the save, so no question
ended || fail "the program did not end after saving"

start benzol.qvz
window '^Qorvanta 3.*benzol' >/dev/null || fail "the caption does not show benzol after opening it"
bond 300 400
menu_file b
query=$(window '^Qorvanta: ') || fail "closing a changed drawing did not ask"
xdotool windowfocus --sync "$query" key alt+z   # "&Zeichnung..."
save_as benzol2.qvz
query=$(window '^Qorvanta: ') || fail "the exit query went away after saving"
xdotool windowfocus --sync "$query" key alt+b   # "Qorvanta &beenden"
ended || fail "the program did not end from the exit query"
[ "$(stat -c %s "$work/benzol2.qvz")" -gt "$(stat -c %s "$work/benzol.qvz")" ] || fail "the second bond was not saved"
echo "keep work: passed"
