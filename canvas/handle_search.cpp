// The handle search of the canvas.
#include "canvas/handle_search.h"
#include <cmath>
#include "model/canvas_geometry.h"
#include "canvas/canvas_context.h"
#include "canvas/hit_geometry.h"
#include "canvas/point_move.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/labels.h"
#include "render/view.h"
#include "core/app_state.h"

namespace {

// Anchor distances are lowered by this much, so that any anchor in reach beats every other
// handle and the nearest anchor wins among anchors.
constexpr int AnchorBonus = 1000;
constexpr float FullTurn = 6.283186f;
enum { BusyLetterSearch = 8 };

// State of one search: the catch area around the pointer and the best handle so far. Best is the
// score to beat, not always a distance, because anchors go below zero. Index stays 0 until a
// handle is taken.
struct Search {
  uint32_t Pointer;
  const View* Map;
  int32_t Radius;     // pixels
  float RadiusMm;
  int32_t Best;
  uint16_t Index = 0;
  uint8_t Handle = 0;
  float Found[3] = {};

  // Pixel distance of world point (x, y) to the pointer with radius r, 0 outside its square.
  uint16_t Distance(float x, float y, int32_t r) const {
    // World millimetres become device pixels here; adding 0.5 before the cast rounds to the
    // nearest pixel for positive values.
    const int32_t px = (int32_t)((x - Map->ViewOriginX) * Map->PixelsPerMmX + 0.5f);
    const int32_t py = (int32_t)((y - Map->ViewOriginY) * Map->PixelsPerMmY + 0.5f);
    return PointNearPoint(px, py, Pointer, r);
  }
  void Take(int32_t best, uint16_t index, uint8_t handle, float x, float y, float z) {
    Best = best;
    Index = index;
    Handle = handle;
    Found[0] = x;
    Found[1] = y;
    Found[2] = z;
  }
  // The usual rule: a nearer handle wins, a tie stays with the one tested first.
  void Test(uint16_t index, uint8_t handle, float x, float y, float z = 0.0f) {
    // 0 can stand for a miss because PointNearPoint gives at least 1, even when the pointer is
    // exactly on the handle.
    const uint16_t d = Distance(x, y, Radius);
    if (d && d < Best) Take(d, index, handle, x, y, z);
  }
};

// The object under construction is not offered as its own target, except in point move mode while
// its construction step is 0.
bool ConstructionPassedOver(uint16_t i) {
  const ToolStateRecord& t = ToolState;
  return i == t.ConstructionIndex && !(t.PointMoveMode && t.ConstructionStep == 0);
}

// A label is caught on its reference point or anywhere in its box widened by the radius; ties
// go to the later label, which lies on top.
void LabelTest(Search& s, uint16_t i) {
  const ObjectRecord& r = Rec(i);
  const float ox = r.Text.OriginX, oy = r.Text.OriginY;
  uint16_t d = s.Distance(ox, oy, s.Radius);
  if (!d) {
    float box[4];
    // The box is measured in the label's own frame, so the radius and the pointer are brought into
    // that frame before the test.
    MeasureLabel(CanvasFeedbackDc(), s.Map, i, box, 0, 1);
    // The lengths of the matrix columns are the label's scales. With a scale of 2, a radius of 1
    // mm widens the box by 0.5 local units, which is 1 mm again on the canvas. A zero scale would
    // divide by zero, so such a label is not caught by its box.
    const float ax = std::hypot(r.Matrix[0], r.Matrix[1]), ay = std::hypot(r.Matrix[2], r.Matrix[3]);
    if (ax == 0 || ay == 0) return;
    box[0] -= s.RadiusMm / ax;
    box[2] += s.RadiusMm / ax;
    box[1] -= s.RadiusMm / ay;
    box[3] += s.RadiusMm / ay;
    const float wx = (float)(s.Pointer & 0xFFFF) * s.Map->MmPerPixelX + s.Map->ViewOriginX;
    const float wy = (float)(s.Pointer >> 16) * s.Map->MmPerPixelY + s.Map->ViewOriginY;
    float lx, ly;
    PointToObjectFrame(i, wx, wy, &lx, &ly);
    // A hit in the box counts as distance 1, as good as a direct hit. It is tried only when the
    // reference point is out of reach; a reference point 5 pixels away scores 5 even if the
    // pointer is inside the box.
    d = PointInBox(lx, ly, box, 0);
  }
  if (d && d <= s.Best) s.Take(d, i, 1, ox, oy, r.Type == ObjAtom ? r.Atom.Z : 0.0f);
}

void CircleTest(Search& s, uint16_t i, int32_t restriction) {
  const ToolStateRecord& t = ToolState;
  const ObjectRecord& r = Rec(i);
  const float* m = r.Matrix;
  const float ox = r.Circle.OriginX, oy = r.Circle.OriginY;
  const bool at_construction = i == t.ConstructionIndex;
  // During construction the centre becomes a target only after step 1, unless points are being
  // moved. A restriction to a handle number leaves the centre out altogether.
  if (!restriction && (!at_construction || t.ConstructionStep > 1 || t.PointMoveMode))
    s.Test(i, 1, ox, oy, r.Type == ObjAromaticCircle ? r.Aromatic.Z : 0.0f);
  if (r.Circle.Step != 3) return;
  const int16_t angles[2] = {r.Circle.StartAngle, r.Circle.EndAngle};
  for (uint8_t end = 2; end <= 3; ++end) {
    // The arc end now being placed is passed over, so it cannot catch itself.
    if (at_construction && t.ConstructionStep == end) continue;
    if (restriction && restriction != end) continue;
    float a = AngleFromUnits(angles[end - 2]);
    if (a < 0) a += FullTurn;
    const float c = r.Circle.Radius * std::cos(a), sn = r.Circle.Radius * std::sin(a);
    // The end is computed in the circle's own frame and placed through the matrix: with an
    // identity matrix, radius 10 and angle 0 it lies at (ox + 10, oy).
    s.Test(i, end, ox + m[0] * c + m[2] * sn, oy + m[1] * c + m[3] * sn);
  }
}

void BezierTest(Search& s, uint16_t i, int32_t restriction) {
  const ToolStateRecord& t = ToolState;
  const ObjectRecord& r = Rec(i);
  const bool at_construction = i == t.ConstructionIndex;
  // A curve under construction offers just the points placed so far.
  const int placed = r.Bezier.PointsPlaced < 4 ? r.Bezier.PointsPlaced : 4;
  for (int k = 1; k <= placed; ++k) {
    // A finished curve offers only its two ends, unless its points are being edited.
    if (!t.PointMoveMode && !at_construction && k > 2) break;
    if (restriction && restriction != k) continue;
    if (at_construction && t.ConstructionStep == k) continue;
    s.Test(i, (uint8_t)k, r.Bezier.PointX[k - 1], r.Bezier.PointY[k - 1]);
  }
}

// Scores the handles of one object by its type. The restriction reaches only circles, arcs and
// Bezier objects; the other types ignore it.
void ObjectTest(Search& s, uint16_t i, int32_t restriction) {
  const ObjectRecord& r = Rec(i);
  const float* m = r.Matrix;
  switch (r.Type) {
    case ObjLine:
    case ObjArrow: {
      if (ConstructionPassedOver(i)) return;
      // Both bodies begin with origin and length.
      const float ox = r.Line.OriginX, oy = r.Line.OriginY, len = r.Line.Length;
      s.Test(i, 1, ox, oy);
      s.Test(i, 2, ox + m[0] * len, oy + m[1] * len);
      return;
    }
    case ObjFrame: {
      if (ConstructionPassedOver(i)) return;
      const float ox = r.Frame.OriginX, oy = r.Frame.OriginY, w = r.Frame.FrameWidth, h = r.Frame.FrameHeight;
      s.Test(i, 1, ox, oy);
      // Corners run from the origin along the height, across, and back: with an identity matrix,
      // width 30 and height 20 they are (0,0), (0,20), (30,20) and (30,0) from the origin.
      s.Test(i, 2, ox + m[2] * h, oy + m[3] * h);
      s.Test(i, 3, ox + m[0] * w + m[2] * h, oy + m[1] * w + m[3] * h);
      s.Test(i, 4, ox + m[0] * w, oy + m[1] * w);
      return;
    }
    case ObjText:
    case ObjAtom: LabelTest(s, i); return;
    case ObjCircle:
    case ObjArcArrow:
    case ObjAromaticCircle: CircleTest(s, i, restriction); return;
    case ObjBezier:
    case ObjBezierArrow: BezierTest(s, i, restriction); return;
    case ObjAnchor: {
      if (ConstructionPassedOver(i)) return;
      // Anchors are caught from twice the radius. At 5 pixels one scores -995, at 12 pixels -988,
      // so the nearer wins and no ordinary distance, being at least 1, can displace it.
      const uint16_t d = s.Distance(r.Anchor.OriginX, r.Anchor.OriginY, 2 * s.Radius);
      if (d && d - AnchorBonus < s.Best) s.Take(d - AnchorBonus, i, 1, r.Anchor.OriginX, r.Anchor.OriginY, 0.0f);
      return;
    }
    default: return;   // bonds end at their atoms; file objects and markers have no handles
  }
}

// HitFilterNone passes everything, so the caller must check that exclude is not 0 before using
// this to reject objects.
bool FilterPasses(uint16_t flags, int32_t filter) {
  if (filter == HitFilterSelected) return (flags & FlagSelected) != 0;
  if (filter == HitFilterActive) return (flags & FlagActive) != 0;
  return true;
}

}  // namespace

