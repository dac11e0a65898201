// The installer's start: command line, control script, internal commands, and the program group
// created over DDE at the test's own Program Manager.
#include "installer/install_directories.h"
#include "installer/install_program.h"
#include "installer/install_seams.h"
#include "tests/installer/install_fakes.h"
#include "tests/installer/installer_run.h"
#include "tests/installer/progman_server.h"
#include <dde.h>
#include <cstring>

namespace {

// Runs the installer's start inside the test process and checks it through recorded state. Scripts
// are written as INSTALL.CTL into a temporary folder, whose path reaches the code through
// InstallDirs.Source or RunInstaller. Outcomes are then read from InstallFake (boxes, dialogs,
// clock), from the globals Installer and InstallCtl, or from the log of a ProgmanServer.
// DialogResults has to be set before a run: 0 leads to the abort message, 1 to the DDE
// conversation. Tests overwrite InstallDirs and may leave a script loaded, so the fixture restores
// the one and releases the other.
class ProgramTest : public InstallTest {
 protected:
  void SetUp() override {
    InstallTest::SetUp();
    saved_ = InstallDirs;
  }
  void TearDown() override {
    ScriptRelease();
    InstallDirs = saved_;
  }
  // A distribution folder whose INSTALL.CTL holds script.
  std::string Distribution(const std::string& script) {
    FileWrite(tmp_ / "INSTALL.CTL", script);
    // The path ends in a backslash: the 70000-byte test appends SETUP to it and expects the cut to
    // give the same path back.
    return tmp_.Path();
  }
  TempDir tmp_;
  InstallDirectories saved_;
};

// Takes the content plus the blank, line feed and NUL that the loader puts behind it. The explicit
// size keeps NUL bytes inside the script comparable; an empty file (Length 0) gives just the three
// added bytes.
std::string Text(const InstallScript& s) { return std::string(s.Text, s.Length + 3); }

}  // namespace

// The source is found in two steps that work on the same global: the command line is copied into
// InstallDirs.Source, then cut in place behind its last backslash. Text without a backslash stays
// whole, a blank does not end the path, an empty line means the current directory, and 300
// characters are limited to 255.
TEST_F(ProgramTest, TheCommandLineGivesTheSourceDirectory) {
  struct Case {
    std::string Line;
    std::string Source;
  } cases[] = {
      {"", ".\\"},
      {"A:\\SETUP", "A:\\"},
      {"A:", "A:"},
      {"Z:\\dist\\", "Z:\\dist\\"},
      {"C:\\my dist\\install.exe", "C:\\my dist\\"},
      {std::string(300, 'x'), std::string(255, 'x')},
  };
  for (const Case& c : cases) {
    SourceFromCommandLine(c.Line.c_str());
    CutToDirectory(InstallDirs.Source);
    EXPECT_EQ(std::string(InstallDirs.Source), c.Source) << c.Line;
  }
}

