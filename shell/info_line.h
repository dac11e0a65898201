// The info line at the bottom of the main window: the message pane with the running hint of the
// control, button, menu item or mode under the pointer, the x, y, z and zoom panes and the
// count-or-value pane; and the convention by which dialogs show the hints of their controls.
#pragma once
#include <windows.h>
#include <cstdint>
#include "core/messages.h"

enum { InfoPaneCount = 6 };
// Pane 0 the message, 1 to 4 x, y, z and zoom factor, 5 count or value.
enum { InfoPaneMessage = 0, InfoPaneX = 1, InfoPaneY = 2, InfoPaneZ = 3, InfoPaneZoom = 4, InfoPaneValue = 5 };
extern HWND InfoPanes[InfoPaneCount];

// Ids handled last and before that by InfoMessage: 0 no message, -3 cleared.
extern int32_t InfoMessageCurrent;
extern int32_t InfoMessagePrevious;
// The test switch ShowInfoIds (core/messages.h) shows message ids in front of the text and makes
// every call redraw.

// InfoMessage's special ids (InfoPrevious, InfoRepaint, InfoClear) are in core/messages.h.

// Registers "QorvantaInfoWClass" (InfoWndProc) and its panes' "Frame_WClass" (FrameWndProc).
bool InfoLineRegisterClasses(HINSTANCE instance);
LRESULT CALLBACK InfoWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK FrameWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The panes' rectangles in the info window's client area of width by height pixels.
void InfoPanesLayout(int width, int height, RECT panes[InfoPaneCount]);

// Shows string id in the message pane (prefix removed, HelpContext taken from it). A repeated id
// is not drawn again; -1 shows the previous message again, -2 draws the current one again, -3
// clears. Nothing at all while the info line is switched off in SystemParameters.
void InfoMessage(int32_t id);
// A dialog control's hint: InfoMessage with the id (or -3).
void InfoHint(HWND dialog, int32_t id);
// When control has control_id, shows hint_id by InfoHint and returns 1; else 0.
int DlgControlHint(HWND dialog, HWND control, int control_id, int32_t hint_id);
