// The info line's number panes, the signals, the relative-difference test and the help button's
// help.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/tool_state.h"
#include "model/parameter_sets.h"
#include "render/view.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "shell/info_line.h"
#include "shell/info_panes.h"
#include "shell/own_buttons.h"
#include "core/own_button_ids.h"
#include "core/messages.h"
#include "tests/shell/frame_fixture.h"
#include "tests/shell/pane_pixels.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/dib.h"

namespace {

// Checks the number panes, the beep signals, FRelDiffBelow and HelpOnContext. Panes 1 to 4 take
// the coordinates and the zoom; pane 5 is shared by the count and the value, and InfoCountShown
// and InfoValueShown record which of them stands there. The panes are stained red first, so red
// left over means untouched and black means text. Beeps are collected in UiFake.Beeps instead of
// being judged by ear. The last tests run on the whole frame, because they need the links that
// start-up installs.
const COLORREF Red = RGB(255, 0, 0), Grey = RGB(192, 192, 192), Black = RGB(0, 0, 0);

TEST(InfoCoordTextsTest, GridOriginUnitsAndZoom) {
  ParameterSetsInit();
  ToolStateInit();
  struct Row {
    const char* Name;
    int16_t Unit;
    int Grid;
    float Zoom;
    float Point[3];
    const char* Want[4];
  } rows[] = {
      {"10 mm above the origin", 0, 0, 1.0f, {5, -10, 2}, {"x    5.0  ", "y   10.0  ", "z    2.0  ", "f  1.00  "}},
      {"inch", 1, 0, 10.0f, {25.4f, -10, -2.54f}, {"x  1.00  ", "y  0.39  ", "z -0.10  ", "f   10.0  "}},
      {"points are shown as inch", 2, 0, 0.5f, {0, 0, 0}, {"x  0.00  ", "y  0.00  ", "z  0.00  ", "f:0.500  "}},
      {"the current grid's origin", 0, 1, 0.125f, {13, 7, 0}, {"x   10.0  ", "y   -2.0  ", "z    0.0  ", "f:0.125  "}},
      {"large values widen the field", 0, 0, 123.4f, {12345.6f, 0, 0}, {"x12345.6  ", "y    0.0  ", "z    0.0  ", "f  123.4  "}},
  };
  // The origin is subtracted and y is turned to point upwards: with grid 1, x 13 gives 13 - 3 = 10
  // and y 7 gives 5 - 7 = -2, while z is not shifted.
  GridParameters.X0Position[1] = 3.0f;
  GridParameters.Y0Position[1] = 5.0f;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    SystemParameters.Unit = row.Unit;
    ToolState.CurrentGrid = row.Grid;
    View view = {};
    view.Zoom = row.Zoom;
    char texts[4][24];
    InfoCoordTexts(row.Point, &view, texts);
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(row.Want[i], texts[i]) << i;
  }
  // There is no fixture here to undo the changed unit, grid and origins, so the globals are set
  // back for the tests that follow.
  ParameterSetsInit();
  ToolStateInit();
}

class InfoPanesTest : public InfoWindowTest {
 protected:
  void SetUp() override {
    InfoWindowTest::SetUp();
    InfoCountShown = InfoValueShown = 0;
    SystemParameters.InfoLine = 1;
    // Starts at 1 because pane 0 is the message pane, which these tests do not look at.
    for (int pane = 1; pane < InfoPaneCount; ++pane) Stain(pane);
  }
  void Stain(int pane) {
    HDC dc = GetDC(InfoPanes[pane]);
    RECT r;
    GetClientRect(InfoPanes[pane], &r);
    HBRUSH red = CreateSolidBrush(Red);
    FillRect(dc, &r, red);
    DeleteObject(red);
    ReleaseDC(InfoPanes[pane], dc);
  }
  // Pixels of the pane's inner area (one pixel in from its frame) in colour c.
  int Count(int pane, COLORREF c) {
    int n = 0;
    for (COLORREF p : PanePixels(InfoPanes[pane])) n += p == c;
    return n;
  }
};

