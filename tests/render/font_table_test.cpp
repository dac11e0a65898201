// The font table (find-or-add, compaction, face indices of the font roles), the font cache behind
// SelectLabelFont, and the character helpers GetCharABC and AdvanceTextPos.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include "core/gdi_objects.h"
#include "core/tool_state.h"
#include "core/memory.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/font_table.h"
#include "tests/support/dib.h"
#include "tests/support/ui_fakes.h"

namespace {

// Checks the font table, the cache of created fonts and the character helpers through their return
// values and the shared state in FontCount, FontCache, FontCacheNext and CurrentFont. The fixture
// gives each test fresh buffers, an empty table and an empty cache, so expected indices and slots
// count from 0. Tests usually add faces first, because labels name a face by its table index, and
// then select fonts on the fixture's DC. Two switches make reallocating or locking memory fail on
// demand.
FontFaceRecord Face(const char* name, uint8_t pitch = VARIABLE_PITCH) {
  FontFaceRecord f = {};
  f.PitchAndFamily = pitch;
  // The record starts zeroed and the last byte is never written, so even a name that is too long
  // stays terminated.
  std::strncpy(f.FaceName, name, sizeof f.FaceName - 1);
  return f;
}

int FindOrAdd(const char* name, uint8_t pitch = VARIABLE_PITCH) {
  FontFaceRecord f = Face(name, pitch);
  return FontTableFindOrAdd(&f);
}

std::string FaceName(int index) {
  FontFaceRecord f;
  return FontTableGet(index, &f) ? std::string(f.FaceName) : std::string("<none>");
}

// The filters are installed as plain functions without context, so the switches they read live at
// file scope.
bool realloc_fails = false;
bool ReAllocFilter(SIZE_T) { return !realloc_fails; }
bool lock_fails = false;
bool LockFilter(HGLOBAL) { return !lock_fails; }

class Fonts : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Some tests end with lock_fails still set; clearing both switches before the filters go in
    // lets the buffers below be created and locked.
    realloc_fails = lock_fails = false;
    MemFaultLinks = {nullptr, ReAllocFilter, LockFilter, nullptr, nullptr};
    ASSERT_EQ(1, BuffersCreate());
    ASSERT_EQ(1, BuffersLock());
    ASSERT_EQ(1, FontTableAllocate());
    FontCacheFree();
    FontDescriptionRead = 0;
    MetricsFromScreen = 0;
    // Tests overwrite the global font roles and compaction renumbers them, so TearDown puts this
    // copy back.
    saved_params_ = FontParameters;
    ShellGdiObjects.CanvasDC = nullptr;
  }
  void TearDown() override {
    FontCacheFree();
    FontTableFree();
    FontParameters = saved_params_;
    ShellGdiObjects.CanvasDC = nullptr;
    MetricsFromScreen = 0;
    // The filters go before BuffersFree, so a failure switch left on by the test can't affect it.
    MemFaultLinks = {};
    BuffersFree();
  }
  // A text or atom record with the given font indices.
  int AddLabelled(uint8_t type, uint8_t font1, uint8_t font2) {
    // The new count is also the record's index, so the first record is 1 and 0 remains free to
    // mean no object.
    int n = ++ObjectBuffer.Count;
    ObjectRecord& r = RecWrite(n);
    r = ObjectRecord{};
    r.Type = type;
    r.Matrix[0] = r.Matrix[3] = 5;
    // The Text fields are filled for every type. Compaction reads them for atoms as well, and for
    // a line they are bytes that it must leave alone.
    r.Text.FontIndex1 = font1;
    r.Text.FontIndex2 = font2;
    // The two fonts differ in weight and slant, so a test can tell from the LOGFONT which of them
    // was taken.
    r.Text.Weight1 = 400;
    r.Text.Weight2 = 700;
    r.Text.Italic2 = 1;
    r.Text.IndexSizePercent = 50;
    return n;
  }
  FontParameterSet saved_params_;
  TestDib dib_{64, 64};
};

