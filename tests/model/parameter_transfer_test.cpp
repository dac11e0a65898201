// Apply and take of parameters between the current sets and the records, the group strings, and
// a take after an apply giving the set's values back.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include "model/geometry.h"
#include "core/memory.h"
#include "model/parameter_sets.h"
#include "model/parameter_transfer.h"
#include "tests/model/model_ops_fixture.h"

namespace {

// Puts the parameter sets at their defaults on top of the base fixture's model. The base is set up
// first and torn down last. The helpers below are public because the case tables call them from
// lambdas outside the class.
class Transfer : public ModelOpsTest {
 protected:
  void SetUp() override {
    ModelOpsTest::SetUp();
    ParameterSetsInit();
  }
  void TearDown() override {
    ParameterSetsInit();
    ModelOpsTest::TearDown();
  }

 public:
  // Starts from all zeros and switches on just the listed entries, so a case shows the effect of
  // one entry alone. The numbers are not checked; they must lie in 0 to 39.
  static ParameterSelection Only(std::initializer_list<int> entries) {
    ParameterSelection s = {};
    for (int e : entries) s.Entry[e] = 1;
    return s;
  }
  int BondOfType(uint8_t type, bool selected = true) {
    const int b = BondAdd(0, 0, selected);
    RecWrite(b).Bond.BondType = type;
    // Both widths get 9.0, a value no test sets as a parameter. A width that still reads 9.0
    // afterwards was not touched by apply.
    RecWrite(b).Bond.BondWidth1 = RecWrite(b).Bond.BondWidth2 = 9.0f;
    return b;
  }
  // The length of (m0, m1) is the object's horizontal scale and its angle the direction; the
  // length of (m2, m3) is the vertical scale. The expected sizes in the tests follow from these
  // two rows.
  static void Matrix(int i, float m0, float m1, float m2, float m3) {
    float* m = RecWrite(i).Matrix;
    m[0] = m0, m[1] = m1, m[2] = m2, m[3] = m3;
  }
};

// Each character switches one group. The ranges show groups of 10, 5, 15 and 10 entries: "10"
// chooses 0 to 9, and "1100" reaches on to 14. A string shorter than four characters leaves the
// remaining groups off.
TEST_F(Transfer, GroupStringsChooseWholeGroups) {
  struct Case {
    const char* Groups;
    int First, Last;   // the chosen range, -1 = none
  } cases[] = {{"1100", 0, 14}, {"0010", 15, 29}, {"0001", 30, 39}, {"0000", -1, -1}, {"1111", 0, 39}, {"10", 0, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Groups);
    ParameterSelection s;
    // Filled with 7 so that entries outside the chosen groups pass only if the call writes a zero
    // into them.
    memset(&s, 7, sizeof s);
    ParamGroupsSelect(&s, c.Groups);
    for (int e = 0; e < ParameterSelectionEntries; ++e) EXPECT_EQ(e >= c.First && e <= c.Last ? 1 : 0, s.Entry[e]) << e;
  }
  EXPECT_EQ(40, ParameterGroupSizes[0] + ParameterGroupSizes[1] + ParameterGroupSizes[2] + ParameterGroupSizes[3]);
  // The fifth element holds the total of the four groups, not a further group.
  EXPECT_EQ(40, ParameterGroupSizes[4]);
}

// One row of the apply table: Build makes a record and gives its index, the test applies the
// single Entry, and Check looks at the record afterwards. Name appears in the failure trace.
struct ApplyCase {
  const char* Name;
  int Entry;
  std::function<int(Transfer&)> Build;      // returns the record to look at
  std::function<void(const ObjectRecord&)> Check;
};

TEST_F(Transfer, ApplyConvertsIntoEachTypesFields) {
  // Widths are stored in hundredths: 0.4 becomes 40 in the low bits of WidthWord, while bit 0x8000
  // carries the line ends. Width and ends are separate entries, and each must leave the other's
  // bits alone.
  GraphicParameters.LineWidth = 0.4f;
  GraphicParameters.Ends = 1;
  GraphicParameters.ColorNumber = 42;
  GraphicParameters.HiddenSpacing = 0.4f;
  // The dash word holds the spacing in hundredths in its low 14 bits and the line type in the top
  // two. 1.25 gives 125, and line type 2 gives 0x8000.
  GraphicParameters.DashSpacing = 1.25f;
  GraphicParameters.LineType = 2;
  GraphicParameters.FillColor = 17;
  // Arrow sizes in the record are relative to the matrix, so apply divides by its scale. Width 1.5
  // on a scale of 2 is stored as 0.75, and a shaft of 1.0 on a vertical scale of 4 as 0.25.
  GraphicParameters.ArrowWidth = 1.5f;
  GraphicParameters.ArrowShaft = 1.0f;
  GraphicParameters.ArrowLength = 3.0f;
  BondParameters.Waves = 0.7f;
  BondParameters.WaveLength = 1.3f;
  // The fractions tell the two conversions apart: the atom clearance is cut off, 80.9 to 80, and
  // the circle size is rounded, 64.6 to 65.
  BondParameters.AtomBond = 80.9f;
  BondParameters.AromCircle = 64.6f;
  // Roles 2 and 3 are the first and second font of a text. The second is stored as a percentage of
  // the first: height 1.75 of 3.5 gives 50, width 3.5 of 3.5 gives 100.
  FontParameters.Height[2] = 3.5f;
  FontParameters.Width[2] = 3.5f;
  FontParameters.Height[3] = 1.75f;
  FontParameters.Width[3] = 3.5f;
  // Index 1 belongs to texts, index 0 to atoms. With a vertical scale of 4, 50 % makes the
  // horizontal scale 2, and the second font's width percent becomes 50 % of its height percent 60,
  // that is 30.
  FontParameters.WidthRelation[1] = 50;
  FontParameters.Direction[1] = RightAngle;
  FontParameters.IndexHeight[0] = 71;
  FontParameters.FaceIndex[0] = 3;
  FontParameters.FaceIndex[1] = 4;
  FontParameters.Weight[0] = 700;
  FontParameters.Italic[1] = 1;
  // Makes a builder for the cases that need only a selected record of some type. The type is
  // captured by value because the inner lambda runs later, when the outer call has returned.
  auto record = [](uint8_t type) { return [type](Transfer& t) { return t.Add(type, FlagSelected); }; };
  const ApplyCase cases[] = {
      {"width keeps the ends bit", 0, [](Transfer& t) { int i = t.LineAdd(true); RecWrite(i).WidthWord = 0x8000 | 10; return i; },
       [](const ObjectRecord& r) { EXPECT_EQ(0x8000 | 40, r.WidthWord); }},
      {"ends keep the width", 1, [](Transfer& t) { int i = t.LineAdd(true); RecWrite(i).WidthWord = 10; return i; },
       [](const ObjectRecord& r) { EXPECT_EQ(0x8000 | 10, r.WidthWord); }},
      {"colour of a bond", 2, [](Transfer& t) { return t.BondOfType(0); },
       [](const ObjectRecord& r) { EXPECT_EQ(42, r.Color); }},
      {"foreground object", 5, [](Transfer& t) { int i = t.LineAdd(true); RecWrite(i).ForegroundLevel = 3; return i; },
       [](const ObjectRecord& r) { EXPECT_EQ(5, r.ForegroundLevel); }},
      {"normal object stays normal", 5, record(ObjLine), [](const ObjectRecord& r) { EXPECT_EQ(0, r.ForegroundLevel); }},
      {"dash spacing keeps the line type", 3, [](Transfer& t) { int i = t.Add(ObjCircle, FlagSelected); RecWrite(i).Circle.DashWord = 0x4000 | 7; return i; },
       [](const ObjectRecord& r) { EXPECT_EQ(0x4000 | 125, r.Circle.DashWord); }},
      {"line type of an aromatic circle", 4, [](Transfer& t) { int i = t.Add(ObjAromaticCircle, FlagSelected); RecWrite(i).Aromatic.DashWord = 0xC000 | 9; return i; },
       [](const ObjectRecord& r) { EXPECT_EQ(0x8000 | 9, r.Aromatic.DashWord); }},
      {"fill of a frame", 6, record(ObjFrame), [](const ObjectRecord& r) { EXPECT_EQ(17, r.Frame.FillColor); }},
      {"no fill for an aromatic circle", 6, [](Transfer& t) { int i = t.Add(ObjAromaticCircle, FlagSelected); RecWrite(i).Aromatic.Z = 2.5f; return i; },
       [](const ObjectRecord& r) { EXPECT_EQ(2.5f, r.Aromatic.Z); }},
      {"arrow head width on a scaled arrow", 10, [](Transfer& t) { int i = t.Add(ObjArrow, FlagSelected); Matrix(i, 2, 0, 0, 2); RecWrite(i).Arrow.HeadWidth = 1; return i; },
       [](const ObjectRecord& r) { EXPECT_NEAR(0.75f, r.Arrow.HeadWidth, 1e-5); }},
      {"broad shaft", 12, [](Transfer& t) { int i = t.Add(ObjArrow, FlagSelected); Matrix(i, 1, 0, 0, 4); RecWrite(i).Arrow.HeadStyle = 10; RecWrite(i).Arrow.ShaftWidth = 1; return i; },
       [](const ObjectRecord& r) { EXPECT_NEAR(0.25f, r.Arrow.ShaftWidth, 1e-5); }},
      {"narrow shaft stays", 12, [](Transfer& t) { int i = t.Add(ObjArrow, FlagSelected); RecWrite(i).Arrow.HeadStyle = 14; RecWrite(i).Arrow.ShaftWidth = 2; return i; },
       [](const ObjectRecord& r) { EXPECT_EQ(2.0f, r.Arrow.ShaftWidth); }},
      {"Bezier head length keeps type and width", 11, [](Transfer& t) { int i = t.Add(ObjBezierArrow, FlagSelected); RecWrite(i).BezierArrow.ArrowHeadWord = 0x7000C000u | (123u << 14) | 5; return i; },
       [](const ObjectRecord& r) { EXPECT_EQ(0x7000C000u | (123u << 14) | 300, r.BezierArrow.ArrowHeadWord); }},
      {"waves of a wavy bond", 22, [](Transfer& t) { return t.BondOfType(BondWavy); },
       [](const ObjectRecord& r) { EXPECT_EQ(0.7f, r.Bond.BondWidth1); EXPECT_EQ(9.0f, r.Bond.BondWidth2); EXPECT_EQ(1, r.Bond.Recompute); }},
      {"waves leave a single bond", 22, [](Transfer& t) { return t.BondOfType(BondSingle); },
       [](const ObjectRecord& r) { EXPECT_EQ(9.0f, r.Bond.BondWidth1); }},
      {"wave length", 23, [](Transfer& t) { return t.BondOfType(BondZigzag); },
       [](const ObjectRecord& r) { EXPECT_EQ(1.3f, r.Bond.BondWidth2); }},
      {"atom clearance floored", 24, [](Transfer& t) { return t.AtomAdd("", true); },
       [](const ObjectRecord& r) { EXPECT_EQ(80, r.Atom.ClearancePercent); }},
      {"aromatic circle size rounded", 25, record(ObjAromaticCircle), [](const ObjectRecord& r) { EXPECT_EQ(65, r.Aromatic.SizePercent); }},
      {"atom fonts", 30, [](Transfer& t) { return t.AtomAdd("N", true); },
       [](const ObjectRecord& r) { EXPECT_EQ(3, r.Atom.FontIndex1); EXPECT_EQ(4, r.Atom.FontIndex2); EXPECT_EQ(700, r.Atom.Weight1); EXPECT_EQ(1, r.Atom.Italic2); }},
      {"atom fonts leave texts", 30, [](Transfer& t) { return t.TextAdd("T", true); },
       [](const ObjectRecord& r) { EXPECT_EQ(0, r.Text.FontIndex1); }},
      {"text size", 32, [](Transfer& t) { int i = t.TextAdd("T", true); Matrix(i, 0, 2, -2, 0); return i; },
       [](const ObjectRecord& r) {
         // The text was already turned by a quarter, so its scale sits in elements 1 and 2.
         // Setting the size stretches both rows from 2 to 3.5 and keeps the direction.
         EXPECT_NEAR(3.5f, r.Matrix[1], 1e-5); EXPECT_NEAR(-3.5f, r.Matrix[2], 1e-5);
         EXPECT_EQ(50, r.Text.Font2HeightPercent); EXPECT_EQ(100, r.Text.Font2WidthPercent); }},
      {"text stretch", 33, [](Transfer& t) { int i = t.TextAdd("T", true); Matrix(i, 3, 0, 0, 4); RecWrite(i).Text.Font2HeightPercent = 60; return i; },
       [](const ObjectRecord& r) { EXPECT_NEAR(2.0f, r.Matrix[0], 1e-5); EXPECT_EQ(30, r.Text.Font2WidthPercent); }},
      {"text direction", 34, [](Transfer& t) { int i = t.TextAdd("T", true); Matrix(i, 2, 0, 0, 3); return i; },
       [](const ObjectRecord& r) {
         // Turning (2, 0) and (0, 3) by a right angle gives (0, 2) and (-3, 0): each row keeps its
         // own length, so an uneven scale survives the rotation.
         EXPECT_NEAR(0, r.Matrix[0], 1e-4); EXPECT_NEAR(2, r.Matrix[1], 1e-4);
         EXPECT_NEAR(-3, r.Matrix[2], 1e-4); EXPECT_NEAR(0, r.Matrix[3], 1e-4); }},
      {"atom index height", 37, [](Transfer& t) { return t.AtomAdd("N", true); },
       [](const ObjectRecord& r) { EXPECT_EQ(71, r.Atom.IndexSizePercent); EXPECT_EQ(0, r.Atom.Kerning); }},
  };
  for (const ApplyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts with empty buffers, so that records built for an earlier case do not take
    // part in this apply.
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    const int i = c.Build(*this);
    const ParameterSelection s = Only({c.Entry});
    // With 1 as the second argument apply touches only selected objects, which is why the builders
    // above select theirs. With 0 it takes the unselected ones as well.
    ParametersApply(&s, 1);
    c.Check(Rec(i));
  }
}

TEST_F(Transfer, ApplyReachesOnlyWhatItShould) {
  const ParameterSelection none = {};
  const int sel = LineAdd(true), unsel = LineAdd(false), gone = LineAdd(true);
  // The line stays selected although it is marked as deleted. It must keep its colour, so the
  // deletion mark outweighs the selection.
  RecWrite(gone).DeletionGeneration = 2;
  const int a = AtomAdd("", false);
  const int b = BondOfType(0, false);
  // Cleared after building, so that a 1 found later can only come from apply.
  RecWrite(b).Bond.Recompute = 0;
  GraphicParameters.ColorNumber = 12;
  // The second argument admits all objects here, but no entry is chosen, so nothing may be
  // reported as changed.
  ParametersApply(&none, 0);
  EXPECT_TRUE(Ops.Dirty.empty());
  const ParameterSelection colour = Only({2});
  ParametersApply(&colour, 1);
  EXPECT_EQ(12, Rec(sel).Color);
  EXPECT_EQ(0, Rec(unsel).Color);
  EXPECT_EQ(0, Rec(gone).Color);
  EXPECT_EQ(0, Rec(b).Bond.Recompute);
  // The empty selection before added nothing, so this single entry comes from the colour apply
  // alone.
  EXPECT_EQ(std::vector<uint16_t>{1}, Ops.Dirty);
  ParametersApply(&colour, 0);
  EXPECT_EQ(12, Rec(unsel).Color);
  EXPECT_EQ(12, Rec(a).Color);
  // Even a change of colour marks a bond for recomputing, but only when apply reaches it: the call
  // limited to the selection left the flag at 0.
  EXPECT_EQ(1, Rec(b).Bond.Recompute);
  // The normalisation of a full turn is the one change apply makes in the sets.
  FontParameters.Direction[0] = FullTurn;
  const ParameterSelection direction = Only({34});
  ParametersApply(&direction, 0);
  EXPECT_EQ(0.0f, FontParameters.Direction[0]);
}

// With 0 as the second argument, take goes through the selected objects in order and fills each
// chosen entry from the first one that carries it. Different entries can therefore come from
// different objects.
TEST_F(Transfer, TakeFromTheFirstObjectThatCarriesEachEntry) {
  const int line = LineAdd(true);
  RecWrite(line).WidthWord = 25;
  const int arrow = Add(ObjArrow, FlagSelected);
  RecWrite(arrow).Arrow.HeadStyle = 11;
  RecWrite(arrow).Arrow.ShaftWidth = 0.5f;
  // The vertical scale of 3 turns the stored shaft width 0.5 into 1.5, the reverse of the division
  // in apply. The record itself must keep 0.5.
  Matrix(arrow, 1, 0, 0, 3);
  const int wedge = BondOfType(BondHashedWedge);
  RecWrite(wedge).Bond.BondWidth2 = 0.8f;
  const int atom = AtomAdd("N", true);
  RecWrite(atom).Atom.IndexSizePercent = 55;
  RecWrite(atom).Atom.ClearancePercent = 60;
  // The kerning entry is not chosen below, so this 9 must not replace the 1 in the font set,
  // although the index height of the same atom is taken.
  RecWrite(atom).Atom.Kerning = 9;
  Matrix(atom, 2, 0, 0, 4);
  // The atom's height is 4, the length of its second matrix row, and 50 % of it gives 2 for the
  // second font.
  RecWrite(atom).Atom.Font2HeightPercent = 50;
  const int text = TextAdd("T", true);
  Matrix(text, 0, -5, 5, 0);   // pointing up the page: atan2 gives -pi/2
  const int unselected = AtomAdd("O", false);
  RecWrite(unselected).Atom.ClearancePercent = 33;
  FontParameters.Kerning[0] = 1;
  GraphicParameters.HiddenSpacing = 0.7f;
  const float height_text = FontParameters.Height[2];

  ParameterSelection s = {};
  ParamGroupsSelect(&s, "0010");
  // The single entries have to be set after ParamGroupsSelect, which writes all 40 entries and
  // would clear them again.
  s.Entry[37] = s.Entry[32] = s.Entry[34] = s.Entry[0] = s.Entry[5] = s.Entry[12] = 1;
  ParametersTake(&s, 0);
  EXPECT_NEAR(0.25f, GraphicParameters.LineWidth, 1e-6);
  EXPECT_NEAR(0.7f, GraphicParameters.HiddenSpacing, 1e-6);   // no foreground object selected
  EXPECT_NEAR(1.5f, GraphicParameters.ArrowShaft, 1e-5);
  EXPECT_EQ(0.5f, Rec(arrow).Arrow.ShaftWidth);
  EXPECT_EQ(0.8f, BondParameters.Hatch);
  EXPECT_EQ(1, Rec(wedge).Bond.Recompute);
  EXPECT_EQ(60.0f, BondParameters.AtomBond);                  // the unselected atom does not count
  EXPECT_EQ(55, FontParameters.IndexHeight[0]);
  EXPECT_EQ(1, FontParameters.Kerning[0]);
  EXPECT_EQ(4.0f, FontParameters.Height[0]);                  // the atom comes first
  EXPECT_EQ(2.0f, FontParameters.Height[1]);
  // Atom and text share the size and direction entries. The atom has already supplied both, so the
  // text's roles keep their earlier values.
  EXPECT_EQ(height_text, FontParameters.Height[2]);
  EXPECT_EQ(0.0f, FontParameters.Direction[0]);
  EXPECT_EQ(0.0f, FontParameters.Direction[1]);
  // An object index takes everything that object carries, selected or not.
  ParametersTake(&s, (uint16_t)unselected);
  EXPECT_EQ(33.0f, BondParameters.AtomBond);
}

// atan2 yields angles from minus pi to pi, while the set keeps them from zero up to, but not
// including, a full turn. A negative angle has a full turn added: -pi/2 becomes 3 pi/2. A zero
// matrix row gives direction 0.
TEST_F(Transfer, TakenDirectionLiesInOneTurnFromZero) {
  struct Case {
    float M0, M1;
    float Expected;
  } cases[] = {{0, -5, 3 * ModelPi / 2}, {1, -0.0001f, FullTurn - 0.0001f}, {-1, -0.0001f, ModelPi + 0.0001f}, {0, 2, ModelPi / 2}, {-3, 0, ModelPi}, {0, 0, 0}};
  const ParameterSelection s = Only({34});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.M0 << ", " << c.M1);
    ObjectBuffer.Count = 0;
    const int text = TextAdd("T", true);
    Matrix(text, c.M0, c.M1, 0, 1);
    ParametersTake(&s, 0);
    // The tolerance of 2e-4 would accept FullTurn itself in the second case, which expects 0.0001
    // less. The range is therefore checked separately below.
    EXPECT_NEAR(c.Expected, FontParameters.Direction[1], 2e-4);
    EXPECT_GE(FontParameters.Direction[1], 0.0f);
    EXPECT_LT(FontParameters.Direction[1], FullTurn);
  }
}

