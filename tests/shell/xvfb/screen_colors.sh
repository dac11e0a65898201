#!/usr/bin/env bash
# The screen colours dialog on a real display: under Xvfb, in a Wine prefix of its own with the
# X11 driver, the command opens SCREENCOLORS; a click into the red bar's page area makes the
# drawing preview's background redder at once; "Kalibrierung..." takes a typed width, and after OK
# twice the canvas shows the new background and its coordinates follow the new calibration.
#   screen_colors.sh <build dir>
set -euo pipefail
build=$(cd "$1" && pwd)
inside=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
display=${DISPLAY:-}
source "$here/xvfb_env.sh"
xvfb_prepare xvfb-colors-prefix xvfb-run xdotool import compare convert

inner() {
  export DISPLAY=$display
  trap 'wineserver -k 2>/dev/null || true' EXIT
  probe() { wine "$build/tests/qv_probe.exe" "$@" 2>/dev/null | tr -d '\r'; }
  shot() { import -window root "$art/$1.png"; }
  pixel() { convert "$art/$1.png" -format "%[pixel:p{$2,$3}]" info: | sed 's/srgba\?(\([0-9]*,[0-9]*,[0-9]*\).*/\1/'; }
  crop() { local s=$1; shift; set -- $*; convert "$art/$s.png" -crop "${3}x${4}+${1}+${2}" +repage "$art/$s-crop.png"; }
  differ() { compare -metric AE "$art/$1-crop.png" "$art/$2-crop.png" null: 2>&1 || true; }
  centre() { set -- $*; echo $(($1 + $3 / 2)) $(($2 + $4 / 2)); }
  click() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click 1; sleep 0.5; }
  # Waits until no visible window has that name (at most 5 s), and a moment for what lay below.
  gone() {
    for _ in $(seq 50); do
      xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || { sleep 0.5; return 0; }
      sleep 0.1
    done
    return 1
  }
  focus() { local w; w=$(xdotool search --name "$1" | head -n 1); xdotool windowfocus "$w" 2>/dev/null || true; sleep 0.3; }

  wineserver -p 2>/dev/null || true
  wine "$build/Qorvanta.exe" >/dev/null 2>&1 </dev/null &
  probe wait >/dev/null || { echo "the main window did not appear"; return 1; }
  probe close Qorvanta_3 >/dev/null || true   # the start-up splash lies over the canvas
  gone Qorvanta_3 || { echo "the splash stayed"; return 1; }
  focus Qorvanta
  sleep 0.5

  local canvas x_pane cx cy px py
  canvas=$(probe class QorvantaDrawWClass); x_pane=$(probe pane 1)
  [ -n "$canvas" ] && [ -n "$x_pane" ] || { echo "probe found no canvas"; return 1; }
  read -r cx cy cw ch <<<"$canvas"
  px=$((cx + cw / 2)); py=$((cy + ch / 2))
  xdotool mousemove "$px" "$py"; sleep 0.5
  shot colors_before; crop colors_before "$x_pane"
  local before
  before=$(pixel colors_before "$((px + 7))" "$((py + 7))")
  [ "$before" = "177,177,177" ] || { echo "canvas background before: $before"; return 1; }

  probe command 902
  local bar calibrate
  bar=$(probe item Bildschirmfarben 5506) || { echo "SCREENCOLORS did not open"; return 1; }
  focus Bildschirmfarben
  read -r bx by bw bh <<<"$bar"
  # Right of the thumb (at 177 of 255): the page area towards 255.
  click $((bx + bw - bh - 4)) $((by + bh / 2))
  shot colors_live
  # The drawing preview shows the new background at once; the canvas follows on OK.
  local live preview
  preview=$(probe item Bildschirmfarben 232)
  read -r vx vy vw vh <<<"$preview"
  live=$(pixel colors_live "$((vx + 10))" "$((vy + 10))")
  [ "$live" = "193,177,177" ] || { echo "preview background while the dialog is open: $live"; return 1; }

  calibrate=$(probe item Bildschirmfarben 5505)
  click $(centre "$calibrate")
  probe item Bildschirmkalibrierung 229 >/dev/null || { echo "KALIBRIERUNG did not open"; return 1; }
  focus Bildschirmkalibrierung
  xdotool type --delay 50 "50"
  sleep 0.3
  shot colors_calibration
  click $(centre "$(probe item Bildschirmkalibrierung 1)")
  gone Bildschirmkalibrierung || { echo "KALIBRIERUNG did not close"; return 1; }
  shot colors_calibrated
  click $(centre "$(probe item Bildschirmfarben 1)")
  gone Bildschirmfarben || { echo "SCREENCOLORS did not close"; return 1; }

  xdotool mousemove 1 1; sleep 0.3
  xdotool mousemove "$px" "$py"; sleep 0.8
  shot colors_after; crop colors_after "$x_pane"
  local after
  after=$(pixel colors_after "$((px + 7))" "$((py + 7))")
  [ "$after" = "193,177,177" ] || { echo "canvas background after OK: $after"; return 1; }
  [ "$(differ colors_after colors_before)" != 0 ] || { echo "the x pane did not follow the calibration"; return 1; }
  echo "screen colours and calibration took effect"
}
if [ "$inside" = --inside ]; then
  inner
else
  exec timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$build" --inside
fi
