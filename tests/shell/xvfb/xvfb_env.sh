# Sourced by the display tests: the test environment with a Wine prefix of the test's own that
# uses Wine's X11 driver, the artefacts folder, and a check that the tools the test needs exist.
#   xvfb_prepare <prefix folder under the build dir> <tool>...   (needs $build and $top)
# It also brings the steps of xvfb_steps.sh.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_steps.sh"
xvfb_prepare() {
  local prefix=$1
  shift
  source "$top/scripts/wine-env.sh"   # (which leaves no display: the null driver's environment)
  export WINEPREFIX="$build/$prefix"
  export QV_FC_CACHE="$WINEPREFIX/xdg-cache"
  export XDG_CACHE_HOME="$QV_FC_CACHE"
  art="$build/artefacts"
  mkdir -p "$art"
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
  done
  source "$top/scripts/wine-prefix.sh"
  qv_prefix_prepare
}
