// The MDL MOLfile reader and writer, the export driver's targets, and Open Babel and RDKit as the
// peers that read what the program writes.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "files/document_state.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/export_driver.h"
#include "files/exchange/import_driver.h"
#include "files/exchange/mdl_molfile.h"
#include "model/parameter_sets.h"
#include "tests/files/exchange/exchange_fixture.h"
#include "tests/files/temp_folder.h"

namespace {

void FileWrite(const std::string& path, const std::string& text) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD done = 0;
  WriteFile(h, text.data(), (DWORD)text.size(), &done, nullptr);
  CloseHandle(h);
}

void WINAPI FixedClock(SYSTEMTIME* t) {
  *t = SYSTEMTIME{};
  t->wYear = 2026;
  t->wMonth = 12;
  t->wDay = 18;
  t->wHour = 9;
  t->wMinute = 5;
}

class MolfileTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    MolfileClock = FixedClock;
    ImportExportParameters.Charge = 1;
  }
  void TearDown() override {
    MolfileClock = GetLocalTime;
    ExchangeTest::TearDown();
  }
  // Six atoms with charges, a radical, an isotope and every bond kind; six sodium ions.
  static void MoleculeBuild() {
    const int n = AtomAt(0, 0, "N^+"), c = AtomAt(12, 0, ""), o = AtomAt(24, 0, "O^-^-");
    const int c13 = AtomAt(36, 0, "^1^3&C&"), rad = AtomAt(48, 0, "C:"), n4 = AtomAt(60, 0, "NH_4^+^+^+^+");
    for (int k = 0; k < 6; ++k) AtomAt(12.0f * k, 24, "Na^+");
    BondOf(n, c, BondSingle);
    BondOf(c, o, BondDouble);
    BondOf(o, c13, BondTriple);
    BondOf(c13, rad, BondWedge);
    BondOf(rad, n4, BondHashedWedge);
    BondOf(n, n4, BondWavy);
    BondOf(c, rad, BondAromatic);
  }
  // The file from its counts line on.
  static std::string AfterHeader(const std::string& text) {
    size_t at = 0;
    for (int k = 0; k < 3 && at != std::string::npos; ++k) {
      at = text.find("\r\n", at);
      if (at != std::string::npos) at += 2;
    }
    return at == std::string::npos ? std::string() : text.substr(at);
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
};

}  // namespace

TEST_F(MolfileTest, GoldenExport) {
  CommentBufferSet("Testmolekül\r\nzweite Zeile");
  MoleculeBuild();
  std::string text;
  ASSERT_EQ(0, ExportText("MDLMol", &text));
  const std::string path = std::string(QV_ARTEFACTS) + "\\golden_export.mol";
  FileWrite(path, text);   // for a person to compare with the fixture
  EXPECT_EQ(DataRead("golden_export.mol"), text);
}

namespace {

// A MOLfile of the version-stamped dialect: atoms (symbol, mass difference, charge code), bonds
// (atoms, type, stereo) and property lines, ending with "M  END".
std::string Molfile(const std::vector<std::string>& atoms, const std::vector<std::string>& bonds,
                    const std::vector<std::string>& properties, const char* counts_tail = "999 V2000") {
  char line[128];
  std::string text = "name\r\n  other   program\r\n\r\n";
  snprintf(line, sizeof line, "%3d%3d  0  0  0  0            %s\r\n", (int)atoms.size(), (int)bonds.size(), counts_tail);
  text += line;
  int k = 0;
  for (const std::string& a : atoms) {
    char symbol[8];
    int mass = 0, charge = 0;
    sscanf(a.c_str(), "%7s %d %d", symbol, &mass, &charge);
    snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s%2d%3d  0  0  0  0  0  0  0  0  0  0\r\n", 1.5 * k++, 0.0, 0.0,
             symbol, mass, charge);
    text += line;
  }
  for (const std::string& b : bonds) {
    int a1 = 0, a2 = 0, t = 0, s = 0;
    sscanf(b.c_str(), "%d %d %d %d", &a1, &a2, &t, &s);
    snprintf(line, sizeof line, "%3d%3d%3d%3d\r\n", a1, a2, t, s);
    text += line;
  }
  for (const std::string& p : properties) text += p + "\r\n";
  return text;
}

}  // namespace

