# Sourced by scripts/run.sh (and the display test of its first start): qv_program_folder lays out
# the program folder C:\Programme\Qorvanta of $WINEPREFIX as the installer leaves it: Qorvanta.exe
# of the build (copied anew whenever the build changed it), the short documentation, the working
# directories Bilder (with the sample drawings) and Biblio, and a Qorvanta.ini whose [Paths] name
# them in the installer's form. A settings file that has its [Paths] already keeps them (the user
# may have changed them in the program); files already there are never replaced.
# Sets $qv_program to the folder's Linux path.
#   qv_program_folder <build dir>
qv_program_folder() {
  local build=$1 top windows='C:\Programme\Qorvanta'
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  qv_program="$WINEPREFIX/drive_c/Programme/Qorvanta"
  mkdir -p "$qv_program/Bilder" "$qv_program/Biblio"
  # A new file, never a write into the one a running program may still use.
  if ! cmp -s "$build/Qorvanta.exe" "$qv_program/Qorvanta.exe"; then
    rm -f "$qv_program/Qorvanta.exe.new"
    cp "$build/Qorvanta.exe" "$qv_program/Qorvanta.exe.new" && mv -f "$qv_program/Qorvanta.exe.new" "$qv_program/Qorvanta.exe"
  fi
  local file
  [ -e "$qv_program/KurzDoku.rtf" ] || cp "$top/resources/medium/KurzDoku.rtf" "$qv_program/"
  for file in "$top/resources/medium/samples/"*.qvz; do
    [ -e "$qv_program/Bilder/${file##*/}" ] || cp "$file" "$qv_program/Bilder/"
  done
  local ini="$qv_program/Qorvanta.ini"
  if ! { [ -f "$ini" ] && tr -d '\r' <"$ini" | grep -qix '\[Paths\]'; }; then
    printf '[Paths]\r\nGraphicPath=%s\\Bilder\\\r\nLibraryPath=%s\\Biblio\\\r\nTemplatePath=%s\\Biblio\\\r\n' \
      "$windows" "$windows" "$windows" >>"$ini"
  fi
}
