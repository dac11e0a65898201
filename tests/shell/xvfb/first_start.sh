#!/usr/bin/env bash
# The first start as scripts/run.sh makes it: under Xvfb, in a Wine prefix of its own with the X11
# driver, the program folder is laid out by the start script's own step (program-folder.sh) in a
# prefix that has none, and Qorvanta.exe starts from it: the main window and the AutoChem compass
# come up with no message box on the way (the program finds its working directories). Laid out a
# second time, the folder keeps its settings file. The screenshot is kept in the artefacts folder.
#   first_start.sh <build dir>
set -euo pipefail
source "$(cd "$(dirname "$0")" && pwd)/xvfb_env.sh"
xvfb_args "$@"
xvfb_prepare xvfb-first-start-prefix xvfb-run xdotool import

inner() {
  rm -rf "$WINEPREFIX/drive_c/Programme"
  source "$top/scripts/program-folder.sh"
  qv_program_folder "$build"
  wineserver -p 2>/dev/null || true
  (exec wine "$qv_program/Qorvanta.exe" >/dev/null 2>&1 </dev/null) &
  program=$!
  # Every dialog box shown until the main window and the compass are up (the compass and the
  # splash aside).
  local boxes="" main=""
  for _ in $(seq 300); do
    boxes+=$(probe boxes | grep -v -e '^AutoChem' -e '| Chemisches Zeichenprogramm |' || true)
    [ -n "$boxes" ] && break
    main=$(xdotool search --onlyvisible --name '^Qorvanta 3' 2>/dev/null | head -1 || true)
    [ -n "$main" ] && xdotool search --onlyvisible --name 'AutoChem' >/dev/null 2>&1 && break
    sleep 0.1
  done
  shot xvfb_first_start
  [ -z "$boxes" ] || fail "a message box came first: $boxes"
  [ -n "$main" ] || fail "the main window did not come up"
  probe command 113 >/dev/null   # "Beenden"
  program_ended || fail "the program did not end"
  cp "$qv_program/Qorvanta.ini" "$build/xvfb-first-start.ini"
  qv_program_folder "$build"
  cmp -s "$qv_program/Qorvanta.ini" "$build/xvfb-first-start.ini" || fail "the settings file was changed"
  echo "the program started from its folder with no message box first"
}
xvfb_main 280