TEST_F(MolfileTest, BondStereoChargeCodesAndIsotopesAreRead) {
  const std::string mol = Molfile({"C 0 0", "C 1 0", "N 0 3", "O 0 5", "C 0 4", "C 0 0", "Xx 2 0"},
                                  {"1 2 1 1", "2 3 1 6", "3 4 2 4", "4 5 2 3", "5 6 4 0", "6 7 2 0", "1 7 7 0",
                                   "1 5 1 4", "2 6 3 1", "3 7 4 6", "1 4 8 4"},
                                  {"M  END"});
  ASSERT_EQ(0, ImportText("MDLMol", mol));
  ASSERT_EQ(18, ObjectBuffer.Count);
  EXPECT_EQ((std::vector<std::string>{"C", "^1^3&C&", "N^+", "O^-", "C:", "C", "Xx"}),
            (std::vector<std::string>{Label(1), Label(2), Label(3), Label(4), Label(5), Label(6), Label(7)}));
  // Stereo 3 marks a double bond that may be cis or trans: it stays double. The wedge, hash and
  // wavy marks belong to single bonds: a double, triple or aromatic bond keeps its order without
  // them, and a bond of another type (8, any order) takes the mark as a single bond does.
  const int types[] = {BondWedge,  BondHashedWedge, BondDouble, BondDouble,   BondAromatic, BondDouble,
                       BondSingle, BondWavy,        BondTriple, BondAromatic, BondWavy};
  for (int j = 0; j < 11; ++j) EXPECT_EQ(types[j], Rec(8 + j).Bond.BondType) << j;
  EXPECT_EQ(1, Rec(8).Bond.Atom1);   // the wedge's narrow end stays first
  EXPECT_EQ(2, Rec(8).Bond.Atom2);
}

