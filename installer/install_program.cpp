// The installer's start, its backdrop window, the loading of the control script and the
// conversation with Program Manager that creates the program group.
#include "installer/install_program.h"
#include "installer/install_dialog.h"
#include "installer/install_directories.h"
#include "installer/install_helpers.h"
#include "installer/install_ids.h"
#include "installer/install_seams.h"
#include <dde.h>
#include <cstdio>
#include <cstring>

// Runs the installation as a chain of messages that the backdrop window posts to itself. The first
// paint triggers loading the script, a loaded script opens the INSTALL dialog, and a successful
// dialog broadcasts a DDE initiate for Program Manager. From then on each acknowledgement from the
// server advances Installer.DdeStep and sends the next command, until step 9 ends the conversation
// and the message loop. A failed load or a cancelled dialog goes to kCmdEnd instead. Every stage
// returns to the message loop, so what the next one needs is kept in InstallCtl, Installer,
// InstallDirs and PendingExecute.
InstallScript InstallCtl = {};
InstallerState Installer = {};

namespace {

// The execute request waiting for Program Manager's acknowledgement; the installer frees it
// when the acknowledgement comes.
HGLOBAL PendingExecute = nullptr;
// Set while the initiate is being sent: acknowledgements then carry the service and topic atoms.
bool Initiating = false;

// The box has no owner window, so callers pass MB_TASKMODAL to block the backdrop. A missing
// string gives a box without text, because TextLoad leaves the buffer empty.
void ShowBox(UINT id, UINT style) {
  char text[kTextLoadSize];
  TextLoad(id, text);
  InstallBoxRun(nullptr, text, Installer.Title, style);
}

}  // namespace

// The line is stored as given; ScriptLoad passes it through CutToDirectory before it builds a path
// from it.
void SourceFromCommandLine(const char* command_line) {
  if (!command_line || !*command_line) command_line = ".\\";
  snprintf(InstallDirs.Source, sizeof InstallDirs.Source, "%s", command_line);
}

// Can be called repeatedly: clearing the record makes Block null. Text and Cursor point into the
// block, so they must go with it.
void ScriptRelease() {
  if (InstallCtl.Block) {
    LocalUnlock(InstallCtl.Block);
    LocalFree(InstallCtl.Block);
  }
  InstallCtl = {};
}

int ScriptLoad() {
  ScriptRelease();
  CutToDirectory(InstallDirs.Source);
  char path[256];
  snprintf(path, sizeof path, "%sINSTALL.CTL", InstallDirs.Source);
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    InstallMessageBeep(0);
    ShowBox(kStrScriptFile, MB_ICONHAND | MB_TASKMODAL);
    return 0;
  }
  // The whole file is read, whatever its size; one the memory cannot hold ends the run.
  LARGE_INTEGER size = {};
  GetFileSizeEx(file, &size);
  HLOCAL block = nullptr;
  char* text = nullptr;
  // The limit keeps size + 4 below 2 GB and lets the size fit the DWORD used for reading.
  if (size.QuadPart >= 0 && size.QuadPart <= 0x7FFFFF00) {
    block = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, (SIZE_T)size.QuadPart + 4);
    if (block) text = (char*)LocalLock(block);
  }
  if (!text) {
    if (block) LocalFree(block);
    CloseHandle(file);
    InstallMessageBeep(0);
    ShowBox(kStrScriptFile, MB_ICONHAND | MB_TASKMODAL);
    return 0;
  }
  DWORD length = (DWORD)size.QuadPart, total = 0;
  // ReadFile may deliver less than asked, so each pass continues behind the bytes already read;
  // zero bytes means the end of the file.
  while (total < length) {
    DWORD got = 0;
    if (!ReadFile(file, text + total, length - total, &got, nullptr) || got == 0) break;
    total += got;
  }
  CloseHandle(file);
  // The added line end closes a last line that has none in the file, so a scan for LF always finds
  // one before the NUL.
  text[total] = '\r';
  text[total + 1] = '\n';
  text[total + 2] = 0;
  // The bound includes the added CR but not the NUL. A file holding just "AB" becomes "AB", blank,
  // LF, NUL, while Length stays 2.
  for (DWORD i = 0; i < total + 2; ++i) {
    if (text[i] == '\r') text[i] = ' ';
  }
  InstallCtl.Block = block;
  InstallCtl.Text = text;
  InstallCtl.Length = total;
  InstallCtl.Cursor = text;
  return 1;
}

