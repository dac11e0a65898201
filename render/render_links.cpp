// The renderer's services behind the drawing model's hooks.
#include "render/render_links.h"
#include "core/gdi_objects.h"
#include "core/tool_state.h"
#include "model/model_ops_links.h"
#include "render/font_table.h"
#include "render/object_renderer.h"
#include "render/view.h"

static void LinkDrawObject(HDC dc, int index, const View* view, int mode) {
  if (dc && view) DrawObject(dc, index, view, mode);
}

// An index the table does not hold has no face to give; one it holds must be lockable.
static int LinkFontFace(int index, FontFaceRecord* face) {
  if (index < 0 || index >= FontCount) return -1;
  return FontTableGet(index, face);
}

static void LinkViewReset(View* view) {
  if (!view) return;
  view->ViewOriginX = view->ViewOriginY = 0;
  ViewSetup(ShellGdiObjects.CanvasDC, view, ViewReset);
}

static void LinkDrawingShown(View*) {
  ToolState.PreviewSwitch = 0;
  ViewDrawingRedraw(1);
}

void RenderLinksInstall() {
  ModelDrawLinks.DrawObject = LinkDrawObject;
  ModelDrawLinks.FontFace = LinkFontFace;
  ModelDrawLinks.ViewReset = LinkViewReset;
  ModelDrawLinks.DrawingShown = LinkDrawingShown;
}
