# Sourced by the scripts that start a program on the user's display (run.sh, install.sh).

# Checks that the display $1 (the user's DISPLAY) answers, for the script named $2; otherwise says
# so in one line, with what was tried and how to get one, and fails: the program, started
# without one, would end at once without a word.
qv_display_check() {
  local display=$1 who=$2 how='start it from a terminal of your desktop, over "ssh -X", or on a virtual display (README.md, "Run the program")'
  if [ -z "$display" ]; then
    echo "$who: no display to show the program on: DISPLAY is not set; $how" >&2
    return 1
  fi
  if ! command -v xdotool >/dev/null; then
    echo "$who: xdotool, which tells whether the display $display answers, is missing (scripts/setup.sh packages installs it)" >&2
    return 1
  fi
  if ! DISPLAY=$display timeout 20 xdotool getdisplaygeometry >/dev/null 2>&1; then
    echo "$who: the display $display (DISPLAY) does not answer: xdotool could not reach it; $how" >&2
    return 1
  fi
}

# Filters Wine's own notes out of a program's error output (standard input to standard output):
# at every file dialog of a user who is not root, Wine says that it may not read the volume of Z:.
# The program's own lines and the scripts' stay.
qv_wine_chatter_out() {
  grep -v --line-buffered '^wine: Read access denied for device '
}

# Runs the command (wine with a program and its arguments) with its output on this script's and
# Wine's notes filtered out of its error output, and returns the program's status as soon as the
# program ends. What the program started (the prefix's Wine services, the window of a program group
# that an installer made) keeps the output open after it, and would hold the script, and a terminal
# over ssh, until it ends: the output goes through readers of the script's own, which end at a mark
# written behind the program's last line.
qv_wine_foreground() {
  local mark="qv-program-ended-$$-$RANDOM$RANDOM" out err out_reader err_reader status=0
  exec {out}> >(_qv_output_until "$mark")
  out_reader=$!
  exec {err}> >(_qv_output_until "$mark" | qv_wine_chatter_out >&2)
  err_reader=$!
  "$@" >&"$out" 2>&"$err" &
  local program=$!
  # (A program in the background does not get the terminal's Ctrl+C: it is told TERM.)
  trap 'kill -TERM "$program" 2>/dev/null' INT TERM HUP
  while :; do
    status=0
    wait "$program" || status=$?
    _qv_alive "$program" || break   # (run-marks.sh)
  done
  trap - INT TERM HUP
  printf '%s\n' "$mark" >&"$out"
  printf '%s\n' "$mark" >&"$err"
  exec {out}>&- {err}>&-
  wait "$out_reader" "$err_reader" 2>/dev/null || true
  return "$status"
}

# Copies standard input to standard output up to the mark $1 (at a line's end).
_qv_output_until() {
  local line
  while IFS= read -r line; do
    if [[ $line == *"$1" ]]; then
      printf '%s' "${line%"$1"}"
      return 0
    fi
    printf '%s\n' "$line"
  done
  printf '%s' "$line"
}
