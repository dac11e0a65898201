// Object creation from exchange descriptions and the delivery of objects as descriptions.
#include <cmath>
#include <cstring>
#include "core/gdi_objects.h"
#include "files/document_state.h"
#include "model/model_ops_links.h"
#include "model/parameter_sets.h"
#include "render/labels.h"
#include "render/object_renderer.h"
#include "render/view.h"
#include "tests/files/exchange/exchange_fixture.h"
#include "tests/support/dib.h"

namespace {

// The refs point at the current sets themselves, not at copies, so whatever is written through
// them changes the globals.
ParameterSetRefs CurrentRefs() { return {&FontParameters, &BondParameters, &GraphicParameters}; }

// Fields a test does not set stay zero, so a line without X1 and Y1 starts at the description's
// origin.
ObjectDescription Described(uint16_t kind) {
  ObjectDescription d = {};
  d.Kind = kind;
  return d;
}

// Takes the description by value, so a test can change a few fields and create again. Records
// count from 1, which makes the count after appending the number of the new record; if creation
// fails, the expectation reports it but the number returned is that of an older record.
int Create(ObjectDescription d) {
  ParameterSetRefs refs = CurrentRefs();
  EXPECT_EQ(0, ObjectFromRecord(&d, &refs));
  return ObjectBuffer.Count;
}

}  // namespace

using ObjectFromRecordTest = ExchangeTest;

// A line of no length has no direction, so it is expected to get the unit matrix instead of a
// division by zero.
TEST_F(ObjectFromRecordTest, LinesTakeTheirLengthAndDirectionInTheMirroredFrame) {
  ObjectDescription d = Described(ObjLine);
  d.X1 = d.X2 = 10;
  d.Y1 = d.Y2 = 30;
  int i = Create(d);
  EXPECT_EQ(ObjLine, Rec(i).Type);
  EXPECT_FLOAT_EQ(0, Rec(i).Line.Length);
  EXPECT_FLOAT_EQ(1, Rec(i).Matrix[0]);
  EXPECT_FLOAT_EQ(0, Rec(i).Matrix[1]);
  EXPECT_FLOAT_EQ(1, Rec(i).Matrix[3]);
  EXPECT_FLOAT_EQ(DrawY(30), Rec(i).Line.OriginY);

  // Description y 200 mirrors to drawing y 0 and 196 to 4, so the line runs 3 right and 4 down:
  // length 5, direction (0.6, 0.8). The second matrix row is that direction turned by a quarter,
  // hence -0.8.
  d.Y1 = TestCanvasHeight;   // the top of the canvas
  d.Y2 = TestCanvasHeight - 4;
  d.X2 = 13;
  i = Create(d);
  EXPECT_FLOAT_EQ(0, Rec(i).Line.OriginY);
  EXPECT_FLOAT_EQ(5, Rec(i).Line.Length);
  EXPECT_NEAR(0.6f, Rec(i).Matrix[0], 1e-6);
  EXPECT_NEAR(0.8f, Rec(i).Matrix[1], 1e-6);   // downward on the page
  EXPECT_NEAR(-0.8f, Rec(i).Matrix[2], 1e-6);
}

