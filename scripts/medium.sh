#!/usr/bin/env bash
# Lays out the installation medium from a build: the control script INSTALL.CTL and install.exe
# as they are, and every other file compressed with the SZDD compressor (mscompress) under its
# 8.3 name with the last character replaced by "_", as INSTALL.CTL names them: the program, its
# short documentation, the sample drawings and the symbol font "Chemistry".
#   scripts/medium.sh [build dir] [medium dir]     (defaults: build, <build>/medium)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
medium=${2:-$build/medium}
source_dir=$top/resources/medium
source "$here/folders.sh"   # (only in a folder of the user's own)
qv_folder_check "$medium" medium || exit 1
# (What it lays out comes from the checkout and the build's fonts: nobody else may change them.)
# (The checkout's check looks at its own build's folders; another build's fonts are looked at here.)
qv_checkout_check "$top" medium || exit 1
[ "$build" = "$top/build" ] || qv_tree_check "$build/fonts" medium || exit 1
for f in "$build/Qorvanta.exe" "$build/install.exe" "$build/fonts/Chemistry.ttf"; do
  [ -f "$f" ] || [ -L "$f" ] || { echo "medium: $f is missing (build first: scripts/build.sh)"; exit 1; }
done
qv_font_check "$build/fonts/Chemistry.ttf" medium || exit 1
command -v mscompress >/dev/null || { echo "medium: mscompress is missing (scripts/setup.sh installs it)"; exit 1; }

rm -rf "$medium"
mkdir -p "$medium"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# compressed <file> <8.3 name>: the file compressed onto the medium as the name with its last
# character replaced by "_" (mscompress itself appends one).
compressed() {
  local name=$2
  cp "$1" "$work/$name"
  mscompress "$work/$name"
  mv "$work/${name}_" "$medium/${name%?}_"
  rm -f "$work/$name"
}
cp "$source_dir/INSTALL.CTL" "$medium/INSTALL.CTL"
cp "$build/install.exe" "$medium/INSTALL.EXE"
compressed "$build/Qorvanta.exe" QORVANTA.EXE
compressed "$source_dir/KurzDoku.rtf" KURZDOKU.RTF
compressed "$source_dir/samples/Benzol.qvz" BENZOL.QVZ
compressed "$source_dir/samples/Chinolin.qvz" CHINOLIN.QVZ
compressed "$build/fonts/Chemistry.ttf" CHEMISTR.TTF
# Every file the script copies is on the medium.
missing=0
while read -r name; do
  [ -f "$medium/$name" ] || { echo "medium: INSTALL.CTL names $name, which is not on the medium"; missing=1; }
done < <(tr -d '\r' <"$medium/INSTALL.CTL" | sed -n 's/^COPY %SetupPath%\([^ ]*\) .*/\1/p')
[ "$missing" = 0 ] || exit 1
echo "medium: $medium"
