// Settings files by parameter group: which sets a load or save with a mask touches, the changed
// flags, a file that cannot be written, and the group page.
#include <gtest/gtest.h>
#include <cstring>
#include "files/document_state.h"
#include "files/settings_format.h"
#include "files/settings_groups.h"
#include "model/parameter_sets.h"
#include "tests/files/temp_folder.h"
#include "tests/support/ui_fakes.h"

namespace {

// Points the file selection at g.ini in a folder of its own and starts each test with built-in
// values and cleared changed flags. Tests save known values, change them in memory, then load:
// what returns to the saved value was taken from the file.
class SettingsGroups : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ParameterSetsInit();
    ParamsChangedClear(ParamGroupsAll);
    GridParamsChanged = 0;
    Use("g.ini");
  }
  void TearDown() override {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, FileSelection.FullPath);
    // One test leaves its file read-only, and such a file cannot be deleted with the folder. Both
    // calls need FullPath, so the selection is reset after them.
    SetFileAttributesA(FileSelection.FullPath, FILE_ATTRIBUTE_NORMAL);
    FileSelection = FileSelectionRecord{};
    ParameterSetsInit();
    ParamsChangedClear(ParamGroupsAll);
  }
  // Keeps the three parts of the selection in step; the directory ends in a backslash. No file is
  // created, so the name may be of one that does not exist yet.
  void Use(const char* name) {
    snprintf(FileSelection.Directory, sizeof FileSelection.Directory, "%s\\", folder_.Path().c_str());
    strcpy(FileSelection.FileName, name);
    strcpy(FileSelection.FullPath, folder_.File(name).c_str());
  }
  // Sets all five flags, so that a flag found at 0 afterwards was cleared by the call under test.
  static void AllChanged() {
    DrawingParamsChanged = PrintParamsChanged = SystemParamsChanged = GridParamsChanged = ImportExportParamsChanged = 1;
  }
  TempFolder folder_;
};

TEST_F(SettingsGroups, LoadTakesOnlyTheGroupsOfTheMask) {
  FontParameters.Height[0] = 5.0f;
  PrintParameters.Portrait = 1;
  GridParameters.PointDistance[0] = 4.0f;
  ASSERT_EQ(SettingsSave(ParamGroupsAll), 1);
  // Memory now differs from the file in three groups (9, 0, 6 against 5, 1, 4). After loading the
  // font group alone, only the height may go back, to 5.
  FontParameters.Height[0] = 9.0f;
  PrintParameters.Portrait = 0;
  GridParameters.PointDistance[0] = 6.0f;
  AllChanged();

  ASSERT_EQ(SettingsLoad(ParamGroupFont), 1);
  EXPECT_FLOAT_EQ(FontParameters.Height[0], 5.0f);
  EXPECT_EQ(PrintParameters.Portrait, 0);
  EXPECT_FLOAT_EQ(GridParameters.PointDistance[0], 6.0f);
  // The font group reports its changes through the drawing flag, so this one is cleared while the
  // print flag stays.
  EXPECT_EQ(DrawingParamsChanged, 0);
  EXPECT_EQ(PrintParamsChanged, 1);

  // Mask 0: no set changes, no flag is cleared.
  FontParameters.Height[0] = 9.0f;
  AllChanged();
  ASSERT_EQ(SettingsLoad(0), 1);
  EXPECT_FLOAT_EQ(FontParameters.Height[0], 9.0f);
  // Each flag is 1, so a sum of 4 means none of the four was cleared.
  EXPECT_EQ(DrawingParamsChanged + PrintParamsChanged + SystemParamsChanged + GridParamsChanged, 4);

  // A file that does not exist: 0, nothing changes.
  Use("missing.ini");
  EXPECT_EQ(SettingsLoad(ParamGroupsAll), 0);
  EXPECT_FLOAT_EQ(FontParameters.Height[0], 9.0f);
}

