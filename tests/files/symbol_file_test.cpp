// The symbol list and its files: the bytes written, the question before replacing, the failed
// save, the round trip and the reader's bounds against hostile files.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "files/document_state.h"
#include "files/symbol_file.h"
#include "tests/files/temp_folder.h"
#include "tests/support/ui_fakes.h"

namespace {

std::string U16(int v) { return std::string{(char)(v & 0xFF), (char)((v >> 8) & 0xFF)}; }
const std::string Magic("#!6x\0", 5);

class SymbolFiles : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    SymbolListClear();
    SymbolsChangedFlag = 0;
    memset(&FileHeaderBlock, 0, sizeof FileHeaderBlock);
    memset(&FileHeaderCopies, 0, sizeof FileHeaderCopies);
    lstrcpyA(FileSelection.Directory, (Folder.Path() + "\\").c_str());
    lstrcpyA(FileSelection.FileName, "eigene.sym");
  }
  std::string Target() const { return Folder.File("eigene.sym"); }
  // The header as written: its first 77 + comment length bytes.
  std::string HeaderBytes() const {
    return std::string((const char*)&FileHeaderBlock, 77 + strlen(FileHeaderBlock.Comment));
  }
  TempFolder Folder;
};

TEST_F(SymbolFiles, AnEmptyListAndAListWithASeveralLineCommentByteForByte) {
  ASSERT_EQ(1, SymbolFileSave(nullptr));
  EXPECT_TRUE(UiFake.Boxes.empty());
  EXPECT_EQ(Magic + U16(77) + HeaderBytes() + U16(0xFFFF), TempFolder::Read(Target()));
  // A new file takes the identification line and both stamps.
  EXPECT_EQ(39u, strlen(FileHeaderBlock.Identification));
  EXPECT_EQ(8u, strlen(FileHeaderBlock.CreationDate));
  EXPECT_EQ(8u, strlen(FileHeaderBlock.ChangeTime));

  lstrcpyA(FileHeaderBlock.Comment, "Gruppen\r\nfür Ester\r\n");
  ASSERT_TRUE(SymbolListAppend("COOCH_3") && SymbolListAppend("CH_2CH_2OH") && SymbolListAppend("C_6H_5"));
  SymbolsChangedFlag = 1;
  UiFake.Answers = {IDYES};
  ASSERT_EQ(1, SymbolFileSave(nullptr));
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Überschreibe existierende Datei: " + Target(), UiFake.Boxes[0].Text);
  EXPECT_EQ(0, SymbolsChangedFlag);
  const std::string expected = Magic + U16(77 + 20) + HeaderBytes() + U16(2) + U16(8) + std::string("COOCH_3\0", 8) +
                               U16(11) + std::string("CH_2CH_2OH\0", 11) + U16(7) + std::string("C_6H_5\0", 7);
  EXPECT_EQ(expected, TempFolder::Read(Target()));

  // Round trip: the list and the header come back.
  SymbolListClear();
  ASSERT_EQ(1, SymbolFileRead(Target().c_str()));
  ASSERT_EQ(3, SymbolListCount());
  EXPECT_STREQ("CH_2CH_2OH", SymbolListEntry(1));
  EXPECT_STREQ("Gruppen\r\nfür Ester\r\n", FileHeaderCopies[HeaderOfSymbols].Comment);
  EXPECT_EQ(0, memcmp(&FileHeaderBlock, &FileHeaderCopies[HeaderOfSymbols], 76));
}

