// The recorder behind the installer's hooks, temporary folders and the dialog driver.
#include "tests/installer/install_fakes.h"
#include "installer/install_seams.h"
#include <cstdio>
#include "tests/support/folder_remove.h"
#include "tests/support/host_program.h"

InstallFakeState InstallFake;

namespace {

int FakeBox(HWND, const char* text, const char* caption, UINT style) {
  InstallFake.Boxes.push_back({text ? text : "", caption ? caption : "(null)", style});
  if (!InstallFake.Answers.empty()) {
    int a = InstallFake.Answers.front();
    InstallFake.Answers.pop_front();
    return a;
  }
  return IDOK;
}

INT_PTR FakeDialog(LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  std::string n = IS_INTRESOURCE(name) ? "#" + std::to_string((uintptr_t)name) : std::string(name);
  InstallFake.Dialogs.push_back(n);
  if (InstallFake.DialogAnswer) return InstallFake.DialogAnswer(n, owner, param);
  if (!InstallFake.DialogResults.empty()) {
    INT_PTR r = InstallFake.DialogResults.front();
    InstallFake.DialogResults.pop_front();
    return r;
  }
  return DialogBoxParamA(GetModuleHandleA(nullptr), name, owner, proc, param);
}

void FakeBeep(UINT) { InstallFake.MessageBeeps++; }

DWORD FakeTicks() {
  DWORD t = InstallFake.Ticks;
  InstallFake.Ticks += InstallFake.AutoTick;
  return t;
}

}  // namespace

void DialogStepsStop();

void InstallFakesReset() {
  InstallFake = InstallFakeState{};
  DialogStepsStop();
  InstallLinks.Box = FakeBox;
  InstallLinks.Dialog = FakeDialog;
  InstallLinks.MessageBeep = FakeBeep;
  InstallLinks.Ticks = FakeTicks;
}


TempDir::TempDir() {
  char base[MAX_PATH];
  GetTempPathA(sizeof base, base);
  static int serial = 0;
  for (;;) {
    char name[MAX_PATH];
    snprintf(name, sizeof name, "%sqvinst%lu_%d\\", base, GetCurrentProcessId(), ++serial);
    if (CreateDirectoryA(name, nullptr)) {
      path_ = name;
      break;
    }
  }
}

TempDir::~TempDir() {
  // A directory test may have left the process inside the folder.
  char cwd[MAX_PATH] = "";
  GetCurrentDirectoryA(sizeof cwd, cwd);
  if (_strnicmp(cwd, path_.c_str(), path_.size() - 1) == 0) SetCurrentDirectoryA("C:\\");
  // (The folder's path ends in a backslash.)
  FolderRemove(path_.back() == '\\' ? path_.substr(0, path_.size() - 1) : path_);
}

bool FileWrite(const std::string& path, const std::string& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return fclose(f) == 0 && ok;
}

std::string FileRead(const std::string& path) {
  std::string s;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return s;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  fclose(f);
  return s;
}

bool FileExists(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirExists(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms) {
  DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeout_ms) return false;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return true;
}

namespace {
std::vector<DialogStep> Steps;
size_t StepNext = 0;
UINT_PTR StepTimer = 0;

// Top-level windows come top first: the first visible dialog is the one in front.
BOOL CALLBACK FrontDialog(HWND w, LPARAM lp) {
  char cls[16] = "";
  GetClassNameA(w, cls, sizeof cls);
  if (strcmp(cls, "#32770") != 0 || !IsWindowVisible(w)) return TRUE;
  *(HWND*)lp = w;
  return FALSE;
}

void CALLBACK StepTick(HWND, UINT, UINT_PTR, DWORD) {
  if (StepNext >= Steps.size()) {
    KillTimer(nullptr, StepTimer);
    StepTimer = 0;
    return;
  }
  HWND dialog = ThreadDialog();
  if (!dialog) return;
  // A step may run a nested dialog: take it off the list first.
  size_t i = StepNext;
  DialogStep step = Steps[i];
  if (step(dialog) && StepNext == i) StepNext = i + 1;
}
}  // namespace

HWND ThreadDialog() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FrontDialog, (LPARAM)&found);
  return found;
}

void DialogStepsStop() {
  if (StepTimer) KillTimer(nullptr, StepTimer);
  StepTimer = 0;
  Steps.clear();
  StepNext = 0;
}

void DialogStepsSet(std::vector<DialogStep> steps) {
  Steps = std::move(steps);
  StepNext = 0;
  if (StepTimer) KillTimer(nullptr, StepTimer);
  StepTimer = SetTimer(nullptr, 0, 10, StepTick);
}

std::string UnixPath(const std::string& path) {
  typedef char*(CDECL * ToUnix)(LPCWSTR);
  ToUnix to_unix = (ToUnix)(void*)GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
  if (!to_unix) return "";
  WCHAR wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
  char* unix_path = to_unix(wide);
  if (!unix_path) return "";
  std::string s = unix_path;
  HeapFree(GetProcessHeap(), 0, unix_path);
  return s;
}

// Compresses file with Debian's mscompress into file + "_" (SZDD, as the expansion library reads).
// A Linux program started from Wine is not waited for by its handle: it writes its result under
// a name of its own when done, and the test waits for that name.
bool MsCompress(const std::string& file) {
  std::string unix_file = UnixPath(file);
  std::string command = "Z:\\bin\\sh -c \"/usr/bin/mscompress '" + unix_file + "' && mv '" + unix_file + "_' '" +
                        unix_file + ".szdd'\"";
  if (!HostProgramStart(command)) return false;
  std::string done = file + ".szdd";
  // The compressor's end shows as the renamed file (a Linux process cannot be waited for through
  // its handle). The program of a build with debug information takes it over ten seconds on a
  // busy machine: up to two minutes, no longer than it takes.
  for (int i = 0; i < 4800 && !FileExists(done); ++i) Sleep(25);
  return MoveFileA(done.c_str(), (file + "_").c_str()) != 0;
}

// An SZDD file made by hand, for files too small for mscompress: every byte a literal.
std::string SzddOf(const std::string& bytes) {
  std::string s("SZDD\x88\xF0\x27\x33\x41\0", 10);
  uint32_t n = (uint32_t)bytes.size();
  s.append((const char*)&n, 4);
  for (size_t i = 0; i < bytes.size(); i += 8) {
    s += '\xFF';
    s += bytes.substr(i, 8);
  }
  return s;
}

std::string Pattern(size_t n) {
  std::string s;
  uint32_t x = 12345;
  while (s.size() < n) {
    x = x * 1103515245u + 12345u;
    // Compressible: words repeat, with some noise.
    s += (x >> 28) < 4 ? std::string(1, (char)(x >> 16)) : std::string("Qorvanta ");
  }
  s.resize(n);
  return s;
}
