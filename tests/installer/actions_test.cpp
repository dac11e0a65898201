// The keywords that change the system: copying with expansion, the program's INI keys, the
// registration file and its import, the drawing extension, fonts.
#include "installer/install_actions.h"
#include "installer/install_dialog.h"
#include "installer/install_directories.h"
#include "installer/install_ids.h"
#include "installer/install_program.h"
#include "tests/installer/install_fakes.h"
#include "tests/installer/script_run.h"
#include "tests/support/small_disk.h"
#include <tlhelp32.h>
#include <algorithm>
#include <cstring>

namespace {

class ActionsTest : public InstallTest {
 protected:
  void SetUp() override {
    InstallTest::SetUp();
    saved_ = InstallDirs;
    InstallRun = {};
    run_.SourceSet(dist_.Path());
    snprintf(InstallDirs.Program, sizeof InstallDirs.Program, "%s", target_.Path().c_str());
    snprintf(InstallDirs.Graphic, sizeof InstallDirs.Graphic, "%sBilder\\", target_.Path().c_str());
    snprintf(InstallDirs.Library, sizeof InstallDirs.Library, "%sBiblio\\", target_.Path().c_str());
    snprintf(InstallDirs.Parameter, sizeof InstallDirs.Parameter, "%s", target_.Path().c_str());
  }
  void TearDown() override { InstallDirs = saved_; }
  TempDir dist_, target_;
  ScriptRunner run_;
  InstallDirectories saved_;
};

std::vector<std::string> CurrentFileTexts;
WNDPROC CurrentFileProc = nullptr;
LRESULT CALLBACK CurrentFileSpy(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_SETTEXT && lp && strcmp((const char*)lp, " ") != 0) CurrentFileTexts.push_back((const char*)lp);
  return CallWindowProcA(CurrentFileProc, w, m, wp, lp);
}

// A wait handler that notes each error's status line and answers it with continue.
WaitHandler ErrorsContinued(std::vector<std::string>* errors) {
  return [errors](HWND d, int) {
    errors->push_back(ItemText(d, kIdStatusLine));
    PressContinue(d);
    return true;
  };
}

// The test's registration keys and the drawing extension in WIN.INI, as they were before the
// test; its keys are gone before and after it.
class RegistrationKept {
 public:
  RegistrationKept() {
    GetProfileStringA("Extensions", "qvz", "", extension_, sizeof extension_);
    Forget();
  }
  ~RegistrationKept() {
    Forget();
    WriteProfileStringA("Extensions", "qvz", extension_[0] ? extension_ : nullptr);
  }
  // The open command of the test's drawings, empty while there is none.
  static std::string OpenCommand() {
    char value[512] = "";
    LONG size = sizeof value;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, "QvTest.Zeichnung\\shell\\open\\command", value, &size) != ERROR_SUCCESS)
      return "";
    return value;
  }
  static std::string Extension() {
    char value[512] = "";
    GetProfileStringA("Extensions", "qvz", "", value, sizeof value);
    return value;
  }

 private:
  static void Forget() {
    for (const char* key : {".qvztest", "QvTest.Zeichnung\\shell\\open\\command", "QvTest.Zeichnung\\shell\\open",
                            "QvTest.Zeichnung\\shell", "QvTest.Zeichnung\\server", "QvTest.Zeichnung"})
      RegDeleteKeyA(HKEY_CLASSES_ROOT, key);
  }
  char extension_[512] = "";
};

// The registration lines of the medium's script, for the test's keys.
const char kRegistrationLines[] =
    "IREG %SystemPath%Qorvanta.reg\r\n"
    "WREG \"REGEDIT\"\r\n"
    "WREG \"HKEY_CLASSES_ROOT\\.qvztest = QvTest.Zeichnung\"\r\n"
    "WREG \"HKEY_CLASSES_ROOT\\QvTest.Zeichnung\\shell\\open\\command = %SystemPath%Qorvanta.exe###\"\r\n"
    "EREG\r\n";

// No registry editor runs in the prefix: what the installer had one import is in the registry.
bool NoRegistryEditorRuns() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry))
    found = _stricmp(entry.szExeFile, "regedit.exe") == 0;
  CloseHandle(snapshot);
  return !found;
}

// A file held open the way another program holds it: others may read it, not write, replace or
// delete it.
struct HeldOpen {
  explicit HeldOpen(const std::string& path)
      : Handle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~HeldOpen() {
    if (Handle != INVALID_HANDLE_VALUE) CloseHandle(Handle);
  }
  HANDLE Handle;
};