// The two half axes go into the matrix and the radius stays 1: (3, 4) has length 5 and (0, 2) has
// length 2. Angles come in radians and are stored at 5000 units each, negated by the mirroring and
// brought into the positive range: 0.5 is 2500 units and gives 31417 - 2500 = 28917, 1.5 is 7500
// units and gives 23917.
TEST_F(ObjectFromRecordTest, CirclesTakeMirroredAnglesInRecordUnits) {
  ObjectDescription d = Described(ObjCircle);
  d.X1 = 50;
  d.Y1 = 60;
  d.X2 = 3;
  d.Y2 = 4;
  d.Y3 = 2;
  d.X4 = 0.5f;
  d.Y4 = 1.5f;
  int i = Create(d);
  EXPECT_EQ(28917, Rec(i).Circle.StartAngle);
  EXPECT_EQ(23917, Rec(i).Circle.EndAngle);
  EXPECT_FLOAT_EQ(5, Rec(i).Matrix[0]);
  EXPECT_FLOAT_EQ(2, Rec(i).Matrix[3]);
  EXPECT_FLOAT_EQ(1, Rec(i).Circle.Radius);
  EXPECT_EQ(3, Rec(i).Circle.Step);
  EXPECT_FLOAT_EQ(DrawY(60), Rec(i).Circle.OriginY);
  // Whole turns more or less give the same record.
  d.X4 = 0.5f + 6.2831853f;
  // Adding or taking off turns in float costs some precision, so the results may differ by one
  // unit.
  d.Y4 = 1.5f - 2 * 6.2831853f;
  i = Create(d);
  EXPECT_NEAR(28917, Rec(i).Circle.StartAngle, 1);
  EXPECT_NEAR(23917, Rec(i).Circle.EndAngle, 1);
  // Zero must stay zero and not become a whole turn, although other angles are counted back from
  // one.
  d.X4 = d.Y4 = 0;
  i = Create(d);
  EXPECT_EQ(0, Rec(i).Circle.StartAngle);
  EXPECT_EQ(0, Rec(i).Circle.EndAngle);
}

TEST_F(ObjectFromRecordTest, AnArcFromZeroToAQuarterTurnDrawsTheUpperRightQuarter) {
  // The record's colour is an index into this palette, so the palette is set to its defaults
  // before drawing.
  memcpy(ColorPalette, ColorPaletteDefault, sizeof ColorPalette);
  ObjectDescription d = Described(ObjCircle);
  d.X1 = 25;
  d.Y1 = TestCanvasHeight - 25;   // drawing (25, 25)
  d.X2 = 20;
  d.Y3 = 20;
  d.X4 = 0;
  d.Y4 = 1.5707964f;
  const int i = Create(d);
  RecWrite(i).Color = 0;
  TestDib dib(200, 200);
  View v = {};
  // At 4 pixels per mm the 50 mm view fills the 200 pixel bitmap, the centre (25, 25) falls on
  // pixel (100, 100) and the radius of 20 becomes 80 pixels.
  v.PixelsPerMmX = v.PixelsPerMmY = 4;
  v.MmPerPixelX = v.MmPerPixelY = 0.25f;
  v.Zoom = 1;
  v.FarX = v.FarY = 50;
  DrawObject(dib.Dc, i, &v, DrawPrint);
  // Centre at pixel (100, 100), radius 80 pixels: the quarter above and right of the centre.
  auto inked = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += dib.Pixel(x, y) != RGB(255, 255, 255);
    return n;
  };
  // The quarter arc is about 126 pixels long (80 times half of pi), so more than 60 inked pixels
  // leaves room for how the line is rasterised. The other three areas keep 4 pixels away from the
  // axes, where the arc's ends and the pen's width may spill over.
  EXPECT_GT(inked(101, 0, 200, 99), 60);
  EXPECT_EQ(0, inked(0, 0, 96, 96));
  EXPECT_EQ(0, inked(0, 104, 96, 200));
  EXPECT_EQ(0, inked(104, 104, 200, 200));
}

