// Initialising records from the current parameter sets: new records, refreshes of the record
// under construction and re-typed bonds.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/record_init.h"
#include "tests/support/drawing_fixture.h"

namespace {

// These tests set up the global parameter sets and tool state, call ObjectParamsSet on record 1
// and read back the fields it wrote. The mode argument decides how much is written: a new record
// gets header, matrix and the fields of its type, a refresh rewrites only what follows the current
// parameters, and re-typing a bond touches just its type and widths. Since the inputs are globals,
// they must be set before the call, and both SetUp and TearDown put them back to their initial
// values. A reference to record 1 stays usable while a test initialises that slot again as another
// type.
class RecordInit : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    ParameterSetsInit();
    ToolStateInit();
  }
  void TearDown() override {
    DrawingTest::TearDown();
    ParameterSetsInit();
    ToolStateInit();
  }
  // A slot full of stale bytes, initialised as a new record of the type.
  ObjectRecord& Fresh(uint8_t type) {
    // The 0xAB filler shows up in every field the initialisation skips, so a check for zero proves
    // that zero was written. The type comes from CurrentTool, not from an argument.
    ObjectRecord& r = RecWrite(1);
    std::memset(&r, 0xAB, sizeof r);
    ToolState.CurrentTool = type;
    ObjectParamsSet(1, ParamsNewRecord);
    return r;
  }
};

TEST_F(RecordInit, NewRecordHeaderForEveryType) {
  for (uint8_t type = 1; type <= 15; ++type) {
    ObjectRecord& r = Fresh(type);
    EXPECT_EQ(type, r.Type);
    EXPECT_EQ(0x0FFF, r.ObjectFlags) << (int)type;
    EXPECT_EQ(0, r.Group);
    EXPECT_EQ(0, r.DeletionGeneration);
    EXPECT_EQ(0, r.ForegroundLevel);
    EXPECT_EQ(0, r.Color);
    // The low bits hold the width in hundredths of a millimetre, 0x28 = 40 for 0.4 mm, and 0x8000
    // marks square ends.
    EXPECT_EQ(0x8028, r.WidthWord) << "0.4 mm with square ends";
    // Texts and atoms are left out because their matrix carries font size and direction instead of
    // starting as the identity.
    if (type != ObjText && type != ObjAtom) {
      const float identity[4] = {1, 0, 0, 1};
      EXPECT_EQ(0, std::memcmp(identity, r.Matrix, sizeof identity)) << (int)type;
    }
  }
}