std::vector<std::string> FolderNames(const std::string& dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((dir + "*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    if (strcmp(found.cFileName, ".") != 0 && strcmp(found.cFileName, "..") != 0) names.push_back(found.cFileName);
  } while (FindNextFileA(h, &found));
  FindClose(h);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST_F(ActionsTest, CopyExpandsCompressedFilesAndCopiesPlainOnesByteForByte) {
  struct Fixture {
    std::string Name;
    std::string Bytes;
    bool Compress;
  } files[] = {
      {"qorvanta.exe", Pattern(70000), true},
      {"kurzdoku.rtf", Pattern(16), true},
      {"klein.txt", "abc", false},
      {"leer.dat", "", false},
      {"roh.bin", Pattern(5000), false},
  };
  std::string script = "TEXT \"Kopiere\"\r\n";
  for (const Fixture& f : files) {
    std::string source = dist_ / f.Name;
    ASSERT_TRUE(FileWrite(source, f.Bytes));
    std::string name = f.Name;
    if (f.Compress) {
      ASSERT_TRUE(MsCompress(source)) << f.Name;
      ASSERT_EQ(FileRead(source + "_").substr(0, 4), "SZDD") << "stored compressed";
      DeleteFileA(source.c_str());
      name += "_";
    }
    script += "COPY %SetupPath%" + name + " %SystemPath%" + f.Name + "\r\n";
  }
  // Below 16 bytes mscompress cannot make one: a hand-made SZDD file of 5 bytes.
  FileWrite(dist_ / "tiny.ini_", SzddOf("[a]\r\n"));
  script += "COPY %SetupPath%tiny.ini_ %SystemPath%tiny.ini\r\nENDE\r\n";

  CurrentFileTexts.clear();
  ScriptRun r = run_.Run(script, [&](HWND d, int) {
    ADD_FAILURE() << "waited: " << ItemText(d, kIdStatusLine);
    PressContinue(d);
    return true;
  });
  EXPECT_EQ(r.Result, 1);
  for (const Fixture& f : files) EXPECT_TRUE(FileRead(target_ / f.Name) == f.Bytes) << f.Name;
  EXPECT_TRUE(FileExists(target_ / "leer.dat")) << "an empty file copies without an error";
  EXPECT_EQ(FileRead(target_ / "tiny.ini"), "[a]\r\n");
  EXPECT_EQ(InstallFake.MessageBeeps, 0);
}

TEST_F(ActionsTest, CopyShowsTheCurrentFileInLowerCaseAndTheStatusText) {
  FileWrite(dist_ / "QORVANTA.EX_", "x");
  std::string line, status;
  ScriptRun r0 = run_.Run("PRMT \"\"\r\nENDE\r\n", [&](HWND d, int) {
    CurrentFileProc = (WNDPROC)SetWindowLongPtrA(GetDlgItem(d, kIdCurrentFile), GWLP_WNDPROC, (LONG_PTR)CurrentFileSpy);
    return false;
  });
  (void)r0;
  CurrentFileTexts.clear();
  HWND d = run_.Dialog();
  // The dialog stays: run the copy in it (the target folder is missing: error 12 waits).
  InstallDirs.Program[0] = 0;
  snprintf(InstallDirs.Program, sizeof InstallDirs.Program, "%sFEHLT\\", target_.Path().c_str());
  static char script[512];
  snprintf(script, sizeof script, "TEXT \"Status \xC4\"\nCOPY %%SetupPath%%QORVANTA.EX_ %%SystemPath%%Qorvanta.EXE\nENDE\n");
  InstallCtl.Text = InstallCtl.Cursor = script;
  PressContinue(d);
  line = CurrentFileTexts.empty() ? "" : CurrentFileTexts.back();
  status = ItemText(d, kIdStatusLine);
  std::string expected = " " + dist_.Path() + "qorvanta.ex_ --> " + target_.Path() + "fehlt\\qorvanta.exe";
  CharLowerBuffA(&expected[0], (DWORD)expected.size());
  EXPECT_EQ(line, expected);
  EXPECT_EQ(status, "Fehler bei Ziel-Datei");
  EXPECT_EQ(ItemText(d, kIdCurrentFile), expected) << "the line stays while the error waits";
  InstallCtl = {};
  run_.DialogClose();
}

TEST_F(ActionsTest, CopyAsksBeforeReplacingAFile) {
  FileWrite(dist_ / "neu.txt", "neu");
  struct Case {
    std::vector<INT_PTR> Answers;
    int Questions;
    INT_PTR Result;
    std::string A, B;
  } cases[] = {
      {{1, 1}, 2, 1, "neu", "neu"},
      {{2, 2}, 2, 1, "alt", "alt"},
      {{2, 1}, 2, 1, "alt", "neu"},
      {{3}, 1, 1, "neu", "neu"},        // overwrite all: no more questions
      {{4}, 1, 0, "alt", "alt"},        // cancel ends the dialog with 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Questions);
    FileWrite(target_ / "a.txt", "alt");
    FileWrite(target_ / "b.txt", "alt");
    InstallRun.StatusText[0] = 0;
    std::deque<INT_PTR> answers(c.Answers.begin(), c.Answers.end());
    std::vector<std::string> asked;
    InstallFake.DialogAnswer = [&](const std::string& name, HWND owner, LPARAM param) -> INT_PTR {
      EXPECT_EQ(name, "OVERWRITE");
      EXPECT_EQ(owner, run_.Dialog());
      asked.push_back((const char*)param);
      INT_PTR a = answers.front();
      answers.pop_front();
      return a;
    };
    ScriptRun r = run_.Run("COPY %SetupPath%neu.txt %SystemPath%a.txt\r\nCOPY %SetupPath%neu.txt %SystemPath%b.txt\r\n"
                           "TEXT \"ende\"\r\nENDE\r\n");
    EXPECT_EQ(r.Result, c.Result);
    EXPECT_EQ((int)asked.size(), c.Questions);
    EXPECT_EQ(asked[0], target_ / "a.txt");
    EXPECT_EQ(FileRead(target_ / "a.txt"), c.A);
    EXPECT_EQ(FileRead(target_ / "b.txt"), c.B);
    if (c.Result == 0) {
      EXPECT_STRNE(InstallRun.StatusText, "ende");
      EXPECT_EQ(ItemText(run_.Dialog(), kIdCurrentFile), " ");
    }
  }
  // After INIP nothing is asked (its directories are only recorded here).
  InstallRecorder.Record = [](const char*, const std::string&, const std::string&, const std::string&) {};
  run_.Run("INIP\r\nENDE\r\n");
  InstallRecorder.Record = nullptr;
  EXPECT_EQ(InstallRun.Asking, 0);
}

TEST_F(ActionsTest, CopyErrorsWaitAndTheRunGoesOnWithTheNextLine) {
  FileWrite(dist_ / "da.txt", "da");
  std::vector<std::string> errors;
  ScriptRun r = run_.Run("COPY %SetupPath%fehlt.txt %SystemPath%x.txt\r\n"
                         "COPY %SetupPath%da.txt %SystemPath%kein\\ordner\\x.txt\r\n"
                         "COPY %SetupPath%da.txt %SystemPath%y.txt\r\nENDE\r\n",
                         ErrorsContinued(&errors));
  EXPECT_EQ(r.Result, 0) << "an installation with files missing is not complete";
  EXPECT_EQ(errors, (std::vector<std::string>{"Fehler bei Quell-Datei", "Fehler bei Ziel-Datei"}));
  EXPECT_EQ(FileRead(target_ / "y.txt"), "da");
  EXPECT_EQ(InstallFake.MessageBeeps, 4) << "a beep before each error and the error's own";
}

// The program expands to more than the target disk has free (3 MB): "Fehler bei Ziel-Datei" for
// it, answered with continue; the older program there stays byte for byte, nothing cut or
// temporary is left, the file after it that fits is installed, and the run ends without its
// closing prompt, as aborted.
TEST_F(ActionsTest, AFileThatDoesNotFitTheDiskLeavesTheOlderFileAndEndsTheInstallationAborted) {
  const std::string program = Pattern(5 << 20), doc = "{\\rtf1 Kurzdokumentation}", older = "die alte Version";
  ASSERT_TRUE(FileWrite(dist_ / "qorvanta.exe", program));
  ASSERT_TRUE(MsCompress(dist_ / "qorvanta.exe"));
  DeleteFileA((dist_ / "qorvanta.exe").c_str());
  ASSERT_TRUE(FileWrite(dist_ / "kurzdoku.rtf", doc));
  SmallDisk disk;
  SMALL_DISK_REQUIRED(disk);
  ASSERT_TRUE(disk.Leave(3 << 20)) << SmallDisk::Missing();
  const std::string dir = disk.Path() + "\\";
  ASSERT_TRUE(FileWrite(dir + "Qorvanta.exe", older));
  snprintf(InstallDirs.Program, sizeof InstallDirs.Program, "%s", dir.c_str());
  InstallFake.DialogAnswer = [](const std::string&, HWND, LPARAM) -> INT_PTR { return 1; };   // replace it
  std::vector<std::string> errors;
  ScriptRun r = run_.Run("COPY %SetupPath%qorvanta.exe_ %SystemPath%Qorvanta.exe\r\n"
                         "COPY %SetupPath%kurzdoku.rtf %SystemPath%KurzDoku.rtf\r\n"
                         "BNDE\r\nPRMT \"Die Installation ist abgeschlossen\"\r\nENDE\r\n",
                         ErrorsContinued(&errors));
  EXPECT_EQ(errors, std::vector<std::string>{"Fehler bei Ziel-Datei"});
  EXPECT_EQ(r.Result, 0);
  EXPECT_TRUE(r.Ended);
  const std::string left = FileRead(dir + "Qorvanta.exe");
  EXPECT_TRUE(left == older) << "left behind: " << left.size() << " bytes";
  EXPECT_FALSE(FileExists(dir + "Qorvanta.exe~.tmp"));
  EXPECT_EQ(FileRead(dir + "KurzDoku.rtf"), doc);
  EXPECT_STRNE(InstallRun.StatusText, "Die Installation ist abgeschlossen");
  disk.Empty();
  // With room, the same copy replaces the older file.
  InstallRun = {};
  ScriptRun fits = run_.Run("COPY %SetupPath%qorvanta.exe_ %SystemPath%Qorvanta.exe\r\nENDE\r\n");
  EXPECT_EQ(fits.Result, 1);
  EXPECT_TRUE(FileRead(dir + "Qorvanta.exe") == program);
  InstallFake.DialogAnswer = nullptr;
}

// On a full disk the program's INI and the registration file cannot be written: the older INI
// stays byte for byte, nothing cut or temporary is left, the registration is neither imported
// nor does the drawing extension change, each is said once, and the run ends as aborted.
TEST_F(ActionsTest, TheIniAndTheRegistrationOnAFullDiskAreNotLeftCutAndEndTheInstallationAborted) {
  SmallDisk disk;
  SMALL_DISK_REQUIRED(disk);
  const std::string dir = disk.Path() + "\\";
  const std::string older = "[Paths]\r\nGraphicPath=D:\\Alt\\\r\n[FileListe]\r\nFile1=D:\\Alt\\a.qvz\r\n";
  ASSERT_TRUE(FileWrite(dir + "Qorvanta.ini", older)) << SmallDisk::Missing();
  ASSERT_TRUE(disk.Leave(0)) << SmallDisk::Missing();
  snprintf(InstallDirs.Program, sizeof InstallDirs.Program, "%s", dir.c_str());
  snprintf(InstallDirs.Graphic, sizeof InstallDirs.Graphic, "%sBilder\\", dir.c_str());
  snprintf(InstallDirs.Library, sizeof InstallDirs.Library, "%sBiblio\\", dir.c_str());
  char extension[512] = "";
  GetProfileStringA("Extensions", "qvz", "", extension, sizeof extension);
  WriteProfileStringA("Extensions", "qvz", "vorher ^.qvz");
  std::vector<std::string> errors;
  ScriptRun r = run_.Run("OUTP\r\nIREG %SystemPath%Qorvanta.reg\r\nWREG \"REGEDIT\"\r\n"
                         "WREG \"HKEY_CLASSES_ROOT\\.qvz = QvVoll.Zeichnung\"\r\nEREG\r\n"
                         "BNDE\r\nPRMT \"Die Installation ist abgeschlossen\"\r\nENDE\r\n",
                         ErrorsContinued(&errors));
  char now[512] = "";
  GetProfileStringA("Extensions", "qvz", "", now, sizeof now);
  WriteProfileStringA("Extensions", "qvz", extension[0] ? extension : nullptr);
  EXPECT_EQ(errors, (std::vector<std::string>{"Fehler bei Ziel-Datei", "Fehler bei Registrationsdatei"}));
  EXPECT_EQ(r.Result, 0);
  EXPECT_EQ(FileRead(dir + "Qorvanta.ini"), older);
  EXPECT_FALSE(FileExists(dir + "Qorvanta.ini~.tmp"));
  EXPECT_FALSE(FileExists(dir + "Qorvanta.reg")) << "cut: " << FileRead(dir + "Qorvanta.reg");
  EXPECT_STREQ(now, "vorher ^.qvz");
  EXPECT_STRNE(InstallRun.StatusText, "Die Installation ist abgeschlossen");

  // With room OUTP sets its keys and keeps the rest of the file.
  disk.Empty();
  InstallRun = {};
  EXPECT_EQ(run_.Run("OUTP\r\nENDE\r\n").Result, 1);
  const std::string ini = FileRead(dir + "Qorvanta.ini");
  EXPECT_NE(ini.find("GraphicPath=" + dir + "Bilder\\\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("TemplatePath=" + dir + "Biblio\\\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("File1=D:\\Alt\\a.qvz"), std::string::npos) << ini;
}

// A registration that failed imports nothing and leaves the drawing extension as it was, and the
// run ends as aborted: after a first installation, the registration file it left is an older one
// (naming another program) that another program holds open, so it cannot be written; or the
// program does not fit the disk and there is no older one, so drawings would open with nothing.
TEST_F(ActionsTest, AFailedRegistrationOrAMissingProgramRegistersNothingAndEndsTheInstallationAborted) {
  const std::string script = "COPY %SetupPath%qorvanta.exe %SystemPath%Qorvanta.exe\r\n" +
                             std::string(kRegistrationLines) +
                             "BNDE\r\nPRMT \"Die Installation ist abgeschlossen\"\r\nENDE\r\n";
  const std::string older = "REGEDIT\r\nHKEY_CLASSES_ROOT\\QvTest.Zeichnung\\shell\\open\\command = C:\\ALT\\Qorvanta.exe %1\r\n";
  struct Case {
    const char* Name;
    size_t Program;        // bytes, on a disk with 1 MB free
    bool InstalledBefore;
    const char* Error;
  } cases[] = {
      {"an older registration file that cannot be written", 1000, true, "Fehler bei Registrationsdatei"},
      {"a program that does not fit", 2 << 20, false, "Fehler bei Ziel-Datei"},
  };
  InstallFake.DialogAnswer = [](const std::string&, HWND, LPARAM) -> INT_PTR { return 1; };   // replace it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RegistrationKept kept;
    SmallDisk disk;
    SMALL_DISK_REQUIRED(disk);
    const std::string dir = disk.Path() + "\\";
    snprintf(InstallDirs.Program, sizeof InstallDirs.Program, "%s", dir.c_str());
    ASSERT_TRUE(FileWrite(dist_ / "qorvanta.exe", Pattern(c.Program)));
    ASSERT_TRUE(disk.Leave(1 << 20)) << SmallDisk::Missing();
    if (c.InstalledBefore) {
      InstallRun = {};
      ASSERT_EQ(run_.Run(script).Result, 1);
      ASSERT_TRUE(PumpUntil([] { return !RegistrationKept::OpenCommand().empty(); }, 30000));
      ASSERT_EQ(RegistrationKept::OpenCommand(), dir + "Qorvanta.exe %1");
      ASSERT_TRUE(FileWrite(dir + "Qorvanta.reg", older));
    }
    HeldOpen held(dir + "Qorvanta.reg");   // when there is one
    const std::string command = RegistrationKept::OpenCommand();
    WriteProfileStringA("Extensions", "qvz", "vorher ^.qvz");
    InstallRun = {};
    std::vector<std::string> errors;
    ScriptRun r = run_.Run(script, ErrorsContinued(&errors));
    EXPECT_EQ(errors, std::vector<std::string>{c.Error});
    EXPECT_TRUE(r.Ended);
    EXPECT_EQ(r.Result, 0);
    EXPECT_STRNE(InstallRun.StatusText, "Die Installation ist abgeschlossen");
    EXPECT_TRUE(PumpUntil(NoRegistryEditorRuns, 30000));
    EXPECT_EQ(RegistrationKept::OpenCommand(), command);
    EXPECT_EQ(RegistrationKept::Extension(), "vorher ^.qvz");
    if (c.InstalledBefore) EXPECT_EQ(FileRead(dir + "Qorvanta.reg"), older);
    else EXPECT_FALSE(FileExists(dir + "Qorvanta.exe"));
  }
}

// The same registration that failed on an ordinary disk, where every run has one: the older file
// that another program holds open is neither imported nor does the drawing extension change,
// though the program is there.
TEST_F(ActionsTest, ARegistrationFileThatCannotBeWrittenIsNeitherImportedNorAssociatedOnAnyDisk) {
  const std::string script = std::string(kRegistrationLines) + "ENDE\r\n";
  RegistrationKept kept;
  const std::string dir = target_.Path();
  ASSERT_TRUE(FileWrite(dir + "Qorvanta.exe", "MZ"));
  ASSERT_TRUE(FileWrite(dir + "Qorvanta.reg",
                        "REGEDIT\r\nHKEY_CLASSES_ROOT\\QvTest.Zeichnung\\shell\\open\\command = C:\\ALT\\Qorvanta.exe %1\r\n"));
  HeldOpen held(dir + "Qorvanta.reg");
  ASSERT_NE(held.Handle, INVALID_HANDLE_VALUE);
  WriteProfileStringA("Extensions", "qvz", "vorher ^.qvz");
  std::vector<std::string> errors;
  ScriptRun r = run_.Run(script, ErrorsContinued(&errors));
  EXPECT_EQ(errors, std::vector<std::string>{"Fehler bei Registrationsdatei"});
  EXPECT_EQ(r.Result, 0);   // (not complete)
  EXPECT_TRUE(PumpUntil(NoRegistryEditorRuns, 30000));
  EXPECT_EQ(RegistrationKept::OpenCommand(), "");
  EXPECT_EQ(RegistrationKept::Extension(), "vorher ^.qvz");
}

// Registration lines after which nothing failed before EREG: a program folder without the program
// (no copy ran, so nothing has said it) registers nothing, and the installation is not complete.
TEST_F(ActionsTest, ARegistrationForAProgramThatIsNotThereRegistersNothingAndIsNotComplete) {
  RegistrationKept kept;
  WriteProfileStringA("Extensions", "qvz", "vorher ^.qvz");
  std::vector<std::string> errors;
  ScriptRun r = run_.Run(std::string(kRegistrationLines) + "ENDE\r\n", ErrorsContinued(&errors));
  EXPECT_EQ(errors, std::vector<std::string>{});
  EXPECT_TRUE(r.Ended);
  EXPECT_EQ(r.Result, 0);   // (not complete)
  EXPECT_TRUE(PumpUntil(NoRegistryEditorRuns, 30000));
  EXPECT_EQ(RegistrationKept::OpenCommand(), "");
  EXPECT_EQ(RegistrationKept::Extension(), "vorher ^.qvz");
}

// The registration file alone on a full disk, the program already there: IREG makes the file (an
// empty file takes no room), its lines do not fit. The cut file is neither imported nor left, the
// extension stays, it is said once, and the installation is not complete.
TEST_F(ActionsTest, ARegistrationFileCutByAFullDiskAfterEverythingElseWorkedEndsTheInstallationAborted) {
  SmallDisk disk;
  SMALL_DISK_REQUIRED(disk);
  RegistrationKept kept;
  const std::string dir = disk.Path() + "\\";
  snprintf(InstallDirs.Program, sizeof InstallDirs.Program, "%s", dir.c_str());
  ASSERT_TRUE(FileWrite(dir + "Qorvanta.exe", "MZ")) << SmallDisk::Missing();
  ASSERT_TRUE(disk.Leave(0)) << SmallDisk::Missing();
  WriteProfileStringA("Extensions", "qvz", "vorher ^.qvz");
  std::vector<std::string> errors;
  ScriptRun r = run_.Run(std::string(kRegistrationLines) + "ENDE\r\n", ErrorsContinued(&errors));
  EXPECT_EQ(errors, std::vector<std::string>{"Fehler bei Registrationsdatei"});
  EXPECT_TRUE(r.Ended);
  EXPECT_EQ(r.Result, 0);   // (not complete)
  EXPECT_TRUE(PumpUntil(NoRegistryEditorRuns, 30000));
  EXPECT_EQ(RegistrationKept::OpenCommand(), "");
  EXPECT_EQ(RegistrationKept::Extension(), "vorher ^.qvz");
  EXPECT_FALSE(FileExists(dir + "Qorvanta.reg")) << "cut: " << FileRead(dir + "Qorvanta.reg");
}

// A temporary that an earlier run left and that another program holds open cannot be replaced:
// the file it was for is said to have failed, no other temporary is left in its place, and the
// leftover stays as it was.
TEST_F(ActionsTest, ALeftoverTemporaryThatCannotBeReplacedLeavesNoOtherTemporaryBehind) {
  ASSERT_TRUE(FileWrite(dist_ / "kurzdoku.rt_", SzddOf("{\\rtf1 Kurzdokumentation}")));
  struct Case {
    const char* Line;
    const char* Leftover;
  } cases[] = {
      {"COPY %SetupPath%kurzdoku.rt_ %SystemPath%KurzDoku.rtf", "KurzDoku.rtf~.tmp"},
      {"OUTP", "Qorvanta.ini~.tmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    TempDir dir;
    snprintf(InstallDirs.Program, sizeof InstallDirs.Program, "%s", dir.Path().c_str());
    ASSERT_TRUE(FileWrite(dir / c.Leftover, "alt"));
    HeldOpen held(dir / c.Leftover);
    ASSERT_NE(held.Handle, INVALID_HANDLE_VALUE);
    InstallRun = {};
    std::vector<std::string> errors;
    ScriptRun r = run_.Run(std::string(c.Line) + "\r\nBNDE\r\nPRMT \"Die Installation ist abgeschlossen\"\r\nENDE\r\n",
                           ErrorsContinued(&errors));
    EXPECT_EQ(errors, std::vector<std::string>{"Fehler bei Ziel-Datei"});
    EXPECT_EQ(r.Result, 0);
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{c.Leftover});
    EXPECT_EQ(FileRead(dir / c.Leftover), "alt");
  }
}

// A temporary that an earlier run left behind (cut off by a full disk, or a longer file of an older
// version) is made anew: none of its bytes stays behind the new file's end, in a compressed or a
// plain copy, and nothing of it is left beside the target.
TEST_F(ActionsTest, ALeftoverTemporaryLongerThanTheNewFileLeavesNothingOfItInTheInstalledFile) {
  const std::string text = "{\\rtf1 Kurzdokumentation}";
  ASSERT_TRUE(FileWrite(dist_ / "kurzdoku.rt_", SzddOf(text)));
  ASSERT_TRUE(FileWrite(dist_ / "liesmich.txt", "neu"));
  struct Case {
    const char* Line;
    const char* Target;
    std::string Expected;
  } cases[] = {
      {"COPY %SetupPath%kurzdoku.rt_ %SystemPath%KurzDoku.rtf", "KurzDoku.rtf", text},
      {"COPY %SetupPath%liesmich.txt %SystemPath%LiesMich.txt", "LiesMich.txt", "neu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    TempDir dir;
    snprintf(InstallDirs.Program, sizeof InstallDirs.Program, "%s", dir.Path().c_str());
    ASSERT_TRUE(FileWrite(dir / (std::string(c.Target) + "~.tmp"), std::string(200, 'X')));
    InstallRun = {};
    ScriptRun r = run_.Run(std::string(c.Line) + "\r\nENDE\r\n");
    EXPECT_EQ(r.Result, 1);
    EXPECT_EQ(FileRead(dir / c.Target), c.Expected);
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{c.Target});
  }
}

TEST_F(ActionsTest, ATokenAtTheEndOfAnLfLineLeavesTheNextLineToRun) {
  FileWrite(dist_ / "a.txt", "a");
  ScriptRun r = run_.Run("COPY %SetupPath%a.txt %SystemPath%a.txt\nTEXT \"danach\"\nENDE\n");
  EXPECT_EQ(r.Result, 1);
  EXPECT_EQ(FileRead(target_ / "a.txt"), "a");
  EXPECT_STREQ(InstallRun.StatusText, "danach");
}

TEST_F(ActionsTest, OutpWritesThePathsTheProgramReads) {
  ScriptRun r = run_.Run("OUTP\r\nENDE\r\n");
  EXPECT_EQ(r.Result, 1);
  std::string ini = target_ / "Qorvanta.ini";
  char value[256];
  GetPrivateProfileStringA("Paths", "GraphicPath", "", value, sizeof value, ini.c_str());
  EXPECT_EQ(std::string(value), target_ / "Bilder\\");
  GetPrivateProfileStringA("Paths", "LibraryPath", "", value, sizeof value, ini.c_str());
  EXPECT_EQ(std::string(value), target_ / "Biblio\\");
  GetPrivateProfileStringA("Paths", "TemplatePath", "", value, sizeof value, ini.c_str());
  EXPECT_EQ(std::string(value), target_ / "Biblio\\");
}

TEST_F(ActionsTest, WregWritesTheRegistrationLinesWithPlaceholderAndHashes) {
  std::string reg = target_ / "qorvanta.reg";
  FileWrite(reg, std::string(5000, 'X') + "\r\nHKEY_CLASSES_ROOT\\alt = alt\r\n");
  // LF line ends: the line after each WREG still runs.
  ScriptRun r = run_.Run(
      "IREG %SystemPath%qorvanta.reg\n"
      "WREG \"REGEDIT\"\n"
      "WREG \"HKEY_CLASSES_ROOT\\.qvz = QvTest.Zeichnung\"\n"
      "WREG \"HKEY_CLASSES_ROOT\\QvTest.Zeichnung\\shell\\open\\command = %SystemPath%Qorvanta.exe###\"\n"
      "WREG \"ohne ### und ###\"\n"
      "WREG \"HKEY_CLASSES_ROOT\\QvTest.Zeichnung\\server = %SystemPath%Qorvanta.exe /x\"\n"
      "WREG kein Anfuehrungszeichen\n"
      "TEXT \"nach WREG\"\n"
      "ENDE\n");
  EXPECT_EQ(r.Result, 1);
  EXPECT_STREQ(InstallRun.StatusText, "nach WREG");
  if (InstallRun.Registration) fclose(InstallRun.Registration);
  InstallRun.Registration = nullptr;
  std::string dir = target_.Path();
  EXPECT_EQ(FileRead(reg), "REGEDIT\r\n"
                           "HKEY_CLASSES_ROOT\\.qvz = QvTest.Zeichnung\r\n"
                           "HKEY_CLASSES_ROOT\\QvTest.Zeichnung\\shell\\open\\command = " + dir + "Qorvanta.exe %1\r\n"
                           "ohne  %1 und ###\r\n"
                           "HKEY_CLASSES_ROOT\\QvTest.Zeichnung\\server = " + dir + "Qorvanta.exe /x\r\n")
      << "written anew, the old file's tail gone";
}

TEST_F(ActionsTest, EregImportsTheRegistrationFileAndAssociatesTheExtension) {
  // The keys an earlier run left in the prefix go first: the wait below is for this run's.
  RegistrationKept kept;
  ASSERT_TRUE(FileWrite(target_ / "Qorvanta.exe", "MZ"));   // the program the drawings open with
  ScriptRun r = run_.Run(std::string(kRegistrationLines) + "ENDE\r\n");
  EXPECT_EQ(r.Result, 1);
  // The registry editor runs on its own: wait for its keys (it makes a key before it gives it
  // its value: wait for the value).
  ASSERT_TRUE(PumpUntil([] { return !RegistrationKept::OpenCommand().empty(); }, 30000));
  EXPECT_EQ(RegistrationKept::OpenCommand(), target_.Path() + "Qorvanta.exe %1");
  char value[512] = "";
  LONG size = sizeof value;
  ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".qvztest", value, &size), ERROR_SUCCESS);
  EXPECT_STREQ(value, "QvTest.Zeichnung");
  EXPECT_EQ(RegistrationKept::Extension(), target_.Path() + "Qorvanta.exe ^.qvz");
}

