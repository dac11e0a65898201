#!/usr/bin/env bash
# Installs the toolchain, Wine and the test tools on Debian 12, and prepares the private Wine
# prefix the tests run in. Safe to run again: it only does what is not done yet.
#   scripts/setup.sh [packages]     (with "packages": the packages and the locale alone)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)

packages=(g++-mingw-w64-i686 mingw-w64-tools cmake ninja-build googletest
          wine wine32:i386 wine64 fonts-wine fonts-liberation fonts-dejavu-core
          xvfb xauth xdotool imagemagick libmagickcore-6.q16-6-extra ghostscript
          openbabel gnuplot-nox python3-rdkit locales mscompress fonts-freefont-ttf
          fontforge-nox python3-fonttools fonts-urw-base35 acl)

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  need_update=1
fi
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The tests run with a German locale (LCID 0407, OEM code page 850).
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi

[ "${1:-}" = packages ] && exit 0

# The test prefix: private, 32-bit, null graphics driver, quiet.
source "$here/wine-env.sh"
source "$here/wine-prefix.sh"
# With a PostScript printer of Wine's own driver for the output tests, "Qorvanta PS" (the tests
# name the file in StartDoc), and drive A: a folder of its own (the installer's distribution disks).
# (Its small disk S: is mounted by the test scripts, for the time of their run.) What a test run
# that was killed left running goes first, and what a benchmark run that was killed left in its
# prefix; a run going on keeps what is its own.
qv_run_leftovers_end "$WINEPREFIX" setup
qv_run_leftovers_end "$top/build/wineprefix-bench" setup "an earlier benchmark run that was stopped left"
# And what the tests of a stopped run left in the prefixes' temporary folders (the test prefix's as
# it is prepared, once it has been checked; the benchmark prefix's here, once it has been checked).
qv_tree_check "$top/build/wineprefix-bench" setup || exit 1
qv_prefix_temp_clear_idle "$top/build/wineprefix-bench" setup
qv_test_prefix_prepare
