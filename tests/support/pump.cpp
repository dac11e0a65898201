/*
 * Alternates between draining the queue, testing the condition and sleeping at most 10 ms.
 */
#include "tests/support/pump.h"

bool PumpUntil(const std::function<bool()>& done, DWORD bound_ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    if (done()) return true;
    // Unsigned subtraction stays right when the tick count wraps.
    if (GetTickCount() - start > bound_ms) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}
