# Sourced by the journeys: each runs the real programs under Xvfb (a display of its own through
# xvfb-run -a), in a fresh Wine prefix of its own with Wine's X11 driver, in a work folder
# build/journeys/<name>, and keeps its screenshots in build/artefacts/journeys/.
#   journey_begin <name> <build dir> [--inside]      (re-runs the script under xvfb-run)
# Then: probe, shot, fail, window, gone, qv_start, qv_ended, menu, canvas_box, canvas_shot.

journey_begin() {
  name=$1
  build=$(cd "$2" && pwd)
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  if [ "${3:-}" != --inside ]; then
    exec timeout "${QV_JOURNEY_TIMEOUT:-280}" xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$build" --inside
  fi
  local display=$DISPLAY
  source "$top/tests/shell/xvfb/xvfb_env.sh"
  # Fresh for every run: made anew from the template (hard links, about a second).
  rm -rf "$build/journey-prefix-$name"
  xvfb_prepare "journey-prefix-$name" xdotool import convert compare cmp >/dev/null
  export DISPLAY=$display
  shots="$build/artefacts/journeys"
  mkdir -p "$shots"
  rm -f "$shots/${name}_"*.png
  work="$build/journeys/$name"
  rm -rf "$work"
  mkdir -p "$work"
  wine_work="Z:$(echo "$work" | tr / '\\')"
  program=""
  trap journey_end EXIT
  wineserver -p 2>/dev/null || true
}

journey_end() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  wineserver -k 2>/dev/null || true
}

probe() { wine "$build/tests/qv_probe.exe" "$@" 2>/dev/null | tr -d '\r' | iconv -f CP1252 -t UTF-8; }
# shot <label>: the whole screen into the artefacts as <journey>_<label>.png.
shot() { import -window root "$shots/${name}_$1.png"; }
fail() {
  echo "FAIL ($name): $*"
  shot failure 2>/dev/null
  xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | sort -u | sed 's/^/  window: /'
  probe boxes | sed 's/^/  dialog: /'
  exit 1
}
# window <regex>: the first shown window whose name matches, within about ten seconds.
window() {
  local w
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    if [ -n "$w" ]; then echo "$w"; return 0; fi
    sleep 0.1
  done
  return 1
}
# gone <regex>: waits (five seconds at most) until no shown window matches.
gone() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# qv_start <exe folder> [arguments]: starts Qorvanta.exe of that folder (its working folder too),
# closes the start-up splash, waits for the AutoChem compass that opens at start and gives the
# main window ($main) the keyboard focus.
qv_start() {
  qv_launch "$@"
  shift
  qv_ready $#
}
# qv_launch <exe folder> [arguments]: only starts it and waits for the main window ($main).
qv_launch() {
  local folder=$1
  shift
  (cd "$folder" && exec wine Qorvanta.exe "$@" >/dev/null 2>&1 </dev/null) &
  program=$!
  main=$(window '^Qorvanta 3') || fail "the main window did not appear"
}
# qv_ready <number of arguments>: what qv_start does after the launch (no splash with a drawing).
qv_ready() {
  if [ "$1" -eq 0 ]; then
    local splash=""
    for _ in $(seq 50); do
      splash=$(xdotool search --onlyvisible --name '^Qorvanta_3$' 2>/dev/null | head -1)
      [ -n "$splash" ] && break
      sleep 0.1
    done
    if [ -n "$splash" ]; then
      xdotool windowfocus --sync "$splash" key Escape 2>/dev/null
      gone '^Qorvanta_3$' || true
    fi
  fi
  for _ in $(seq 50); do xdotool search --onlyvisible --name 'AutoChem' >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 0.3
  xdotool windowfocus --sync "$main"
  read -r cx cy cw ch <<<"$(probe class QorvantaDrawWClass)"
  [ -n "${ch:-}" ] || fail "no canvas"
}
# qv_ended: waits (ten seconds at most) until the program has ended.
qv_ended() {
  for _ in $(seq 100); do
    kill -0 "$program" 2>/dev/null || { program=""; return 0; }
    sleep 0.1
  done
  return 1
}
# menu <menu letter> <item letter>...: a menu command by its access keys.
menu() {
  xdotool windowfocus --sync "$main" key "alt+$1"
  sleep 0.3
  shift
  local k
  for k in "$@"; do xdotool key "$k"; sleep 0.2; done
}
# canvas_shot <label>: the screen and, beside it, the canvas alone without its scroll bars (whose
# thumbs follow the scroll range; 17 pixels wide here) as <journey>_<label>_canvas.png, with the
# pointer parked outside.
canvas_shot() {
  xdotool mousemove 1 1
  sleep 0.4
  shot "$1"
  convert "$shots/${name}_$1.png" -crop "$((cw - 18))x$((ch - 18))+${cx}+${cy}" +repage "$shots/${name}_$1_canvas.png"
}
# same_canvas <label> <label>: the number of pixels in which two canvas shots differ.
same_canvas() {
  compare -metric AE "$shots/${name}_$1_canvas.png" "$shots/${name}_$2_canvas.png" null: 2>&1
}
# canvas_box <label>: "x y w h" (screen pixels) of what is drawn on the canvas of that shot.
canvas_box() {
  convert "$shots/${name}_$1_canvas.png" -shave 10x10 -colorspace gray -threshold 40% -format '%@' info: |
    sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\3 \4 \1 \2/' |
    awk -v x="$cx" -v y="$cy" '{ print $1 + x + 10, $2 + y + 10, $3, $4 }'
}
# drag x1 y1 x2 y2: press, move in two steps and release with the left button (screen pixels).
drag() {
  xdotool mousemove "$1" "$2"; sleep 0.2
  xdotool mousedown 1; sleep 0.2
  xdotool mousemove $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )); sleep 0.2
  xdotool mousemove "$3" "$4"; sleep 0.2
  xdotool mouseup 1; sleep 0.5
}
# click_control <id> [button]: a click into the middle of the main window's control of that id.
click_control() {
  local x y w h
  read -r x y w h <<<"$(probe control "$1")"
  [ -n "${h:-}" ] || fail "no control $1"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click "${2:-1}"
  sleep 0.4
}
# autochem_off: the AutoChem button of the shortcut bar switches AutoChem (on at start) off,
# which closes its compass.
autochem_off() {
  click_control 1005
  gone 'AutoChem' || fail "the AutoChem compass stayed open"
  xdotool windowfocus --sync "$main"
  sleep 0.3
}
# qv_settings <folder>: a Qorvanta.ini there whose working directories are that folder.
qv_settings() {
  local dir
  dir="Z:$(echo "$1" | tr / '\\')"
  printf '[Paths]\r\nGraphicPath=%s\r\nLibraryPath=%s\r\nTemplatePath=%s\r\n' "$dir" "$dir" "$dir" >"$1/Qorvanta.ini"
}
