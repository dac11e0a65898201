// Substitution files: byte-for-byte loading and saving, the size limit, hostile contents, and the
// table kept when a load or a save fails.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "core/memory.h"
#include "files/substitution_file.h"
#include "render/labels.h"
#include "tests/files/temp_folder.h"
#include "tests/support/ui_fakes.h"

namespace {

class SubstFileTest : public UiTest {
 protected:
  TempFolder Folder;
  void TearDown() override {
    // A successful load leaves its memory block in the global table. It is freed and the record
    // cleared here, so that the next test starts without a table.
    if (SubstitutionTable.Handle) GlobalFree(SubstitutionTable.Handle);
    SubstitutionTable = {};
    UiTest::TearDown();
  }
  // Puts the bytes through a real file and returns SubstFileLoad's result, which is the byte count
  // or -1 on failure.
  int32_t Load(const std::string& bytes) {
    std::string path = Folder.Write("t.sub", bytes);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    return SubstFileLoad(file);
  }
  static std::string Table() {
    // Tells a missing table from a loaded but empty one, which gives "".
    if (!SubstitutionTable.Handle) return "<none>";
    const char* p = (const char*)MemLock(SubstitutionTable.Handle);
    // Copied by Length and not up to the first NUL, so a table with a NUL inside is compared
    // whole.
    std::string text(p, SubstitutionTable.Length);
    GlobalUnlock(SubstitutionTable.Handle);
    return text;
  }
};

TEST_F(SubstFileTest, FilesLoadAndSaveByteForByteUpToTheLimit) {
  // The literal is split after \xDF because the following "e" would be read as another hex digit.
  // The entry with the NUL needs its length of 11 spelled out, or it would end at "x". The last
  // entry fills the limit exactly.
  const std::string hostile[] = {
      "",
      "$Stra\xDF" "e$ \"B\xE4renweg 5\"\r\n$W$ \"\x80 \x84Zitat\x93 \x96 Ende\"\r\n",
      std::string("$A$ \"x\0y\"\r\n", 11),   // a NUL inside
      "$",
      "\"\"\"",
      "$A$ \"never closed",
      std::string(SubstFileMaxBytes, 'q'),
  };
  for (const std::string& bytes : hostile) {
    SCOPED_TRACE(bytes.size());
    // An empty file returns 0, which counts as success here.
    ASSERT_EQ((int32_t)bytes.size(), Load(bytes));
    EXPECT_EQ(bytes.size(), SubstitutionTable.Length);
    EXPECT_EQ(bytes, Table());
    // At least three bytes must follow the text, so the 11-byte table needs a block of 14 or more.
    // GlobalSize may report more than was asked for, hence no exact comparison.
    EXPECT_GE(GlobalSize(SubstitutionTable.Handle), bytes.size() + 3);
    char name[MAX_PATH] = "out.sub";
    // Removes the file saved in the previous round. Otherwise the save would ask before replacing
    // it, and the check for no boxes at the end would fail.
    DeleteFileA(Folder.File(name).c_str());
    ASSERT_EQ(1, SubstFileSave(Folder.Path().c_str(), name));
    EXPECT_EQ(bytes, TempFolder::Read(Folder.File(name)));
    // Labels meet every table without reading past it.
    char label[LabelMaxBytes] = "$A$ $W$ $$ $";
    // The result is not compared. The label mixes names, an empty "$$" and a lone "$" to drive the
    // lookup through each table, including unterminated ones.
    SubstituteText(label);
  }
  EXPECT_TRUE(UiFake.Boxes.empty());
}

TEST_F(SubstFileTest, ATooLargeOrFailedLoadKeepsTheOldTable) {
  ASSERT_EQ(3, Load("$K$"));
  // One byte over the limit is enough for a refusal, while the test above loads exactly
  // SubstFileMaxBytes.
  EXPECT_EQ(-1, Load(std::string(SubstFileMaxBytes + 1, 'q')));
  EXPECT_EQ("$K$", Table());
  // Stands for a file that could not be opened.
  EXPECT_EQ(-1, SubstFileLoad(INVALID_HANDLE_VALUE));
  EXPECT_EQ("$K$", Table());
}

TEST_F(SubstFileTest, SavingAsksBeforeReplacingAndReportsAFailedWrite) {
  ASSERT_EQ(5, Load("$N$ 1"));
  std::string target = Folder.Write("alt.sub", "alt");
  char name[MAX_PATH] = "alt.sub";
  UiFake.Answers = {IDNO};
  EXPECT_EQ(0, SubstFileSave(Folder.Path().c_str(), name));
  EXPECT_EQ("alt", TempFolder::Read(target));
  ASSERT_EQ(1u, UiFake.Boxes.size());
  // The question names the full path, whereas the open error further down gives only the file
  // name.
  EXPECT_EQ("\xDC" "berschreibe existierende Datei: " + target, UiFake.Boxes[0].Text);
  UiFake.Answers = {IDYES};
  EXPECT_EQ(1, SubstFileSave(Folder.Path().c_str(), name));
  EXPECT_EQ("$N$ 1", TempFolder::Read(target));
  // A folder that is not there: nothing written, 926 with the name, failure returned.
  UiFake.Boxes.clear();
  char lost[MAX_PATH] = "lost.sub";
  EXPECT_EQ(0, SubstFileSave((Folder.Path() + "\\fehlt").c_str(), lost));
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Fehler beim \xD6" "ffnen von: lost.sub", UiFake.Boxes[0].Text);
  EXPECT_EQ("$N$ 1", Table());
}

// A read-only file, the question answered Ja: it stays byte for byte and the open error is told
// once; no temporary is left beside it.
TEST_F(SubstFileTest, AReadOnlyFileIsNotReplaced) {
  ASSERT_EQ(5, Load("$N$ 1"));
  const std::string target = Folder.Write("alt.sub", "alt");
  ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
  char name[MAX_PATH] = "alt.sub";
  UiFake.Answers = {IDYES};
  EXPECT_EQ(0, SubstFileSave(Folder.Path().c_str(), name));
  // Made writable again before the checks, since a failing ASSERT would leave the test early and
  // the file could not be deleted.
  SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ("alt", TempFolder::Read(target));
  // The first box is the question, the second the error.
  ASSERT_EQ(2u, UiFake.Boxes.size());
  EXPECT_EQ("Fehler beim \xD6" "ffnen von: alt.sub", UiFake.Boxes[1].Text);
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA(Folder.File("*.tmp").c_str(), &found);
  EXPECT_EQ(INVALID_HANDLE_VALUE, h);
  if (h != INVALID_HANDLE_VALUE) FindClose(h);
}

}  // namespace
