// Realised screen colours, shade lists and XOR colours, against displays the tests describe.
#include <gtest/gtest.h>
#include <vector>
#include "model/parameter_sets.h"
#include "render/screen_colors.h"
#include "tests/render/render_fixture.h"

namespace {

// A display of the test's own: its colour count, a grey-level quantisation (0 = exact) and a
// pixel probe that records its calls.
int colour_count = 1 << 24;
int grey_step = 0;
std::vector<std::pair<COLORREF, COLORREF>> probes;
COLORREF probe_answer = RGB(1, 2, 3);

COLORREF Quantised(HDC, COLORREF c) {
  if (!grey_step) return c;
  auto q = [](int v) {
    // Rounds to the nearest multiple of grey_step. With 64, 36 becomes (36 + 32) / 64 * 64 = 64,
    // and 240 becomes 256, which the next line caps at 255.
    int level = (v + grey_step / 2) / grey_step * grey_step;
    return level > 255 ? 255 : level;
  };
  return RGB(q(GetRValue(c)), q(GetGValue(c)), q(GetBValue(c)));
}
int Count(HDC) { return colour_count; }
COLORREF Probe(COLORREF background, COLORREF pen) {
  probes.push_back({background, pen});
  return probe_answer;
}

class ScreenColors : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // These are globals that the tests change, so each test starts again from an exact true-colour
    // display.
    colour_count = 1 << 24;
    grey_step = 0;
    probes.clear();
    probe_answer = RGB(1, 2, 3);
    // Has to follow RenderTest::SetUp, which installs its own three answers.
    ScreenProbe = {Quantised, Count, Probe};
  }
  std::vector<COLORREF> Shades(COLORREF color, COLORREF background, float percent, int xor_flag = 0) {
    COLORREF list[ShadeListMax] = {};
    uint16_t n = 0;
    // The null DC is enough because Quantised and Count ignore theirs. Only the first n entries
    // are returned, so an unexpected extra shade shows up as a longer list.
    ColorShadesBuild(nullptr, color, background, list, &n, xor_flag, percent);
    return std::vector<COLORREF>(list, list + n);
  }
};

COLORREF Grey(int v) { return RGB(v, v, v); }

TEST_F(ScreenColors, ShadeListsStepTowardsTheBackground) {
  // The list takes the colour and four steps of a fifth of the percentage each: 70 % gives 14 %
  // steps, and 255 * 0.14 = 35.7 becomes 36. On the display with step 64, the greys 36 and 71 both
  // show as 64 and 107 and 143 both as 128, which leaves three entries. With step 128 at 100 %, 51
  // shows as 0 again, 102 and 153 as 128, and 204 as 255, the background.
  struct Case { const char* what; COLORREF color, background; float percent; int step; std::vector<COLORREF> list; } cases[] = {
      {"70 %: 14, 28, 42 and 56 % of the way to white", Grey(0), Grey(255), 70, 0,
       {Grey(0), Grey(36), Grey(71), Grey(107), Grey(143)}},
      {"a display of few greys merges steps it cannot tell apart", Grey(0), Grey(255), 70, 64,
       {Grey(0), Grey(64), Grey(128)}},
      {"steps the display shows as the background are left out", Grey(0), Grey(255), 100, 128,
       {Grey(0), Grey(128)}},
      {"0 % gives the colour alone", Grey(0), Grey(255), 0, 0, {Grey(0)}},
      {"the background itself gives one entry", RGB(177, 177, 177), RGB(177, 177, 177), 50, 0,
       {RGB(177, 177, 177)}},
      {"towards a darker background", RGB(255, 0, 0), Grey(0), 50, 0,
       {RGB(255, 0, 0), RGB(230, 0, 0), RGB(204, 0, 0), RGB(179, 0, 0), RGB(153, 0, 0)}},
  };
  for (const Case& c : cases) {
    grey_step = c.step;
    EXPECT_EQ(Shades(c.color, c.background, c.percent), c.list) << c.what;
  }
}