TEST_F(Fonts, FindOrAddComparesFaceNamesOnlyAndExactly) {
  EXPECT_EQ(0, FindOrAdd("Arial"));
  EXPECT_EQ(1, FindOrAdd("Times New Roman", FF_ROMAN | VARIABLE_PITCH));
  EXPECT_EQ(0, FindOrAdd("Arial", FIXED_PITCH | FF_MODERN));   // pitch byte ignored
  EXPECT_EQ(2, FindOrAdd("arial"));                           // case counts
  EXPECT_EQ(3, FontCount);
  FontFaceRecord stored;
  ASSERT_EQ(1, FontTableGet(1, &stored));
  EXPECT_EQ(FF_ROMAN | VARIABLE_PITCH, stored.PitchAndFamily);   // the first record added stays
  // Three entries make 0 to 2 the valid indices, so 3 is the first one refused.
  EXPECT_EQ(0, FontTableGet(3, &stored));
}

TEST_F(Fonts, StoredFaceNamesAreZeroPadded) {
  // A record whose name was written over a longer one still carries that name's tail.
  FontFaceRecord face = {};
  strcpy(face.FaceName, "Times New Roman");
  // The array now holds "Arial", a zero and then "New Roman", left over from the longer name.
  strcpy(face.FaceName, "Arial");
  ASSERT_EQ(0, FontTableFindOrAdd(&face));
  FontFaceRecord stored;
  ASSERT_EQ(1, FontTableGet(0, &stored));
  const FontFaceRecord padded = [] {
    FontFaceRecord r = {};
    strcpy(r.FaceName, "Arial");
    return r;
  }();
  // Comparing the whole array exposes a leftover tail, which a string comparison would miss by
  // stopping at the first zero.
  EXPECT_EQ(0, memcmp(padded.FaceName, stored.FaceName, sizeof stored.FaceName));
}

TEST_F(Fonts, FullTableRefusesNewFacesButStillFindsItsOwn) {
  for (int i = 0; i < FontTableLimit; ++i)
    ASSERT_EQ(i, FindOrAdd(("Face " + std::to_string(i)).c_str()));
  EXPECT_EQ(-1, FindOrAdd("One too many"));
  EXPECT_EQ(100, FontCount);
  EXPECT_EQ(0, FindOrAdd("Face 0"));
  EXPECT_EQ(99, FindOrAdd("Face 99"));

  // The font roles of a full table keep indices that name entries.
  FontParameterSet set = FontParametersDefault;
  std::strcpy(set.FontName[0].FaceName, "Face 42");
  std::strcpy(set.FontName[1].FaceName, "Not in the table");
  set.FaceIndex[1] = 7;
  std::strcpy(set.FontName[2].FaceName, "Not in the table either");
  set.FaceIndex[2] = 255;
  std::strcpy(set.FontName[3].FaceName, "Face 5");
  // A name that is found sets its index, here 42 and 5. A name that can't be added keeps its old
  // index if that is within the table, as 7 is, and otherwise falls back to 0, as 255 does.
  FontParametersFaceIndexDerive(&set);
  EXPECT_EQ(42, set.FaceIndex[0]);
  EXPECT_EQ(7, set.FaceIndex[1]);
  EXPECT_EQ(0, set.FaceIndex[2]);
  EXPECT_EQ(5, set.FaceIndex[3]);
}

TEST_F(Fonts, FindOrAddFailsWhenBlocksFailAndRecovers) {
  ASSERT_EQ(0, FindOrAdd("Arial"));
  realloc_fails = true;
  // A failed growth must leave the count alone, or the table would claim an entry that was never
  // stored.
  EXPECT_EQ(-1, FindOrAdd("Courier New"));
  EXPECT_EQ(1, FontCount);
  realloc_fails = false;
  EXPECT_EQ(1, FindOrAdd("Courier New"));   // the slot is still usable
  lock_fails = true;
  // Even a face already in the table gives -1, since its entries can't be read without the lock.
  EXPECT_EQ(-1, FindOrAdd("Arial"));
}

