#!/usr/bin/env bash
# Builds the program if needed and starts Qorvanta.exe under Wine on the user's display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/setup.sh"
bash "$here/build.sh" >/dev/null
exec wine "$here/../build/Qorvanta.exe" "$@"
