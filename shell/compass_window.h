// The AutoChem compass: a small tool window with six buttons that choose the compass type of the
// AutoChem placement (the plane rules or one of five spatial geometries), a number field and an
// up-down scroll bar for the torsion angle by which the spatial geometries turn about the existing
// bonds. Every change shows the candidates again at once; the window follows the main window.
#pragma once
#include <windows.h>
#include <cstdint>
#include "core/own_button_ids.h"
#include "shell/dialog_helpers.h"

enum {
  CompassScrollId = 3,
  CompassAngleFieldId = 4,
  CompassTimerId = 1,
  CompassAngleDelayMs = 300,
  CompassRePlaceMarker = 99,     // WM_CREATE with this wParam: place again by the placement code
};

// Where the window stands relative to the main window's top-left corner, and its history.
struct CompassPlacementRecord {
  int32_t X, Y, Width, Height;   // pixels
  uint16_t OffsetRecorded;       // the offset was recorded once
  uint16_t Dragged;              // the user moved the window (never cleared)
  uint16_t OpenCount;            // creations since the last destruction, at most 2
};
extern CompassPlacementRecord CompassPlacement;
// The vertical offset of CompassPlacement, which the shortcut bar shifts when its rows change.
extern int32_t& CompassOffsetY;
extern DialogPlacement CompassDialogPlacement;
// The six type buttons by compass type, and the angle field (null while the window is closed).
extern HWND CompassButtons[CompassButtonCount];
extern HWND CompassAngleField;

// The window's size for the shortcut-bar button height h and the caption height c.
SIZE CompassWindowSize(int h, int c);
// The client rectangles of the six buttons, the angle field and the scroll bar.
struct CompassLayoutRects {
  RECT Buttons[CompassButtonCount];
  RECT Field;
  RECT Scroll;
};
CompassLayoutRects CompassLayout(int h, int c);
// The placement code for AutoMode_at_Start ("LO", "MO", "RO"), null for a value that keeps the
// window where it was created.
const char* CompassPlacementCode(int at_start);
// The torsion angle (radians) of a typed text in degrees: at most six characters are read, a
// text that is not a finite number gives 0, and one step of a full turn brings it towards
// (-pi, pi].
float CompassAngleParse(const char* text);
// The angle in degrees with one decimal, as the field shows it.
void CompassAngleFormat(float radians, char out[32]);

// Creates the window as the AutoChem button does, owned by owner; fills ShellWindows.Compass.
HWND CompassWindowCreate(HWND owner);
LRESULT CALLBACK CompassWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The main frame after a move or resize: unless the user dragged the compass, it places itself
// again by its code (the main frame then posts command 0, which moves it to its offset).
void CompassFollowFrame();
// The left click on compass button type: the type chosen, the torsion back to 0, the candidates
// shown again for it, or in the join mode the waiting fragment placed again.
void CompassButtonAction(int type);
