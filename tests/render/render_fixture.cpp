// Shared set-up of the renderer tests.
#include "tests/render/render_fixture.h"
#include "tests/support/drawing_fixture.h"
#include <cstring>
#include "core/tool_state.h"
#include "model/parameter_sets.h"
#include "render/object_renderer.h"
#include "render/screen_colors.h"
#include "tests/support/dib.h"

// Builds the state the renderer tests draw with and puts back what they replace. SetUp initialises
// the parameter sets and tool state, then creates and locks the buffers so that AddLine can write
// its record. It also points ViewServiceLinks.Extents at the fixture's own array and answers
// ScreenProbe with functions that ignore the DC. RealizeScreen works from those answers, and
// TearDown restores the saved pointer.
View ViewOf(float ppm, int width, int height) {
  View v = {};
  v.PixelsPerMmX = v.PixelsPerMmY = ppm;
  v.MmPerPixelX = v.MmPerPixelY = 1.0f / ppm;
  v.Zoom = 1.0f;
  v.FarX = width / ppm;
  v.FarY = height / ppm;
  v.CentreX = v.FarX / 2;
  v.CentreY = v.FarY / 2;
  return v;
}

std::vector<std::pair<int, int>> RunsInRow(const TestDib& dib, int y, COLORREF background) {
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < dib.Width; ++x) {
    if (dib.Pixel(x, y) == background) continue;
    // Differing pixels at 2, 3 and 5 give {2, 3} and {5, 5}: a gap of one pixel starts a new run.
    if (!runs.empty() && runs.back().second == x - 1)
      runs.back().second = x;
    else
      runs.push_back({x, x});
  }
  return runs;
}

static COLORREF ExactColor(HDC, COLORREF c) { return c; }
static int TrueColor(HDC) { return 1 << 24; }
static COLORREF NoProbe(COLORREF, COLORREF) { return CLR_INVALID; }

void RenderTest::SetUp() {
  ParameterSetsInit();
  LooseSettingsInit();
  ToolStateInit();
  memcpy(ColorPalette, ColorPaletteDefault, sizeof ColorPalette);
  ASSERT_TRUE(BuffersCreate());
  BuffersLock();
  for (float& e : Extents) e = 0;
  Extents[2] = Extents[3] = 0.000001f;
  SavedExtents = ViewServiceLinks.Extents;
  ViewServiceLinks.Extents = Extents;
  // Overwrites the pen handles without deleting the pens, so the pens of an earlier test must be
  // gone by now; TearDown sees to that.
  RealizedColors = RealizedColorSet{};
  ScreenProbe = {ExactColor, TrueColor, NoProbe};
}

void RenderTest::TearDown() {
  ScreenPensDelete();
  ScreenProbeReset();
  ViewServiceLinks.Extents = SavedExtents;
  ToolStateInit();
  BuffersFree();
}

int RenderTest::Add(uint8_t type) { return TestRecordAppend(type); }

int RenderTest::AddLine(float x, float y, float length, uint16_t width_word, uint16_t dash_word) {
  int i = Add(ObjLine);
  ObjectRecord& r = RecWrite(i);
  r.Line.OriginX = x;
  r.Line.OriginY = y;
  r.Line.Length = length;
  r.WidthWord = width_word;
  r.Line.DashWord = dash_word;
  return i;
}

void RenderTest::RealizeScreen() {
  HDC dc = CreateCompatibleDC(nullptr);
  ScreenColorsRealize(dc);
  DeleteDC(dc);
  ScreenPensCreate();
}
