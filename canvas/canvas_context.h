// The canvas's drawing context for the tools: the canvas window and its client rectangle, the main
// window that commands and scroll keys go to, the screen context for feedback drawing and the
// state of the keys.
#pragma once
#include <windows.h>

// The main window that commands and scroll keys go to.
HWND CanvasMainWindow();
// The key is down now (through the key-state seam).
bool CanvasKeyHeld(int virtual_key);

// The canvas's own screen context for feedback drawing (the resource manager's CanvasDC).
HDC CanvasFeedbackDc();
// The canvas window itself.
HWND CanvasWindow();

// The canvas's client rectangle at the last pointer move, which the tools take as the visible area.
extern RECT CanvasClientRect;
