// The canvas's drawing context: windows, client rectangle, feedback context and key state.
#include "canvas/canvas_context.h"
#include "core/app_state.h"
#include "core/gdi_objects.h"
#include "core/seams.h"

HWND CanvasMainWindow() { return ShellWindows.Main ? ShellWindows.Main : AppState.MainWindow; }
bool CanvasKeyHeld(int vk) { return (KeyStateAsync(vk) & 0x8000) != 0; }

HDC CanvasFeedbackDc() { return ShellGdiObjects.CanvasDC; }
HWND CanvasWindow() { return ShellWindows.Canvas; }

RECT CanvasClientRect = {0, 0, 0, 0};
