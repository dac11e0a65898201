# Makes the symbol font "Chemistry", the face of the second atom and text fonts, from the free
# Standard Symbols PS outlines: run by FontForge (fontforge -lang=py -script), it writes a TrueType
# file whose glyphs sit at U+F020-F0FF, the private-use codes of a Windows symbol font, under the
# name "Chemistry". chemistry_cmap.py then makes it a symbol font for Windows.
#   fontforge -lang=py -script chemistry_font.py <StandardSymbolsPS.pfb> <out.ttf>
import sys
import fontforge

source, target = sys.argv[1], sys.argv[2]
font = fontforge.open(source)
# The outlines' own encoding is the standard symbol code page: each glyph keeps its code there.
for glyph in font.glyphs():
    code = glyph.encoding
    glyph.unicode = 0xF000 + code if 32 <= code < 256 and glyph.isWorthOutputting() else -1
font.fontname = "Chemistry"
font.familyname = "Chemistry"
font.fullname = "Chemistry"
font.weight = "Regular"
font.copyright = font.copyright + " Renamed Chemistry for Qorvanta."
font.sfnt_names = ()
font.appendSFNTName("English (US)", "Family", "Chemistry")
font.appendSFNTName("English (US)", "SubFamily", "Regular")
font.appendSFNTName("English (US)", "Fullname", "Chemistry")
font.appendSFNTName("English (US)", "PostScriptName", "Chemistry")
font.encoding = "UnicodeBmp"
font.generate(target)
