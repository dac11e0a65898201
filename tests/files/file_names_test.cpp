// File-name helpers: splitting, default extensions, opening by directory and name, the overwrite
// question, the default names and the case-blind search.
#include <gtest/gtest.h>
#include <cstring>
#include "files/document_state.h"
#include "files/file_names.h"
#include "files/paths.h"
#include "tests/files/temp_folder.h"
#include "tests/support/ui_fakes.h"

// These tests call the path helpers directly, compare texts and offsets from small tables, and use
// real files in a temporary folder where opening or asking matters. Several helpers change the
// caller's text in place, so the names are passed in writable buffers. The overwrite question is
// answered through UiFake, which also records the box. Tests that change the process's current
// directory or a global path save it first and put it back before they end.
class FileNames : public UiTest {};

TEST_F(FileNames, PathSplitAtTheLastSeparator) {
  struct { const char* full; const char* directory; const char* name; } cases[] = {
      {"C:\\Daten\\a.qvz", "C:\\Daten\\", "a.qvz"},
      {"D:a.qvz", "D:", "a.qvz"},
      {"a.qvz", "", "a.qvz"},
      {"C:\\", "C:\\", ""},
      {"", "", ""},
  };
  for (auto& c : cases) {
    // Both buffers start with a text, so an expected empty part must really have been written.
    char directory[MAX_PATH] = "x", name[MAX_PATH] = "x";
    PathSplit(c.full, directory, name);
    EXPECT_STREQ(c.directory, directory) << c.full;
    EXPECT_STREQ(c.name, name) << c.full;
  }
}

// A dot in a folder name counts as well: C:\Chemie.alt\test stays without an extension. An empty
// name becomes the extension alone.
TEST_F(FileNames, ExtensionOnlyWhenNoDotAnywhere) {
  struct { const char* name; const char* result; } cases[] = {
      {"test", "test.qvz"}, {"a.b", "a.b"}, {"C:\\Chemie.alt\\test", "C:\\Chemie.alt\\test"}, {"", ".qvz"}};
  for (auto& c : cases) {
    char name[MAX_PATH];
    strcpy(name, c.name);
    ExtensionDefault(name, ".qvz");
    EXPECT_STREQ(c.result, name);
  }
  char text[16] = "ab";
  // The last argument limits how many characters are taken, so only cd is added to ab.
  CharsAppend(text, "cdef", 2);
  EXPECT_STREQ("abcd", text);
}

TEST_F(FileNames, CaseBlindSearchFoldsOnlyAsciiCapitals) {
  struct { const char* text; const char* sought; int first; int last; } cases[] = {
      {"Ein KOMMENTAR und Kommentar", "kommentar", 4, 18},
      {"a.b.qvz", ".", 1, 3},
      {"abc", "", 0, 3},            // empty: the start, and the terminator
      {"\xC4rger", "\xE4", -1, -1},  // a capital and a small umlaut differ
      {"ab", "abc", -1, -1},
      {"xyz", "Z", 2, 2},
  };
  for (auto& c : cases) {
    const char* first = StrFindNoCase(c.text, c.sought);
    const char* last = StrFindLastNoCase(c.text, c.sought);
    // Pointers are compared as offsets from the start of the text, with -1 for a null result. In
    // the first row the two matches begin at 4 and 18.
    EXPECT_EQ(c.first, first ? (int)(first - c.text) : -1) << c.text << " / " << c.sought;
    EXPECT_EQ(c.last, last ? (int)(last - c.text) : -1) << c.text << " / " << c.sought;
  }
}