TEST_F(Transfer, TakeOfFontFacesFillsTheRolesFontDescriptions) {
  // Stands in for the face lookup. Name and pitch are made from the index, so the expectations can
  // tell which face was asked for, and index 9 plays a face that cannot be had.
  ModelDrawLinks.FontFace = [](int index, FontFaceRecord* face) {
    if (index == 9) return 0;   // cannot be locked
    face->PitchAndFamily = (uint8_t)(16 + index);
    snprintf(face->FaceName, sizeof face->FaceName, "Face%d", index);
    return 1;
  };
  UiFake.Beeps.clear();   // the signal's tone, without the shell's info line
  const int atom = AtomAdd("N", true), text = TextAdd("T", true);
  Matrix(atom, 4, 0, 0, 4);
  RecWrite(atom).Atom.FontIndex1 = 2;
  RecWrite(atom).Atom.FontIndex2 = 5;
  // The percentages refer to the first font, which is 4 high and 4 wide: the second becomes 2 high
  // and 3 wide.
  RecWrite(atom).Atom.Font2HeightPercent = 50;
  RecWrite(atom).Atom.Font2WidthPercent = 75;
  RecWrite(atom).Atom.Weight1 = 700;
  RecWrite(atom).Atom.Italic2 = 1;
  Matrix(text, 3, 0, 0, 2);
  RecWrite(text).Text.FontIndex1 = 6;
  RecWrite(text).Text.FontIndex2 = 9;
  const ParameterSelection s = Only({30, 31, 36});
  FontParameters.Kerning[0] = 44;
  RecWrite(atom).Atom.Kerning = 7;
  ParametersTake(&s, 0);
  const FontParameterSet& f = FontParameters;
  EXPECT_EQ(2, f.FaceIndex[0]);
  EXPECT_STREQ("Face2", f.LogFont[0].lfFaceName);
  EXPECT_EQ(18, f.LogFont[0].lfPitchAndFamily);
  // The heights fit 96 dots to the inch: 4 / 25.4 x 96 = 15.1 gives 15, and 2 mm gives 7.6,
  // rounded to 8. In a LOGFONT a negative height means the height of the characters, not of the
  // cell.
  EXPECT_EQ(-15, f.LogFont[0].lfHeight);   // 4 mm
  // Width 0 leaves the choice to the font mapper, which uses the face's natural proportions. A
  // width is written only where it differs from the height, as for the second font below.
  EXPECT_EQ(0, f.LogFont[0].lfWidth);      // as wide as high
  EXPECT_EQ(700, f.LogFont[0].lfWeight);
  EXPECT_EQ(5, f.FaceIndex[1]);
  EXPECT_EQ(-8, f.LogFont[1].lfHeight);    // 2 mm
  EXPECT_EQ(-11, f.LogFont[1].lfWidth);    // 3 mm
  EXPECT_EQ(1, f.LogFont[1].lfItalic);
  EXPECT_EQ(7, f.Kerning[0]);
  // The text's second face cannot be had: a signal, and taking stops there.
  EXPECT_EQ(6, f.FaceIndex[2]);
  // The text is 3 wide and 2 high, so its first role was filled completely before the lookup of
  // the second face failed.
  EXPECT_EQ(-11, f.LogFont[2].lfWidth);
  EXPECT_EQ(1u, UiFake.Beeps.size());
  EXPECT_STREQ("Chemistry", f.FontName[3].FaceName);   // the face records are never changed
}