// Values changed here (fill 33, head width 1.25, step 2, style 5) show which fields copy the
// current settings. The other expected numbers, such as head length 3.0, come from the initial
// parameter sets.
TEST_F(RecordInit, NewRecordFieldsByType) {
  GraphicParameters.FillColor = 33;
  GraphicParameters.ArrowWidth = 1.25f;
  ToolState.ConstructionStep = 2;
  ToolState.CurrentArrowStyle = 5;
  struct Row {
    uint8_t type;
    std::function<void(const ObjectRecord&)> check;
  } rows[] = {
      {ObjLine, [](const ObjectRecord& r) { EXPECT_EQ(0x00C8, r.Line.DashWord); }},
      {ObjFrame, [](const ObjectRecord& r) {
         EXPECT_EQ(0x00C8, r.Frame.DashWord);
         EXPECT_EQ(0.0f, r.Frame.FrameWidth);
         EXPECT_EQ(0.0f, r.Frame.FrameHeight);
         EXPECT_EQ(0.0f, r.Frame.FrameSpareValue);
         EXPECT_EQ(33, r.Frame.FillColor);
         EXPECT_EQ(0, r.Frame.FrameSpare);
       }},
      {ObjArrow, [](const ObjectRecord& r) {
         EXPECT_EQ(5, r.Arrow.HeadStyle);
         EXPECT_EQ(0x00C8, r.Arrow.DashWord);
         EXPECT_EQ(0.0f, r.Arrow.Length);
         EXPECT_EQ(1.25f, r.Arrow.HeadWidth);
         EXPECT_EQ(3.0f, r.Arrow.HeadLength);
         EXPECT_EQ(1.0f, r.Arrow.ShaftWidth);
       }},
      {ObjCircle, [](const ObjectRecord& r) {
         EXPECT_EQ(2, r.Circle.Step);
         EXPECT_EQ(33, r.Circle.FillColor);
         EXPECT_EQ(0, r.Circle.CircleSpare);
         EXPECT_EQ(0x00C8, r.Circle.DashWord);
       }},
      {ObjBezier, [](const ObjectRecord& r) {
         EXPECT_EQ(2, r.Bezier.PointsPlaced);
         EXPECT_EQ(33, r.Bezier.FillColor);
         EXPECT_EQ(0, r.Bezier.BezierSpare);
         EXPECT_EQ(0x00C8, r.Bezier.DashWord);
       }},
      {ObjArcArrow, [](const ObjectRecord& r) {
         EXPECT_EQ(0x00C8, r.ArcArrow.DashWord);
         EXPECT_EQ(1.25f, r.ArcArrow.HeadWidth);
         EXPECT_EQ(3.0f, r.ArcArrow.HeadLength);
         EXPECT_EQ(2, r.ArcArrow.Step);
       }},
      {ObjBezierArrow, [](const ObjectRecord& r) {
         EXPECT_EQ(0x00C8, r.BezierArrow.DashWord);
         // Head width and length share one word as hundredths, 14 bits each: 1.25 gives 125 in
         // bits 14 to 27 and 3.0 gives 300 in bits 0 to 13.
         EXPECT_EQ(125u, (r.BezierArrow.ArrowHeadWord >> 14) & 0x3FFF);
         EXPECT_EQ(300u, r.BezierArrow.ArrowHeadWord & 0x3FFF);
         EXPECT_EQ(2, r.BezierArrow.PointsPlaced);
       }},
      {ObjAromaticCircle, [](const ObjectRecord& r) {
         EXPECT_EQ(70, r.Aromatic.SizePercent);
         EXPECT_EQ(2, r.Aromatic.Step);
         EXPECT_EQ(0x00C8, r.Aromatic.DashWord);
       }},
      {ObjAnchor, [](const ObjectRecord& r) {
         // Byte 8 still holds the filler, so nothing was written there for this type.
         EXPECT_EQ(0xABu, r.Raw[8]) << "an anchor has nothing but its header";
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE((int)row.type);
    row.check(Fresh(row.type));
  }
}

TEST_F(RecordInit, RefreshKeepsHeaderGeometryAndNewRecordValues) {
  // The frame takes its fill here, from the initial parameters, before FillColor becomes 5 below.
  // That is why 177 is expected after the refresh; the filler byte would read as 171.
  ObjectRecord& r = Fresh(ObjFrame);
  r.Frame.OriginX = 4.0f;
  r.Frame.FrameWidth = 10.0f;
  r.Group = 7;
  r.ObjectFlags = 0x8001;
  r.Matrix[1] = 0.5f;
  GraphicParameters.LineWidth = 1.0f;
  GraphicParameters.Ends = 0;
  GraphicParameters.ColorNumber = 12;
  GraphicParameters.LineType = 1;
  GraphicParameters.FillColor = 5;
  ToolState.CurrentTool = ObjLine;   // a tool change does not re-type the record
  ObjectParamsSet(1, ParamsRefresh);
  EXPECT_EQ(ObjFrame, r.Type);
  EXPECT_EQ(12, r.Color);
  // A width of 1.0 gives 100, and with Ends at 0 the 0x8000 bit is gone.
  EXPECT_EQ(100, r.WidthWord);
  // The line type goes in from bit 14 upwards, so type 1 adds 0x4000 while the low part keeps its
  // 200.
  EXPECT_EQ(0x4000 + 200, r.Frame.DashWord);
  EXPECT_EQ(177, r.Frame.FillColor) << "fill is taken for new frames only";
  EXPECT_EQ(10.0f, r.Frame.FrameWidth);
  EXPECT_EQ(4.0f, r.Frame.OriginX);
  EXPECT_EQ(7, r.Group);
  EXPECT_EQ(0x8001, r.ObjectFlags);
  EXPECT_EQ(0.5f, r.Matrix[1]);

  // Construction steps: circles and Bezier curves keep theirs, the arrows follow the tool state.
  struct Row {
    // The step pointers point into record 1 and stay valid because Fresh reuses that slot for
    // every row. An expected 1 is the step at creation, 3 the step at the refresh.
    uint8_t type;
    const uint8_t* step;
    uint8_t expected;
  } rows[] = {
      {ObjCircle, &r.Circle.Step, 1}, {ObjBezier, &r.Bezier.PointsPlaced, 1},
      {ObjArcArrow, &r.ArcArrow.Step, 3}, {ObjBezierArrow, &r.BezierArrow.PointsPlaced, 3},
  };
  for (const Row& row : rows) {
    ToolState.ConstructionStep = 1;
    Fresh(row.type);
    ToolState.ConstructionStep = 3;
    ObjectParamsSet(1, 4);
    EXPECT_EQ(row.expected, *row.step) << (int)row.type;
    ObjectParamsSet(1, 1);   // any mode but 2 and 128 refreshes
    EXPECT_EQ(row.expected, *row.step) << (int)row.type;
  }
}

// The three arrow kinds share one run of style numbers, and the head type is the style less the
// first style of its kind. Style 17 on an arc arrow therefore gives head 2, and style 24 on a
// Bezier arrow gives head 0.
TEST_F(RecordInit, ArrowStylesGiveHeadTypesPerArrowKind) {
  struct Row {
    uint8_t type;
    int first_style, last_style, first_head;
  } rows[] = {{ObjArrow, 0, 14, 0}, {ObjArcArrow, 15, 23, 0}, {ObjBezierArrow, 24, 32, 0}};
  for (const Row& row : rows)
    for (int style = row.first_style; style <= row.last_style; ++style) {
      ToolState.CurrentArrowStyle = style;
      ObjectRecord& r = Fresh(row.type);
      // Each kind stores the head elsewhere; a Bezier arrow packs it into the same word as the
      // head's width and length.
      int head = row.type == ObjArrow ? r.Arrow.HeadStyle
                 : row.type == ObjArcArrow ? r.ArcArrow.HeadType
                                           : ArrowHeadType(r.BezierArrow.ArrowHeadWord);
      EXPECT_EQ(row.first_head + style - row.first_style, head) << "style " << style;
    }
}

TEST_F(RecordInit, BondWidthsByBondTypeWhenRetyped) {
  // The widths 11 to 19 all differ, so a result tells which parameter it was taken from: type 8
  // gives 17 and 16, type 7 gives 15 and 16.
  BondParameters = {{'/', 'B', '/', 0}, 11, 12, 13, 14, 15, 16, 17, 18, 19, 80, 70};
  struct Row {
    int type;
    float width1, width2;   // -1 = unchanged
  } rows[] = {
      {0, 0, -1},   {1, 11, -1},  {2, 12, -1},  {3, 12, -1}, {4, 13, -1},
      {5, 14, -1},  {6, 15, -1},  {7, 15, 16},  {8, 17, 16}, {9, 18, 19},
      {10, 18, 19}, {11, 12, 11}, {12, 11, -1}, {13, -1, -1}, {14, -1, -1},
  };
  for (const Row& row : rows) {
    ToolState.CurrentBondType = 0;
    ObjectRecord& r = Fresh(ObjBond);
    // Overwrites what Fresh stored with values no parameter holds. A width still at 1.5 or 2.5 was
    // left alone, as both are for types 13 and 14.
    r.Color = 9;
    r.WidthWord = 55;
    r.Bond.BondWidth1 = 1.5f;
    r.Bond.BondWidth2 = 2.5f;
    ToolState.CurrentBondType = row.type;
    GraphicParameters.ColorNumber = 3;
    ObjectParamsSet(1, ParamsRetypeBond);
    EXPECT_EQ(row.type, r.Bond.BondType);
    EXPECT_EQ(row.width1 < 0 ? 1.5f : row.width1, r.Bond.BondWidth1) << "type " << row.type;
    EXPECT_EQ(row.width2 < 0 ? 2.5f : row.width2, r.Bond.BondWidth2) << "type " << row.type;
    EXPECT_EQ(9, r.Color) << "re-typing keeps the colour";
    EXPECT_EQ(55, r.WidthWord) << "and the width";
    GraphicParameters.ColorNumber = 0;
  }
}

// A start atom set before the call survives only while Constructing is nonzero. Atom2 keeps its
// old number either way, so code that reuses a slot can't count on a zero there.
TEST_F(RecordInit, NewBondClearsStartAtomOnlyOutsideAConstruction) {
  for (uint16_t constructing : {0, 1}) {
    ObjectRecord& r = RecWrite(1);
    std::memset(&r, 0, sizeof r);
    r.Bond.Atom1 = 4;
    r.Bond.Atom2 = 5;
    r.Bond.EndX = 3.0f;
    r.Bond.BondWidth2 = 9.0f;
    ToolState.Constructing = constructing;
    ToolState.CurrentTool = ObjBond;
    ObjectParamsSet(1, ParamsNewRecord);
    EXPECT_EQ(constructing ? 4 : 0, r.Bond.Atom1);
    EXPECT_EQ(5, r.Bond.Atom2) << "the end atom is left alone";
    EXPECT_EQ(1, r.Bond.Recompute);
    EXPECT_EQ(0.0f, r.Bond.EndX);
    EXPECT_EQ(0.0f, r.Bond.BondWidth2);
  }
}

// Texts take fonts 2 and 3 and atoms fonts 0 and 1, while kerning, proportional spacing and
// direction have one entry for atoms (0) and one for texts (1).
TEST_F(RecordInit, LabelFontBlockMatrixAndPercentages) {
  FontParameters.FaceIndex[0] = 3, FontParameters.FaceIndex[1] = 4;
  FontParameters.FaceIndex[2] = 5, FontParameters.FaceIndex[3] = 6;
  FontParameters.Height[2] = 4.0f, FontParameters.Height[3] = 3.0f;
  FontParameters.Width[2] = 2.0f, FontParameters.Width[3] = 2.5f;
  FontParameters.Italic[3] = 1;
  FontParameters.Kerning[1] = 12;
  FontParameters.Proportional[1] = 0x0100;   // only the low byte is stored
  FontParameters.Direction[0] = FontParameters.Direction[1] = 0.5f;
  const float c = std::cos(0.5f), s = std::sin(0.5f);

  ObjectRecord& t = Fresh(ObjText);
  EXPECT_EQ(5, t.Text.FontIndex1);
  EXPECT_EQ(6, t.Text.FontIndex2);
  // The matrix is width times (cos, sin), then height times (-sin, cos), with the direction in
  // radians; here the width is 2 and the height 4.
  EXPECT_FLOAT_EQ(2.0f * c, t.Matrix[0]);
  EXPECT_FLOAT_EQ(2.0f * s, t.Matrix[1]);
  EXPECT_FLOAT_EQ(-4.0f * s, t.Matrix[2]);
  EXPECT_FLOAT_EQ(4.0f * c, t.Matrix[3]);
  EXPECT_EQ(400, t.Text.Weight1);
  EXPECT_EQ(1, t.Text.Italic2);
  // The second font is stored relative to the first: height 3 of 4 is 75 percent, width 2.5 of 2
  // is 125.
  EXPECT_EQ(75, t.Text.Font2HeightPercent);
  EXPECT_EQ(125, t.Text.Font2WidthPercent);
  EXPECT_EQ(12, t.Text.Kerning);
  EXPECT_EQ(0, t.Text.Proportional);
  EXPECT_EQ(66, t.Text.IndexSizePercent);

  // A refresh after the text font changed takes the new size and both percentages.
  FontParameters.Direction[1] = 0.0f;
  FontParameters.Height[2] = 6.0f;
  ObjectParamsSet(1, ParamsRefresh);
  EXPECT_EQ(2.0f, t.Matrix[0]);
  EXPECT_EQ(6.0f, t.Matrix[3]);
  EXPECT_EQ(50, t.Text.Font2HeightPercent);
  EXPECT_EQ(125, t.Text.Font2WidthPercent);

  // Atoms turn with their direction only while atom labels behave like texts.
  for (int16_t like_text : {0, 1}) {
    SystemParameters.Atom_like_Text = like_text;
    ObjectRecord& a = Fresh(ObjAtom);
    EXPECT_EQ(3, a.Atom.FontIndex1);
    EXPECT_EQ(700, a.Atom.Weight2);
    float h = FontParameters.Height[0];
    // Direction[0] is still 0.5, since only the text entry was reset above. Without the option the
    // atom ignores it and its matrix stays upright.
    EXPECT_FLOAT_EQ(like_text ? h * s : 0.0f, a.Matrix[1]) << like_text;
    EXPECT_FLOAT_EQ(like_text ? h * c : h, a.Matrix[3]) << like_text;
  }
}

TEST_F(RecordInit, AtomExtras) {
  struct Row {
    float atom_bond;
    uint16_t ring_size, option;
    uint8_t clearance, aromatic;
  } rows[] = {{80.0f, 0, 1, 80, 0}, {80.9f, 6, 1, 80, 1}, {12.5f, 6, 0, 12, 0}};
  for (const Row& row : rows) {
    BondParameters.AtomBond = row.atom_bond;
    ToolState.RingSize = row.ring_size;
    ToolState.AromaticCircleOption = row.option;
    ToolState.CurrentAtomDepth = -2.5f;
    ObjectRecord& a = Fresh(ObjAtom);
    EXPECT_EQ(row.clearance, a.Atom.ClearancePercent) << row.atom_bond;
    EXPECT_EQ(row.aromatic, a.Atom.AromaticFlag) << row.ring_size;
    EXPECT_EQ(-2.5f, a.Atom.Z);
  }
  BondParameters.AromCircle = 70.5f;
  // This percentage is not cut off like the clearance: 70.5 becomes 71.
  EXPECT_EQ(71, Fresh(ObjAromaticCircle).Aromatic.SizePercent);
}

}  // namespace