TEST_F(SymbolFiles, NoToTheQuestionWritesNothingAndAFailedSaveKeepsTheOldFileAndTheFlag) {
  Folder.Write("eigene.sym", "alt");
  SymbolListAppend("Ph");
  SymbolsChangedFlag = 1;
  UiFake.Answers = {IDNO};
  EXPECT_EQ(0, SymbolFileSave(nullptr));
  EXPECT_EQ("alt", TempFolder::Read(Target()));
  // A folder that does not exist: nothing can be made there.
  lstrcpyA(FileSelection.Directory, (Folder.Path() + "\\fehlt\\").c_str());
  UiFake.Boxes.clear();
  EXPECT_EQ(0, SymbolFileSave(nullptr));
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Fehler beim Öffnen von: " + Folder.Path() + "\\fehlt\\eigene.sym", UiFake.Boxes[0].Text);
  EXPECT_EQ(1, SymbolsChangedFlag);
  // A target that cannot be replaced (a folder of that name): the message, the flag kept, and no
  // temporary file left behind.
  CreateDirectoryA(Folder.File("ordner.sym").c_str(), nullptr);
  lstrcpyA(FileSelection.Directory, (Folder.Path() + "\\").c_str());
  lstrcpyA(FileSelection.FileName, "ordner.sym");
  UiFake.Boxes.clear();
  UiFake.Answers = {IDYES};
  EXPECT_EQ(0, SymbolFileSave(nullptr));
  ASSERT_EQ(2u, UiFake.Boxes.size());
  EXPECT_EQ("Fehler beim Öffnen von: " + Folder.File("ordner.sym"), UiFake.Boxes[1].Text);
  EXPECT_EQ(1, SymbolsChangedFlag);
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA(Folder.File("*.tmp").c_str(), &found);
  EXPECT_EQ(INVALID_HANDLE_VALUE, h);
  if (h != INVALID_HANDLE_VALUE) FindClose(h);
  EXPECT_EQ("alt", TempFolder::Read(Target()));
}

// A read-only symbol file, the question answered Ja: it stays byte for byte, the open error is
// told once, the flag stays and no temporary is left.
TEST_F(SymbolFiles, AReadOnlyFileIsNotReplaced) {
  const std::string target = Folder.Write("eigene.sym", "alt");
  ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
  SymbolListAppend("Ph");
  SymbolsChangedFlag = 1;
  UiFake.Answers = {IDYES};
  EXPECT_EQ(0, SymbolFileSave(nullptr));
  SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ("alt", TempFolder::Read(target));
  ASSERT_EQ(2u, UiFake.Boxes.size());
  EXPECT_EQ("Fehler beim Öffnen von: " + target, UiFake.Boxes[1].Text);
  EXPECT_EQ(1, SymbolsChangedFlag);
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((target + "~.tmp").c_str()));
}

int WritesLeft = 0;
int ShortAfterSome(int requested) { return WritesLeft-- > 0 ? requested : requested - 1; }

TEST_F(SymbolFiles, AShortWriteAnywhereFailsTheSaveAndTheOldFileSurvives) {
  Folder.Write("eigene.sym", "alt");
  SymbolListAppend("Ph");
  SymbolListAppend("Bz");
  // Magic, length, header, index, then length and bytes of each entry: 8 writes.
  for (int good = 0; good < 8; ++good) {
    SCOPED_TRACE(good);
    WritesLeft = good;
    SymbolFileWriteFilter = ShortAfterSome;
    SymbolsChangedFlag = 1;
    UiFake.Boxes.clear();
    UiFake.Answers = {IDYES};
    EXPECT_EQ(0, SymbolFileSave(nullptr));
    SymbolFileWriteFilter = nullptr;
    ASSERT_EQ(2u, UiFake.Boxes.size());
    EXPECT_EQ("Fehler beim Öffnen von: " + Target(), UiFake.Boxes[1].Text);
    EXPECT_EQ(1, SymbolsChangedFlag);
    EXPECT_EQ("alt", TempFolder::Read(Target()));
  }
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA(Folder.File("*.tmp").c_str(), &found);
  EXPECT_EQ(INVALID_HANDLE_VALUE, h) << "no temporary file is left behind";
  if (h != INVALID_HANDLE_VALUE) FindClose(h);
}

// A valid file: a header of L bytes, entries as given.
std::string File(int length, int highest, const std::string& entries, char fill = 'x') {
  std::string header((size_t)length, '\0');
  for (int i = 0; i < length; ++i) header[i] = (i == 39 || i == 48 || i == 57 || i == 66 || i == 75) ? '\0' : fill;
  if (length) header[length - 1] = '\0';
  return Magic + U16(length) + header + U16(highest) + entries;
}
std::string Entry(const std::string& s) { return U16((int)s.size() + 1) + s + std::string(1, '\0'); }

