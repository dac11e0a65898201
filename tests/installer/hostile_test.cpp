// Hostile scripts: a mutation run over the line parsing with every action recorded, not
// performed. The script text lies between two inaccessible pages, so any read or write outside
// it ends the run with an access violation.
#include "installer/install_actions.h"
#include "installer/install_dialog.h"
#include "installer/install_directories.h"
#include "installer/install_ids.h"
#include "installer/install_program.h"
#include "tests/installer/install_fakes.h"
#include "tests/installer/script_run.h"
#include <cstring>
#include <random>

namespace {

// Plays mutated copies of a valid script through the real install dialog procedure and checks that
// the installer's fixed-size fields stay terminated. GuardedText holds the script that InstallCtl
// points into, Record counts the actions and bounds their arguments, and a second thread watches
// over the time. One dialog, one guard object and the globals are used again by each run, so the
// script text and the run state must be set before the dialog is initialised again. The first
// failure prints its script and ends the loop.
struct GuardedText {
  char* Region = nullptr;
  size_t PageSize = 4096;
  size_t DataPages = 0;
  // Places text (with its final NUL) so that the NUL is the last byte before the upper guard.
  char* Place(const std::string& text) {
    Release();
    // The division leaves room for the NUL as well: 4095 characters fill one page, 4096 need a
    // second.
    DataPages = text.size() / PageSize + 1;
    // The whole range is reserved, but only the middle is committed below. The first and last page
    // stay without memory, and touching them faults.
    Region = (char*)VirtualAlloc(nullptr, (DataPages + 2) * PageSize, MEM_RESERVE, PAGE_NOACCESS);
    VirtualAlloc(Region + PageSize, DataPages * PageSize, MEM_COMMIT, PAGE_READWRITE);
    char* end = Region + (DataPages + 1) * PageSize;
    char* start = end - text.size() - 1;
    memcpy(start, text.data(), text.size());
    start[text.size()] = 0;
    return start;
  }
  void Release() {
    // MEM_RELEASE wants the base address of the reservation and a size of zero, and frees guards
    // and data together.
    if (Region) VirtualFree(Region, 0, MEM_RELEASE);
    Region = nullptr;
  }
  ~GuardedText() { Release(); }
};

size_t Recorded = 0;
void Record(const char*, const std::string& a, const std::string& b, const std::string& c) {
  ++Recorded;
  EXPECT_LE(a.size(), 1024u);
  EXPECT_LE(b.size(), 1024u);
  EXPECT_LE(c.size(), 1024u);
}

HANDLE WatchdogEvent = nullptr;
// Limits the whole run, not a single mutant, to two minutes. A hang in the test thread can't be
// broken from outside, so the process is ended, and the message is flushed before that.
DWORD WINAPI Watchdog(LPVOID) {
  if (WaitForSingleObject(WatchdogEvent, 120000) == WAIT_TIMEOUT) {
    fprintf(stderr, "the mutation run hangs\n");
    fflush(stderr);
    ExitProcess(3);
  }
  return 0;
}

// The starting point of each mutant, with quoted texts, placeholders in mixed case, numbers and a
// comment line. Of the source files it names, the test creates only liesmich.txt, so the script
// also meets missing ones.
const char kBase[] =
    "; Testskript\n"
    "NSYS\n"
    "TITL \"Qorvanta 3.0\"\n"
    "INIP\n"
    "SYSP\n"
    "ALLP\n"
    "CHKP\n"
    "LABL \"DISK1.LBL\"\n"
    "DISK \"Diskette 1\"\n"
    "TEXT \"Kopiere Dateien\"\n"
    "PERC 0\n"
    "COPY %SetupPath%qorvanta.ex_ %SystemPath%Qorvanta.exe\n"
    "COPY %setuppath%a.txt %GraphicPath%a.txt\n"
    "PERC 42.5\n"
    "CFIL %SetupPath%liesmich.txt\n"
    "FILE %SetupPath%fehlt.txt\n"
    "WAIT 10\n"
    "BEEP\n"
    "OUTP\n"
    "IREG %SystemPath%qorvanta.reg\n"
    "WREG \"REGEDIT\"\n"
    "WREG \"HKEY_CLASSES_ROOT\\.qvz = Qorvanta\"\n"
    "WREG \"HKEY_CLASSES_ROOT\\Qorvanta\\shell\\open\\command = %SystemPath%Qorvanta.exe###\"\n"
    "EREG\n"
    "FONT %SetupPath%a.ttf %WinSysPath%a.fot \"A (TrueType)\"\n"
    "BNDE\n"
    "PRMT \"Fertig\"\n"
    "ENDE\n";

}  // namespace

