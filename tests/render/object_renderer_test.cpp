// DrawObject by drawing mode and path: colours, pens, raster operations, skipped records, depth
// cueing and the built-in palette, drawn into memory DIBs.
#include <gtest/gtest.h>
#include <string>
#include "core/tool_state.h"
#include "model/parameter_sets.h"
#include "render/object_renderer.h"
#include "render/primitives.h"
#include "render/screen_colors.h"
#include "tests/render/render_fixture.h"
#include "tests/support/dib.h"

namespace {

const COLORREF White = RGB(255, 255, 255);
// A slot number is row * 7 + column of the palette: row 1, column 3 gives 10 and row 1, column 1
// gives 8. The pen width cases need both kinds, since FF0000 is expected to get a 1-pixel outline
// and 7F0000, a mixed colour, a 2-pixel one.
const int Red = 10, DarkRed = 8;   // palette slots of FF0000 and 7F0000

// Shared ground for the drawing tests. The view maps 4 pixels to a millimetre, so the 200 x 100
// DIB holds 50 x 25 mm, and a line added at (5, 10) with length 30 runs along pixel row 40 from x
// = 20 to x = 140. The pixel positions and counts in the tests below follow from this scale.
class Renderer : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    RealizeScreen();
    view = ViewOf(4, 200, 100);
  }
  View view;
  TestDib dib{200, 100};
};

// Checks the first three rows against literal values, then the 24 hue rows by rule: neighbouring
// hues must be one step apart, and the seven columns of a row must follow from its full colour in
// column 3.
TEST(Palette, BuiltInRowsFollowTheHueWheel) {
  const uint32_t rows[3][7] = {
      {0x000000, 0x404040, 0x555555, 0x7F7F7F, 0xAAAAAA, 0xEFEFEF, 0xFFFFFF},
      {0x3F0000, 0x7F0000, 0xBF0000, 0xFF0000, 0xFF3F3F, 0xFF7F7F, 0xFFBFBF},
      {0x3F0F00, 0x7F1F00, 0xBF2F00, 0xFF3F00, 0xFF6F3F, 0xFF9F7F, 0xFFCFBF},
  };
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 7; ++col) {
      uint32_t v = rows[row][col];
      // The table is written as RRGGBB, while a COLORREF keeps red in its low byte, so the
      // channels are taken apart and passed to RGB: 0x3F0F00 becomes RGB(0x3F, 0x0F, 0).
      EXPECT_EQ(ColorPaletteDefault[row * 7 + col], RGB(v >> 16, (v >> 8) & 0xFF, v & 0xFF)) << row << "," << col;
    }
  // The 25 rows of 7 end at slot 174, so 175 is the slot after the table of hues.
  EXPECT_EQ(ColorPaletteDefault[175], White);
  // Every hue row: its fourth column is the full colour, each channel 0, 3F, 7F, BF or FF, and
  // neighbouring rows differ by one level in one channel (the wheel closes from row 24 to row 1).
  auto level = [](int v) { return v == 0 ? 0 : v == 0x3F ? 1 : v == 0x7F ? 2 : v == 0xBF ? 3 : v == 0xFF ? 4 : -1; };
  for (int row = 1; row <= 24; ++row) {
    // row % 24 + 1 is the next hue row: 23 gives 24, and 24 wraps to 1. Row 0 holds the greys and
    // stays outside the wheel.
    COLORREF f = ColorPaletteDefault[row * 7 + 3], g = ColorPaletteDefault[(row % 24 + 1) * 7 + 3];
    int steps = 0;
    for (int shift : {0, 8, 16}) {
      int a = level((f >> shift) & 0xFF), b = level((g >> shift) & 0xFF);
      // level returns -1 for a value that is none of the five steps, which would make the sum
      // below meaningless. Checking a alone is enough, because each row's b is the a of another
      // pass of the loop.
      ASSERT_GE(a, 0) << row;
      // Differences are summed over the three channels, so a total of 1 means that a single
      // channel moved by a single level.
      steps += std::abs(a - b);
    }
    EXPECT_EQ(steps, 1) << row;
    for (int col = 0; col < 7; ++col) {
      COLORREF p = ColorPaletteDefault[row * 7 + col];
      for (int shift : {0, 8, 16}) {
        int c = (f >> shift) & 0xFF;
        // Columns 0 to 2 darken the full colour and 4 to 6 lighten it in quarters of the way to
        // 255, with integer division. For c = 63 this gives 15, 31, 47, 63, 111, 159, 207, the
        // green channel of row 2 above.
        int want[7] = {c / 4, c / 2, 3 * c / 4, c, c + (255 - c) / 4, c + (255 - c) / 2, c + 3 * (255 - c) / 4};
        EXPECT_EQ((int)((p >> shift) & 0xFF), want[col]) << row << "," << col;
      }
    }
  }
  EXPECT_EQ(PaletteColor(ColorInvisible), White) << "indices past the palette read its last slot";
}

