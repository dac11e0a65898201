// Labels: the markup as it shapes the measured box, centring, clearance, fixed spacing, the second
// font, drawing upright and rotated into a DIB, the box-only modes, the screen skip, font
// failures and text variables. Expectations are relations between boxes and ink, so that they
// hold for any build of the Liberation faces.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "core/gdi_objects.h"
#include "core/tool_state.h"
#include "core/memory.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/font_table.h"
#include "render/labels.h"
#include "render/view.h"
#include "tests/support/dib.h"
#include "tests/support/ui_fakes.h"

namespace {

const float Ppm = 4;         // pixels per mm of the test view
const float SizeMm = 5;      // character size: 20-pixel fonts
const float Px = SizeMm * Ppm;
const COLORREF White = RGB(255, 255, 255);

bool lock_fails = false;
bool LockFilter(HGLOBAL) { return !lock_fails; }

struct Ink {
  int Count = 0;
  int X0 = 1 << 30, Y0 = 1 << 30, X1 = -1, Y1 = -1;
};
Ink InkIn(const TestDib& dib, int x0 = 0, int x1 = -1) {
  if (x1 < 0) x1 = dib.Width - 1;
  Ink ink;
  for (int y = 0; y < dib.Height; ++y)
    for (int x = x0; x <= x1; ++x)
      if (dib.Pixel(x, y) != White) {
        ++ink.Count;
        ink.X0 = std::min(ink.X0, x);
        ink.Y0 = std::min(ink.Y0, y);
        ink.X1 = std::max(ink.X1, x);
        ink.Y1 = std::max(ink.Y1, y);
      }
  return ink;
}

struct BoxPx {
  float X0, Y0, X1, Y1;
  float Width() const { return X1 - X0; }
};

class Labels : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    lock_fails = false;
    MemFaultLinks = {nullptr, nullptr, LockFilter, nullptr, nullptr};
    ASSERT_EQ(1, BuffersCreate());
    ASSERT_EQ(1, BuffersLock());
    ASSERT_EQ(1, FontTableAllocate());
    FontCacheFree();
    FontFaceRecord arial = {VARIABLE_PITCH | FF_SWISS, "Arial"};
    FontFaceRecord times = {VARIABLE_PITCH | FF_ROMAN, "Times New Roman"};
    ASSERT_EQ(0, FontTableFindOrAdd(&arial));
    ASSERT_EQ(1, FontTableFindOrAdd(&times));
    saved_system_ = SystemParameters;
    SystemParameters.SubstituteString = 0;
    ShellGdiObjects.CanvasDC = nullptr;
    ToolState.QuickDisplay = 0;
    view_ = View{};
    view_.PixelsPerMmX = view_.PixelsPerMmY = Ppm;
    view_.MmPerPixelX = view_.MmPerPixelY = 1 / Ppm;
    view_.FarX = dib_.Width / Ppm;
    view_.FarY = dib_.Height / Ppm;
    view_.Zoom = 1;
    SetTextColor(dib_.Dc, RGB(0, 0, 0));
  }
  void TearDown() override {
    SystemParameters = saved_system_;
    ShellGdiObjects.CanvasDC = nullptr;
    ToolState.QuickDisplay = 0;
    MetricsFromScreen = 0;
    LabelTraceOn = 0;
    LabelTraceText = nullptr;
    if (SubstitutionTable.Handle) GlobalFree(SubstitutionTable.Handle);
    SubstitutionTable = {};
    FontCacheFree();
    FontTableFree();
    MemFaultLinks = {};
    BuffersFree();
  }

  // A text object with the label at (x, y) mm, characters SizeMm high and wide.
  int AddText(const char* label, float x = 20, float y = 25) {
    uint16_t offset = TextBuffer.Used;
    EXPECT_EQ(1, TextBufAppend(label, 0));
    int n = ++ObjectBuffer.Count;
    ObjectRecord& r = RecWrite(n);
    r = ObjectRecord{};
    r.Type = ObjText;
    r.Matrix[0] = r.Matrix[3] = SizeMm;
    r.Text.OriginX = x;
    r.Text.OriginY = y;
    r.Text.LabelOffset = offset;
    r.Text.FontIndex1 = 0;
    r.Text.FontIndex2 = 1;
    r.Text.Weight1 = r.Text.Weight2 = 400;
    r.Text.Font2HeightPercent = r.Text.Font2WidthPercent = 100;
    r.Text.Proportional = 1;
    r.Text.IndexSizePercent = 66;
    r.Text.SuperShiftPercent = r.Text.SubShiftPercent = 50;
    r.Text.ClearancePercent = 50;
    return n;
  }
  // The measured box in pixels of the label frame (the reference point at 0).
  BoxPx Measure(int n, int clearance = 0, int heights = 0, HDC dc = nullptr) {
    float b[4];
    EXPECT_EQ(1, MeasureLabel(dc ? dc : dib_.Dc, &view_, n, b, clearance, heights));
    return {b[0] * Px, b[1] * Px, b[2] * Px, b[3] * Px};
  }
  BoxPx Measure(const char* label, int heights = 0) { return Measure(AddText(label), 0, heights); }

  // The start font of record n selected into the DIB, for the platform's own measurements.
  void StartFont(int n) {
    int slot = SelectLabelFont(dib_.Dc, Px, Px, 0, 0, n, 0, 0);
    ASSERT_GE(slot, 0);
    SelectObject(dib_.Dc, FontCache[slot].Font);
  }
  float Extent(const char* text) {
    SIZE s;
    GetTextExtentPoint32A(dib_.Dc, text, (int)std::strlen(text), &s);
    return (float)s.cx;
  }
  ABC Abc(char c) {
    ABC abc;
    GetCharABC(dib_.Dc, (unsigned char)c, &abc);
    return abc;
  }

  void TableSet(const char* text) {
    size_t n = std::strlen(text);
    SubstitutionTable.Handle = MemAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1000);
    char* p = (char*)MemLock(SubstitutionTable.Handle);
    std::memcpy(p, text, n);
    GlobalUnlock(SubstitutionTable.Handle);
    SubstitutionTable.Length = (uint16_t)n;
  }

  TestDib dib_{400, 200};
  View view_;
  SystemParameterSet saved_system_;
};

