// Presses on the canvas where the view lies beyond the drawing's reach, by either button and on
// either axis: each is refused with the one range message and places nothing.
#include "tests/shell/frame_fixture.h"
#include "tests/support/molecule_builder.h"
#include "tests/support/value_kept.h"
#include <cmath>
#include <string>
#include <vector>
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/own_button_ids.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/record_finite.h"
#include "model/statistics.h"
#include "render/view.h"
#include "shell/palette_actions.h"

namespace {

const std::string ReachTold = "Wert liegt au\xdf" "erhalb zul\xe4ssiger Grenzen: \n (-1000000 <-> 1000000) mm";

int NoFile(int, const char*) { return 0; }

class ReachPressTest : public FrameSessionTest {
 protected:
  void SetUp() override {
    FrameSessionTest::SetUp();
    if (!AppState.ClipFormat) AppState.ClipFormat = (uint16_t)RegisterClipboardFormatA("Qorvanta_2");
    SessionStart(NoFile);
  }
  const ValueKept<uint16_t> active_kept_{AppActive};

  int Live() {
    BufferStatistics();
    return ObjectStatistics.Live;
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const ShownBox& b : UiFake.Boxes) texts.push_back(b.Text);
    UiFake.Boxes.clear();
    return texts;
  }
  // (As the canvas's messages arrive while the test holds the buffers.)
  void Send(UINT message, WPARAM wparam, LPARAM lparam) { SendMessageA(ShellWindows.Canvas, message, wparam, lparam); }
  // A press of the button at (x, y) pixels of the canvas, the pointer drawn by (dx, dy) and let
  // go there.
  void Click(int x, int y, bool right = false, int dx = 0, int dy = 0) {
    const int vk = right ? VK_RBUTTON : VK_LBUTTON;
    const WPARAM held = right ? MK_RBUTTON : MK_LBUTTON;
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    UiFakeKey(vk, true);
    Send(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, held, MAKELPARAM(x, y));
    if (dx || dy) {
      Send(WM_MOUSEMOVE, held, MAKELPARAM(x + dx / 2, y + dy / 2));
      Send(WM_MOUSEMOVE, held, MAKELPARAM(x + dx, y + dy));
    }
    UiFakeKey(vk, false);
    Send(right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MAKELPARAM(x + dx, y + dy));
  }
};

// Four carbons 10 mm inside the ends of the reach on both axes; the scroll bar of one axis at its
// end, where the view lies beyond the reach on that axis
// alone, and a click of the line tool in the middle of the canvas, by the left or the right
// button: refused once, nothing placed.
TEST_F(ReachPressTest, APressBeyondTheReachOnEitherAxisByEitherButtonIsRefused) {
  const float edge = DrawingReach - 10;
  MolAtom(-edge, 0);
  MolAtom(edge, 0);
  MolAtom(0, -edge);
  MolAtom(0, edge);
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  AppActive = 1;   // the canvas takes presses only in the active program
  RECT client;
  GetClientRect(ShellWindows.Canvas, &client);
  const int cx = client.right / 2, cy = client.bottom / 2;
  struct Row {
    const char* Name;
    UINT Bar;
    bool Right;
  } rows[] = {
      {"beyond in x", WM_HSCROLL, false},
      {"beyond in y alone", WM_VSCROLL, false},
      {"beyond in x, the right button", WM_HSCROLL, true},
      {"beyond in y alone, the right button", WM_VSCROLL, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    // Both bars in the middle, then the row's at its end.
    Send(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50), 0);
    Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50), 0);
    Send(row.Bar, MAKEWPARAM(SB_THUMBPOSITION, 100), 0);
    const float x = ViewWorldX(&CanvasView, (float)cx), y = ViewWorldY(&CanvasView, (float)cy);
    if (row.Bar == WM_HSCROLL) {
      ASSERT_GT(std::fabs(x), DrawingReach);
      ASSERT_LT(std::fabs(y), DrawingReach);
    } else {
      ASSERT_LT(std::fabs(x), DrawingReach);
      ASSERT_GT(std::fabs(y), DrawingReach);
    }
    PaletteButtonAction(nullptr, ButtonGroupGraphic, 0, 0);   // the line
    BuffersLock();
    const int live = Live();
    Click(cx, cy, row.Right);
    EXPECT_EQ(Boxes(), std::vector<std::string>{ReachTold});
    EXPECT_EQ(Live(), live);
  }
}

}  // namespace
