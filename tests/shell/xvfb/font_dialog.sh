#!/usr/bin/env bash
# The platform's font dialog with the program's template and hook on a real display: under Xvfb,
# in the Wine prefix of the display tests, a user picks another face and the bold style for atom
# font 1, types the size 12 and applies it to the selected atom, switches to "Text Font 2", types
# 14 and confirms. The helper program then reports the settings of both roles and the atoms. On the
# way "&Zeichensatz..." shows the character table of the face being chosen, and the table follows
# the face the user picks.
#   font_dialog.sh <build dir>
set -euo pipefail
source "$(cd "$(dirname "$0")" && pwd)/xvfb_env.sh"
xvfb_args "$@"
xvfb_prepare xvfb-prefix xvfb-run xdotool import

inner() {
  local title='Schriftarten und Fontparameter'   # the font dialog's caption
  # Waits for a new font dialog (another window than $1): shown, with its size field and the
  # face of its list in the face field, which it fills once it has enumerated the faces; gives it
  # the keyboard focus.
  wait_font_dialog() {
    w=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | tail -n 1 || true)
    [ -n "$w" ] && [ "$w" != "${1:-}" ] && [ -n "$(probe item "$title" 1138)" ] && [ -n "$(probe text "$title" 1136)" ]
  }
  dialog() {
    local w=""
    wait_for -n 300 font_dialog "${1:-}" >&2 || { echo "no font dialog appeared" >&2; return 1; }
    # Without a window manager X gives a Wine window no focus of its own.
    focus_keep "$w" >&2 || true
    echo "$w"
  }
  # The dialog takes its keys in turn; each step waits for the text it brings about. (The size
  # field's caret blinks: the dialog never holds still while the field has the focus.)
  keys() { local k; for k; do xdotool key "$k"; done; }
  size() { keys alt+g End BackSpace BackSpace BackSpace BackSpace; xdotool type "$1"; wait_for text "$title" 1138 "$1"; }
  shot() { calm "$(window_area "$(xdotool search --onlyvisible --name "^$title\$" | tail -n 1)")"; import -window root "$art/$1.png"; }
  wait_other_face() { face=$(probe text "$title" 1136) && [ -n "$face" ] && [ "$face" != Arial ]; }
  click() { local x y w h; read -r x y w h <<<"$(probe item "$title" "$1")"; xdotool mousemove $((x + w / 2)) $((y + ${2:-$((h / 2))})) click 1; }

  wineserver -p 2>/dev/null || true
  local out="$build/xvfb_font_dialog.txt"
  wine "$build/tests/qv_font_dialog_run.exe" >"$out" 2>"$build/xvfb_font_dialog.err" </dev/null &
  local run=$!
  local first second
  first=$(dialog) || return 1
  shot xvfb_font_dialog_first
  # The character table, captioned with the face being chosen.
  click 5026
  window '^Arial$' >/dev/null || { echo "no character table for Arial"; return 1; }
  focus_keep "$first" || true   # the table took the focus
  # Another face: the second entry of the face list; the bold style: the third of the styles.
  keys alt+s Down
  local face=""
  wait_for other_face || { echo "no other face chosen"; return 1; }
  window "^$face\$" >/dev/null || { echo "the character table does not follow the face $face"; return 1; }
  shot xvfb_font_dialog_table
  keys alt+t Home Down Down
  size 12
  shot xvfb_font_dialog_chosen
  keys alt+w
  second=$(dialog "$first") || return 1
  shot xvfb_font_dialog_applied
  click 5025
  dialog "$second" >/dev/null || return 1
  size 14
  shot xvfb_font_dialog_text2
  keys Return
  wait "$run" || { echo "the helper failed"; return 1; }
  tr -d '\r' <"$out" | tee "$art/xvfb_font_dialog.txt"
  local ok=1
  check() { grep -Eq "$1" <(tr -d '\r' <"$out") || { echo "expected: $2"; ok=0; }; }
  check '^role 0 .+ 700 4\.233$' "atom font 1 bold at 12 pt"
  check '^role 3 .+ 4\.939$' "text font 2 at 14 pt"
  check '^atom 1 700 4\.233 1$' "the selected atom bold at 12 pt"
  check '^atom 2 400 [0-9.]+ 0$' "the other atom unchanged"
  [ "$(grep -E '^role 0 ' <(tr -d '\r' <"$out") | cut -d' ' -f3)" != Arial ] || { echo "expected another face than Arial"; ok=0; }
  [ "$ok" = 1 ] && echo "the font dialog set both roles and applied atom font 1"
  [ "$ok" = 1 ]
}
xvfb_main 280
