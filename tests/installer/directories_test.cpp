// Directories and placeholders, and the reader of the display files.
#include "installer/install_directories.h"
#include "installer/install_dialog.h"
#include "installer/install_ids.h"
#include "installer/install_program.h"
#include "tests/installer/install_fakes.h"
#include <cstring>

namespace {

// Checks the path helpers, the expansion of placeholders in a script and the stepwise reading of a
// display file. The code under test works on globals: SetUp copies InstallDirs and fills it with
// fixed paths, so that expected strings can be written out, and TearDown puts the copy back and
// clears InstallCtl, which may still point into a test's local script text. The tests that touch
// real files work in a TempDir of their own.
class DirectoriesTest : public InstallTest {
 protected:
  void SetUp() override {
    InstallTest::SetUp();
    saved_ = InstallDirs;
    strcpy(InstallDirs.Source, "A:\\");
    strcpy(InstallDirs.Program, "C:\\Programme\\Qorvanta\\");
    strcpy(InstallDirs.System, "C:\\windows\\system32\\");
    strcpy(InstallDirs.Parameter, "C:\\Param\\");
    strcpy(InstallDirs.Graphic, "C:\\Bilder\\");
    strcpy(InstallDirs.Library, "C:\\Biblio\\");
  }
  void TearDown() override {
    InstallDirs = saved_;
    InstallCtl = {};
  }
  InstallDirectories saved_;
};

// Accepts WM_INITDIALOG and leaves every other message to the dialog manager, so the controls of
// the INSTALL template exist without the installer's own handling.
INT_PTR CALLBACK QuietProc(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG; }

}  // namespace

// The cut falls behind the last backslash, which stays; text without a backslash, such as a bare
// drive or name, is left whole.
TEST_F(DirectoriesTest, CutToDirectory) {
  struct Case {
    const char* In;
    const char* Out;
  } cases[] = {
      {"A:\\SETUP", "A:\\"},          {"A:", "A:"},
      {"", ""},                       {"C:\\a\\b\\install.exe", "C:\\a\\b\\"},
      {"C:\\a\\b\\", "C:\\a\\b\\"},    {"name", "name"},
      {"\\", "\\"},                   {"Z:\\dist dir\\x y", "Z:\\dist dir\\"},
  };
  for (const Case& c : cases) {
    char buf[64];
    strcpy(buf, c.In);
    CutToDirectory(buf);
    EXPECT_STREQ(buf, c.Out) << c.In;
  }
}

// A path of two or more characters gets a closing backslash, but a drive root loses its own: "D:\"
// becomes "D:". The pair "C:" and "ab" shows that the colon decides and not the length; a single
// letter stays as it is.
TEST_F(DirectoriesTest, DirectoryNormalize) {
  struct Case {
    const char* In;
    const char* Out;
  } cases[] = {
      {"Programme", "Programme\\"}, {"D:\\Daten", "D:\\Daten\\"}, {"D:\\", "D:"},
      {"C:", "C:"},                 {"P", "P"},                   {"", ""},
      {"D:\\Daten\\", "D:\\Daten\\"}, {"ab", "ab\\"},
  };
  for (const Case& c : cases) {
    char buf[128];
    strcpy(buf, c.In);
    DirectoryNormalize(buf, sizeof buf);
    EXPECT_STREQ(buf, c.Out) << c.In;
  }
}

TEST_F(DirectoriesTest, DirectoryNormalizeNeverWritesPastTheField) {
  // The field holds 128 bytes. With 126 characters the backslash and the NUL just fill it; with
  // 127 the path and its NUL already do.
  for (int n : {125, 126, 127}) {
    SCOPED_TRACE(n);
    char buf[129];
    memset(buf, '#', sizeof buf);
    std::string path = "C:\\" + std::string(n - 3, 'd');
    memcpy(buf, path.c_str(), path.size() + 1);
    DirectoryNormalize(buf, 128);
    EXPECT_EQ(buf[128], '#');
    if (n < 127) {
      EXPECT_EQ(strlen(buf), (size_t)n + 1);
      EXPECT_EQ(buf[n], '\\');
    } else {
      EXPECT_EQ(strlen(buf), 127u) << "no room for the backslash: the path stays as it is";
      EXPECT_EQ(DirectoryCheckCreate(buf), -1) << "and is refused";
    }
  }
}

