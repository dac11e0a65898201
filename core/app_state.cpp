// The application record and the shared loop globals.
#include "core/app_state.h"

AppStateRecord AppState = {};
ShellWindowHandles ShellWindows = {};
uint16_t RegionBitsValidTo = 0;
uint16_t BackgroundRedrawIndex = 0;
uint16_t BetaTestMode = 0;
uint16_t SplashCountdown = 0;
uint16_t AppActive = 0;

// Letter n stands 16 pixels per step left of the main window's right edge, just below its caption,
// so the letters form a row from the right end of the menu bar.
POINT BusyLetterPosition(int n, const RECT& main_frame) {
  return {main_frame.right - 16 * (n > 0 ? n : -n) - 5, main_frame.top + GetSystemMetrics(SM_CYCAPTION) + 4};
}

// Drawn on the whole screen, over whatever stands there.
void BusyLetterShow(int n) {
  if (!BetaTestMode || !ShellWindows.Main || n == 0 || n > 8 || n < -8) return;
  RECT frame;
  if (!GetWindowRect(ShellWindows.Main, &frame)) return;
  HDC dc = GetDC(nullptr);
  if (!dc) return;
  static const char letters[] = "PZMRNLSH";
  const POINT at = BusyLetterPosition(n, frame);
  SetBkMode(dc, OPAQUE);
  if (n > 0) TextOutA(dc, at.x, at.y, &letters[n - 1], 1);
  else TextOutA(dc, at.x, at.y, "   ", 3);
  ReleaseDC(nullptr, dc);
}
