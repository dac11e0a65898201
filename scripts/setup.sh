#!/usr/bin/env bash
# Installs the toolchain, Wine and the test tools on Debian 12, and prepares the private Wine
# prefix the tests run in. Safe to run again: it only does what is not done yet.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)

packages=(g++-mingw-w64-i686 mingw-w64-tools cmake ninja-build googletest
          wine wine32:i386 wine64 fonts-wine fonts-liberation fonts-dejavu-core
          xvfb xauth imagemagick libmagickcore-6.q16-6-extra ghostscript
          openbabel locales xdotool)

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

# The test prefix: private, 32-bit, null graphics driver, quiet.
source "$here/wine-env.sh"
if [ ! -f "$WINEPREFIX/.qorvanta-ready" ]; then
  echo "setup: preparing Wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX" "$QV_FC_CACHE"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
  cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  cat > "$WINEPREFIX/qv-setup.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Drivers]
"Graphics"="null"

[HKEY_CURRENT_USER\Software\Wine\DllOverrides]
"mscoree"=""
"mshtml"=""
"winemenubuilder.exe"=""

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"
"Helvetica"="Liberation Sans"
REG
  wine regedit /S "$WINEPREFIX/qv-setup.reg" >/dev/null 2>&1
  wineserver -w || true
  touch "$WINEPREFIX/.qorvanta-ready"
fi
