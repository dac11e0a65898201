// Working directories: [Paths] with its chain of defaults, the slash and directory helpers.
#include <gtest/gtest.h>
#include <cstring>
#include "files/document_state.h"
#include "files/paths.h"
#include "files/settings_format.h"
#include "tests/files/temp_folder.h"
#include "tests/support/ui_fakes.h"

// Puts the two globals these tests share into a known state: every path in Paths empty except
// ProgramPath, and no settings file chosen. FileSelection is cleared again afterwards because its
// FullPath decides which file PathsRead opens, so a name left behind would redirect a later test.
class WorkingDirectories : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Paths = PathsRecord{};
    strcpy(Paths.ProgramPath, "C:\\Qorvanta");
    FileSelection = FileSelectionRecord{};
  }
  void TearDown() override { FileSelection = FileSelectionRecord{}; }
};

// Mode 1 wants a trailing backslash and mode -1 wants none, but a bare drive ends as "C:" in both,
// even when "C:\" goes in with mode 1. An empty text and a lone backslash stay as they are under
// mode 1. "ab" is there because it is as short as "C:" yet must still become "ab\": the colon
// makes the exception, not the length.
TEST_F(WorkingDirectories, PathSlashAddsOrRemovesTheTrailingBackslash) {
  struct { const char* in; int mode; const char* out; } cases[] = {
      {"C:\\Daten", 1, "C:\\Daten\\"}, {"C:\\Daten\\", 1, "C:\\Daten\\"}, {"C:", 1, "C:"},
      {"C:\\", 1, "C:"},               {"C:\\Daten\\", -1, "C:\\Daten"}, {"C:\\", -1, "C:"},
      {"C:", -1, "C:"},                {"\\", 1, "\\"},                   {"", 1, ""},
      {"ab", 1, "ab\\"},
  };
  for (auto& c : cases) {
    char path[PathLength];
    // PathSlash edits its argument in place and may lengthen it, so each case needs a writable
    // copy in a full-size buffer.
    strcpy(path, c.in);
    PathSlash(path, c.mode);
    EXPECT_STREQ(c.out, path) << c.in << " mode " << c.mode;
  }
}

// The directory is the text before the last backslash, without that backslash. With no backslash a
// drive prefix is kept, so "X:Qorvanta.exe" gives "X:", and a bare file name gives an empty text.
TEST_F(WorkingDirectories, ProgramDirectoryFromItsFileName) {
  struct { const char* file; const char* directory; } cases[] = {
      {"C:\\Programme\\Qorvanta\\Qorvanta.exe", "C:\\Programme\\Qorvanta"},
      {"X:\\Qorvanta.exe", "X:"},
      {"X:Qorvanta.exe", "X:"},
      {"Qorvanta.exe", ""},
  };
  for (auto& c : cases) {
    char directory[PathLength];
    ProgramDirectoryFrom(c.file, directory);
    EXPECT_STREQ(c.directory, directory) << c.file;
  }
  // A program directory that is a bare drive must still be joined with a backslash;
  // "X:Qorvanta.ini" would mean the current directory of that drive.
  strcpy(Paths.ProgramPath, "X:");
  char file[MAX_PATH];
  ProgramSettingsFile(file);
  EXPECT_STREQ("X:\\Qorvanta.ini", file);
  // Before the directories are read: beside the running program, never in the root of the drive.
  Paths.ProgramPath[0] = 0;
  // The 20 extra bytes hold the appended "\Qorvanta.ini", 13 characters and the terminator, even
  // after a very long module path.
  char module[MAX_PATH], expected[MAX_PATH + 20];
  GetModuleFileNameA(nullptr, module, sizeof module);
  ProgramDirectoryFrom(module, expected);
  strcat(expected, "\\Qorvanta.ini");
  ProgramSettingsFile(file);
  EXPECT_STREQ(expected, file);
}

