// The output passes: shadow and highlight copies, halos over what lies behind, the repair of the
// bonds around foreground bonds, aborts, progress, and one picture on every kind of device.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include "core/seams.h"
#include "core/tool_state.h"
#include "model/parameter_sets.h"
#include "model/statistics.h"
#include "render/font_table.h"
#include "render/outline_regions.h"
#include "render/output_passes.h"
#include "tests/render/chemistry_fixture.h"

namespace {

struct PassLog {
  std::vector<int> Shifts;   // JunctionStartShift at each object drawn
  int PrintSteps = 0;
  int LastPrintStep = 0;
  int Drawn = 0;
  int AbortAtPrintStep = 0;
  bool SHeld = false;
};
PassLog* Log = nullptr;

class OutputPasses : public ChemistryTest {
 protected:
  void SetUp() override {
    ChemistryTest::SetUp();
    static PassLog log;
    log = PassLog{};
    Log = &log;
    OutputPassLinks = {};
    OutputPassLinks.ProgressStep = [](int code) {
      if (code == 1) {
        ++Log->Drawn;
        Log->Shifts.push_back(JunctionStartShift);
      }
    };
    OutputPassLinks.PrintProgress = [](int step) {
      ++Log->PrintSteps;
      Log->LastPrintStep = step;
      if (Log->AbortAtPrintStep && step >= Log->AbortAtPrintStep) OutputAbortFlag = 1;
    };
    saved_keys_ = UiLinks.KeyState;
    UiLinks.KeyState = [](int key) -> SHORT { return key == 'S' && Log->SHeld ? (SHORT)0x8000 : 0; };
    BandingFlag = 0;
    OutputAbortFlag = 0;
    PrintParameters.Shadow = PrintParameters.Highlight = 0;
    PrintParameters.ShadowShift = 1.0f;
    PrintParameters.Backgroundtyp = 0;
    PrintParameters.ShadowColor = RGB(0, 0, 255);
    PrintParameters.HighlightColor = RGB(255, 0, 0);
    // The label fonts a test makes stay in the font cache: counted with the cache empty.
    FontCacheFree();
    gdi_ = GdiObjectCount();
  }
  void TearDown() override {
    FontCacheFree();
    EXPECT_EQ(gdi_, GdiObjectCount()) << "GDI objects left behind";
    EXPECT_EQ(0, JunctionStartShift);
    EXPECT_EQ(0, OutputAbortFlag);
    OutputPassLinks = {};
    UiLinks.KeyState = saved_keys_;
    ToolState.PreviewSwitch = 0;
    Log = nullptr;
    ChemistryTest::TearDown();
  }
  // Draws everything into a fresh white DIB through a view of the whole DIB.
  void Output(TestDib& dib, int mode = DrawPrint) {
    View v = ViewAt(dib.Width, dib.Height);
    RECT out = {0, 0, dib.Width - 1, dib.Height - 1};
    DrawAllObjects(dib.Dc, &v, &out, mode);
  }
  int LineAt(float x, float y, float length, float angle = 0, uint16_t width = 40, uint8_t level = 0) {
    const int i = AddLine(x, y, length, width);
    RecWrite(i).Matrix[0] = std::cos(angle);
    RecWrite(i).Matrix[1] = std::sin(angle);
    RecWrite(i).Matrix[2] = -std::sin(angle);
    RecWrite(i).Matrix[3] = std::cos(angle);
    RecWrite(i).ForegroundLevel = level;
    return i;
  }
  static bool Ink(COLORREF c) { return c != RGB(255, 255, 255); }
  // Ink within a pixel of (x, y).
  static bool InkNear(const TestDib& dib, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (Ink(dib.Pixel(x + dx, y + dy))) return true;
    return false;
  }
  int gdi_ = 0;
  SHORT (*saved_keys_)(int) = nullptr;
};

TEST_F(OutputPasses, WithoutForegroundOnlyPassOneDrawsCopiesFirst) {
  LineAt(10, 20, 20);
  LineAt(10, 30, 20);
  PrintParameters.Shadow = 1;
  PrintParameters.Highlight = 1;
  TestDib dib(400, 400);
  Output(dib);
  // Two objects in the highlight copy, two in the shadow copy, two in the drawing; no pass after.
  EXPECT_EQ(6, Log->Drawn);
  // Shadow 1 mm down-right (blue), highlight 0.6 mm up-left (red), drawing black on top.
  EXPECT_EQ(RGB(0, 0, 0), dib.Pixel(Px(20), Px(20)));
  EXPECT_EQ(RGB(0, 0, 255), dib.Pixel(Px(21), Px(21)));
  EXPECT_EQ(RGB(255, 0, 0), dib.Pixel(Px(20 - 0.6f), Px(20 - 0.6f)));
  EXPECT_EQ(RGB(0, 0, 255), dib.Pixel(Px(30.5f), Px(21))) << "the copy reaches d beyond the line's end";
  HRGN probe = CreateRectRgn(0, 0, 1, 1);
  EXPECT_EQ(0, GetClipRgn(dib.Dc, probe)) << "the clip region is removed";
  DeleteObject(probe);
}

TEST_F(OutputPasses, HalosHideWhatLiesBehindAndForegroundObjectsComeOnTop) {
  LineAt(10, 30, 40);                                  // ordinary, horizontal
  LineAt(30, 10, 40, 1.5707965f, 40, 6);               // foreground, vertical, 0.5 mm clearance
  TestDib dib(480, 480);
  Output(dib);
  const int y = Px(30);
  EXPECT_EQ(RGB(0, 0, 0), dib.Pixel(Px(30), y)) << "the foreground line is drawn over the crossing";
  // Its halo reaches 0.5 + 0.2 mm to each side: the ordinary line is gone there.
  EXPECT_FALSE(Ink(dib.Pixel(Px(30) - 4, y)));
  EXPECT_FALSE(Ink(dib.Pixel(Px(30) + 4, y)));
  EXPECT_TRUE(Ink(dib.Pixel(Px(30) - 8, y)));
  EXPECT_TRUE(Ink(dib.Pixel(Px(30) + 8, y)));
  // Pass 1 the ordinary line, pass 2 the halo, pass 4 the foreground line with shift 2.
  ASSERT_EQ(3, Log->Drawn);
  EXPECT_EQ((std::vector<int>{0, 0, 2}), Log->Shifts);
}

TEST_F(OutputPasses, PassThreeRepairsNeighbourBondsNearTheCrossingAndLabelsInsideTheHalo) {
  const int a = MolAtom(20, 20, "N"), b = MolAtom(40, 20), c = MolAtom(30, 35), d = MolAtom(40, 5);
  const int front = MolBond(a, b);
  const int side = MolBond(b, c);
  MolBond(b, d);
  RecWrite(front).ForegroundLevel = 4;
  RecWrite(front).WidthWord = RecWrite(side).WidthWord = 30;
  {
    TestDib warm(480, 400);   // the label font comes into the font cache
    Output(warm);
  }
  *Log = PassLog{};
  TestDib dib(480, 400);
  Output(dib);
  dib.SaveBmp(ArtefactPath("output_passes_repair.bmp"));
  // Pass 3 ran with shift 1 for the foreground bond, pass 4 with shift 2.
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 2}), Log->Shifts);
  // The ordinary bond meets the foreground bond: ink right beside atom b along the side bond,
  // inside the halo.
  const float ux = (30 - 40) / std::hypot(10.f, 15.f), uy = 15 / std::hypot(10.f, 15.f);
  EXPECT_TRUE(InkNear(dib, Px(40 + ux * 0.35f), Px(20 + uy * 0.35f)));
  // The label "N" of the ordinary atom a is drawn again inside the halo.
  int label_ink = 0;
  for (int yy = Px(18); yy <= Px(22); ++yy)
    for (int xx = Px(18.5f); xx <= Px(21.5f); ++xx) label_ink += Ink(dib.Pixel(xx, yy));
  EXPECT_GT(label_ink, 10);
}

