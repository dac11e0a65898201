#!/usr/bin/env bash
# Journey "install": scripts/medium.sh lays out the installation medium from the build; install.exe
# runs from it into an empty target in a prefix that has no "Chemistry" font yet. In its dialog the
# program directory is typed and the drawings directory changed; then the files are expanded,
# Qorvanta.ini holds the chosen directories, WIN.INI the drawing extension, the registration file
# was imported, the font is installed and found by name, and the test's Program Manager (a DDE
# server of its own) got the group and its items. The installed Qorvanta.exe starts without the
# message that asks for the directories.
#   install.sh <build dir>
set -u
export QV_PREFIX_BUILD_FONTS=no
source "$(dirname "$0")/journey_env.sh"
journey_begin install "$@"
medium="$work/medium"
bash "$top/scripts/medium.sh" "$build" "$medium" >/dev/null || fail "the medium was not made"
wine_path() { echo "Z:$(echo "$1" | tr / '\\')"; }
target="$work/target/Qorvanta"
drawings="$work/target/Zeichnungen"
fonts="$WINEPREFIX/drive_c/windows/Fonts"
[ ! -e "$fonts/Chemistry.ttf" ] || fail "the prefix has the Chemistry font before the installation"
[ "$(probe font Chemistry)" != "Chemistry 2" ] || fail "Chemistry is found before the installation"

# The Program Manager stands in before the installer starts.
log="$work/progman.log"
wine "$build/tests/qv_progman.exe" "$(wine_path "$log")" >/dev/null 2>&1 </dev/null &
progman=$!
# (The first Wine process of the fresh prefix starts its services: under a loaded machine that
# takes a while.)
wait_for -n 1200 file "$log" ready || fail "the test's Program Manager did not start within 120 s"

(cd "$medium" && exec wine INSTALL.EXE "$(wine_path "$medium")\\" >/dev/null 2>&1 </dev/null) &
program=$!
title='Qorvanta 3.0 Installation'
dialog=$(window "^$title\$") || dialog=$(window "^$title\$") || fail "the installer's dialog did not appear"
# A click into the middle of control $1 of the installer's dialog.
press() {
  local x y w h
  read -r x y w h <<<"$(probe item "$title" "$1")"
  [ -n "${h:-}" ] || fail "no control $1 in the installer's dialog"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1   # (the caller waits for its effect)
}
# The field $1 gets the text $2 in place of its proposal.
field() {
  press "$1"
  xdotool key End shift+Home BackSpace
  xdotool type --delay 15 "$2"
  wait_for text "$title" "$1" "$2" 2>/dev/null || [ "$(probe text "$title" "$1")" = "$2" ] || fail "field $1 holds \"$(probe text "$title" "$1")\", not $2"
}
wait_for -q probed text "$title" 801
proposal=$(probe text "$title" 801)
[ -n "$proposal" ] || fail "no program directory proposed"
snap proposed
field 801 "$(wine_path "$target")"
press 815   # "Installation fortsetzen": the program directory is created, the others proposed
wait_for -q probed text "$title" 803
[ "$(probe text "$title" 803)" = "$(wine_path "$target")\\Bilder\\" ] ||
  fail "the drawings directory proposed is \"$(probe text "$title" 803)\""
field 803 "$(wine_path "$drawings")"
snap directories
press 815   # the files are expanded and the settings written, up to the closing prompt
wait_for -q -n 600 text "$title" 811 "Die Installation ist abgeschlossen"
[ "$(probe text "$title" 811)" = "Die Installation ist abgeschlossen" ] ||
  fail "the installation did not reach its end: \"$(probe text "$title" 811)\""
snap finished
press 816   # "Installation abschließen"
wait_for -q -n 300 ended "$program" || fail "the installer did not end"
program=""
wait_for -q file "$log" terminate
wait "$progman" 2>/dev/null