TEST_F(SymbolFiles, HostileFilesAreRefusedWithTheNameAndChangeNothingOrAreRepaired) {
  const std::string good = File(80, 1, Entry("Me") + Entry("Et"));
  std::string many;
  for (int i = 0; i < 9; ++i) many += Entry(std::string(254, 'A' + i));   // 9 x 257 > 2047
  struct Case {
    const char* What;
    std::string Bytes;
  } cases[] = {
      {"header length 332", File(332, 0, Entry("Me"))},
      {"highest index 255", File(77, 255, Entry("Me"))},
      {"highest index -2", File(77, -2, "")},
      {"entry length 0", File(77, 0, U16(0))},
      {"entry length 256", File(77, 0, U16(256) + std::string(255, 'a') + std::string(1, '\0'))},
      {"total over 2047", File(77, 8, many)},
      {"last byte not NUL", File(77, 0, U16(3) + "Mex")},
      {"inner NUL", File(77, 0, U16(4) + std::string("M\0e\0", 4))},
  };
  auto check_unchanged = [&](const std::string& what) {
    EXPECT_EQ(1, SymbolListCount()) << what;
    EXPECT_STREQ("Ph", SymbolListEntry(0)) << what;
    EXPECT_STREQ("bleibt", FileHeaderCopies[HeaderOfSymbols].Comment) << what;
  };
  SymbolListAppend("Ph");
  lstrcpyA(FileHeaderCopies[HeaderOfSymbols].Comment, "bleibt");
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // Every truncation of a good file.
  for (size_t n = 0; n < good.size(); ++n) all.push_back({"truncated", good.substr(0, n)});
  for (const Case& c : all) {
    const std::string path = Folder.Write("feind.sym", c.Bytes);
    UiFake.Boxes.clear();
    EXPECT_EQ(-1, SymbolFileRead(path.c_str())) << c.What << " " << c.Bytes.size();
    ASSERT_EQ(1u, UiFake.Boxes.size()) << c.What;
    EXPECT_EQ("Fehler beim Öffnen von: " + path, UiFake.Boxes[0].Text);
    check_unchanged(c.What);
  }
  // A file that cannot be opened: 0 and no message.
  UiFake.Boxes.clear();
  EXPECT_EQ(0, SymbolFileRead(Folder.File("fehlt.sym").c_str()));
  EXPECT_TRUE(UiFake.Boxes.empty());
  check_unchanged("missing");

  // Header fields without their NULs are terminated; bytes after the entries are of no meaning.
  std::string header(331, 'y');
  const std::string path = Folder.Write("roh.sym", Magic + U16(331) + header + U16(0) + Entry("OAc") + "Rest");
  EXPECT_EQ(1, SymbolFileRead(path.c_str()));
  const FileHeaderRecord& h = FileHeaderCopies[HeaderOfSymbols];
  EXPECT_EQ(39u, strlen(h.Identification));
  EXPECT_EQ(8u, strlen(h.CreationDate));
  EXPECT_EQ(8u, strlen(h.CreationTime));
  EXPECT_EQ(8u, strlen(h.ChangeDate));
  EXPECT_EQ(8u, strlen(h.ChangeTime));
  EXPECT_EQ(254u, strlen(h.Comment));
  ASSERT_EQ(1, SymbolListCount());
  EXPECT_STREQ("OAc", SymbolListEntry(0));
}

TEST_F(SymbolFiles, TheListKeepsItsBoundsAndOrderWhenEdited) {
  for (int i = 0; i < SymbolMaxEntries; ++i) ASSERT_EQ(1, SymbolListAppend(i % 2 ? "Et" : "Me")) << i;
  EXPECT_EQ(0, SymbolListAppend("Pr")) << "255 entries";
  EXPECT_EQ(1, SymbolListRemove("Et"));
  EXPECT_EQ(254, SymbolListCount());
  EXPECT_STREQ("Me", SymbolListEntry(1));
  EXPECT_EQ(0, SymbolListRemove("Bu"));
  SymbolListClear();
  EXPECT_EQ(0, SymbolListAppend(""));
  EXPECT_EQ(0, SymbolListAppend(std::string(255, 'a').c_str()));
  // 8 strings of 254 characters take 2040 bytes; a ninth of 7 characters would reach 2047.
  for (int i = 0; i < 8; ++i) ASSERT_EQ(1, SymbolListAppend(std::string(254, (char)('a' + i)).c_str()));
  EXPECT_EQ(0, SymbolListAppend("1234567"));
  EXPECT_EQ(1, SymbolListAppend("123456"));
  EXPECT_EQ(2047, SymbolListBytes());
  EXPECT_EQ(1, SymbolListRemove(std::string(254, 'a').c_str()));
  EXPECT_EQ('b', SymbolListEntry(0)[0]);
  EXPECT_STREQ("123456", SymbolListEntry(7));
}

}  // namespace
