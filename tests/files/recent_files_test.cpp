// The recent-file lists: adding, the menu items, the template list, [FileListe] and fetching.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/tool_state.h"
#include "files/paths.h"
#include "files/recent_files.h"
#include "tests/files/temp_folder.h"
#include "tests/support/ui_fakes.h"

namespace {

// Gives each test its own program folder, empty lists and a hidden window whose first menu
// receives the items. The second argument of RecentFilesUpdate picks the action: 0 adds the path,
// a positive n fetches entry n, -1 loads the lists from the ini file, -2 saves them and -3 only
// rebuilds the menu.
class RecentFileTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Must come before ProgramPath is changed, since TearDown restores the whole record from this
    // copy.
    paths_ = Paths;
    strcpy(Paths.ProgramPath, folder_.Path().c_str());
    for (auto& list : RecentFileBlocks)
      for (HGLOBAL& b : list) b = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, RecentFileBytes);
    RecentFiles = RecentFileListsRecord{};
    window_ = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HMENU bar = CreateMenu();
    // Items() reads the popup at position 0, which starts without items, so whatever it finds
    // there was put in by the code under test.
    AppendMenuA(bar, MF_POPUP, (UINT_PTR)CreatePopupMenu(), "&Datei");
    SetMenu(window_, bar);
    AppState.MainWindow = window_;
    ToolState.TemplateChooserMode = 0;
  }
  void TearDown() override {
    // Cleared before the window goes, so that AppState never holds a destroyed handle. Destroying
    // the window frees its menu too.
    AppState.MainWindow = nullptr;
    DestroyWindow(window_);
    for (auto& list : RecentFileBlocks)
      for (HGLOBAL& b : list) b = GlobalFree(b);
    ToolState.TemplateChooserMode = 0;
    Paths = paths_;
  }
  // Returns the menu texts from top to bottom and checks on the way that command ids run on from
  // CmdRecentFileFirst without a gap.
  std::vector<std::string> Items() const {
    std::vector<std::string> items;
    HMENU file = GetSubMenu(GetMenu(window_), 0);
    for (int i = 0, n = GetMenuItemCount(file); i < n; ++i) {
      char text[300] = "";
      GetMenuStringA(file, (UINT)i, text, sizeof text, MF_BYPOSITION);
      EXPECT_EQ(GetMenuItemID(file, i), (UINT)(CmdRecentFileFirst + i));
      items.push_back(text);
    }
    return items;
  }
  // Fetches entry n, counted from 1, of list 0 (drawings) or 1 (templates). ChosenList stays as
  // set here after the call.
  std::string Entry(int list, int n) {
    RecentFiles.ChosenList = (uint16_t)list;
    char path[RecentFileBytes];
    RecentFilesUpdate(path, n);
    return path;
  }
  std::string Ini() const {
    // A call with three nulls flushes the profile cache, so that the file on disk and later reads
    // agree. Some tests call Ini() for this alone.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, folder_.File("Qorvanta.ini").c_str());
    return folder_.File("Qorvanta.ini");
  }
  TempFolder folder_;
  PathsRecord paths_;
  HWND window_ = nullptr;
};

TEST_F(RecentFileTest, NewestFirstFourAtMostWithoutDuplicates) {
  // Five paths for four places: A, the oldest, drops out.
  for (const char* p : {"C:\\A.qvz", "C:\\B.qvz", "C:\\C.qvz", "C:\\D.qvz", "C:\\E.qvz"}) {
    char path[RecentFileBytes];
    strcpy(path, p);
    RecentFilesUpdate(path, 0);
  }
  EXPECT_EQ(Items(), (std::vector<std::string>{"&1 C:\\E.qvz", "&2 C:\\D.qvz", "&3 C:\\C.qvz", "&4 C:\\B.qvz"}));
  EXPECT_EQ(RecentFiles.Counts[0], 4);
  // The third entry again, in other letter case: it moves up as written now, the count stays.
  char again[RecentFileBytes] = "c:\\c.QVZ";
  // The match ignores case: C leaves third place for the top, E and D each move down one, and B
  // stays fourth.
  RecentFilesUpdate(again, 0);
  EXPECT_EQ(Items(), (std::vector<std::string>{"&1 c:\\c.QVZ", "&2 C:\\E.qvz", "&3 C:\\D.qvz", "&4 C:\\B.qvz"}));
  EXPECT_EQ(Entry(0, 1), "c:\\c.QVZ");
  EXPECT_EQ(Entry(0, 4), "C:\\B.qvz");
}

TEST_F(RecentFileTest, TheTemplateModeShowsAndFillsTheTemplateList) {
  char drawing[RecentFileBytes] = "C:\\d.qvz", tpl[RecentFileBytes] = "C:\\t.qvz";
  RecentFilesUpdate(drawing, 0);
  ToolState.TemplateChooserMode = 1;
  RecentFilesUpdate(tpl, 0);
  EXPECT_EQ(Items(), (std::vector<std::string>{"&1 C:\\t.qvz"}));
  ToolState.TemplateChooserMode = 0;
  // Leaving template mode does not redraw the menu by itself; the rebuild shows list 0 again.
  RecentFilesUpdate(nullptr, -3);
  EXPECT_EQ(Items(), (std::vector<std::string>{"&1 C:\\d.qvz"}));
  EXPECT_EQ(Entry(1, 1), "C:\\t.qvz");
}

TEST_F(RecentFileTest, FileListeHoldsEightKeysAndLoadsThemBack) {
  char a[RecentFileBytes] = "C:\\a.qvz";
  RecentFilesUpdate(a, 0);
  RecentFilesUpdate(nullptr, -2);
  const std::string ini = Ini();
  char keys[512] = {};
  DWORD n = GetPrivateProfileStringA("FileListe", nullptr, "", keys, sizeof keys, ini.c_str());
  std::vector<std::string> names;
  // The key names arrive one after another, each closed by a zero. All eight are expected although
  // only one path was added, so empty entries are written as well.
  for (const char* k = keys; k < keys + n && *k; k += strlen(k) + 1) names.push_back(k);
  EXPECT_EQ(names, (std::vector<std::string>{"File1", "File2", "File3", "File4", "Templ1", "Templ2", "Templ3", "Templ4"}));

  // File1 empty, File2 set: the count is 1 and the first item shows the empty entry.
  WritePrivateProfileStringA("FileListe", "File1", "", ini.c_str());
  WritePrivateProfileStringA("FileListe", "File2", "C:\\b.qvz", ini.c_str());
  // A value longer than an entry holds is cut to 259 characters.
  const std::string longer(300, 'x');
  WritePrivateProfileStringA("FileListe", "Templ1", longer.c_str(), ini.c_str());
  Ini();
  RecentFilesUpdate(nullptr, -1);
  EXPECT_EQ(RecentFiles.Counts[0], 1);
  EXPECT_EQ(Items(), (std::vector<std::string>{"&1 "}));
  EXPECT_EQ(Entry(0, 2), "C:\\b.qvz");
  EXPECT_EQ(Entry(1, 1), std::string(259, 'x'));
}

TEST_F(RecentFileTest, APendingEntryIsTakenOnce) {
  char a[RecentFileBytes] = "C:\\a.qvz";
  RecentFilesUpdate(a, 0);
  // Pending entries count from 1, as in Entry(); taking one clears the mark.
  RecentFiles.PendingEntry = 1;
  ASSERT_TRUE(RecentFilesPending());
  char path[RecentFileBytes];
  RecentFilesTakePending(path);
  EXPECT_STREQ(path, "C:\\a.qvz");
  EXPECT_FALSE(RecentFilesPending());
}

}  // namespace
