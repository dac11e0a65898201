# Sourced by the scripts that run the tests: one place for the environment of the test prefix.
# German locale, null graphics driver (no DISPLAY), a pinned font set for repeatable metrics.
_qv_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX="${QV_WINEPREFIX:-$_qv_top/build/wineprefix}"
# The prefix lies in a folder of the user's own that nobody else may write in, or nothing is done;
# and the checkout whose scripts and tests the run reads is the user's own, which nobody else may
# change.
source "$_qv_top/scripts/folders.sh"
qv_checkout_check "$_qv_top" "$(basename "$0" .sh)" || exit 1
qv_folder_check "$(dirname "$WINEPREFIX")" "$(basename "$0" .sh)" || exit 1
# (A prefix placed outside the checkout, QV_WINEPREFIX or run.sh's QV_RUN_PREFIX, is held by
# folders the checkout's check does not reach.)
case "$WINEPREFIX" in
  "$_qv_top"/*) ;;
  *) qv_holders_check "$(dirname "$WINEPREFIX")" "$(basename "$0" .sh)" || exit 1 ;;
esac
# So do the folders the tests write in: their artefacts, and the journeys' work folders.
qv_tree_check "$_qv_top/build/artefacts" "$(basename "$0" .sh)" || exit 1
qv_tree_check "$_qv_top/build/journeys" "$(basename "$0" .sh)" || exit 1
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
export QV_FC_CACHE="$WINEPREFIX/xdg-cache"
export XDG_CACHE_HOME="$QV_FC_CACHE"
export FONTCONFIG_FILE="$_qv_top/scripts/fonts.conf"
export LC_ALL=de_DE.UTF-8
unset DISPLAY WAYLAND_DISPLAY