TEST_F(ActionsTest, IregThatCannotOpenShowsError18) {
  std::string status;
  ScriptRun r = run_.Run("IREG %SystemPath%kein\\ordner\\x.reg\r\nENDE\r\n", [&](HWND d, int) {
    status = ItemText(d, kIdStatusLine);
    PressContinue(d);
    return true;
  });
  EXPECT_EQ(r.Result, 0) << "an installation without its registration is not complete";
  EXPECT_EQ(status, "Fehler bei Registrationsdatei");
}

namespace {
int CALLBACK FaceFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *(bool*)found = true;
  return 0;
}
bool FaceEnumerable(const char* face) {
  HDC dc = GetDC(nullptr);
  bool found = false;
  EnumFontFamiliesA(dc, face, FaceFound, (LPARAM)&found);
  ReleaseDC(nullptr, dc);
  return found;
}
}  // namespace

TEST_F(ActionsTest, FontInstallsATrueTypeFont) {
  ASSERT_FALSE(FaceEnumerable("FreeSerif")) << "the test's font is not installed before";
  ASSERT_TRUE(CopyFileA("Z:\\usr\\share\\fonts\\truetype\\freefont\\FreeSerif.ttf", (dist_ / "FreeSerif.ttf").c_str(), FALSE));
  ScriptRun r = run_.Run("FONT %SetupPath%FreeSerif.ttf %SystemPath%freeserif.fot \"FreeSerif (TrueType)\"\r\nENDE\r\n");
  EXPECT_EQ(r.Result, 1);
  EXPECT_STREQ(InstallRun.StatusText, "FreeSerif (TrueType)");
  char value[512] = "";
  GetProfileStringA("fonts", "FreeSerif (TrueType)", "", value, sizeof value);
  EXPECT_EQ(std::string(value), target_ / "freeserif.fot");
  EXPECT_TRUE(FileExists(target_ / "freeserif.fot"));
  EXPECT_TRUE(FaceEnumerable("FreeSerif"));
  RemoveFontResourceA((target_ / "freeserif.fot").c_str());
  WriteProfileStringA("fonts", "FreeSerif (TrueType)", nullptr);
}
