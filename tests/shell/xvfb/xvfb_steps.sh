# The steps a display test takes with the real program: looking at windows through the probe,
# screenshots and their pixels, the pointer and the keyboard through xdotool, and starting the
# program as a user sees it (splash gone, the AutoChem compass up, the main window focused).
# Sourced by xvfb_env.sh; the steps use $build (the build folder) and $art (the artefacts folder),
# and run under the X server's $DISPLAY.

# (Whether a process runs, as the scripts tell it: _qv_alive, which takes a process that has ended
# and is not waited for yet for ended.)
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/run-marks.sh"

# The probe's answer without carriage returns, its texts (code page 1252) in UTF-8 like the
# scripts' own (see probe.cpp for its verbs).
probe() { wine "$build/tests/qv_probe.exe" "$@" 2>/dev/null | tr -d '\r' | iconv -f CP1252 -t UTF-8; }

# Waiting for what a step brings about. Input reaches the program in the order it is sent, but
# the program answers in its own time: a step that needs an effect of the step before waits for
# that effect, polling with a bound, never for a fixed time.
#   wait_for [-q] [-n <tenths>] <what> <arguments>
# polls every tenth of a second, for at most <tenths> tenths (200, twenty seconds, unless given;
# the default is $wait_tenths when set), and when the bound passes says on stderr what it waited
# for and fails (-q: quietly; with QV_WAIT_TRACE set it tells how long each wait took). A wait
# that is met ends at once, so the bound costs nothing when things go well; it is generous for a
# loaded machine, and counts both looks and time: it passes only when <tenths> looks have been
# taken and <tenths> tenths of a second have gone by (a look that starts a process or takes a
# screenshot may itself take longer than a tenth there).
#   window <name>        a visible window whose name matches (its id on stdout)
#   no_window <name>     no visible window whose name matches
#   dialogs <caption> <n>    n shown dialogs of the program with that caption
#   text <caption> <id> <text>   the control of that dialog holds the text
#   file <path> [<text>]     the file exists, not empty (and holds the text)
#   ended <pid>          the process has ended
#   changed <rect> [<mark>]  the screen within the rectangle "x y w h" differs from the mark
#                        of that name (see mark)
#   settled <rect> [<mark>]  ... differs from the mark and then holds still in two more looks
#   still <rect>         ... holds still in three looks in a row
#   box <shot> <box>     screenshots <shot> until the canvas box differs from <box> and holds still
#                        (see canvas_settled)
#   focus <id> / focus_not <id>   the keyboard focus is (is not) on the control with that id
#   probed <verb> <arguments>   the probe finds what it is asked for (its answer not empty)
#   not_probed <verb> <arguments>   ... finds nothing
#   true <command>...    the command succeeds
wait_for() {
  local tenths=${wait_tenths:-200} quiet=""
  if [ "$1" = -q ]; then quiet=1; shift; fi
  if [ "$1" = -n ]; then tenths=$2; shift 2; fi
  local what=$1 i
  shift
  local wait_seen="" wait_same=0   # (a wait within a check keeps its own)
  # (The clock in tenths of a second from the shell's own microseconds, whatever the locale's
  # decimal sign: a date process could be ended by the stop of a run cut off mid-wait, and its
  # empty answer would be an error of its own beside the step's one line.)
  local until=$((${EPOCHREALTIME//[!0-9]/} / 100000 + tenths))
  local outer=${wait_now:-} wait_now="$what $*"
  wait_under_way "$wait_now"
  for ((i = 0; i < tenths || ${EPOCHREALTIME//[!0-9]/} / 100000 < until; i++)); do
    if "wait_$what" "$@"; then
      [ -z "${QV_WAIT_TRACE:-}" ] || echo "wait_for $what: $i of $tenths ($(wait_callers))" >&2
      wait_under_way "$outer"
      return 0
    fi
    sleep 0.1
  done
  wait_under_way "$outer"
  [ -n "$quiet" ] || echo "waited $((tenths / 10)).$((tenths % 10)) s in vain for: $what $*" >&2
  # (For the line of a step that fails without words of its own: what was waited for last.)
  wait_in_vain "$what $*"
  [ -z "${QV_WAIT_TRACE:-}" ] || echo "wait_for $what: in vain after $tenths ($(wait_callers))" >&2
  return 1
}
# Where a wait was asked for: the steps and lines that led to it.
wait_callers() {
  local i=2 c out=""
  while c=$(caller $i); do out+="${out:+ < }$(cut -d' ' -f2,1 <<<"$c" | awk '{ print $2 ":" $1 }')"; i=$((i + 1)); done
  echo "$out"
}
# A moment (at most a second) for the area "x y w h" to hold still before a screenshot that only
# a person looks at: it decides nothing, since a caret blinking there keeps the area from ever
# holding still.
calm() { wait_for -q -n 10 still "$1" || true; }
# The input the program has taken. Wine takes each event of the X server for one of its windows
# (a key, a press, a move) into that window's queue and notes the time: an input sent after
# input_mark has reached the program once that time differs. Input over the bare screen reaches
# no program.
input_mark() { input_seen=$(probe input); }
wait_input() { local now; now=$(probe input) && [ -n "$now" ] && [ "$now" != "$input_seen" ]; }
# taken <what was sent>: waits until the input sent since input_mark is taken, or says what was not.
taken() { wait_for input || { echo "the program did not take $*" >&2; return 1; }; }
# The X window under the pointer, and whether it is one of Wine's (not the bare screen).
pointer_window() { xdotool getmouselocation --shell 2>/dev/null | sed -n 's/^WINDOW=//p'; }
over_wine() {
  local w
  w=$(pointer_window)
  [ -n "${root_window:-}" ] || root_window=$(xdotool search --maxdepth 0 --name '' 2>/dev/null | head -1)
  [ -n "$w" ] && [ "$w" != "$root_window" ]
}
pointer_location() { xdotool getmouselocation 2>/dev/null | sed -E 's/^x:([0-9]+) y:([0-9]+).*/\1 \2/'; }
wait_window() {
  local w
  w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
  [ -n "$w" ] && echo "$w"
}
wait_no_window() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
wait_dialogs() { [ "$(probe count "$1")" = "$2" ]; }
wait_text() { [ "$(probe text "$1" "$2")" = "$3" ]; }
wait_file() { [ -s "$1" ] && { [ $# -lt 2 ] || grep -qF -- "$2" "$1" 2>/dev/null; }; }
wait_ended() { ! _qv_alive "$1"; }
wait_true() { "$@"; }
wait_focus() { [ "$(probe focus)" = "$1" ]; }
wait_focus_not() { local f; f=$(probe focus) && [ "$f" != "$1" ]; }
wait_probed() { [ -n "$(probe "$@")" ]; }
wait_not_probed() { [ -z "$(probe "$@")" ]; }
# The screen within the rectangle "x y w h", raw (files of equal pixels are equal), into $1.
look() {
  local file=$1
  shift
  set -- $*
  import -window root -crop "${3}x${4}+${1}+${2}" +repage "ppm:$file" 2>/dev/null
}
# The looks of a test lie in a folder of its own (tests run side by side).
looks() { echo "$art/wait/$(basename "$0" .sh)"; }
# mark <rect> [<name>]: what the screen shows there now, for changed and settled to compare with.
mark() { mkdir -p "$(looks)"; look "$(looks)/mark-${2:-last}.ppm" "$1"; }
wait_changed() {
  look "$(looks)/now.ppm" "$1" && ! cmp -s "$(looks)/now.ppm" "$(looks)/mark-${2:-last}.ppm"
}
wait_settled() {
  wait_changed "$@" || { wait_seen=""; return 1; }
  wait_still_again
}
wait_still() { mkdir -p "$(looks)"; look "$(looks)/now.ppm" "$1" && wait_still_again; }
# (The look just taken, against the one before: equal in three looks in a row.)
wait_still_again() {
  if [ -n "$wait_seen" ] && cmp -s "$(looks)/now.ppm" "$(looks)/seen.ppm"; then
    wait_same=$((wait_same + 1))
  else
    wait_same=0
  fi
  cp "$(looks)/now.ppm" "$(looks)/seen.ppm"
  wait_seen=1
  [ "$wait_same" -ge 2 ]
}
wait_box() {
  pointer_away
  shot "$1"; now=$(canvas_box "$1")
  if [ "$now" != "$2" ] && [ "$now" = "$wait_seen" ]; then return 0; fi
  wait_seen=$now
  return 1
}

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
# Takes screenshots <name> until the canvas box differs from "$2" and holds still (at most 20 s),
# with the pointer out of the way; leaves the box in $now.
canvas_settled() {
  wait_for box "$1" "$2" 2>/dev/null && { echo "$1: $now"; return 0; }
  echo "$1: the drawing did not change from $2 (now $now)"; return 1
}
# The middle "x y" of a rectangle "x y w h".
centre() { set -- $*; echo $(($1 + $3 / 2)) $(($2 + $4 / 2)); }

# The screen rectangle of the main window's info line (hints and coordinates), found once.
info_area() {
  [ -n "${info_rect:-}" ] || info_rect=$(probe class QorvantaInfoWClass)
  echo "$info_rect"
}
# The pointer moved to x y, waiting until the program has taken the move (a press that came with
# it would be seen without it) and shown what it shows for it: over the canvas (in the main window,
# not under another) the info line's coordinates change and hold still; elsewhere the info line
# (a button's hint, or nothing) holds still.
point_at() {
  local area
  area=$(info_area)
  [ "$(pointer_location)" != "$1 $2" ] || return 0
  [ -z "$area" ] || mark "$area" point
  input_mark
  xdotool mousemove "$1" "$2"
  over_wine || return 0
  taken "the move to $1 $2" || return 1
  [ -n "$area" ] || return 0
  if over_canvas "$1" "$2"; then
    wait_for settled "$area" point || { echo "the info line did not show the coordinates of $1 $2" >&2; return 1; }
  else
    wait_for still "$area"
  fi
}
# Whether x y lies on the canvas (less its scroll bars, 17 pixels here) of the main window $main,
# with no other window above it there.
over_canvas() {
  [ -n "${main:-}" ] && [ "$(pointer_window)" = "$main" ] || return 1
  local c
  c=$(canvas_area)
  [ -n "$c" ] || return 1
  set -- "$1" "$2" $c
  [ "$1" -ge "$3" ] && [ "$2" -ge "$4" ] && [ "$1" -lt $(($3 + $5 - 18)) ] && [ "$2" -lt $(($4 + $6 - 18)) ]
}
# The pointer parked at the screen's corner (the main window's edge), out of the way of
# screenshots, where the program clears its hints.
pointer_away() { point_at 1 1; }
# A click at x y (button 1 unless given), waiting until the program has taken it. Its caller waits
# for what it brings about.
click() {
  point_at "$1" "$2" || return 1
  input_mark
  xdotool click "${3:-1}"
  over_wine || return 0
  taken "the click at $1 $2"
}
# A click in the middle of the main window's control with that id; with the left button it waits
# until the button, pressed or left as it was, is drawn and holds still (the right button of an
# atom button asks in a dialog: the caller waits for that).
button() {
  local r
  r=$(probe control "$1")
  [ -n "$r" ] || { echo "no button $1"; return 1; }
  [ "${2:-1}" = 1 ] || { click $(centre "$r") "$2"; return; }
  click $(centre "$r") || return 1
  wait_for still "$r" || { echo "button $1 was not drawn" >&2; return 1; }
}
# A click in the middle of the control with that id in the window of that title.
item_click() {
  local r
  r=$(probe item "$1" "$2")
  [ -n "$r" ] || { echo "no control $2 in \"$1\""; return 1; }
  click $(centre "$r")
}
# The canvas's screen rectangle: $cx $cy $cw $ch where the test has them, else as the probe finds it.
canvas_area() {
  if [ -n "${ch:-}" ]; then echo "$cx $cy $cw $ch"; return; fi
  [ -n "${canvas_rect:-}" ] || canvas_rect=$(probe class QorvantaDrawWClass)
  echo "$canvas_rect"
}
# The pointer pressed at x y on the canvas; moved on to x y, each move taken by the program before
# the next is sent (the platform merges moves that wait in the queue into one); let go, waiting
# until the canvas differs from before the press and holds still.
press_at() {
  mark "$(canvas_area)" press
  input_mark
  xdotool mousemove "$1" "$2" mousedown 1
  taken "the press at $1 $2"
}
# (While the button is held X gives every move to the window it was pressed in.)
move_to() {
  [ "$(pointer_location)" != "$1 $2" ] || return 0
  input_mark
  xdotool mousemove "$1" "$2"
  taken "the move to $1 $2 with the button held"
}
let_go() {
  input_mark
  xdotool mouseup 1
  taken "the release of the button" || return 1
  wait_for settled "$(canvas_area)" press || { echo "the canvas did not change"; return 1; }
}
# A drag on the canvas from x y to x y with button 1, in steps so that the canvas sees the moves.
drag() {
  press_at "$1" "$2"
  local i
  for i in 1 2 3 4 5 6 7 8; do move_to $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8)); done
  let_go
}
# A key for the canvas: waits until the program has taken it and the canvas holds still (drawn
# anew, or left as it was by a key that changes nothing there).
canvas_key() {
  input_mark
  xdotool key "$@"
  taken "the key $*" || return 1
  wait_for still "$(canvas_area)"
}
# A click on the canvas at x y (button 1 unless given): waits until the program has taken it and
# the canvas holds still.
canvas_click() {
  click "$@" || return 1
  wait_for still "$(canvas_area)"
}
# A bond drawn with the bond tool from x1 y1 to x2 y2: press, drag, release; Esc then leaves the
# construction (which shows nothing: what comes next reaches the program after it).
bond() {
  press_at "$1" "$2"
  move_to $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 ))
  move_to "$3" "$4"
  let_go || return 1
  xdotool key Escape
}

# The first visible window whose name matches, within about thirty seconds (or the tenths given).
window() { wait_for -n "${2:-300}" window "$1" 2>/dev/null; }
# The screen rectangle "x y w h" of the X window with that id.
window_area() {
  xdotool getwindowgeometry --shell "$1" 2>/dev/null |
    awk -F= '{ v[$1] = $2 } END { if (v["WIDTH"]) print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"] }'
}
# Waits until no visible window has that name (at most 20 s), and until what lay below the first
# of them is drawn again.
gone() {
  local w area=""
  w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
  [ -n "$w" ] && area=$(window_area "$w") && [ -n "$area" ] && mark "$area" gone
  wait_for no_window "$1" 2>/dev/null || return 1
  [ -z "$area" ] || wait_for settled "$area" gone
}
# Without a window manager X gives a Wine window the focus only when asked: it is asked until the
# window has kept the focus in three looks in a row (a window that the program shows just then
# may take it).
focus_keep() {
  wait_for -q -n 100 focus_kept "$1" || { echo "window $1 did not keep the focus" >&2; return 1; }
}
wait_focus_kept() {
  if [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; then
    wait_same=$((wait_same + 1)); [ "$wait_same" -ge 3 ]
  else
    wait_same=0; xdotool windowfocus --sync "$1" 2>/dev/null || true; return 1
  fi
}
focus() {
  local w
  w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
  [ -n "$w" ] && focus_keep "$w" || true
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
  failure_begin
  echo "FAIL: $*"
  failure_keep
  exit 1
}
# The start of a failure's report: what it does itself fails no step (its screenshot may find no
# screen, a window may go while it looks), and no time limit cuts it short: one line says the
# failure, and nothing after it.
failure_begin() { trap '' TERM PIPE; trap - ERR; set +eE; }
# The screenshot of a failure and the names of the windows there were.
failure_keep() {
  [ -n "${art:-}" ] && import -window root "$art/failure-$(basename "$0" .sh).png" 2>/dev/null
  xdotool search --name . getwindowname %@ 2>/dev/null | sort -u | sed 's/^/  window: /'
  return 0
}

# A step that fails without words of its own where the script ends at the first failure (set -e):
# one line says which step failed, where (the script's line and the steps that led to it) and
# what was waited for last in vain, as fail does; the wait that went in vain is kept in a file,
# since a wait often runs in a command's subshell. (A step that fails in a subshell is said by the
# step of the script's own shell that ran it.)
wait_in_vain() {
  [ -n "${art:-}" ] || return 0
  mkdir -p "$(looks)" && printf '%s\n' "$1" >"$(looks)/in-vain" 2>/dev/null || true
}
# The wait under way, for the line of a script cut off by its time limit (none when empty).
wait_under_way() {
  [ -n "${art:-}" ] || return 0
  if [ -z "$1" ]; then rm -f "$(looks)/under-way"; return 0; fi
  mkdir -p "$(looks)" && printf '%s\n' "$1" >"$(looks)/under-way" 2>/dev/null || true
}
# Where the script stands: its steps and lines, from the function that called the caller (with
# "signal", whose trap knows no line of the command it cut off: that step's script alone).
step_where() {
  local i where="" line
  for ((i = 2; i < ${#FUNCNAME[@]}; i++)); do
    line=":${BASH_LINENO[i - 1]}"
    [ "$i" = 2 ] && [ "${1:-}" = signal ] && line=""
    where+="${where:+ < }${FUNCNAME[i]} (${BASH_SOURCE[i]##*/}$line)"
  done
  echo "${where:-the script}"
}
# The step the script was in, in the script's own words: its own line where it stood (where it
# called the shared steps; not the last command of a step, such as "return 1"), or the command $1
# under way where that line is not known (with "signal" as $2, the command a signal cut off in
# the script's own code).
step_own() {
  local i script=${0##*/} text
  for ((i = 2; i < ${#FUNCNAME[@]}; i++)); do
    [ "${BASH_SOURCE[i]##*/}" = "$script" ] || continue
    [ "$i" = 2 ] && [ "${2:-}" = signal ] && break
    text=$(sed -n "${BASH_LINENO[i - 1]}p" "${BASH_SOURCE[i]}" 2>/dev/null | sed 's/^[[:space:]]*//; s/[[:space:]]*$//')
    [ -n "$text" ] && { echo "$text"; return 0; }
    break
  done
  echo "$1"
}
step_failed() {
  local status=$1 command=$2 waited=""
  [[ $- == *e* ]] && [ "$BASHPID" = "$$" ] || return 0
  failure_begin
  [ -n "${art:-}" ] && [ -f "$(looks)/in-vain" ] && waited=$(cat "$(looks)/in-vain")
  echo "FAIL: the step \"$(step_own "$command")\" failed (status $status) in $(step_where); the last wait in vain: ${waited:-none}"
  failure_keep
  exit "$status"
}
# A script cut off by its time limit (timeout tells its process group TERM, the X server stays)
# says in the same way which step it was in and the wait that was under way, with the screenshot,
# and ends (status 124, as timeout's).
step_cut_off() {
  local command=$1 waiting=""
  failure_begin
  [ -n "${art:-}" ] && [ -f "$(looks)/under-way" ] && waiting=$(cat "$(looks)/under-way")
  echo "FAIL: cut off by the time limit in the step \"$(step_own "$command" signal)\" in $(step_where signal); the wait under way: ${waiting:-none}"
  failure_keep
  exit 124
}
set -E
trap 'step_failed $? "$BASH_COMMAND"' ERR
trap 'step_cut_off "$BASH_COMMAND"' TERM

# What Wine says while the script's programs run: artefacts/wine-<script>.log (made empty when
# the script prepares its prefix; every start adds to it).
wine_log() { echo "$art/wine-$(basename "$0" .sh).log"; }
# Starts Qorvanta.exe of the folder with the given arguments in the background, its process in
# $program.
program_launch() {
  local folder=$1
  shift
  (cd "$folder" && exec wine Qorvanta.exe "$@" >>"$(wine_log)" 2>&1 </dev/null) &
  program=$!
}
# Why a start brings no main window, in $program_said: whether the program still runs (or its exit
# status) and Wine's last lines. (In the script's own shell: only it can wait for the program.)
program_why() {
  local state="still runs"
  _qv_alive "$program" || { wait "$program"; state="ended with status $?"; }
  program_said="the program $state; Wine's last lines: $(tail -n 3 "$(wine_log)" 2>/dev/null | tr -d '\r' | tr '\n' '|')"
}

# Starts the program (Qorvanta.exe of the folder $QV_WORK, the build's unless set) with the given
# arguments and waits until a user could work: the splash closed, the AutoChem compass that the
# default settings open shown, the main window focused. Leaves its process in $program and the
# main window in $main.
program_start() {
  wineserver -p 2>/dev/null || true   # one server for the program and the probe's many calls
  program_launch "${QV_WORK:-$build}" "$@"
  # (The probe's wait answers the boxes that come before the main window, such as the question
  # for the directories when the settings name none.)
  probe wait >/dev/null || { program_why; echo "the main window did not appear within 90 s: $program_said"; return 1; }
  main=$(window '^Qorvanta 3' 300) || { program_why; echo "the main window is not visible within 30 s: $program_said"; return 1; }
  # Started without a drawing, the program shows its splash over the main window first.
  if [ $# -eq 0 ]; then
    probe close Qorvanta_3 >/dev/null || true
    gone '^Qorvanta_3$' || { echo "the splash stayed"; return 1; }
  fi
  wait_for window 'AutoChem' >/dev/null || true
  focus_keep "$main" || true
}
# Whether the program started by program_start has ended within about thirty seconds.
program_ended() {
  wait_for -n 300 ended "$program" 2>/dev/null && program=""
}
# Ends what program_start started, and the prefix's server (for a trap on EXIT).
program_stop() {
  [ -n "${program:-}" ] && kill "$program" 2>/dev/null
  wineserver -k 2>/dev/null || true
}
# Switches AutoChem off by its shortcut button (for bonds drawn freehand) and waits until its
# compass has gone.
autochem_off() {
  local r
  r=$(probe control 1005)
  [ -n "$r" ] || { echo "no button 1005"; return 1; }
  click $(centre "$r")
  wait_for no_window 'AutoChem' 2>/dev/null || true
  focus_keep "$main" || true
}

# The first visible window whose name matches and that is not window $2 (a second program's).
other_window() { wait_for -n 300 other_window "$1" "$2" 2>/dev/null; }
wait_other_window() {
  local w
  w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vxF "$2" | head -1)
  [ -n "$w" ] && echo "$w"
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
  wait_for file "$work/$2" || fail "$2 was not written"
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
  focus_keep "$ask"
  xdotool key ctrl+a type --delay 10 "Z:$(echo "$1" | tr / '\\')"
  xdotool key Return
  wait_for -n 300 file "$1" '%%EOF' || fail "the job did not reach $1"
  gone '^Drucken$' || fail "the progress box stayed"
}
# Renders the PostScript job $1 to $art/$2.png (100 dpi) with Ghostscript.
job_render() {
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 -o "$art/$2.png" "$1" ||
    fail "Ghostscript could not render $1"
}
