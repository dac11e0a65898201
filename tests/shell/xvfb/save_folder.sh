#!/usr/bin/env bash
# The save of a named drawing on a real display: under Xvfb, in a Wine prefix of its own with the
# X11 driver, Daten\lv.qvz is opened from the command line (as a double click opens it) while the
# drawings folder holds another lv.qvz; a bond is drawn, Alt+F4, "Zeichnung..." in the exit query:
# the save dialog shows the files of Daten with the name lv.qvz, Return asks about the whole path
# of Daten\lv.qvz, "Ja" writes that file and leaves the other drawing as it was, and "Qorvanta
# beenden" ends the program. Screenshots are kept in the artefacts folder.
#   save_folder.sh <build dir>
set -euo pipefail
source "$(cd "$(dirname "$0")" && pwd)/xvfb_env.sh"
xvfb_args "$@"
xvfb_prepare xvfb-save-folder-prefix xvfb-run xdotool import

# What the steps below wait for: the save dialog listing these names, a shown box whose texts hold
# this, the file's bytes no longer these.
wait_listed() { [ "$(probe files "$1" | sort | xargs)" = "$2" ]; }
wait_question() { probe boxes | grep -qF -- "$1"; }
wait_rewritten() { [ "$(md5sum <"$1")" != "$2" ]; }

# Everything below runs inside the X server's lifetime (the script calls itself under xvfb-run).
inner() {
  work_folder xvfb-save-folder
  local samples="$top/resources/medium/samples"
  mkdir -p "$work/Daten"
  cp "$samples/Benzol.qvz" "$work/Daten/lv.qvz"
  cp "$samples/Chinolin.qvz" "$work/Daten/nur-in-daten.qvz"
  cp "$samples/Chinolin.qvz" "$work/lv.qvz"   # another drawing of the name in the drawings folder
  local before others
  before=$(md5sum <"$work/Daten/lv.qvz"); others=$(md5sum <"$work/lv.qvz")

  program_start "$dir\\Daten\\lv.qvz" || return 1
  window '^Qorvanta 3.*lv' >/dev/null || fail "the caption does not show lv after the start"
  autochem_off || return 1
  local canvas
  canvas=$(probe class QorvantaDrawWClass)
  [ -n "$canvas" ] || fail "no canvas"
  read -r cx cy cw ch <<<"$canvas"
  bond $((cx + 40)) $((cy + ch - 60)) $((cx + 160)) $((cy + ch - 60)) || fail "no bond drawn"

  # Alt+F4, then "Zeichnung..." of the exit query.
  focus_keep "$main" || true
  xdotool key alt+F4
  local query_title='Qorvanta: Änderungen speichern' title='Qorvanta Grafikdatei speichern'
  window "^$query_title" >/dev/null || fail "closing the changed drawing did not ask"
  item_click "$query_title" 200 || fail "no button Zeichnung..."
  window "^$title" >/dev/null || fail "no save dialog"
  wait_for text "$title" 1148 lv.qvz || fail "the save dialog proposes \"$(probe text "$title" 1148)\", not lv.qvz"
  wait_for listed "$title" "lv.qvz nur-in-daten.qvz" ||
    fail "the save dialog shows \"$(probe files "$title" | sort | xargs)\", not the folder Daten"
  shot xvfb_save_folder_dialog

  # Return: the question names the whole path; "Ja" is clicked (keys reach boxes late here).
  item_click "$title" 1148 || fail "no file name field"
  xdotool key Return
  local asked="Überschreibe existierende Datei: $dir\\Daten\\lv.qvz"
  wait_for question "$asked" || fail "no question naming $asked: $(probe boxes | tr '\n' '|')"
  shot xvfb_save_folder_question
  item_click Qorvanta_3 6 || fail "no button Ja"
  wait_for rewritten "$work/Daten/lv.qvz" "$before" || fail "Daten\\lv.qvz was not written"
  [ "$(md5sum <"$work/lv.qvz")" = "$others" ] || fail "the other lv.qvz was written over"

  window "^$query_title" >/dev/null || fail "the exit query went away after saving"
  item_click "$query_title" 1 || fail "no button Qorvanta beenden"
  program_ended || fail "the program did not end from the exit query"
  [ "$(md5sum <"$work/lv.qvz")" = "$others" ] || fail "the other lv.qvz was written over"
  echo "save folder: Daten\\lv.qvz saved where it came from, the question named its path"
}
xvfb_main 280