// Applies all 40 entries to one object of each needed kind, resets the sets and reads the values
// back object by object. An entry whose two conversions do not match shows up as a difference.
TEST_F(Transfer, TakeAfterApplyGivesTheSetsValuesBack) {
  GraphicParameters.LineWidth = 0.35f;
  GraphicParameters.Ends = 0;
  GraphicParameters.ColorNumber = 61;
  GraphicParameters.DashSpacing = 1.25f;
  GraphicParameters.LineType = 3;
  GraphicParameters.HiddenSpacing = 0.3f;
  GraphicParameters.FillColor = 12;
  GraphicParameters.ArrowWidth = 1.75f;
  GraphicParameters.ArrowLength = 2.5f;
  GraphicParameters.ArrowShaft = 0.75f;
  BondParameters.Wedge = 1.5f;
  BondParameters.Hatch = 0.5f;
  BondParameters.AtomBond = 75;
  BondParameters.AromCircle = 60;
  FontParameters.Height[0] = 4;
  // Stretching sets font 2's width percent to the stretch times its height percent, so the
  // second font's width is chosen to agree: 3.2 x 80 % x 50 %.
  FontParameters.Width[0] = 3.2f;
  FontParameters.Height[1] = 2;
  // Traced through: the second font's height percent is 2 / 4 = 50, the stretch of 80 % makes its
  // width percent 40, and 40 % of 3.2 is 1.28.
  FontParameters.Width[1] = 1.28f;
  FontParameters.WidthRelation[0] = 80;
  FontParameters.Direction[0] = 0.5f;
  FontParameters.Kerning[0] = 12;
  FontParameters.Proportional[0] = 0;
  FontParameters.ShiftSub[0] = 33;
  // Copies by value, since the sets themselves are reset before the comparison.
  const GraphicParameterSet graphic = GraphicParameters;
  const BondParameterSet bond = BondParameters;
  const FontParameterSet font = FontParameters;

  const int frame = Add(ObjFrame);
  // Apply leaves level 0 alone, so the frame needs some other level to be able to carry the hidden
  // spacing.
  RecWrite(frame).ForegroundLevel = 1;
  const int arrow = Add(ObjArrow);
  // The shaft width is applied only to some head styles; with 14, for example, it stays as it is.
  // The style here has to be one that takes it, or the shaft could not come back.
  RecWrite(arrow).Arrow.HeadStyle = 12;
  // The rows are perpendicular but of different lengths, about 2.24 and 1.12. Head width, head
  // length and shaft are thus tested on a turned and unevenly scaled arrow.
  Matrix(arrow, 2, 1, -0.5f, 1);
  RecWrite(arrow).Arrow.HeadWidth = RecWrite(arrow).Arrow.HeadLength = RecWrite(arrow).Arrow.ShaftWidth = 1;
  const int wedge = BondOfType(BondHashedWedge, false);
  const int atom = AtomAdd("N");
  // Starts turned by 45 degrees with a scale of about 1.41, so both the size and the direction
  // have to be changed by apply.
  Matrix(atom, 1, 1, -1, 1);
  const int ring = Add(ObjAromaticCircle);
  ParameterSelection all;
  ParamGroupsSelect(&all, "1111");
  ParametersApply(&all, 0);
  // Back to the defaults, so that the values compared below must have come out of the records.
  ParameterSetsInit();
  // Each object is named by its index, which works without a selection. One call fills only the
  // entries its object carries, so all five are needed to bring the checked values back.
  for (int k : {frame, arrow, wedge, atom, ring}) ParametersTake(&all, (uint16_t)k);

  const GraphicParameterSet& g = GraphicParameters;
  // The record keeps hundredths, so half a hundredth is the most that rounding can lose.
  EXPECT_NEAR(graphic.LineWidth, g.LineWidth, 0.005);
  EXPECT_EQ(graphic.Ends, g.Ends);
  EXPECT_EQ(graphic.ColorNumber, g.ColorNumber);
  EXPECT_NEAR(graphic.DashSpacing, g.DashSpacing, 0.005);
  EXPECT_EQ(graphic.LineType, g.LineType);
  EXPECT_NEAR(graphic.HiddenSpacing, g.HiddenSpacing, 0.005);
  EXPECT_EQ(graphic.FillColor, g.FillColor);
  EXPECT_NEAR(graphic.ArrowWidth, g.ArrowWidth, 0.005);
  EXPECT_NEAR(graphic.ArrowLength, g.ArrowLength, 0.005);
  EXPECT_NEAR(graphic.ArrowShaft, g.ArrowShaft, 0.005);
  // Bond widths are stored as floats and come back exactly. The two percentages below do so only
  // because 75 and 60 are whole numbers.
  EXPECT_EQ(bond.Wedge, BondParameters.Wedge);
  EXPECT_EQ(bond.Hatch, BondParameters.Hatch);
  EXPECT_EQ(bond.AtomBond, BondParameters.AtomBond);
  EXPECT_EQ(bond.AromCircle, BondParameters.AromCircle);
  const FontParameterSet& f = FontParameters;
  // Only the atom's two roles are compared; there is no text among the objects to carry roles 2
  // and 3. The second font is stored in whole percents, hence the relative tolerance.
  for (int r = 0; r < 2; ++r) {
    EXPECT_NEAR(font.Height[r], f.Height[r], 0.01 * font.Height[r]) << r;
    EXPECT_NEAR(font.Width[r], f.Width[r], 0.01 * font.Width[r]) << r;
    EXPECT_EQ(font.FaceIndex[r], f.FaceIndex[r]);
  }
  EXPECT_EQ(font.WidthRelation[0], f.WidthRelation[0]);
  EXPECT_NEAR(font.Direction[0], f.Direction[0], 1e-4);
  EXPECT_EQ(font.Kerning[0], f.Kerning[0]);
  EXPECT_EQ(font.Proportional[0], f.Proportional[0]);
  EXPECT_EQ(font.ShiftSub[0], f.ShiftSub[0]);
}

}  // namespace