TEST_F(MolfileTest, PropertiesUntilTheirEndOrTheirCount) {
  struct Case {
    std::string text;
    int result;
    std::vector<std::string> labels;
  } cases[] = {
      // "M  CHG" clears every charge of the atom block first; later lines only set.
      {Molfile({"N 0 3", "O 0 5", "C 0 0"}, {"1 2 1 0", "2 3 1 0"},
               {"M  CHG  1   3   1", "M  CHG  1   1  -1", "M  RAD  1   2   2", "M  ISO  1   3  14", "M  END",
                "M  CHG  1   2   3"}),
       0, {"N^-", "O^^", "^1^4&C&^+"}},
      // The end of the source or "$$$$" end the properties as well.
      {Molfile({"N 0 0", "C 0 0"}, {"1 2 1 0"}, {"M  CHG  1   1   1"}), 0, {"N^+", "C"}},
      {Molfile({"N 0 0", "C 0 0"}, {"1 2 1 0"}, {"$$$$", "\r\n"}), 0, {"N", "C"}},
      // Each record of an SD file has its own properties, by its own atom numbers; a line of text
      // after the last "$$$$" line is no record and no error.
      {Molfile({"N 0 0", "C 0 0"}, {"1 2 1 0"}, {"M  CHG  1   2  -1", "M  END", "> <Name>", "Ethyl", "", "$$$$"}) +
           Molfile({"O 0 0", "N 0 3"}, {"1 2 2 0"}, {"M  CHG  1   1   1", "$$$$"}),
       0, {"N", "C^-", "O^+", "N"}},
      {Molfile({"N 0 0", "C 0 0"}, {"1 2 1 0"}, {"$$$$", "M  CHG  1   1   1"}), 0, {"N", "C"}},
      // The program's own files count their property lines and carry no "M  END".
      {Molfile({"N 0 0", "C 0 0"}, {"1 2 1 0"}, {"M  CHG  1   1   1", "M  CHG  1   2   1"}, "  1"), 0, {"N^+", "C"}},
      {Molfile({"N 0 0", "C 0 0"}, {"1 2 1 0"}, {"M  CHG  1   1   1"}, "  2"), 1, {}},
      {Molfile({"N 0 0", "C 0 0"}, {"1 2 1 0"}, {}, "  0"), 0, {"N", "C"}},
      // Atom numbers outside the atom block are a format error, and so is an entry that is no
      // number; a line may end before its count of entries.
      {Molfile({"N 0 0", "C 0 0"}, {"1 3 1 0"}, {"M  END"}), 2, {}},
      {Molfile({"N 0 0", "C 0 0"}, {"1 2 1 0"}, {"M  CHG  1   7   1", "M  END"}), 2, {}},
      {Molfile({"N 0 0", "C 0 0"}, {"1 2 1 0"}, {"M  CHG  2   1   1  xx", "M  END"}), 2, {}},
      {Molfile({"N 0 0", "C 0 0"}, {"1 2 1 0"}, {"M  CHG  2   1   1", "M  END"}), 0, {"N^+", "C"}},
      // Fields in their columns although a number fills its column ("  1100": atoms 1 and 100).
      {"a\r\nb\r\nc\r\n  2  1  0  0  0  0            999 V2000\r\n"
       "    0.0000    0.0000    0.0000 N   0  0\r\n    1.0000    0.0000    0.0000 C   0  0\r\n"
       "  2  1  2  0\r\nM  END\r\n",
       0, {"N", "C"}},
      {"a\r\nb\r\nc\r\n  2  1  0  0  0  0            999 V2000\r\n"
       "    0.0000    0.0000    0.0000 N   0  0\r\n    1.0000    0.0000    0.0000 C   0  0\r\n"
       "  1100  1  0\r\nM  END\r\n",
       2, {}},
      // A record without atoms brings nothing and is no error (the driver says that nothing came
      // in); counts line unusable; source ends in the atom block.
      {"a\r\nb\r\nc\r\n  0  0  0  0  0  0            999 V2000\r\nM  END\r\n", 0, {}},
      {"a\r\nb\r\nc\r\nxx\r\n", 2, {}},
      {Molfile({"N 0 0", "C 0 0"}, {}, {}).substr(0, 120), 1, {}},
  };
  for (const Case& c : cases) {
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    EXPECT_EQ(c.result, ImportText("MDLMol", c.text)) << c.text;
    if (c.result) continue;
    std::vector<std::string> labels;
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjAtom) labels.push_back(Label(i));
    EXPECT_EQ(c.labels, labels) << c.text;
  }
}

TEST_F(MolfileTest, ChargeFourAndCarbon13GoThereAndBack) {
  const int n = AtomAt(0, 0, "N^+^+^+^+"), c = AtomAt(12, 0, "^1^3&C&");
  BondOf(n, c, BondSingle);
  std::string text;
  ASSERT_EQ(0, ExportText("MDLMol", &text));
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  ASSERT_EQ(0, ImportText("MDLMol", text));
  EXPECT_EQ("N^+^+^+^+", Label(1));
  EXPECT_EQ("^1^3&C&", Label(2));
  // A drawing without atoms: the header and a counts line of zeros, then the end.
  ObjectBuffer.Count = 0;
  ASSERT_EQ(0, ExportText("MDLMol", &text));
  const auto lines = Lines(text);
  ASSERT_EQ(5u, lines.size());
  EXPECT_EQ("  0  0  0  0  0  0  0  0  0  0  0", lines[3]);
  EXPECT_EQ("M  END", lines[4]);
}

