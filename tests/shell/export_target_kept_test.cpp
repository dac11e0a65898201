// Exportieren that is not written whole leaves its target as it was: on the clipboard the text
// another program put there, an older file byte for byte. Each such end is told by its own
// message (a stop with the S key by none), never by a range message; a read-only file is not
// replaced, and its open error is told once. Kopieren that cannot make its data leaves the
// clipboard as it was too.
#include <windows.h>
#include <string>
#include <vector>
#include "core/command_ids.h"
#include "core/memory.h"
#include "files/exchange/clipboard.h"
#include "model/object_buffer.h"
#include "tests/shell/molecule_import_fixture.h"
#include "tests/support/clipboard_text.h"
#include "tests/support/small_disk.h"

namespace {

// Five atoms: every format writes more than the clipboard block's first 256 bytes.
const char Small[] =
    "Fuenf Atome\r\n  Test\r\n\r\n  5  4  0  0  0  0  0  0  0  0  0\r\n"
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
    "    1.5000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
    "    0.0000    1.0000    0.5000 N   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
    "   -1.0000    0.0000    0.0000 S   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
    "    0.0000   -1.0000    0.0000 P   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
    "  1  2  1  0  0  0  0\r\n  1  3  1  0  0  0  0\r\n  1  4  1  0  0  0  0\r\n  1  5  1  0  0  0  0\r\n";

// A chain of 80 carbons: more atoms than the exchange tables hold before they grow.
std::string Chain() {
  std::string text = "Kette\r\n  Test\r\n\r\n 80 79  0  0  0  0  0  0  0  0  0\r\n";
  char line[100];
  for (int i = 0; i < 80; ++i) {
    snprintf(line, sizeof line, "%10.4f    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n", 1.5 * i);
    text += line;
  }
  for (int i = 1; i < 80; ++i) {
    snprintf(line, sizeof line, "%3d%3d  1  0  0  0  0\r\n", i, i + 1);
    text += line;
  }
  return text;
}

bool Written(const std::string& path, const std::string& text) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD done = 0;
  const bool ok = WriteFile(h, text.data(), (DWORD)text.size(), &done, nullptr) && done == text.size();
  return CloseHandle(h) && ok;
}

enum Fault { Stopped, BlockCannotGrow, BlockCannotLock, NoMemory };

int LocksLeft = 0;
bool SomeLocks(HGLOBAL) { return LocksLeft-- > 0; }
bool FirstBlockOnly(SIZE_T bytes) { return bytes <= 256; }
bool NoResize(SIZE_T) { return false; }
bool NoBlock(SIZE_T) { return false; }

class ExportTargetKeptTest : public MoleculeImportTest {
 protected:
  void TearDown() override {
    MemFaultLinks = {};
    ClipboardApi = ClipboardApiDefault;
    UiFakeKey('S', false);
    MoleculeImportTest::TearDown();
  }
  void FaultSet(Fault fault) {
    switch (fault) {
      case Stopped: UiFakeKey('S', true); break;   // held as the export starts
      case BlockCannotGrow: MemFaultLinks.ReAlloc = FirstBlockOnly; break;
      case BlockCannotLock: LocksLeft = 40; MemFaultLinks.Lock = SomeLocks; break;
      case NoMemory: MemFaultLinks.ReAlloc = NoResize; break;
    }
  }
  void FaultClear() {
    MemFaultLinks = {};
    UiFakeKey('S', false);
  }
};

struct Case {
  int Row;            // of the export list
  const char* Name;
};
const Case Rows[] = {{1, "x.mol"}, {2, "x.hin"}, {3, "x.alc"}, {4, "x.sy"}, {5, "x.ml2"}};

struct FaultCase {
  Fault What;
  bool Chain;                // the drawing is the 80-atom chain
  const char* Said;          // the one message, or null for none
};
const FaultCase Faults[] = {
    {Stopped, false, nullptr},
    {BlockCannotGrow, false, "Fehler beim Schreiben auf Clipboard"},
    {BlockCannotLock, false, "Fehler beim \xD6" "ffnen des Clipboards"},
    {NoMemory, true, "Ungen\xFCgend Speicher!"},
};

}  // namespace

