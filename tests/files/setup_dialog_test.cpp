// SETUP and the directory chooser, run for real and driven by messages from inside their loops.
#include "files/setup_dialog.h"
#include "core/seams.h"
#include "files/file_dialog_state.h"
#include "files/paths.h"
#include "model/parameter_sets.h"
#include "temp_folder.h"
#include "tests/support/ui_fakes.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <functional>
#include <string>

// Declared here because the chooser test hands this function back to FileDialogAnswer after
// clearing it for the real dialog.
extern int CancelFileDialog(int, const char*);
// The platform dialog as the program starts with it, put back after each test.
static BOOL (*const PlatformDialog)(OPENFILENAMEA*, int) = FileDialogRun;

namespace {

// Tests assign lambdas that capture their locals by reference. That holds because the script runs
// inside a modal call that ends before those locals go out of scope.
std::function<void(HWND)> SetupScript;

void CALLBACK SetupTimer(HWND dialog, UINT, UINT_PTR id, DWORD) {
  // Killed before the script runs, so the timer cannot fire a second time while the script is
  // handling messages.
  KillTimer(dialog, id);
  SetupScript(dialog);
  // Ends the modal loop if the script left the dialog open. A refused OK therefore makes RunSetup
  // return 0 instead of hanging the test.
  if (IsWindow(dialog)) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

INT_PTR CALLBACK ScriptedSetup(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  INT_PTR result = SetupDlgProc(dialog, message, wparam, lparam);
  // Set after SetupDlgProc has handled WM_INITDIALOG, so the script meets an initialised dialog.
  // The callback comes through the dialog's own message loop, not from within its creation.
  if (message == WM_INITDIALOG) SetTimer(dialog, 9, 50, SetupTimer);
  return result;
}

INT_PTR RunSetup() { return DialogBoxParamA(ResourceInstance(), "SETUP", nullptr, ScriptedSetup, 0); }

class SetupDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The copy must be taken before the three directories are overwritten, since TearDown puts it
    // back into the global. All three then name a folder that exists, so a script has to change
    // only the field it is about.
    kept_ = Paths;
    strcpy(Paths.GraphicPath, folder_.Path().c_str());
    strcpy(Paths.LibraryPath, folder_.Path().c_str());
    strcpy(Paths.TemplatePath, folder_.Path().c_str());
    SystemParamsChanged = 0;
  }
  void TearDown() override {
    Paths = kept_;
    SystemParamsChanged = 0;
  }
  PathsRecord kept_;
  TempFolder folder_;
};

TEST_F(SetupDialogTest, ASmallDriveLetterIsRefusedWith935AndTheFocusOnItsField) {
  HWND focus = nullptr, field = nullptr;
  SetupScript = [&](HWND dialog) {
    field = GetDlgItem(dialog, SetupTemplatesField);
    SetWindowTextA(field, "d:");
    // SendMessageA returns after the dialog has handled OK, so the focus read next is the one left
    // by the refusal. It has to be read here, before SetupTimer's IDCANCEL closes the dialog.
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    focus = GetFocus();
  };
  EXPECT_EQ(0, RunSetup());
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Ungültiges Verzeichnis", UiFake.Boxes[0].Text);
  EXPECT_EQ(field, focus);
  EXPECT_EQ(folder_.Path(), Paths.TemplatePath);
  EXPECT_EQ(0, SystemParamsChanged);
}

TEST_F(SetupDialogTest, AMissingDrawingsFolderIsCreatedAndMarksTheSettingsChanged) {
  // Two levels are missing, "Neu" and "Sub" below it, so creating just the last one would not be
  // enough.
  const std::string sub = folder_.File("Neu\\Sub");
  SetupScript = [&](HWND dialog) {
    SetDlgItemTextA(dialog, SetupDrawingsField, sub.c_str());
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  };
  EXPECT_EQ(1, RunSetup());
  EXPECT_TRUE(UiFake.Boxes.empty());
  EXPECT_TRUE(TempFolder::Exists(sub));
  EXPECT_EQ(sub, Paths.GraphicPath);
  EXPECT_EQ(1, SystemParamsChanged);
  // The inner folder goes first, because RemoveDirectoryA removes only empty directories.
  RemoveDirectoryA(sub.c_str());
  RemoveDirectoryA(folder_.File("Neu").c_str());
}

TEST_F(SetupDialogTest, UnchangedDirectoriesLeaveTheSettingsUnchanged) {
  SetupScript = [&](HWND dialog) { SendMessageA(dialog, WM_COMMAND, IDOK, 0); };
  EXPECT_EQ(1, RunSetup());
  EXPECT_EQ(0, SystemParamsChanged);
}

TEST(DriveDisplayName, ADriveChosenByItsDisplayNameBecomesItsLetter) {
  // Pairs of input and expected text. "Daten (D:)" shrinks to "D:", and a plain path stays as it
  // is. Without an opening bracket "ohne D:)" loses just its last character, while the three
  // characters "D:)" are left alone.
  const char* cases[][2] = {{"Daten (D:)", "D:"}, {"C:\\Daten", "C:\\Daten"}, {"ohne D:)", "ohne D:"}, {"D:)", "D:)"}};
  for (auto& c : cases) {
    char text[64];
    strcpy(text, c[0]);
    DriveFromDisplayName(text);
    EXPECT_STREQ(c[1], text) << c[0];
  }
}