TEST_F(Fonts, CompactKeepsUsedFacesInOrderAndRenumbers) {
  for (int i = 0; i < 8; ++i) ASSERT_EQ(i, FindOrAdd(("F" + std::to_string(i)).c_str()));
  int text = AddLabelled(ObjText, 3, 3);
  int atom = AddLabelled(ObjAtom, 7, 3);
  RecWrite(atom).DeletionGeneration = 2;   // deleted objects may come back: their faces stay
  int line = AddLabelled(ObjLine, 5, 6);
  // The font roles count as users of a face, so these zeros keep F0 although no label refers to
  // it.
  for (int role = 0; role < 4; ++role) FontParameters.FaceIndex[role] = 0;

  // Faces 0, 3 and 7 are in use and close up in that order: 0 stays 0, 3 becomes 1 and 7 becomes
  // 2. Every index in a label must follow its face.
  ASSERT_EQ(1, FontTableCompact());
  EXPECT_EQ(3, FontCount);
  EXPECT_EQ("F0", FaceName(0));
  EXPECT_EQ("F3", FaceName(1));
  EXPECT_EQ("F7", FaceName(2));
  EXPECT_EQ(1, Rec(text).Text.FontIndex1);
  EXPECT_EQ(2, Rec(atom).Text.FontIndex1);
  EXPECT_EQ(1, Rec(atom).Text.FontIndex2);
  EXPECT_EQ(5, Rec(line).Text.FontIndex1);   // not a label: its bytes are not font indices
  for (int role = 0; role < 4; ++role) EXPECT_EQ(0, FontParameters.FaceIndex[role]);
  EXPECT_EQ(3, FindOrAdd("F5"));   // freed entries take new faces
}

TEST_F(Fonts, CompactTakesAnIndexPastTheTableAsFaceZero) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(i, FindOrAdd(("F" + std::to_string(i)).c_str()));
  // Index 255 lies past the three entries and counts as a use of face 0. F0 therefore stays, the
  // unused F1 goes and F2 moves from index 2 to 1.
  int text = AddLabelled(ObjText, 255, 2);
  for (int role = 0; role < 4; ++role) FontParameters.FaceIndex[role] = 2;
  ASSERT_EQ(1, FontTableCompact());
  EXPECT_EQ(2, FontCount);
  EXPECT_EQ(0, Rec(text).Text.FontIndex1);
  EXPECT_EQ("F0", FaceName(0));
  EXPECT_EQ(1, Rec(text).Text.FontIndex2);

  lock_fails = true;
  // When the lock fails, compaction reports 0 and leaves the count as it was.
  EXPECT_EQ(0, FontTableCompact());
  EXPECT_EQ(2, FontCount);
}

