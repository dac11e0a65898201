// Shared set-up of the renderer tests: locked buffers, parameter sets at their defaults, a view
// of a memory DIB, realised screen colours with answers of the test's own, and GDI object counts.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include "model/object_buffer.h"
#include "render/view.h"

#include "tests/support/gdi_count.h"

// A view with its origin at (0, 0), ppm pixels per mm on both axes, over width x height pixels.
View ViewOf(float ppm, int width, int height);

// Black runs [first, last] of a DIB row or column (pixels that differ from the background).
struct TestDib;
std::vector<std::pair<int, int>> RunsInRow(const TestDib& dib, int y, COLORREF background);

class RenderTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Appends a record of the type and returns its index.
  int Add(uint8_t type);
  // A line from (x, y) along x of length mm; width word and dash word as given.
  int AddLine(float x, float y, float length, uint16_t width_word = 0, uint16_t dash_word = 0);
  // Realises the screen colours on a true-colour display that shows every colour as asked.
  void RealizeScreen();
  float Extents[6] = {};
  float* SavedExtents = nullptr;
};