TEST_F(ObjectFromRecordTest, AtomsBondsAndForeground) {
  // The 40 records in front make a forgotten import base show: the bond below names atoms 1 and 2
  // and must join records 41 and 42.
  for (int k = 0; k < 40; ++k) TestRecordAppend(ObjLine);
  ImportBase = 40;
  // This spacing of 0.45 is the source of the 4.5 in the foreground level expected below; atoms
  // and bonds in the foreground get the same level.
  GraphicParameters.HiddenSpacing = 0.45f;
  ObjectDescription a = Described(ObjAtom);
  a.X1 = 10;
  a.Y1 = 20;
  a.X2 = 2.5f;
  strcpy(a.Label, "N");
  const int first = Create(a);
  EXPECT_EQ(41, first);
  EXPECT_FLOAT_EQ(2.5f, Rec(first).Atom.Z);
  EXPECT_EQ("N", Label(first));
  a.Label[0] = 0;
  a.Foreground = 1;
  const int second = Create(a);
  EXPECT_EQ(5, Rec(second).ForegroundLevel);   // trunc(4.5) + 1
  ObjectDescription b = Described(ObjBond);
  b.Atom1 = 1;
  b.Atom2 = 2;
  b.BondType = BondDouble;
  b.Foreground = 1;
  const int bond = Create(b);
  EXPECT_EQ(41, Rec(bond).Bond.Atom1);
  EXPECT_EQ(42, Rec(bond).Bond.Atom2);
  EXPECT_EQ(BondDouble, Rec(bond).Bond.BondType);
  EXPECT_EQ(5, Rec(bond).ForegroundLevel);
  EXPECT_EQ(11u, ToolState.CurrentTool);
  // Creating objects also changes the tool state: the current bond type is now that of the bond
  // just made.
  EXPECT_EQ(BondDouble, ToolState.CurrentBondType);
}

// The changed values are put into a local copy, so finding 42 in the global set afterwards proves
// that creation took the block over and did not merely read it.
TEST_F(ObjectFromRecordTest, TheDescriptionsBlocksBecomeTheCurrentSets) {
  GraphicParameterSet graphic = GraphicParameters;
  graphic.ColorNumber = 42;
  graphic.LineType = 2;
  ParameterSetRefs refs = {&FontParameters, &BondParameters, &graphic};
  ObjectDescription d = Described(ObjArrow);
  d.X2 = 10;
  // The description's head number is one above the record's style, 4 for style 3, which leaves 0
  // for a plain line. ObjectToRecord applies the same shift the other way.
  d.Atom1 = 4;
  // An assertion is needed here, since without a new record the count would not name the arrow.
  ASSERT_EQ(0, ObjectFromRecord(&d, &refs));
  const ObjectRecord& r = Rec(ObjectBuffer.Count);
  EXPECT_EQ(42, r.Color);
  EXPECT_EQ(2, DashWordLineType(r.Arrow.DashWord));
  EXPECT_EQ(3, r.Arrow.HeadStyle);
  EXPECT_FLOAT_EQ(10, r.Arrow.Length);
  EXPECT_EQ(42, GraphicParameters.ColorNumber);
}

// Unusable geometry is answered with 0, the same result as success, and only the unchanged count
// shows that the object was left out. The result 1 is kept for a full buffer.
TEST_F(ObjectFromRecordTest, NonFiniteGeometryCreatesNothing) {
  const float inf = INFINITY, nan = NAN;
  ObjectDescription d = Described(ObjLine);
  d.X2 = inf;
  ParameterSetRefs refs = CurrentRefs();
  EXPECT_EQ(0, ObjectFromRecord(&d, &refs));
  d = Described(ObjLine);
  // Both ends are finite, but their distance of 6e38 exceeds the largest float, about 3.4e38, so
  // checking the coordinates alone would not be enough.
  d.X2 = 3e38f;
  d.X1 = -3e38f;   // a length beyond the float range
  EXPECT_EQ(0, ObjectFromRecord(&d, &refs));
  d = Described(ObjCircle);
  d.X2 = 1;
  d.X4 = nan;
  EXPECT_EQ(0, ObjectFromRecord(&d, &refs));
  // For an atom X2 carries z, so the third coordinate is checked as well. Each case starts from a
  // fresh description so that an earlier bad value cannot cause the result.
  d = Described(ObjAtom);
  d.X2 = nan;
  EXPECT_EQ(0, ObjectFromRecord(&d, &refs));
  EXPECT_EQ(0, ObjectBuffer.Count);
}

