// The installer itself: install.exe started as a process on a fixture distribution, with the
// test's Program Manager answering. The executables check runs these tests too.
#include "tests/installer/install_fakes.h"
#include "tests/installer/progman_server.h"
#include <cstdio>
#include <cstring>

namespace {

// Runs the installation in a process of its own and steers it from outside, finding its windows by
// process id and class. The test builds a distribution, opens its ProgmanServer, starts
// install.exe and then polls inside PumpUntil, because the server's window belongs to this thread
// and can answer only while messages are pumped. Afterwards it compares files, ini entries, the
// registry and the server's log with what the script asked for, and starts the installed program.
std::string InstallExe() {
  if (const char* e = getenv("QV_INSTALL_EXE")) {
    // A variable that is set but empty counts as not set.
    if (*e) return e;
  }
  // Beside the tests' folder in the build.
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, sizeof self);
  std::string p = self;
  // Takes off the file name, then the folder: C:\build\tests\t.exe leads to C:\build\install.exe.
  p = p.substr(0, p.find_last_of('\\'));
  return p.substr(0, p.find_last_of('\\') + 1) + "install.exe";
}

struct WindowSearch {
  DWORD Process;
  const char* Class;
  HWND Found;
};
// TRUE lets the enumeration go on and FALSE ends it at the first match. Hidden windows do not
// count, so a dialog is found only once it is on the screen.
BOOL CALLBACK WindowOfProcess(HWND w, LPARAM lp) {
  WindowSearch* s = (WindowSearch*)lp;
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  char cls[64] = "";
  GetClassNameA(w, cls, sizeof cls);
  if (owner != s->Process || strcmp(cls, s->Class) != 0 || !IsWindowVisible(w)) return TRUE;
  s->Found = w;
  return FALSE;
}
HWND ProcessWindow(DWORD process, const char* cls) {
  WindowSearch s = {process, cls, nullptr};
  // The return value says nothing here, as EnumWindows also returns FALSE when the callback stops
  // it; Found stays null if there was no match.
  EnumWindows(WindowOfProcess, (LPARAM)&s);
  return s.Found;
}

}  // namespace

namespace {

// A distribution as the installer's users get it: the script, the program compressed, a text
// file plain, a TrueType font.
std::string ProcessScript() {
  return "; Qorvanta 3.0 Installation\r\n"
         "TITL \"Qorvanta Test-Installation\"\r\n"
         "SYSP\r\n"
         "ALLP\r\n"
         "CHKP\r\n"
         "TEXT \"Die Dateien werden kopiert\"\r\n"
         "PERC 0\r\n"
         "COPY %SetupPath%qorvanta.exe_ %SystemPath%Qorvanta.exe\r\n"
         "PERC 50\r\n"
         "COPY %SetupPath%kurzdoku.rtf %SystemPath%KurzDoku.rtf\r\n"
         "PERC 100\r\n"
         "OUTP\r\n"
         "IREG %SystemPath%qorvanta.reg\r\n"
         "WREG \"REGEDIT\"\r\n"
         "WREG \"HKEY_CLASSES_ROOT\\.qvz = Qorvanta.Zeichnung\"\r\n"
         "WREG \"HKEY_CLASSES_ROOT\\Qorvanta.Zeichnung\\shell\\open\\command = %SystemPath%Qorvanta.exe###\"\r\n"
         "EREG\r\n"
         "FONT %SetupPath%FreeSerif.ttf %SystemPath%freeserif.fot \"FreeSerif (TrueType)\"\r\n"
         "BNDE\r\n"
         "PRMT \"Die Installation ist abgeschlossen\"\r\n"
         "ENDE\r\n";
}

bool Visible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != 0; }

}  // namespace

