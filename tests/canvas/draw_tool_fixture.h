// A canvas at 4 pixels per millimetre from the client's corner (pixel = 4 x mm) with the mouse
// gestures of the drawing tools: a click, a right click and a drag, each with the pointer move
// that leads to it and the one the system sends when snapping moved the cursor.
#pragma once
#include <windows.h>
#include <cstring>
#include "canvas/end_modes.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/view.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "tests/canvas/canvas_fixture.h"

// The last message the canvas showed in the info line (0 none).
inline int32_t PromptShown = 0;

class DrawToolTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    PromptShown = 0;
    InfoLineLinks.Message = [](int32_t id) { PromptShown = id; };
    ColorParameters.X_Calibration = ColorParameters.Y_Calibration = 4.0f;
    ViewSetup(nullptr, &CanvasView, ViewReset);
    ViewSetup(nullptr, &CanvasView, ViewRecompute);
    RegionBitsValidTo = 0;
  }
  void TearDown() override {
    InfoLineLinks.Message = nullptr;
    CanvasTest::TearDown();
  }
  // Chooses a tool as the palettes do: what is open is ended, the kind flags are set, and the record
  // under construction is set up anew when the pointer comes in.
  void Tool(uint16_t tool) {
    EndPendingModes(PendingAll);
    ToolState.CurrentTool = tool;
    ToolKindFlagsSet();
    ToolState.PointerOutside = 1;
    Move(300, 300);
  }
  static int P(float mm) { return (int)std::lround(mm * 4); }
  void Move(int x, int y, WPARAM keys = 0) { Send(WM_MOUSEMOVE, x, y, keys); }
  void MoveMm(float x, float y) { Move(P(x), P(y)); }
  void CursorMoved(WPARAM keys = 0) {
    if (IgnoreMoveCount) Move((int16_t)(LastPointerPos & 0xFFFF), (int16_t)(LastPointerPos >> 16), keys);
  }
  void Press(float x, float y) {
    Move(P(x), P(y));
    Send(WM_LBUTTONDOWN, P(x), P(y), MK_LBUTTON);
    CursorMoved(MK_LBUTTON);
  }
  void Release(float x, float y) {
    Send(WM_LBUTTONUP, P(x), P(y));
    CursorMoved();
  }
  void Click(float x, float y) {
    Press(x, y);
    Release(x, y);
  }
  void Right(float x, float y) {
    Move(P(x), P(y));
    Send(WM_RBUTTONDOWN, P(x), P(y), MK_RBUTTON);
    Send(WM_RBUTTONUP, P(x), P(y));
    CursorMoved();
  }
  void Drag(float x0, float y0, float x1, float y1) {
    Press(x0, y0);
    Move(P(x1), P(y1), MK_LBUTTON);
    Release(x1, y1);
  }
  int Count(uint8_t type) {
    int n = 0;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) n += IsLive(Rec(i)) && Rec(i).Type == type;
    return n;
  }
};