TEST_F(ObjectFromRecordTest, ALabelThatDoesNotFitLeavesTheObjectWithAnEmptyLabel) {
  // Fill the text buffer to its limit so that the next label cannot be stored.
  std::string filler(250, 'x');
  while (TextBuffer.Used < TextBufLimit) ASSERT_TRUE(TextBufAppend(filler.c_str(), 0) || TextBuffer.Used >= TextBufLimit);
  ObjectDescription a = Described(ObjAtom);
  strcpy(a.Label, "Cl");
  // The atom must be kept although its label is lost: bonds name atoms by position, so a dropped
  // atom would shift the numbers of those after it.
  const int i = Create(a);
  EXPECT_EQ(1, i);
  EXPECT_EQ(ObjAtom, Rec(i).Type);
  EXPECT_EQ("", Label(i));
}

TEST_F(ObjectFromRecordTest, NoRoomInTheBufferAnswersOne) {
  // Only the count is raised, without filling the records up to it.
  ObjectBuffer.Count = ObjBufMaxRequest;   // the largest count: no record can be added
  ObjectDescription d = Described(ObjLine);
  ParameterSetRefs refs = CurrentRefs();
  EXPECT_EQ(1, ObjectFromRecord(&d, &refs));
  EXPECT_EQ(ObjBufMaxRequest, ObjectBuffer.Count);
  EXPECT_EQ(1u, UiFake.Boxes.size());
  // The count goes back to zero so that tear-down does not meet records that were not made.
  ObjectBuffer.Count = 0;
}

using ObjectToRecordTest = ExchangeTest;

// Each ObjectToRecord call delivers the object at the export cursor and moves on, and -1 marks the
// end. The order of the calls is therefore the order of the records, the line first and then the
// arrow.
TEST_F(ObjectToRecordTest, ArrowsAreDeliveredAsLinesWithTheirHeadsAsOnThePage) {
  const int line = TestRecordAppend(ObjLine);
  RecWrite(line).Line.OriginX = 5;
  RecWrite(line).Line.OriginY = 10;
  RecWrite(line).Line.Length = 4;
  const int arrow = TestRecordAppend(ObjArrow);
  ObjectRecord& r = RecWrite(arrow);
  r.Arrow.OriginX = 1;
  r.Arrow.OriginY = 2;
  r.Arrow.Length = 10;
  r.Arrow.HeadStyle = 2;
  r.Arrow.HeadWidth = 1.5f;
  r.Arrow.HeadLength = 2;
  r.Arrow.ShaftWidth = 0.5f;
  // The x axis is (0, 1), so the arrow of length 10 runs from (1, 2) to (1, 12). The y axis (-2,
  // 0) has length 2 and doubles the widths, head 1.5 to 3 and shaft 0.5 to 1, while the head
  // length of 2 lies along the unscaled x axis and stays.
  r.Matrix[0] = 0;   // the arrow points down the page, its y axis scaled by 2
  r.Matrix[1] = 1;
  r.Matrix[2] = -2;
  r.Matrix[3] = 0;
  GraphicParameterSet graphic = GraphicParameters;
  // Delivery writes the object's parameters into these local blocks, which is why the arrow's
  // sizes are read from graphic below.
  FontParameterSet font = FontParameters;
  BondParameterSet bond = BondParameters;
  ParameterSetRefs refs = {&font, &bond, &graphic};
  ObjectDescription d = {};
  ASSERT_EQ(0, ObjectToRecord(&d, &refs));
  EXPECT_EQ(ObjLine, d.Kind);
  EXPECT_EQ(0, d.Atom1);
  EXPECT_FLOAT_EQ(9, d.X2);
  EXPECT_FLOAT_EQ(DrawY(10), d.Y2);
  ASSERT_EQ(0, ObjectToRecord(&d, &refs));
  EXPECT_EQ(ObjLine, d.Kind);
  EXPECT_EQ(3, d.Atom1);
  EXPECT_FLOAT_EQ(1, d.X2);
  EXPECT_FLOAT_EQ(DrawY(12), d.Y2);
  EXPECT_NEAR(3.0f, graphic.ArrowWidth, 1e-3);
  EXPECT_NEAR(2.0f, graphic.ArrowLength, 1e-3);
  EXPECT_NEAR(1.0f, graphic.ArrowShaft, 1e-3);
  EXPECT_EQ(-1, ObjectToRecord(&d, &refs));
}