TEST(HostileScripts, AMutationRunOverTheLineParsingNeverLeavesTheTextOrItsRecords) {
  InstallFakesReset();
  InstallDirectories saved = InstallDirs;
  TempDir dist, target;
  FileWrite(dist / "liesmich.txt", "Text\r\nzum Lesen");
  snprintf(InstallDirs.Program, sizeof InstallDirs.Program, "%s", target.Path().c_str());
  strcpy(InstallDirs.Parameter, InstallDirs.Program);
  snprintf(InstallDirs.Graphic, sizeof InstallDirs.Graphic, "%sBilder\\", target.Path().c_str());
  snprintf(InstallDirs.Library, sizeof InstallDirs.Library, "%sBiblio\\", target.Path().c_str());
  InstallRecorder.Record = Record;
  WatchdogEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE watchdog = CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr);

  HWND owner = CreateWindowA("STATIC", "Install", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 682, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  Installer.Backdrop = owner;
  // The seed is fixed and the generator's sequence is laid down by the C++ standard, so a failing
  // run number comes up again with the same script.
  std::mt19937 rng(20261218);
  const std::string interesting = "\"% \n\0;-09.eE#\\\xFF\x80xAZ";
  GuardedText guarded;
  HWND d = nullptr;
  int ended = 0, runs = 200;
  for (int run = 0; run < runs; ++run) {
    std::string text = kBase;
    int mutations = 1 + (int)(rng() % 4);
    for (int m = 0; m < mutations; ++m) {
      // May equal the size, meaning the end of the text. Inserting and cutting accept that;
      // replacing and erasing need a character there and check first.
      size_t at = rng() % (text.size() + 1);
      switch (rng() % 5) {
        case 0:
          if (at < text.size()) text[at] = interesting[rng() % interesting.size()];
          break;
        case 1: text.insert(text.begin() + at, interesting[rng() % interesting.size()]); break;
        case 2:
          if (at < text.size()) text.erase(at, 1 + rng() % 8);
          break;
        case 3: text.resize(at); break;   // the text ends anywhere, without a final line end
        case 4: {
          size_t from = rng() % text.size(), n = rng() % 40;
          text.insert(at, text.substr(from, n));
          break;
        }
      }
    }
    // As the loader leaves it, or not even that.
    if (run % 2 == 0) text += " \n";
    snprintf(InstallDirs.Source, sizeof InstallDirs.Source, "%s", run % 3 == 0 ? "A:\\" : dist.Path().c_str());
    InstallCtl = {};
    InstallCtl.Text = InstallCtl.Cursor = guarded.Place(text);
    InstallCtl.Length = (uint32_t)text.size();
    InstallRun = {};
    // One dialog serves every mutant (making one costs more than running a script): it opens
    // again as it does when created.
    if (!d) d = CreateDialogParamA(GetModuleHandleA(nullptr), "INSTALL", owner, InstallDlgProc, 0);
    ASSERT_NE(d, nullptr);
    // Creating the dialog has already sent WM_INITDIALOG for the first run. Later runs send it by
    // hand and show the dialog and its two buttons again, which the run before may have hidden.
    if (run > 0) {
      SendMessageA(d, WM_INITDIALOG, 0, 0);
      ShowWindow(d, SW_SHOW);
      for (int id : {kIdContinue, kIdCancel}) ShowWindow(GetDlgItem(d, id), SW_SHOW);
    }
    PumpMessages();
    // A script can stop and wait for the user. Twelve presses bound the loop, so a mutant that
    // still waits after them is given up and not counted as ended.
    for (int wait = 0; wait < 12 && IsWindowVisible(d); ++wait) {
      PressContinue(d);
      PumpMessages();
    }
    ended += !IsWindowVisible(d);
    EXPECT_LT(strlen(Installer.Title), sizeof Installer.Title);
    EXPECT_LT(strlen(InstallRun.LabelFile), sizeof InstallRun.LabelFile);
    EXPECT_LT(strlen(InstallRun.StatusText), sizeof InstallRun.StatusText);
    EXPECT_LT(strlen(InstallRun.DiskName), sizeof InstallRun.DiskName);
    EXPECT_LT(strlen(InstallDirs.Program), sizeof InstallDirs.Program);
    EXPECT_LT(strlen(InstallDirs.System), sizeof InstallDirs.System);
    if (HasFailure()) {
      ADD_FAILURE() << "run " << run << " script:\n" << text;
      break;
    }
  }
  DestroyWindow(d);
  PumpMessages();
  // The thread must have ended before its event is closed, since closing a handle that is being
  // waited on is undefined.
  SetEvent(WatchdogEvent);
  WaitForSingleObject(watchdog, INFINITE);
  CloseHandle(watchdog);
  CloseHandle(WatchdogEvent);
  // Drops the pointers into the guarded pages, which are freed when the test returns.
  InstallCtl = {};
  InstallRecorder.Record = nullptr;
  DestroyWindow(owner);
  Installer.Backdrop = nullptr;
  InstallDirs = saved;
  // Guards against a run that passes because the mutants fail before they reach an action: 200
  // runs must record more than 200.
  EXPECT_GT(Recorded, (size_t)runs) << "the actions were reached";
  EXPECT_GT(ended, runs / 2) << "most mutants still run to their end";
}
