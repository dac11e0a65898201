# The steps a display test takes with the real program: looking at windows through the probe,
# screenshots and their pixels, the pointer and the keyboard through xdotool, and starting the
# program as a user sees it (splash gone, the AutoChem compass up, the main window focused).
# Sourced by xvfb_env.sh; the steps use $build (the build folder) and $art (the artefacts folder),
# and run under the X server's $DISPLAY.

# The probe's answer without carriage returns, its texts (code page 1252) in UTF-8 like the
# scripts' own (see probe.cpp for its verbs).
probe() { wine "$build/tests/qv_probe.exe" "$@" 2>/dev/null | tr -d '\r' | iconv -f CP1252 -t UTF-8; }

# Screenshot of the whole screen as $art/<name>.png.
shot() { import -window root "$art/$1.png"; }
# The part of screenshot <name> within the rectangle "x y w h", as $art/<name>-crop.png.
crop() { local s=$1; shift; set -- $*; convert "$art/$s.png" -crop "${3}x${4}+${1}+${2}" +repage "$art/$s-crop.png"; }
# How many pixels the crops of two screenshots differ in.
differ() { compare -metric AE "$art/$1-crop.png" "$art/$2-crop.png" null: 2>&1 || true; }
# The colour "r,g,b" of pixel x y of screenshot <name>.
pixel() {
  convert "$art/$1.png" -format "%[pixel:p{$2,$3}]" info: | sed 's/srgba\?(\([0-9]*,[0-9]*,[0-9]*\).*/\1/'
}
# Dark pixels in the rectangle x y w h of screenshot <name>.
dark() {
  convert "$art/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -colorspace Gray -threshold 50% txt:- |
    awk 'NR > 1 && /#000000|gray\(0\)/ { n++ } END { print n + 0 }'
}
# The box "x y w h" (screen pixels) around everything drawn on the canvas, the rectangle
# $cx $cy $cw $ch less a margin of 20 pixels, in screenshot <name>.
canvas_box() {
  convert "$art/$1.png" -crop "${cw}x${ch}+${cx}+${cy}" +repage -shave 20x20 \
    -colorspace gray -threshold 40% -format '%@' info: |
    sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\3 \4 \1 \2/' |
    awk -v x="$cx" -v y="$cy" '{ print $1 + x + 20, $2 + y + 20, $3, $4 }'
}
# Takes screenshots <name> until the canvas box differs from "$2" and holds still (at most 5 s),
# with the pointer out of the way; leaves the box in $now.
canvas_settled() {
  local prev=""
  for _ in $(seq 50); do
    sleep 0.1
    xdotool mousemove 1 1
    shot "$1"; now=$(canvas_box "$1")
    if [ "$now" != "$2" ] && [ "$now" = "$prev" ]; then echo "$1: $now"; return 0; fi
    prev=$now
  done
  echo "$1: the drawing did not change from $2 (now $now)"; return 1
}
# The middle "x y" of a rectangle "x y w h".
centre() { set -- $*; echo $(($1 + $3 / 2)) $(($2 + $4 / 2)); }

# A click at x y (button 1 unless given), with time for the program to answer.
click() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click "${3:-1}"; sleep 0.4; }
# A click in the middle of the main window's control with that id.
button() {
  local r
  r=$(probe control "$1")
  [ -n "$r" ] || { echo "no button $1"; return 1; }
  click $(centre "$r") "${2:-1}"
}
# A click in the middle of the control with that id in the window of that title.
item_click() {
  local r
  r=$(probe item "$1" "$2")
  [ -n "$r" ] || { echo "no control $2 in \"$1\""; return 1; }
  click $(centre "$r")
}
# A drag from x y to x y with button 1, in steps so that the canvas sees the moves.
drag() {
  xdotool mousemove "$1" "$2"; sleep 0.2
  xdotool mousedown 1; sleep 0.2
  local i
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8)); sleep 0.05
  done
  sleep 0.2; xdotool mouseup 1; sleep 0.5
}
# A bond drawn with the bond tool from x1 y1 to x2 y2: press, drag, release; Esc then leaves the
# construction.
bond() {
  xdotool mousemove "$1" "$2"; sleep 0.2
  xdotool mousedown 1; sleep 0.2
  xdotool mousemove $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )); sleep 0.2
  xdotool mousemove "$3" "$4"; sleep 0.2
  xdotool mouseup 1; sleep 0.3
  xdotool key Escape; sleep 0.3
}

# The first visible window whose name matches, within about ten seconds (or the tenths given).
window() {
  local w
  for _ in $(seq "${2:-100}"); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    if [ -n "$w" ]; then echo "$w"; return 0; fi
    sleep 0.1
  done
  return 1
}
# Waits until no visible window has that name (at most 5 s), and a moment for what lay below.
gone() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || { sleep 0.5; return 0; }
    sleep 0.1
  done
  return 1
}
# Without a window manager X gives a Wine window the focus only when asked.
focus() {
  local w
  w=$(xdotool search --name "$1" 2>/dev/null | head -n 1)
  [ -n "$w" ] && xdotool windowfocus "$w" 2>/dev/null
  sleep 0.3
}

