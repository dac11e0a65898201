// The shortcut bar's layout: rows and places by width, the groups that keep together, the cancel
// button at the right edge, the grid buttons, and the compass following the bar's height.
#include <gtest/gtest.h>
#include "core/tool_state.h"
#include "core/app_state.h"
#include "shell/dialog_helpers.h"
#include "shell/main_frame.h"
#include "shell/own_buttons.h"
#include "shell/compass_window.h"
#include "shell/shortcut_bar.h"
#include "tests/shell/frame_fixture.h"

namespace {

// Buttons of 27 x 26 (the bitmap "S_mi" plus 5): the step is 26, the row pitch 28, the indent 6.
enum { W = 27, H = 26 };

struct Spot { int Index, X, Y; };

TEST(ShortcutBarLayoutTest, RowsAndPlacesByWidth) {
  struct Row { int Width, Rows; std::vector<Spot> Spots; } rows[] = {
      // Narrower than indent and step: each button its own row, the first row empty, the cancel
      // button at the right edge of the last row.
      {10, 32, {{28, 6, 30}, {26, 6, 58}, {24, 6, 870}, {25, 10 - W, 870}}},
      {400, 3, {{28, 6, 2}, {32, 372, 2}, {34, 6, 30}, {2, 154, 30}, {17, 193, 30}, {1, 310, 30},
                {10, 6, 58}, {15, 136, 58}, {24, 164, 58}, {25, 400 - W, 58}}},
      // Four zoom buttons would not fit after box select: they start the next row, although
      // the first of them would fit.
      {650, 2, {{2, 546, 2}, {17, 6, 30}, {20, 84, 30}, {1, 123, 30}, {10, 154, 30}, {25, 650 - W, 30}}},
      {800, 2, {{28, 6, 2}, {27, 58, 2}, {4, 89, 2}, {5, 154, 2}, {29, 193, 2}, {0, 224, 2}, {3, 255, 2},
                {6, 294, 2}, {33, 424, 2}, {21, 463, 2}, {2, 546, 2}, {17, 585, 2}, {20, 663, 2}, {1, 702, 2},
                {10, 6, 30}, {15, 136, 30}, {24, 164, 30}, {25, 800 - W, 30}}},
      {1600, 1, {{1, 702, 2}, {10, 733, 2}, {15, 863, 2}, {24, 891, 2}, {25, 1600 - W, 2}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Width);
    ButtonPlace places[ShortcutButtonCount];
    int last_y = -1;
    EXPECT_EQ(row.Rows, ShortcutBarPlaces(row.Width, W, H, places, &last_y));
    EXPECT_EQ(2 + (row.Rows - 1) * (H + 2), last_y);
    for (const Spot& s : row.Spots) {
      EXPECT_EQ(1000 + s.Index, places[s.Index].Id) << s.Index;
      EXPECT_EQ(s.X, places[s.Index].X) << s.Index;
      EXPECT_EQ(s.Y, places[s.Index].Y) << s.Index;
      EXPECT_EQ(W, places[s.Index].Width);
      EXPECT_EQ(H - 1, places[s.Index].Height);
    }
    // The cancel button closes the last row; grid 1, grid 2 and normal view have no place.
    EXPECT_EQ(last_y, places[ShortcutCancel].Y);
    for (int none : {8, 9, 19}) EXPECT_EQ(0, places[none].Id);
  }
  // Every width from 10 to 1600: each placed button inside the bar unless it is a row of its own.
  for (int width = 10; width <= 1600; width += 7) {
    ButtonPlace places[ShortcutButtonCount];
    const int rows = ShortcutBarPlaces(width, W, H, places, nullptr);
    ASSERT_GE(rows, 1);
    EXPECT_EQ(width - W, places[ShortcutCancel].X);
    for (const ButtonPlace& p : places)
      if (p.Id && p.Id != 1000 + ShortcutCancel && width >= 6 + W) {
        EXPECT_LE(p.X + W - 1, width) << width;
      }
  }
}

class ShortcutBar : public FrameTest {};
// The test frame itself is not shown: the button's own style tells.
bool Shown(HWND b) { return (GetWindowLongA(b, GWL_STYLE) & WS_VISIBLE) != 0; }

TEST_F(ShortcutBar, GridButtonsKeepNoSizeAndOnlyTheCurrentOneIsShown) {
  for (int grid : {0, 1}) {
    ToolState.CurrentGrid = grid;
    HorzShCutLayout(ShellWindows.ShortcutBar, 800, 1);
    EXPECT_EQ(grid == 0, Shown(OwnButtonHandles.Shortcut[ShortcutGrid1]));
    EXPECT_EQ(grid == 1, Shown(OwnButtonHandles.Shortcut[ShortcutGrid2]));
    for (int b : {ShortcutGrid1, ShortcutGrid2, ShortcutNormalView}) {
      RECT r;
      GetWindowRect(OwnButtonHandles.Shortcut[b], &r);
      EXPECT_EQ(0, r.right - r.left);
      EXPECT_EQ(0, r.bottom - r.top);
    }
  }
  EXPECT_FALSE(Shown(OwnButtonHandles.Shortcut[ShortcutEmptyPlace]));
  EXPECT_TRUE(Shown(OwnButtonHandles.Shortcut[ShortcutNormalView]));
  // The bar's buttons stand where the layout puts them.
  RECT client;
  GetClientRect(ShellWindows.ShortcutBar, &client);
  ButtonPlace places[ShortcutButtonCount];
  ShortcutBarPlaces(client.right, ShortcutButtonSize.cx, ShortcutButtonSize.cy, places, nullptr);
  SendMessageA(ShellWindows.ShortcutBar, WM_SIZE, 0, 0);
  RECT r;
  GetWindowRect(OwnButtonHandles.Shortcut[ShortcutCancel], &r);
  MapWindowPoints(nullptr, ShellWindows.ShortcutBar, (POINT*)&r, 2);
  EXPECT_EQ(places[ShortcutCancel].X, r.left);
  EXPECT_EQ(places[ShortcutCancel].Y, r.top);
}

TEST_F(ShortcutBar, TheFrameMakesTheBarAsHighAsItsOwnLayoutNeeds) {
  // The frame widths around every width at which the bar gains a row.
  std::vector<int> widths;
  const int margin = PaletteWidth - 2 * BorderWidth + 1;   // frame width - bar width
  ButtonPlace places[ShortcutButtonCount];
  for (int bar = 300; bar < 1300; ++bar)
    if (ShortcutBarPlaces(bar, ShortcutButtonSize.cx, ShortcutButtonSize.cy, places, nullptr) !=
        ShortcutBarPlaces(bar + 1, ShortcutButtonSize.cx, ShortcutButtonSize.cy, places, nullptr))
      for (int w : {bar, bar + 1}) widths.push_back(w + margin);
  ASSERT_GE(widths.size(), 4u);
  for (int width : widths) {
    SendMessageA(Frame, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, 600));
    RECT bar;
    GetClientRect(ShellWindows.ShortcutBar, &bar);
    const int rows = ShortcutBarPlaces(bar.right, ShortcutButtonSize.cx, ShortcutButtonSize.cy, places, nullptr);
    ASSERT_EQ(rows, ShortcutRows) << width;
    ASSERT_EQ(rows * (ShortcutButtonSize.cy + 2) + 1, bar.bottom) << width;
  }
}

TEST_F(ShortcutBar, TogglesStartFromTheToolState) {
  ToolState.MicroMode = ToolState.RulerShown = ToolState.GridShown = 1;
  ToolState.CurrentGrid = 1;
  ToolState.AutoChemFlags = 2;
  HWND bar = CreateWindowA("QorvantaHorzShCutWClass", nullptr, WS_CHILD, 0, 0, 0, 0, Frame, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  const HWND* s = OwnButtonHandles.Shortcut;
  EXPECT_EQ(1, OwnButtonState(s[ShortcutMicro]));
  EXPECT_EQ(1, OwnButtonState(s[ShortcutRuler]));
  EXPECT_EQ(1, OwnButtonState(s[ShortcutGrid2]));
  EXPECT_EQ(0, OwnButtonState(s[ShortcutGrid1]));
  EXPECT_EQ(0, OwnButtonState(s[ShortcutQuick]));
  EXPECT_EQ(3, OwnButtonState(s[ShortcutAutoChem]));
  DestroyWindow(bar);
}

TEST_F(ShortcutBar, TheCompassKeepsItsDistanceWhenTheBarChangesRows) {
  CompassOffsetY = 100;
  ShortcutLastRowY = -1;
  HorzShCutLayout(ShellWindows.ShortcutBar, 800, 0);   // two rows
  EXPECT_EQ(100, CompassOffsetY);
  HorzShCutLayout(ShellWindows.ShortcutBar, 1600, 0);   // one row less
  EXPECT_EQ(100 - (ShortcutButtonSize.cy + 2), CompassOffsetY);
  HorzShCutLayout(ShellWindows.ShortcutBar, 1600, 1);
  EXPECT_EQ(100 - (ShortcutButtonSize.cy + 2), CompassOffsetY);
  HorzShCutLayout(ShellWindows.ShortcutBar, 800, 1);
  EXPECT_EQ(100, CompassOffsetY);
  CompassOffsetY = 0;
}

}  // namespace
