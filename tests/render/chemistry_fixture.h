// Shared set-up of the chemistry drawing tests: a drawing in memory with the parameter sets at
// their defaults, realised screen colours as a true-colour display shows them, a view of a
// memory DIB, and a few pixel probes.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include "canvas/tool_state.h"
#include "model/parameter_sets.h"
#include "render/label_box_cache.h"
#include "render/object_renderer.h"
#include "render/pending_chemistry_services.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "tests/support/dib.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/molecule_builder.h"

class ChemistryTest : public DrawingTest {
 protected:
  static constexpr float Ppm = 8.0f;   // pixels per mm of the test views
  static COLORREF ExactColor(HDC, COLORREF c) { return c; }
  static int TrueColor(HDC) { return 1 << 24; }
  static COLORREF NoProbe(COLORREF, COLORREF) { return CLR_INVALID; }

  void SetUp() override {
    DrawingTest::SetUp();
    ParameterSetsInit();
    LooseSettingsInit();
    ToolStateInit();
    memcpy(ColorPalette, ColorPaletteDefault, sizeof ColorPalette);
    for (float& e : Extents) e = 0;
    Extents[2] = Extents[3] = 0.000001f;
    SavedExtents = ViewServices.Extents;
    ViewServices.Extents = Extents;
    RealizedColors = RealizedColorSet{};
    ScreenProbe = {ExactColor, TrueColor, NoProbe};
    HDC dc = CreateCompatibleDC(nullptr);
    ScreenColorsRealize(dc);
    DeleteDC(dc);
    ScreenPensCreate();
    LabelBoxCacheEmpty();
    NeighbourBondList.Last = -1;
    PointMoveFragmentDrag = 0;
  }
  void TearDown() override {
    ScreenPensDelete();
    ScreenProbeReset();
    ViewServices.Extents = SavedExtents;
    NeighbourBondList.Last = -1;
    ToolStateInit();
    DrawingTest::TearDown();
  }

  // A view with its origin at (x0, y0) mm, Ppm pixels per mm, over width x height pixels.
  static View ViewAt(int width, int height, float x0 = 0, float y0 = 0) {
    View v = {};
    v.PixelsPerMmX = v.PixelsPerMmY = Ppm;
    v.MmPerPixelX = v.MmPerPixelY = 1.0f / Ppm;
    v.Zoom = 1.0f;
    v.ViewOriginX = x0;
    v.ViewOriginY = y0;
    v.FarX = x0 + width / Ppm;
    v.FarY = y0 + height / Ppm;
    v.CentreX = (v.ViewOriginX + v.FarX) / 2;
    v.CentreY = (v.ViewOriginY + v.FarY) / 2;
    return v;
  }
  static int Px(float mm) { return (int)std::floor(mm * Ppm + 0.5f); }
  // Runs of drawn pixels along a row (or a column) between two pixel positions.
  static int RunsInRow(const TestDib& dib, int y, int x0, int x1) {
    int runs = 0;
    bool in = false;
    for (int x = x0; x <= x1; ++x) {
      bool drawn = dib.Pixel(x, y) != RGB(255, 255, 255);
      if (drawn && !in) ++runs;
      in = drawn;
    }
    return runs;
  }
  static int RunsInColumn(const TestDib& dib, int x, int y0, int y1) {
    int runs = 0;
    bool in = false;
    for (int y = y0; y <= y1; ++y) {
      bool drawn = dib.Pixel(x, y) != RGB(255, 255, 255);
      if (drawn && !in) ++runs;
      in = drawn;
    }
    return runs;
  }
  // Share of drawn pixels along a row between two pixel positions.
  static float RowCover(const TestDib& dib, int y, int x0, int x1) {
    int n = 0;
    for (int x = x0; x <= x1; ++x) n += dib.Pixel(x, y) != RGB(255, 255, 255);
    return (float)n / (x1 - x0 + 1);
  }

  float Extents[6] = {};
  float* SavedExtents = nullptr;
};
