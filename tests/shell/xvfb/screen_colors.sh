#!/usr/bin/env bash
# The screen colours dialog on a real display: under Xvfb, in a Wine prefix of its own with the
# X11 driver, the command opens SCREENCOLORS; a click into the red bar's page area makes the
# drawing preview's background redder at once, and the blue part's value reads light on its blue;
# "Kalibrierung..." takes a typed width, and after OK twice the canvas shows the new background and
# its coordinates follow the new calibration.
#   screen_colors.sh <build dir>
set -euo pipefail
source "$(cd "$(dirname "$0")" && pwd)/xvfb_env.sh"
xvfb_args "$@"
xvfb_prepare xvfb-colors-prefix xvfb-run xdotool import compare convert

inner() {
  program_start || return 1

  local canvas x_pane cx cy px py
  canvas=$(probe class QorvantaDrawWClass); x_pane=$(probe pane 1)
  [ -n "$canvas" ] && [ -n "$x_pane" ] || { echo "probe found no canvas"; return 1; }
  read -r cx cy cw ch <<<"$canvas"
  px=$((cx + cw / 2)); py=$((cy + ch / 2))
  point_at "$px" "$py"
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
  mark "$(probe item Bildschirmfarben 232)" live; click $((bx + bw - bh - 4)) $((by + bh / 2))
  wait_for settled "$(probe item Bildschirmfarben 232)" live; shot colors_live
  # The drawing preview shows the new background at once; the canvas follows on OK.
  local live preview
  preview=$(probe item Bildschirmfarben 232)
  read -r vx vy vw vh <<<"$preview"
  live=$(pixel colors_live "$((vx + 10))" "$((vy + 10))")
  [ "$live" = "193,177,177" ] || { echo "preview background while the dialog is open: $live"; return 1; }
  # The blue part's value stands out from its blue: light text, which has red in it.
  crop colors_live "$(probe item Bildschirmfarben 215)"
  local light
  light=$(convert "$art/colors_live-crop.png" -channel R -separate -threshold 60% -format '%[fx:mean]' info:)
  [ "$light" != 0 ] || { echo "the blue value is not readable on its blue"; return 1; }

  calibrate=$(probe item Bildschirmfarben 5505)
  click $(centre "$calibrate")
  probe item Bildschirmkalibrierung 229 >/dev/null || { echo "KALIBRIERUNG did not open"; return 1; }
  focus Bildschirmkalibrierung
  # (The field's caret blinks, so it is its text that tells the typing has arrived.)
  typed() { [[ "$(probe text Bildschirmkalibrierung 229)" == *50 ]]; }
  xdotool type --delay 50 "50"
  wait_for true typed || { echo "the calibration field did not take 50"; return 1; }
  calm "$(probe item Bildschirmkalibrierung 229)"; shot colors_calibration
  item_click Bildschirmkalibrierung 1
  gone Bildschirmkalibrierung || { echo "KALIBRIERUNG did not close"; return 1; }
  shot colors_calibrated
  item_click Bildschirmfarben 1
  gone Bildschirmfarben || { echo "SCREENCOLORS did not close"; return 1; }

  point_at 1 1
  point_at "$px" "$py"
  shot colors_after; crop colors_after "$x_pane"
  local after
  after=$(pixel colors_after "$((px + 7))" "$((py + 7))")
  [ "$after" = "193,177,177" ] || { echo "canvas background after OK: $after"; return 1; }
  [ "$(differ colors_after colors_before)" != 0 ] || { echo "the x pane did not follow the calibration"; return 1; }
  echo "screen colours and calibration took effect"
}
xvfb_main 280