TEST_F(SettingsGroups, SaveWithAMaskKeepsTheOtherGroupsOfTheFile) {
  FontParameters.Height[0] = 5.0f;
  PrintParameters.Portrait = 1;
  ASSERT_EQ(SettingsSave(ParamGroupsAll), 1);
  FontParameters.Height[0] = 9.0f;
  PrintParameters.Portrait = 0;
  AllChanged();
  // The file exists by now, so saving asks first; the first save, into a new file, needed no
  // answer.
  UiFake.Answers = {IDYES};   // overwrite
  ASSERT_EQ(SettingsSave(ParamGroupPrint), 1);
  EXPECT_EQ(PrintParamsChanged, 0);
  EXPECT_EQ(DrawingParamsChanged, 1);

  // Back to built-in values, so that the checks below see what the load brought and not what
  // memory still held.
  ParameterSetsInit();
  ASSERT_EQ(SettingsLoad(ParamGroupsAll), 1);
  EXPECT_EQ(PrintParameters.Portrait, 0);           // from the save with the mask
  EXPECT_FLOAT_EQ(FontParameters.Height[0], 5.0f);  // what the file held

  // Declining the overwrite writes nothing.
  PrintParameters.Portrait = 1;
  UiFake.Answers = {IDNO};
  EXPECT_EQ(SettingsSave(ParamGroupPrint), 0);
  // A third value, neither the file's 0 nor the declined 1: reading 0 afterwards proves both that
  // the load took place and that the 1 never reached the file.
  PrintParameters.Portrait = 7;
  SettingsLoad(ParamGroupPrint);
  EXPECT_EQ(PrintParameters.Portrait, 0);
}

TEST_F(SettingsGroups, SaveIntoANewFileWritesEveryGroupButClearsOnlyTheMasksFlags) {
  Use("new.ini");
  FontParameters.Height[0] = 6.5f;
  AllChanged();
  ASSERT_EQ(SettingsSave(ParamGroupPrint), 1);
  EXPECT_EQ(PrintParamsChanged, 0);
  EXPECT_EQ(DrawingParamsChanged, 1);
  // Overwrites the height in memory, so 6.5 can only come from the file, although the mask named
  // the print group alone.
  FontParameters.Height[0] = 1.0f;
  SettingsLoad(ParamGroupFont);
  EXPECT_FLOAT_EQ(FontParameters.Height[0], 6.5f);
}

TEST_F(SettingsGroups, ASaveThatCannotWriteIsReportedAndKeepsTheFlags) {
  ASSERT_EQ(SettingsSave(ParamGroupsAll), 1);
  // Flushes the cache so that the text read next is complete and can be compared after the failed
  // save.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, FileSelection.FullPath);
  const std::string before = TempFolder::Read(FileSelection.FullPath);
  SetFileAttributesA(FileSelection.FullPath, FILE_ATTRIBUTE_READONLY);
  // Flips the value so that a save that did get through would change the file's text.
  PrintParameters.Portrait = 1 - PrintParameters.Portrait;
  AllChanged();
  UiFake.Answers = {IDYES};
  const size_t boxes = UiFake.Boxes.size();
  EXPECT_EQ(SettingsSave(ParamGroupsAll), 0);
  ASSERT_EQ(UiFake.Boxes.size(), boxes + 2);   // the overwrite question, then the error
  EXPECT_NE(UiFake.Boxes.back().Text.find("g.ini"), std::string::npos);
  EXPECT_EQ(PrintParamsChanged + DrawingParamsChanged + GridParamsChanged, 3);
  EXPECT_EQ(TempFolder::Read(FileSelection.FullPath), before);
}

TEST_F(SettingsGroups, GroupPageStartsFullAndCancelKeepsTheMask) {
  HWND page = CreateDialogParamA(GetModuleHandleA(nullptr), "PARAMTYPES", nullptr, ParamTypesDlgProc, 0);
  ASSERT_NE(page, nullptr);
  for (int id = ParamTypesFirstBox; id <= ParamTypesLastBox; ++id) EXPECT_EQ(IsDlgButtonChecked(page, id), BST_CHECKED);
  // A mask unlike the full one, so that a change by Cancel would show.
  ParameterGroupMask = 0x12;
  // Sent straight to the page, the command bypasses the button, so the dialog procedure itself has
  // to switch the box.
  SendMessageA(page, WM_COMMAND, 260, 0);   // "Druckoptionen" off
  EXPECT_EQ(IsDlgButtonChecked(page, 260), BST_UNCHECKED);
  SendMessageA(page, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(ParameterGroupMask, 0x12);
  DestroyWindow(page);

  page = CreateDialogParamA(GetModuleHandleA(nullptr), "PARAMTYPES", nullptr, ParamTypesDlgProc, 0);
  SendMessageA(page, WM_COMMAND, 260, 0);
  SendMessageA(page, WM_COMMAND, IDOK, 0);
  // The new page starts from all boxes and not from the mask 0x12 kept before: 0xFF without bit
  // 0x08, the one of box 260, is 0xF7.
  EXPECT_EQ(ParameterGroupMask, 0xF7);
  DestroyWindow(page);
}

}  // namespace
