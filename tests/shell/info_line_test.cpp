// The info window, its panes and what the message pane shows.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "core/app_state.h"
#include "model/parameter_sets.h"
#include "shell/info_line.h"
#include "core/messages.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/dib.h"

namespace {

// Drives the info window through InfoMessage and InfoPanesLayout and judges the result mostly by
// pixels copied back from the window. A test stains the message pane red, makes its call and looks
// again: red left at pixel 1,1 means nothing was drawn, light grey means the pane was filled anew,
// and black means text. The ids 480 and 481 are loaded from FakeStrings, which also counts the
// loads. InfoMessageCurrent and InfoMessagePrevious carry over from call to call, so they must be
// zero before a sequence starts.
const COLORREF Stain = RGB(255, 0, 0);
const COLORREF LightGrey = RGB(192, 192, 192);

class InfoLine : public InfoWindowTest {
 protected:
  void SetUp() override {
    InfoWindowTest::SetUp();
    InfoMessageCurrent = InfoMessagePrevious = 0;
    // The star and four digits are the help number: showing 480 sets HelpContext to 77, and only
    // the words behind them are drawn.
    FakeStrings.Texts[480] = "*0077Linienbreite w\xE4hlen";
    FakeStrings.Texts[481] = "*0078Linienfarbe w\xE4hlen";
  }
  // The message pane's client area as it is on the screen.
  void PaneCapture(TestDib& dib) {
    // The DC belongs to the child window, so 0,0 is the pane's own corner; a dib smaller than the
    // pane takes just its top left part.
    HDC dc = GetDC(InfoPanes[InfoPaneMessage]);
    BitBlt(dib.Dc, 0, 0, dib.Width, dib.Height, dc, 0, 0, SRCCOPY);
    ReleaseDC(InfoPanes[InfoPaneMessage], dc);
  }
  void PaneStain() {
    // Painting through GetDC invalidates nothing, so no WM_PAINT follows from it and the stain
    // stays until the code under test draws over it.
    HDC dc = GetDC(InfoPanes[InfoPaneMessage]);
    RECT r;
    GetClientRect(InfoPanes[InfoPaneMessage], &r);
    HBRUSH red = CreateSolidBrush(Stain);
    FillRect(dc, &r, red);
    DeleteObject(red);
    ReleaseDC(InfoPanes[InfoPaneMessage], dc);
  }
};

TEST_F(InfoLine, PanesAreLaidOutFromTheRight) {
  struct Row {
    int Width;
    int X[InfoPaneCount];
    int MessageWidth;
  } rows[] = {
      {400, {4, 148, 211, 274, 337, 82}, 71},
      {640, {4, 388, 451, 514, 577, 322}, 311},
      {1024, {4, 772, 835, 898, 961, 706}, 695},
  };
  // The four right panes stand 63 apart, 60 wide with a gap of 3, the last one at Width - 63: at
  // 400 that gives 337, 274, 211 and 148. Pane 5 stands 66 before pane 1, at 82. The message pane
  // gets the rest, from 4 to 7 before pane 5: 82 - 7 - 4 = 71.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Width);
    RECT panes[InfoPaneCount];
    InfoPanesLayout(row.Width, 30, panes);
    for (int i = 0; i < InfoPaneCount; ++i) {
      EXPECT_EQ(row.X[i], panes[i].left) << "pane " << i;
      EXPECT_EQ(4, panes[i].top);
      EXPECT_EQ(23, panes[i].bottom - panes[i].top);
      if (i != InfoPaneMessage) {
        EXPECT_EQ(60, panes[i].right - panes[i].left);
      }
    }
    EXPECT_EQ(row.MessageWidth, panes[InfoPaneMessage].right - panes[InfoPaneMessage].left);
  }
  // The real window follows its size: six visible child panes where the layout puts them.
  SetWindowPos(Info, nullptr, 0, 0, 400, 26, SWP_NOMOVE | SWP_NOZORDER);
  RECT info_rect;
  GetWindowRect(Info, &info_rect);
  const int left[InfoPaneCount] = {4, 148, 211, 274, 337, 82};
  for (int i = 0; i < InfoPaneCount; ++i) {
    ASSERT_TRUE(IsWindowVisible(InfoPanes[i]));
    RECT r;
    GetWindowRect(InfoPanes[i], &r);
    EXPECT_EQ(left[i], r.left - info_rect.left);
    // The pane height is the window height less 7: 23 at a height of 30 above, 19 at 26 here.
    EXPECT_EQ(19, r.bottom - r.top);
  }
}

