#!/usr/bin/env bash
# Keys on a real display: under Xvfb, in a Wine prefix of its own with the X11 driver, two bonds
# are drawn, D is held while one of them is clicked at its middle (it goes, the other stays), then
# Q presses the quick-mode button and Esc ends. Screenshots are kept in the artefacts folder.
#   keys_delete.sh <build dir>
set -euo pipefail
source "$(cd "$(dirname "$0")" && pwd)/xvfb_env.sh"
xvfb_args "$@"
xvfb_prepare xvfb-keys-prefix xvfb-run xdotool import compare

# Everything below runs inside the X server's lifetime (the script calls itself under xvfb-run).
inner() {
  program_start || return 1
  autochem_off || return 1

  local canvas quick
  canvas=$(probe class QorvantaDrawWClass); quick=$(probe control 1003)
  [ -n "$canvas" ] && [ -n "$quick" ] || { echo "probe found nothing"; return 1; }
  read -r cx cy cw ch <<<"$canvas"
  local ax=$((cx + cw / 4)) ay=$((cy + ch / 3)) bx=$((cx + cw / 2)) by=$((cy + 2 * ch / 3))
  bond "$ax" "$ay" $((ax + 120)) "$ay"
  bond "$bx" "$by" $((bx + 120)) "$by"
  pointer_away; wait_for still "$canvas"
  local first="$((ax + 40)) $((ay - 10)) 40 20" second="$((bx + 40)) $((by - 10)) 40 20"
  shot xvfb_keys_bonds; crop xvfb_keys_bonds "$first"; cp "$art/xvfb_keys_bonds-crop.png" "$art/xvfb_keys_first-crop.png"
  crop xvfb_keys_bonds "$second"; cp "$art/xvfb_keys_bonds-crop.png" "$art/xvfb_keys_second-crop.png"
  convert "$art/xvfb_keys_first-crop.png" -fill white -colorize 100 "$art/xvfb_keys_blank-crop.png"
  [ "$(differ xvfb_keys_first xvfb_keys_blank)" != 0 ] || { echo "the first bond was not drawn"; return 1; }
  # Hold D, click the first bond at its middle, let D go.
  xdotool mousemove $((ax + 60)) "$ay"
  xdotool keydown d; mark "$canvas" delete
  xdotool click 1; wait_for settled "$canvas" delete   # (D is asked for while the click is handled)
  xdotool keyup d
  pointer_away; wait_for still "$canvas"
  shot xvfb_keys_deleted
  crop xvfb_keys_deleted "$first"; cp "$art/xvfb_keys_deleted-crop.png" "$art/xvfb_keys_gone-crop.png"
  crop xvfb_keys_deleted "$second"; cp "$art/xvfb_keys_deleted-crop.png" "$art/xvfb_keys_kept-crop.png"
  [ "$(differ xvfb_keys_gone xvfb_keys_first)" != 0 ] || { echo "the clicked bond is still there"; return 1; }
  [ "$(differ xvfb_keys_kept xvfb_keys_second)" = 0 ] || { echo "the other bond changed"; return 1; }
  # Q: the quick-mode button is drawn pressed.
  crop xvfb_keys_deleted "$quick"; cp "$art/xvfb_keys_deleted-crop.png" "$art/xvfb_keys_up-crop.png"
  mark "$quick" quick; xdotool key q; wait_for settled "$quick" quick
  shot xvfb_keys_quick; crop xvfb_keys_quick "$quick"
  [ "$(differ xvfb_keys_quick xvfb_keys_up)" != 0 ] || { echo "Q did not press the quick button"; return 1; }
  xdotool key Escape
  echo "D deleted the clicked bond, Q pressed the quick button"
}
xvfb_main 280
