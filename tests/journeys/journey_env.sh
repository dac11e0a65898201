# Sourced by the journeys: each runs the real programs under Xvfb (a display of its own through
# xvfb-run -a), in a fresh Wine prefix of its own with Wine's X11 driver, in a work folder
# build/journeys/<name>, and keeps its screenshots in build/artefacts/journeys/ as
# <name>_<label>.png. The steps of the display tests (probe, window, gone, drag, button, fail,
# canvas_box, autochem_off ...) come from tests/shell/xvfb; these add the journeys' own.
#   journey_begin <name> <build dir> [--inside]      (re-runs the script under xvfb-run)
source "$(dirname "${BASH_SOURCE[0]}")/../shell/xvfb/xvfb_env.sh"

journey_begin() {
  name=$1
  build=$(cd "$2" && pwd)
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  if [ "${3:-}" != --inside ]; then
    # (The time limit within the X server's run: a journey it cuts off says in which step and
    # what it waited for, with a screenshot, step_cut_off in xvfb_steps.sh.)
    exec xvfb-run -a -s "-screen 0 1024x768x24" timeout -k 20 "${QV_JOURNEY_TIMEOUT:-280}" bash "$0" "$build" --inside
  fi
  local display=$DISPLAY
  # Fresh for every run: made anew from the template (hard links, about a second).
  rm -rf "$build/journey-prefix-$name"
  xvfb_prepare "journey-prefix-$name" xdotool import convert compare cmp iconv >/dev/null
  export DISPLAY=$display
  art="$build/artefacts/journeys"
  mkdir -p "$art"
  rm -f "$art/${name}_"*.png "$art/failure-$name.png" "$(wine_log)" "$(looks)/in-vain"
  work_folder "journeys/$name"
  program=""
  trap program_stop EXIT
  wineserver -p 2>/dev/null || true
}

# snap <label>: the whole screen as <name>_<label>.png.
snap() { shot "${name}_$1"; }

# qv_start <exe folder> [arguments]: starts Qorvanta.exe of that folder (its working folder too),
# closes the start-up splash, waits for the AutoChem compass that opens at start and gives the
# main window ($main) the keyboard focus; the canvas's screen rectangle goes to cx cy cw ch.
qv_start() {
  qv_launch "$@"
  shift
  qv_ready $#
}
# qv_launch <exe folder> [arguments]: only starts it and waits for the main window ($main),
# answering nothing (a box at the start stays for the journey to see). A fresh prefix's first
# start on a loaded machine (a build beside the journeys on the same cores) can take a minute and
# more: it is given two. A start that brings no window says why as far as it can (program_why).
qv_launch() {
  local folder=$1 tenths=1200
  shift
  program_launch "$folder" "$@"
  main=$(window '^Qorvanta 3' "$tenths") && return 0
  program_why
  fail "the main window did not appear within $((tenths / 10)) s: $program_said"
}
# qv_ready <number of arguments>: what qv_start does after the launch (no splash with a drawing).
qv_ready() {
  if [ "$1" -eq 0 ]; then
    local splash=""
    splash=$(wait_for window '^Qorvanta_3$' 2>/dev/null)
    if [ -n "$splash" ]; then
      xdotool windowfocus --sync "$splash" key Escape 2>/dev/null
      gone '^Qorvanta_3$' || true
    fi
  fi
  wait_for window 'AutoChem' >/dev/null 2>&1 || true
  focus_keep "$main" || true
  read -r cx cy cw ch <<<"$(probe class QorvantaDrawWClass)"
  [ -n "${ch:-}" ] || fail "no canvas"
}
# menu <menu letter> <item letter>...: a menu command by its access keys (the menu takes them in
# turn); the caller waits for what the command brings about.
menu() {
  xdotool windowfocus --sync "$main" key "alt+$1"
  shift
  local k
  for k in "$@"; do xdotool key "$k"; done
}
# canvas_shot <label>: the screen and, beside it, the canvas alone without its scroll bars (whose
# thumbs follow the scroll range; 17 pixels wide here) as <name>_<label>_canvas.png, with the
# pointer parked outside.
canvas_shot() {
  pointer_away
  wait_for still "$(canvas_area)"
  snap "$1"
  convert "$art/${name}_$1.png" -crop "$((cw - 18))x$((ch - 18))+${cx}+${cy}" +repage "$art/${name}_$1_canvas.png"
}
# same_canvas <label> <label>: the number of pixels in which two canvas shots differ.
same_canvas() {
  compare -metric AE "$art/${name}_$1_canvas.png" "$art/${name}_$2_canvas.png" null: 2>&1
}
# autochem_off_closed: AutoChem off (on at start) and its compass gone. On a loaded machine the
# compass may take a while to go, or the click may come before the button listens: a second
# click only once the first has had twenty seconds.
autochem_off_closed() {
  local try
  for try in 1 2; do
    autochem_off || fail "no AutoChem button"
    if wait_for -q no_window 'AutoChem'; then focus_keep "$main" || true; return 0; fi
  done
  fail "the AutoChem compass stayed open"
}
