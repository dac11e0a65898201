// The platform behind the installer's hooks when no test has replaced them.
#include "installer/install_seams.h"
#include "installer/install_program.h"

// The box, dialog, beep and tick wrappers look up their hook on each call and use the Windows
// function when it is null, so hooks can be set singly and changed at run time.
InstallHooks InstallLinks = {};

int InstallBoxRun(HWND owner, const char* text, const char* caption, UINT style) {
  if (InstallLinks.Box) return InstallLinks.Box(owner, text, caption, style);
  return MessageBoxA(owner, text, caption, style);
}

INT_PTR InstallDialogRun(LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param) {
  if (InstallLinks.Dialog) return InstallLinks.Dialog(template_name, owner, proc, param);
  return DialogBoxParamA(InstallResources(), template_name, owner, proc, param);
}

void InstallMessageBeep(UINT type) {
  if (InstallLinks.MessageBeep) {
    InstallLinks.MessageBeep(type);
    return;
  }
  MessageBeep(type);
}

DWORD InstallTicks() {
  if (InstallLinks.Ticks) return InstallLinks.Ticks();
  return GetTickCount();
}

// Until InstallerMain has stored its instance, the running executable's own module supplies the
// resources.
HINSTANCE InstallResources() {
  return Installer.Instance ? Installer.Instance : GetModuleHandleA(nullptr);
}