TEST_F(Labels, IndexMarksRaiseAndLowerSingleCharacters) {
  const BoxPx plain = Measure("HO", 1);
  struct Case {
    const char* Label;
    bool Lowered, Raised;
  } cases[] = {
      {"H_2O", true, false}, {"H^2O", false, true}, {"NH_4^+", true, true},
      {"X_2#^3", true, true}, {"H__2O", false, false}, {"_", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    BoxPx b = Measure(c.Label, 1);
    EXPECT_EQ(c.Lowered, b.Y1 > plain.Y1 + 1);
    EXPECT_EQ(c.Raised, b.Y0 < plain.Y0 - 1);
    BoxPx flat = Measure(c.Label, 0);   // without character heights: the cap height of font 1
    EXPECT_FLOAT_EQ(plain.Y0, flat.Y0);
    EXPECT_FLOAT_EQ(plain.Y1, flat.Y1);
  }
  // An index is smaller than its base character, and a stacked one takes no room of its own.
  EXPECT_LT(Measure("H_2").Width(), Measure("H2").Width() - 2);
  EXPECT_NEAR(Measure("X_2").Width(), Measure("X_2#^3").Width(), 1.5f);
  EXPECT_GT(Measure("X_2^3").Width(), Measure("X_2#^3").Width() + 4);
  // Subscript 2 and superscript 3 stand over each other: one below, one above the middle.
  BoxPx low = Measure("X_2", 1), high = Measure("X^3", 1), both = Measure("X_2#^3", 1);
  EXPECT_FLOAT_EQ(low.Y1, both.Y1);
  EXPECT_FLOAT_EQ(high.Y0, both.Y0);
}

TEST_F(Labels, DoubledMarksAndSingleCharactersStandForThemselves) {
  const char* doubled[] = {"a^^b", "a__b", "a@@b", "a&&b", "a##b"};
  for (const char* label : doubled) {
    SCOPED_TRACE(label);
    int n = AddText(label);
    const std::string shown = std::string(1, label[0]) + label[1] + label[3];
    StartFont(n);
    float expected = Extent(shown.c_str()) - Abc(shown[0]).abcA - Abc(shown[2]).abcC;
    BoxPx b = Measure(n);
    EXPECT_NEAR(expected, b.Width(), 1.0f);
    EXPECT_FLOAT_EQ(0, CentreOffset);
  }
  for (const char* label : {"^", "_", "@", "&", "#"}) {
    SCOPED_TRACE(label);
    dib_.Fill(White);
    int n = AddText(label);
    EXPECT_GT(Measure(n).Width(), 1);
    DrawLabel(dib_.Dc, &view_, n, RGB(0, 0, 0), 2);
    EXPECT_GT(InkIn(dib_).Count, 3);
  }
}

TEST_F(Labels, CentringMarksMoveTheReferencePoint) {
  // The reference point lands at -(pen(k1) + pen(k2)) / 2, pen(k) being the pen before character k
  // of the plain text (or its drawing position).
  struct Case {
    const char* Label;
    const char* Plain;
    int K1, K2;
  } cases[] = {
      {"AB&CD", "ABCD", 2, 2},   // where C begins
      {"&AB", "AB", 0, 0},       // as if the mark were absent
      {"CO&", "CO", 1, 2},       // the middle of the O
      {"A&B&C", "ABC", 1, 2},    // midway between the two marks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    int plain = AddText(c.Plain);
    StartFont(plain);
    float start = -(Abc(c.Plain[0]).abcA + Abc(c.Plain[0]).abcB / 2.0f);
    auto pen = [&](int k) { return k == 0 ? 0.0f : start + Extent(std::string(c.Plain, k).c_str()); };
    float expected = -(pen(c.K1) + pen(c.K2)) / 2;
    BoxPx p = Measure(plain);
    BoxPx b = Measure(AddText(c.Label));
    EXPECT_NEAR(expected, CentreOffset, 0.5f);
    EXPECT_NEAR(p.X0 + CentreOffset, b.X0, 0.5f);
    EXPECT_NEAR(p.X1 + CentreOffset, b.X1, 0.5f);
  }
}

TEST_F(Labels, ClearanceWidensOrNarrowsTheBoxAroundTheReferencePoint) {
  struct Case {
    const char* Label;
    int Percent;
  } cases[] = {{"NH", 50}, {"NH", 100}, {"NH", 0}, {"NH", 30}, {"I", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Percent);
    int n = AddText(c.Label);
    RecWrite(n).Text.ClearancePercent = (uint8_t)c.Percent;
    float box[4], wide[4];
    MeasureLabel(dib_.Dc, &view_, n, box, 0, 0);
    MeasureLabel(dib_.Dc, &view_, n, wide, 1, 0);
    float d = (box[3] - box[1]) * (c.Percent - 50) / 100.0f;
    EXPECT_NEAR(box[1] - d, wide[1], 1e-6f);
    EXPECT_NEAR(box[3] + d, wide[3], 1e-6f);
    if (c.Percent == 0) {
      EXPECT_NEAR(wide[1], wide[3], 1e-6f);   // the middle of the box
      EXPECT_FLOAT_EQ(-0.000001f, wide[0]);
      EXPECT_FLOAT_EQ(0.000001f, wide[2]);
    } else {
      EXPECT_FLOAT_EQ(std::min(box[0] - d, -0.000001f), wide[0]);
      EXPECT_FLOAT_EQ(std::max(box[2] + d, 0.000001f), wide[2]);
    }
    EXPECT_LT(wide[0], 0);
    EXPECT_GT(wide[2], 0);
  }
}

TEST_F(Labels, FixedSpacingCentresCharactersInDigitCellsAndKerningAddsToThem) {
  int fixed = AddText("iWi");
  RecWrite(fixed).Text.Proportional = 0;
  int kerned = AddText("iWi");
  RecWrite(kerned).Text.Kerning = 50;
  int plain = AddText("iWi");
  ASSERT_GE(SelectLabelFont(dib_.Dc, Px, Px, 0, 1, fixed, 0, 0), 0);
  SelectObject(dib_.Dc, CurrentFont.Font);
  float digit = CurrentFont.DigitAdvance;
  float i_black = (float)Abc('i').abcB;
  EXPECT_NEAR(2 * digit + i_black, Measure(fixed).Width(), 1.0f);
  EXPECT_NEAR(Measure(plain).Width() + digit, Measure(kerned).Width(), 1.0f);
  // A stacked character takes the cell of the one before it and is centred in it like any other.
  struct Case {
    const char* Label;
    float Width;
  } stacked[] = {{"i#i", i_black}, {"ii#i", digit + i_black}};
  for (const Case& c : stacked) {
    SCOPED_TRACE(c.Label);
    int n = AddText(c.Label);
    RecWrite(n).Text.Proportional = 0;
    EXPECT_NEAR(c.Width, Measure(n).Width(), 1.0f);
  }
}

TEST_F(Labels, SecondFontKeepsTheBaselineAndGrowsTheBox) {
  int n = AddText("H@H", 10, 25);
  RecWrite(n).Text.FontIndex2 = 0;
  RecWrite(n).Text.Font2HeightPercent = RecWrite(n).Text.Font2WidthPercent = 200;
  BoxPx single = Measure("HH");
  BoxPx b = Measure(n);
  EXPECT_LT(b.Y0, single.Y0 - 0.8f * (single.Y1 - single.Y0));
  EXPECT_FLOAT_EQ(single.Y1, b.Y1);
  DrawLabel(dib_.Dc, &view_, n, RGB(0, 0, 0), 2);
  int split = (int)(10 * Ppm + Measure("H").X1 + 1);
  Ink first = InkIn(dib_, 0, split), second = InkIn(dib_, split + 1);
  ASSERT_GT(first.Count, 0);
  ASSERT_GT(second.Count, 0);
  EXPECT_NEAR(first.Y1, second.Y1, 1);                                   // one baseline
  EXPECT_NEAR(2.0f * (first.Y1 - first.Y0), second.Y1 - second.Y0, 2.5f);   // twice as high
}

TEST_F(Labels, DrawnInkMatchesTheMeasuredBox) {
  for (const char* label : {"HNO", "H_2O", "NH_4^3", "H@N"}) {
    SCOPED_TRACE(label);
    dib_.Fill(White);
    int n = AddText(label);
    BoxPx b = Measure(n, 0, 1);
    DrawLabel(dib_.Dc, &view_, n, RGB(0, 0, 0), 2);
    Ink ink = InkIn(dib_);
    float ox = 20 * Ppm, oy = 25 * Ppm;
    EXPECT_NEAR(ox + b.X0, ink.X0, 1.5f);
    // Screen glyphs are not antialiased: the last column that the outline covers only in part may
    // stay white.
    EXPECT_NEAR(ox + b.X1, ink.X1 + 1, 2.5f);
    EXPECT_NEAR(oy + b.Y0, ink.Y0, 2.0f);
    EXPECT_NEAR(oy + b.Y1, ink.Y1 + 1, 2.0f);
  }
  // For a person to look at: the markup side by side.
  dib_.Fill(White);
  const char* sheet[] = {"H_2O", "H__2O", "NH_4^+", "X_2#^3", "SO_4^2^-", "AB&CD", "H@N", "a^^b"};
  for (int k = 0; k < 8; ++k) DrawLabel(dib_.Dc, &view_, AddText(sheet[k], 10.0f + 45 * (k % 2), 8.0f + 11 * (k / 2)), 0, 2);
  dib_.SaveBmp(ArtefactPath("label_markup.bmp"));
}

TEST_F(Labels, RotatedLabelRunsAlongItsDirection) {
  const char* label = "HNNN";
  int upright = AddText(label, 50, 25);
  int rotated = AddText(label, 50, 40);
  float* m = RecWrite(rotated).Matrix;   // x axis up the screen, y axis to the right
  m[0] = 0;
  m[1] = -SizeMm;
  m[2] = SizeMm;
  m[3] = 0;
  BoxPx a = Measure(upright), b = Measure(rotated);
  EXPECT_FLOAT_EQ(a.X0, b.X0);   // measured upright
  EXPECT_FLOAT_EQ(a.X1, b.X1);

  DrawLabel(dib_.Dc, &view_, rotated, RGB(0, 0, 0), 2);
  Ink ink = InkIn(dib_);
  dib_.SaveBmp(ArtefactPath("label_rotated.bmp"));
  ASSERT_GT(ink.Count, 0);
  float ox = 50 * Ppm, oy = 40 * Ppm;
  EXPECT_GT(ink.Y1 - ink.Y0, 2 * (ink.X1 - ink.X0));   // runs up the screen
  EXPECT_NEAR(oy - b.X0, ink.Y1 + 1, 2.0f);             // starts at the reference point
  EXPECT_NEAR(oy - b.X1, ink.Y0, 2.0f);
  EXPECT_NEAR(ox + b.Y0, ink.X0, 2.0f);                 // cap tops to the left
  EXPECT_NEAR(ox + b.Y1, ink.X1 + 1, 2.0f);
}

TEST_F(Labels, FeedbackModesAndQuickDisplayDrawOnlyTheBox) {
  int n = AddText("H_2O", 20, 25);
  const BoxPx b = Measure(n);
  const int x0 = (int)std::floor(20 * Ppm + b.X0 + 0.5f), x1 = (int)std::floor(20 * Ppm + b.X1 + 0.5f);
  const int y0 = (int)std::floor(25 * Ppm + b.Y0 + 0.5f), y1 = (int)std::floor(25 * Ppm + b.Y1 + 0.5f);
  const int middle = (y0 + y1) / 2;
  struct Case {
    int Quick, Mode;
    bool BoxOnly;
  } cases[] = {{0, 7, true}, {0, 8, true}, {1, 2, true}, {0, 2, false}, {0, 12, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Mode);
    dib_.Fill(White);
    ToolState.QuickDisplay = (uint16_t)c.Quick;
    DrawLabel(dib_.Dc, &view_, n, RGB(0, 0, 0), c.Mode);
    Ink ink = InkIn(dib_);
    int inside = 0;   // ink on the middle row between the box's two sides
    for (int x = x0 + 1; x < x1; ++x) inside += dib_.Pixel(x, middle) != White;
    if (c.BoxOnly) {
      EXPECT_NEAR(x0, ink.X0, 1);
      EXPECT_NEAR(x1, ink.X1, 1);
      EXPECT_NEAR(y0, ink.Y0, 1);
      EXPECT_NEAR(y1, ink.Y1, 1);
      EXPECT_NE(White, dib_.Pixel(x0, middle));
      EXPECT_EQ(0, inside);
    } else {
      EXPECT_GT(inside, 2);
    }
  }
}

TEST_F(Labels, ScreenSkipsLabelsWithNoBoxCornerInTheView) {
  int n = AddText("WWWWWW", 20, 25);   // about 19 .. 46 mm wide, 23 .. 27 mm high
  struct Case {
    float X0, Y0, X1, Y1;
    bool Screen;
    bool Drawn;
  } cases[] = {
      {30, 24, 32, 26, true, false},    // inside the box, no corner of it in view
      {30, 24, 32, 26, false, true},    // only the canvas's screen skips
      {40, 20, 60, 30, true, true},     // right corners in view
      {0, 0, 100, 50, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.X0);
    dib_.Fill(White);
    View v = view_;
    v.ViewOriginX = c.X0;
    v.ViewOriginY = c.Y0;
    v.FarX = c.X1;
    v.FarY = c.Y1;
    ShellGdiObjects.CanvasDC = c.Screen ? dib_.Dc : nullptr;
    DrawLabel(dib_.Dc, &v, n, RGB(0, 0, 0), 2);
    EXPECT_EQ(c.Drawn, InkIn(dib_).Count > 0);
  }
}

TEST_F(Labels, FontFailureGivesAZeroBoxAndNoInk) {
  BoxPx zero = Measure(0);
  EXPECT_EQ(0, zero.X0 + zero.X1 + zero.Y0 + zero.Y1);
  zero = Measure("");
  EXPECT_EQ(0, zero.X0 + zero.X1 + zero.Y0 + zero.Y1);
  int n = AddText("H_2O");
  lock_fails = true;
  BoxPx b = Measure(n);
  EXPECT_EQ(0, b.X0);
  EXPECT_EQ(0, b.X1);
  EXPECT_EQ(0, b.Y0);
  EXPECT_EQ(0, b.Y1);
  DrawLabel(dib_.Dc, &view_, n, RGB(0, 0, 0), 2);
  lock_fails = false;
  EXPECT_EQ(0, InkIn(dib_).Count);
  EXPECT_FALSE(UiFake.Beeps.empty());
  EXPECT_EQ(GetStockObject(SYSTEM_FONT), GetCurrentObject(dib_.Dc, OBJ_FONT));
}

TEST_F(Labels, TinyLabelsAreLaidOutWithTheSmallestFontScaledDown) {
  int two = AddText("H"), four = AddText("H");
  for (float& m : RecWrite(two).Matrix) m *= 0.1f;    // 2 pixels
  for (float& m : RecWrite(four).Matrix) m *= 0.2f;   // 4 pixels
  float a[4], b[4];
  MeasureLabel(dib_.Dc, &view_, two, a, 0, 0);
  EXPECT_FLOAT_EQ(0.5f, CurrentFont.FontScale);
  MeasureLabel(dib_.Dc, &view_, four, b, 0, 0);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(b[k], a[k], 1e-4f);   // the same shape in label units
}

TEST_F(Labels, MetricsComeFromTheScreenWhileAMetafileIsRecorded) {
  TestDib screen(8, 8);
  ShellGdiObjects.CanvasDC = screen.Dc;
  int n = AddText("NH_4^+");
  BoxPx on_dib = Measure(n);
  HDC metafile = CreateMetaFileA(nullptr);
  MetricsFromScreen = 1;
  BoxPx recorded = Measure(n, 0, 0, metafile);
  DrawLabel(metafile, &view_, n, RGB(0, 0, 0), 16);
  MetricsFromScreen = 0;
  DeleteMetaFile(CloseMetaFile(metafile));
  EXPECT_FLOAT_EQ(on_dib.X0, recorded.X0);
  EXPECT_FLOAT_EQ(on_dib.X1, recorded.X1);
  EXPECT_FLOAT_EQ(on_dib.Y0, recorded.Y0);
  EXPECT_EQ(GetStockObject(SYSTEM_FONT), GetCurrentObject(screen.Dc, OBJ_FONT));
}

// A label whose font would be larger than the output device draws (16384 pixels on a raster
// device, 32767 units in a metafile, a width as a height) is laid out as an empty box and puts out
// nothing, without a signal; below the limit it is measured as any label.
TEST_F(Labels, AFontPastTheDevicesLimitIsNotMade) {
  TestDib screen(8, 8);
  ShellGdiObjects.CanvasDC = screen.Dc;
  struct Case {
    float HeightPx, WidthPx;
    bool Metafile;
    bool Made;
  } cases[] = {
      {16000, 16000, false, true},  {17000, 17000, false, false}, {Px, 17000, false, false},
      {17000, 17000, true, true},   {33000, Px, true, false},     {Px, 1e12f, true, false},
      // A tiny font stretched within the limit is made at the smallest height, whose width then
      // passes it.
      {0.05f, 16000, false, false}, {0.05f, 30000, true, false},  {2, 300, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.HeightPx << " x " << c.WidthPx << (c.Metafile ? " in a metafile" : ""));
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    const int n = AddText("H");
    RecWrite(n).Matrix[0] = c.WidthPx / Ppm;
    RecWrite(n).Matrix[3] = c.HeightPx / Ppm;
    HDC metafile = c.Metafile ? CreateMetaFileA(nullptr) : nullptr;
    MetricsFromScreen = c.Metafile ? 1 : 0;
    UiFake.Beeps.clear();
    const BoxPx b = Measure(n, 0, 0, metafile);
    DrawLabel(metafile ? metafile : dib_.Dc, &view_, n, RGB(0, 0, 0), metafile ? 16 : 2);
    MetricsFromScreen = 0;
    if (metafile) DeleteMetaFile(CloseMetaFile(metafile));
    EXPECT_EQ(c.Made, b.Y1 - b.Y0 > 0);
    EXPECT_TRUE(UiFake.Beeps.empty());
    if (!c.Metafile) {
      EXPECT_EQ(c.Made, InkIn(dib_).Count > 0);
    }
    dib_.Fill(RGB(255, 255, 255));
  }
}

// The lines the label trace gives, and the points that an output adds to a path: a path takes
// the outline of every glyph it is given, whatever the clip box lets through.
std::vector<std::string> Traced;
void TraceKeep(const char* text) { Traced.emplace_back(text); }

template <typename Output>
int PathPoints(HDC dc, Output output) {
  BeginPath(dc);
  output();
  EndPath(dc);
  const int points = GetPath(dc, nullptr, nullptr, 0);
  AbortPath(dc);
  return points;
}

const char* const Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// At a large zoom one glyph of a label covers the screen: only the characters whose glyphs reach
// the drawn area are given to the platform, which makes the whole glyph of every character it is
// given. The view shows the middle of the "M" of the alphabet with 2000-pixel glyphs; the plain
// label (one output), the same label walked character by character ("#" before the first
// character only makes it literal) and that label turned up the screen each put out the "M" alone.
TEST_F(Labels, OnlyTheCharactersThatReachTheDrawnAreaArePutOut) {
  const float size_mm = 500, glyph = size_mm * Ppm;
  struct Case {
    const char* Label;
    bool Turned;
  } cases[] = {{Alphabet, false}, {"#ABCDEFGHIJKLMNOPQRSTUVWXYZ", false}, {"#ABCDEFGHIJKLMNOPQRSTUVWXYZ", true}};
  LabelTraceOn = 1;
  LabelTraceText = TraceKeep;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Label << (c.Turned ? " turned" : ""));
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    const int n = AddText(c.Label, 1000, 1000);
    float* m = RecWrite(n).Matrix;
    m[0] = m[3] = size_mm;
    // Where the middle of the M lies from the reference point (the middle of the A), along the text.
    const int slot = SelectLabelFont(dib_.Dc, glyph, glyph, 0, 0, n, 0, 0);
    ASSERT_GE(slot, 0);
    SelectObject(dib_.Dc, FontCache[slot].Font);
    INT ends[26];
    SIZE size;
    ASSERT_TRUE(GetTextExtentExPointA(dib_.Dc, Alphabet, 26, 0, nullptr, ends, &size));
    const ABC a = Abc('A'), mm = Abc('M');
    const int single = PathPoints(dib_.Dc, [&] { TextOutA(dib_.Dc, 0, 0, "M", 1); });
    SelectObject(dib_.Dc, GetStockObject(SYSTEM_FONT));
    const float along = (ends[11] + mm.abcA + mm.abcB / 2.0f - (a.abcA + a.abcB / 2.0f)) / Ppm;
    float centre_x = 1000 + along, centre_y = 1000;
    if (c.Turned) {   // the x axis up the screen, the y axis to the right
      m[0] = m[3] = 0;
      m[1] = -size_mm;
      m[2] = size_mm;
      centre_x = 1000;
      centre_y = 1000 - along;
    }
    view_.ViewOriginX = centre_x - dib_.Width / 2 / Ppm;
    view_.ViewOriginY = centre_y - dib_.Height / 2 / Ppm;
    Traced.clear();
    DrawLabel(dib_.Dc, &view_, n, RGB(0, 0, 0), 2);
    ASSERT_EQ(1u, Traced.size());
    EXPECT_EQ(0u, Traced[0].find("<M>")) << Traced[0];
    if (!c.Turned) {
      EXPECT_GT(InkIn(dib_).Count, 0);
      EXPECT_EQ(single, PathPoints(dib_.Dc, [&] { DrawLabel(dib_.Dc, &view_, n, RGB(0, 0, 0), 2); }));
    }
    dib_.Fill(White);
  }
  LabelTraceOn = 0;
  LabelTraceText = nullptr;
}

