// The print preview page: the sheet placed in drawing coordinates from the printer's page metrics
// (an A4 sheet without a printer) and the print parameters, painted through the canvas's View.
#include "files/print/print_preview.h"
#include <cmath>
#include "core/app_state.h"
#include "core/cursors.h"
#include "core/seams.h"
#include "files/print/print_links.h"
#include "files/print/printer_dc.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/statistics.h"
#include "render/gradient_fill.h"
#include "render/object_renderer.h"
#include "render/output_passes.h"
#include "render/primitives.h"
#include "render/view.h"

// Places the printer's sheet in drawing coordinates, then either zooms the view to it or paints it
// with the drawing on top. PrintPreviewDraw refreshes PrintExtents and the statistics, measures
// the sheet, lets PrintOffsetsSet align the drawing, and converts the page rectangle from paper mm
// to drawing mm. PreviewPageRect and PreviewMargins are rewritten by each call and keep its result
// afterwards. Painting runs from the outside in: black surround, grey objects off the page, white
// sheet, background, printed objects.
float PreviewPageRect[4] = {0, 0, 0, 0};
float PreviewMargins[4] = {0, 0, 0, 0};

// Width and height of the printable area in mm and the margins, from the printer or as A4.
static void SheetMeasure(float* width, float* height) {
  PrintParameterSet& p = PrintParameters;
  // Zero margins make the sheet equal to the printable area, which is what the A4 case and a
  // driver reporting no page size end up with.
  for (float& m : PreviewMargins) m = 0;
  HDC dc = PrinterGetDC(1, p.Portrait);
  if (dc) {
    *width = (float)GetDeviceCaps(dc, HORZSIZE);
    *height = (float)GetDeviceCaps(dc, VERTSIZE);
    POINT size = {0, 0}, offset = {0, 0};
    Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size);
    Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset);
    const float hres = (float)GetDeviceCaps(dc, HORZRES), vres = (float)GetDeviceCaps(dc, VERTRES);
    if (size.x > 0 && size.y > 0) {
      // All values are device pixels. A sheet 5000 wide with offset 100 and 4800 printable gives
      // 0.02 on the left and 1 - 4900/5000 = 0.02 on the right.
      PreviewMargins[0] = (float)offset.x / size.x;
      PreviewMargins[1] = (float)offset.y / size.y;
      PreviewMargins[2] = 1 - (offset.x + hres) / size.x;
      PreviewMargins[3] = 1 - (offset.y + vres) / size.y;
    }
    DeleteDC(dc);
  } else if (p.Portrait == 0) {
    *width = 285;
    *height = 198;
  } else {
    *width = 198;
    *height = 285;
  }
}

static RECT DeviceRect(const View* view, const float world[4]) {
  RECT r = {ViewDeviceX(view, world[0]), ViewDeviceY(view, world[1]), ViewDeviceX(view, world[2]),
            ViewDeviceY(view, world[3])};
  return r;
}