// In this table 1 stands for a directory or drive that is there and for an empty path, 0 for a
// directory newly made, and a negative number for a refusal. The cases share one folder and run in
// order.
TEST_F(DirectoriesTest, DirectoryCheckCreate) {
  TempDir tmp;
  std::string t = tmp.Path();
  CreateDirectoryA((t + "exists").c_str(), nullptr);
  FileWrite(t + "file.txt", "x");
  // Set without a closing backslash, while the case below passes "dist\": both must count as the
  // same directory. Nothing has created it, so -4 in place of 0 shows that the source is refused
  // even when it is missing.
  strcpy(InstallDirs.Source, (t + "dist").c_str());
  std::string deep = t + "a\\b\\c\\";
  std::string too_long = "C:\\" + std::string(124, 'q');
  struct Case {
    std::string Path;
    int Result;
  } cases[] = {
      {"", 1},
      {t + "exists\\", 1},
      {t + "new\\", 0},
      {deep, 0},
      {t + "file.txt\\sub\\", -1},
      {"nowhere\\", -1},          // one relative level: nothing is created there
      {"Q:", -2},                 // a drive Wine does not map
      {"C:", 1},
      {"c:", -3},
      {"1:", -3},
      {t + "dist\\", -4},         // the source directory itself
      {too_long, -1},
  };
  char cwd_before[MAX_PATH], cwd_after[MAX_PATH];
  for (const Case& c : cases) {
    // The check must leave the process's current directory as it found it, whatever the result.
    GetCurrentDirectoryA(sizeof cwd_before, cwd_before);
    EXPECT_EQ(DirectoryCheckCreate(c.Path.c_str()), c.Result) << c.Path;
    GetCurrentDirectoryA(sizeof cwd_after, cwd_after);
    EXPECT_STREQ(cwd_after, cwd_before) << c.Path;
  }
  EXPECT_TRUE(DirExists(t + "new"));
  EXPECT_TRUE(DirExists(t + "a\\b\\c"));
  EXPECT_FALSE(DirExists("nowhere"));
  // The drive that is the source directory, as the command line A: leaves it.
  strcpy(InstallDirs.Source, "A:");
  EXPECT_EQ(DirectoryCheckCreate("A:"), -4);
  strcpy(InstallDirs.Source, "C:\\");
  EXPECT_EQ(DirectoryCheckCreate("C:"), 1) << "the source C:\\ is not the drive C:";
}

namespace {
// Runs PathVariableExpand on a script text; returns the output, the cursor's offset.
std::string Expand(std::string& text, size_t start, ptrdiff_t* offset) {
  // Length stays zero, so the expansion has to find the end of the script by its NUL.
  InstallCtl = {};
  InstallCtl.Text = &text[0];
  InstallCtl.Cursor = &text[start];
  char out[kExpandedPathMax + 1 + 16];
  memset(out, '#', sizeof out);
  PathVariableExpand(out);
  EXPECT_EQ(out[kExpandedPathMax + 1], '#') << "nothing written past the output";
  *offset = InstallCtl.Cursor - InstallCtl.Text;
  return out;
}
}  // namespace

// Names match without regard to case; %SystemPath% stands for Program and %WinSysPath% for System.
// In the first case the placeholder has 11 characters and the file name 12, so the blank at offset
// 23 becomes a NUL and the cursor moves to 24, the start of the next argument.
TEST_F(DirectoriesTest, PathVariableExpand) {
  struct Case {
    std::string Text;
    std::string Out;
    ptrdiff_t Cursor;
    std::string TextAfter;
  } cases[] = {
      {"%SetupPath%qorvanta.ex_ rest", "A:\\qorvanta.ex_", 24, std::string("%SetupPath%qorvanta.ex_\0rest", 28)},
      {"%systempath%QORVANTA.EXE \n", "C:\\Programme\\Qorvanta\\QORVANTA.EXE", 25, ""},
      {"%WINSYSPATH%x.dll \n", "C:\\windows\\system32\\x.dll", 18, ""},
      {"%ParameterPath%std.ini \n", "C:\\Param\\std.ini", 23, ""},
      {"%graphicPATH%a.qvz \n", "C:\\Bilder\\a.qvz", 19, ""},
      {"%LibraryPath% \n", "C:\\Biblio\\", 14, ""},
      // A token that ends the line: up to the LF.
      {"%GraphicPath%a.qvz\nNEXT", "C:\\Bilder\\a.qvz", 19, ""},
      // Unknown: the library directory, the cursor stays.
      {"%TempPath%x \n", "C:\\Biblio\\", 0, "%TempPath%x \n"},
      {"%SetupPath", "C:\\Biblio\\", 0, "%SetupPath"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.Text);
    std::string text = c.Text;
    ptrdiff_t offset = -1;
    EXPECT_EQ(Expand(text, 0, &offset), c.Out);
    EXPECT_EQ(offset, c.Cursor);
    if (!c.TextAfter.empty()) {
      EXPECT_EQ(text, c.TextAfter);
    }
    if (c.Cursor > 0) {
      EXPECT_EQ(text[c.Cursor - 1], '\0') << "the token's end is overwritten";
    }
  }
}

