// The drawing canvas: DrawWndProc and its class, the paint of the drawing object by object in
// two passes (the selection on top), the scroll bars, the recomputation of the canvas View on
// resize, the start-up splash and the autoscroll timer that scrolls while the left button is held
// near an edge. Pointer messages go on to the pointer input (pointer_dispatch.h).
#pragma once
#include <windows.h>
#include <cstdint>
// OleUpdatePending (set when a container handed over data: the next paint posts the command
// that fits the view to them).
#include "files/ole/ole_object.h"

enum { AutoscrollTimerId = 1, AutoscrollFirstPeriod = 200, AutoscrollPeriod = 400 };
enum : uint16_t { AutoscrollLeftZone = 0xFFFF };   // the sticky zone once the pointer left it

extern uint32_t AutoscrollTimer;       // id of the running autoscroll timer, 0 none
extern uint16_t AutoscrollZone;        // zone code of the last evaluation, 0 outside the edge zones
extern uint16_t AutoscrollStickyZone;  // zone in which the drag began; 0 after a release
extern uint16_t RulerCrossDrawn;       // the pointer marks on the rulers are on the screen
extern uint32_t RulerCrossPos;         // where, packed client pixels
extern uint16_t CanvasDoubleBuffer;    // paint into an off-screen bitmap first
extern uint16_t StartupCommandPending; // the first paint posts the start-up command

enum { CommandStartup = 1107, CommandOleUpdate = 227 };

// The procedure of the ABOUT dialog that the first paint shows as the splash: the shell's about
// box once start-up has filled it in; until then a procedure that ends the dialog at once.
extern DLGPROC SplashDialogProc;

// Registers "QorvantaDrawWClass" with DrawWndProc; also makes the canvas's drawing extents the
// view's extents service.
bool CanvasRegisterClass(HINSTANCE instance);
LRESULT CALLBACK DrawWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The main window that commands and scroll keys go to.
HWND CanvasMainWindow();
// The key is down now (through the key-state seam).
bool CanvasKeyHeld(int virtual_key);

// The canvas's own screen context for feedback drawing (the resource manager's CanvasDC).
HDC CanvasFeedbackDc();
// The canvas window itself.
HWND CanvasWindow();

// Paints the drawing (grid, objects in their two passes, AutoChem marks and ruler) into dc,
// whose background the caller has filled. The paint's part that any device context can take.
void CanvasDrawingPaint(HWND window, HDC dc);

// Evaluates the autoscroll zone at LastPointerPos; on a timer tick (period 400) posts the scroll
// key to the main window. Returns 1 when the pointer is in an edge zone (the timer then runs).
int AutoscrollEvaluate(HWND window, int period);
// An autoscroll timer tick.
void AutoscrollTick(HWND window);
// The scroll key posted for a zone code, 0 for none.
int AutoscrollKey(uint16_t zone_code);

