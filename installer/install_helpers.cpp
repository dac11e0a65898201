// Strings, waits, the status icon and error line, dialog placement and the overwrite question.
#include "installer/install_helpers.h"
#include "installer/install_dialog.h"
#include "installer/install_ids.h"
#include "installer/install_seams.h"

// Gives the dialogs their shared basics: resource texts, blocking waits, the status icon and
// flashing error line, window placement and the overwrite question. ErrorLineFlash builds on the
// text, icon and wait helpers and leaves InstallRun.ErrorShown set for the dialog procedure. Each
// dialog has its own placement record, which WindowPlace fills on first use.
InstallPlacement InstallDialogPlacement = {1, 0, 0, 0, 0};
InstallPlacement OverwritePlacement = {1, 0, 0, 0, 0};

char* TextLoad(UINT id, char* buffer) {
  buffer[0] = 0;
  int n = LoadStringA(InstallResources(), id, buffer, kTextLoadSize);
  if (n <= 0) {
    buffer[0] = 0;
    return nullptr;
  }
  return buffer;
}

void WaitMilliseconds(DWORD milliseconds) {
  DWORD start = InstallTicks();
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it is
  // 32. The loop handles no messages meanwhile.
  while (InstallTicks() - start < milliseconds) {
  }
}

void StatusIconDraw(HWND dialog, HICON icon) {
  HWND control = GetDlgItem(dialog, kIdStatusIcon);
  if (!control) return;
  HDC dc = GetDC(control);
  if (!dc) return;
  RECT r;
  GetClientRect(control, &r);
  FillRect(dc, &r, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
  if (icon) DrawIcon(dc, 0, 0, icon);
  ReleaseDC(control, dc);
}

HICON ProgramIcon() {
  return LoadIconA(InstallResources(), "QorvantaIcon");
}

void ErrorLineFlash(HWND dialog, UINT id) {
  char text[128];
  TextLoad(id, text);
  StatusIconDraw(dialog, LoadIconA(nullptr, (LPCSTR)IDI_EXCLAMATION));
  SetDlgItemTextA(dialog, kIdStatusLine, text);
  InstallMessageBeep(0);
  // Five rounds of 130 and 320 ms block the dialog for about 2.25 seconds and end with the text
  // visible.
  for (int i = 0; i < 5; ++i) {
    SetDlgItemTextA(dialog, kIdStatusLine, " ");
    WaitMilliseconds(130);
    SetDlgItemTextA(dialog, kIdStatusLine, text);
    WaitMilliseconds(320);
  }
  InstallRun.ErrorShown = 1;
}

void WindowPlace(HWND window, InstallPlacement* placement, HWND reference, char* code) {
  RECT r = {};
  // Without a reference window the rectangle stays zero, and both codes turn to M, the middle of
  // the screen.
  GetWindowRect(reference, &r);
  int rw = r.right - r.left, rh = r.bottom - r.top;
  if (rw == 0) code[0] = 'M';
  if (rh == 0) code[1] = 'M';
  if (placement->FirstUse) {
    RECT own = {};
    GetWindowRect(window, &own);
    placement->Left = own.left;
    placement->Top = own.top;
    placement->Right = own.right;
    placement->Bottom = own.bottom;
    placement->FirstUse = 0;
  }
  int pw = placement->Right - placement->Left, ph = placement->Bottom - placement->Top;
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  int x, y;
  switch (code[0]) {
    // With a reference 600 wide at 100 and a window 400 wide, x is 100 + 100 = 200.
    case 'Z': x = r.left + (rw - pw) / 2; break;
    case 'M': x = (sw - pw) / 2; break;
    default: x = r.left; break;
  }
  switch (code[1]) {
    case '+': y = r.top + 20; break;
    case 'Z': y = r.top + (rh - ph) / 2; break;
    case 'M': y = (sh - ph) / 2; break;
    default: y = r.top; break;
  }
  if (x + pw > sw) x = sw - pw;
  if (y + ph > sh) y = sh - ph;
  MoveWindow(window, x, y, pw, ph, TRUE);
}

INT_PTR CALLBACK OverwriteDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      char code[3] = "Z+";
      WindowPlace(dialog, &OverwritePlacement, GetWindow(dialog, GW_OWNER), code);
      if (lparam) SetDlgItemTextA(dialog, kIdOverwritePath, (const char*)lparam);
      return TRUE;
    }
    case WM_COMMAND: {
      int id = LOWORD(wparam);
      // The ids must stay consecutive from kIdOverwriteThis to kIdOverwriteCancel, as the range
      // test and the returned answer both depend on their values.
      if (id >= kIdOverwriteThis && id <= kIdOverwriteCancel) {
        EndDialog(dialog, id - 816);
        return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}
