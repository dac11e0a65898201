// Mirroring the selection at a point, an axis or a plane: see transforms.h.
#include <cmath>
#include "canvas/canvas_context.h"
#include "canvas/end_modes.h"
#include "canvas/transforms.h"
#include "core/app_state.h"
#include "core/tool_state.h"
#include "core/prompt_ids.h"
#include "files/document_state.h"
#include "model/object_buffer.h"
#include "model/object_record.h"
#include "model/parameter_sets.h"
#include "model/record_finite.h"
#include "render/object_renderer.h"
#include "render/view.h"

namespace {

// World units (mm): a mirror axis whose two points differ by less than this in both x and y has no
// usable direction.
const float Epsilon = 1e-6f;

// The change note as the right press found it: a mirror whose result would hold a number that is
// not finite is taken back whole, by the Whole change the press begins, and the note with it.
uint16_t MirrorChangedBefore = 0;

// Says whether a record's matrix is mirrored along with its points. Atoms join in only while
// Atom_like_Text is set; for the excluded types the points alone move.
bool MatrixTakesPart(const ObjectRecord& r) {
  return r.Type != ObjFileObject && r.Type != ObjBezierArrow &&
         !(r.Type == ObjAtom && !SystemParameters.Atom_like_Text);
}

// Applies map to every defining point of the record (origins and Bezier points, z of atoms by
// map_z).
template <typename F>
void RecordPoints(ObjectRecord& r, F map) {
  // All types of the first case are reached through r.Line, so their origins must share one place
  // in the record. Bonds fall to default: they have no point of their own here and follow their
  // atoms.
  switch (r.Type) {
    case ObjLine: case ObjFrame: case ObjArrow: case ObjText: case ObjCircle: case ObjAnchor:
    case ObjArcArrow: case ObjAromaticCircle: case ObjAtom:
      map(r.Line.OriginX, r.Line.OriginY);
      break;
    case ObjBezier: case ObjBezierArrow:
      for (int k = 0; k < 4; ++k) map(r.Bezier.PointX[k], r.Bezier.PointY[k]);
      break;
    default: break;
  }
}

// Common end of the three mirrors, run after the last record was altered, since Holds judges the
// finished result.
void MirrorEnd(RecordsChange& kept, bool whole_redraw) {
  ToolStateRecord& t = ToolState;
  const bool refused = !kept.Holds();
  if (refused) {
    // Must come before the FDirtySet test, so that a refused mirror alone does not mark the
    // drawing as changed.
    t.TransformChanged = MirrorChangedBefore;
    t.DuplicatePending = 0;
    whole_redraw = true;
    CoordinatesRefused();
  }
  if (t.TransformChanged) FDirtySet(1);
  EndPendingModes(PendingTransforms);
  // The stored cells belong to the old positions; with 0 every object counts as present in each
  // cell until its bits are computed again.
  RegionBitsValidTo = 0;
  BackgroundRedrawIndex = ObjectBuffer.Count;
  t.MirrorMode = 0;
  if (whole_redraw) {
    BondsRecomputeSet(1);
    if (HWND canvas = CanvasWindow()) InvalidateRect(canvas, nullptr, FALSE);
  }
  DuplicateWarning();
}

void PointMirror(RecordsChange& kept, const float* p, const View* view) {
  ToolStateRecord& t = ToolState;
  t.TransformChanged = 1;
  // A point maps to 2p - x: with p at x = 10, an origin at 4 goes to 16.
  const float m[3] = {2 * p[0], 2 * p[1], 2 * p[2]};
  SelectionRedraw(1, view);
  t.DuplicatePending = 0;
  HDC dc = CanvasFeedbackDc();
  // Bonds wait for the second pass because each object is drawn at once, and a bond needs both its
  // atoms in their mirrored places.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      if ((Rec(i).Type == ObjBond) != (pass == 1) || !MovingSet(i)) continue;
      ObjectRecord& r = kept.Alter((uint16_t)i);
      // Negating the whole matrix is a half turn in the plane, which is what a point mirror does
      // to x and y.
      if (MatrixTakesPart(r))
        for (float& e : r.Matrix) e = -e;
      RecordPoints(r, [&](float& x, float& y) {
        x = m[0] - x;
        y = m[1] - y;
      });
      if (r.Type == ObjAtom) r.Atom.Z = m[2] - r.Atom.Z;
      if (r.Type == ObjBond) r.Bond.Recompute = 1;
      if (dc) DrawObject(dc, i, view, DrawNormal);
    }
  MirrorEnd(kept, false);
}