// The command travels in a global block that must outlive this call, because the server reads it
// only when it handles the posted message.
int ProgmanExecute(const char* command, HWND server, HWND client) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 1000);
  if (!block) return 0;
  char* p = (char*)GlobalLock(block);
  if (!p) {
    GlobalFree(block);
    return 0;
  }
  snprintf(p, 1000, "%s", command);
  GlobalUnlock(block);
  // If the post fails, no acknowledgement will come to release the block, so it is freed here.
  if (!PostMessageA(server, WM_DDE_EXECUTE, (WPARAM)client, (LPARAM)block)) {
    GlobalFree(block);
    return 0;
  }
  // From here OnDdeAck owns the release. There is room for one request, so the next command may go
  // out only after the previous one was acknowledged.
  PendingExecute = block;
  return 1;
}

namespace {

void OnLoadScript(HWND window) {
  if (ScriptLoad()) {
    PostMessageA(window, WM_COMMAND, kCmdRunDialog, 0);
  } else {
    PostMessageA(window, WM_COMMAND, kCmdEnd, 0);
  }
}

void OnRunDialog(HWND window) {
  INT_PTR result = InstallDialogRun("INSTALL", window, InstallDlgProc, 0);
  if (result == 0) {
    Installer.Completed = 0;
    PostMessageA(window, WM_COMMAND, kCmdEnd, 0);
    return;
  }
  Installer.Completed = 1;
  ATOM service = GlobalAddAtomA("PROGMAN");
  ATOM topic = GlobalAddAtomA("PROGMAN");
  // Must be 0 before the broadcast: OnDdeAck accepts a server only in step 0, and the answers
  // arrive while SendMessageA is still running.
  Installer.DdeStep = 0;
  Initiating = true;
  SendMessageA(HWND_BROADCAST, WM_DDE_INITIATE, (WPARAM)window, MAKELPARAM(service, topic));
  Initiating = false;
  // These are the atoms added above; the atoms carried by the answers are deleted separately in
  // OnDdeAck.
  GlobalDeleteAtom(service);
  GlobalDeleteAtom(topic);
}

void OnEnd(HWND window) {
  // Completed is also 0 when the script could not be loaded, so this notice then follows the
  // script error box.
  if (!Installer.Completed) ShowBox(kStrAborted, MB_ICONEXCLAMATION | MB_TASKMODAL);
  ScriptRelease();
  PostMessageA(window, WM_DESTROY, 0, 0);
}

// The command of a conversation step with Program Manager (steps 1 to 8).
void ProgmanCommand(int step, char* command, size_t size) {
  char name[kTextLoadSize], item[kTextLoadSize];
  TextLoad(kStrProgramName, name);
  const char* dir = InstallDirs.Program;
  // The document items: file and title.
  static const char* const kDocuments[4][2] = {
      {"QorvantaManual.pdf", "Qorvanta Handbuch"},
      {"QorvantaTutorial.pdf", "Qorvanta 3D Tutorial"},
      {"KurzDoku.rtf", "Qorvanta Kurzdokumentation"},
      {"VesprinManual.pdf", "Vesprin Handbuch"},
  };
  // The order matters: the group must exist and be active before items are added. ReplaceItem in
  // step 3 removes the old item and makes the next AddItem take its position, so step 4 has to
  // follow directly.
  switch (step) {
    case 1: snprintf(command, size, "[CreateGroup(%s)]", name); break;
    case 2: snprintf(command, size, "[ShowGroup(%s,1)]", name); break;
    case 3:
      TextLoad(kStrOldItem, item);
      snprintf(command, size, "[ReplaceItem(%s)]", item);
      break;
    case 4: snprintf(command, size, "[AddItem(\"%s%s.EXE\", Qorvanta 3.0)]", dir, name); break;
    default:
      // Steps 5 to 8 pick documents 0 to 3; step 6, for example, adds QorvantaTutorial.pdf. The
      // index is not checked here, so the caller must keep to steps 1 to 8. Directory and file
      // name are joined without a separator, so the directory must end with a backslash.
      snprintf(command, size, "[AddItem(\"%s%s\", %s)]", dir, kDocuments[step - 5][0], kDocuments[step - 5][1]);
      break;
  }
}

void OnDdeAck(HWND window, HWND from, LPARAM lparam) {
  if (Installer.DdeStep == 0) {
    // The first answer to the initiate: that window is Program Manager. The answer's atoms are
    // the receiver's to delete.
    Installer.DdeServer = from;
    Installer.DdeStep = 1;
    GlobalDeleteAtom(LOWORD(lparam));
    GlobalDeleteAtom(HIWORD(lparam));
  } else if (Installer.DdeStep > 0 && from == Installer.DdeServer) {
    UINT_PTR status = 0, commands = 0;
    // The status is not examined: a refused command, such as replacing an item that does not
    // exist, moves the conversation on as well.
    if (UnpackDDElParam(WM_DDE_ACK, lparam, &status, &commands)) FreeDDElParam(WM_DDE_ACK, lparam);
    if (PendingExecute) GlobalFree(PendingExecute);
    PendingExecute = nullptr;
    Installer.DdeStep++;
  } else {
    // Any other window that answers the initiate gets its conversation ended at once; nothing
    // else it sends counts.
    if (Initiating) {
      // Only answers to the initiate carry two plain atoms in lparam; at other times these words
      // must not be treated as atoms.
      GlobalDeleteAtom(LOWORD(lparam));
      GlobalDeleteAtom(HIWORD(lparam));
    }
    if (Installer.DdeStep >= 0) PostMessageA(from, WM_DDE_TERMINATE, (WPARAM)window, 0);
    WaitMilliseconds(100);
    return;
  }
  int step = Installer.DdeStep;
  // The step is already advanced here. The initiate's answer gives 1 and sends CreateGroup; the
  // acknowledgement of the eighth command gives 9 and ends the conversation.
  if (step >= 1 && step <= 8) {
    char command[1024];
    ProgmanCommand(step, command, sizeof command);
    ProgmanExecute(command, Installer.DdeServer, window);
  } else if (step == 9) {
    PostMessageA(Installer.DdeServer, WM_DDE_TERMINATE, (WPARAM)window, 0);
    // With -1, later acknowledgements fall into the branch for other windows and are not answered
    // any more.
    Installer.DdeStep = -1;
    PostMessageA(window, WM_DESTROY, 0, 0);
  }
  WaitMilliseconds(100);
}

}  // namespace