# A folder of its own for the program: $build/<name>, emptied, with Qorvanta.exe and a settings
# file whose directories all point into it. Sets $work, its Windows path $dir, and QV_WORK.
work_folder() {
  work="$build/$1"
  rm -rf "$work"
  mkdir -p "$work"
  cp "$build/Qorvanta.exe" "$work/"
  dir="Z:$(echo "$work" | tr / '\\')"
  printf '[Paths]\r\nGraphicPath=%s\r\nLibraryPath=%s\r\nTemplatePath=%s\r\n' "$dir" "$dir" "$dir" >"$work/Qorvanta.ini"
  export QV_WORK=$work
}
# Ends the test: says why, keeps a screenshot and the names of the windows there were.
fail() {
  echo "FAIL: $*"
  import -window root "$art/failure-$(basename "$0" .sh).png" 2>/dev/null
  xdotool search --name . getwindowname %@ 2>/dev/null | sort -u | sed 's/^/  window: /'
  exit 1
}

# Starts the program (Qorvanta.exe of the folder $QV_WORK, the build's unless set) with the given
# arguments and waits until a user could work: the splash closed, the AutoChem compass that the
# default settings open shown, the main window focused. Leaves its process in $program and the
# main window in $main.
program_start() {
  wineserver -p 2>/dev/null || true   # one server for the program and the probe's many calls
  (cd "${QV_WORK:-$build}" && exec wine Qorvanta.exe "$@" >/dev/null 2>&1 </dev/null) &
  program=$!
  # (The probe's wait answers the boxes that come before the main window, such as the question
  # for the directories when the settings name none.)
  probe wait >/dev/null || { echo "the main window did not appear"; return 1; }
  main=$(window '^Qorvanta 3' 300) || { echo "the main window is not visible"; return 1; }
  # Started without a drawing, the program shows its splash over the main window first.
  if [ $# -eq 0 ]; then
    probe close Qorvanta_3 >/dev/null || true
    gone '^Qorvanta_3$' || { echo "the splash stayed"; return 1; }
  fi
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name 'AutoChem' >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 0.3
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  sleep 0.2
}
# Whether the program started by program_start has ended within about ten seconds.
program_ended() {
  for _ in $(seq 100); do
    kill -0 "$program" 2>/dev/null || { program=""; return 0; }
    sleep 0.1
  done
  return 1
}
# Ends what program_start started, and the prefix's server (for a trap on EXIT).
program_stop() {
  [ -n "${program:-}" ] && kill "$program" 2>/dev/null
  wineserver -k 2>/dev/null || true
}
# Switches AutoChem off by its shortcut button (for bonds drawn freehand) and waits until its
# compass has gone.
autochem_off() {
  button 1005 || return 1
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name 'AutoChem' >/dev/null 2>&1 || break
    sleep 0.1
  done
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  sleep 0.3
}

# The first visible window whose name matches and that is not window $2 (a second program's).
other_window() {
  local w
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vxF "$2" | head -1)
    if [ -n "$w" ]; then echo "$w"; return 0; fi
    sleep 0.1
  done
  return 1
}
# In the real file dialog of that title (shown or coming): the file $work/$2, typed into its file
# name field; waits until the file is written and the dialog has gone.
dialog_file() {
  local d
  d=$(window "^$1") || fail "no dialog \"$1\" for $2"
  xdotool windowfocus --sync "$d"
  item_click "$1" 1148 || fail "no file name field"
  xdotool key End shift+Home type --delay 20 "$dir\\$2"
  xdotool key Return
  for _ in $(seq 50); do [ -s "$work/$2" ] && break; sleep 0.1; done
  [ -s "$work/$2" ] || fail "$2 was not written"
  gone "^$1" || fail "the dialog \"$1\" stayed"
}
# Speichern unter (F12) from the main window $2 ($main unless given) into $work/$1.
save_as() {
  xdotool windowfocus --sync "${2:-$main}" key F12
  dialog_file 'Qorvanta Grafikdatei speichern' "$1"
}

# The test printer "Qorvanta PS" as the prefix's default printer, on A4 paper (the unit tests'
# sheet is small, for speed) with a quarter inch unprintable around: the printable area runs from
# 18 to 577.276 points across and 18 to 823.89 up. (Adding it waits for the prefix's server to
# end, so a server kept running is ended first and started again after.)
printer_a4_default() {
  local kept=""
  wineserver -k 2>/dev/null && kept=1
  qv_printer_add default
  [ -n "$kept" ] && wineserver -p 2>/dev/null
  sed -i 's/181.417 136.063/595.276 841.89/; s/"0 0 595.276 841.89"/"18 18 577.276 823.89"/' \
    "$WINEPREFIX/drive_c/windows/system32/spool/drivers/w32x86/3/QVPS.PPD"
}
# Wine asks where a job for the port FILE: goes: the answer is the file $1 (Unix path); waits
# until the job is there whole and the progress box has gone.
job_to() {
  local ask
  ask=$(window 'Print to File|Datei') || fail "no question for the output file"
  xdotool windowfocus --sync "$ask"
  sleep 0.3
  xdotool key ctrl+a type --delay 10 "Z:$(echo "$1" | tr / '\\')"
  xdotool key Return
  for _ in $(seq 100); do grep -q '%%EOF' "$1" 2>/dev/null && break; sleep 0.1; done
  grep -q '%%EOF' "$1" 2>/dev/null || fail "the job did not reach $1"
  gone '^Drucken$' || fail "the progress box stayed"
}
# Renders the PostScript job $1 to $art/$2.png (100 dpi) with Ghostscript.
job_render() {
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 -o "$art/$2.png" "$1" ||
    fail "Ghostscript could not render $1"
}
