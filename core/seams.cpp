// The replaceable contacts with the user, the keyboard, the clock and the mouse cursor.
#include "core/seams.h"
#include <cstring>

// Sends message boxes, dialogs, sounds, key states, time, cursor, help and screen text either to a
// hook in this record or to the Windows call. Each wrapper tests its own hook on every call, so
// hooks can be set singly and changed while running. Zero initialisation leaves them null, which
// selects Windows.
UiHooks UiLinks = {};

// A null name yields the running executable's module, so the resources must be linked into it, not
// into a DLL.
HINSTANCE ResourceInstance() { return GetModuleHandleA(nullptr); }

int BoxRun(HWND owner, const char* text, const char* caption, UINT style) {
  if (UiLinks.Box) return UiLinks.Box(owner, text, caption, style);
  return MessageBoxA(owner, text, caption, style);
}

// The hook gets no instance handle; only the platform path looks the template up in
// ResourceInstance().
INT_PTR DialogRun(LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param) {
  if (UiLinks.Dialog) return UiLinks.Dialog(template_name, owner, proc, param);
  return DialogBoxParamA(ResourceInstance(), template_name, owner, proc, param);
}

void SoundMessageBeep(UINT type) {
  if (UiLinks.MessageBeep) UiLinks.MessageBeep(type);
  else MessageBeep(type);
}

void SoundBeep(DWORD frequency, DWORD duration) {
  if (UiLinks.Beep) UiLinks.Beep(frequency, duration);
  else Beep(frequency, duration);
}

SHORT KeyStateAsync(int virtual_key) {
  return UiLinks.KeyState ? UiLinks.KeyState(virtual_key) : GetAsyncKeyState(virtual_key);
}

DWORD ClockTicks() { return UiLinks.Ticks ? UiLinks.Ticks() : GetTickCount(); }

void ClockSleep(DWORD milliseconds) {
  if (UiLinks.Sleep) UiLinks.Sleep(milliseconds);
  else Sleep(milliseconds);
}

HCURSOR CursorShowing() { return UiLinks.CursorShowing ? UiLinks.CursorShowing() : GetCursor(); }

void CursorShow(HCURSOR cursor) {
  if (UiLinks.CursorShow) UiLinks.CursorShow(cursor);
  else SetCursor(cursor);
}

BOOL HelpRun(HWND owner, const char* file, UINT command, ULONG_PTR data) {
  if (UiLinks.Help) return UiLinks.Help(owner, file, command, data);
  return WinHelpA(owner, file, command, data);
}

void ScreenTextShow(const char* text, int y) {
  if (UiLinks.ScreenText) {
    UiLinks.ScreenText(text, y);
    return;
  }
  HDC dc = GetDC(nullptr);
  if (!dc) return;
  HFONT font = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH, "Helv");
  HGDIOBJ old = SelectObject(dc, font);
  // Opaque mode fills the character cells, so new text covers what stood beneath it.
  SetBkMode(dc, OPAQUE);
  TextOutA(dc, 0, y, text, (int)strlen(text));
  // The font must leave the context before it is deleted.
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
}