TEST_F(Fonts, SelectLabelFontSizesFaceAndStyle) {
  ASSERT_EQ(0, FindOrAdd("Arial"));
  ASSERT_EQ(1, FindOrAdd("Times New Roman", FF_ROMAN | VARIABLE_PITCH));
  // A negative lfHeight asks GDI for a character height instead of a cell height. Whole pixels go
  // into the font and the rest into FontScale: 20.4 gives -20 and a scale of 1.02, while 2 is
  // raised to 4 and scaled by 0.5. A width almost equal to the height counts as natural. With
  // IndexSizePercent at 50, an index font for height 20 is 10 pixels high.
  struct Case {
    float Height, Width;
    int Role, Index;
    LONG LfHeight;
    bool NaturalWidth;
    float Scale;
  } cases[] = {
      {2, 2, 0, 0, -4, true, 0.5f},          // never below 4 pixels, drawn scaled down
      {20.4f, 20.4005f, 0, 0, -20, true, 20.4f / 20},
      {20, 40, 0, 0, -20, false, 1},
      {20, 20, 1, 0, -20, true, 1},
      {20, 20, 1, 1, -10, true, 1},          // index fonts take IndexSizePercent
  };
  // Role 0 reads FontIndex1, here Arial, and role 1 reads FontIndex2, here Times New Roman.
  int object = AddLabelled(ObjText, 0, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Height);
    int slot = SelectLabelFont(dib_.Dc, c.Height, c.Width, 0, 0, object, c.Role, c.Index);
    ASSERT_GE(slot, 0);
    const LOGFONTA& lf = FontCache[slot].LogFont;
    EXPECT_EQ(c.LfHeight, lf.lfHeight);
    // With lfWidth 0, GDI picks the width that suits the height; any other value stretches or
    // narrows the letters.
    EXPECT_EQ(c.NaturalWidth, lf.lfWidth == 0);
    EXPECT_FLOAT_EQ(c.Scale, CurrentFont.FontScale);
    EXPECT_STREQ(c.Role ? "Times New Roman" : "Arial", lf.lfFaceName);
    EXPECT_EQ(c.Role ? 700 : 400, lf.lfWeight);
    EXPECT_EQ(c.Role ? 1 : 0, lf.lfItalic);
    EXPECT_EQ(DEFAULT_CHARSET, lf.lfCharSet);
  }
  // A doubled width gives about twice the average character width of the natural font.
  int natural = SelectLabelFont(dib_.Dc, 20, 20, 0, 0, object, 0, 0);
  // GetTextMetricsA describes the font selected in the DC, so the natural one has to be selected
  // before its average width is read.
  SelectObject(dib_.Dc, FontCache[natural].Font);
  TEXTMETRICA tm;
  GetTextMetricsA(dib_.Dc, &tm);
  int wide = SelectLabelFont(dib_.Dc, 20, 40, 0, 0, object, 0, 0);
  // The width is the natural average times 40 / 20, rounded: an average of 9 pixels gives 18.5,
  // cut to 18.
  EXPECT_EQ((LONG)(2 * tm.tmAveCharWidth + 0.5f), FontCache[wide].LogFont.lfWidth);

  // Without an object: face 0, normal weight, upright.
  int plain = SelectLabelFont(dib_.Dc, 1, 1, 0, 0, 0, 1, 1);
  EXPECT_STREQ("Arial", FontCache[plain].LogFont.lfFaceName);
  // Role 1 and an index font are asked for, yet there is no record to take a face, weight or
  // percentage from; the height of 1 is raised to the minimum of 4.
  EXPECT_EQ(-4, FontCache[plain].LogFont.lfHeight);
  EXPECT_EQ(400, FontCache[plain].LogFont.lfWeight);
}

TEST_F(Fonts, SelectLabelFontTakesTheStoredFontDescription) {
  // With this flag set, the five bytes replace the default character set, output precision, clip
  // precision, quality and pitch, in that order.
  FontDescriptionRead = 1;
  const uint8_t description[5] = {ANSI_CHARSET, OUT_TT_PRECIS, CLIP_STROKE_PRECIS, PROOF_QUALITY, FIXED_PITCH};
  std::memcpy(FontDescription, description, 5);
  int slot = SelectLabelFont(dib_.Dc, 20, 20, 0, 0, 0, 0, 0);   // empty table: the built-in face
  ASSERT_GE(slot, 0);
  const LOGFONTA& lf = FontCache[slot].LogFont;
  EXPECT_STREQ("Arial", lf.lfFaceName);
  EXPECT_EQ(ANSI_CHARSET, lf.lfCharSet);
  EXPECT_EQ(OUT_TT_PRECIS, lf.lfOutPrecision);
  EXPECT_EQ(CLIP_STROKE_PRECIS, lf.lfClipPrecision);
  EXPECT_EQ(PROOF_QUALITY, lf.lfQuality);
  EXPECT_EQ(FIXED_PITCH, lf.lfPitchAndFamily);
}

