// The symbol file is kept with its folder: loaded from a folder of its own in the long-symbol
// editor or saved there under a name of its own, the save when the program ends (the exit query's
// "Symbole...") writes that file, not a file of the same name in the symbols folder.
#include "tests/shell/frame_fixture.h"
#include "tests/files/temp_folder.h"
#include "tests/shell/dialog_script.h"
#include "files/document_state.h"
#include "model/object_buffer.h"
#include "files/exit_query.h"
#include "files/paths.h"
#include "files/selection_from_path.h"
#include "files/symbol_file.h"
#include "shell/dialogs/long_element_dialog.h"
#include <cstring>
#include <string>

namespace {

std::string Chosen;
int ChosenFile(int, const char*) { return FileSelectionSet(Chosen.c_str(), nullptr); }

class SymbolFolderTest : public FrameSessionTest {
 protected:
  void SetUp() override {
    FrameSessionTest::SetUp();
    SessionStart(ChosenFile);
    saved_ = Paths;
    memcpy(name_, FileKinds[KindSymbols].Name, sizeof name_);
  }
  void TearDown() override {
    Paths = saved_;
    memcpy(FileKinds[KindSymbols].Name, name_, sizeof name_);
    SymbolListClear();
    SymbolsChangedFlag = 0;
    FrameSessionTest::TearDown();
  }
  PathsRecord saved_;
  char name_[sizeof FileKinds[KindSymbols].Name];
};

}  // namespace

TEST_F(SymbolFolderTest, TheSymbolsSavedAtTheEndGoToTheFileTheyWereLoadedFromOrSavedTo) {
  TempFolder elsewhere, symbols;
  SymbolListClear();
  SymbolListAppend("CH3");
  ASSERT_TRUE(FileSelectionSet(elsewhere.File("eigene.sym").c_str(), nullptr));
  UiFake.Answers = {IDYES};
  ASSERT_EQ(SymbolFileSave(Frame), 1);
  const std::string other = symbols.Write("eigene.sym", "alt");
  strcpy(Paths.SymbolPath, symbols.Path().c_str());
  strcpy(FileKinds[KindSymbols].Name, "Qorvanta.sym");
  SymbolListClear();
  Chosen = elsewhere.File("eigene.sym");
  DialogScript("LONGELEMENT", LongElementDlgProc, [](HWND d) {
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(4457, BN_CLICKED), (LPARAM)GetDlgItem(d, 4457));   // Laden
    EndDialog(d, 0);
  }, Frame);
  BuffersLock();
  ASSERT_EQ(SymbolListCount(), 1);
  EXPECT_STREQ(FileKinds[KindSymbols].Name, "eigene.sym");
  SymbolListAppend("OCH3");
  SymbolsChangedFlag = 1;
  const std::string loaded = TempFolder::Read(elsewhere.File("eigene.sym"));
  HWND query = CreateDialogParamA(GetModuleHandleA(nullptr), "QUERYALL", Frame, QueryAllDlgProc, 0);
  ASSERT_NE(query, nullptr);
  UiFake.Boxes.clear();
  UiFake.Answers = {IDYES};
  SendMessageA(query, WM_COMMAND, QuerySymbolsButton, 0);
  DestroyWindow(query);
  ASSERT_EQ(UiFake.Boxes.size(), 1u);
  EXPECT_EQ(UiFake.Boxes[0].Text, "\xDC" "berschreibe existierende Datei: " + elsewhere.File("eigene.sym"));
  EXPECT_NE(TempFolder::Read(elsewhere.File("eigene.sym")), loaded);
  EXPECT_EQ(TempFolder::Read(other), "alt");

  // Speichern in the editor under a name in a third folder: the next save at the end goes there.
  TempFolder third;
  Chosen = third.File("neu.sym");
  DialogScript("LONGELEMENT", LongElementDlgProc, [](HWND d) {
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(4458, BN_CLICKED), (LPARAM)GetDlgItem(d, 4458));   // Speichern
    EndDialog(d, 0);
  }, Frame);
  BuffersLock();
  ASSERT_TRUE(TempFolder::Exists(third.File("neu.sym")));
  const std::string saved = TempFolder::Read(third.File("neu.sym"));
  SymbolListAppend("NH2");
  SymbolsChangedFlag = 1;
  query = CreateDialogParamA(GetModuleHandleA(nullptr), "QUERYALL", Frame, QueryAllDlgProc, 0);
  ASSERT_NE(query, nullptr);
  UiFake.Answers = {IDYES};
  SendMessageA(query, WM_COMMAND, QuerySymbolsButton, 0);
  DestroyWindow(query);
  EXPECT_NE(TempFolder::Read(third.File("neu.sym")), saved);
  EXPECT_FALSE(TempFolder::Exists(symbols.File("neu.sym")));
}