TEST_F(ExportTargetKeptTest, AClipboardExportNotWrittenWholeLeavesWhatTheClipboardHeld) {
  const std::string chain = Chain();
  for (const FaultCase& f : Faults) {
    New();
    Import(f.Chain ? "kette.mol" : "drei.mol", f.Chain ? chain : std::string(Small), 0);
    ASSERT_EQ(f.Chain ? 159 : 9, ObjectBuffer.Count);
    for (const Case& c : Rows) {
      SCOPED_TRACE(testing::Message() << "fault " << f.What << " row " << c.Row);
      ASSERT_TRUE(ClipboardTextPut("Text aus einem anderen Programm"));
      Said();
      FaultSet(f.What);
      Command(CmdExport, folder_.File(c.Name), c.Row, true);
      FaultClear();
      EXPECT_EQ("Text aus einem anderen Programm", ClipboardText());
      const std::vector<std::string> said = Said();
      if (f.Said) {
        EXPECT_EQ(std::vector<std::string>{f.Said}, said);
      } else {
        EXPECT_TRUE(said.empty()) << said[0];
      }
      // Without the fault the same export replaces the text.
      Command(CmdExport, folder_.File(c.Name), c.Row, true);
      EXPECT_TRUE(Said().empty());
      EXPECT_NE("Text aus einem anderen Programm", ClipboardText());
      EXPECT_GT(ClipboardText().size(), 256u);
      EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(folder_.File(c.Name).c_str()));
    }
  }
}

// Exportieren to the clipboard where the platform refuses a step of the clipboard's (opening it,
// emptying it, taking the text, closing it): each is told once, by its own message, and where the
// clipboard was not emptied the text another program put there stays.
TEST_F(ExportTargetKeptTest, AClipboardExportThePlatformRefusesIsToldOnce) {
  struct Refusal {
    const char* Name;
    void (*Plant)();
    const char* Said;
    bool TextStays;
  } refusals[] = {
      {"open", [] { ClipboardApi.Open = [](HWND) WINAPI -> BOOL { return FALSE; }; },
       "Fehler beim \xD6" "ffnen des Clipboards", true},
      {"empty", [] { ClipboardApi.Empty = []() WINAPI -> BOOL { return FALSE; }; },
       "Fehler beim L\xF6schen des Clipboards", true},
      {"take the text", [] { ClipboardApi.Set = [](UINT, HANDLE) WINAPI -> HANDLE { return nullptr; }; },
       "Fehler beim Schreiben auf Clipboard", false},
      {"close", [] { ClipboardApi.Close = []() WINAPI -> BOOL { CloseClipboard(); return FALSE; }; },
       "Fehler beim Schlie\xDF" "en des Clipboards", false},
  };
  Import("drei.mol", Small, 0);
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.Name);
    ASSERT_TRUE(ClipboardTextPut("Text aus einem anderen Programm"));
    Said();
    r.Plant();
    Command(CmdExport, folder_.File("x.mol"), 1, true);
    ClipboardApi = ClipboardApiDefault;
    EXPECT_EQ(std::vector<std::string>{r.Said}, Said());
    if (r.TextStays) {
      EXPECT_EQ("Text aus einem anderen Programm", ClipboardText());
    }
  }
}

// One step beside: the same ends of an export to a file leave the older file byte for byte.
TEST_F(ExportTargetKeptTest, AFileExportNotWrittenWholeLeavesTheOlderFile) {
  const std::string chain = Chain();
  for (const FaultCase& f : {Faults[0], Faults[3]}) {
    New();
    Import(f.Chain ? "kette.mol" : "drei.mol", f.Chain ? chain : std::string(Small), 0);
    for (const Case& c : Rows) {
      SCOPED_TRACE(testing::Message() << "fault " << f.What << " row " << c.Row);
      const std::string target = folder_.Write(c.Name, "alte Datei\r\n");
      Said();
      FaultSet(f.What);
      CommandAnswered(CmdExport, target, c.Row, false, {IDYES});   // "Überschreibe existierende Datei"
      FaultClear();
      EXPECT_EQ("alte Datei\r\n", TempFolder::Read(target));
      std::vector<std::string> said = Said();
      ASSERT_FALSE(said.empty());
      said.erase(said.begin());   // the question
      if (f.Said) {
        EXPECT_EQ(std::vector<std::string>{f.Said}, said);
      } else {
        EXPECT_TRUE(said.empty()) << said[0];
      }
      EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((target + "~.tmp").c_str()));
      DeleteFileA(target.c_str());
    }
  }
}

