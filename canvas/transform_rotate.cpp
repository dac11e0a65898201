// Rotation and zoom-and-rotate of the selection about a centre the user presses: see transforms.h.
#include <cmath>
#include "canvas/transforms.h"
#include "canvas/end_modes.h"
#include "core/app_state.h"
#include "core/tool_state.h"
#include "core/prompt_ids.h"
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/object_record.h"
#include "model/parameter_sets.h"
#include "render/view.h"

namespace {

const float TwoPi = 6.283186f;
const float Pi = 3.141593f;
const float Epsilon = 1e-6f;

// Direction of p about the centre, growing the way the canvas turns with R(t).
float DirectionAngle(const float* p, const float* c) {
  // The offset dx goes in first and dy second. Only differences between two such angles are used,
  // so any constant offset in the direction drops out.
  return TwoPi - (float)SafeAtan2(p[0] - c[0], p[1] - c[1]);
}

// Both results are computed before either coordinate is written, because each needs the old x and
// y. With cs 0, sn 1 and f 2, (1, 0) becomes (0, 2).
void Turn(float& x, float& y, float cs, float sn, float f) {
  const float nx = x * cs - y * sn, ny = x * sn + y * cs;
  x = nx * f;
  y = ny * f;
}

// Shifts the centre to the origin, turns and scales the offset, then shifts back. A quarter turn
// with f 1 about (10, 10) takes (12, 10) to offset (0, 2), so to (10, 12).
void TurnPoint(float& x, float& y, const float* c, float cs, float sn, float f) {
  float dx = x - c[0], dy = y - c[1];
  Turn(dx, dy, cs, sn, f);
  x = c[0] + dx;
  y = c[1] + dy;
}

// Turns by t and scales by f about c; the Bezier arrow's matrix is only scaled, z scaled only in
// zoom and rotate (scale_z).
void TurnRecord(ObjectRecord& r, const float* c, float t, float f, bool scale_z) {
  const float cs = std::cos(t), sn = std::sin(t);
  // File objects keep their matrix, and atoms have theirs turned only while Atom_like_Text is set;
  // every other type, bonds included, goes through the matrix step.
  const bool matrix = r.Type != ObjFileObject && !(r.Type == ObjAtom && !SystemParameters.Atom_like_Text);
  if (matrix) {
    if (r.Type == ObjBezierArrow) {
      for (float& m : r.Matrix) m *= f;
    } else {
      // Elements 0, 1 and 2, 3 are turned as two direction vectors, so the centre plays no part
      // here.
      Turn(r.Matrix[0], r.Matrix[1], cs, sn, f);
      Turn(r.Matrix[2], r.Matrix[3], cs, sn, f);
    }
  }
  // Bonds have no point moved here. TransformStepApply marks them for recomputation after this
  // change has run.
  switch (r.Type) {
    case ObjLine: case ObjFrame: case ObjArrow: case ObjText: case ObjCircle: case ObjAnchor:
    case ObjArcArrow: case ObjAromaticCircle:
      TurnPoint(r.Line.OriginX, r.Line.OriginY, c, cs, sn, f);
      break;
    case ObjAtom:
      TurnPoint(r.Atom.OriginX, r.Atom.OriginY, c, cs, sn, f);
      if (scale_z) r.Atom.Z = c[2] + (r.Atom.Z - c[2]) * f;
      break;
    case ObjBezier: case ObjBezierArrow:
      for (int k = 0; k < 4; ++k) TurnPoint(r.Bezier.PointX[k], r.Bezier.PointY[k], c, cs, sn, f);
      break;
    default: break;
  }
}

// Shows the total with its sign reversed, brought into one turn. A RotateTotal of +90 degrees
// gives 360 - 90 and shows 270.00; -90 gives 450, less a turn, and shows 90.00; 0 gives 360 and
// shows 0.00.
void AngleShow() {
  float s = TwoPi - TransformState.RotateTotal;
  if (s >= TwoPi) s -= TwoPi;
  if (s < 0) s += TwoPi;
  PanelFieldShow(0, s * 180.0f / Pi, false);
}

// The release rule and the end shared by both variants; finishing is 6 or 16.
int AfterStep(UINT message, uint16_t finishing, const View* view) {
  // A release finishes the mode when exactly one press has followed the centre press. That step
  // was still drawn as XOR feedback, so drawing it once more with code 8 removes it before
  // TransformFinish. A step made in the finishing state drew no feedback and goes straight to the
  // end.
  ToolStateRecord& t = ToolState;
  if (message == WM_LBUTTONUP && TransformPressCount == 1 && t.RotateMode != finishing) {
    t.RotateMode = finishing;
    SelectionRedraw(8, view);
  }
  if (t.RotateMode == finishing) TransformFinish();
  return 1;
}

// Message handling common to both variants; false when the state step is not to run.
bool MessageFilter(UINT message, uint16_t reference_state, uint16_t turning_state, int* result) {
  ToolStateRecord& t = ToolState;
  *result = 1;
  switch (message) {
    // With RegionBitsValidTo at 0 the region bits of no record count, so redraw passes that test
    // them skip nothing.
    case WM_MOUSEMOVE: RegionBitsValidTo = 0; return true;
    case WM_LBUTTONDOWN: return true;
    case WM_LBUTTONUP:
      // This is the release of the press that set the centre; without the exit it would enter the
      // turning state before a reference direction exists.
      if (t.RotateMode == reference_state) return false;
      RegionBitsValidTo = 0;
      t.RotateMode = turning_state;
      return true;
    case WM_RBUTTONDOWN:
      TransformFinish();
      return false;
    default: return false;
  }
}

void CentreSet(const float* point, int show_start, const View* view) {
  TransformStateRecord& s = TransformState;
  // Zoom and rotate uses the same centre for both parts, so the two copies are kept equal.
  for (int k = 0; k < 3; ++k) s.RotateCentre[k] = s.ZoomCentre[k] = point[k];
  s.RotateTotal = 0;
  RefPointMarker(point, nullptr, view, 3);
  if (show_start) PanelFieldShow(0, 0.0f, true);
  PanelFirstFieldFocus();
  // Starts the count after the centre press, so that the next press is number one for the release
  // rule in AfterStep.
  TransformPressCount = 0;
  InfoPromptSet(PromptRotateChooseRef);
}

// At the centre a point has no direction, so the callers return 0 there and keep their state for
// the next message.
bool NearCentre(const float* point) {
  return std::fabs(point[0] - TransformState.RotateCentre[0]) < Epsilon &&
         std::fabs(point[1] - TransformState.RotateCentre[1]) < Epsilon;
}

}  // namespace

