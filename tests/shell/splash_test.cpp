// The splash: the canvas's first paint in a program started without a drawing shows the about box
// with the program's title and description, without its OK button, until it ends by itself.
#include "tests/shell/frame_fixture.h"
#include "tests/shell/scripted_dialogs.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/string_ids.h"
#include <string>

namespace {

class Splash : public FrameTest {
 protected:
  void SetUp() override {
    active_ = AppActive;
    countdown_ = SplashCountdown;   // as before the frame, which starts the countdown
    FrameTest::SetUp();
    AppActive = 1;   // the canvas paints the drawing, and the splash first, in the active program
  }
  void TearDown() override {
    UiFake.DialogDriver = nullptr;
    FrameTest::TearDown();
    AppActive = active_;
    SplashCountdown = countdown_;
  }
  uint16_t active_ = 0, countdown_ = 0;
};

TEST_F(Splash, TheFirstPaintShowsTheAboutBoxWithTheTitleAndWithoutOk) {
  std::string caption, description;
  bool ok_shown = true;
  DialogScriptsInstall({{"ABOUT", [&](HWND box) {
                           char text[200] = "";
                           GetWindowTextA(box, text, sizeof text);
                           caption = text;
                           GetDlgItemTextA(box, 202, text, sizeof text);   // the description's line
                           description = text;
                           ok_shown = IsWindowVisible(GetDlgItem(box, IDOK)) != 0;
                         }}});
  ASSERT_NE(SplashCountdown, 0);
  ShowWindow(Frame, SW_SHOWNOACTIVATE);
  UpdateWindow(ShellWindows.Canvas);
  ASSERT_EQ(UiFake.Dialogs, std::vector<std::string>{"ABOUT"});
  char title[StringLimit + 1] = "";
  StringLoad(TitleStringId, title);
  EXPECT_EQ(caption, title);
  EXPECT_FALSE(description.empty());
  EXPECT_FALSE(ok_shown);
  EXPECT_EQ(SplashCountdown, 0) << "the splash shows once";
}

}  // namespace
