// Einstellungen > Verzeichnisse as the user meets it: the dialog stands centred on the canvas, the
// pointer over it shows its hint in the info line, and its Hilfe button asks for the help of the
// dialog, which here tells that the help file is missing.
#include "tests/shell/frame_fixture.h"
#include "tests/shell/scripted_dialogs.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/string_ids.h"
#include "files/setup_dialog.h"
#include "shell/info_line.h"
#include <string>

namespace {

class DirectoriesDialog : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ShowWindow(Frame, SW_SHOWNOACTIVATE);
  }
  void TearDown() override {
    UiFake.DialogDriver = nullptr;
    FrameTest::TearDown();
  }
};

TEST_F(DirectoriesDialog, ItStandsCentredShowsItsHintAndAsksForItsHelp) {
  RECT place = {};
  int32_t hint = 0;
  size_t boxes = 0;
  DialogScriptsInstall({{"SETUP", [&](HWND dialog) {
                           GetWindowRect(dialog, &place);
                           SendMessageA(dialog, WM_SETCURSOR, (WPARAM)dialog, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
                           hint = InfoMessageCurrent;
                           UiFake.Boxes.clear();
                           DlgPress(dialog, SetupHelpButton);
                           boxes = UiFake.Boxes.size();
                           DlgPress(dialog, IDCANCEL);
                         }}});
  SendMessageA(Frame, WM_COMMAND, CmdDirectories, 0);
  ASSERT_EQ(UiFake.Dialogs, std::vector<std::string>{"SETUP"});
  RECT canvas;
  GetWindowRect(ShellWindows.Canvas, &canvas);
  EXPECT_NEAR(place.left + place.right, canvas.left + canvas.right, 3);
  EXPECT_NEAR(place.top + place.bottom, canvas.top + canvas.bottom, 3);
  EXPECT_EQ(hint, SetupCaptionStringId);
  ASSERT_EQ(boxes, 1u);
  EXPECT_NE(UiFake.Boxes[0].Text.find(".HLP"), std::string::npos) << UiFake.Boxes[0].Text;
}

}  // namespace
