// Start-up of the main program and its main loop: the cursors, the parameter sets' built-in
// values, the window classes, the application record, the main frame, the message loop with its
// idle step, the key filter of the numeric input panel and the F1 hook of dialogs and menus.
// WinMain in winmain.cpp, the program's entry point, calls QorvantaMain.
#pragma once
#include <windows.h>
#include <cstdint>

// The whole program: start-up, the loop until WM_QUIT, the OLE side's exit. Returns the exit code
// (WM_QUIT's wParam), 0 when start-up failed. WinMain is only this.
int QorvantaMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show_command);

// Start-up up to the first shown window (everything before the loop); the main window, or null
// when start-up failed (the reasons are reported as they happen).
HWND StartupRun(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show_command);

// The fourteen window classes, registered with the instance. False as soon as one fails (those
// registered so far stay). Unregistering is for tests that start the program more than once.
enum { WindowClassCount = 14 };
struct WindowClassEntry {
  const char* Name;       // null: the program title (string 1002)
  WNDPROC Procedure;
  UINT Style;
  int ClassBytes, WindowBytes;
  bool Icon;              // "QorvantaIcon"
  bool Cursor;            // the standard cursor
  int StockBrush;         // -1 none
};
extern const WindowClassEntry WindowClasses[WindowClassCount];
bool WindowClassesRegister(HINSTANCE instance);
void WindowClassesUnregister(HINSTANCE instance);

// The main frame at the top left, full screen width and 8/9 of its height, or embedded at the
// platform's default place.
HWND MainFrameCreate(HINSTANCE instance, int embedded);
// The same at a given place (tests).
HWND MainFrameCreateAt(HINSTANCE instance, int x, int y, int width, int height);

// The message loop: returns WM_QUIT's wParam.
int MessageLoopRun();
// True while objects lack fresh region bits or a background redraw is pending.
bool IdleWorkPending();
// One piece of idle work: scroll bars, one object's region bits, one object of the background
// redraw. Returns false when pending background redraw had to wait (a drag or mode in progress).
bool IdleStep();
// Called right before the loop blocks in GetMessage (tests end the loop from here).
extern void (*LoopWaitObserver)();

// Keeps digits, signs, separators and editing keys in the numeric panel's fields and sends every
// other key to the main window; Enter becomes the panel's OK command.
void NumInputKeyFilter(MSG* message);
// WH_MSGFILTER hook: F1 in a dialog or menu becomes context help (command 20001).
LRESULT CALLBACK MsgFilterHook(int code, WPARAM wparam, LPARAM lparam);
extern HHOOK MsgFilterHookHandle;
