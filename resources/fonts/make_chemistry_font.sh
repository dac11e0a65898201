#!/usr/bin/env bash
# Builds Chemistry.ttf, the symbol font of the second label fonts, from the free Standard Symbols
# PS outlines (fonts-urw-base35) with FontForge and fontTools (scripts/setup.sh installs them).
#   make_chemistry_font.sh <out.ttf>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$1
source=/usr/share/fonts/X11/Type1/StandardSymbolsPS.pfb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# FontForge keeps its preferences under HOME and the XDG folders: a scratch folder, not the user's.
HOME=$work XDG_CONFIG_HOME=$work XDG_CACHE_HOME=$work XDG_DATA_HOME=$work SOURCE_DATE_EPOCH=946684800 \
  fontforge -quiet -lang=py -script "$here/chemistry_font.py" "$source" "$work/outlines.ttf" >"$work/log" 2>&1 ||
  { cat "$work/log"; exit 1; }
/usr/bin/python3 "$here/chemistry_cmap.py" "$work/outlines.ttf" "$work/Chemistry.ttf"
mv -f "$work/Chemistry.ttf" "$out"