LRESULT CALLBACK InstallWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT:
      // Only the first paint starts the run. The case then leaves the switch for DefWindowProcA,
      // which validates the window; returning 0 instead would bring WM_PAINT back endlessly.
      if (Installer.FirstPaint) PostMessageA(window, WM_COMMAND, kCmdLoadScript, 0);
      Installer.FirstPaint = 0;
      break;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_TIMER:
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case 0:
        case kCmdLoadScript: OnLoadScript(window); break;
        case kCmdRunDialog:
        case 3: OnRunDialog(window); break;
        case kCmdEnd: OnEnd(window); break;
      }
      return 0;
    case WM_DDE_ACK:
      OnDdeAck(window, (HWND)wparam, lparam);
      return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

int InstallerMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  Installer = {};
  Installer.Instance = instance;
  Installer.FirstPaint = 1;
  // The cleared record would mean "initiate sent", and a stray acknowledgement would then be taken
  // for Program Manager.
  Installer.DdeStep = -1;
  PendingExecute = nullptr;
  SourceFromCommandLine(command_line);
  // On Win32 previous is always null, so the class is registered on every start.
  if (!previous) {
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = InstallWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, "QorvantaIcon");
    wc.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    wc.lpszClassName = "Install";
    RegisterClassA(&wc);
  }
  HWND window = CreateWindowA("Install", "Install", WS_OVERLAPPEDWINDOW, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                              GetSystemMetrics(SM_CYSCREEN) * 8 / 9, nullptr, nullptr, instance, nullptr);
  if (!window) return 0;
  Installer.Backdrop = window;
  ShowWindow(window, show);
  // Sends the first WM_PAINT at once, so the load command is normally queued before the loop below
  // begins.
  UpdateWindow(window);
  MSG msg;
  // Comparing with 0 ends the loop on WM_QUIT and also on the error value -1.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return (int)msg.wParam;
}
