// The application record and the shared loop globals.
#include "shell/app_state.h"

// Holds the zero-initialised globals that the program shares, and draws a one-letter marker in the
// main window's caption in test mode.
AppStateRecord AppState = {};
ShellWindowHandles ShellWindows = {};
uint16_t FreshRegionCount = 0;
uint16_t BackgroundRedrawIndex = 0;
uint16_t BetaTestMode = 0;

void BusyLetterShow(int n) {
  if (!BetaTestMode || !ShellWindows.Main) return;
  // The window DC includes the caption; a client DC would clip the letter away.
  HDC dc = GetWindowDC(ShellWindows.Main);
  if (!dc) return;
  static const char letters[] = "PZMRNLSH";
  char text[2] = {' ', 0};
  // n = 3 gives letters[2], 'M'; outside 1 to 8 a blank is drawn.
  if (n >= 1 && n <= 8) text[0] = letters[n - 1];
  int frame = GetSystemMetrics(SM_CXFRAME);
  TextOutA(dc, frame + GetSystemMetrics(SM_CXSIZE) + 4, frame, text, 1);
  ReleaseDC(ShellWindows.Main, dc);
}
