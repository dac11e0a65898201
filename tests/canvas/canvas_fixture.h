// A canvas window on a drawing in memory: the window of the canvas class at 600 x 400 client
// pixels, the canvas View over it, realised colours that the display shows as asked, a fake
// main window that collects posted commands and keys, and a recorder of the dispatch routes.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include "canvas/pointer_dispatch.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/dib.h"

struct RouteSeen {
  UINT Message;
  CanvasRoute Route;
};
extern std::vector<RouteSeen> RoutesSeen;

class CanvasTest : public DrawingTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Appends a live record of the type with origin (x, y) mm and returns its index.
  int Add(uint8_t type, float x, float y);
  // A horizontal line of length mm and width mm from (x, y).
  int AddLine(float x, float y, float length, float width = 0.5f);
  // Sends a pointer message at client pixel (x, y).
  void Send(UINT message, int x, int y, WPARAM keys = 0);
  // Messages of kind message waiting for the fake main window, as (wParam) list; taken off.
  std::vector<WPARAM> Posted(UINT message);
  HWND Canvas = nullptr;
  HWND Main = nullptr;
  TestDib* Feedback = nullptr;   // stands for the canvas's screen context
};
