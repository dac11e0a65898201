// The platform behind the installer's hooks when no test has replaced them.
#include "installer/install_seams.h"
#include "installer/install_program.h"

InstallHooks InstallSeams = {};

int InstallBoxRun(HWND owner, const char* text, const char* caption, UINT style) {
  if (InstallSeams.Box) return InstallSeams.Box(owner, text, caption, style);
  return MessageBoxA(owner, text, caption, style);
}

INT_PTR InstallDialogRun(LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param) {
  if (InstallSeams.Dialog) return InstallSeams.Dialog(template_name, owner, proc, param);
  return DialogBoxParamA(InstallResources(), template_name, owner, proc, param);
}

void InstallMessageBeep(UINT type) {
  if (InstallSeams.MessageBeep) {
    InstallSeams.MessageBeep(type);
    return;
  }
  MessageBeep(type);
}

DWORD InstallTicks() {
  if (InstallSeams.Ticks) return InstallSeams.Ticks();
  return GetTickCount();
}

HINSTANCE InstallResources() {
  return Installer.Instance ? Installer.Instance : GetModuleHandleA(nullptr);
}
