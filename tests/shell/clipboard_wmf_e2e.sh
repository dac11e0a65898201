#!/usr/bin/env bash
# The clipboard and the metafile export in the real program under Xvfb: a bond drawn in one
# Qorvanta is copied (Bearbeiten > Kopieren) and pasted (Bearbeiten > Einfügen) into a second
# running Qorvanta, whose drawing then holds it; the first exports its drawing through the export
# dialog's WMF row as benzol.wmf, which ImageMagick renders at the size on paper the placeable
# header states, with the bond lying across it. Runs in a Wine prefix of its own with the X11 driver.
set -u
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${QV_E2E_DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1024x768x24' bash -c 'QV_E2E_DISPLAY=$DISPLAY exec bash "$0" "$@"' "$0" "$@"
fi
# A Wine prefix of its own (no other test's wineserver ends the programs), with the X11 driver.
source "$top/tests/shell/xvfb/xvfb_env.sh"
xvfb_prepare xvfb-prefix-clipboard xdotool import convert identify python3
export DISPLAY=$QV_E2E_DISPLAY
work_folder e2e-clipboard
program=""
second=""
trap '[ -n "$second" ] && kill "$second" 2>/dev/null; program_stop' EXIT
# The first visible window whose name matches and that is not window $2.
other_window() {
  local w
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vxF "$2" | head -1)
    if [ -n "$w" ]; then echo "$w"; return 0; fi
    sleep 0.1
  done
  return 1
}
# Speichern unter into $work/$2 from the main window $1.
save_as() {
  xdotool windowfocus --sync "$1" key F12
  local title='Qorvanta Grafikdatei speichern'
  local d
  d=$(window "^$title") || fail "no save dialog"
  xdotool windowfocus --sync "$d"
  item_click "$title" 1148 || fail "no file name field"
  xdotool key End shift+Home type --delay 20 "$dir\\$2"
  xdotool key Return
  for _ in $(seq 50); do [ -f "$work/$2" ] && break; sleep 0.1; done
  [ -f "$work/$2" ] || fail "$2 was not saved"
}

program_start || fail "the first program did not start"
main1=$main
# A bond, selected whole and copied through the Edit menu.
xdotool windowfocus --sync "$main1"
xdotool mousemove --window "$main1" 300 300 mousedown 1 mousemove --window "$main1" 330 300 \
  mousemove --window "$main1" 380 300 mouseup 1
sleep 0.3
# Exportieren... with the WMF row.
xdotool windowfocus --sync "$main1" key alt+d
sleep 0.3
xdotool key e   # "&Exportieren..."
title='Molekül/Zeichnung exportieren'
export_dialog=$(window "$title") || fail "no export dialog"
xdotool windowfocus --sync "$export_dialog"
item_click "$title" 1148 || fail "no file name field"
xdotool key End shift+Home type --delay 20 "$dir\\benzol.wmf"
xdotool key Return
for _ in $(seq 50); do [ -s "$work/benzol.wmf" ] && break; sleep 0.1; done
[ -s "$work/benzol.wmf" ] || fail "benzol.wmf was not exported"

probe command 323 || fail "select all"
sleep 0.3
xdotool windowfocus --sync "$main1" key alt+b
sleep 0.3
xdotool key k   # "&Kopieren"
sleep 0.5
save_as "$main1" original.qvz

# The second Qorvanta pastes it.
(cd "$work" && exec wine Qorvanta.exe >/dev/null 2>&1 </dev/null) &
second=$!
main2=$(other_window '^Qorvanta 3' "$main1") || fail "the second main window did not appear"
# Its splash first, then AutoChem's compass.
probe close Qorvanta_3 >/dev/null || true
gone '^Qorvanta_3$' || fail "the second splash stayed"
sleep 1
xdotool windowfocus --sync "$main2" key alt+b
sleep 0.3
xdotool key e   # "&Einfügen"
sleep 0.5
shot clipboard_e2e_pasted
save_as "$main2" pasted.qvz

# The pasted drawing holds what was copied: the same atoms, the same size of data.
atoms() { grep -ao 'BP' "$1" | wc -l; }
[ "$(atoms "$work/original.qvz")" -ge 2 ] || fail "the drawn bond was not saved"
[ "$(atoms "$work/pasted.qvz")" = "$(atoms "$work/original.qvz")" ] || fail "the second window did not get the molecule"
[ "$(stat -c %s "$work/pasted.qvz")" = "$(stat -c %s "$work/original.qvz")" ] || fail "the pasted drawing differs in size"

# The placeable header: key, box in 1/2540 inch, its checksum; ImageMagick renders that size.
read -r key w0 h0 w1 h1 inch sum <<<"$(python3 -c '
import struct,sys
b=open(sys.argv[1],"rb").read(22)
k,hmf,l,t,r,bt,inch,res,sm=struct.unpack("<IHhhhhHIH",b)
w=struct.unpack("<10H",b[:20]); x=0
for v in w: x^=v
print("%08X"%k,l,t,r,bt,inch,int(x==sm))' "$work/benzol.wmf")"
[ "$key" = 9AC6CDD7 ] && [ "$inch" = 2540 ] && [ "$sum" = 1 ] || fail "bad placeable header: $key $inch $sum"
W=$((w1 - w0)); H=$((h1 - h0))
[ "$W" -gt 0 ] && [ "$H" -gt 0 ] || fail "the exported picture has no size: box $w0 $h0 $w1 $h1"
convert -density 96 "$work/benzol.wmf" "$work/benzol.png" 2>/dev/null || fail "ImageMagick did not render benzol.wmf"
cp "$work/benzol.wmf" "$work/benzol.png" "$art/"
read -r pw ph <<<"$(identify -format '%w %h' "$work/benzol.png")"
ew=$(((W * 96 + 1270) / 2540)); eh=$(((H * 96 + 1270) / 2540))
[ $((pw - ew)) -le 2 ] && [ $((ew - pw)) -le 2 ] && [ $((ph - eh)) -le 2 ] && [ $((eh - ph)) -le 2 ] ||
  fail "rendered ${pw}x${ph}, the header asks ${ew}x${eh} at 96 dpi"
# The bond runs across: its dark pixels span most of the width.
dark=$(convert "$work/benzol.png" -colorspace gray -threshold 50% -negate -trim -format '%w %h' info:)
read -r dw dh <<<"$dark"
[ "${dw:-0}" -ge $((pw / 2)) ] && [ "${dw:-0}" -gt "${dh:-0}" ] || fail "the bond is not across the picture: $dark of ${pw}x${ph}"
# The extents' margins around the bond's ends stay light: the picture is not stretched to its ink.
[ "${dw:-0}" -lt "$pw" ] || fail "the bond fills the whole width: $dark of ${pw}x${ph}"
echo "clipboard and WMF: passed"