void AxisMirror(RecordsChange& kept, const float* p1, const float* p2, const View* view) {
  // The axis becomes a*x + b*y + c = 0 with a unit normal, so d is the signed distance. For (0,5)
  // and (10,5) this gives a = 0, b = 1, c = -5; the point (3,8) has d = 3 and lands on (3,2).
  float a = p1[1] - p2[1], b = p2[0] - p1[0];
  float c = -(p1[0] * a + p1[1] * b);
  float len = std::sqrt(a * a + b * b);
  // The sign only fixes the normal's direction; d flips with it, so the reflection is the same.
  // The caller keeps len from being zero.
  if (c >= 0) len = -len;
  a /= len, b /= len, c /= len;
  SelectionRedraw(1, view);
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    if (!MovingSet(i)) continue;
    ObjectRecord& r = kept.Alter((uint16_t)i);
    // Each pair of matrix elements is reflected as a direction, hence without c.
    if (MatrixTakesPart(r))
      for (int k = 0; k < 4; k += 2) {
        const float d = a * r.Matrix[k] + b * r.Matrix[k + 1];
        r.Matrix[k] -= 2 * d * a;
        r.Matrix[k + 1] -= 2 * d * b;
      }
    RecordPoints(r, [&](float& x, float& y) {
      const float d = a * x + b * y + c;
      x -= 2 * d * a;
      y -= 2 * d * b;
    });
    // A reflection swaps left and right of the direction from Atom1 to Atom2. Exchanging the ends
    // reverses that direction too, so a side counted from it stays the matching one.
    if (r.Type == ObjBond && (r.Bond.BondType == BondAsymDouble || r.Bond.BondType == BondAromatic)) {
      const uint16_t first = r.Bond.Atom1;
      r.Bond.Atom1 = r.Bond.Atom2;
      r.Bond.Atom2 = first;
    }
  }
  MirrorEnd(kept, true);
}

// The reflection through the plane of the three points; collinear or coincident points define no
// plane and leave the atoms where they are.
void PlaneMirror(RecordsChange& kept, const float* p1, const float* p2, const float* p3) {
  ToolStateRecord& t = ToolState;
  t.TransformChanged = 1;
  t.DuplicatePending = 0;
  const double u[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  const double v[3] = {p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
  double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  const double ul = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  const double vl = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // The first test is relative, len / (ul * vl) being the sine of the angle between u and v; the
  // second catches coincident points, where both products are near zero.
  if (len > 1e-9 * std::fmax(ul * vl, 1e-12) && len > 1e-12) {
    for (double& k : n) k /= len;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      const ObjectRecord& seen = Rec(i);
      // Only selected atoms are reflected here; bonds follow through the recompute that MirrorEnd
      // requests.
      if (!IsLive(seen) || seen.Type != ObjAtom || !(seen.ObjectFlags & FlagSelected)) continue;
      ObjectRecord& r = kept.Alter((uint16_t)i);
      const double d = (r.Atom.OriginX - p1[0]) * n[0] + (r.Atom.OriginY - p1[1]) * n[1] + (r.Atom.Z - p1[2]) * n[2];
      r.Atom.OriginX = (float)(r.Atom.OriginX - 2 * d * n[0]);
      r.Atom.OriginY = (float)(r.Atom.OriginY - 2 * d * n[1]);
      r.Atom.Z = (float)(r.Atom.Z - 2 * d * n[2]);
    }
  }
  MirrorEnd(kept, true);
}

}  // namespace

// Left presses collect points and raise MirrorMode to 2, then 3, where a further one replaces the
// second point. The right press supplies the last point and runs the mirror: point in mode 1, axis
// in 2, plane in 3.
void TrackMirror(int, UINT message, float point[3], View* view) {
  ToolStateRecord& t = ToolState;
  TransformStateRecord& s = TransformState;
  if (!point) return;
  if (message == WM_LBUTTONDOWN) {
    if (t.MirrorMode < 2) {
      for (int k = 0; k < 3; ++k) s.MirrorPoint1[k] = point[k];
      t.MirrorMode = 2;
      InfoPromptSet(PromptMirrorSecond);
    } else {
      for (int k = 0; k < 3; ++k) s.MirrorPoint2[k] = point[k];
      t.MirrorMode = 3;
      InfoPromptSet(PromptMirrorPlane);
    }
    return;
  }
  if (message != WM_RBUTTONDOWN) return;
  // Has to exist before any record is altered, and lives until the return, past the Holds check in
  // MirrorEnd.
  RecordsChange kept(RecordsChange::Whole);
  MirrorChangedBefore = t.TransformChanged;
  switch (t.MirrorMode) {
    case 1: PointMirror(kept, point, view); break;
    case 2: {
      t.TransformChanged = 1;
      t.DuplicatePending = 0;
      for (int k = 0; k < 3; ++k) s.MirrorPoint2[k] = point[k];
      // Only x and y count: two points that differ just in z also give a point mirror, at the
      // right press.
      const float a = s.MirrorPoint1[1] - s.MirrorPoint2[1], b = s.MirrorPoint2[0] - s.MirrorPoint1[0];
      if (std::fabs(a) < Epsilon && std::fabs(b) < Epsilon) PointMirror(kept, point, view);
      else AxisMirror(kept, s.MirrorPoint1, s.MirrorPoint2, view);
      break;
    }
    case 3: PlaneMirror(kept, s.MirrorPoint1, s.MirrorPoint2, point); break;
    default: break;
  }
}