TEST_F(InfoPanesTest, CoordinatesGoIntoFourPanesAndNothingWithTheInfoLineOff) {
  const float point[3] = {5, -10, 2};
  View view = {};
  view.Zoom = 1.0f;
  // Taken before the first call, so that the comparison at the end covers every drawing call in
  // this test; the 50 rounds make even one lost handle per call add up.
  const int gdi_free = GdiHandlesFree();
  SystemParameters.InfoLine = 0;
  InfoShowCoords(point, &view);
  InfoShowCount(7);
  InfoShowValue(1.5f, " pm", "%.2f%s", 1);
  for (int pane = 1; pane < InfoPaneCount; ++pane) EXPECT_EQ(0, Count(pane, Black)) << pane;
  // With the info line off the flags must stay 0 too, or a later clearing call would take
  // something as shown that never was.
  EXPECT_EQ(0, InfoCountShown + InfoValueShown);
  SystemParameters.InfoLine = 1;
  for (int i = 0; i < 50; ++i) InfoShowCoords(point, &view);
  for (int pane = 1; pane <= 4; ++pane) {
    EXPECT_GT(Count(pane, Black), 10) << pane;
    EXPECT_GT(Count(pane, Grey), 10) << pane;   // black on light grey
  }
  EXPECT_EQ(0, Count(5, Black));
  InfoShowCount(3);
  InfoShowValue(1.5f, " pm", "%.2f%s", 1);
  InfoShowValue(0, "", "", 0);
  // Each call makes and deletes its font and brush: nothing is left behind.
  EXPECT_EQ(gdi_free, GdiHandlesFree());
}

TEST_F(InfoPanesTest, CountAndValueClearOnlyWhatEachShowed) {
  InfoShowCount(0);   // nothing shown: nothing done
  EXPECT_GT(Count(5, Red), 100);
  // The last argument decides: 1 shows the value and sets InfoValueShown, 0 clears it.
  InfoShowValue(12.5f, "\xB0   ", "%.1f%s", 1);
  EXPECT_EQ(1, InfoValueShown);
  const int ink = Count(5, Black);
  EXPECT_GT(ink, 10);
  // InfoShowCount(0) clears only what a count has shown; InfoCountShown is still 0, so the value's
  // ink stays to the pixel.
  InfoShowCount(0);   // the value stays
  EXPECT_EQ(ink, Count(5, Black));
  InfoShowValue(0, "", "%.1f%s", 0);
  EXPECT_EQ(0, InfoValueShown);
  EXPECT_EQ(0, Count(5, Black));
  // Neither black nor red is left: clearing fills the inner area instead of just removing the
  // text.
  EXPECT_EQ(0, Count(5, Red));
  InfoShowCount(42);
  EXPECT_EQ(1, InfoCountShown);
  EXPECT_GT(Count(5, Black), 5);
  InfoShowValue(0, "", "%.1f%s", 0);   // the count stays
  EXPECT_GT(Count(5, Black), 5);
  InfoShowCount(0);
  EXPECT_EQ(0, Count(5, Black));
  EXPECT_EQ(0, InfoCountShown);
}

