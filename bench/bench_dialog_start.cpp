// How long the file dialogs take to appear: the program's menu command (Öffnen, Importieren,
// Exportieren, Speichern unter) sent to a real main frame, from the command to the dialog's first
// paint, against the platform's bare dialog with the same template, filter, title and folder and
// a hook that does nothing, alternating, medians. A dialog should appear within 1.3 times the
// bare dialog's time and never more than 0.3 s after it.
#include <windows.h>
#include <commdlg.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "bench/bench.h"
#include "canvas/canvas_window.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/cursors.h"
#include "core/tool_state.h"
#include "files/app_init.h"
#include "files/document_state.h"
#include "files/file_dialog_state.h"
#include "files/file_names.h"
#include "files/paths.h"
#include "model/parameter_sets.h"
#include "shell/startup.h"

namespace {

// The first paint of a file dialog (sent by its showing or taken from the queue): its time, and
// the dialog is cancelled.
HHOOK QueueHook, SentHook;
double FirstPaint;

void PaintSeen(HWND window) {
  if (FirstPaint != 0 || !window) return;
  HWND root = GetAncestor(window, GA_ROOT);
  char name[16] = "";
  GetClassNameA(root, name, sizeof name);
  if (strcmp(name, "#32770") != 0) return;
  FirstPaint = BenchNow();
  PostMessageA(root, WM_COMMAND, IDCANCEL, 0);
}

LRESULT CALLBACK QueuedPaint(int code, WPARAM remove, LPARAM lparam) {
  const MSG* m = (const MSG*)lparam;
  if (code == HC_ACTION && remove == PM_REMOVE && m->message == WM_PAINT) PaintSeen(m->hwnd);
  return CallNextHookEx(QueueHook, code, remove, lparam);
}

LRESULT CALLBACK SentPaint(int code, WPARAM sent, LPARAM lparam) {
  const CWPSTRUCT* m = (const CWPSTRUCT*)lparam;
  if (code == HC_ACTION && m->message == WM_PAINT) PaintSeen(m->hwnd);
  return CallNextHookEx(SentHook, code, sent, lparam);
}

// What the program hands the platform: the record as it was at the call.
OPENFILENAMEA Handed;
char HandedFile[MAX_PATH], HandedTitle[MAX_PATH];
int HandedSave;

BOOL Watched(OPENFILENAMEA* record, int save) {
  Handed = *record;
  HandedSave = save;
  lstrcpynA(HandedFile, record->lpstrFile ? record->lpstrFile : "", sizeof HandedFile);
  lstrcpynA(HandedTitle, record->lpstrFileTitle ? record->lpstrFileTitle : "", sizeof HandedTitle);
  return save ? GetSaveFileNameA(record) : GetOpenFileNameA(record);
}

UINT_PTR CALLBACK BareHook(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The messages that the closed dialog left for the program (the compass shown again).
void Drain() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
    if (m.message != WM_QUIT) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
}

// Seconds from the command to the dialog's first paint; -1 when no dialog was painted.
double ProgramRun(HWND main, uint16_t command) {
  FirstPaint = 0;
  const double t0 = BenchNow();
  SendMessageA(main, WM_COMMAND, command, 0);
  const double shown = FirstPaint;
  Drain();
  return shown ? shown - t0 : -1;
}

// The platform's dialog with the program's last record, without the program's hook.
double BareRun() {
  OPENFILENAMEA r = Handed;
  char file[8320], title[MAX_PATH];
  lstrcpynA(file, HandedFile, sizeof file);
  lstrcpynA(title, HandedTitle, sizeof title);
  r.lpstrFile = file;
  r.lpstrFileTitle = title;
  r.lpfnHook = BareHook;
  FirstPaint = 0;
  const double t0 = BenchNow();
  if (HandedSave) GetSaveFileNameA(&r);
  else GetOpenFileNameA(&r);
  const double shown = FirstPaint;
  Drain();
  return shown ? shown - t0 : -1;
}

double Median(std::vector<double> t) {
  std::sort(t.begin(), t.end());
  const size_t n = t.size();
  return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
}

void Write(const std::string& path, const std::string& bytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD done = 0;
  WriteFile(h, bytes.data(), (DWORD)bytes.size(), &done, nullptr);
  CloseHandle(h);
}

// A folder as the user has it: drawings with comments, molecule files, a subfolder.
std::string FolderMake() {
  const std::string folder = BenchScratchDir() + "\\dialogs";
  BenchScratchClear(folder);
  CreateDirectoryA((folder + "\\Archiv").c_str(), nullptr);
  for (int i = 0; i < 40; ++i) {
    std::string comment = i % 3 ? "Toluol" : "Benzol mit Ring";
    std::string bytes = std::string("#!6x") + '\0' + "/c/";
    bytes += (char)(comment.size() + 1);
    bytes += '\0';
    bytes += comment;
    bytes += '\0';
    bytes += "/e/";
    char name[32];
    snprintf(name, sizeof name, "\\d%02d.qvz", i);
    Write(folder + name, bytes);
    snprintf(name, sizeof name, "\\m%02d.mol", i);
    Write(folder + name, "Molekuel\r\n  Bench\r\n\r\n  0  0  0  0  0  0  0  0  0  0999 V2000\r\nM  END\r\n");
  }
  Write(folder + "\\Qorvanta.ini", "[Paths]\r\nGraphicPath=" + folder + "\r\nLibraryPath=" + folder +
                                       "\r\nTemplatePath=" + folder + "\r\n");
  return folder;
}

}  // namespace

