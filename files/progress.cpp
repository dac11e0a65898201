// Progress count and abort key of the long operations that run without a message loop.
#include "files/progress.h"
#include "core/messages.h"
#include "core/seams.h"
#include <windows.h>

ProgressCounters Progress = {};

void ProgressStep(int k) {
  if (k == 0) {
    Progress.Total = 0;
    Progress.Steps = 0;
    return;
  }
  ++Progress.Total;
  ++Progress.Steps;
  if (k != 1 || Progress.Steps > 99) {
    InfoLineCount(Progress.Total);
    if (k == 1) Progress.Steps = 0;
  }
}

int FUserAbort() {
  if (KeyStateAsync('S') & 0x8000) return 1;
  MSG message;
  if (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) && message.message == WM_KEYDOWN &&
      message.wParam == 'S') {
    InfoLineSignal(0);
    return 1;
  }
  return 0;
}