// A settings file chosen changes the directories it names (an empty drawings, library or
// templates directory said by 943); the others keep theirs.
TEST_F(WorkingDirectories, ReadOfAChosenFileChangesTheDirectoriesItNames) {
  // One settings file and what must follow from it: the return value of PathsRead and the six
  // directories afterwards. "B:\Alt" as an expected value means the directory was left alone.
  struct Case {
    const char* section;   // [Paths] lines, or null for a file without the section
    int result;
    const char* graphic; const char* library; const char* templates;
    const char* symbol; const char* catalog; const char* subst;
  } cases[] = {
      {"GraphicPath=D:\\Chemie\r\n", 1, "D:\\Chemie", "B:\\Alt", "B:\\Alt", "B:\\Alt", "B:\\Alt", "B:\\Alt"},
      {"TemplatePath=D:\\Vorlagen\\\r\nSubstPath=\r\n", 1, "B:\\Alt", "B:\\Alt", "D:\\Vorlagen", "B:\\Alt",
       "B:\\Alt", "C:\\Qorvanta"},
      {"GraphicPath=D:\\Chemie\\\r\nLibraryPath=D:\\\r\nTemplatePath=E:\\T\r\nSymbolPath=\r\nCatalogPath=\r\n"
       "SubstPath=F:\\S\\\r\n",
       1, "D:\\Chemie", "D:", "E:\\T", "C:\\Qorvanta", "D:\\Chemie", "F:\\S"},
      {"GraphicPath=D:\\Chemie\r\nLibraryPath=\r\n", 0, "D:\\Chemie", "", "B:\\Alt", "B:\\Alt", "B:\\Alt",
       "B:\\Alt"},
      // A file that names no directories leaves them as they were, without a word.
      {nullptr, 1, "B:\\Alt", "B:\\Alt", "B:\\Alt", "B:\\Alt", "B:\\Alt", "B:\\Alt"},
  };
  // In the second case "D:\Vorlagen\" loses its backslash, the empty SubstPath takes the program
  // directory "C:\Qorvanta" from SetUp, and the four absent keys keep "B:\Alt". In the third, the
  // empty SymbolPath also takes the program directory, while the empty CatalogPath takes the
  // GraphicPath just read, "D:\Chemie".
  for (auto& c : cases) {
    UiFakesReset();
    // All six start from a value that no file names, so a directory kept can be told from one that
    // was read or defaulted.
    for (char* path : {Paths.GraphicPath, Paths.LibraryPath, Paths.TemplatePath, Paths.SymbolPath,
                       Paths.CatalogPath, Paths.SubstPath})
      strcpy(path, "B:\\Alt");
    TempFolder folder;
    std::string text = "[Header]\r\nComment=x\r\n";
    if (c.section) text += std::string("[Paths]\r\n") + c.section;
    // A name in FullPath is what makes this a chosen file; with it empty PathsRead turns to the
    // program's own file.
    strcpy(FileSelection.FullPath, folder.Write("s.ini", text).c_str());
    EXPECT_EQ(c.result, PathsRead()) << text;
    EXPECT_STREQ(c.graphic, Paths.GraphicPath) << text;
    EXPECT_STREQ(c.library, Paths.LibraryPath) << text;
    EXPECT_STREQ(c.templates, Paths.TemplatePath) << text;
    EXPECT_STREQ(c.symbol, Paths.SymbolPath) << text;
    EXPECT_STREQ(c.catalog, Paths.CatalogPath) << text;
    EXPECT_STREQ(c.subst, Paths.SubstPath) << text;
    // Result 0 comes with exactly one message and result 1 with none. This is an ASSERT because
    // the lines below index Boxes[0].
    ASSERT_EQ(c.result ? 0u : 1u, UiFake.Boxes.size()) << text;
    if (!c.result) {
      // The literal is split after \xFC because a hex escape takes in every hex digit that
      // follows, and the "be" of "ber" would count as two more.
      EXPECT_EQ("Keine Verzeichniseintr\xE4ge in Qorvanta.INI\n Bitte die Verzeichnisse \xFC" "ber Setup eintragen!",
                UiFake.Boxes[0].Text);
      EXPECT_EQ("Qorvanta_3", UiFake.Boxes[0].Caption);
    }
  }
}

