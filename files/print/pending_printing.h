// Stand-ins for the printer services that the metafile export and the clipboard picture use until
// printing lands: the printer's device context (for the PostScript question), the drawing's
// extents as printing measures them, and the print preview page (the OLE bitmap). Each
// declaration is the one its owner has.
#pragma once
#include <windows.h>
#include <cstdint>
#include "files/print/print_links.h"

struct View;

// create 0: 1 when a printer is known, else 0. create non-zero: the printer's context with the
// orientation asked (portrait non-zero: portrait), or null.
HDC PrinterGetDC(int create, int portrait);
// The drawing's extents as printing last measured them: x min, y min, x max, y max (mm).
extern float PrintExtents[4];
// Measures them through PrintServices (only the selected objects when selected_only is set).
void PrintExtentsCompute(uint16_t selected_only);
// Draws the print preview page into dc through view; non-zero when the page was drawn.
int PrintPreviewDraw(HWND window, HDC dc, View* view, int flag, int unused = 0);
