// The text-variable editor on its real template: loading and saving through its file dialog, Neu,
// Tab, OK and Cancel.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "core/memory.h"
#include "files/document_state.h"
#include "files/paths.h"
#include "files/substitution_file.h"
#include "render/labels.h"
#include "shell/dialogs/subst_edit.h"
#include "tests/files/temp_folder.h"
#include "tests/shell/dialog_driver.h"
#include "tests/shell/shell_fixture.h"

namespace {

// Each test stores a script with DialogScriptSet, then runs SubstitutionEditDialog, whose result
// and side effects are checked after it returns. The script works the controls from inside the
// dialog and copies out what it sees, since the window is gone by the time of the checks. File
// choices come from ChosenDirectory and ChosenName through FileDialogAnswer, so a script must set
// ChosenName before it clicks Load or Save. The table, the file name and the dialog hook are
// globals, which the fixture resets around each test.
std::string ChosenDirectory, ChosenName;
int FileDialogAnswer(HWND, int, char* directory, char* name) {
  // An empty name returns 0 and leaves both buffers untouched.
  if (ChosenName.empty()) return 0;
  lstrcpynA(directory, ChosenDirectory.c_str(), MAX_PATH);
  lstrcpynA(name, ChosenName.c_str(), MAX_PATH);
  return 1;
}

class SubstEditTest : public ShellTest {
 protected:
  TempFolder Folder;
  int (*SavedDialog)(HWND, int, char*, char*) = nullptr;
  void SetUp() override {
    ShellTest::SetUp();
    SavedDialog = SubstFileDialogRun;
    SubstFileDialogRun = FileDialogAnswer;
    ChosenDirectory = Folder.Path();
    ChosenName.clear();
    FileKinds[KindSubstitution].Name[0] = 0;
    SubstTableSet("", 0);
  }
  // The handle is freed before the table is zeroed, so no freed handle stays behind in the global
  // for the next test.
  void TearDown() override {
    SubstFileDialogRun = SavedDialog;
    UiFake.DialogDriver = nullptr;
    if (SubstitutionTable.Handle) GlobalFree(SubstitutionTable.Handle);
    SubstitutionTable = {};
    ShellTest::TearDown();
  }
  static std::string Table() {
    char text[1000];
    SubstTableText(text, sizeof text);
    return text;
  }
};

// The escapes fix the bytes whatever the source encoding; \x84 and \x93 are typographic quotes in
// Windows-1252, distinct from the plain quotes around the value.
const std::string Umlauts = "$Ort$ \"M\xFCnchen\"\r\n$Wer$ \"B\xE4r \x84gro\xDF\x93\"\r\n";

TEST_F(SubstEditTest, AFileWithUmlautsLoadsShowsAndSavesUnchanged) {
  Folder.Write("orte.sub", Umlauts);
  std::string shown, caption;
  DialogScriptSet([&](HWND d) {
    ChosenName = "orte.sub";
    DlgClick(d, SubstLoad);
    shown = DlgText(d, SubstField);
    char text[200];
    GetWindowTextA(d, text, sizeof text);
    caption = text;
    // A new name makes the save create a file, so no overwrite question comes up and the box list
    // stays empty.
    ChosenName = "kopie.sub";
    DlgClick(d, SubstSave);
    DlgClick(d, IDOK);
  });
  EXPECT_EQ(1, SubstitutionEditDialog(nullptr));
  EXPECT_EQ(Umlauts, shown);
  EXPECT_NE(std::string::npos, caption.find("orte.sub"));
  EXPECT_EQ(Umlauts, Table());
  EXPECT_EQ(Umlauts, TempFolder::Read(Folder.File("kopie.sub")));
  EXPECT_STREQ("kopie.sub", FileKinds[KindSubstitution].Name);
  EXPECT_STREQ(Folder.Path().c_str(), Paths.SubstPath);
  EXPECT_TRUE(UiFake.Boxes.empty());
}

TEST_F(SubstEditTest, OkRebuildsTheTableAndTabBreaksTheLine) {
  DialogScriptSet([&](HWND d) {
    DlgType(d, SubstField, "$A$ \"x\"");
    // The text has 7 characters, so this puts the caret at its end; the line break adds 2, giving
    // the length 9 checked below.
    SendDlgItemMessageA(d, SubstField, EM_SETSEL, 7, 7);
    SendMessageA(d, WM_NEXTDLGCTL, 0, 0);   // Tab
    DlgClick(d, IDOK);
  });
  EXPECT_EQ(1, SubstitutionEditDialog(nullptr));
  EXPECT_EQ("$A$ \"x\"\r\n", Table());
  EXPECT_EQ(9, SubstitutionTable.Length);
  DialogScriptSet([&](HWND d) {
    DlgType(d, SubstField, "");
    DlgClick(d, IDOK);
  });
  EXPECT_EQ(1, SubstitutionEditDialog(nullptr));
  EXPECT_EQ(0, SubstitutionTable.Length) << "an empty field leaves an empty table";
}

TEST_F(SubstEditTest, NeuYesThenCancelLeavesAnEmptyTableOfLengthZero) {
  SubstTableSet("$A$ \"x\"", 7);
  lstrcpynA(FileKinds[KindSubstitution].Name, "alt.sub", FileTextLength);
  // The answers are used in order: the first Neu is refused and keeps the text, the second is
  // confirmed and clears it.
  UiFake.Answers = {IDNO, IDYES};
  std::string after_no, after_yes;
  DialogScriptSet([&](HWND d) {
    DlgClick(d, SubstNew);
    after_no = DlgText(d, SubstField);
    DlgClick(d, SubstNew);
    after_yes = DlgText(d, SubstField);
    DlgClick(d, IDCANCEL);
  });
  // Cancel returns 0, yet the table and file name are expected empty: a confirmed Neu is not
  // undone by Cancel.
  EXPECT_EQ(0, SubstitutionEditDialog(nullptr));
  ASSERT_EQ(2u, UiFake.Boxes.size());
  EXPECT_EQ("Textl\xF6schen best\xE4tigen?", UiFake.Boxes[0].Text);
  EXPECT_EQ("$A$ \"x\"", after_no);
  EXPECT_EQ("", after_yes);
  EXPECT_EQ(0, SubstitutionTable.Length) << "no stale length after Neu";
  EXPECT_EQ("", Table());
  EXPECT_STREQ("", FileKinds[KindSubstitution].Name);
}

TEST_F(SubstEditTest, SavingOverAFileAsksAndNoKeepsFileAndName) {
  std::string target = Folder.Write("da.sub", "alt");
  lstrcpynA(FileKinds[KindSubstitution].Name, "vorher.sub", FileTextLength);
  UiFake.Answers = {IDNO};
  DialogScriptSet([&](HWND d) {
    DlgType(d, SubstField, "neu");
    ChosenName = "da.sub";
    DlgClick(d, SubstSave);
    DlgClick(d, IDCANCEL);
  });
  SubstitutionEditDialog(nullptr);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_NE(std::string::npos, UiFake.Boxes[0].Text.find("da.sub"));
  EXPECT_EQ("alt", TempFolder::Read(target));
  EXPECT_STREQ("vorher.sub", FileKinds[KindSubstitution].Name);
  // A file too large for the format is refused with its name; the table stays.
  Folder.Write("gross.sub", std::string(SubstFileMaxBytes + 1, 'g'));
  // The overwrite question from the first half would otherwise be counted with the load error.
  UiFake.Boxes.clear();
  SubstTableSet("$A$", 3);
  DialogScriptSet([&](HWND d) {
    ChosenName = "gross.sub";
    DlgClick(d, SubstLoad);
    DlgClick(d, IDCANCEL);
  });
  SubstitutionEditDialog(nullptr);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  // The literal is split because f is a hex digit and would be read as part of the \xD6 escape.
  EXPECT_EQ("Fehler beim \xD6" "ffnen von: gross.sub", UiFake.Boxes[0].Text);
  EXPECT_EQ("$A$", Table());
}

}  // namespace