// With no file chosen: the program's own file beside the running program, where every directory
// key absent takes its default, the directory read before it or the program directory.
TEST_F(WorkingDirectories, ReadAtStartUpUsesTheProgramsOwnFile) {
  char module[MAX_PATH], expected[PathLength];
  GetModuleFileNameA(nullptr, module, sizeof module);
  ProgramDirectoryFrom(module, expected);
  UiFake.Answers = {IDOK};
  // Even when it fails for want of a file, the call has to fill in ProgramPath and SettingsPath,
  // as the next two checks show.
  EXPECT_EQ(0, PathsRead());   // none there
  EXPECT_STREQ(expected, Paths.ProgramPath);
  EXPECT_STREQ(expected, Paths.SettingsPath);

  char own[MAX_PATH];
  ProgramSettingsFile(own);
  // Cleans up in its destructor so that the file also goes when the ASSERT below leaves the test
  // early; a file left beside the program would break the "none there" check of the next run. The
  // call with three nulls makes Windows let go of its cached copy before the file is deleted.
  struct Removed {
    const char* File;
    ~Removed() {
      WritePrivateProfileStringA(nullptr, nullptr, nullptr, File);
      DeleteFileA(File);
    }
  } removed{own};
  HANDLE h = CreateFileA(own, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  const char text[] = "[Paths]\r\nGraphicPath=D:\\Chemie\r\n";
  DWORD done = 0;
  WriteFile(h, text, sizeof text - 1, &done, nullptr);
  CloseHandle(h);
  // A stale value that must not survive: unlike with a chosen file, a key absent here is replaced
  // by its default.
  strcpy(Paths.TemplatePath, "B:\\Alt");
  EXPECT_EQ(1, PathsRead());
  // Only GraphicPath is in the file, so the other three show the default being handed on from
  // directory to directory.
  for (const char* d : {Paths.GraphicPath, Paths.LibraryPath, Paths.TemplatePath, Paths.CatalogPath})
    EXPECT_STREQ("D:\\Chemie", d);
  EXPECT_STREQ(expected, Paths.SymbolPath);
  EXPECT_STREQ(expected, Paths.SubstPath);
}

// The values include an empty text and a bare drive to show that writing neither fills in defaults
// nor adds backslashes.
TEST_F(WorkingDirectories, WriteStoresTheSixKeysAsTheyStand) {
  TempFolder folder;
  strcpy(Paths.GraphicPath, "D:\\G");
  strcpy(Paths.LibraryPath, "D:\\L");
  strcpy(Paths.TemplatePath, "");
  strcpy(Paths.SymbolPath, "D:");
  strcpy(Paths.CatalogPath, "D:\\K");
  strcpy(Paths.SubstPath, "D:\\S");
  const std::string file = folder.File("a.ini");
  EXPECT_EQ(1, PathsWrite(SettingsTarget{file.c_str(), nullptr}));
  // Flushes the profile cache, so that the raw read below sees the finished file.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
  const char* expected =
      "[Paths]\r\nGraphicPath=D:\\G\r\nLibraryPath=D:\\L\r\nTemplatePath=\r\nSymbolPath=D:\r\nCatalogPath=D:\\K\r\n"
      "SubstPath=D:\\S\r\n";
  EXPECT_EQ(expected, TempFolder::Read(file));
  // Written and read back: the empty templates key is there, so no default hides it.
  strcpy(FileSelection.FullPath, folder.File("a.ini").c_str());
  // The 0 comes from the TemplatePath key that is present but empty; had the key been left out,
  // the call would have kept the old directory.
  EXPECT_EQ(0, PathsRead());
}

// Results are 1 for a text accepted as it is, 0 for a directory just created, and negative for a
// refusal. A lower-case "d:" is refused with the same -3 as the plain text "1". The order of the
// cases matters: nested appears twice, first creating both Neu and Sub, then finding them there.
TEST_F(WorkingDirectories, CheckOrCreateDirectoryByKindOfText) {
  TempFolder folder;
  std::string existing = folder.Path() + "\\";
  std::string nested = folder.Path() + "\\Neu\\Sub\\";
  struct { std::string path; int result; } cases[] = {
      {"", 1}, {"Z:", 1}, {"d:", -3}, {"1", -3}, {"Q:", -2}, {existing, 1}, {nested, 0}, {nested, 1},
  };
  char before[MAX_PATH], after[MAX_PATH];
  // Remembered because the check must leave the process's current directory unchanged, whichever
  // way a case ends.
  GetCurrentDirectoryA(sizeof before, before);
  for (auto& c : cases) {
    char path[PathLength];
    strcpy(path, c.path.c_str());
    EXPECT_EQ(c.result, CheckOrCreateDirectory(path)) << c.path;
    // The caller's text must come back unaltered, including its trailing backslash.
    EXPECT_EQ(c.path, path);
    GetCurrentDirectoryA(sizeof after, after);
    EXPECT_STREQ(before, after) << c.path;
  }
  EXPECT_TRUE(TempFolder::Exists(folder.Path() + "\\Neu\\Sub"));
}
