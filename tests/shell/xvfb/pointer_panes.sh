#!/usr/bin/env bash
# The program on a real display: under Xvfb, in a Wine prefix of its own with the X11 driver,
# the pointer is moved over a bond button (the message pane shows its hint) and over two canvas
# points (the coordinate panes follow). Screenshots are kept in the artefacts folder.
#   pointer_panes.sh <build dir>
set -euo pipefail
source "$(cd "$(dirname "$0")" && pwd)/xvfb_env.sh"
xvfb_args "$@"
xvfb_prepare xvfb-prefix xvfb-run xdotool import compare

# Everything below runs inside the X server's lifetime (the script calls itself under xvfb-run).
inner() {
  program_start || return 1

  # Each step: move, then wait until the pane shows something else (at most 5 s).
  step() {   # name, pane rectangle, x, y, before-shot
    local name=$1 rect=$2 x=$3 y=$4 before=$5
    xdotool mousemove "$x" "$y"
    for _ in $(seq 50); do
      sleep 0.1
      shot "$name"; crop "$name" "$rect"
      crop "$before" "$rect"
      if [ "$(differ "$name" "$before")" != 0 ]; then return 0; fi
    done
    echo "$name: the pane at $rect did not change"; return 1
  }

  local message x_pane bond canvas
  message=$(probe pane 0); x_pane=$(probe pane 1)
  bond=$(probe control 202); canvas=$(probe class QorvantaDrawWClass)
  [ -n "$message" ] && [ -n "$x_pane" ] && [ -n "$bond" ] && [ -n "$canvas" ] || { echo "probe found nothing"; return 1; }
  read -r bx by bw bh <<<"$bond"
  read -r cx cy cw ch <<<"$canvas"
  # Start with the pointer over the bar's edge, away from every button.
  xdotool mousemove 1 1; sleep 0.3
  shot xvfb_start
  step xvfb_bond_hint "$message" $((bx + bw / 2)) $((by + bh / 2)) xvfb_start
  xdotool mousemove $((cx + cw / 3)) $((cy + ch / 3)); sleep 0.5
  shot xvfb_canvas_first
  step xvfb_canvas_second "$x_pane" $((cx + 2 * cw / 3)) $((cy + 2 * ch / 3)) xvfb_canvas_first
  # The y pane follows too.
  local y_pane
  y_pane=$(probe pane 2)
  crop xvfb_canvas_first "$y_pane"; crop xvfb_canvas_second "$y_pane"
  [ "$(differ xvfb_canvas_second xvfb_canvas_first)" != 0 ] || { echo "the y pane did not change"; return 1; }
  echo "panes followed the pointer"
}
xvfb_main 200