uint16_t HitCh(uint32_t pointer, float world[3], const View* view, uint16_t* index, uint8_t* handle,
               uint16_t single, int32_t include, uint16_t skip, int32_t exclude, int32_t restriction) {
  const ToolStateRecord& t = ToolState;
  *index = 0;
  *handle = 0;
  if (BetaTestMode) BusyLetterShow(BusyLetterSearch);
  // Best starts one above the radius so that a handle exactly at the radius still wins, while one
  // further out in a corner of the square does not.
  Search s{pointer, view, HotSpotRadius, HotSpotRadius * view->MmPerPixelY, HotSpotRadius + 1};
  // While an object is under construction, the record just past Count is searched as well.
  uint16_t first = 1, last = (uint16_t)(ObjectBuffer.Count + (t.Constructing ? 1 : 0));
  if (single) first = last = single;
  // On a fine grid the catch area shrinks below the grid spacing, so that neighbouring grid
  // points stay apart.
  const float spacing = GridParameters.PointDistance[t.CurrentGrid ? 1 : 0];
  if (Flag1 && t.GridShown && (!t.PointMoveMode || PointMoveKind == 0) && !t.GridPositionMode &&
      0.7f * spacing < s.RadiusMm && std::floor(spacing * view->PixelsPerMmX) >= 4) {
    // With a spacing of 5.5 mm at 2 pixels per mm, a larger radius shrinks to 7 pixels (7.7
    // truncated). Spacings under 4 pixels are left alone, so the radius never falls below 2.
    s.Radius = (int32_t)(0.7f * spacing * view->PixelsPerMmX);
    s.RadiusMm = s.Radius * view->MmPerPixelY;
  }
  int row, column;
  ViewCellFromPixel(pointer, &row, &column);
  // Each of the 4 by 3 view cells has one bit: row 2, column 1 gives bit 7. Outside these cells
  // the mask is 0 and matches no object.
  const uint16_t cell = row < 4 && column < 3 ? (uint16_t)(1u << (row * 3 + column)) : 0;
  for (uint32_t i = first; i <= last; ++i) {
    const ObjectRecord& r = Rec((int)i);
    if (i == skip || r.Type == ObjEmpty || r.DeletionGeneration) continue;
    if (!FilterPasses(r.ObjectFlags, include)) continue;
    if (exclude && FilterPasses(r.ObjectFlags, exclude)) continue;
    // Objects whose region bits are up to date are skipped cheaply when they do not touch the
    // pointer's cell. Later indices, and all objects in point move mode, are tested in full.
    if (i <= RegionBitsValidTo && !(r.ObjectFlags & cell) && !t.PointMoveMode) continue;
    ObjectTest(s, (uint16_t)i, restriction);
  }
  if (BetaTestMode) BusyLetterShow(-BusyLetterSearch);
  if (!s.Index) return 0;
  *index = s.Index;
  *handle = s.Handle;
  world[0] = s.Found[0];
  world[1] = s.Found[1];
  world[2] = s.Found[2];
  return Rec(s.Index).Type;
}

uint16_t HitCh(float point[3], uint16_t leave_out, int stale_bits) {
  ToolStateRecord& t = ToolState;
  const uint32_t pointer = ((uint32_t)(uint16_t)ViewDeviceY(&CanvasView, point[1]) << 16) |
                           (uint16_t)ViewDeviceX(&CanvasView, point[0]);
  const uint16_t fresh = RegionBitsValidTo;
  // With the limit at 0 no index counts as up to date, so the region check rejects nothing. The
  // old limit must be put back afterwards, or later searches would lose the shortcut.
  if (stale_bits) RegionBitsValidTo = 0;
  t.HitType = HitCh(pointer, point, &CanvasView, &t.HitIndex, &t.HitHandle, 0, HitFilterNone, leave_out,
                    HitFilterNone, 0);
  RegionBitsValidTo = fresh;
  return t.HitType;
}
