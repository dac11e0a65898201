# Sourced by the scripts that prepare a Wine prefix for the tests: qv_prefix_prepare makes
# $WINEPREFIX once (private, 32-bit, quiet, Wine's fonts, metric-compatible font names). With the
# argument "null" it gets the null graphics driver; without, Wine's own (X11) driver.
qv_prefix_prepare() {
  local graphics=${1:-}
  [ -f "$WINEPREFIX/.qorvanta-ready" ] && return 0
  echo "setup: preparing Wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX" "$QV_FC_CACHE"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
  cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  {
    printf 'REGEDIT4\n\n'
    if [ -n "$graphics" ]; then printf '[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\n"Graphics"="%s"\n\n' "$graphics"; fi
    cat <<'REG'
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
  } > "$WINEPREFIX/qv-setup.reg"
  wine regedit /S "$WINEPREFIX/qv-setup.reg" >/dev/null 2>&1
  wineserver -w || true
  touch "$WINEPREFIX/.qorvanta-ready"
}
