// The replaceable contacts with the user, the keyboard and the clock.
#include "core/seams.h"

UiHooks UiSeams = {};

HINSTANCE ResourceInstance() { return GetModuleHandleA(nullptr); }

int BoxRun(HWND owner, const char* text, const char* caption, UINT style) {
  if (UiSeams.Box) return UiSeams.Box(owner, text, caption, style);
  return MessageBoxA(owner, text, caption, style);
}

INT_PTR DialogRun(LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param) {
  if (UiSeams.Dialog) return UiSeams.Dialog(template_name, owner, proc, param);
  return DialogBoxParamA(ResourceInstance(), template_name, owner, proc, param);
}

void SoundMessageBeep(UINT type) {
  if (UiSeams.MessageBeep) UiSeams.MessageBeep(type);
  else MessageBeep(type);
}

void SoundBeep(DWORD frequency, DWORD duration) {
  if (UiSeams.Beep) UiSeams.Beep(frequency, duration);
  else Beep(frequency, duration);
}

SHORT KeyStateAsync(int virtual_key) {
  return UiSeams.KeyState ? UiSeams.KeyState(virtual_key) : GetAsyncKeyState(virtual_key);
}

DWORD ClockTicks() { return UiSeams.Ticks ? UiSeams.Ticks() : GetTickCount(); }

void ClockSleep(DWORD milliseconds) {
  if (UiSeams.Sleep) UiSeams.Sleep(milliseconds);
  else Sleep(milliseconds);
}

BOOL HelpRun(HWND owner, const char* file, UINT command, ULONG_PTR data) {
  if (UiSeams.Help) return UiSeams.Help(owner, file, command, data);
  return WinHelpA(owner, file, command, data);
}