int TrackRotate(int show_start, UINT message, float point[3], View* view) {
  ToolStateRecord& t = ToolState;
  TransformStateRecord& s = TransformState;
  if (t.RotateMode >= 10) return TrackRotateFix(show_start, message, point, view);
  int result = 1;
  // The filter runs first, so a message without a point can still end the mode or change its
  // state.
  if (!MessageFilter(message, 3, 5, &result) || !point) return result;
  float step = 0;
  switch (t.RotateMode) {
    case 2:
      CentreSet(point, show_start, view);
      t.RotateMode = 3;
      return 1;
    case 3:
      if (NearCentre(point)) return 0;
      // The falling through below makes the first step from this same point: its angle equals the
      // reference and the total is 0, so the step is 0 and merely switches the selection to
      // feedback.
      s.RotateRefAngle = DirectionAngle(point, s.RotateCentre);
      t.RotateMode = 5;
      InfoPromptSet(PromptRotateDragRef);
      [[fallthrough]];
    case 5:
      t.TransformChanged = 1;
      if (message == WM_LBUTTONDOWN) ++TransformPressCount;
      if (NearCentre(point)) return 0;
      s.RotateAngle = DirectionAngle(point, s.RotateCentre);
      // Objects already carry RotateTotal, so only the remainder is applied. With the reference at
      // 30 degrees, the pointer at 75 and a total of 40, the step is 5 and the total becomes 45.
      step = s.RotateAngle - s.RotateRefAngle - s.RotateTotal;
      InfoPromptSet(PromptRotateDraggingRef);
      break;
    // The given angle is a total from the start, not an addition: -90 after a drag of -80 turns by
    // -10 more.
    case 6: step = point[0] / 180.0f * Pi - s.RotateTotal; break;
    default: return 1;
  }
  const float* c = s.RotateCentre;
  // A refused step keeps the total the objects show.
  if (TransformStepApply(view, t.RotateMode != 6, [&](ObjectRecord& r) { TurnRecord(r, c, step, 1.0f, false); })) {
    s.RotateTotal += step;
    AngleShow();
  }
  return AfterStep(message, 6, view);
}

int TrackRotateFix(int show_start, UINT message, float point[3], View* view) {
  ToolStateRecord& t = ToolState;
  TransformStateRecord& s = TransformState;
  int result = 1;
  if (!MessageFilter(message, 13, 15, &result) || !point) return result;
  float step = 0, factor = 1;
  switch (t.RotateMode) {
    case 12:
      // The factor starts at 1 because later steps divide by it.
      s.ZoomTotal = 1;
      PanelFieldShow(1, 1.0f, false);
      CentreSet(point, show_start, view);
      t.RotateMode = 13;
      return 1;
    case 13:
      if (NearCentre(point)) return 0;
      s.ZoomRefDistance = std::hypot(point[0] - s.RotateCentre[0], point[1] - s.RotateCentre[1]);
      s.RotateRefAngle = DirectionAngle(point, s.RotateCentre);
      t.RotateMode = 15;
      InfoPromptSet(PromptRotateDragRef);
      [[fallthrough]];
    case 15:
      t.TransformChanged = 1;
      if (message == WM_LBUTTONDOWN) ++TransformPressCount;
      // The second test keeps the division below from a zero reference distance.
      if (NearCentre(point) || std::fabs(s.ZoomRefDistance) < Epsilon) return 0;
      s.ZoomDistance = std::hypot(point[0] - s.RotateCentre[0], point[1] - s.RotateCentre[1]);
      // The factor is incremental like the angle. A reference distance of 20, a current distance
      // of 30 and a total of 1.2 give 1.25, which brings the total to 1.5.
      factor = s.ZoomDistance / s.ZoomRefDistance / s.ZoomTotal;
      s.RotateAngle = DirectionAngle(point, s.RotateCentre);
      step = s.RotateAngle - s.RotateRefAngle - s.RotateTotal;
      InfoPromptSet(PromptRotateDraggingRef);
      break;
    case 16:
      step = point[0] / 180.0f * Pi - s.RotateTotal;
      // A given total factor of 2 after a drag to 1.6 scales by 1.25.
      factor = point[1] / s.ZoomTotal;
      break;
    default: return 1;
  }
  const float* c = s.RotateCentre;
  if (TransformStepApply(view, t.RotateMode != 16, [&](ObjectRecord& r) { TurnRecord(r, c, step, factor, true); })) {
    s.ZoomTotal *= factor;
    PanelFieldShow(1, s.ZoomTotal, false);
    s.RotateTotal += step;
    AngleShow();
  }
  return AfterStep(message, 16, view);
}