// A carriage return is replaced, not removed, so offsets and Length match the file. The first case
// has 16 bytes in the file and 16 + 3 = 19 in memory. NUL bytes and bytes above 0x7F pass
// unchanged.
TEST_F(ProgramTest, TheScriptIsLoadedWithBlanksForCarriageReturnsAndAFinalLineEnd) {
  struct Case {
    std::string File;
    std::string Text;
  } cases[] = {
      {"TITL \"x\"\r\nENDE\r\n", std::string("TITL \"x\" \nENDE \n \n\0", 19)},
      {"TITL \"x\"\nENDE\n", std::string("TITL \"x\"\nENDE\n \n\0", 17)},
      {"ENDE", std::string("ENDE \n\0", 7)},
      {"", std::string(" \n\0", 3)},
      {std::string("A\0B\rC\xFF\x80", 7), std::string("A\0B C\xFF\x80 \n\0", 10)},
      {"\r\r\n\r", std::string("  \n  \n\0", 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    strcpy(InstallDirs.Source, Distribution(c.File).c_str());
    ASSERT_EQ(ScriptLoad(), 1);
    EXPECT_EQ(InstallCtl.Length, c.File.size());
    EXPECT_EQ(Text(InstallCtl), c.Text);
    EXPECT_EQ(InstallCtl.Cursor, InstallCtl.Text);
  }
  EXPECT_TRUE(InstallFake.Boxes.empty());
}

// The size lies above 65535, so a length kept in 16 bits would show as 70000 - 65536 = 4464.
TEST_F(ProgramTest, AScriptOf70000BytesIsReadWhole) {
  std::string file;
  while (file.size() < 70000) file += "; comment line of the script\r\n";
  file.resize(70000);
  // Marks the last byte of the content, so a load that stops short is noticed as well as a wrong
  // length.
  file[69999] = 'Z';
  strcpy(InstallDirs.Source, (Distribution(file) + "SETUP").c_str());
  ASSERT_EQ(ScriptLoad(), 1);
  EXPECT_EQ(InstallDirs.Source, tmp_.Path()) << "cut behind its last backslash";
  ASSERT_EQ(InstallCtl.Length, 70000u);
  EXPECT_EQ(InstallCtl.Text[69999], 'Z');
  EXPECT_EQ(std::string(InstallCtl.Text + 70000, 3), std::string(" \n\0", 3));
}

TEST_F(ProgramTest, AMissingScriptShowsBothMessagesWithEmptyCaptionsAndEnds) {
  // The folder exists and only the script in it is missing, so the failure comes from opening
  // INSTALL.CTL.
  CreateDirectoryA((tmp_ / "empty").c_str(), nullptr);
  InstallerRun r = RunInstaller(tmp_ / "empty\\SETUP");
  EXPECT_FALSE(r.TimedOut);
  EXPECT_EQ(r.ExitCode, 0);
  ASSERT_EQ(InstallFake.Boxes.size(), 2u);
  EXPECT_EQ(InstallFake.Boxes[0].Text, "Fehler bei INSTALL.CTL");
  EXPECT_EQ(InstallFake.Boxes[0].Caption, "");
  EXPECT_EQ(InstallFake.Boxes[0].Style, (UINT)(MB_ICONHAND | MB_TASKMODAL));
  EXPECT_EQ(InstallFake.Boxes[1].Text, "Die Installation wurde abgebrochen!\n  Qorvanta ist u.U. nicht ausf\xFChrbar!");
  EXPECT_EQ(InstallFake.Boxes[1].Caption, "");
  EXPECT_EQ(InstallFake.Boxes[1].Style, (UINT)(MB_ICONEXCLAMATION | MB_TASKMODAL));
  EXPECT_TRUE(InstallFake.Dialogs.empty());
  EXPECT_EQ(InstallFake.MessageBeeps, 1);
}

TEST_F(ProgramTest, AScriptTooLargeForMemoryShowsMessage19AndEnds) {
  // A sparse file of 3 GB: more than a 32-bit process can hold.
  HANDLE f = CreateFileA((tmp_ / "INSTALL.CTL").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  LARGE_INTEGER at;
  // The constant has to be 64 bits wide, as 3 << 30 = 3221225472 does not fit into an int.
  at.QuadPart = 3LL << 30;
  ASSERT_TRUE(SetFilePointerEx(f, at, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(f));
  // The file was opened without sharing, so the installer could not open it while this handle
  // exists.
  CloseHandle(f);
  InstallerRun r = RunInstaller(tmp_.Path());
  EXPECT_FALSE(r.TimedOut);
  ASSERT_EQ(InstallFake.Boxes.size(), 2u);
  EXPECT_EQ(InstallFake.Boxes[0].Text, "Fehler bei INSTALL.CTL");
  EXPECT_EQ(InstallFake.Boxes[1].Style, (UINT)(MB_ICONEXCLAMATION | MB_TASKMODAL));
  EXPECT_TRUE(InstallFake.Dialogs.empty());
  EXPECT_EQ(InstallCtl.Text, nullptr);
}

// Steps through the chain one command at a time: 0 and 1 load the script and post 2, 2 and 3 run
// the dialog and post 99, and 99 releases the script and posts WM_DESTROY. The window is made by
// hand because RunInstaller would carry the whole chain through at once.
TEST_F(ProgramTest, InternalCommandsLoadRunAndEndAndOthersDoNothing) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = InstallWndProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "InstallUnderTest";
  RegisterClassA(&wc);
  HWND w = CreateWindowA("InstallUnderTest", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(w, nullptr);
  Installer = {};
  Installer.DdeStep = -1;
  Installer.Backdrop = w;
  // Takes the window's messages out of the queue without dispatching them, so a posted command is
  // recorded but not carried out.
  auto posted = [&]() {
    std::vector<std::pair<UINT, WPARAM>> got;
    MSG m;
    while (PeekMessageA(&m, w, 0, 0, PM_REMOVE)) {
      if (m.message != WM_PAINT) got.push_back({m.message, m.wParam});
    }
    return got;
  };
  // Discards whatever creating the window has queued, so that the first comparison sees only posts
  // of the handler.
  posted();
  using Posts = std::vector<std::pair<UINT, WPARAM>>;
  for (int id : {4, 17, 98, 100, 815, 0xFFFF}) {
    // SendMessage returns after the handler has run, so anything it posted is already in the queue
    // for the next line.
    EXPECT_EQ(SendMessageA(w, WM_COMMAND, id, 0), 0);
    EXPECT_EQ(posted(), Posts{}) << id;
  }
  EXPECT_TRUE(InstallFake.Boxes.empty());
  EXPECT_TRUE(InstallFake.Dialogs.empty());

  strcpy(InstallDirs.Source, Distribution("ENDE\r\n").c_str());
  for (int id : {0, 1}) {
    EXPECT_EQ(SendMessageA(w, WM_COMMAND, id, 0), 0);
    EXPECT_EQ(posted(), (Posts{{WM_COMMAND, 2}})) << id;
    EXPECT_NE(InstallCtl.Text, nullptr);
  }
  for (int id : {2, 3}) {
    InstallFake.DialogResults = {0};
    EXPECT_EQ(SendMessageA(w, WM_COMMAND, id, 0), 0);
    EXPECT_EQ(posted(), (Posts{{WM_COMMAND, 99}})) << id;
  }
  EXPECT_EQ(InstallFake.Dialogs, (std::vector<std::string>{"INSTALL", "INSTALL"}));
  // Both dialogs answered 0 and Completed is still 0, which is why this end shows the abort box.
  EXPECT_EQ(SendMessageA(w, WM_COMMAND, 99, 0), 0);
  EXPECT_EQ(posted(), (Posts{{WM_DESTROY, 0}}));
  EXPECT_EQ(InstallCtl.Text, nullptr) << "the script is released";
  ASSERT_EQ(InstallFake.Boxes.size(), 1u);
  EXPECT_EQ(InstallFake.Boxes[0].Style, (UINT)(MB_ICONEXCLAMATION | MB_TASKMODAL));
  // After a successful dialog the end shows nothing.
  Installer.Completed = 1;
  SendMessageA(w, WM_COMMAND, 99, 0);
  EXPECT_EQ(InstallFake.Boxes.size(), 1u);
  DestroyWindow(w);
  MSG m;
  // A WM_QUIT left in the thread's queue would end the message loop of a later test at once.
  while (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

// A server is listening here, so zero initiates shows that the installer did not try, not that
// nobody answered.
TEST_F(ProgramTest, CancelledDialogEndsWithTheAbortMessageAndNoGroup) {
  ProgmanServer server;
  InstallFake.DialogResults = {0};
  InstallerRun r = RunInstaller(Distribution("ENDE\r\n"));
  EXPECT_FALSE(r.TimedOut);
  ASSERT_EQ(InstallFake.Boxes.size(), 1u);
  // The first 35 characters are the message's first line; the rest follows after a line break.
  EXPECT_EQ(InstallFake.Boxes[0].Text.substr(0, 35), "Die Installation wurde abgebrochen!");
  EXPECT_EQ(server.Initiates, 0);
}

TEST_F(ProgramTest, ProgramManagerGetsTheGroupAndItsItemsThenTheTerminate) {
  ProgmanServer server;
  strcpy(InstallDirs.Program, "C:\\Programme\\Qorvanta \xDC\\");
  InstallFake.DialogResults = {1};
  // Ticks is the fakes' clock. One acknowledgement answers the initiate and eight answer the
  // commands, so it must advance by at least 9 * 100 = 900.
  DWORD ticks = InstallFake.Ticks;
  InstallerRun r = RunInstaller(Distribution("ENDE\r\n"));
  EXPECT_FALSE(r.TimedOut);
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(server.Initiates, 1);
  EXPECT_EQ(server.Executes, ExpectedProgmanCommands("C:\\Programme\\Qorvanta \xDC\\"));
  ASSERT_FALSE(server.Log.empty());
  EXPECT_EQ(server.Log.back(), "terminate");
  EXPECT_EQ(server.Terminates, 1);
  // Spelled out in full, independently of ExpectedProgmanCommands: the path contains a blank and
  // is quoted, and the byte DC arrives unchanged.
  EXPECT_EQ(server.Executes[3], "[AddItem(\"C:\\Programme\\Qorvanta \xDC\\Qorvanta.EXE\", Qorvanta 3.0)]");
  EXPECT_TRUE(InstallFake.Boxes.empty()) << "a successful run shows no closing message";
  EXPECT_EQ(Installer.DdeStep, -1);
  // 100 ms after each of the nine acknowledgements.
  EXPECT_GE(InstallFake.Ticks - ticks, 900u);
}

TEST_F(ProgramTest, OnlyTheFirstAnsweringServerTalksAndTheOtherIsTerminated) {
  ProgmanServer a, b;
  strcpy(InstallDirs.Program, "C:\\Q\\");
  InstallFake.DialogResults = {1};
  InstallerRun r = RunInstaller(Distribution("ENDE\r\n"));
  EXPECT_FALSE(r.TimedOut);
  EXPECT_EQ(a.Initiates, 1);
  EXPECT_EQ(b.Initiates, 1);
  // Which server answers first is not fixed, so the one that received commands is taken as the
  // first.
  ProgmanServer& first = a.Executes.empty() ? b : a;
  ProgmanServer& other = a.Executes.empty() ? a : b;
  EXPECT_EQ(first.Executes, ExpectedProgmanCommands("C:\\Q\\"));
  EXPECT_EQ(first.Log.back(), "terminate");
  EXPECT_EQ(other.Log, (std::vector<std::string>{"initiate", "terminate"}));
  EXPECT_EQ(Installer.DdeServer, first.Window);
}

// Three commands are acknowledged and the fourth is not. The installer therefore stays at step 4
// with four commands sent and no terminate, until the server closes it. The dialog had succeeded,
// so no abort box appears.
TEST_F(ProgramTest, AServerThatStopsAcknowledgingLeavesTheBackdropOpen) {
  ProgmanServer server;
  server.AckLimit = 3;
  server.CloseClientWhenSilent = true;
  strcpy(InstallDirs.Program, "C:\\Q\\");
  InstallFake.DialogResults = {1};
  InstallerRun r = RunInstaller(Distribution("ENDE\r\n"));
  EXPECT_FALSE(r.TimedOut) << "the close request ends it";
  EXPECT_EQ(server.Executes.size(), 4u);
  EXPECT_EQ(server.Terminates, 0);
  EXPECT_EQ(Installer.DdeStep, 4);
  EXPECT_TRUE(InstallFake.Boxes.empty());
}

namespace {
bool BackdropSeen = false;
char BackdropTitle[64];
// Runs from the installer's own message loop while RunInstaller blocks the test. It stops its
// timer first, so it acts once, and records the window's state before the posted WM_CLOSE can
// destroy it.
void CALLBACK CloseBackdrop(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  BackdropSeen = IsWindowVisible(Installer.Backdrop) != 0;
  GetWindowTextA(Installer.Backdrop, BackdropTitle, sizeof BackdropTitle);
  PostMessageA(Installer.Backdrop, WM_CLOSE, 0, 0);
}
}  // namespace

TEST_F(ProgramTest, WithoutProgramManagerTheBackdropStaysUntilClosed) {
  InstallFake.DialogResults = {1};
  BackdropSeen = false;
  // Has to be set before RunInstaller, which does not return until the backdrop is closed.
  SetTimer(nullptr, 0, 300, CloseBackdrop);
  InstallerRun r = RunInstaller(Distribution("ENDE\r\n"));
  EXPECT_FALSE(r.TimedOut);
  EXPECT_TRUE(BackdropSeen);
  EXPECT_STREQ(BackdropTitle, "Install");
  EXPECT_EQ(Installer.DdeStep, 0);
  EXPECT_EQ(Installer.Completed, 1);
  EXPECT_TRUE(InstallFake.Boxes.empty());
}

TEST_F(ProgramTest, TheBackdropCoversTheScreenWidthAndEightNinthsOfItsHeight) {
  RECT seen = {};
  // The backdrop exists only during the run, so it is measured while the dialog is asked for; the
  // answer 0 then ends the run.
  InstallFake.DialogAnswer = [&](const std::string&, HWND owner, LPARAM) -> INT_PTR {
    GetWindowRect(owner, &seen);
    return 0;
  };
  RunInstaller(Distribution("ENDE\r\n"));
  EXPECT_EQ(seen.left, 0);
  EXPECT_EQ(seen.top, 0);
  EXPECT_EQ(seen.right, 1024);
  // Integer division: 6144 / 9 gives 682.
  EXPECT_EQ(seen.bottom, 768 * 8 / 9);
}

TEST_F(ProgramTest, TheInstallDialogRunsCentredOnTheBackdropAndItsEndDecidesTheGroup) {
  for (int button : {815, 820}) {
    // Boxes are counted per button, so the first pass must leave none behind for the second.
    InstallFakesReset();
    RECT placed = {};
    DialogStepsSet({[&](HWND d) {
      GetWindowRect(d, &placed);
      // Posted, not sent, so this step returns before the dialog handles the button. 815 leads to
      // the group, 820 to the abort message.
      PostMessageA(d, WM_COMMAND, button, 0);
      return true;
    }});
    ProgmanServer server;
    strcpy(InstallDirs.Program, "C:\\Q\\");
    InstallerRun r = RunInstaller(Distribution("PRMT \"Weiter?\"\r\nENDE\r\n"));
    EXPECT_FALSE(r.TimedOut);
    EXPECT_EQ(server.Executes.size(), button == 815 ? 8u : 0u);
    EXPECT_EQ(InstallFake.Boxes.size(), button == 815 ? 0u : 1u);
    int w = placed.right - placed.left, h = placed.bottom - placed.top;
    EXPECT_GT(w, 0);
    EXPECT_EQ(placed.left, (1024 - w) / 2);
    // Centred on the backdrop's 682 rows, not on the screen's 768: a dialog 400 high would start
    // at 141.
    EXPECT_EQ(placed.top, (768 * 8 / 9 - h) / 2);
  }
  InstallFakesReset();
}