// Characters left out change no pixel of the drawn area: each label is drawn whole into the DIB
// (all of it inside, nothing left out) and again with the drawn area cut down to parts of it
// through the glyphs, beside them and across raised and lowered characters; the pixels in each part
// are those of the whole drawing, and none outside it is touched. Plain and walked labels,
// subscripts and superscripts, the second font, italic and bold, fixed spacing, a turned label.
TEST_F(Labels, CharactersLeftOutChangeNoPixelOfTheDrawnArea) {
  struct Case {
    const char* Label;
    float TurnDegrees;
    bool ItalicBold, Fixed;
    float X, Y;
  } cases[] = {
      {"Wasserstoff", 0, false, false, 15, 25},          {"#Wasserstoff", 0, false, false, 15, 25},
      {"C_6H_5^+CH_2@OH@Cl^-", 0, false, false, 15, 25}, {"Amino\xE4ure^2", 30, false, false, 15, 40},
      {"Chinolin_3", 0, true, true, 15, 25},             {"WWWW", -120, true, false, 60, 8},
  };
  LabelTraceText = TraceKeep;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    const int n = AddText(c.Label, c.X, c.Y);
    ObjectRecord& r = RecWrite(n);
    const float size_mm = 8, turn = c.TurnDegrees * 3.14159265f / 180;
    r.Matrix[0] = size_mm * std::cos(turn);
    r.Matrix[1] = -size_mm * std::sin(turn);
    r.Matrix[2] = size_mm * std::sin(turn);
    r.Matrix[3] = size_mm * std::cos(turn);
    if (c.ItalicBold) {
      r.Text.Italic1 = 1;
      r.Text.Weight1 = 700;
    }
    r.Text.Proportional = c.Fixed ? 0 : 1;
    TestDib whole(dib_.Width, dib_.Height);
    SetTextColor(whole.Dc, RGB(0, 0, 0));
    DrawLabel(whole.Dc, &view_, n, RGB(0, 0, 0), 2);
    const Ink ink = InkIn(whole);
    ASSERT_GT(ink.Count, 0);
    ASSERT_TRUE(ink.X0 > 0 && ink.Y0 > 0 && ink.X1 < whole.Width - 1 && ink.Y1 < whole.Height - 1) << "all inside";
    const int w = ink.X1 - ink.X0, h = ink.Y1 - ink.Y0;
    const RECT parts[] = {
        {ink.X0, ink.Y0, ink.X0 + w / 3, ink.Y1 + 1},               // the start, cut through a glyph
        {ink.X0 + w / 2, ink.Y0, ink.X0 + w / 2 + 3, ink.Y1 + 1},   // a sliver of one glyph
        {ink.X1 - w / 4, ink.Y0, ink.X1 + 1, ink.Y1 + 1},           // the end
        {ink.X0, ink.Y0, ink.X1 + 1, ink.Y0 + h / 4},               // the tops, raised characters
        {ink.X0, ink.Y1 - h / 4, ink.X1 + 1, ink.Y1 + 1},           // the bottoms, lowered ones
        {ink.X0 + w / 3, ink.Y0 + h / 3, ink.X0 + w / 3 + 5, ink.Y0 + h / 3 + 5},
        {ink.X1 + 1, 0, whole.Width, whole.Height},                 // beside the label
    };
    const int all = PathPoints(dib_.Dc, [&] { DrawLabel(dib_.Dc, &view_, n, RGB(0, 0, 0), 2); });
    int fewer = 0;
    for (const RECT& part : parts) {
      SCOPED_TRACE(testing::Message() << "part " << part.left << "," << part.top << " - " << part.right << ","
                                      << part.bottom);
      TestDib cut(dib_.Width, dib_.Height);
      SetTextColor(cut.Dc, RGB(0, 0, 0));
      IntersectClipRect(cut.Dc, part.left, part.top, part.right, part.bottom);
      DrawLabel(cut.Dc, &view_, n, RGB(0, 0, 0), 2);
      int differing = 0, outside = 0;
      for (int y = 0; y < cut.Height; ++y)
        for (int x = 0; x < cut.Width; ++x) {
          const bool in = x >= part.left && x < part.right && y >= part.top && y < part.bottom;
          if (in && cut.Pixel(x, y) != whole.Pixel(x, y)) ++differing;
          if (!in && cut.Pixel(x, y) != White) ++outside;
        }
      EXPECT_EQ(0, differing);
      EXPECT_EQ(0, outside);
      if (differing) {
        whole.SaveBmp(ArtefactPath("label_cut_whole.bmp"));
        cut.SaveBmp(ArtefactPath("label_cut_part.bmp"));
      }
      if (PathPoints(cut.Dc, [&] { DrawLabel(cut.Dc, &view_, n, RGB(0, 0, 0), 2); }) < all) ++fewer;
    }
    EXPECT_GE(fewer, 3) << "characters were left out";
  }
  LabelTraceText = nullptr;
}

