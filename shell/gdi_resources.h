// The program's long-lived GDI objects (the canvas device context, the info, background and menu
// brushes, the shade, moving and ruler pens, the class backgrounds) and their one owner,
// ResourcesUpdate, which also frees the drawing's global blocks at exit. Other code selects these
// objects but never deletes them. Also the bitmap drawer of the about box and the full canvas
// redraw.
#pragma once
#include <windows.h>
#include <cstdint>
#include "core/gdi_objects.h"

// Modes and resource bits of ResourcesUpdate.
enum : uint16_t { ResourcesExit = 1, ResourcesCreate = 2, ResourcesRecreate = 4 };
enum : uint16_t {
  ResourceBrushes = 0x01,
  ResourcePens = 0x02,
  ResourceCanvasDC = 0x08,
  ResourceClassBackgrounds = 0x10,
};

// The objects themselves are ShellGdiObjects of core/gdi_objects.h.

// mode 2 creates, 4 recreates, 1 releases the objects named by flags, and every call first
// realises the screen colours. Mode 1 also frees the drawing's blocks, the snapshots and quits
// help. Returns 1, or 0 after message 918 when an object could not be made (those made stay).
int ResourcesUpdate(uint16_t mode, uint16_t flags);

// Draws bitmap resource name into the window's client area (dc null = the window's own):
// stretched over all of it, or centred, where draw clear fills the bitmap's place with white. A
// missing bitmap is reported once per activation (916) and nothing is drawn.
void BitmapResourceDraw(HWND window, HDC dc, const char* name, uint16_t stretch, uint16_t draw);

// Repaints the whole canvas now (region bits recomputed, background erased when erase is set) and
// locks the buffers again, since the canvas's paint leaves them unlocked and callers are inside a
// locked section.
void DrawingRedraw(uint16_t erase);

// The guard before editing commands: 0 lets them go on.
inline int SelectionVisibleCheck() { return 0; }
