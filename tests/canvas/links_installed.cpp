// The tests of this folder run with the links of the file code, the renderer and the canvas's own
// services for the drawing model installed, and the view and printing served with the canvas's
// extents, as start-up installs them.
#include "canvas/canvas_links.h"
#include "canvas/extents.h"
#include "files/files_links.h"
#include "files/print/print_links.h"
#include "render/view.h"

static bool CanvasServicesInstall() {
  FilesLinksInstall();
  CanvasLinksInstall();
  ViewServiceLinks.ExtentsCompute = ExtentsForView;
  ViewServiceLinks.Extents = DrawingExtents;
  PrintServiceLinks.ExtentsCompute = ExtentsForPrint;
  return true;
}
static const bool LinksInstalled = CanvasServicesInstall();