TEST_F(Fonts, CacheReusesFontsAndReplacesRoundRobin) {
  ASSERT_EQ(0, FindOrAdd("Arial"));
  EXPECT_EQ(0, SelectLabelFont(dib_.Dc, 10, 10, 0, 0, 0, 0, 0));
  EXPECT_EQ(1, SelectLabelFont(dib_.Dc, 10, 10, 900, 0, 0, 0, 0));   // the direction is part of it
  EXPECT_EQ(0, SelectLabelFont(dib_.Dc, 10, 10, 0, 0, 0, 0, 0));
  // Two fonts were made and the third request was a hit, so the next slot to fill is 2.
  EXPECT_EQ(2, FontCacheNext);
  // Slot i receives size 10 + i until the cache is full and the next slot wraps to 0. Size 15
  // therefore sits in slot 5, where it is found again below.
  for (int i = 2; i < FontCacheSlots; ++i) ASSERT_EQ(i, SelectLabelFont(dib_.Dc, 10.0f + i, 10.0f + i, 0, 0, 0, 0, 0));
  HFONT first = FontCache[0].Font;
  EXPECT_EQ(0, SelectLabelFont(dib_.Dc, 40, 40, 0, 0, 0, 0, 0));   // all in use: the oldest goes
  EXPECT_NE(first, FontCache[0].Font);
  EXPECT_EQ(1, SelectLabelFont(dib_.Dc, 41, 41, 0, 0, 0, 0, 0));
  EXPECT_EQ(5, SelectLabelFont(dib_.Dc, 15, 15, 0, 0, 0, 0, 0));   // still cached
  // Sizes 40 and 41 replaced slots 0 and 1; the hit on size 15 did not move the position.
  EXPECT_EQ(2, FontCacheNext);

  // An index font is always made anew in slot 0; the next new font follows it in slot 1.
  EXPECT_EQ(0, SelectLabelFont(dib_.Dc, 15, 15, 0, 0, 0, 0, 1));
  EXPECT_EQ(0, SelectLabelFont(dib_.Dc, 15, 15, 0, 0, 0, 0, 1));
  EXPECT_EQ(1, SelectLabelFont(dib_.Dc, 50, 50, 0, 0, 0, 0, 0));

  FontCacheFree();
  for (const FontCacheSlot& s : FontCache) EXPECT_EQ(0, s.Valid);
  // Filling starts at slot 0 again, so freeing the cache also resets the position.
  EXPECT_EQ(0, SelectLabelFont(dib_.Dc, 10, 10, 0, 0, 0, 0, 0));
}

TEST_F(Fonts, IndexFontKeepsTheBaseMetricsOfTheFontBefore) {
  int object = AddLabelled(ObjText, 0, 0);
  ASSERT_EQ(0, FindOrAdd("Arial"));
  // The normal font must be selected first, because the index font takes its base metrics from the
  // font selected before it.
  ASSERT_GE(SelectLabelFont(dib_.Dc, 40, 40, 0, 1, object, 0, 0), 0);
  // This has to be a copy, since the next selection overwrites CurrentFont.
  CurrentFontState normal = CurrentFont;
  EXPECT_FLOAT_EQ(normal.Ascent, normal.BaseAscent);
  EXPECT_GT(normal.CapHeight, 0.5f * normal.Ascent);
  EXPECT_LT(normal.CapHeight, normal.Ascent);
  EXPECT_GT(normal.DigitAdvance, 10);
  ASSERT_GE(SelectLabelFont(dib_.Dc, 40, 40, 0, 1, object, 0, 1), 0);
  EXPECT_FLOAT_EQ(normal.Ascent, CurrentFont.BaseAscent);
  EXPECT_FLOAT_EQ(normal.CapHeight, CurrentFont.BaseCapHeight);
  EXPECT_LT(CurrentFont.Ascent, normal.Ascent);
  EXPECT_LT(CurrentFont.DigitAdvance, normal.DigitAdvance);
  // Shifted by IndexShift alone, the middle of the index's cap height meets that of the base font.
  float index_middle = CurrentFont.IndexShift + CurrentFont.Ascent - CurrentFont.CapHeight / 0.94f * 0.5f;
  // Measured down from the top of the cell, the baseline lies at Ascent and the middle of a
  // capital half a cap height above it: an ascent of 36 and a cap height of 28 give 22.
  float base_middle = normal.Ascent - normal.CapHeight * 0.5f;
  EXPECT_NEAR(base_middle, index_middle, 1.5f);
}