TEST_F(OutputPasses, AbortFlagAndSKeyStopThePassesAndTheFlagIsCleared) {
  for (int k = 0; k < 40; ++k) LineAt(5, 5 + k, 10);
  {
    Log->AbortAtPrintStep = 3;   // the flag goes up at the third progress step (index 12)
    PrintParameters.Shadow = 1;
    TestDib dib(200, 400);
    Output(dib);
    EXPECT_EQ(12, Log->Drawn) << "the shadow copy stops at the next object; nothing after it";
    EXPECT_EQ(0, OutputAbortFlag);
  }
  *Log = PassLog{};
  {
    Log->SHeld = true;
    TestDib dib(200, 400);
    Output(dib);
    EXPECT_EQ(14, Log->Drawn) << "printing: S ends each pass at the eighth index";
  }
  *Log = PassLog{};
  {
    Log->SHeld = true;
    ToolState.PreviewSwitch = 1;
    TestDib dib(200, 400);
    Output(dib);
    EXPECT_EQ(0, Log->Drawn) << "in the preview S ends the output before the first pass";
  }
}

TEST_F(OutputPasses, ProgressEveryFourthIndexWhilePrintingWithoutBanding) {
  for (int k = 0; k < 20; ++k) LineAt(5, 5 + k, 10);
  struct Case {
    int mode;
    uint16_t banding;
    int steps;
  } cases[] = {{DrawPrint, 0, 5}, {DrawMetafile, 0, 0}, {DrawPrint, 1, 0}};
  for (const Case& c : cases) {
    *Log = PassLog{};
    BandingFlag = c.banding;
    TestDib dib(200, 400);
    Output(dib, c.mode);
    EXPECT_EQ(c.steps, Log->PrintSteps) << c.mode << " " << c.banding;
    EXPECT_EQ(c.steps, OutputProgress);
  }
  BandingFlag = 0;
}