// The index font counts against the device's limit at its own size: with an index size above
// 100 % a label whose first font is made may have superscripts past the limit, and then the
// label is not made at all.
TEST_F(Labels, AnIndexFontPastTheDevicesLimitIsNotMade) {
  TestDib screen(8, 8);
  ShellGdiObjects.CanvasDC = screen.Dc;
  struct Case {
    float HeightPx;
    int IndexPercent;
    bool Metafile;
    bool Made;
  } cases[] = {
      {10000, 150, false, true}, {10000, 200, false, false}, {20000, 150, true, true}, {20000, 200, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.HeightPx << " at " << c.IndexPercent << " %" << (c.Metafile ? " in a metafile" : ""));
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    const int n = AddText("H^2");
    RecWrite(n).Matrix[0] = RecWrite(n).Matrix[3] = c.HeightPx / Ppm;
    RecWrite(n).Text.IndexSizePercent = (uint8_t)c.IndexPercent;
    HDC metafile = c.Metafile ? CreateMetaFileA(nullptr) : nullptr;
    MetricsFromScreen = c.Metafile ? 1 : 0;
    const BoxPx b = Measure(n, 0, 0, metafile);
    MetricsFromScreen = 0;
    if (metafile) DeleteMetaFile(CloseMetaFile(metafile));
    EXPECT_EQ(c.Made, b.Y1 - b.Y0 > 0);
    EXPECT_TRUE(UiFake.Beeps.empty());
  }
}

