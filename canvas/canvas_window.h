// The drawing canvas: DrawWndProc and its class, the paint of the drawing object by object in
// two passes (the selection on top), the scroll bars, the recomputation of the canvas View on
// resize and the start-up splash. Pointer messages and the autoscroll timer go on to the pointer
// input (pointer_dispatch.h).
#pragma once
#include <windows.h>
#include <cstdint>

extern uint16_t CanvasDoubleBuffer;    // paint into an off-screen bitmap first
extern uint16_t StartupCommandPending; // the first paint posts the start-up command

// Registers "QorvantaDrawWClass" with DrawWndProc; also makes the canvas's drawing extents the
// view's extents service.
bool CanvasRegisterClass(HINSTANCE instance);
LRESULT CALLBACK DrawWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Paints the drawing (grid, objects in their two passes, AutoChem marks and ruler) into dc,
// whose background the caller has filled. The paint's part that any device context can take.
void CanvasDrawingPaint(HWND window, HDC dc);