// The chooser in the platform's real dialog.
std::function<void(HWND dialog, HWND hook)> ChooserScript;
LPOFNHOOKPROC ChooserHook;
int ChooserSelections;   // the selection changes the chooser's hook has been told of
void CALLBACK ChooserTimer(HWND hook, UINT, UINT_PTR id, DWORD) {
  KillTimer(hook, id);
  // An Explorer-style hook receives a child window of the dialog. The buttons and the list are
  // reached from its parent.
  ChooserScript(GetParent(hook), hook);
}
UINT_PTR CALLBACK ScriptedChooser(HWND hook, UINT message, WPARAM wparam, LPARAM lparam) {
  // The chooser's own hook runs first, so by the time ChooserSelections goes up it has already
  // dealt with the new selection.
  UINT_PTR result = ChooserHook(hook, message, wparam, lparam);
  if (message == WM_NOTIFY && ((const NMHDR*)lparam)->code == (UINT)CDN_SELCHANGE) ++ChooserSelections;
  if (message == WM_INITDIALOG) SetTimer(hook, 8, 300, ChooserTimer);
  return result;
}
BOOL ChooserRun(OPENFILENAMEA* r, int) {
  // Keeps the hook that came with the request, then puts ScriptedChooser in front of it, which
  // passes every message on.
  ChooserHook = r->lpfnHook;
  r->lpfnHook = ScriptedChooser;
  return GetOpenFileNameA(r);
}

TEST_F(SetupDialogTest, TheChooserRelabelsItsButtonsAndTakesTheFolderSelectedInItsList) {
  CreateDirectoryA(folder_.File("Chemie").c_str(), nullptr);
  FileDialogRun = ChooserRun;
  FileDialogAnswer = nullptr;
  std::string ok_text, cancel_text;
  // Neither outcome of the visibility check is expected to be -1, so a script that did not run
  // cannot pass for a hidden field.
  int name_shown = -1;
  bool selection_told = false;
  ChooserScript = [&](HWND dialog, HWND) {
    char text[64] = "";
    GetDlgItemTextA(dialog, IDOK, text, sizeof text);
    ok_text = text;
    GetDlgItemTextA(dialog, IDCANCEL, text, sizeof text);
    cancel_text = text;
    name_shown = IsWindowVisible(GetDlgItem(dialog, 1148));
    HWND view = FindWindowExA(dialog, nullptr, "SHELLDLL_DefView", nullptr);
    // The list sits inside the view, not directly in the dialog. The null check matters because
    // FindWindowExA with a null parent would search the desktop's children.
    HWND list = view ? FindWindowExA(view, nullptr, "SysListView32", nullptr) : nullptr;
    LVFINDINFOA find = {};
    find.flags = LVFI_STRING;
    find.psz = "Chemie";
    // Starting at -1 searches from the beginning. The result is the item index that
    // LVM_SETITEMSTATE needs below.
    int item = (int)SendMessageA(list, LVM_FINDITEMA, -1, (LPARAM)&find);
    LVITEMA state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    // Read before the selection is made, so that a notification arriving during the SendMessageA
    // call is counted too.
    const int seen = ChooserSelections;
    SendMessageA(list, LVM_SETITEMSTATE, item, (LPARAM)&state);
    // The dialog tells its hook of the new selection in its own time.
    MSG msg;
    // The script runs inside a timer callback, so the dialog's own loop stands still until it
    // returns and messages must be dispatched here. The wait ends after 10 seconds at the latest,
    // and the unsigned subtraction stays right when the tick count wraps.
    for (DWORD start = GetTickCount(); ChooserSelections == seen && GetTickCount() - start < 10000;) {
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      if (ChooserSelections == seen) MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    selection_told = ChooserSelections != seen;
    // Posted, so the script returns before the dialog closes. The relabelled button still carries
    // IDCANCEL, yet DirectoryChoose must report 1 because a folder is selected.
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);   // "&Auswählen"
  };
  char path[PathLength];
  strcpy(path, folder_.Path().c_str());
  EXPECT_EQ(1, DirectoryChoose(path));
  EXPECT_TRUE(selection_told);
  EXPECT_EQ("&Öffnen", ok_text);
  EXPECT_EQ("&Auswählen", cancel_text);
  EXPECT_EQ(0, name_shown);
  EXPECT_EQ(folder_.File("Chemie"), path);
  RemoveDirectoryA(folder_.File("Chemie").c_str());
  // Closed with nothing selected: nothing chosen, the caller keeps its text.
  ChooserScript = [&](HWND dialog, HWND) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); };
  strcpy(path, "C:\\bleibt");
  EXPECT_EQ(0, DirectoryChoose(path));
  EXPECT_STREQ("C:\\bleibt", path);
  // Both are globals that outlive this test, so later tests would otherwise open the real dialog.
  FileDialogRun = PlatformDialog;
  FileDialogAnswer = CancelFileDialog;
}

}  // namespace
