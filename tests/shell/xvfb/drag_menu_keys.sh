#!/usr/bin/env bash
# A drag held while the Datei menu is opened from the keyboard, on a real display: under Xvfb, in
# a Wine prefix of its own with the X11 driver, Benzol is opened, selected whole and moved with
# Verschieben (F2) and the button held; then the Datei menu comes by Alt+D (which holds D, the key
# of the delete mode), or by Alt+B or Alt+A and the Left key from the Bearbeiten or the Ansicht
# menu, and Beenden is chosen from it. Each time the program asks before it ends, for the drag moved
# the drawing.
#   drag_menu_keys.sh <build dir>
set -euo pipefail
source "$(cd "$(dirname "$0")" && pwd)/xvfb_env.sh"
xvfb_args "$@"
xvfb_prepare xvfb-drag-menu-prefix xvfb-run xdotool import convert

inner() {
  work_folder e2e-drag-menu
  local way
  for way in alt+d alt+b,Left alt+a,Left,Left,Left; do
    cp "$top/resources/medium/samples/Benzol.qvz" "$work/benzol.qvz"
    program_start benzol.qvz || fail "the program did not start with benzol.qvz"
    read -r cx cy cw ch <<<"$(probe class QorvantaDrawWClass)"
    [ -n "$cx" ] || fail "no canvas"
    pointer_away; wait_for still "$(canvas_area)"
    shot xvfb_drag_menu_opened
    local now; now=$(canvas_box xvfb_drag_menu_opened)
    local x0 y0 w0 h0; read -r x0 y0 w0 h0 <<<"$now"
    [ "${w0:-0}" -gt 20 ] || fail "no drawing on the canvas: $now"
    probe command 323 >/dev/null   # Alles selektieren
    focus_keep "$main"
    xdotool key F2; wait_for probed child QorvantaNumWClass 2 || fail "F2 showed no numeric panel"
    local sx=$((x0 + w0 / 2)) sy=$((y0 + h0 / 2))
    press_at "$sx" "$sy"
    move_to $((sx + 20)) $((sy + 10))
    move_to $((sx + 40)) $((sy + 20))
    # The menu from the keyboard, the button still held, and Beenden (B) from it.
    local key
    for key in ${way//,/ }; do xdotool key "$key"; done
    wait_for probed client '#32768' || fail "no menu came by $way during a held drag"
    xdotool key b
    local query
    query=$(window '^Qorvanta: ' 200) || fail "Beenden from the menu opened by $way during a held drag did not ask"
    xdotool mouseup 1
    xdotool windowfocus --sync "$query" key alt+b   # "Qorvanta &beenden"
    program_ended || fail "the program did not end from the question ($way)"
    echo "$way: asked"
  done
  echo "every way into the menu during a held drag asks before Beenden"
}
xvfb_main 280