TEST_F(OutputPasses, DamagedRecordsDrawNothingAndTheValidOnesDrawAsInACleanDrawing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const int v1 = MolAtom(20, 20), v2 = MolAtom(40, 20), v3 = MolAtom(30, 35);
  MolBond(v1, v2);
  RecWrite(MolBond(v2, v3)).ForegroundLevel = 4;
  LineAt(10, 45, 30);
  const int valid = ObjectBuffer.Count;
  const char* const cases[] = {"bond between atoms at NaN and far out", "bond from a valid atom to one at NaN",
                               "foreground bond to an atom far out", "foreground atom at NaN",
                               "line at NaN, far long and wide", "line with a NaN matrix",
                               "foreground circle of negative radius",
                               "foreground bonds of the widest width and a negative bond width between damaged atoms"};
  auto add_damaged = [&](int kind) {
    switch (kind) {
      case 0: MolBond(MolAtom(nan, 10), MolAtom(1e30f, -1e30f)); break;
      case 1: MolBond(MolAtom(nan, 10), v3); break;
      case 2: RecWrite(MolBond(MolAtom(1e30f, -1e30f), MolAtom(70, 70))).ForegroundLevel = 255; break;
      case 3: RecWrite(MolAtom(nan, nan)).ForegroundLevel = 255; break;
      case 4: {
        const int l = AddLine(1e20f, nan, 1e30f, 0x7FFF);
        RecWrite(l).Matrix[0] = nan;
        RecWrite(l).ForegroundLevel = 255;
        break;
      }
      case 5: RecWrite(AddLine(20, 50, 10)).Matrix[0] = nan; break;
      case 6: {
        const int c = MolRecordAdd(ObjCircle);
        RecWrite(c).Circle.Radius = -1e30f;
        RecWrite(c).Circle.Step = 3;
        RecWrite(c).ForegroundLevel = 255;
        break;
      }
      case 7: {
        const int a = MolAtom(nan, 10, "C"), b = MolAtom(1e30f, -1e30f, "O");
        for (int bond : {MolBond(a, b), MolBond(b, a)}) {
          RecWrite(bond).ForegroundLevel = 255;
          RecWrite(bond).WidthWord = 0x7FFF;
          RecWrite(bond).Bond.BondWidth1 = -1e20f;
        }
        break;
      }
    }
  };
  // The same under settings a damaged settings file may hold: no factor or a negative one,
  // shadow and highlight shifted past any page, background palette indices out of range.
  struct Settings {
    const char* what;
    float faktor;
    int16_t shadow_and_highlight;
    float shift;
    int16_t background, top, bottom;
  } settings[] = {
      {"clean settings", 1, 0, 1.0f, 0, 0, 0},
      {"factor 0, shadows 1e30 mm away, background colours -5 and 3000", 0, 1, 1e30f, 1, -5, 3000},
      {"factor -2, shadows 1e30 mm away, background colours -5 and 3000", -2, 1, 1e30f, 1, -5, 3000},
  };
  for (const Settings& set : settings) {
    PrintParameters.Faktor = set.faktor;
    PrintParameters.Shadow = PrintParameters.Highlight = set.shadow_and_highlight;
    PrintParameters.ShadowShift = set.shift;
    PrintParameters.Backgroundtyp = set.background;
    PrintParameters.BackgroundColors[0] = set.top;
    PrintParameters.BackgroundColors[1] = set.bottom;
    for (int mode : {DrawPrint, DrawMetafile}) {
      ObjectBuffer.Count = valid;
      TestDib clean(480, 480);
      Output(clean, mode);
      if (!set.shadow_and_highlight) {
        ASSERT_EQ(RGB(0, 0, 0), clean.Pixel(Px(25), Px(45))) << "the valid line is drawn";
        ASSERT_TRUE(InkNear(clean, Px(35), Px(27.5f))) << "the valid foreground bond is drawn";
      }
      for (int kind = 0; kind < (int)(sizeof cases / sizeof *cases); ++kind) {
        ObjectBuffer.Count = valid;
        add_damaged(kind);
        TestDib damaged(480, 480);
        Output(damaged, mode);
        EXPECT_EQ(0, std::memcmp(clean.Bits, damaged.Bits, 480 * 480 * 4))
            << cases[kind] << ", " << set.what << ", mode " << mode;
      }
    }
  }
  ObjectBuffer.Count = valid;
}

