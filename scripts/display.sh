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