// Asked without blocks, the same descriptions come and no parameter is taken: the current sets
// stay as they were, where with blocks they hold the last object's parameters.
TEST_F(ObjectToRecordTest, WithoutBlocksTheDescriptionsComeAndTheSetsStay) {
  const int a = TestRecordAppend(ObjAtom), b = TestRecordAppend(ObjAtom);
  // Both atoms share the one label stored at offset 0 by the next line.
  for (int i : {a, b}) RecWrite(i).Text.LabelOffset = 0;
  TextBufAppend("", 0);
  RecWrite(a).Atom.AtomScratch = 1;
  RecWrite(b).Atom.AtomScratch = 2;
  RecWrite(b).Atom.OriginX = 7;
  RecWrite(b).Text.Font2HeightPercent = 37;
  const int ab = TestRecordAppend(ObjBond);
  RecWrite(ab).Bond.Atom1 = (uint16_t)a;
  RecWrite(ab).Bond.Atom2 = (uint16_t)b;
  RecWrite(ab).Bond.BondType = BondDouble;
  // The current set is made to differ from what the atoms carry, so that a delivery with blocks is
  // bound to change it.
  FontParameters.Height[1] = 99;
  const FontParameterSet font = FontParameters;
  const BondParameterSet bond = BondParameters;
  const GraphicParameterSet graphic = GraphicParameters;
  // Rewinds the cursor on each use, as both passes must start at the first record, and gathers the
  // fields to compare as floats.
  auto delivered = [](ParameterSetRefs refs) {
    ExportCursor = 0;
    std::vector<std::vector<float>> all;
    ObjectDescription d = {};
    while (ObjectToRecord(&d, &refs) == 0) all.push_back({(float)d.Kind, d.X1, d.Y1, d.X2, (float)d.Atom1, (float)d.Atom2, (float)d.BondType});
    return all;
  };
  // The pass without blocks has to come first, because the pass with blocks overwrites the current
  // sets and the comparisons with the saved copies would then fail.
  const auto bare = delivered(ParameterSetRefs{});
  EXPECT_EQ(0, memcmp(&font, &FontParameters, sizeof font));
  EXPECT_EQ(0, memcmp(&bond, &BondParameters, sizeof bond));
  EXPECT_EQ(0, memcmp(&graphic, &GraphicParameters, sizeof graphic));
  EXPECT_EQ(delivered(ParameterSetRefs{&FontParameters, &BondParameters, &GraphicParameters}), bare);
  EXPECT_EQ(3u, bare.size());
  // Shows that the comparisons above can fail at all: with blocks the font set does change.
  EXPECT_NE(0, memcmp(&font, &FontParameters, sizeof font));
}

