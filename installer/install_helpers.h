// Small services the installer's window, script interpreter and actions share: strings, the busy
// wait, the status icon and the flashing error line of the INSTALL dialog, the placement of the
// installer's dialogs, and the question before an existing file is replaced.
#pragma once
#include <windows.h>
#include <cstdint>

// Where a dialog of the installer was first seen: its size is kept for every later placement.
#pragma pack(push, 1)
struct InstallPlacement {
  uint32_t FirstUse;   // 1 until the rectangle has been taken
  int32_t Left, Top, Right, Bottom;
};
#pragma pack(pop)
static_assert(sizeof(InstallPlacement) == 20, "placement record layout");
extern InstallPlacement InstallDialogPlacement;
extern InstallPlacement OverwritePlacement;

// Room TextLoad needs: 98 characters and a NUL.
constexpr int kTextLoadSize = 99;
// Loads a string of the installer's string table into buffer (kTextLoadSize bytes). Returns the
// buffer, or null (with the buffer empty) when the string is missing or empty.
char* TextLoad(UINT id, char* buffer);

// Returns after the given time on the tick count; does not dispatch messages.
void WaitMilliseconds(DWORD milliseconds);

// Draws the icon into the status icon control of the INSTALL dialog, on a light-grey ground.
void StatusIconDraw(HWND dialog, HICON icon);
// The installer's own icon, as TITL, PRMT and COPY show it.
HICON ProgramIcon();

// Shows error string id in the status line with the exclamation icon, blinks it five times (it
// stays shown) and marks an error shown, so the next edit in a directory field clears it.
void ErrorLineFlash(HWND dialog, UINT id);

// Moves window relative to reference by the two-letter code: first letter horizontal, second
// vertical; Z centres on the reference, M on the screen, "+" (vertical only) 20 pixels below the
// reference's top, any other letter aligns with the reference's left or top edge. An empty
// reference turns its letter into M (in code itself). The window keeps the size it had at its
// first placement and is kept from sticking out at the right and bottom screen edges.
void WindowPlace(HWND window, InstallPlacement* placement, HWND reference, char* code);

// The OVERWRITE dialog; its parameter is the target path. It ends with 1 overwrite, 2 do not
// overwrite, 3 overwrite all existing files, 4 cancel the installation; Escape does nothing.
INT_PTR CALLBACK OverwriteDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
