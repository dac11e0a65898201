#!/usr/bin/env bash
# Runs one Windows program of the build under Wine in a test prefix of its own,
# build/wineprefix-<name>, with a wineserver of its own: its windows share no desktop with the
# other tests' windows, so none of those takes the foreground or the keyboard focus from it, and
# no broadcast or box-answering of theirs reaches it. The prefix is made like the tests' own (null
# graphics driver, the test printer, drive A: a folder of its own).
#   wine-own-prefix.sh <name> <program> [arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
name=$1
shift
export QV_WINEPREFIX="$here/../build/wineprefix-$name"
source "$here/wine-env.sh"
source "$here/wine-prefix.sh"
qv_test_prefix_prepare
trap 'wineserver -k 2>/dev/null || true' EXIT
wine "$@"