// Characters are put out at device positions within +-2^21 pixels, also where the label lies
// beyond any number (a record far outside the view): in a metafile, which records every
// character, the traced positions are the limits, for a plain label put out at once and for a
// turned one put out character by character.
TEST_F(Labels, CharacterPositionsStayWithinTheDeviceRange) {
  TestDib screen(8, 8);
  ShellGdiObjects.CanvasDC = screen.Dc;
  LabelTraceOn = 1;
  LabelTraceText = TraceKeep;
  for (const bool turned : {false, true})
    for (const float x : {3e38f, -3e38f, 1e7f}) {
      SCOPED_TRACE(testing::Message() << x << (turned ? " turned" : ""));
      ObjectBuffer.Count = 0;
      TextBuffer.Used = 0;
      const int n = AddText(turned ? "NH_2" : "NH", x, 25);
      if (turned) RecWrite(n).Matrix[1] = 0.001f;
      HDC metafile = CreateMetaFileA(nullptr);
      MetricsFromScreen = 1;
      Traced.clear();
      DrawLabel(metafile, &view_, n, RGB(0, 0, 0), 16);
      MetricsFromScreen = 0;
      DeleteMetaFile(CloseMetaFile(metafile));
      ASSERT_EQ(turned ? 3u : 1u, Traced.size());
      for (const std::string& line : Traced) {
        int px = 0;
        ASSERT_EQ(1, std::sscanf(line.c_str() + 3, turned ? " x+,y+, k: %d," : " x+ %d", &px)) << line;
        EXPECT_EQ(x > 0 ? 2097152 : -2097152, px) << line;
      }
    }
}