// Settings out of their range draw as the values they fall back to: a factor of 0 or below as 1,
// background palette indices past the palette as its last colour.
TEST_F(OutputPasses, DamagedSettingsDrawAsTheirFallbacks) {
  const int a = MolAtom(20, 20), b = MolAtom(40, 20), c = MolAtom(30, 35);
  MolBond(a, b);
  RecWrite(MolBond(b, c)).ForegroundLevel = 4;
  LineAt(10, 45, 30);
  auto picture = [&](TestDib& dib) {
    dib.Fill(RGB(255, 255, 255));
    Output(dib);
  };
  TestDib expected(480, 480), damaged(480, 480);
  auto same = [&]() { return std::memcmp(expected.Bits, damaged.Bits, 480 * 480 * 4) == 0; };
  PrintParameters.ScaleLineWidths = 0;   // line widths follow the factor
  PrintParameters.Backgroundtyp = 1;
  PrintParameters.BackgroundColors[0] = PrintParameters.BackgroundColors[1] = ColorPaletteSize - 1;
  PrintParameters.Faktor = 1;
  picture(expected);
  ASSERT_TRUE(InkNear(expected, Px(25), Px(45)));
  // Both settings show in the picture: a factor of 2 and the first palette colour change it.
  PrintParameters.Faktor = 2;
  picture(damaged);
  EXPECT_FALSE(same());
  PrintParameters.Faktor = 1;
  PrintParameters.BackgroundColors[0] = PrintParameters.BackgroundColors[1] = 0;
  picture(damaged);
  EXPECT_FALSE(same());
  PrintParameters.BackgroundColors[0] = -5;
  PrintParameters.BackgroundColors[1] = 3000;
  for (float faktor : {0.0f, -2.0f}) {
    PrintParameters.Faktor = faktor;
    picture(damaged);
    EXPECT_TRUE(same()) << "factor " << faktor;
  }
}

}  // namespace