TEST_F(ObjectToRecordTest, FramesAsVectorsAndLabelsWithTheirCorner) {
  const int frame = TestRecordAppend(ObjFrame);
  RecWrite(frame).Frame.OriginX = 3;
  RecWrite(frame).Frame.OriginY = 4;
  RecWrite(frame).Frame.FrameWidth = 10;
  RecWrite(frame).Frame.FrameHeight = 6;
  const int text = TestRecordAppend(ObjText);
  RecWrite(text).Text.OriginX = 20;
  RecWrite(text).Text.OriginY = 30;
  // The offset is taken before the append, while Used still points at the place where the label
  // will start.
  RecWrite(text).Text.LabelOffset = TextBuffer.Used;
  TextBufAppend("Hallo", 0);
  RecWrite(text).Matrix[0] = RecWrite(text).Matrix[3] = 2;
  // The corner of a label can only be found by measuring, which needs a device context; the
  // fixture has set the canvas's to null.
  ShellGdiObjects.CanvasDC = GetDC(nullptr);   // the fixture puts the canvas's back
  ParameterSetRefs refs = {&FontParameters, &BondParameters, &GraphicParameters};
  ObjectDescription d = {};
  ASSERT_EQ(0, ObjectToRecord(&d, &refs));
  EXPECT_EQ(ObjFrame, d.Kind);
  EXPECT_FLOAT_EQ(3, d.X1);
  EXPECT_FLOAT_EQ(DrawY(4), d.Y1);
  // The second and third points are side vectors, not corners: (10, 0) for the width and (0, -6)
  // for the height, negative because description y runs upwards.
  EXPECT_FLOAT_EQ(10, d.X2);
  EXPECT_FLOAT_EQ(0, d.Y2);
  EXPECT_FLOAT_EQ(0, d.X3);
  EXPECT_FLOAT_EQ(-6, d.Y3);
  ASSERT_EQ(0, ObjectToRecord(&d, &refs));
  EXPECT_EQ(ObjText, d.Kind);
  EXPECT_STREQ("Hallo", d.Label);
  float box[4];
  MeasureLabel(GetDC(nullptr), &CanvasView, text, box, 0, 0);
  // The measured box is in the label's own frame, so its corner is scaled by the matrix's 2 and
  // moved to the origin (20, 30) before y is mirrored.
  EXPECT_FLOAT_EQ(20 + 2 * box[0], d.X3);
  EXPECT_FLOAT_EQ(DrawY(30 + 2 * box[1]), d.Y3);
}

TEST_F(ObjectToRecordTest, OnlySelectedSkipsBondsWithAnUnselectedAtom) {
  const int a = TestRecordAppend(ObjAtom), b = TestRecordAppend(ObjAtom), c = TestRecordAppend(ObjAtom);
  for (int i : {a, b, c}) RecWrite(i).Text.LabelOffset = 0;
  TextBufAppend("", 0);
  // The scratch values 1 to 3 match the atom numbers expected in the bond descriptions below.
  RecWrite(a).Atom.AtomScratch = 1;
  RecWrite(b).Atom.AtomScratch = 2;
  RecWrite(c).Atom.AtomScratch = 3;
  const int ab = TestRecordAppend(ObjBond), bc = TestRecordAppend(ObjBond);
  RecWrite(ab).Bond.Atom1 = (uint16_t)a;
  RecWrite(ab).Bond.Atom2 = (uint16_t)b;
  RecWrite(bc).Bond.Atom1 = (uint16_t)b;
  RecWrite(bc).Bond.Atom2 = (uint16_t)c;
  RecWrite(bc).Bond.BondType = BondTriple;
  // Atom c stays unselected while its bond bc is selected. That bond must be skipped all the same,
  // since its description would name an atom that was not delivered.
  for (int i : {a, b, ab, bc}) RecFlags(i) |= FlagSelected;
  FileSelection.SelectedOnly = 1;
  ParameterSetRefs refs = {&FontParameters, &BondParameters, &GraphicParameters};
  ObjectDescription d = {};
  std::vector<int> kinds;
  while (ObjectToRecord(&d, &refs) == 0) kinds.push_back(d.Kind);
  EXPECT_EQ((std::vector<int>{ObjAtom, ObjAtom, ObjBond}), kinds);
  // The closing call that answers -1 leaves these fields alone, so d still holds bond ab, the last
  // one delivered.
  EXPECT_EQ(1, d.Atom1);
  EXPECT_EQ(2, d.Atom2);
  FileSelection.SelectedOnly = 0;
  // The first pass left the cursor at the end, so without rewinding the unrestricted pass would
  // deliver nothing. From the start it gives three atoms and two bonds, with bc last.
  ExportCursor = 0;
  kinds.clear();
  while (ObjectToRecord(&d, &refs) == 0) kinds.push_back(d.Kind);
  EXPECT_EQ(5u, kinds.size());
  EXPECT_EQ(BondTriple, d.BondType);
  EXPECT_EQ(3, d.Atom2);
}