TEST_F(Labels, SubstituteTextReplacesVariablesFromTheTable) {
  TableSet("$A$ \"alpha\"\r\n$AB$ \"x\" $B$ \"$A$\"\r\n$Gr\xF6\xDF\x65$ \"M\xFChle\"\r\n$Open$ \"never closed");
  struct Case {
    const char* Text;
    const char* Result;
    int Count;
  } cases[] = {
      {"$A$", "alpha", 1},
      {"x$AB$y$A$z", "xxyalphaz", 2},
      {"$B$", "$A$", 1},                    // replacements are not scanned again
      {"a$$b", "a$b", 0},
      {"$$A$", "$A$", 0},
      {"$C$$B$", "$C$$B$", 0},              // a variable missing from the table ends the scan
      {"$a$", "$a$", 0},                    // keys compare case-sensitively
      {"$A", "$A", 0},
      {"$Open$", "$Open$", 0},              // the table ends inside the replacement
      {"$Gr\xF6\xDF\x65$", "M\xFChle", 1},  // umlauts compare and come out unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    char text[LabelMaxBytes] = {};
    std::strcpy(text, c.Text);
    EXPECT_EQ(c.Count, SubstituteText(text));
    EXPECT_STREQ(c.Result, text);
  }

  lock_fails = true;
  char text[LabelMaxBytes] = "$A$";
  EXPECT_EQ(0, SubstituteText(text));
  lock_fails = false;
  SubstitutionTable.Length = 0;
  EXPECT_EQ(0, SubstituteText(text));
  EXPECT_STREQ("$A$", text);
}