TEST_F(Renderer, DeletedEmptyAndSlotZeroDrawNothingInAnyMode) {
  int deleted = AddLine(5, 5, 30, 100);
  RecWrite(deleted).DeletionGeneration = 1;
  int empty = AddLine(5, 5, 30, 100);
  RecWrite(empty).Type = ObjEmpty;
  // Slot 0 gets a copy of the line with its deletion mark cleared. It would be drawable at any
  // other index, so what keeps it off the picture is the index 0 itself.
  RecWrite(0) = RecWrite(deleted);
  RecWrite(0).DeletionGeneration = 0;
  for (int preview = 0; preview < 2; ++preview) {
    ToolState.PreviewSwitch = (uint16_t)preview;
    for (int mode = 1; mode <= 19; ++mode)
      for (int index : {0, deleted, empty}) DrawObject(dib.Dc, index, &view, mode);
  }
  EXPECT_EQ(dib.CountNot(White), 0);
}

TEST_F(Renderer, ColourPenAndRasterOperationByModeAndPath) {
  const RealizedColorSet& rc = RealizedColors;
  PrintParameters.ShadowColor = RGB(10, 20, 30);
  PrintParameters.HighlightColor = RGB(200, 210, 220);
  int line = AddLine(5, 5, 30, 10);
  RecWrite(line).Color = 20;
  // These values index the shared array further down, so both must keep the same order. NoPen,
  // OwnSolid and OwnInside map to a null shared pen there, and OwnPenStyle tells them apart.
  enum { NoPen, OwnSolid, OwnInside, Graphics0, Selected0, Moving, Xor0 };
  struct Case {
    int mode, selected, preview, colored;
    // With chosen 0 the loop stops after checking Draw and ColorChosen, so the colour, raster
    // operation, pen and text values of such a row are placeholders.
    int chosen;
    COLORREF color;
    int rop, pen, text;
  } cases[] = {
      {1, 0, 0, 1, 1, rc.BackgroundColor, R2_COPYPEN, OwnSolid, 1},
      {10, 1, 0, 1, 1, rc.BackgroundColor, R2_COPYPEN, OwnSolid, 1},
      {2, 0, 0, 1, 1, rc.GraphicsShades.Colors[0], R2_COPYPEN, Graphics0, 1},
      {2, 1, 0, 1, 1, rc.SelectedShades.Colors[0], R2_COPYPEN, Selected0, 1},
      {5, 0, 0, 1, 1, rc.GraphicsShades.Colors[0], R2_COPYPEN, Graphics0, 1},
      {5, 1, 0, 1, 1, rc.MovingColor, R2_COPYPEN, Moving, 1},
      {6, 0, 0, 1, 1, rc.MovingColor, R2_COPYPEN, Moving, 1},
      {7, 0, 0, 1, 1, rc.XorShades.Colors[0], R2_XORPEN, Xor0, 0},
      {8, 1, 0, 1, 1, rc.XorShades.Colors[0], R2_XORPEN, Xor0, 0},
      {3, 0, 0, 1, 0, 0, 0, NoPen, 0},
      {11, 0, 0, 1, 0, 0, 0, NoPen, 0},
      {12, 0, 0, 1, 1, ColorPalette[20], R2_COPYPEN, OwnInside, 1},
      {16, 0, 0, 1, 1, ColorPalette[20], R2_COPYPEN, OwnInside, 1},
      {2, 0, 1, 1, 1, ColorPalette[20], R2_COPYPEN, OwnInside, 1},    // preview: full render
      {12, 0, 0, 0, 1, RGB(10, 20, 30), R2_COPYPEN, OwnInside, 1},    // black and white
      {13, 0, 0, 0, 1, RGB(200, 210, 220), R2_COPYPEN, OwnInside, 1},
      {17, 0, 0, 1, 1, RGB(200, 210, 220), R2_COPYPEN, OwnInside, 1},
      {19, 0, 0, 1, 1, RGB(200, 210, 220), R2_COPYPEN, OwnInside, 1},
      {14, 0, 0, 1, 1, RGB(10, 20, 30), R2_COPYPEN, OwnInside, 1},
      {18, 0, 0, 1, 1, RGB(10, 20, 30), R2_COPYPEN, OwnInside, 1},
      {15, 0, 0, 1, 1, ColorPalette[3], R2_COPYPEN, OwnInside, 1},
      {7, 0, 1, 1, 1, rc.XorColor, R2_XORPEN, OwnSolid, 0},
      {1, 0, 1, 1, 1, rc.BackgroundColor, R2_COPYPEN, OwnSolid, 1},
      {6, 0, 1, 1, 0, 0, 0, NoPen, 0},
  };
  for (const Case& c : cases) {
    std::string what = "mode " + std::to_string(c.mode) + (c.selected ? " selected" : "") +
                       (c.preview ? " preview" : "") + (c.colored ? "" : " b/w");
    ToolState.PreviewSwitch = (uint16_t)c.preview;
    PrintParameters.Colored = (int16_t)c.colored;
    // The setup is computed without drawing anything, so pens and colours can be compared directly
    // instead of being read back from pixels.
    ObjectDrawSetup s = ObjectDrawSetupFor(line, &view, c.mode, c.selected);
    // Draw is 1 even where no colour is chosen, as in modes 3 and 11 and in mode 6 with the
    // preview on: a visible record and a chosen colour are separate answers.
    EXPECT_EQ(s.Draw, 1) << what;
    EXPECT_EQ(s.ColorChosen, c.chosen) << what;
    if (!c.chosen) continue;
    EXPECT_EQ(s.Color, c.color) << what;
    EXPECT_EQ(s.Rop, c.rop) << what;
    EXPECT_EQ(s.SetsTextColor, c.text) << what;
    HPEN shared[] = {nullptr, nullptr, nullptr, rc.GraphicsShades.Pens[0], rc.SelectedShades.Pens[0],
                     rc.MovingPens[0], rc.XorShades.Pens[0]};
    // Pens are compared by handle: the screen modes must borrow the realized pen itself, not
    // create an equal one.
    EXPECT_EQ(s.SharedPen, shared[c.pen]) << what;
    // An own pen style of -1 means that the call needs no pen of its own, either because a shared
    // one serves or because no colour was chosen.
    EXPECT_EQ(s.OwnPenStyle, c.pen == OwnSolid ? PS_SOLID : c.pen == OwnInside ? PS_INSIDEFRAME : -1) << what;
    // The expectation depends on the mode alone: mode 2 expects no recompute with the preview on
    // or off, and mode 7 expects one in both.
    EXPECT_EQ(s.BondRecompute, !(c.mode == 2 || c.mode >= 12)) << what;
  }
}

