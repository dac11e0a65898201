# Makes the TrueType file of chemistry_font.py a Windows symbol font: its character map becomes
# the (3,0) symbol table (the same codes U+F020-F0FF) and the OS/2 table claims the symbol code
# page (bit 31), so that Windows and Wine give the face SYMBOL_CHARSET and map the bytes 0x20-0xFF
# of a string to its glyphs.
#   python3 chemistry_cmap.py <in.ttf> <out.ttf>
import sys
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

font = TTFont(sys.argv[1])
codes = {}
for table in font["cmap"].tables:
    if table.platformID == 3:
        codes.update({c: g for c, g in table.cmap.items() if 0xF020 <= c <= 0xF0FF})
if not codes:
    sys.exit("chemistry_cmap: no glyph at U+F020-F0FF")
symbol = CmapSubtable.newSubtable(4)
symbol.platformID, symbol.platEncID, symbol.language = 3, 0, 0
symbol.cmap = codes
font["cmap"].tables = [symbol]
os2 = font["OS/2"]
os2.ulCodePageRange1 = 1 << 31
os2.ulCodePageRange2 = 0
os2.usFirstCharIndex = min(codes)
os2.usLastCharIndex = max(codes)
font.save(sys.argv[2], reorderTables=True)