// Equal edges count as covered.
static bool Covers(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

int PrintPreviewDraw(HWND window, HDC dc, View* view, int flag, int) {
  PrintParameterSet& p = PrintParameters;
  // Only a lock taken here is released on the way out; a lock the caller already holds stays in
  // force.
  const bool locked_here = !BuffersLocked && BuffersLock();
  // Must precede PrintOffsetsSet and the page placement, which both read PrintExtents.
  PrintExtentsCompute(p.SelectedOnly);
  BufferStatistics();
  ClipRegionsOff = 0;
  BandingFlag = 1;
  BackgroundFillMode = 1;
  OutputAbortFlag = 0;

  float width = 0, height = 0;
  SheetMeasure(&width, &height);
  float* page = PreviewPageRect;
  page[0] = 0;
  page[1] = 0;
  page[2] = width;
  page[3] = height;
  PrintOffsetsSet(&p, page);
  const float faktor = p.Faktor > 0 ? p.Faktor : 1.0f;
  const float* e = PrintExtents;
  // With Faktor 2 a 198 mm page spans 99 drawing mm, and an XShift of 10 puts its left edge 5 to
  // the left of the extents, so the drawing prints 10 mm in.
  for (int k = 0; k < 4; ++k) page[k] /= faktor;
  page[0] += e[0] - p.XShift / faktor;
  page[2] += e[0] - p.XShift / faktor;
  page[1] += e[1] - p.YShift / faktor;
  page[3] += e[1] - p.YShift / faktor;

  if (flag == 0) {
    ViewZoomToRect(page, view, ZoomEnlarge);
    if (locked_here) BuffersUnlock();
    return 1;
  }
  RECT printable = DeviceRect(view, page);
  const LONG w = printable.right - printable.left, h = printable.bottom - printable.top;
  // Taken before printable is cut to the window, so the margins scale with the full page.
  RECT sheet = {printable.left - (LONG)(w * PreviewMargins[0]), printable.top - (LONG)(h * PreviewMargins[1]),
                printable.right + (LONG)(w * PreviewMargins[2]), printable.bottom + (LONG)(h * PreviewMargins[3])};
  CursorSwitch(WaitCursor);
  RECT client = {0, 0, 0, 0};
  GetClientRect(window, &client);
  if (printable.left < client.left - 1) printable.left = client.left - 1;
  if (printable.top < client.top - 1) printable.top = client.top - 1;
  if (printable.right > client.right + 1) printable.right = client.right + 1;
  if (printable.bottom > client.bottom + 1) printable.bottom = client.bottom + 1;

  const bool has_extents = e[0] <= e[2] && e[1] <= e[3];
  if (!Covers(sheet, client)) {
    FillRect(dc, &client, (HBRUSH)GetStockObject(BLACK_BRUSH));
    if (has_extents && (e[0] < page[0] || e[1] < page[1] || e[2] > page[2] || e[3] > page[3])) {
      // Keeps the grey pass out of the printable area, where the same objects are drawn again as
      // they will print.
      ExcludeClipRect(dc, printable.left, printable.top, printable.right, printable.bottom);
      const int count = ObjectBuffer.Count;
      for (int i = 1; i <= count; ++i) {
        // Holding S ends the grey pass early; the key is polled at every eighth object.
        if (i % 8 == 0 && KeyStateAsync('S') < 0) break;
        const ObjectRecord& r = Rec(i);
        if (!IsLive(r)) continue;
        if (p.SelectedOnly && !(r.ObjectFlags & FlagSelected)) continue;
        // Region bits are meaningful only up to RegionBitsValidTo, so later objects are drawn
        // without this test.
        if (i <= RegionBitsValidTo && !(r.ObjectFlags & RegionBitsMask)) continue;
        DrawObject(dc, i, view, DrawGrey);
      }
    }
  }
  // Painted after the grey pass, so the white margins cover grey objects there and these show only
  // beyond the sheet.
  if (!Covers(printable, client)) FillGradientRect(dc, &sheet, RGB(255, 255, 255), RGB(255, 255, 255), 0, nullptr, nullptr);
  // The exclusion must go first; intersecting with the area it excludes would leave nothing to
  // paint.
  SelectClipRgn(dc, nullptr);
  IntersectClipRect(dc, printable.left, printable.top, printable.right, printable.bottom);
  const COLORREF top = PaletteColor(p.BackgroundColors[0]), bottom = PaletteColor(p.BackgroundColors[1]);
  if (p.Backgroundtyp == 1) FillGradientRect(dc, &printable, top, bottom, 0, nullptr, nullptr);
  else FillGradientRect(dc, &printable, RGB(255, 255, 255), RGB(255, 255, 255), 0, nullptr, nullptr);
  RECT clip = printable;
  // Type 2 colours only the drawing's box on white paper, and that box also becomes the clip
  // passed to DrawAllObjects.
  if (p.Backgroundtyp == 2 && has_extents) {
    clip = DeviceRect(view, e);
    FillGradientRect(dc, &clip, top, bottom, 0, nullptr, nullptr);
  }
  BackgroundFillMode = 0;
  DrawAllObjects(dc, view, &clip, DrawPrint);
  SelectClipRgn(dc, nullptr);
  CursorSwitch(nullptr);
  if (locked_here) BuffersUnlock();
  return 1;
}