class MolfileRunTest : public MolfileTest {
 protected:
  TempFolder folder_;
  void Target(const char* name) {
    snprintf(FileSelection.Directory, sizeof FileSelection.Directory, "%s\\", folder_.Path().c_str());
    snprintf(FileSelection.FileName, sizeof FileSelection.FileName, "%s", name);
  }
  // The names of the files in the folder, sorted.
  std::vector<std::string> FilesLeft() {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(folder_.File("*").c_str(), &found);
    std::vector<std::string> files;
    if (h == INVALID_HANDLE_VALUE) return files;
    do
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(found.cFileName);
    while (FindNextFileA(h, &found));
    FindClose(h);
    std::sort(files.begin(), files.end());
    return files;
  }
};

TEST_F(MolfileRunTest, FileTargetOverwriteQueryAndRestoredSets) {
  MoleculeBuild();
  const GraphicParameterSet graphic = GraphicParameters;
  const FontParameterSet font = FontParameters;
  const BondParameterSet bond = BondParameters;
  Target("out.mol");
  ASSERT_EQ(1, ExportRun("MDLMol"));
  EXPECT_TRUE(UiFake.Boxes.empty());
  const std::string written = TempFolder::Read(folder_.File("out.mol"));
  EXPECT_EQ(AfterHeader(DataRead("golden_export.mol")), AfterHeader(written));   // the comment differs
  EXPECT_EQ(0, memcmp(&graphic, &GraphicParameters, sizeof graphic));
  EXPECT_EQ(0, memcmp(&font, &FontParameters, sizeof font));
  EXPECT_EQ(0, memcmp(&bond, &BondParameters, sizeof bond));
  // The user refuses to replace it: nothing is written.
  folder_.Write("out.mol", "alt");
  UiFake.Answers = {IDNO};
  EXPECT_EQ(0, ExportRun("MDLMol"));
  EXPECT_EQ("alt", TempFolder::Read(folder_.File("out.mol")));
  // Only the export file is left in the folder: the temporary went.
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA(folder_.File("*").c_str(), &found);
  int files = 0;
  do files += !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  while (FindNextFileA(h, &found));
  FindClose(h);
  EXPECT_EQ(1, files);
}

// An export that replaces a file writes beside it under the target's own name and "~.tmp",
// found without trying names: one left by an earlier export is replaced; where that name cannot
// be taken, the platform finds another. Either way only the targets are left.
TEST_F(MolfileRunTest, TheTemporaryIsNamedForTheTargetAndNothingIsLeftBeside) {
  MoleculeBuild();
  Target("out.mol");
  folder_.Write("out.mol", "alt");
  folder_.Write("out.mol~.tmp", "left from an earlier export");
  UiFake.Answers = {IDYES, IDYES};
  ASSERT_EQ(1, ExportRun("MDLMol"));
  EXPECT_EQ(AfterHeader(DataRead("golden_export.mol")), AfterHeader(TempFolder::Read(folder_.File("out.mol"))));
  EXPECT_FALSE(TempFolder::Exists(folder_.File("out.mol~.tmp")));
  ASSERT_TRUE(CreateDirectoryA(folder_.File("two.mol~.tmp").c_str(), nullptr));
  folder_.Write("two.mol", "alt");
  Target("two.mol");
  ASSERT_EQ(1, ExportRun("MDLMol"));
  EXPECT_EQ(2u, BoxTexts().size());   // the two overwrite questions alone
  EXPECT_EQ(AfterHeader(DataRead("golden_export.mol")), AfterHeader(TempFolder::Read(folder_.File("two.mol"))));
  EXPECT_EQ((std::vector<std::string>{"out.mol", "two.mol"}), FilesLeft());
  RemoveDirectoryA(folder_.File("two.mol~.tmp").c_str());
}

