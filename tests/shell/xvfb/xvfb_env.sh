# Sourced by the display tests: the test environment with a Wine prefix of the test's own that
# uses Wine's X11 driver, the artefacts folder, and a check that the tools the test needs exist.
#   xvfb_prepare <prefix folder under the build dir> <tool>...   (needs $build and $top)
# It also brings the steps of xvfb_steps.sh.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_steps.sh"
# The start of a display test script, called with its arguments (<build dir> [--inside]): sets
# $build, $inside (the script runs under its X server), $top and $display.
xvfb_args() {
  build=$(cd "$1" && pwd)
  inside=${2:-}
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
  display=${DISPLAY:-}
}
# The end of a display test script: runs its function inner under an X server of its own within
# the seconds given (the script calls itself under xvfb-run with --inside; cut off by the limit,
# it says in which step and what it waited for, step_cut_off in xvfb_steps.sh). Inside, the display is
# the server's, and the program and the prefix's wineserver end with the script.
xvfb_main() {
  if [ "$inside" = --inside ]; then
    export DISPLAY=$display
    trap program_stop EXIT
    inner
  else
    # (The time limit within the X server's run: what it cuts off says so, with a screenshot.)
    exec xvfb-run -a -s "-screen 0 1024x768x24" timeout -k 20 "$1" bash ${QV_TRACE:+-x} "$0" "$build" --inside
  fi
}
xvfb_prepare() {
  local prefix=$1
  shift
  source "$top/scripts/wine-env.sh"   # (which leaves no display: the null driver's environment)
  export WINEPREFIX="$build/$prefix"
  export QV_FC_CACHE="$WINEPREFIX/xdg-cache"
  export XDG_CACHE_HOME="$QV_FC_CACHE"
  art="$build/artefacts"
  mkdir -p "$art"
  rm -f "$(wine_log)" "$(looks)/in-vain"
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
  done
  source "$top/scripts/wine-prefix.sh"
  qv_prefix_prepare || exit 1
  qv_debugger_off   # a fault ends the program at once
}