TEST_F(InfoLine, PaintShowsTheStripAndSunkenPanes) {
  SetWindowPos(Info, nullptr, 0, 0, 400, 30, SWP_NOMOVE | SWP_NOZORDER);
  UpdateWindow(Info);
  // RDW_UPDATENOW with RDW_ALLCHILDREN paints the window and its panes before the call returns;
  // without it the copy below could read the strip before it is painted.
  RedrawWindow(Info, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  TestDib strip(400, 30);
  HDC dc = GetDC(Info);
  BitBlt(strip.Dc, 0, 0, 400, 30, dc, 0, 0, SRCCOPY);
  ReleaseDC(Info, dc);
  strip.SaveBmp(ArtefactPath("info_line_strip.bmp"));
  EXPECT_EQ(RGB(255, 255, 255), strip.Pixel(200, 0));      // the white top edge
  EXPECT_EQ(LightGrey, strip.Pixel(2, 15));
  // Pane 1 at x 148: grey left and top, white right and bottom.
  EXPECT_EQ(RGB(128, 128, 128), strip.Pixel(148, 10));
  EXPECT_EQ(RGB(128, 128, 128), strip.Pixel(170, 4));
  // The pane is 60 wide and 23 high from 148,4, so its last column is 148 + 59 and its last row 4
  // + 22.
  EXPECT_EQ(RGB(255, 255, 255), strip.Pixel(148 + 59, 10));
  EXPECT_EQ(RGB(255, 255, 255), strip.Pixel(170, 4 + 22));
}

// One call of InfoMessage and what the pane shows after it: Drawn = the pane was filled again,
// Text = a text stands in it.
struct Step {
  // Either a string id or one of the special values 0, InfoClear, InfoRepaint and InfoPrevious.
  int32_t Id;
  bool Drawn;
  bool Text;
};

TEST_F(InfoLine, MessagePaneDrawsOnlyWhatChanged) {
  // A repeated id draws nothing. A single 0 leaves the text standing and only a second 0 in a row
  // clears it, while InfoClear clears at once. InfoRepaint draws even though the id is unchanged.
  const std::vector<std::vector<Step>> sequences = {
      {{480, true, true}, {480, false, true}, {481, true, true}},
      {{480, true, true}, {0, false, true}, {0, true, false}, {0, false, false}},
      {{InfoClear, true, false}, {InfoClear, false, false}, {480, true, true}, {InfoClear, true, false}},
      {{480, true, true}, {481, true, true}, {InfoRepaint, true, true}, {InfoPrevious, true, true}},
  };
  TestDib pane(60, 19);
  for (size_t s = 0; s < sequences.size(); ++s) {
    InfoMessage(InfoClear);
    InfoMessage(0);
    // Zeroed after the two clearing calls, so that the first step of a sequence is never taken for
    // a repeat of what the sequence before it left, such as the InfoClear that opens the third.
    InfoMessageCurrent = InfoMessagePrevious = 0;
    for (size_t k = 0; k < sequences[s].size(); ++k) {
      const Step& step = sequences[s][k];
      SCOPED_TRACE(testing::Message() << "sequence " << s << " step " << k << " id " << step.Id);
      PaneStain();
      InfoMessage(step.Id);
      PaneCapture(pane);
      // Pixel 1,1 lies inside the frame but before the text, which starts at 4,2, so it shows the
      // background whatever the message is.
      EXPECT_EQ(step.Drawn, pane.Pixel(1, 1) == LightGrey);
      if (step.Drawn) {
        EXPECT_EQ(step.Text, pane.Count(RGB(0, 0, 0)) > 0);
      }
    }
  }
}

TEST_F(InfoLine, PreviousMessageComesBackAsItWas) {
  TestDib first(60, 19), again(60, 19);
  InfoMessage(480);
  PaneCapture(first);
  InfoMessage(481);
  InfoMessage(InfoPrevious);
  PaneCapture(again);
  // The dibs hold four bytes per pixel, so this compares the whole 60 by 19 area, text and
  // background alike.
  EXPECT_EQ(0, memcmp(first.Bits, again.Bits, 60 * 19 * 4));
  EXPECT_EQ(480, InfoMessageCurrent);
  // InfoPrevious exchanges the two ids, so 481 is now the one to go back to.
  EXPECT_EQ(481, InfoMessagePrevious);
}

TEST_F(InfoLine, MessageTakesItsHelpContext) {
  InfoMessage(480);
  EXPECT_EQ(77, HelpContext);
  InfoMessage(481);
  EXPECT_EQ(78, HelpContext);
  InfoMessage(481);                   // repeated: not even loaded
  EXPECT_EQ(1, FakeStrings.Reads[481]);
}

// The canvas and the renderer, below the shell, reach the pane through the hook start-up fills in.
TEST_F(InfoLine, LowerLayersReachThePaneThroughTheirHook) {
  InfoLineMessage(480);
  EXPECT_EQ(480, InfoMessageCurrent);
  EXPECT_EQ(77, HelpContext);
}

TEST_F(InfoLine, InfoIdsPutTheIdInFrontAndRedrawEveryTime) {
  SetWindowPos(Info, nullptr, 0, 0, 640, 30, SWP_NOMOVE | SWP_NOZORDER);
  ShowInfoIds = 1;
  // At a window of 640 by 30 the message pane is 311 by 23, as in the layout test.
  TestDib pane(311, 23), expected(311, 23, LightGrey);
  InfoMessage(480);
  // Staining between two calls with the same id shows that the second one draws, which it would
  // not do with ShowInfoIds off; the two reads show that the string is loaded again as well.
  PaneStain();
  InfoMessage(480);
  PaneCapture(pane);
  EXPECT_EQ(LightGrey, pane.Pixel(1, 1));
  EXPECT_EQ(2, FakeStrings.Reads[480]);
  // The same text drawn by hand: "(480) " in front.
  HFONT font = CreateFontA(SystemParameters.FontSize, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, SystemParameters.FontName);
  HGDIOBJ old = SelectObject(expected.Dc, font);
  SetBkMode(expected.Dc, TRANSPARENT);
  const char text[] = "(480) Linienbreite w\xE4hlen";
  TextOutA(expected.Dc, 4, 2, text, (int)strlen(text));
  // The font must be out of the DC before DeleteObject, which fails on an object that is still
  // selected.
  SelectObject(expected.Dc, old);
  DeleteObject(font);
  // The outermost pixels are left out because the pane has its sunken frame there and the expected
  // picture has none.
  for (int y = 1; y < 22; ++y)
    for (int x = 1; x < 310; ++x) ASSERT_EQ(expected.Pixel(x, y), pane.Pixel(x, y)) << x << "," << y;
}

// In test mode with the info ids on, the help number of each new message also shows at the top
// left of the screen, as ".77.".
TEST_F(InfoLine, InTestModeTheInfoIdsShowEachNewHelpNumberOnTheScreen) {
  InfoMessage(480);
  BetaTestMode = 1;
  InfoMessage(481);
  EXPECT_TRUE(UiFake.ScreenTexts.empty()) << "test mode without the info ids";
  ShowInfoIds = 1;
  InfoMessage(480);
  InfoMessage(481);
  const std::vector<std::pair<int, std::string>> shown = {{0, ".77.    "}, {0, ".78.    "}};
  EXPECT_EQ(shown, UiFake.ScreenTexts);
}

TEST_F(InfoLine, SwitchedOffInfoLineShowsNothingAndKeepsTheHelpContext) {
  SystemParameters.InfoLine = 0;
  // A value that no test string carries, so that any change by InfoMessage would be seen.
  HelpContext = 5;
  TestDib pane(60, 19);
  PaneStain();
  InfoMessage(480);
  PaneCapture(pane);
  EXPECT_EQ(Stain, pane.Pixel(1, 1));
  EXPECT_EQ(5, HelpContext);
  EXPECT_EQ(0, InfoMessageCurrent);
}

TEST_F(InfoLine, ControlHintNamesOnlyItsControl) {
  HWND dialog = TestWindowCreate(100, 100, 200, 100);
  // For a child window the menu argument is its control id, here 1040. DlgControlHint compares
  // that id with the one it is given: 1041 returns 0 and leaves the message alone, 1040 returns 1
  // and shows it.
  HWND edit = CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, dialog, (HMENU)1040, nullptr, nullptr);
  EXPECT_EQ(0, DlgControlHint(dialog, edit, 1041, 481));
  EXPECT_EQ(0, InfoMessageCurrent);
  EXPECT_EQ(1, DlgControlHint(dialog, edit, 1040, 480));
  EXPECT_EQ(480, InfoMessageCurrent);
  InfoHint(dialog, InfoClear);
  EXPECT_EQ(InfoClear, InfoMessageCurrent);
  DestroyWindow(dialog);
}

}  // namespace