QV_BENCH(FileDialogStart) {
  // The platform's dialogs make the folder they showed the current directory, which could then
  // not be removed with the run's folder: the row gives back the one it found.
  char current[MAX_PATH] = "";
  GetCurrentDirectoryA(sizeof current, current);
  const std::string folder = FolderMake();
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // The program's start as start-up makes it, with the folder's settings file for its directories.
  CursorsLoad(instance);
  ParameterSetsInit();
  WindowClassesUnregister(instance);
  WindowClassesRegister(instance);
  const uint16_t active = AppActive, splash = SplashCountdown, pending = StartupCommandPending;
  AppState = AppStateRecord{};
  AppState.Instance = instance;
  AppState.CommandLine = "";
  AppState.ShowCommand = SW_SHOWNORMAL;
  FApplicationInit(&AppState, nullptr);
  DefaultFileNamesBuild();
  // The program's folder is the run's own, so that what the program keeps at its end (the recent
  // files) goes there too.
  lstrcpynA(Paths.ProgramPath, folder.c_str(), sizeof Paths.ProgramPath);
  lstrcpynA(Paths.SettingsPath, folder.c_str(), sizeof Paths.SettingsPath);
  lstrcpynA(FileSelection.FullPath, (folder + "\\Qorvanta.ini").c_str(), sizeof FileSelection.FullPath);
  HWND main = MainFrameCreate(instance, 0);
  if (!main) {
    BenchCheck(false, "FileDialogStart: no main window");
    return;
  }
  AppState.MainWindow = main;
  SplashCountdown = 0;
  ShowWindow(main, SW_SHOWNORMAL);
  UpdateWindow(main);
  Drain();
  // Import and export start where the last exchange was.
  lstrcpynA(ExchangeDirectory, folder.c_str(), sizeof ExchangeDirectory);
  printf("FileDialogStart: the AutoChem compass is %s\n", ShellWindows.Compass ? "shown" : "not shown");
  BOOL (*run)(OPENFILENAMEA*, int) = FileDialogRun;
  FileDialogRun = Watched;
  QueueHook = SetWindowsHookExA(WH_GETMESSAGE, QueuedPaint, nullptr, GetCurrentThreadId());
  SentHook = SetWindowsHookExA(WH_CALLWNDPROC, SentPaint, nullptr, GetCurrentThreadId());
  struct Row {
    const char* Name;
    uint16_t Command;
  };
  const Row rows[] = {{"FileDialogOpen", CmdOpen},
                      {"FileDialogImport", CmdImport},
                      {"FileDialogExport", CmdExport},
                      {"FileDialogSaveAs", CmdSaveAs}};
  const int rounds = 9;
  for (const Row& row : rows) {
    ProgramRun(main, row.Command);   // the first of each kind loads what the platform keeps
    BareRun();
    std::vector<double> program, bare;
    for (int k = 0; k < rounds; ++k) {
      // Each order half the time, so that neither profits from the other's warm caches.
      if (k % 2) bare.push_back(BareRun());
      program.push_back(ProgramRun(main, row.Command));
      if (!(k % 2)) bare.push_back(BareRun());
    }
    const double p = Median(program), b = Median(bare);
    // Every command and every bare call must have shown its dialog.
    const bool shown = *std::min_element(program.begin(), program.end()) >= 0 &&
                       *std::min_element(bare.begin(), bare.end()) >= 0;
    if (!BenchCheck(shown, (std::string(row.Name) + ": a dialog was not shown").c_str())) continue;
    BenchReport(row.Name, rounds, 1, p);
    BenchReport((std::string(row.Name) + "Bare").c_str(), rounds, 1, b);
    const double ratio = p / b;
    printf("%-28s program / bare: %.2f, %+.3f s (%s)\n", row.Name, ratio, p - b,
           ratio <= 1.3 && p - b <= 0.3 ? "ok" : "SLOW");
    fflush(stdout);
  }
  UnhookWindowsHookEx(QueueHook);
  UnhookWindowsHookEx(SentHook);
  FileDialogRun = run;
  DestroyWindow(main);
  Drain();
  FApplicationExit(&AppState);
  WindowClassesUnregister(instance);
  // The rows after this one find the state as before it.
  SetCurrentDirectoryA(current);
  AppState = AppStateRecord{};
  ShellWindows = ShellWindowHandles{};
  ToolStateInit();
  AppActive = active;
  SplashCountdown = splash;
  StartupCommandPending = pending;
}