TEST_F(FileNames, OpenInDirJoinsOrTakesADriveName) {
  TempFolder folder;
  folder.Write("a.ini", "x");
  char name[MAX_PATH] = "a.ini";
  HFILE file = FileOpenInDir(folder.Path().c_str(), name, OF_READ);
  ASSERT_NE(HFILE_ERROR, file);
  _lclose(file);
  std::string with_slash = folder.Path() + "\\";
  // A folder with its separator must not get a second one. OF_EXIST closes the file again itself,
  // so there is no handle to release here.
  EXPECT_NE(HFILE_ERROR, FileOpenInDir(with_slash.c_str(), name, OF_EXIST));
  strcpy(name, "b.ini");
  EXPECT_EQ(HFILE_ERROR, FileOpenInDir(folder.Path().c_str(), name, OF_EXIST));

  // A drive letter alone: the name is the path, and gets its backslash in the caller's text.
  char root_name[MAX_PATH];
  // The process id keeps two test runs at the same time from using the same file in the root.
  snprintf(root_name, sizeof root_name, "C:qvtest%lu.ini", GetCurrentProcessId());
  std::string root_file = std::string("C:\\") + (root_name + 2);
  TempFolder::Read(root_file);
  HANDLE h = CreateFileA(root_file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  CloseHandle(h);
  // The name brings its own drive, so the folder argument is not used; Z:\egal need not exist.
  EXPECT_NE(HFILE_ERROR, FileOpenInDir("Z:\\egal", root_name, OF_EXIST));
  // The name grew by one character in place, so the caller's buffer must have room for it.
  EXPECT_EQ(root_file, root_name);
  // A drive root kept as "C:" names the root, not the drive's current directory.
  char plain[MAX_PATH];
  strcpy(plain, root_file.c_str() + 3);
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(sizeof cwd, cwd);
  // A bare C: followed by a name means the current directory of that drive. Moving it away from
  // the root makes such a reading miss the file.
  SetCurrentDirectoryA("C:\\windows");
  EXPECT_NE(HFILE_ERROR, FileOpenInDir("C:", plain, OF_EXIST));
  SetCurrentDirectoryA(cwd);
  DeleteFileA(root_file.c_str());
}

// The question names the whole path: a file of the name in another folder is not the one meant.
TEST_F(FileNames, OverwriteQueryAsksWithTheWholePath) {
  TempFolder folder;
  folder.Write("alt.qvz", "x");
  char missing[MAX_PATH] = "neu.qvz", existing[MAX_PATH] = "alt.qvz";
  // Three results: -1 when there is no such file, 0 to leave it alone, 1 to overwrite. With a last
  // argument of 0 an existing file gives 0 without a question.
  EXPECT_EQ(-1, FileOverwriteQuery(folder.Path().c_str(), missing, 1));
  EXPECT_EQ(0, FileOverwriteQuery(folder.Path().c_str(), existing, 0));
  EXPECT_TRUE(UiFake.Boxes.empty());
  // The answers are used up in order, so the same question gives 1 first and 0 after it.
  UiFake.Answers = {IDYES, IDNO};
  EXPECT_EQ(1, FileOverwriteQuery(folder.Path().c_str(), existing, 1));
  EXPECT_EQ(0, FileOverwriteQuery(folder.Path().c_str(), existing, 1));
  ASSERT_EQ(2u, UiFake.Boxes.size());
  // The literal is split after the umlaut because b and e are hex digits and would be read as part
  // of the escape.
  EXPECT_EQ("\xDC" "berschreibe existierende Datei: " + folder.File("alt.qvz"), UiFake.Boxes[0].Text);
  EXPECT_EQ("Qorvanta_3", UiFake.Boxes[0].Caption);
  EXPECT_EQ((UINT)(MB_YESNO | MB_ICONQUESTION), UiFake.Boxes[0].Style);
}

TEST_F(FileNames, DefaultNamesOfTheProgramsOwnFiles) {
  DefaultFileNamesBuild();
  EXPECT_STREQ("Qorvanta.ini", FileKinds[KindSettings].Name);
  EXPECT_STREQ("Qorvanta.sym", FileKinds[KindSymbols].Name);
  EXPECT_STREQ("Qorvanta.sub", FileKinds[KindSubstitution].Name);
  EXPECT_STREQ("Qorvanta.qvz", FileKinds[KindTemplate].Name);
}

TEST_F(FileNames, ProgramDirectoryBecomesCurrentAgain) {
  TempFolder folder;
  char before[MAX_PATH], now[MAX_PATH];
  GetCurrentDirectoryA(sizeof before, before);
  HWND window = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  char kept[MAX_PATH];
  strcpy(kept, Paths.ProgramPath);
  strcpy(Paths.ProgramPath, folder.Path().c_str());
  ProgramDirSetCurrent(window);
  GetCurrentDirectoryA(sizeof now, now);
  // Goes back before the checks, because Windows does not remove a folder that is the current
  // directory, and the temporary one is to be deleted at the end.
  SetCurrentDirectoryA(before);
  strcpy(Paths.ProgramPath, kept);
  DestroyWindow(window);
  // Compared without regard to case, since two spellings of a Windows path can differ in it.
  EXPECT_EQ(0, lstrcmpiA(folder.Path().c_str(), now)) << now;
}
