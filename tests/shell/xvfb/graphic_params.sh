#!/usr/bin/env bash
# The start-up splash and the graphic parameter dialog on a real display: under Xvfb, in the
# display tests' Wine prefix, the splash closes by itself; then the user types a line width out of range and Tab (one range box, answered), then 0.5, picks a
# colour in the chooser and confirms with OK; opened again, the dialog shows the width and the
# picked colour. Screenshots are kept in the artefacts folder.
#   graphic_params.sh <build dir>
set -euo pipefail
source "$(cd "$(dirname "$0")" && pwd)/xvfb_env.sh"
xvfb_args "$@"
xvfb_prepare xvfb-prefix xvfb-run xdotool import convert

inner() {
  wineserver -p 2>/dev/null || true
  WINEDEBUG=${QV_PROGRAM_DEBUG:--all} wine "$build/Qorvanta.exe" >/dev/null 2>"$art/params_stderr.txt" </dev/null &
  probe wait >/dev/null || { echo "the main window did not appear within 90 s"; return 1; }
  # The start-up splash shows over the canvas and closes by itself after about five seconds.
  local splash
  splash=$(probe dialog Qorvanta_3) || { echo "no splash at start"; return 1; }
  calm "$splash"
  shot xvfb_splash
  wait_for -n 300 dialogs Qorvanta_3 0 || { echo "the splash did not close by itself"; return 1; }
  probe command 603
  probe dialog Grafikparameter >/dev/null || { echo "the dialog did not open"; return 1; }
  focus Grafikparameter
  xdotool type --delay 50 200; xdotool key Tab; wait_for dialogs Qorvanta_3 1 && calm "$(probe dialog Qorvanta_3)"
  shot xvfb_params_range
  local boxes
  boxes=$(probe count Qorvanta_3)
  [ "$boxes" = 1 ] || { echo "expected one range box, saw $boxes"; return 1; }
  focus Qorvanta_3
  xdotool key Return; wait_for dialogs Qorvanta_3 0; wait_for focus 1301   # (the refused width again)
  [ "$(probe count Qorvanta_3)" = 0 ] || { echo "a second box followed the answer"; return 1; }
  focus Grafikparameter
  xdotool type --delay 50 0.5; xdotool key Tab; wait_for focus_not 1301   # (a box would take the focus)
  [ "$(probe count Qorvanta_3)" = 0 ] || { echo "0.5 was refused"; return 1; }
  # The colour: the chooser opens by its button; the cell of colour 23 (row 3, column 2).
  item_click Grafikparameter 1302
  wait_for probed client QorvantaFarbWClass || { echo "no chooser"; return 1; }
  local cx cy cw ch
  read -r cx cy cw ch <<<"$(probe client QorvantaFarbWClass)" || { echo "no chooser"; return 1; }
  wait_for still "$cx $cy $cw $ch"
  local m=$((cw / 20))
  local px=$((cx + m + (cw - 2 * m + 1) * 5 / 14)) py=$((cy + m + (ch - 2 * m - 24) * 9 / 52))
  mark "$cx $cy $cw $ch" cell; click "$px" "$py"; wait_for settled "$cx $cy $cw $ch" cell
  shot xvfb_params_chooser
  local cell
  cell=$(pixel xvfb_params_chooser "$px" "$py")
  # Without a window manager X gives the dialog the focus back only when asked.
  focus Grafikparameter
  item_click Grafikparameter 1
  # Wine's X11 driver waits up to 2 s for a window manager to withdraw the chooser it hides.
  wait_for -n 300 dialogs Grafikparameter 0 || { shot xvfb_params_ok; echo "OK did not close the dialog"; return 1; }
  # Opened again: the committed width and colour.
  probe command 603
  probe dialog Grafikparameter >/dev/null || { echo "the dialog did not open again"; return 1; }
  # The sample shows the colour a moment after the dialog opens (the dialog's timer).
  sampled() { shot xvfb_params_again; [ "$(pixel xvfb_params_again $(centre "$(probe item Grafikparameter 1303)"))" = "$cell" ]; }
  wait_for true sampled
  local width
  width=$(probe text Grafikparameter 1301)
  shot xvfb_params_again
  local sample
  sample=$(pixel xvfb_params_again $(centre "$(probe item Grafikparameter 1303)"))
  probe close Grafikparameter >/dev/null || true
  [ "$width" = 0.5 ] || { echo "width shows '$width'"; return 1; }
  [ "$sample" = "$cell" ] || { echo "sample $sample, picked cell $cell"; return 1; }
  echo "width 0.5 and colour $cell committed"
}
xvfb_main 280