TEST_F(Labels, SubstitutionStopsBeforeOverrunningTheLabel) {
  TableSet("$K$ \"a replacement much longer than its key\"");
  std::string label;
  for (int i = 0; i < 60; ++i) label += "$K$";
  struct Guarded {
    char Text[LabelMaxBytes];
    char Guard[64];
  } buffer;
  std::memset(&buffer, '#', sizeof buffer);
  std::strcpy(buffer.Text, label.c_str());
  int count = SubstituteText(buffer.Text);
  const size_t replacement = std::strlen("a replacement much longer than its key");
  EXPECT_EQ((int)((LabelMaxBytes - 1 - label.size()) / (replacement - 3)), count);
  EXPECT_LT(std::strlen(buffer.Text), (size_t)LabelMaxBytes);
  EXPECT_EQ(label.size() + count * (replacement - 3), std::strlen(buffer.Text));
  for (char g : buffer.Guard) ASSERT_EQ('#', g);
}

TEST_F(Labels, MeasureLabelReplacesVariablesOnlyWhenSwitchedOn) {
  TableSet("$V$ \"WWW\"");
  int n = AddText("$V$");
  float literal = Measure(n).Width();
  SystemParameters.SubstituteString = 1;
  float replaced = Measure(n).Width();
  SystemParameters.SubstituteString = 0;
  EXPECT_NEAR(Measure("WWW").Width(), replaced, 0.01f);
  EXPECT_GT(std::fabs(replaced - literal), 2);
  EXPECT_STREQ("$V$", RecLabel(Rec(n)));   // the stored label stays as it is
}

}  // namespace
