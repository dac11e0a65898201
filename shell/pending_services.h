// Services of the canvas, the shell and the file code that the start-up, the main frame and the
// command handler call but that other parts of the program provide. Until those land, small
// stand-ins in pending_services.cpp answer for them; each declaration here is the one its owner
// will have, so the stand-ins can simply be deleted.
#pragma once
#include <windows.h>
#include <cstdint>

struct View;

// Canvas tools.
#include "canvas/pending_modes.h"
#include "core/tool_state.h"
// ElementRegions: the RegionBits of an object against the view's 4 x 3 cells.
#include "canvas/pending_molecule_services.h"

// The previous view of the zoom tools.
extern View ZoomPreviousView;
// When the compass is open and the user has not moved it, places it again by its rule.
void CompassFollowFrame();

// Shell services.
// The view copy of the shortcut buttons.
extern View ShortcutViewCopy;
// The main frame's keyboard handler; 0 when it consumed a system key.
int KeyCommand(UINT message, WPARAM wparam, LPARAM lparam, View* view);
// Lays the shortcut bar's buttons out for the width and returns the number of rows.
int HorzShCutLayout(HWND bar, int width, int flags);
// Width and height of a bitmap of the resources; 0 x 0 when it is missing.
SIZE BitmapExtent(const char* name);

// File services: RecentFilesUpdate and QueryAllDlgProc.
#include "files/document_commands.h"
#include "files/recent_files.h"