TEST_F(Renderer, PenWidthsFromTheWidthWordAndTheView) {
  struct Case {
    const char* what;
    float width_mm;
    bool square;
    int color, mode, preview;
    float faktor;
    int16_t scale;
    // w is the expected PenWidth and own_width the width of the pen created for the call; the two
    // can differ, as for a red square-ended line with w 2 and a 1-pixel outline. An own_width of 0
    // means that it is not checked.
    int w, kind, own_width;
  } cases[] = {
      {"0.5 mm at 4 px/mm prints 2 px, round ends", 0.5f, false, 0, 12, 0, 1, 1, 2, PenKindPen, 2},
      {"square ends: a quadrilateral with a thin outline", 0.5f, true, Red, 12, 0, 1, 1, 2, PenKindQuad, 1},
      {"a mixed colour gets a 2-pixel outline", 0.5f, true, DarkRed, 12, 0, 1, 1, 2, PenKindQuad, 2},
      {"a wide square-ended line still has w 2", 2.0f, true, DarkRed, 12, 0, 1, 1, 2, PenKindQuad, 2},
      {"the screen draws it 1 px", 0.5f, true, Red, 2, 0, 1, 1, 1, PenKindThin, 0},
      {"widths keeping their size are divided by Faktor", 0.5f, false, 0, 12, 0, 2, 0, 1, PenKindThin, 1},
      {"and grow with it otherwise", 0.5f, false, 0, 12, 0, 2, 1, 2, PenKindPen, 2},
      {"the preview's normal mode always divides", 1.0f, false, 0, 2, 1, 2, 1, 2, PenKindPen, 2},
      {"erasing in full render ignores Faktor", 1.0f, true, 0, 1, 1, 2, 0, 4, PenKindQuad, 4},
      {"a thin square-ended line is a pen line", 0.25f, true, DarkRed, 12, 0, 1, 1, 1, PenKindThin, 1},
      {"a Faktor of 0 counts as 1", 0.5f, false, 0, 12, 0, 0, 0, 2, PenKindPen, 2},
  };
  for (const Case& c : cases) {
    int line = AddLine(5, 5, 30, WidthWordFromWidth(c.width_mm, c.square));
    RecWrite(line).Color = (uint8_t)c.color;
    ToolState.PreviewSwitch = (uint16_t)c.preview;
    // Faktor divides the width where the line keeps its size: 0.5 mm x 4 px/mm / 2 is 1 pixel with
    // ScaleLineWidths 0, but stays 2 pixels with ScaleLineWidths 1.
    PrintParameters.Faktor = c.faktor;
    PrintParameters.ScaleLineWidths = c.scale;
    ObjectDrawSetup s = ObjectDrawSetupFor(line, &view, c.mode, 0);
    EXPECT_EQ(s.PenWidth, c.w) << c.what;
    EXPECT_EQ(s.PenKind, c.kind) << c.what;
    if (c.own_width) {
      EXPECT_EQ(s.OwnPenWidth, c.own_width) << c.what;
    }
  }
  // Curves, texts, atoms and wavy bonds are always drawn with the pen.
  for (uint8_t type : {ObjText, ObjCircle, ObjBezier, ObjArcArrow, ObjBezierArrow, ObjAtom, ObjAromaticCircle, ObjBond}) {
    int i = Add(type);
    RecWrite(i).WidthWord = WidthWordFromWidth(1.0f, true);
    RecWrite(i).Bond.BondType = BondWavy;   // read only for bonds
    ToolState.PreviewSwitch = 0;
    PrintParameters.Faktor = 1;
    ObjectDrawSetup s = ObjectDrawSetupFor(i, &view, 12, 0);
    // The own pen carries the full width, 1 mm x 4 px/mm = 4 pixels, unlike the square-ended lines
    // above, whose pen draws only a thin outline.
    EXPECT_EQ(s.OwnPenWidth, 4) << (int)type;
    EXPECT_EQ(s.PenKind, PenKindQuad) << (int)type << ": the line primitives still get the square ends";
  }
}

