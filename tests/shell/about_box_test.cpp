// The about box from the menu and as the start-up splash, on its real template.
#include <gtest/gtest.h>
#include <string>
#include "core/app_state.h"
#include "core/seams.h"
#include "shell/dialogs/about_box.h"
#include "tests/shell/dialog_driver.h"
#include "tests/shell/shell_fixture.h"

namespace {

// Drives the about dialog in its two roles: a splash that timer ticks and pointer moves bring to
// an end, and a menu box that ignores both. Each test installs a script that works on the open
// dialog and stores what it sees in locals, which are checked once DialogRun or AboutBoxShow has
// returned. Ticks sends the timer messages directly, so the tests need not wait for real time.
// SplashCountdown and AboutFromMenu are globals, so TearDown clears them together with the driver.
class AboutTest : public ShellTest {
 protected:
  void TearDown() override {
    UiFake.DialogDriver = nullptr;
    SplashCountdown = 0;
    AboutFromMenu = 0;
    ShellTest::TearDown();
  }
  static void Ticks(HWND d, int n) {
    for (int i = 0; i < n; ++i) SendMessageA(d, WM_TIMER, AboutTimer, 0);
  }
  static std::string Caption(HWND d) {
    char text[200] = "";
    GetWindowTextA(d, text, sizeof text);
    return text;
  }
};

TEST_F(AboutTest, TheSplashClosesOnTheEleventhTickWithTheTitleAndNoOkButton) {
  SplashCountdown = 5;
  bool open_after_ten = false, ok_shown = true;
  std::string caption, description, author;
  DialogScriptSet([&](HWND d) {
    caption = Caption(d);
    ok_shown = IsWindowVisible(GetDlgItem(d, IDOK)) != FALSE;
    description = DlgText(d, 202);
    author = DlgText(d, 203);
    Ticks(d, 10);
    // Read between the tenth and the eleventh tick, which pins the closing to exactly the
    // eleventh.
    open_after_ten = IsWindowVisible(d) != FALSE;
    Ticks(d, 1);
  });
  DialogRun("ABOUT", nullptr, AboutDlgProc, 0);
  EXPECT_EQ("Qorvanta_3", caption);
  EXPECT_FALSE(ok_shown);
  EXPECT_EQ("Chemisches Zeichenprogramm", description);
  EXPECT_EQ("Qorvanta Entwicklung", author) << "the author line names no person";
  EXPECT_TRUE(open_after_ten);
  EXPECT_EQ(0, SplashCountdown);
}

TEST_F(AboutTest, FourPointerMovesCloseTheSplashAtTheNextTick) {
  SplashCountdown = 5;
  bool open_after_moves = false;
  int result = 0;
  DialogScriptSet([&](HWND d) {
    Ticks(d, 2);
    for (int i = 0; i < 6; ++i) SendMessageA(d, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    // The moves alone must leave the box open; the single tick after them closes it.
    open_after_moves = IsWindowVisible(d) != FALSE;
    Ticks(d, 1);
  });
  result = (int)DialogRun("ABOUT", nullptr, AboutDlgProc, 0);
  EXPECT_TRUE(open_after_moves);
  EXPECT_EQ(1, result);
  EXPECT_EQ(0, SplashCountdown);
}

TEST_F(AboutTest, FromTheMenuOnlyOkOrEscapeCloseTheBoxAndTheLogoIsDrawn) {
  SplashCountdown = 0;
  bool open_after_ticks = false;
  int logo_pixels = 0;
  std::string caption;
  DialogScriptSet([&](HWND d) {
    caption = Caption(d);
    Ticks(d, 30);
    for (int i = 0; i < 6; ++i) SendMessageA(d, WM_MOUSEMOVE, 0, 0);
    open_after_ticks = IsWindowVisible(d) != FALSE;
    // A click must not close the box either: the logo is read from the open window afterwards.
    SendMessageA(d, WM_LBUTTONDOWN, 0, 0);
    HWND frame = GetDlgItem(d, AboutLogoFrame);
    RECT r;
    GetClientRect(frame, &r);
    HDC dc = GetDC(frame);
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x) logo_pixels += GetPixel(dc, x, y) != RGB(255, 255, 255);
    ReleaseDC(frame, dc);
    // IDCANCEL is the command a dialog gets for Escape.
    DlgClick(d, IDCANCEL);
  });
  AboutBoxShow(nullptr);
  // The literal is split because a hex escape takes in every hex digit that follows, and the b and
  // e of "ber" are hex digits.
  EXPECT_EQ("Information \xFC" "ber Qorvanta", caption);
  EXPECT_TRUE(open_after_ticks);
  EXPECT_GT(logo_pixels, 50) << "the logo bitmap fills the frame";
  EXPECT_EQ(0, AboutFromMenu);
  ASSERT_EQ(1u, UiFake.Dialogs.size());
  EXPECT_EQ("ABOUT", UiFake.Dialogs[0]);
}

}  // namespace
