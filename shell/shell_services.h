// The services of the canvas, the shell and the file code that the start-up, the main frame and
// the command handler call, gathered in one place.
#pragma once
#include <windows.h>
#include <cstdint>

struct View;

// Canvas tools.
#include "canvas/end_modes.h"
#include "core/tool_state.h"
// ElementRegions: the RegionBits of an object against the view's 4 x 3 cells; PreviousView.
#include "canvas/screen_regions.h"
#include "canvas/select_zoom_tools.h"
// The AutoChem compass: CompassFollowFrame and CompassOffsetY.
#include "shell/compass_window.h"


// File services: RecentFilesUpdate and QueryAllDlgProc.
#include "files/document_commands.h"
#include "files/recent_files.h"
// Printing: PrintDrawing under the title PrintDocumentName.
#include "files/print/print_job.h"