TEST_F(Fonts, SelectLabelFontSignalsAFaceItCannotRead) {
  ASSERT_EQ(0, FindOrAdd("Arial"));
  // The lock fails only after the face was added, because adding needs the lock as well.
  lock_fails = true;
  EXPECT_EQ(-1, SelectLabelFont(dib_.Dc, 10, 10, 0, 0, 0, 0, 0));
  ASSERT_EQ(1u, UiFake.Beeps.size());
  EXPECT_EQ(500u, UiFake.Beeps[0].first);
  EXPECT_EQ(3u, UiFake.Beeps[0].second);
}

TEST_F(Fonts, GetCharAbcSplitsThePlainAdvanceOfFontsWithoutAbcWidths) {
  struct Case {
    const char* Face;
    bool HasAbc;
  } cases[] = {{"Arial", true}, {"MS Sans Serif", false}, {"Courier", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Face);
    HFONT font = CreateFontA(-16, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, c.Face);
    HGDIOBJ old = SelectObject(dib_.Dc, font);
    ABC platform;
    // GetCharABCWidthsA succeeds for TrueType fonts and fails for bitmap fonts. Checking this
    // first confirms that each face resolves to the kind of font the case expects.
    ASSERT_EQ(c.HasAbc, GetCharABCWidthsA(dib_.Dc, 'W', 'W', &platform) != 0);
    INT w = 0;
    GetCharWidth32A(dib_.Dc, 'W', 'W', &w);
    ABC abc;
    GetCharABC(dib_.Dc, 'W', &abc);
    EXPECT_EQ(w, abc.abcA + (int)abc.abcB + abc.abcC);
    if (!c.HasAbc) {
      // The side parts are a fifth of the advance in whole pixels and the middle takes the rest:
      // 16 splits into 3, 10 and 3, so the sum stays exact.
      EXPECT_EQ(w / 5, abc.abcA);
      EXPECT_EQ(w / 5, abc.abcC);
    }
    // The font has to leave the DC before it is deleted, since a selected font must not be
    // deleted.
    SelectObject(dib_.Dc, old);
    DeleteObject(font);
  }
}

TEST_F(Fonts, GetCharAbcAsksTheScreenWhileMetricsComeFromIt) {
  TestDib screen(16, 16);
  ShellGdiObjects.CanvasDC = screen.Dc;
  HFONT big = CreateFontA(-40, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  HFONT small = CreateFontA(-10, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  // The two DCs hold the same face at heights 40 and 10, so the measured width tells which DC was
  // asked.
  SelectObject(dib_.Dc, big);
  SelectObject(screen.Dc, small);
  ABC own, from_screen;
  GetCharABC(dib_.Dc, 'M', &own);
  MetricsFromScreen = 1;
  GetCharABC(dib_.Dc, 'M', &from_screen);
  MetricsFromScreen = 0;
  // The widths should differ about fourfold; a factor of 2 leaves room for rounding at the small
  // size.
  EXPECT_GT(own.abcB, 2 * from_screen.abcB);
  // Selecting a stock font releases the two created fonts, so that they can be deleted.
  SelectObject(dib_.Dc, GetStockObject(SYSTEM_FONT));
  SelectObject(screen.Dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(big);
  DeleteObject(small);
}

TEST_F(Fonts, AdvanceTextPosFollowsTheDirection) {
  // Escapement is in tenths of a degree, counterclockwise, with y growing downward: at 900 the 10
  // along goes up and the 2 across goes right, giving (2, -10). The scale applies to the movement
  // along the text only. At 450 with scale 2, 20 along and 2 across give x = 22 * 0.7071 = 15.556
  // and y = -18 * 0.7071 = -12.728.
  struct Case {
    int Escapement;
    float Scale;
    float X, Y;   // after moving (0, 0) by dx 10 along and dy 2 across
  } cases[] = {
      {0, 1, 10, 2}, {0, 0.5f, 5, 2}, {900, 1, 2, -10}, {1800, 1, -10, -2}, {-900, 1, -2, 10}, {450, 2, 15.556f, -12.728f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Escapement);
    CurrentFont.FontScale = c.Scale;
    float x = 0, y = 0;
    AdvanceTextPos(&x, 10, &y, 2, c.Escapement);
    EXPECT_NEAR(c.X, x, 0.001f);
    EXPECT_NEAR(c.Y, y, 0.001f);
  }
}

}  // namespace
