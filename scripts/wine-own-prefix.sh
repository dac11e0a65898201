#!/usr/bin/env bash
# Runs one Windows program of the build under Wine in a test prefix of its own,
# build/wineprefix-<name>, with a wineserver of its own: its windows share no desktop with the
# other tests' windows, so none of those takes the foreground or the keyboard focus from it, and
# no broadcast or box-answering of theirs reaches it. The prefix is made like the tests' own (null
# graphics driver, the test printer, drive A: a folder of its own), and it runs in a mount namespace
# of its own with the prefix's small disk S: (qv_small_disk_run in wine-prefix.sh).
#   wine-own-prefix.sh <name> <program> [arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
name=$1
export QV_WINEPREFIX="$(cd "$here/.." && pwd)/build/wineprefix-$name"
source "$here/wine-env.sh"
source "$here/wine-prefix.sh"
qv_small_disk_inside "$WINEPREFIX" || qv_small_disk_run "$WINEPREFIX" -- bash "$0" "$@"
shift
qv_test_prefix_prepare
# (A wineserver of this prefix started outside would see none of the mounts.)
wineserver -k 2>/dev/null || true
trap 'wineserver -k 2>/dev/null || true; qv_small_disk_unlink' EXIT
wine "$@"
