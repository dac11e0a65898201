// Stand-ins for the drawing procedures of the object families whose own files are not written
// yet: lines and frames draw their plain outline (frames with their printed fill), every other
// family draws nothing. A family's file replaces its stand-ins here.
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/object_renderer.h"
#include "render/primitives.h"

// The dash word the line procedures draw with: solid in quick display and the XOR modes.
static uint16_t DashFor(const ObjectDrawContext& c, uint16_t dash_word) {
  return c.PlainLines || (dash_word >> 14) == 0 ? 0 : dash_word;
}

void DrawLineObject(ObjectDrawContext& c) {
  const ObjectRecord& r = Rec(c.Index);
  SegmentMm s = {0, 0, r.Line.Length, 0};
  DrawThickLine(c.Dc, c.Index, s, c.Map, c.PenKind, 1, DashFor(c, r.Line.DashWord));
}

void DrawFrameObject(ObjectDrawContext& c) {
  const ObjectRecord& r = Rec(c.Index);
  float w = r.Frame.FrameWidth, h = r.Frame.FrameHeight;
  PointMm p[5] = {ObjectPointToWorld(c.Index, 0, 0), ObjectPointToWorld(c.Index, w, 0),
                  ObjectPointToWorld(c.Index, w, h), ObjectPointToWorld(c.Index, 0, h), {}};
  p[4] = p[0];
  if (r.Frame.FillColor != ColorInvisible && c.Mode >= 12)
    QuadFill(c.Dc, c.Map, p, PrintParameters.Colored ? PaletteColor(r.Frame.FillColor) : PrintParameters.ShadowColor);
  if (c.FillOnly) return;
  for (int k = 0; k < 4; ++k)
    DrawThickLine(c.Dc, c.Index, SegmentMm{p[k].X, p[k].Y, p[k + 1].X, p[k + 1].Y}, c.Map, c.PenKind, 0,
                  DashFor(c, r.Frame.DashWord));
}

void DrawArrowObject(ObjectDrawContext&) {}
void DrawCircleObject(ObjectDrawContext&, int) {}
void DrawBezierObject(ObjectDrawContext&) {}
void DrawAnchorObject(ObjectDrawContext&) {}
void DrawArcArrowObject(ObjectDrawContext&) {}
void DrawBezierArrowObject(ObjectDrawContext&) {}
void DrawMarkerObject(ObjectDrawContext&) {}
void DrawLabel(HDC, const View*, int, COLORREF, int) {}

