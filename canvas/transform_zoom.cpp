// Zoom and stretch of the selection about a centre the user presses: see transforms.h.
#include <cmath>
#include "canvas/extents.h"
#include "canvas/transforms.h"
#include "core/app_state.h"
#include "core/tool_state.h"
#include "core/prompt_ids.h"
#include "model/object_buffer.h"
#include "model/object_record.h"
#include "model/parameter_sets.h"
#include "render/view.h"

namespace {

const float Epsilon = 1e-6f;

// axis 0 uniform, 1 x only, 2 y only.
void ScaleRecord(ObjectRecord& r, const float* c, float f, int axis) {
  const bool like_text = SystemParameters.Atom_like_Text != 0;
  // The same choice of types as in the rotation, but here the Bezier arrow's matrix follows the
  // chosen axis like the others.
  const bool matrix = r.Type != ObjFileObject && !(r.Type == ObjAtom && !like_text);
  // Keeps the centre fixed and scales the offset. With the centre at 10, x at 14 and f 1.5, x
  // becomes 16. A negative f carries the point to the other side.
  auto scale = [&](float& x, float& y) {
    if (axis != 2) x = c[0] + (x - c[0]) * f;
    if (axis != 1) y = c[1] + (y - c[1]) * f;
  };
  if (matrix) {
    // Elements 0 and 2 hold the x parts of the two vectors that the matrix stores, 1 and 3 the y
    // parts, so a stretch touches one part of each.
    if (axis != 2) r.Matrix[0] *= f, r.Matrix[2] *= f;
    if (axis != 1) r.Matrix[1] *= f, r.Matrix[3] *= f;
  }
  switch (r.Type) {
    case ObjLine: case ObjFrame: case ObjArrow: case ObjText: case ObjCircle: case ObjAnchor:
    case ObjArcArrow: case ObjAromaticCircle:
      scale(r.Line.OriginX, r.Line.OriginY);
      break;
    case ObjAtom:
      scale(r.Atom.OriginX, r.Atom.OriginY);
      // A stretch along x or y leaves the depth of atoms alone.
      if (axis == 0) r.Atom.Z = c[2] + (r.Atom.Z - c[2]) * f;
      break;
    case ObjBezier: case ObjBezierArrow:
      for (int k = 0; k < 4; ++k) scale(r.Bezier.PointX[k], r.Bezier.PointY[k]);
      break;
    case ObjBond:
      // Bond widths follow a uniform zoom only, and only while Atom_like_Text is set.
      if (axis == 0 && like_text) {
        r.Bond.BondWidth1 *= f;
        r.Bond.BondWidth2 *= f;
      }
      break;
    default: break;
  }
}

// The signed or planar distance of the variant from the centre.
float Distance(const float* p, const float* c, int axis) {
  // The sign is kept for a stretch, so dragging past the centre makes the factor negative and
  // flips the selection. The uniform distance is never negative.
  if (axis == 1) return p[0] - c[0];
  if (axis == 2) return p[1] - c[1];
  return std::hypot(p[0] - c[0], p[1] - c[1]);
}

int ZoomVariant(int axis, int show_start, UINT message, float point[3], View* view) {
  ToolStateRecord& t = ToolState;
  TransformStateRecord& s = TransformState;
  // The three variants share one state machine, shifted by ten: the centre press is awaited in 2,
  // 12 or 22, the reference in 3, 13 or 23, dragging is 5, 15 or 25 and finishing 6, 16 or 26.
  const uint16_t base = (uint16_t)(axis * 10);
  switch (message) {
    case WM_MOUSEMOVE: RegionBitsValidTo = 0; break;
    case WM_LBUTTONDOWN: break;
    case WM_LBUTTONUP:
      // The release of the centre press is ignored; the reference point is still to come.
      if (t.ZoomMode == base + 3) return 1;
      RegionBitsValidTo = 0;
      t.ZoomMode = base + 5;
      break;
    case WM_RBUTTONDOWN: TransformFinish(); return 1;
    default: return 1;
  }
  if (!point) return 1;
  float f = 1;
  switch (t.ZoomMode - base) {
    case 2:
      for (int k = 0; k < 3; ++k) s.ZoomCentre[k] = point[k];
      s.ZoomTotal = 1;
      t.ZoomMode = base + 3;
      RefPointMarker(point, nullptr, view, axis == 0 ? 3 : axis == 1 ? 2 : 1);
      if (show_start) PanelFieldShow(0, s.ZoomTotal, true);
      PanelFirstFieldFocus();
      TransformPressCount = 0;
      InfoPromptSet(PromptZoomChooseRef);
      return 1;
    case 3: {
      const float d = Distance(point, s.ZoomCentre, axis);
      // A reference at the centre would make the later division fail, so the state stays and the
      // next message can try again.
      if (std::fabs(d) < Epsilon) return 0;
      s.ZoomRefDistance = d;
      t.ZoomMode = base + 5;
      InfoPromptSet(PromptZoomDragRef);
    }
      [[fallthrough]];
    case 5: {
      t.TransformChanged = 1;
      if (message == WM_LBUTTONDOWN) ++TransformPressCount;
      if (axis == 0) {
        // The uniform variant also compares z. A point that differs in z alone passes this test,
        // but its planar distance is 0 and the factor test below stops it.
        if (std::fabs(point[0] - s.ZoomCentre[0]) < Epsilon && std::fabs(point[1] - s.ZoomCentre[1]) < Epsilon &&
            std::fabs(point[2] - s.ZoomCentre[2]) < Epsilon)
          return 0;
      } else if (std::fabs(Distance(point, s.ZoomCentre, axis)) < Epsilon) {
        return 0;
      }
      s.ZoomDistance = Distance(point, s.ZoomCentre, axis);
      // Gives the part of the zoom not yet applied: reference distance 10, current distance 25 and
      // a total of 2 give 1.25, and the total becomes 2.5.
      f = s.ZoomDistance / s.ZoomRefDistance / s.ZoomTotal;
      // A factor of 0 would collapse the selection onto the centre and leave a total of 0 for the
      // next step to divide by.
      if (std::fabs(f) < Epsilon) return 0;
      InfoPromptSet(PromptZoomDraggingRef);
      break;
    }
    // The given factor is a total: 2 after a drag to 1.25 scales by 1.6.
    case 6: f = point[0] / s.ZoomTotal; break;
    default: return 1;
  }
  // Takes the z range from the atoms as they stand before this step, and does so even when the
  // step is then refused.
  if (axis == 0) AtomZRange(0);
  const float* c = s.ZoomCentre;
  // A refused step keeps the total the objects show.
  if (TransformStepApply(view, t.ZoomMode != base + 6, [&](ObjectRecord& r) { ScaleRecord(r, c, f, axis); })) {
    s.ZoomTotal *= f;
    PanelFieldShow(0, s.ZoomTotal, false);
  }
  // One press after the centre press, then a release, finishes the mode. Code 8 draws the last XOR
  // feedback a second time, which removes it.
  if (message == WM_LBUTTONUP && TransformPressCount == 1 && t.ZoomMode != base + 6) {
    t.ZoomMode = base + 6;
    SelectionRedraw(8, view);
  }
  if (t.ZoomMode == base + 6) TransformFinish();
  return 1;
}

}  // namespace

void AtomZRange(int active_only) {
  // The start values are reversed, minimum above maximum, so the first qualifying atom replaces
  // both and an empty result can be told by its order.
  float lo = 99999.0f, hi = -99999.0f;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsLive(r) || r.Type != ObjAtom || (active_only && !(r.ObjectFlags & FlagActive))) continue;
    lo = std::fmin(lo, r.Atom.Z);
    hi = std::fmax(hi, r.Atom.Z);
  }
  DrawingExtents[4] = lo;
  DrawingExtents[5] = hi;
}

int TrackZoom(int show_start, UINT message, float point[3], View* view) {
  // Integer division picks the variant; a mode whose tens digit names neither stretch runs as the
  // uniform zoom.
  const int variant = ToolState.ZoomMode / 10;
  if (variant == 1) return TrackZoomX(show_start, message, point, view);
  if (variant == 2) return TrackZoomY(show_start, message, point, view);
  return ZoomVariant(0, show_start, message, point, view);
}
int TrackZoomX(int show_start, UINT message, float point[3], View* view) {
  return ZoomVariant(1, show_start, message, point, view);
}
int TrackZoomY(int show_start, UINT message, float point[3], View* view) {
  return ZoomVariant(2, show_start, message, point, view);
}