TEST_F(Renderer, ScreenLinesAreOnePixelAndPrintedLinesHaveTheirWidth) {
  int line = AddLine(5, 10, 30, WidthWordFromWidth(0.5f, false));
  DrawObject(dib.Dc, line, &view, DrawNormal);
  EXPECT_EQ(dib.Count(RealizedColors.GraphicsShades.Colors[0]), 121) << "120 pixels and the end pixel";
  dib.Fill(White);
  DrawObject(dib.Dc, line, &view, DrawPrint);
  int column = 0;
  // Column 60 lies well inside the line, which runs from x = 20 to 140, so its round ends cannot
  // change the count. 0.5 mm at 4 px/mm gives the 2 pixels expected.
  for (int y = 0; y < dib.Height; ++y) column += dib.Pixel(60, y) != White;
  EXPECT_EQ(column, 2);
  // GDI does not delete a pen or brush that is still selected into a device context, so the stock
  // objects must be back in place before the call's own ones can go.
  EXPECT_EQ(GetCurrentObject(dib.Dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dib.Dc, OBJ_BRUSH), GetStockObject(BLACK_BRUSH));
}

TEST_F(Renderer, OutputLeavesOutWhatOnlyTheScreenShows) {
  int invisible_line = AddLine(5, 5, 30);
  RecWrite(invisible_line).Color = ColorInvisible;
  int anchor = Add(ObjAnchor);
  int bond = Add(ObjBond);
  RecWrite(bond).Bond.BondType = BondInvisible;
  int unselected = AddLine(5, 15, 30);
  int selected = AddLine(5, 20, 30);
  RecFlags(selected) |= FlagSelected;
  // Each record appears once where it is drawn and at least once where it is left out, except the
  // selected line, which must survive SelectedOnly. Mode 2 without the preview ignores
  // SelectedOnly; the preview obeys it like printing.
  struct Case { int index, mode, preview, selected_only, draws; } cases[] = {
      {invisible_line, 2, 0, 0, 1}, {invisible_line, 12, 0, 0, 0}, {invisible_line, 2, 1, 0, 0},
      {invisible_line, 7, 1, 0, 0},
      {anchor, 2, 0, 0, 1}, {anchor, 16, 0, 0, 0},
      {bond, 2, 0, 0, 1}, {bond, 12, 0, 0, 0},
      {unselected, 12, 0, 1, 0}, {unselected, 2, 1, 1, 0}, {unselected, 2, 0, 1, 1},
      {selected, 12, 0, 1, 1},
  };
  for (const Case& c : cases) {
    ToolState.PreviewSwitch = (uint16_t)c.preview;
    PrintParameters.SelectedOnly = (int16_t)c.selected_only;
    // The selection argument is taken from the record's flag, so the selected line is set up as
    // selected in its case.
    EXPECT_EQ(ObjectDrawSetupFor(c.index, &view, c.mode, (Rec(c.index).ObjectFlags & FlagSelected) != 0).Draw,
              c.draws)
        << "record " << c.index << " mode " << c.mode << " preview " << c.preview;
  }
  ToolState.PreviewSwitch = 0;
  // The last case leaves SelectedOnly at 1. The invisible line is not selected, so without this
  // reset the empty print below could come from the selection filter instead of the colour.
  PrintParameters.SelectedOnly = 0;
  DrawObject(dib.Dc, invisible_line, &view, DrawNormal);
  EXPECT_EQ(dib.Count(RealizedColors.GraphicsShades.Colors[0]), 121) << "the screen shows invisible lines";
  dib.Fill(White);
  DrawObject(dib.Dc, invisible_line, &view, DrawPrint);
  EXPECT_EQ(dib.CountNot(White), 0);
}

