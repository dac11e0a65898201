// The owner-drawn tool buttons: the window handles by group and index, the per-window state word,
// the window procedure up to the group's click action, the painting from a bitmap that carries its
// own colour legend, pressing, releasing and toggling (with the menu greying some shortcut buttons
// cause), the functions that click shortcut buttons from code, and a small bitmap blitter.
#pragma once
#include <windows.h>
#include <cstdint>
#include "core/own_button_ids.h"

// Every button's window handle, one array per group; the creating windows fill them.
struct OwnButtonHandleSet {
  HWND Switch[2];                       // 100 on the chemistry palette, 101 on the graphics one
  HWND Bond[BondButtonCount];
  HWND Atom[AtomButtonCount];
  HWND Ring[RingButtonCount];
  HWND Graphic[GraphicButtonCount];
  HWND Arrow[ArrowButtonCount];
  HWND Aromatic;
  HWND Shortcut[ShortcutButtonCount];
  HWND Compass[CompassButtonCount];
  HWND Template[2];                     // the chemistry palette's and the graphics palette's
};
extern OwnButtonHandleSet OwnButtonHandles;

// 1 from a left or right press on any button to the next left or right release on any of them.
extern uint16_t ButtonHeld;

// State word values: 0 released, 1 pressed; the AutoChem shortcut button holds 3 when pressed.
enum : uint16_t { ButtonReleased = 0, ButtonPressed = 1, ButtonAutoChemPressed = 3 };
// Window word 0 of a button, and how a creator sets it before the first paint.
uint16_t OwnButtonState(HWND button);
void OwnButtonStateInit(HWND button, uint16_t state);

// Window bytes of the button class (the state word and one spare word).
enum { OwnButtonWindowBytes = 6 };
LRESULT CALLBACK OwnButtonWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// What a button shows: a bitmap resource name (is_bitmap 1) or a text, with the DrawText
// alignment for texts (DT_CENTER, or DT_LEFT for long atom symbols). text holds 256 bytes.
void OwnButtonFace(int group, int index, char* text, int* is_bitmap, UINT* alignment);
// Paints one button during WM_PAINT from "TextButton" or the named bitmap.
void OwnButtonPaint(HWND window, const char* name_or_text, int is_bitmap, UINT alignment);
// The same picture into dc over the rectangle client (the painting's own core, which tests call).
// Returns 0 when the bitmap could not be loaded (then nothing is drawn).
int OwnButtonDraw(HDC dc, const RECT& client, uint16_t state, const char* name_or_text, int is_bitmap, UINT alignment);
// The same from a bitmap the caller keeps (text null for a bitmap button); the bitmap is not changed.
void OwnButtonDrawBitmap(HDC dc, const RECT& client, uint16_t state, HBITMAP bitmap, const char* text,
                         UINT alignment);

// The info-line hint of a button, 0 for none. held = ButtonHeld.
int OwnButtonHint(int group, int index, uint16_t held);
// While the template chooser is shown only these buttons take presses and releases.
bool OwnButtonPassesChooser(int group, int index);

void OwnButtonPress(HWND button, uint16_t state);
void OwnButtonRelease(HWND button);
void OwnButtonToggle(HWND button);
// Greys ('0'), enables ('1') or keeps (anything else) the top-level menu at each position.
void MenuBarEnable(const char* pattern);
// Enables (non-zero) or greys the file commands the library browsing must not reach.
void FileMenuEnable(int enable);
// Copies the whole bitmap to (x, y); the source offset counts only with SRCCOPY. Coordinates are
// taken as 16-bit values.
void BitmapDraw(HDC dc, int x, int y, int source_x, int source_y, HBITMAP bitmap, DWORD rop);

// Clicks on shortcut button n (0-34) from code: sent (complete on return) or posted.
void ButtonClickSend(int n);
void ButtonClickPost(int n);
void ButtonLeftDownSend(int n);
void ButtonLeftUpSend(int n);
void ButtonRightDownSend(int n);
void ButtonRightUpSend(int n);
void ButtonRightClickSend(int n);
// Releases shortcut button n without running its action; presses it with state (no action).
void ShortcutButtonRelease(int n);
void ShortcutButtonPress(int n, uint16_t state);
// Releases ring button 0-5 of the chemistry palette (-1 and others: nothing).
void RingButtonRelease(int button);
// Enables the palette window that is shown.
void ToolPaletteEnable();

// Called with the button before its group's action runs (tests watch the clicks with it).
extern void (*OwnButtonActionTrace)(int group, int index, int right);