// A target that does not exist yet is written itself, without a temporary and without a
// question (a file left under the temporary's name stays untouched); when the export fails, the
// partial file goes and nothing is left.
TEST_F(MolfileRunTest, ANewTargetIsWrittenItselfAndRemovedWhenTheExportFails) {
  MoleculeBuild();
  Target("new.mol");
  folder_.Write("new.mol~.tmp", "left");
  ASSERT_EQ(1, ExportRun("MDLMol"));
  EXPECT_TRUE(UiFake.Boxes.empty());
  EXPECT_EQ(AfterHeader(DataRead("golden_export.mol")), AfterHeader(TempFolder::Read(folder_.File("new.mol"))));
  EXPECT_EQ("left", TempFolder::Read(folder_.File("new.mol~.tmp")));
  DeleteFileA(folder_.File("new.mol~.tmp").c_str());
  for (int k = 0; k < 1000; ++k) AtomAt((float)(k % 40), (float)(k / 40), "C");
  Target("big.mol");
  ASSERT_EQ(0, ExportRun("MDLMol"));   // refused: nothing was written
  ASSERT_EQ(1u, BoxTexts().size());   // the refusal, no question
  EXPECT_EQ((std::vector<std::string>{"new.mol"}), FilesLeft());
}

TEST_F(MolfileRunTest, MoreThan999AtomsAreRefusedAndTheOldFileStays) {
  for (int k = 0; k < 1000; ++k) AtomAt((float)(k % 40), (float)(k / 40), "C");
  Target("big.mol");
  folder_.Write("big.mol", "alt");
  UiFake.Answers = {IDYES};
  ASSERT_EQ(0, ExportRun("MDLMol"));
  auto boxes = BoxTexts();
  ASSERT_EQ(2u, boxes.size());   // the overwrite question, then the refusal
  EXPECT_NE(std::string::npos, boxes[1].find("(0 <-> 999)"));
  EXPECT_EQ("alt", TempFolder::Read(folder_.File("big.mol")));
  EXPECT_EQ((std::vector<std::string>{"big.mol"}), FilesLeft());
}

// A file larger than the file target's buffer is written through it in parts: the file holds
// what the export into memory gives.
TEST_F(MolfileRunTest, AFileLargerThanTheTargetBufferIsTheWholeText) {
  for (int k = 0; k < 999; ++k) AtomAt((float)(k % 40), (float)(k / 40), "Cl");
  for (int k = 1; k < 999; ++k) BondOf(k, k + 1, BondSingle);
  std::string text;
  ASSERT_EQ(0, ExportText("MDLMol", &text));
  ASSERT_GT(text.size(), 65536u);
  Target("large.mol");
  ASSERT_EQ(1, ExportRun("MDLMol"));
  EXPECT_TRUE(UiFake.Boxes.empty());
  EXPECT_EQ(AfterHeader(text), AfterHeader(TempFolder::Read(folder_.File("large.mol"))));
}

TEST_F(MolfileRunTest, TheClipboardTargetHoldsTheTextAndItsNul) {
  MoleculeBuild();
  FileSelection.ClipboardExport = 1;
  ASSERT_EQ(1, ExportRun("MDLMol"));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HGLOBAL block = GetClipboardData(CF_TEXT);
  ASSERT_NE(nullptr, block);
  const std::string text = (const char*)GlobalLock(block);
  const SIZE_T size = GlobalSize(block);
  GlobalUnlock(block);
  CloseClipboard();
  EXPECT_EQ(AfterHeader(DataRead("golden_export.mol")), AfterHeader(text));
  EXPECT_GE(size, text.size() + 1);
  // And the text comes back from the clipboard.
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  FileSelection.ClipboardImport = 1;
  ASSERT_EQ(1, ImportRun("MDLMol"));
  EXPECT_EQ(19, ObjectBuffer.Count);
  EXPECT_EQ("O^-^-", Label(3));
}

TEST_F(MolfileRunTest, CommentLinesAndCharacters) {
  CommentBufferSet("");
  char c;
  char line[300];
  ExportRun("NoWriter");   // sets nothing up; the comment reader works on its own
  EXPECT_EQ(-1, CommentCharGet(&c));
  EXPECT_EQ(-1, CommentCharGet(&c));
  EXPECT_EQ(0, CommentLineRead(line, 80));
  EXPECT_STREQ("", line);
}