// A file export whose write fails on a full disk: a new target is not left, an older file stays
// byte for byte, no temporary is left, and the failed write is told once.
TEST_F(ExportTargetKeptTest, AFileExportThatCannotBeWrittenLeavesTheOlderFileAndSaysSoOnce) {
  SmallDisk disk;
  SMALL_DISK_REQUIRED(disk);
  Import("kette.mol", Chain(), 0);   // some thousand bytes in every format
  for (const Case& c : Rows) {
    SCOPED_TRACE(c.Name);
    const std::string target = disk.File(c.Name);
    for (bool older : {false, true}) {
      disk.Empty();
      DeleteFileA(target.c_str());
      if (older) {
        ASSERT_TRUE(Written(target, "alte Datei\r\n"));
      }
      ASSERT_TRUE(disk.Leave(0)) << SmallDisk::Missing();
      Said();
      CommandAnswered(CmdExport, target, c.Row, false, {IDYES});
      std::vector<std::string> said = Said();
      if (older && !said.empty()) said.erase(said.begin());   // the question
      EXPECT_EQ(std::vector<std::string>{"Error writing to " + target + "."}, said);
      if (older) {
        EXPECT_EQ("alte Datei\r\n", TempFolder::Read(target));
      } else {
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(target.c_str()));
      }
      EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((target + "~.tmp").c_str()));
      DeleteFileA(target.c_str());
    }
  }
  disk.Empty();
}

// Exportieren onto a read-only file, the question answered Ja: the file stays byte for byte and
// the open error is told once, for every molecule format and the metafile.
TEST_F(ExportTargetKeptTest, AReadOnlyFileIsNotReplacedAndItsOpenErrorIsToldOnce) {
  Import("drei.mol", Small, 0);
  std::vector<Case> rows(std::begin(Rows), std::end(Rows));
  rows.push_back({0, "x.wmf"});
  for (const Case& c : rows) {
    SCOPED_TRACE(c.Name);
    const std::string target = folder_.Write(c.Name, "schreibgeschützt\r\n");
    ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
    Said();
    CommandAnswered(CmdExport, target, c.Row, false, {IDYES});
    EXPECT_EQ("schreibgeschützt\r\n", TempFolder::Read(target));
    std::vector<std::string> said = Said();
    ASSERT_EQ(2u, said.size());
    EXPECT_NE(std::string::npos, said[0].find("existierende Datei")) << said[0];
    const std::string open_error = c.Row == 0 ? "Fehler beim Exportieren einer WMF-Datei"
                                              : "Fehler beim \xD6" "ffnen von: " + std::string(c.Name);
    EXPECT_EQ(open_error, said[1]);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((target + "~.tmp").c_str()));
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Writable again, the same export replaces it.
    CommandAnswered(CmdExport, target, c.Row, false, {IDYES});
    EXPECT_NE("schreibgeschützt\r\n", TempFolder::Read(target));
  }
}

// Kopieren whose data cannot be made leaves the text another program put on the clipboard.
TEST_F(ExportTargetKeptTest, ACopyThatCannotBeMadeLeavesWhatTheClipboardHeld) {
  Import("drei.mol", Small, 0);
  SendMessageA(Frame, WM_COMMAND, CmdSelectAll, 0);
  ASSERT_TRUE(ClipboardTextPut("Text aus einem anderen Programm"));
  Said();
  MemFaultLinks.Alloc = NoBlock;
  SendMessageA(Frame, WM_COMMAND, CmdCopy, 0);
  MemFaultLinks = {};
  EXPECT_EQ("Text aus einem anderen Programm", ClipboardText());
  EXPECT_EQ(std::vector<std::string>{"Nicht gen\xFCgend Speicher f\xFCr Grafikpuffer"}, Said());
  SendMessageA(Frame, WM_COMMAND, CmdCopy, 0);
  EXPECT_TRUE(Said().empty());
  EXPECT_TRUE(ClipboardText().empty());   // the drawing and its picture are there instead
}