TEST_F(InfoPanesTest, SnapsBeepOncePerCanvasMessage) {
  SystemParameters.Beep = 1;
  SignalBeepOnceClear();
  SignalBeep(SignalSnapHandle);
  SignalBeep(SignalSnapHandle);
  // Both snap kinds share one flag, so the grid snap is silent after a handle snap: three calls,
  // one beep.
  SignalBeep(SignalSnapGrid);
  ASSERT_EQ(1u, UiFake.Beeps.size());
  EXPECT_EQ(std::make_pair(1776ul, 16ul), UiFake.Beeps[0]);
  SignalBeepOnceClear();   // the next canvas message
  SignalBeep(SignalSnapGrid);
  SignalBeep(SignalTick);
  SignalBeep(SignalTick);   // ticks are never held back
  // A kind outside 0 to 3 still beeps, with the pair 100, 50 checked below as the fifth entry.
  SignalBeep(-4);
  ASSERT_EQ(5u, UiFake.Beeps.size());
  EXPECT_EQ(std::make_pair(2368ul, 20ul), UiFake.Beeps[1]);
  EXPECT_EQ(std::make_pair(500ul, 3ul), UiFake.Beeps[2]);
  EXPECT_EQ(std::make_pair(100ul, 50ul), UiFake.Beeps[4]);
  SystemParameters.Beep = 0;
  // The flag is cleared so that the silence below comes from the Beep switch alone and not from a
  // snap already sounded.
  SignalBeepOnceClear();
  for (int kind : {0, 1, 2, 3}) SignalBeep(kind);
  EXPECT_EQ(5u, UiFake.Beeps.size());
  SystemParameters.Beep = 1;
}

// The difference is divided by the size of b: 0.05 / 1.05 is about 0.048 and below 0.1, 1 / 2 is
// 0.5 and not. A b of 0 does not divide by zero: 5 against 0 gives a huge quotient, 0 against 0
// gives 0.
TEST(FRelDiffBelowTest, Quotients) {
  EXPECT_EQ(1, FRelDiffBelow(1.0f, 1.05f, 0.1f));
  EXPECT_EQ(0, FRelDiffBelow(1.0f, 2.0f, 0.1f));
  EXPECT_EQ(0, FRelDiffBelow(5.0f, 0.0f, 0.1f));   // about five million
  EXPECT_EQ(1, FRelDiffBelow(2.0f, 1.9f, 0.1f));   // relative to b, either way
  EXPECT_EQ(1, FRelDiffBelow(0.0f, 0.0f, 0.1f));
}

class HelpButton : public FrameTest {};

// The canvas and the other layers below reach the buttons and the panes through the links that
// start-up installs; the canvas clears the signals' once-flag at each message it handles.
TEST_F(HelpButton, TheLayersBelowReachTheButtonsAndTheInfoLine) {
  ShortcutClick(ShortcutZoomBox);
  EXPECT_EQ(1, ToolState.ZoomBoxMode);
  EXPECT_EQ(1, OwnButtonState(OwnButtonHandles.Shortcut[ShortcutZoomBox]));
  ShortcutRelease(ShortcutZoomBox);
  EXPECT_EQ(0, OwnButtonState(OwnButtonHandles.Shortcut[ShortcutZoomBox]));
  SystemParameters.Beep = 1;
  InfoLineSignalOnceClear();
  InfoLineSignal(SignalSnapHandle);
  InfoLineSignal(SignalSnapHandle);
  EXPECT_EQ(1u, UiFake.Beeps.size());
  // SendMessageA returns only after the canvas has handled the move, so the once-flag is clear by
  // the next line; otherwise the grid snap would be held back by the handle snap before it.
  SendMessageA(ShellWindows.Canvas, WM_MOUSEMOVE, 0, MAKELPARAM(50, 50));
  InfoLineSignal(SignalSnapGrid);
  EXPECT_EQ(2u, UiFake.Beeps.size());
  SystemParameters.Beep = 0;
  // A tick is used because the once-flag never holds it back, so only the switch can keep it
  // silent.
  InfoLineSignal(SignalTick);
  EXPECT_EQ(2u, UiFake.Beeps.size());   // the shell's Beep switch holds
  EXPECT_EQ(InfoLineLinks.Coords, &InfoShowCoords);
  EXPECT_EQ(InfoLineLinks.Count, &InfoShowCount);
}

TEST_F(HelpButton, OpensHelpOnTheStringsContext) {
  HelpOnContext(1301);   // "*0016..."
  EXPECT_EQ(16, HelpContext);
  // Must stop the test here, since back() on an empty vector is undefined.
  ASSERT_FALSE(RoutedCommands.empty());
  EXPECT_EQ(CmdHelp, RoutedCommands.back().Id);
}

}  // namespace