// The whole installation: the user types the program directory, continues, sees the working
// directories, continues, and finishes; Program Manager is the test's.
TEST(InstallerProcess, InstallsAFixtureDistributionEndToEnd) {
  std::string exe = InstallExe();
  ASSERT_TRUE(FileExists(exe)) << exe;
  TempDir tmp;
  std::string dist = tmp / "dist\\", program = tmp / "Programme\\Qorvanta";
  CreateDirectoryA(dist.c_str(), nullptr);
  // The program distributed is the main program of this build, so the test can start it once
  // installed.
  std::string main_program = exe.substr(0, exe.find_last_of("\\/") + 1) + "Qorvanta.exe";
  std::string executable = FileRead(main_program), doc = "{\\rtf1 Kurzdokumentation}";
  ASSERT_GT(executable.size(), 100000u) << main_program;
  ASSERT_TRUE(FileWrite(dist + "qorvanta.exe", executable));
  ASSERT_TRUE(MsCompress(dist + "qorvanta.exe"));
  // With the plain copy gone, only the compressed file can supply the program.
  DeleteFileA((dist + "qorvanta.exe").c_str());
  ASSERT_TRUE(FileWrite(dist + "kurzdoku.rtf", doc));
  ASSERT_TRUE(CopyFileA("Z:\\usr\\share\\fonts\\truetype\\freefont\\FreeSerif.ttf", (dist + "FreeSerif.ttf").c_str(), FALSE));
  ASSERT_TRUE(FileWrite(dist + "INSTALL.CTL", ProcessScript()));
  // Entries of an earlier run would let the checks at the end pass without the installer having
  // written anything.
  RegDeleteKeyA(HKEY_CLASSES_ROOT, "Qorvanta.Zeichnung\\shell\\open\\command");
  WriteProfileStringA("Extensions", "qvz", nullptr);
  // Must be there before the installer starts, so that its DDE initiate finds a partner.
  ProgmanServer server;

  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  std::string command = "\"" + exe + "\" " + dist;
  ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  int state = 0;
  std::string caption;
  // Each state does its step once and waits until the control of the next one shows: 801 takes the
  // program directory, 802 appears with the working directories, 816 at the end. Commands are
  // posted, not sent, so this thread is free to answer DDE while the installer works.
  bool ended = PumpUntil([&] {
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) return true;
    HWND d = ProcessWindow(pi.dwProcessId, "#32770");
    if (!d) return false;
    if (state == 0 && Visible(d, 801)) {
      // WM_SETTEXT is sent directly because SetWindowText does not change a control in another
      // process.
      SendMessageA(GetDlgItem(d, 801), WM_SETTEXT, 0, (LPARAM)program.c_str());
      PostMessageA(d, WM_COMMAND, 815, 0);
      state = 1;
    } else if (state == 1 && Visible(d, 802)) {
      char t[256] = "";
      GetWindowTextA(d, t, sizeof t);
      caption = t;
      PostMessageA(d, WM_COMMAND, 815, 0);
      state = 2;
    } else if (state == 2 && Visible(d, 816)) {
      PostMessageA(d, WM_COMMAND, 816, 0);
      state = 3;
    }
    return false;
  }, 60000);
  if (!ended) TerminateProcess(pi.hProcess, 1);
  ASSERT_TRUE(ended) << "install.exe did not end; state " << state;
  // Not 0, so that a failed query cannot pass for success.
  DWORD code = 99;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  EXPECT_EQ(state, 3);
  EXPECT_EQ(caption, "Qorvanta Test-Installation");

  std::string dir = program + "\\";
  // Compared inside EXPECT_TRUE so that a failure does not print the whole program.
  EXPECT_TRUE(FileRead(dir + "Qorvanta.exe") == executable) << "expanded byte for byte";
  EXPECT_EQ(FileRead(dir + "KurzDoku.rtf"), doc);
  EXPECT_TRUE(DirExists(dir + "Bilder"));
  EXPECT_TRUE(DirExists(dir + "Biblio"));
  char value[512] = "";
  // The empty default overwrites the buffer, so a missing entry cannot pass with the value read
  // before it.
  GetPrivateProfileStringA("Paths", "GraphicPath", "", value, sizeof value, (dir + "Qorvanta.ini").c_str());
  EXPECT_EQ(std::string(value), dir + "Bilder\\");
  GetPrivateProfileStringA("Paths", "TemplatePath", "", value, sizeof value, (dir + "Qorvanta.ini").c_str());
  EXPECT_EQ(std::string(value), dir + "Biblio\\");
  GetProfileStringA("Extensions", "qvz", "", value, sizeof value);
  EXPECT_EQ(std::string(value), dir + "Qorvanta.exe ^.qvz");
  GetProfileStringA("fonts", "FreeSerif (TrueType)", "", value, sizeof value);
  EXPECT_EQ(std::string(value), dir + "freeserif.fot");
  // The entry points into the temporary folder and must not outlast the test.
  WriteProfileStringA("fonts", "FreeSerif (TrueType)", nullptr);
  // The registry editor ran on its own.
  bool imported = PumpUntil([&] {
    // Set anew each round, as the query writes the length it found back into it.
    LONG size = sizeof value;
    return RegQueryValueA(HKEY_CLASSES_ROOT, "Qorvanta.Zeichnung\\shell\\open\\command", value, &size) == ERROR_SUCCESS;
  }, 30000);
  ASSERT_TRUE(imported);
  EXPECT_EQ(std::string(value), dir + "Qorvanta.exe %1");
  // The terminate can still be in the queue when the process has ended, so pumping goes on until
  // it is logged; only then are the commands complete.
  EXPECT_TRUE(PumpUntil([&] { return !server.Log.empty() && server.Log.back() == "terminate"; }, 30000))
      << "the installer did not end its conversation with Program Manager within 30 s";
  EXPECT_EQ(server.Executes, ExpectedProgmanCommands(dir));
  ASSERT_FALSE(server.Log.empty());
  EXPECT_EQ(server.Log.back(), "terminate");


  // The installed program finds its working directories: it starts without asking for them and
  // shows its window.
  std::string installed = "\"" + dir + "Qorvanta.exe\"";
  ASSERT_TRUE(CreateProcessA(nullptr, &installed[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  HWND window = nullptr;
  std::string box_text;
  PumpUntil([&] {
    // A dialog at the start is noted and answered with OK, or the program would wait behind it;
    // any text noted fails the test below. 0xFFFF is the id of a message box's text.
    if (HWND box = ProcessWindow(pi.dwProcessId, "#32770")) {
      char t[512] = "";
      GetDlgItemTextA(box, 0xFFFF, t, sizeof t);
      box_text += std::string(t) + "|";
      PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
    window = ProcessWindow(pi.dwProcessId, "Qorvanta_3");
    return window != nullptr || WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0;
  }, 30000);
  EXPECT_NE(window, nullptr);
  EXPECT_EQ(box_text, "") << "the program asked at its start";
  if (window) PostMessageA(window, WM_CLOSE, 0, 0);
  // A program that ignores the close is ended, so that it does not run on after the test.
  if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}