TEST_F(Renderer, InvisibleFramePrintsOnlyItsFill) {
  int frame = Add(ObjFrame);
  ObjectRecord& r = RecWrite(frame);
  r.Frame.OriginX = 5;
  r.Frame.OriginY = 5;
  r.Frame.FrameWidth = 20;
  r.Frame.FrameHeight = 10;
  r.Frame.FillColor = 5;
  r.WidthWord = WidthWordFromWidth(0.5f, true);
  r.Color = ColorInvisible;
  DrawObject(dib.Dc, frame, &view, DrawPrint);
  // The frame covers x 20 to 100 and y 20 to 60 in pixels, so (60, 40) is its centre and shows the
  // fill alone.
  EXPECT_EQ(dib.Pixel(60, 40), ColorPalette[5]);
  EXPECT_EQ(dib.Count(ColorPalette[0]), 0) << "no outline";
  r.Frame.FillColor = ColorInvisible;
  EXPECT_EQ(ObjectDrawSetupFor(frame, &view, DrawPrint, 0).Draw, 0) << "without a fill nothing is left";
}

TEST_F(Renderer, DepthCueingByType) {
  // Small, different counts make the expected shades easy to derive and show which list was used:
  // the last shade is 4 in the graphics list and 2 in the selected one.
  RealizedColors.GraphicsShades.Count = 5;
  RealizedColors.SelectedShades.Count = 3;
  Extents[4] = -10;   // z from -10 to 10
  Extents[5] = 10;
  auto atom = [&](float z) {
    int i = Add(ObjAtom);
    RecWrite(i).Atom.Z = z;
    return i;
  };
  // Shade 0 belongs to the largest z. For atoms the shade is (10 - z) / 20 x 4 rounded, so z = 0
  // gives 2, and z = 30 gives -4, which is clamped to 0.
  int front = atom(10), back = atom(-10), middle = atom(0), beyond = atom(30);
  auto bond = [&](int a, int b, uint8_t type = BondSingle) {
    int i = Add(ObjBond);
    RecWrite(i).Bond.Atom1 = (uint16_t)a;
    RecWrite(i).Bond.Atom2 = (uint16_t)b;
    RecWrite(i).Bond.BondType = type;
    return i;
  };
  int ring = Add(ObjAromaticCircle);
  // With z = 1 the circle lies 9 mm behind the front: 5 x 9 / 20 = 2.25, cut to shade 2.
  RecWrite(ring).Aromatic.Z = 1;
  // list 2 selects the graphics shades and list 3 the selected ones. The bonds are added while
  // this table is being filled, which needs the atoms to exist already.
  struct Case { const char* what; int index, list, shade; } cases[] = {
      {"atom at the front: the full colour", front, 2, 0},
      {"atom at the back: the last shade", back, 2, 4},
      {"atoms round over n - 1 steps", middle, 2, 2},
      {"in front of the range clamps to 0", beyond, 2, 0},
      {"the selected list has its own count", back, 3, 2},
      {"bond with both atoms at the back: 5 x 20 / zr is just below 5", bond(back, back), 2, 4},
      {"a bond whose atoms' mean z is not above zr takes the smaller z", bond(front, back), 2, 4},
      {"bond without a second atom", bond(front, 0), 2, 0},
      {"invisible bond: the last shade", bond(front, front, BondInvisible), 2, 4},
      {"aromatic circles truncate over n steps", ring, 2, 2},
      {"other types take the full colour", AddLine(0, 0, 1), 2, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DepthCueIndex(c.index, c.list), c.shade) << c.what;
  // The range shrinks to 0.05 mm. The atom at the back had shade 4 with the full range, so a 0
  // here shows that cueing is off.
  Extents[5] = -9.95f;   // a z range below 0.1 mm: no depth cueing
  EXPECT_EQ(DepthCueIndex(back, 2), 0);
  Extents[5] = 10;

  // The screen draws depth-cued objects in their shade; the XOR modes only while not zooming.
  EXPECT_EQ(ObjectDrawSetupFor(back, &view, DrawNormal, 0).Color, RealizedColors.GraphicsShades.Colors[4]);
  // The XOR list keeps the count it was realized with, so its last shade is looked up and not
  // written as a number.
  int xor_last = RealizedColors.XorShades.Count - 1;
  EXPECT_EQ(ObjectDrawSetupFor(back, &view, DrawXor, 0).Color, RealizedColors.XorShades.Colors[xor_last]);
  ToolState.ZoomMode = 1;
  EXPECT_EQ(ObjectDrawSetupFor(back, &view, DrawXor, 0).Color, RealizedColors.XorShades.Colors[0]);
  ToolState.ZoomMode = 0;
  ToolState.RotateMode = 11;
  EXPECT_EQ(ObjectDrawSetupFor(back, &view, DrawXorTransform, 0).Color, RealizedColors.XorShades.Colors[0]);
  ToolState.RotateMode = 0;
  // Mode 5 counts over the XOR list but reads the graphics list: past its end, its last shade.
  RealizedColors.GraphicsShades.Count = 2;
  // The graphics list now ends at index 1, so the shade counted over the other list has to be
  // limited to that entry.
  EXPECT_EQ(ObjectDrawSetupFor(back, &view, DrawNormalTransform, 0).Color, RealizedColors.GraphicsShades.Colors[1]);
}

TEST_F(Renderer, DashesAreDrawnOnlyInTheNormalScreenModes) {
  int line = AddLine(5, 10, 30, 0, DashWordMake(3, 1));
  struct Case { int mode, quick; bool dashed; } cases[] = {
      {DrawNormal, 0, true}, {DrawXor, 0, false}, {DrawXorTransform, 0, false},
      {DrawNormal, 1, false}, {DrawPrint, 0, true}, {DrawErase, 1, false},
  };
  for (const Case& c : cases) {
    dib.Fill(White);
    ToolState.QuickDisplay = (uint16_t)c.quick;
    DrawObject(dib.Dc, line, &view, c.mode);
    // Row 40 is the line's row, 10 mm at 4 px/mm. More than one run of ink in it means that gaps
    // were left between dashes.
    EXPECT_EQ(RunsInRow(dib, 40, White).size() > 1, c.dashed) << c.mode << " quick " << c.quick;
  }
  ToolState.QuickDisplay = 0;
}

TEST_F(Renderer, XorFeedbackTwiceLeavesTheDrawingAsItWas) {
  // The background colour replaces white so that the pixel expected after the first XOR can be
  // computed from the pen and the realized background.
  dib.Fill(RealizedColors.BackgroundColor);
  int line = AddLine(5, 10, 30);
  int first = Add(ObjFrame);
  RecWrite(first).Frame.OriginX = 2;
  RecWrite(first).Frame.OriginY = 2;
  RecWrite(first).Frame.FrameWidth = 20;
  RecWrite(first).Frame.FrameHeight = 20;
  // The frame spans pixels 8 to 88 both ways, so the line from x = 20 to 140 crosses its right
  // edge. The restoring is thus tested over ink as well as over plain background.
  DrawObject(dib.Dc, first, &view, DrawNormal);
  TestDib before(200, 100);
  BitBlt(before.Dc, 0, 0, 200, 100, dib.Dc, 0, 0, SRCCOPY);
  DrawObject(dib.Dc, line, &view, DrawXor);
  EXPECT_EQ(dib.Pixel(60, 40), RealizedColors.XorShades.Colors[0] ^ RealizedColors.BackgroundColor);
  // XOR with the same pen twice gives back the original pixel, but only if both calls use the same
  // colour, width and position; a difference in any of them would leave traces.
  DrawObject(dib.Dc, line, &view, DrawXor);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) ASSERT_EQ(dib.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
}

TEST_F(Renderer, NoGdiObjectOutlivesACall) {
  int round = AddLine(5, 10, 30, WidthWordFromWidth(0.5f, false));
  int square = AddLine(5, 20, 30, WidthWordFromWidth(1.0f, true), DashWordMake(2, 3));
  int frame = Add(ObjFrame);
  RecWrite(frame).Frame.FrameWidth = 10;
  RecWrite(frame).Frame.FrameHeight = 10;
  RecWrite(frame).Frame.FillColor = 30;
  RecWrite(frame).WidthWord = WidthWordFromWidth(1.0f, true);
  int hidden = Add(ObjFrame);
  RecWrite(hidden).Color = ColorInvisible;
  RecWrite(hidden).Frame.FillColor = 40;
  RecFlags(square) |= FlagSelected;
  // The count is taken after the records are set up, so whatever it rises by later was left behind
  // by a drawing call. The four records cover a round pen line, a dashed square-ended line, a
  // filled frame and a frame with only a fill.
  int objects = GdiObjectCount();
  for (int preview = 0; preview < 2; ++preview) {
    ToolState.PreviewSwitch = (uint16_t)preview;
    for (int mode = 1; mode <= 19; ++mode)
      for (int index : {round, square, frame, hidden}) {
        DrawObject(dib.Dc, index, &view, mode);
        // Checked after every call, so the first leak stops the test and names its mode, record
        // and preview setting.
        ASSERT_EQ(GdiObjectCount(), objects) << "mode " << mode << " record " << index << " preview " << preview;
        EXPECT_EQ(GetCurrentObject(dib.Dc, OBJ_PEN), GetStockObject(BLACK_PEN));
      }
  }
  // Calls that draw nothing would also keep the count steady, so some ink must have been left.
  EXPECT_GT(dib.CountNot(White), 0);
}

TEST_F(Renderer, ArrowHeadReleasesTheCurvesPenAndBrush) {
  int curve = Add(ObjArcArrow);
  RecWrite(curve).WidthWord = WidthWordFromWidth(1.0f, true);
  // The arrow head is built as a record two places past Count, beyond the records in use, so it is
  // not itself part of the drawing.
  ObjectRecord& head = RecWrite(ObjectBuffer.Count + 2);
  head = ObjectRecord{};
  head.Type = ObjArrow;
  head.Matrix[0] = head.Matrix[3] = 1;
  int objects = GdiObjectCount();
  ObjectDrawContext c = {};
  c.Dc = dib.Dc;
  c.Index = curve;
  c.Map = &view;
  c.Mode = DrawPrint;
  c.Color = RGB(255, 0, 0);
  c.OwnPen = MakePen(PS_SOLID, 0, c.Color);
  SelectObject(dib.Dc, c.OwnPen);
  ObjectFillBrushEnsure(c);
  // Two objects are expected: the pen made above and the fill brush. This proves that there is
  // something to release before the head is drawn.
  ASSERT_EQ(GdiObjectCount(), objects + 2);
  // The handle is kept because the call clears c.OwnPen. GetObjectType returns 0 for a handle that
  // no longer exists, which shows that the pen was deleted and not just forgotten.
  HPEN pen = c.OwnPen;
  ObjectArrowHeadDraw(c);
  EXPECT_EQ(c.OwnPen, nullptr);
  EXPECT_EQ(c.OwnBrush, nullptr);
  EXPECT_EQ(GetObjectType(pen), 0u);
  EXPECT_EQ(GdiObjectCount(), objects);
}

TEST_F(Renderer, TextColourFollowsTheDrawingColourExceptInXor) {
  int line = AddLine(5, 10, 30);
  // An arbitrary colour that the drawing does not use, so an unchanged value after the XOR call
  // proves that the text colour was not touched.
  SetTextColor(dib.Dc, RGB(1, 2, 3));
  DrawObject(dib.Dc, line, &view, DrawXor);
  EXPECT_EQ(GetTextColor(dib.Dc), RGB(1, 2, 3));
  EXPECT_EQ(GetROP2(dib.Dc), R2_XORPEN) << "the raster operation stays as set";
  DrawObject(dib.Dc, line, &view, DrawNormal);
  EXPECT_EQ(GetTextColor(dib.Dc), RealizedColors.GraphicsShades.Colors[0]);
  // The raster operation is not restored after a call, so each drawing has to set its own;
  // otherwise this normal line would still be combined by XOR.
  EXPECT_EQ(GetROP2(dib.Dc), R2_COPYPEN);
}

}  // namespace