TEST_F(DirectoriesTest, PathVariableExpandStopsAtTheEndOfTheText) {
  // A placeholder in the script's last bytes, behind the end no blank or line end.
  std::string text("COPY %LibraryPath%lib\0\0\0", 24);
  // Five characters of command, 13 of placeholder and three of name put the first NUL at offset
  // 21. The cursor must stop on it: the step beyond the delimiter, right after a blank, would here
  // pass the end of the script.
  ptrdiff_t offset = -1;
  EXPECT_EQ(Expand(text, 5, &offset), "C:\\Biblio\\lib");
  EXPECT_EQ(offset, 21) << "the cursor stays on the text's end";
  text = std::string("%SetupPath%\0", 12);
  EXPECT_EQ(Expand(text, 0, &offset), "A:\\");
  EXPECT_EQ(offset, 11);
}

TEST_F(DirectoriesTest, PathVariableExpandCutsALongTokenAt1023Characters) {
  std::string text = "%SetupPath%" + std::string(3000, 'x') + " \n";
  ptrdiff_t offset = -1;
  std::string out = Expand(text, 0, &offset);
  EXPECT_EQ(out.size(), (size_t)kExpandedPathMax);
  EXPECT_EQ(out.substr(0, 4), "A:\\x");
  // Only the output is cut. The cursor still passes the placeholder, all 3000 letters and the
  // blank, so the rest of the token is not taken for the next argument.
  EXPECT_EQ(offset, 11 + 3000 + 1);
}

// The last argument selects the step: 1 opens the file and gives its length, 0 reads the text, -1
// releases it. The sizes include 65536 and 65537 bytes, to show that a text over 64 KB arrives
// whole.
TEST_F(DirectoriesTest, DisplayFileReadOpensReadsAndReleases) {
  TempDir tmp;
  HWND d = CreateDialogParamA(GetModuleHandleA(nullptr), "INSTALL", nullptr, QuietProc, 0);
  ASSERT_NE(d, nullptr);
  struct Case {
    std::string Bytes;
  } cases[] = {{"Hallo\r\nWelt"}, {""}, {std::string(65536, 'q')}, {std::string(65537, 'r')},
               {std::string(70000, 's')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Bytes.size());
    std::string path = tmp / "show.txt";
    ASSERT_TRUE(FileWrite(path, c.Bytes));
    DWORD length = 12345;
    ASSERT_EQ(DisplayFileRead(d, path.c_str(), &length, 1), 1);
    EXPECT_EQ(length, c.Bytes.size());
    ASSERT_EQ(DisplayFileRead(d, path.c_str(), &length, 0), 1);
    ASSERT_EQ(length, c.Bytes.size()) << "the whole text, whatever its size";
    char* text = DisplayFileText();
    ASSERT_NE(text, nullptr);
    // Writes one byte behind the text, so the buffer has to be at least length + 1 bytes long.
    text[length] = 0;
    EXPECT_TRUE(std::string(text, length) == c.Bytes);
    EXPECT_EQ(DisplayFileRead(d, path.c_str(), &length, -1), 1);
    EXPECT_EQ(DisplayFileText(), nullptr);
    EXPECT_TRUE(DeleteFileA(path.c_str())) << "the file is closed again";
  }
  EXPECT_EQ(InstallFake.MessageBeeps, 0);
  // A missing file: error 10 in the status line.
  DWORD length = 7;
  EXPECT_EQ(DisplayFileRead(d, (tmp / "missing.txt").c_str(), &length, 1), 0);
  EXPECT_EQ(length, 0u);
  char status[64];
  GetDlgItemTextA(d, kIdStatusLine, status, sizeof status);
  EXPECT_STREQ(status, "Fehler bei Quell-Datei");
  EXPECT_GE(InstallFake.MessageBeeps, 1);
  EXPECT_EQ(InstallRun.ErrorShown, 1);
  DestroyWindow(d);
}
