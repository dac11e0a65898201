// The recorder behind the UI seams.
#include "tests/support/ui_fakes.h"
#include "core/seams.h"

UiFakeState UiFake;

static int FakeBox(HWND owner, const char* text, const char* caption, UINT style) {
  UiFake.Boxes.push_back({owner, text ? text : "", caption ? caption : "(null)", style});
  // Queued answers go first and are returned whatever buttons the box has.
  if (!UiFake.Answers.empty()) {
    int answer = UiFake.Answers.front();
    UiFake.Answers.pop_front();
    return answer;
  }
  UINT buttons = style & MB_TYPEMASK;
  // A yes/no box has no OK button, so a default of IDOK becomes IDNO; another default passes
  // unchanged.
  if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) return UiFake.DefaultAnswer == IDOK ? IDNO : UiFake.DefaultAnswer;
  return UiFake.DefaultAnswer;
}

static INT_PTR FakeDialog(LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param) {
  // A numeric template is no readable string, so 101 is recorded as "#101".
  UiFake.Dialogs.push_back(IS_INTRESOURCE(template_name) ? "#" + std::to_string((uintptr_t)template_name)
                                                         : std::string(template_name));
  // A driver takes precedence and leaves the queued results untouched.
  if (UiFake.DialogDriver) return UiFake.DialogDriver(template_name, owner, proc, param);
  if (!UiFake.DialogResults.empty()) {
    INT_PTR r = UiFake.DialogResults.front();
    UiFake.DialogResults.pop_front();
    return r;
  }
  return IDCANCEL;
}

static void FakeMessageBeep(UINT) { UiFake.MessageBeeps++; }
static void FakeBeep(DWORD f, DWORD d) { UiFake.Beeps.push_back({f, d}); }
static SHORT FakeKeyState(int vk) { return UiFake.Keys[vk & 0xFF]; }
static DWORD FakeTicks() {
  DWORD t = UiFake.Ticks;
  // The step follows the read: from 1000 with AutoTick 10, successive calls return 1000, then
  // 1010.
  UiFake.Ticks += UiFake.AutoTick;
  return t;
}
// Moves the fake clock at once, without a real wait.
static void FakeSleep(DWORD ms) { UiFake.Ticks += ms; }
static BOOL FakeHelp(HWND, const char*, UINT command, ULONG_PTR data) {
  UiFake.HelpCalls.push_back({command, data});
  return TRUE;
}

static void FakeScreenText(const char* text, int y) { UiFake.ScreenTexts.push_back({y, text}); }

void UiFakesReset() {
  // A fresh state also drops the driver, unused answers and held keys of an earlier test.
  UiFake = UiFakeState{};
  UiLinks.Box = FakeBox;
  UiLinks.Dialog = FakeDialog;
  UiLinks.MessageBeep = FakeMessageBeep;
  UiLinks.Beep = FakeBeep;
  UiLinks.KeyState = FakeKeyState;
  UiLinks.Ticks = FakeTicks;
  UiLinks.Sleep = FakeSleep;
  UiLinks.Help = FakeHelp;
  UiLinks.ScreenText = FakeScreenText;
}

// The high bit marks a key as down; the mask keeps the index within the 256 entries.
void UiFakeKey(int virtual_key, bool down) { UiFake.Keys[virtual_key & 0xFF] = down ? (SHORT)0x8000 : 0; }