TEST_F(ScreenColors, XorColoursFromBitsOnTrueColourAndFromThePixelOtherwise) {
  // White XOR green is RGB(255, 0, 255), the result when the bits decide. RGB(1, 2, 3) can come
  // only from Probe, so the two ways cannot be confused.
  struct Case { int count; COLORREF answer; COLORREF expected; size_t probes; } cases[] = {
      {1 << 24, RGB(1, 2, 3), RGB(255, 0, 255), 0},   // more than 256 colours: the bits
      {256, RGB(1, 2, 3), RGB(1, 2, 3), 1},           // palette display: what the pixel shows
      {-1, RGB(1, 2, 3), RGB(1, 2, 3), 1},            // "unknown" counts as a palette display
      {-1, CLR_INVALID, RGB(255, 0, 255), 1},         // no readable screen: the bits after all
  };
  for (const Case& c : cases) {
    colour_count = c.count;
    probe_answer = c.answer;
    probes.clear();
    EXPECT_EQ(ColorXorGet(nullptr, RGB(255, 255, 255), RGB(0, 255, 0)), c.expected) << c.count;
    // Asserted, not just expected, because probes[0] is read below.
    ASSERT_EQ(probes.size(), c.probes);
    if (c.probes) {
      EXPECT_EQ(probes[0], std::make_pair(RGB(255, 255, 255), RGB(0, 255, 0)));
    }
  }
}

TEST_F(ScreenColors, RealizeMatchesEveryWishAndBuildsTheFourLists) {
  ColorParameters.DrawBackground = RGB(255, 255, 255);
  ColorParameters.DrawGraphik = RGB(0, 0, 0);
  ColorParameters.DrawRubberInv = RGB(0, 255, 0);
  ColorParameters.MenuBackground = RGB(3, 61, 130);
  ColorParameters.Own_Dialog_BkGr = 0;
  DepthCueing[0] = 70;
  DepthCueing[1] = 50;
  DepthCueing[2] = 0;
  DepthCueing[3] = 50;
  grey_step = 64;   // so the menu colour shows that it is not matched
  ScreenColorsRealize(nullptr);
  const RealizedColorSet& c = RealizedColors;
  EXPECT_EQ(c.BackgroundColor, RGB(255, 255, 255));
  EXPECT_EQ(c.MovingColor, RGB(0, 255, 0));
  EXPECT_EQ(c.XorColor, RGB(255, 0, 255));
  EXPECT_EQ(c.SelectedColor, RGB(255, 0, 0));
  EXPECT_EQ(c.GridColor, RGB(255, 255, 255));
  EXPECT_EQ(c.InfoBackColor, RGB(0, 0, 128));
  EXPECT_EQ(c.DialogColor, RGB(0, 255, 255));
  // Matched to this display, the colour would read RGB(0, 64, 128).
  EXPECT_EQ(c.MenuColor, RGB(3, 61, 130));
  EXPECT_EQ(c.OwnDialogBackground, 0);
  EXPECT_EQ(c.OwnControlBackground, 1);
  // Black towards white leaves 0, 64 and 128 at this grey step, as in the shade list test.
  EXPECT_EQ(c.GraphicsShades.Count, 3);
  // Follows from the 0 in DepthCueing[2]: a list of 0 % holds the colour alone.
  EXPECT_EQ(c.SelectedShades.Count, 1);
  EXPECT_EQ(c.GridShades.Count, 1) << "white on white";
  // The XOR list holds the XOR colours of the moving colour's shades over the background.
  ASSERT_GE(c.XorShades.Count, 2);
  EXPECT_EQ(c.XorShades.Colors[0], RGB(255, 0, 255));
  // Quantised leaves RGB(64, 255, 64) as it is, so the expected value is RGB(191, 0, 191).
  EXPECT_EQ(c.XorShades.Colors[1], RGB(255, 255, 255) ^ Quantised(nullptr, RGB(64, 255, 64)));
}

TEST_F(ScreenColors, PensFollowTheListsAndAreFreedOnce) {
  // The process may hold other GDI objects, so the test compares differences from this count.
  // RealizeScreen deletes its own DC, which leaves the pens as the only change.
  int objects = GdiObjectCount();
  RealizeScreen();
  const RealizedColorSet& c = RealizedColors;
  // The 2 accounts for the pens outside the four shade lists.
  int pens = c.GraphicsShades.Count + c.XorShades.Count + c.SelectedShades.Count + c.GridShades.Count + 2;
  EXPECT_EQ(GdiObjectCount(), objects + pens);
  LOGPEN lp = {};
  GetObject(c.GraphicsShades.Pens[1], sizeof lp, &lp);
  EXPECT_EQ(lp.lopnColor, c.GraphicsShades.Colors[1]);
  EXPECT_EQ(lp.lopnWidth.x, 1);
  RealizeScreen();   // made again: the old ones go
  EXPECT_EQ(GdiObjectCount(), objects + pens);
  ScreenPensDelete();
  EXPECT_EQ(GdiObjectCount(), objects);
  // c refers to the global set, so this reads the state after the deletion. The handle must be
  // null because TearDown calls ScreenPensDelete once more.
  EXPECT_EQ(c.MovingPens[0], nullptr);
}

}  // namespace
