// The parameter sets: their byte layout and built-in values, the three copies, the change flags,
// the table of settings keys and the loose settings.
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include "model/parameter_sets.h"

namespace {

// An expected set built byte by byte at the offsets of the stored layout, independent of the
// structs' member declarations.
struct Bytes {
  std::vector<uint8_t> b;
  // The tag is three characters, so the four copied bytes include its terminating zero. The other
  // bytes start as zero, which means that whatever a test does not set, reserved bytes included,
  // is expected to be zero in the real set.
  explicit Bytes(size_t n, const char* tag) : b(n, 0) { std::memcpy(b.data(), tag, 4); }
  void U8(size_t at, uint8_t v) { b[at] = v; }
  // The numbers are copied in with memcpy because an offset need not be a multiple of the value's
  // size. The system set, for example, has a float at 0x0A.
  void I16(size_t at, int16_t v) { std::memcpy(&b[at], &v, 2); }
  void F32(size_t at, float v) { std::memcpy(&b[at], &v, 4); }
  void F64(size_t at, double v) { std::memcpy(&b[at], &v, 8); }
  void Rgb(size_t at, uint8_t r, uint8_t g, uint8_t bl) { U8(at, r), U8(at + 1, g), U8(at + 2, bl); }
  // The terminator is not copied; the zero fill supplies it. Nothing checks the length, so the
  // text has to fit between the offset and the end of the vector.
  void Text(size_t at, const char* s) { std::memcpy(&b[at], s, std::strlen(s)); }
  // A LOGFONTA as the built-in roles have it: height -13, the weight, charset 1, out precision 4,
  // pitch-and-family 2 and the face.
  void LogFont(size_t at, int32_t weight, const char* face) {
    int32_t height = -13;
    std::memcpy(&b[at], &height, 4);
    std::memcpy(&b[at + 16], &weight, 4);
    U8(at + 23, 1), U8(at + 24, 4), U8(at + 27, 2);
    Text(at + 28, face);
  }
  // A face record takes 33 bytes: the pitch-and-family byte, then 32 for the name. That is the
  // stride between the four roles in the font set.
  void Face(size_t at, const char* face) { U8(at, 2), Text(at + 1, face); }
};

// Copies a set's raw bytes into a vector, so that EXPECT_EQ compares every byte, padding and
// reserved fields as well, and prints both sides when they differ.
std::vector<uint8_t> Of(const void* p, size_t n) {
  const uint8_t* c = (const uint8_t*)p;
  return std::vector<uint8_t>(c, c + n);
}

TEST(ParameterSets, BuiltInDefaultsByteForByte) {
  // The last field is the float RoundRad at 0x25, ending at 0x29 = 41. The odd size holds only
  // while the struct is packed, and RoundRad itself is expected to be zero.
  Bytes g(41, "/G/");
  g.F32(0x04, 0.4f), g.I16(0x08, 1), g.F32(0x0C, 2.0f), g.F32(0x14, 1.5f), g.F32(0x18, 3.0f);
  g.F32(0x1C, 1.0f), g.F32(0x20, 0.4f), g.U8(0x24, 177);
  EXPECT_EQ(g.b, Of(&GraphicParametersDefault, 41));

  Bytes b(48, "/B/");
  const float bond[11] = {2.0f, 1.2f, 2.0f, 1.2f, 1.2f, 1.0f, 1.0f, 1.0f, 1.0f, 80.0f, 70.0f};
  for (int i = 0; i < 11; ++i) b.F32(4 + 4 * i, bond[i]);
  EXPECT_EQ(b.b, Of(&BondParametersDefault, 48));

  Bytes f(446, "/F/");
  const char* faces[4] = {"Arial", "Chemistry", "Arial", "Chemistry"};
  // The arrays follow each other without gaps: four LOGFONTA of 60 bytes run from 0x04 to 0xF4,
  // and four face records of 33 bytes from there to 0x178. Roles 0 and 1 are bold (700), roles 2
  // and 3 normal (400).
  for (int role = 0; role < 4; ++role) {
    f.LogFont(0x04 + 60 * role, role < 2 ? 700 : 400, faces[role]);
    f.Face(0xF4 + 33 * role, faces[role]);
    f.U8(0x178 + role, 1);
    f.F32(0x17C + 4 * role, 3.5277f), f.F32(0x18C + 4 * role, 3.5277f);
    f.I16(0x19C + 2 * role, role < 2 ? 700 : 400);
  }
  // These settings exist once for atoms and once for texts, not once for each role. The last pair
  // sits at 0x1BC and 0x1BD, which closes the set at 446 bytes.
  for (int kind = 0; kind < 2; ++kind) {
    f.U8(0x1B0 + kind, 100), f.I16(0x1B2 + 2 * kind, 1), f.U8(0x1B8 + kind, 66);
    f.U8(0x1BA + kind, 50), f.U8(0x1BC + kind, 50);
  }
  EXPECT_EQ(f.b, Of(&FontParametersDefault, 446));

  Bytes p(52, "/D/");
  p.I16(0x04, 2), p.I16(0x06, 2), p.F32(0x10, 1.0f), p.I16(0x14, 1), p.I16(0x18, 1);
  p.Rgb(0x20, 255, 255, 255), p.I16(0x24, 161), p.I16(0x26, 164), p.F32(0x2C, 0.3f), p.I16(0x30, 1);
  EXPECT_EQ(p.b, Of(&PrintParametersDefault, 52));

  Bytes s(72, "/S/");
  s.I16(0x04, 1), s.I16(0x06, 1), s.F32(0x0A, 3.141593f / 4), s.F32(0x10, 8.0f), s.I16(0x1C, 1);
  s.I16(0x20, 10), s.F32(0x22, 1.0f), s.I16(0x26, 14), s.Text(0x28, "Arial");
  EXPECT_EQ(s.b, Of(&SystemParametersDefault, 72));

  Bytes r(72, "/R/");
  r.I16(0x06, 1), r.F32(0x20, 8.0f), r.F32(0x24, 8.0f);
  EXPECT_EQ(r.b, Of(&GridParametersDefault, 72));

  Bytes c(60, "/C/");
  const uint8_t rgb[11][3] = {{177, 177, 177}, {0, 0, 0}, {0, 255, 0}, {255, 0, 255}, {255, 0, 0},
                              {255, 255, 255}, {0, 0, 0}, {0, 64, 128}, {0, 0, 128}, {255, 255, 255},
                              {0, 255, 255}};
  // A colour takes four bytes and Rgb sets three, so the fourth must be zero. Eleven colours fill
  // 0x04 to 0x2F, and the calibration floats start at 0x30.
  for (int i = 0; i < 11; ++i) c.Rgb(4 + 4 * i, rgb[i][0], rgb[i][1], rgb[i][2]);
  c.F32(0x30, 3.657f), c.F32(0x34, 3.657f), c.I16(0x38, 1), c.I16(0x3A, 1);
  EXPECT_EQ(c.b, Of(&ColorParametersDefault, 60));

  Bytes h(74, "/H/");
  h.I16(0x04, 1), h.I16(0x06, 1), h.I16(0x0A, 1), h.F32(0x18, 12.0f), h.I16(0x24, 2), h.I16(0x26, 1);
  const int16_t werte[8] = {50, 200, 50, 200, 50, 200, 100, 100};
  const int16_t hpgl[9] = {255, 0, 8, 64, 38, 120, 148, 148, 24};
  for (int i = 0; i < 8; ++i) h.I16(0x28 + 2 * i, werte[i]);
  for (int i = 0; i < 9; ++i) h.I16(0x38 + 2 * i, hpgl[i]);
  EXPECT_EQ(h.b, Of(&ImportExportParametersAtStart, 74));
}

TEST(ParameterSets, TableGivesTagSizeSectionGroupAndFlag) {
  // Eight sets share five change flags: graphic, bond and font use the drawing flag, system and
  // colour the system flag. The table must therefore point to the flag variable itself, which is
  // why addresses are compared here and not values.
  struct Row {
    const char* tag;
    uint16_t size;
    const char* section;
    uint8_t bit;
    int16_t* flag;
    const void* current;
  } rows[] = {
      {"/G/", 41, "GraphicParameters", 0x01, &DrawingParamsChanged, &GraphicParameters},
      {"/B/", 48, "BondParameters", 0x02, &DrawingParamsChanged, &BondParameters},
      {"/F/", 446, "FontParameters", 0x04, &DrawingParamsChanged, &FontParameters},
      {"/D/", 52, "PrintParameters", 0x08, &PrintParamsChanged, &PrintParameters},
      {"/S/", 72, "SystemParameters", 0x10, &SystemParamsChanged, &SystemParameters},
      {"/C/", 60, "ColorParameters", 0x20, &SystemParamsChanged, &ColorParameters},
      {"/R/", 72, "GridParameters", 0x40, &GridParamsChanged, &GridParameters},
      {"/H/", 74, "Import/ExportParameters", 0x80, &ImportExportParamsChanged, &ImportExportParameters},
  };
  for (const Row& row : rows) {
    const ParameterSetInfo* info = ParameterSetFor(row.bit);
    // An assertion and not an expectation, because the lines below dereference the pointer.
    ASSERT_NE(nullptr, info) << row.tag;
    EXPECT_STREQ(row.tag, info->Tag);
    EXPECT_EQ(row.size, info->Size) << row.tag;
    EXPECT_STREQ(row.section, info->Section);
    EXPECT_EQ(row.flag, info->ChangeFlag) << row.tag;
    EXPECT_EQ(row.current, info->Current) << row.tag;
    EXPECT_EQ(0, std::memcmp(info->Default, row.tag, 4)) << "every set begins with its tag";
  }
  // 0x03 is two group bits at once. The lookup takes exactly one group and answers a combined mask
  // with null instead of picking one of the two sets.
  EXPECT_EQ(nullptr, ParameterSetFor(0x03));
}

// Gives the bytes one element of a form occupies; a field covers this size times its Count.
// HPGL_ColorTable, for instance, is 9 elements of 2 bytes, 18 in all.
size_t FormSize(ParamForm form) {
  switch (form) {
    case FormInt16Array: return 2;
    case FormByteArray: return 1;
    case FormFloatArray: case FormColor: return 4;
    case FormDoubleArray: return 8;
    case FormString: return 32;
    case FormLogFont: return 60;
    case FormFontName: return 33;
  }
  // A form not listed above counts as zero bytes. Its field then claims nothing, and the coverage
  // test reports the bytes as unowned.
  return 0;
}

// Every byte of a set is the tag, a keyed field or one of the fields that have no key, exactly once.
TEST(ParameterSets, KeyedFieldsAndUnkeyedFieldsCoverEverySetOnce) {
  struct Unkeyed {
    uint8_t bit;
    std::vector<std::pair<size_t, size_t>> ranges;   // offset, length
  } unkeyed[] = {
      {0x01, {{0x11, 3}}},                           // ColorRgb
      {0x02, {}},
      {0x04, {{0x178, 4}}},                          // FaceIndex
      {0x08, {{0x14, 4}, {0x32, 2}}},                // ScaleLineWidths, SelectedOnly, reserved
      {0x10, {{0x18, 4}}},                           // PostScriptUnclipped, reserved
      {0x20, {}},
      {0x40, {{0x18, 8}, {0x38, 16}}},               // ZOrigin, DirectionOffset
      {0x80, {}},
  };
  for (const Unkeyed& u : unkeyed) {
    const ParameterSetInfo* info = ParameterSetFor(u.bit);
    // One counter for each byte of the set, raised by every range that claims the byte. At the end
    // 0 means a gap in the table and 2 or more an overlap.
    std::vector<int> owner(info->Size, 0);
    auto mark = [&](size_t at, size_t n) {
      for (size_t i = at; i < at + n; ++i) {
        // Keeps a wrong offset or count from writing past the vector. The assertion leaves only
        // the lambda, so the remaining fields are still marked and checked.
        ASSERT_LT(i, owner.size()) << info->Tag;
        ++owner[i];
      }
    };
    mark(0, 4);
    for (auto& range : u.ranges) mark(range.first, range.second);
    std::set<std::string> keys;
    for (int i = 0; i < info->FieldCount; ++i) {
      const ParameterField& f = info->Fields[i];
      // A key must be unique within its set, since a lookup by key could otherwise reach only one
      // of the two fields.
      EXPECT_TRUE(keys.insert(f.Key).second) << info->Tag << " key twice: " << f.Key;
      mark(f.Offset, FormSize(f.Form) * f.Count);
    }
    for (size_t i = 0; i < owner.size(); ++i) EXPECT_EQ(1, owner[i]) << info->Tag << " byte " << i;
  }
}

// Keys are compared exactly, with their blanks, dots, signs and capitals. Changing one in the
// table would stop it matching settings stored under the old spelling.
TEST(ParameterSets, KeysWithBlanksAndSignsNameTheirFields) {
  struct Row {
    uint8_t bit;
    const char* key;
    size_t offset;
    ParamForm form;
    int count;
  } rows[] = {
      {0x01, "Line width", offsetof(GraphicParameterSet, LineWidth), FormFloatArray, 1},
      {0x01, "RoundRad", 0x25, FormFloatArray, 1},
      {0x02, "Wave length", 0x24, FormFloatArray, 1},
      {0x02, "Atom<->bond", 0x28, FormFloatArray, 1},
      {0x02, "Arom. Circle", 0x2C, FormFloatArray, 1},
      {0x04, "LogFontText2", 0xB8, FormLogFont, 1},
      {0x04, "FontNameAtom2", 0x115, FormFontName, 1},
      {0x04, "Width Relation", 0x1B0, FormByteArray, 2},
      {0x08, "x-Position", 0x04, FormInt16Array, 1},
      {0x08, "Background Colors", 0x24, FormInt16Array, 2},
      {0x10, "FontName", 0x28, FormString, 1},
      {0x40, "x-0-position", 0x08, FormFloatArray, 2},
      {0x40, "Direction", 0x28, FormDoubleArray, 2},
      {0x80, "HPGL_ColorTable", 0x38, FormInt16Array, 9},
  };
  for (const Row& row : rows) {
    const ParameterSetInfo* info = ParameterSetFor(row.bit);
    const ParameterField* found = nullptr;
    // The loop does not stop at a hit, so the last match would win. The coverage test already
    // makes sure that a set has no key twice.
    for (int i = 0; i < info->FieldCount; ++i)
      if (std::string(info->Fields[i].Key) == row.key) found = &info->Fields[i];
    ASSERT_NE(nullptr, found) << row.key;
    EXPECT_EQ(row.offset, found->Offset) << row.key;
    EXPECT_EQ(row.form, found->Form) << row.key;
    EXPECT_EQ(row.count, found->Count) << row.key;
  }
}

// The sets, their shadows and the change flags are globals shared by all tests in the program, so
// this fixture puts them into a known state before each test and again after it.
class ParameterCopies : public testing::Test {
 protected:
  void SetUp() override {
    // ParameterSetsInit leaves the import/export set and its shadow alone, so they have to be
    // saved and put back by hand.
    saved_ie = ImportExportParameters;
    saved_ie_shadow = ParameterShadows.ImportExportParameters;
    ParameterSetsInit();   // every set and its file copy at the defaults the tests compare with
  }
  void TearDown() override {
    ParameterSetsInit();
    ImportExportParameters = saved_ie;
    ParameterShadows.ImportExportParameters = saved_ie_shadow;
    ParamsChangedClear(ParamGroupsAll);
  }
  ImportExportParameterSet saved_ie, saved_ie_shadow;
};

TEST_F(ParameterCopies, StartUpFillsFileCopiesAndCurrentSetsButLeavesImportExport) {
  // One value is spoiled in several current sets, in a shadow and in PreviousGrid, so that the
  // comparisons below can pass only if the start-up call really writes them.
  GraphicParameters.LineWidth = 9.0f;
  ParameterShadows.FontParameters.Height[2] = 9.0f;
  ColorParameters.X_Calibration = 0.0f;
  GridParameters.Typ[0] = 2;
  PreviousGrid.PointDistance[1] = 3.0f;
  // Different values in the set and its shadow show that neither is reset and that neither is
  // copied over the other.
  ImportExportParameters.Ang_to_mm = 5.0f;
  ParameterShadows.ImportExportParameters.Ang_to_mm = 6.0f;
  ParameterSetsInit();
  for (const ParameterSetInfo& info : ParameterSetTable) {
    if (info.GroupBit == ParamGroupImportExport) continue;
    EXPECT_EQ(0, std::memcmp(info.Current, info.Default, info.Size)) << info.Tag;
    EXPECT_EQ(0, std::memcmp(info.Shadow, info.Default, info.Size)) << info.Tag;
  }
  EXPECT_EQ(0, std::memcmp(&PreviousGrid, &GridParametersDefault, sizeof PreviousGrid));
  EXPECT_EQ(5.0f, ImportExportParameters.Ang_to_mm);
  EXPECT_EQ(6.0f, ParameterShadows.ImportExportParameters.Ang_to_mm);
}

TEST_F(ParameterCopies, WholeSetCopiesFollowTheGroupMaskAndKeepUnreadFields) {
  GraphicParameters.RoundRad = 1.25f;
  // ColorRgb has no key in the field table. A copy that went through the keyed fields would lose
  // it, so it stands for the requirement that the whole struct is copied.
  GraphicParameters.ColorRgb[1] = 7;
  ColorParameters.DrawRubber = RGB(1, 2, 3);
  ImportExportParameters.Persp_Werte[7] = 321;
  // Changed only in the current set. As the bond group is missing from the mask below, the shadow
  // keeps 1.2, and that value later replaces this 3.0 when the bond group is copied back.
  BondParameters.Double = 3.0f;
  ParametersToShadows(ParamGroupGraphic | ParamGroupColor | ParamGroupImportExport);
  EXPECT_EQ(1.25f, ParameterShadows.GraphicParameters.RoundRad);
  EXPECT_EQ(7, ParameterShadows.GraphicParameters.ColorRgb[1]);
  EXPECT_EQ(RGB(1, 2, 3), ParameterShadows.ColorParameters.DrawRubber);
  EXPECT_EQ(321, ParameterShadows.ImportExportParameters.Persp_Werte[7]);
  EXPECT_EQ(1.2f, ParameterShadows.BondParameters.Double) << "bond group not in the mask";

  ParameterShadows.BondParameters.Triple = 4.0f;
  ParameterShadows.GraphicParameters.LineWidth = 0.7f;
  ParametersFromShadows(ParamGroupBond);
  EXPECT_EQ(4.0f, BondParameters.Triple);
  EXPECT_EQ(1.2f, BondParameters.Double) << "the whole set comes back";
  EXPECT_EQ(0.4f, GraphicParameters.LineWidth) << "graphic group not in the mask";
}

TEST_F(ParameterCopies, ChangeFlagsClearByGroupAndExitQueryIgnoresGrids) {
  // The expected flags after clearing with each mask. Masks 0x01 and 0x04 both clear the one
  // drawing flag, so clearing one group also drops a pending change of the others that share its
  // flag.
  struct Row {
    uint8_t mask;
    int16_t drawing, print, system, grid, import_export;
  } rows[] = {
      {0x00, 1, 1, 1, 1, 1}, {0x01, 0, 1, 1, 1, 1}, {0x04, 0, 1, 1, 1, 1}, {0x08, 1, 0, 1, 1, 1},
      {0x20, 1, 1, 0, 1, 1}, {0x40, 1, 1, 1, 0, 1}, {0x80, 1, 1, 1, 1, 0}, {0xFF, 0, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    // All five flags are raised again for each row, because the row before has cleared some of
    // them.
    DrawingParamsChanged = PrintParamsChanged = SystemParamsChanged = GridParamsChanged = 1;
    ImportExportParamsChanged = 1;
    ParamsChangedClear(row.mask);
    EXPECT_EQ(row.drawing, DrawingParamsChanged) << (int)row.mask;
    EXPECT_EQ(row.print, PrintParamsChanged) << (int)row.mask;
    EXPECT_EQ(row.system, SystemParamsChanged) << (int)row.mask;
    EXPECT_EQ(row.grid, GridParamsChanged) << (int)row.mask;
    EXPECT_EQ(row.import_export, ImportExportParamsChanged) << (int)row.mask;
  }
  ParamsChangedClear(ParamGroupsAll);
  GridParamsChanged = 1;
  // A changed grid alone gives 0. The system flag raised next, with the grid flag still set, gives
  // 1.
  EXPECT_EQ(0, ParamsChangedForExit());
  SystemParamsChanged = 1;
  EXPECT_EQ(1, ParamsChangedForExit());
}

// Runs without the fixture: the init call sets the values itself, so what earlier tests left in
// these globals does not matter.
TEST(LooseSettings, BuiltInValues) {
  LooseSettingsInit();
  EXPECT_EQ(4.0f, RotationFactor);
  EXPECT_EQ(1.5f, RotationHotSpot);
  EXPECT_EQ(4, RotationSkips);
  EXPECT_EQ(70.0f, DepthCueing[0]);
  EXPECT_EQ(50.0f, DepthCueing[3]);
  EXPECT_EQ(0, Flag1);
  EXPECT_EQ(1, SkipRegistration);
  EXPECT_EQ(0, BigGridPoints);
  EXPECT_EQ(64, FileBuffer);
  const uint8_t description[5] = {1, 0, 0, 0, 2};
  EXPECT_EQ(0, std::memcmp(description, FontDescription, 5));
  EXPECT_EQ(0, FontDescriptionRead);
  EXPECT_EQ(0, TestParameters.Perspective);
  EXPECT_EQ(0, TestParameters.Beta_LL_active);
}

}  // namespace
