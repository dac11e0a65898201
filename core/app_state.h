// The one application record, the handles of the main frame and its children, and the globals of
// the main loop that the shell, the canvas and the commands share.
#pragma once
#include <windows.h>
#include <cstdint>

struct AppStateRecord {
  HWND MainWindow;
  HINSTANCE Instance;
  const char* CommandLine;
  uint16_t ShowCommand;
  uint16_t ClipFormat;      // the private drawing clipboard format
  uint16_t Dirty;           // kept by FDirtySet
  uint16_t ShowLock;        // 1 while WinMain shows the main window
  uint16_t DocumentLoaded;  // 1 once a document was opened at start-up
  char DocumentName[260];
  uint16_t Embedded;        // started as an embedded OLE server
};
extern AppStateRecord AppState;

struct ShellWindowHandles {
  HWND Main;
  HWND GraphicsPalette;
  HWND ChemistryPalette;
  HWND ShortcutBar;
  HWND InfoLine;
  HWND Canvas;
  HWND NumPanel;
  HWND ParamDisplay;
  HWND Compass;
};
extern ShellWindowHandles ShellWindows;

// Objects 1 .. RegionBitsValidTo carry RegionBits computed for the current canvas View; above it
// the bits are stale and the object counts as present in every screen cell. Set to 0 whenever
// the view or the whole drawing changes.
extern uint16_t RegionBitsValidTo;
extern uint16_t BackgroundRedrawIndex;  // next object of the background redraw, 0 = none
extern uint16_t BetaTestMode;           // the settings switch Beta_TestMode
extern uint16_t SplashCountdown;        // 5 at creation; the about box ends the splash at 1
extern uint16_t AppActive;              // 1 while the program is the active application

// Test mode: busy letter n (1..8) of "PZMRNLSH" in the caption row; negative n erases it.
void BusyLetterShow(int n);
// Where busy letter n (or its erasure) is drawn, in screen pixels, for the main window's frame.
POINT BusyLetterPosition(int n, const RECT& main_frame);
