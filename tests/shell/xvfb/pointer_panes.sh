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

  # Each step: move, then wait until the panes show something else and hold still (at most 20 s).
  step() {   # name, pane rectangle, x, y
    local name=$1 rect=$2 x=$3 y=$4
    mark "$rect" pane
    xdotool mousemove "$x" "$y"
    wait_for settled "$rect" pane || { echo "$name: the pane at $rect did not change"; return 1; }
    shot "$name"
  }

  local message x_pane bond canvas
  message=$(probe pane 0); x_pane=$(probe pane 1)
  bond=$(probe control 202); canvas=$(probe class QorvantaDrawWClass)
  [ -n "$message" ] && [ -n "$x_pane" ] && [ -n "$bond" ] && [ -n "$canvas" ] || { echo "probe found nothing"; return 1; }
  read -r bx by bw bh <<<"$bond"
  read -r cx cy cw ch <<<"$canvas"
  # Start with the pointer over the bar's edge, away from every button.
  pointer_away; wait_for still "$message"
  shot xvfb_start
  step xvfb_bond_hint "$message" $((bx + bw / 2)) $((by + bh / 2))
  # The x and y panes side by side.
  local y_pane coordinates
  y_pane=$(probe pane 2)
  coordinates="$(cut -d' ' -f1-2 <<<"$x_pane") $(( $(cut -d' ' -f1 <<<"$y_pane") + $(cut -d' ' -f3 <<<"$y_pane") - $(cut -d' ' -f1 <<<"$x_pane") )) $(cut -d' ' -f4 <<<"$x_pane")"
  step xvfb_canvas_first "$coordinates" $((cx + cw / 3)) $((cy + ch / 3))
  step xvfb_canvas_second "$coordinates" $((cx + 2 * cw / 3)) $((cy + 2 * ch / 3))
  # The x pane and the y pane follow.
  crop xvfb_canvas_first "$x_pane"; crop xvfb_canvas_second "$x_pane"
  [ "$(differ xvfb_canvas_second xvfb_canvas_first)" != 0 ] || { echo "the x pane did not change"; return 1; }
  crop xvfb_canvas_first "$y_pane"; crop xvfb_canvas_second "$y_pane"
  [ "$(differ xvfb_canvas_second xvfb_canvas_first)" != 0 ] || { echo "the y pane did not change"; return 1; }
  echo "panes followed the pointer"
}
xvfb_main 280
