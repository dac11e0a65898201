// Services that the canvas window and its pointer input call but that other parts of the program
// provide: the main frame, the owner-drawn buttons, and the info line of the shell;
// bond alignment and bond-length scaling of the drawing model; hit testing, the handle
// search, the grid, rings and the selection transforms of the canvas tools. Each
// declaration is the one its owner has or will have; pending_canvas_services.cpp holds the
// smallest stand-ins until the owners land.
#pragma once
#include <windows.h>
#include <cstdint>

struct View;

// Main frame: AppActive and SplashCountdown.
#include "core/app_state.h"

// The owner-drawn buttons and the info line: ShortcutClick, ShortcutRelease, ShortcutPress,
// RingRelease and ToolPaletteEnableLink of core/own_button_ids.h; InfoLineSignal,
// InfoLineSignalOnceClear, InfoLineCoords and InfoLineCount of core/messages.h.
#include "core/messages.h"
#include "core/own_button_ids.h"

// The parameter display and the text editor: canvas/dialog_links.h.
#include "canvas/dialog_links.h"

// Drawing model: bond alignment and bond-length scaling.
#include "model/bond_length_align.h"

// Print preview in the canvas: PrintPreviewDraw.
#include "files/print/print_preview.h"

// Grid and ruler.
#include "canvas/grid_ruler.h"
// AutoChem placement.
#include "canvas/autochem_placement.h"
// Ring preview.
#include "canvas/ring_tool.h"
// Selection transforms: redraw of the drawing by pass set, and the reference-point marker.
#include "canvas/transforms.h"
// Joining molecules: the atoms of its two source-target pairs, and the redraw of the marked
// (active) objects in up to two drawing modes.
#include "canvas/join_molecules.h"
#include "canvas/active_objects.h"
// The 3D rotation modes: the angle of the axis locked by the X and Y keys.
#include "canvas/rotation_3d.h"
// The start atom of the last bond construction, forgotten when the pointer leaves.
extern uint16_t LastStartAtom;