# Files expanded byte for byte.
cmp -s "$target/Qorvanta.exe" "$build/Qorvanta.exe" || fail "Qorvanta.exe was not expanded as built"
cmp -s "$target/KurzDoku.rtf" "$top/resources/medium/KurzDoku.rtf" || fail "KurzDoku.rtf was not expanded"
cmp -s "$drawings/Benzol.qvz" "$top/resources/medium/samples/Benzol.qvz" || fail "the sample drawings are not in the drawings directory"
cmp -s "$drawings/Chinolin.qvz" "$top/resources/medium/samples/Chinolin.qvz" || fail "Chinolin.qvz is missing"
cmp -s "$fonts/Chemistry.ttf" "$build/fonts/Chemistry.ttf" || fail "the font file is not in the fonts folder"
# The settings file holds the chosen directories.
ini=$(tr -d '\r' <"$target/Qorvanta.ini")
grep -qxF "GraphicPath=$(wine_path "$drawings")\\" <<<"$ini" || fail "Qorvanta.ini: $ini"
grep -qxF "LibraryPath=$(wine_path "$target")\\Biblio\\" <<<"$ini" || fail "Qorvanta.ini: $ini"
[ -d "$drawings" ] && [ -d "$target/Biblio" ] || fail "the working directories were not created"
# WIN.INI's [Extensions] (kept in the registry by this platform) opens drawings with the program.
reg_value() { wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_SZ *//p"; }
reg_default() { wine reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_SZ *//p;s/^ *(Standard) *REG_SZ *//p'; }
[ "$(reg_value 'HKCU\Software\Microsoft\Windows NT\CurrentVersion\Extensions' qvz)" = "$(wine_path "$target")\\Qorvanta.exe ^.qvz" ] ||
  fail "WIN.INI has no drawing extension: $(reg_value 'HKCU\Software\Microsoft\Windows NT\CurrentVersion\Extensions' qvz)"
# The registration file was written and imported by the registry editor.
[ -s "$target/Qorvanta.reg" ] || fail "no registration file"
registered() { [ -n "$(reg_default 'HKCR\Qorvanta_2\shell\open\command')" ]; }
wait_for -q true registered
[ "$(reg_default 'HKCR\Qorvanta_2\shell\open\command')" = "$(wine_path "$target")\\Qorvanta.exe %1" ] ||
  fail "the registration was not imported: $(reg_default 'HKCR\Qorvanta_2\shell\open\command')"
[ "$(reg_default 'HKCR\.qvz')" = Qorvanta_2 ] || fail "the extension is not registered"
# The font: WIN.INI's [fonts] names its resource file, which exists, and the system finds the face.
grep -qiF 'Chemistry (TrueType)=' "$WINEPREFIX/drive_c/windows/win.ini" || fail "WIN.INI has no [fonts] entry"
ls "$WINEPREFIX/drive_c/windows/system32/" | grep -qix chemistry.fot || fail "no font resource file"
[ "$(probe font Chemistry)" = "Chemistry 2" ] || fail "the face Chemistry is not found: $(probe font Chemistry)"
# Program Manager: the group and its items, in order.
expected="[CreateGroup(Qorvanta)]
[ShowGroup(Qorvanta,1)]
[ReplaceItem(Qorvanta_3)]
[AddItem(\"$(wine_path "$target")\\Qorvanta.EXE\", Qorvanta 3.0)]
[AddItem(\"$(wine_path "$target")\\QorvantaManual.pdf\", Qorvanta Handbuch)]
[AddItem(\"$(wine_path "$target")\\QorvantaTutorial.pdf\", Qorvanta 3D Tutorial)]
[AddItem(\"$(wine_path "$target")\\KurzDoku.rtf\", Qorvanta Kurzdokumentation)]
[AddItem(\"$(wine_path "$target")\\VesprinManual.pdf\", Vesprin Handbuch)]"
got=$(grep '^\[' "$log")
[ "$got" = "$expected" ] || fail "Program Manager got:
$got"
grep -qx terminate "$log" || fail "the DDE conversation was not ended"

# The installed program finds its directories: no message at its start. The boxes shown are
# gathered until its splash has closed by itself, which it does once the start has ended (in a
# prefix fresh from the installation this may take a while).
qv_launch "$target"
boxes=""
snap installed_start
t0=$SECONDS
wait_splash_gone() {
  boxes+=$(probe boxes)
  ! xdotool search --onlyvisible --name '^Qorvanta_3$' >/dev/null 2>&1
}
wait_for -q -n 600 splash_gone || fail "the splash did not close by itself"
echo "the splash closed after $((SECONDS - t0)) s"
grep -q 'Verzeichnis' <<<"$boxes" && fail "the installed program asked for its directories: $boxes"
qv_ready 0
snap installed_ready
# "Beenden" (its command; the keyboard of this display still belongs to the installer's session
# here and does not reach the menu reliably).
probe command 113 >/dev/null
program_ended || fail "the installed program did not end"
echo "install: passed"
