// Shared set-up of the chemistry drawing tests: the renderer tests' drawing with realised screen
// colours, views of a memory DIB at a fixed scale, the dragged-atom state at rest, pixel probes.
#pragma once
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "core/tool_state.h"
#include "model/aromatic_circles.h"
#include "model/parameter_sets.h"
#include "model/label_box_cache.h"
#include "render/object_renderer.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "tests/support/dib.h"
#include "tests/render/render_fixture.h"
#include "tests/support/molecule_builder.h"

class ChemistryTest : public RenderTest {
 protected:
  static constexpr float Ppm = 8.0f;   // pixels per mm of the test views

  void SetUp() override {
    RenderTest::SetUp();
    RealizeScreen();
    LabelBoxCacheEmpty();
    NeighbourBondList.Last = -1;
    PointMoveDragging = 0;
  }
  void TearDown() override {
    NeighbourBondList.Last = -1;
    RenderTest::TearDown();
  }

  // A view with its origin at (x0, y0) mm, Ppm pixels per mm, over width x height pixels.
  static View ViewAt(int width, int height, float x0 = 0, float y0 = 0) {
    View v = ViewOf(Ppm, width, height);
    v.ViewOriginX = x0;
    v.ViewOriginY = y0;
    v.FarX += x0;
    v.FarY += y0;
    v.CentreX += x0;
    v.CentreY += y0;
    return v;
  }
  static int Px(float mm) { return (int)std::floor(mm * Ppm + 0.5f); }
  // Runs of drawn pixels along the whole row.
  static int Runs(const TestDib& dib, int y) { return (int)RunsInRow(dib, y, RGB(255, 255, 255)).size(); }
  // Share of drawn pixels along a row between two pixel positions.
  static float RowCover(const TestDib& dib, int y, int x0, int x1) {
    int n = 0;
    for (int x = x0; x <= x1; ++x) n += dib.Pixel(x, y) != RGB(255, 255, 255);
    return (float)n / (x1 - x0 + 1);
  }
};
