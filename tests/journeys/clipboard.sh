#!/usr/bin/env bash
# Journey "clipboard": a drawing opened from the command line is selected whole and copied with
# Bearbeiten > Kopieren; a second process of the test (the probe) reads from the clipboard the
# metafile picture and the drawing format "Qorvanta_2"; a second running Qorvanta pastes it
# with Bearbeiten > Einfügen into its new drawing, which then holds the same records as the first
# one. The first exports its drawing through the export dialog's WMF row: ImageMagick renders the
# metafile at the size on paper its placeable header states, with the drawing across it, and the
# clipboard's picture is a whole metafile with the drawing's lines and labels.
#   clipboard.sh <build dir>
set -u
source "$(dirname "$0")/journey_env.sh"
journey_begin clipboard "$@"
command -v python3 >/dev/null || fail "missing python3"
cp "$top/resources/medium/samples/Chinolin.qvz" "$work/chinolin.qvz"
second=""
trap '[ -n "$second" ] && kill "$second" 2>/dev/null; program_stop' EXIT

qv_start "$work" chinolin.qvz
window '^Qorvanta 3.*chinolin' >/dev/null || fail "the drawing did not open"
autochem_off_closed
main1=$main
# Exportieren... with the WMF row.
menu d e   # "&Exportieren..."
dialog_file 'Molekül/Zeichnung exportieren' chinolin.wmf

mark "$(canvas_area)" select; menu s a   # Selektieren > "&Alles selektieren"
wait_for settled "$(canvas_area)" select || fail "the drawing was not shown selected"
menu b k   # Bearbeiten > "&Kopieren" (which shows nothing; the next keys come after it)
wait_for still "$(canvas_area)"
snap copied
save_as original.qvz "$main1"

# Another process reads both formats.
read_out=$(probe clipboard "$dir") || fail "the clipboard lacks a format: $read_out"
echo "$read_out"
read -r _ mm xext yext wmf_bytes <<<"$(grep '^metafile ' <<<"$read_out")"
read -r _ native_bytes <<<"$(grep '^Qorvanta_2 ' <<<"$read_out")"
# The picture: anisotropic, with a size on paper (in 0.01 mm), a whole standard metafile.
[ "$mm" = 8 ] && [ "$xext" -gt 0 ] && [ "$yext" -gt 0 ] || fail "the picture has mapping $mm and extents $xext $yext"
# (It draws: lines, polylines or polygons, and texts for the labels.)
python3 - "$work/clip.wmf" <<'PY' || fail "the clipboard's metafile is not a whole metafile that draws the drawing"
import struct, sys
b = open(sys.argv[1], "rb").read()
kind, header, version, words = struct.unpack("<HHHI", b[:10])
if not (kind in (1, 2) and header == 9 and version == 0x300 and words * 2 == len(b)): sys.exit(1)
at, seen = 18, set()
while at + 6 <= len(b):
    size, function = struct.unpack("<IH", b[at:at + 6])
    if size < 3: break
    seen.add(function); at += 2 * size
lines = seen & {0x0213, 0x0325, 0x0324, 0x0538}
texts = seen & {0x0521, 0x0A32}
sys.exit(0 if function == 0 and at == len(b) and lines and texts else 1)
PY
# The drawing format holds the drawing's stream as the file does (the clock of the stream apart).
[ "$native_bytes" -ge "$(stat -c %s "$work/original.qvz")" ] || fail "the drawing format holds $native_bytes bytes"
head -c "$(stat -c %s "$work/original.qvz")" "$work/clip.qv2" >"$work/clip.qvz"
python3 "$top/tests/journeys/same_records.py" "$work/original.qvz" "$work/clip.qvz" ||
  fail "the clipboard's drawing is not the drawing copied"

# The second Qorvanta pastes it into its new drawing.
(cd "$work" && exec wine Qorvanta.exe >>"$(wine_log)" 2>&1 </dev/null) &
second=$!
main2=$(other_window '^Qorvanta 3' "$main1") || fail "the second main window did not appear"
probe close Qorvanta_3 >/dev/null || true
gone '^Qorvanta_3$' || fail "the second splash stayed"
wait_for window 'AutoChem' >/dev/null || true   # (the second program's compass: the first's is off)
mark "$(window_area "$main2")" paste; xdotool windowfocus --sync "$main2" key alt+b
xdotool key e   # "&Einfügen"
pointer_away; wait_for settled "$(window_area "$main2")" paste || fail "the paste drew nothing"
snap pasted
save_as pasted.qvz "$main2"
# The pasted drawing holds what was copied: the same atoms, the same size of data.
atoms() { grep -ao 'BP' "$1" | wc -l; }
[ "$(atoms "$work/original.qvz")" -ge 2 ] || fail "the drawing was not saved"
[ "$(atoms "$work/pasted.qvz")" = "$(atoms "$work/original.qvz")" ] || fail "the second window did not get the molecule"
[ "$(stat -c %s "$work/pasted.qvz")" = "$(stat -c %s "$work/original.qvz")" ] || fail "the pasted drawing differs in size"
# And the same records, placed where the paste put them.
python3 "$top/tests/journeys/same_records.py" "$work/original.qvz" "$work/pasted.qvz" ||
  fail "the pasted drawing's records differ from those copied"

# The placeable header: key, box in 1/2540 inch, its checksum; ImageMagick renders that size.
read -r key w0 h0 w1 h1 inch sum <<<"$(python3 -c '
import struct,sys
b=open(sys.argv[1],"rb").read(22)
k,hmf,l,t,r,bt,inch,res,sm=struct.unpack("<IHhhhhHIH",b)
w=struct.unpack("<10H",b[:20]); x=0
for v in w: x^=v
print("%08X"%k,l,t,r,bt,inch,int(x==sm))' "$work/chinolin.wmf")"
[ "$key" = 9AC6CDD7 ] && [ "$inch" = 2540 ] && [ "$sum" = 1 ] || fail "bad placeable header: $key $inch $sum"
W=$((w1 - w0)); H=$((h1 - h0))
[ "$W" -gt 0 ] && [ "$H" -gt 0 ] || fail "the exported picture has no size: box $w0 $h0 $w1 $h1"
convert -density 96 "$work/chinolin.wmf" "$work/chinolin.png" 2>/dev/null || fail "ImageMagick did not render chinolin.wmf"
cp "$work/chinolin.wmf" "$art/${name}_export.wmf"
cp "$work/chinolin.png" "$art/${name}_export.png"
read -r pw ph <<<"$(identify -format '%w %h' "$work/chinolin.png")"
ew=$(((W * 96 + 1270) / 2540)); eh=$(((H * 96 + 1270) / 2540))
[ $((pw - ew)) -le 2 ] && [ $((ew - pw)) -le 2 ] && [ $((ph - eh)) -le 2 ] && [ $((eh - ph)) -le 2 ] ||
  fail "rendered ${pw}x${ph}, the header asks ${ew}x${eh} at 96 dpi"
# The drawing runs across: its dark pixels span most of the width.
read -r dw dh <<<"$(convert "$work/chinolin.png" -colorspace gray -threshold 50% -negate -trim -format '%w %h' info:)"
[ "${dw:-0}" -ge $((pw / 2)) ] && [ "${dw:-0}" -gt "${dh:-0}" ] || fail "the drawing is not across the picture: ${dw:-}x${dh:-} of ${pw}x${ph}"
# The extents' margins around the drawing stay light: the picture is not stretched to its ink.
[ "${dw:-0}" -lt "$pw" ] || fail "the drawing fills the whole width: ${dw}x${dh} of ${pw}x${ph}"
echo "clipboard: passed"
