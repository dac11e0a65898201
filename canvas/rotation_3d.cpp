// The 3D rotation modes and the rotation about a bond.
#include "canvas/rotation_3d.h"
#include <cmath>
#include <vector>
#include "canvas/active_objects.h"
#include "canvas/activation.h"
#include "canvas/canvas_context.h"
#include "canvas/transforms.h"
#include "core/app_state.h"
#include "core/cursors.h"
#include "core/messages.h"
#include "core/own_button_ids.h"
#include "core/tool_state.h"
#include "core/prompt_ids.h"
#include "files/document_state.h"
#include "model/fragments.h"
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/object_moves.h"
#include "model/parameter_sets.h"
#include "model/record_finite.h"
#include "model/ring_search.h"
#include "render/primitives.h"
#include "render/view.h"

// Turns marked objects by mouse, either freely or locked to one axis about their centroid, or
// about a picked bond. A press picks an object, marks the part to turn and switches it to XOR
// feedback. A move works out a turn, passes it through AngleSnap except in free space turning, and
// rotates the marked records inside a RecordsChange. If the result does not hold, the saved drag
// state is put back. A release draws the objects normally, clears the marks and sets the dirty
// flag if a move was applied. Both kinds share RotationDrag, so a move does nothing until a press
// has set DragActive or BondActive.
RotationDragRecord RotationDrag = {};
// Lives outside RotationDrag, so a refused move has to restore it separately from the drag record.
float AxisLockAngle = 0.0f;

namespace {

enum {
  DrawEraseMode = 1, DrawNormalMode = 2, DrawXorMode = 7,
};
enum : uint16_t { FragmentChemical = FragmentWithGroups, FragmentWhole = FragmentWithGroups | FragmentGroupsAllTypes };
// Turns below this many radians are skipped without advancing the reference point, so slow pointer
// travel adds up until it counts.
constexpr float Tiny = 1e-6f;
constexpr float Turn = 6.283186f;
const char DegreeUnit[] = "\xB0   ";

RotationDragRecord& D() { return RotationDrag; }
bool Key(int vk) { return CanvasKeyHeld(vk); }
bool ButtonDown() { return Key(VK_LBUTTON) || Key(VK_RBUTTON); }
bool ZRotation() { return Key('Z') || ToolState.RotateZMode; }

void AngleShow(double degrees) { InfoLineValue((float)(degrees + 0.005), DegreeUnit, "%.1f%s", 1); }

void RedrawRestart() {
  RegionBitsValidTo = 0;
  BackgroundRedrawIndex = ObjectBuffer.Count;
}

bool Marked(const ObjectRecord& r) { return IsLive(r) && (r.ObjectFlags & FlagActive); }

// The records a turn's step took, kept between the steps of a drag for their room.
std::vector<ObjectRecord*>& Taken() {
  // The pointers come from one step's RecordsChange and are meaningful only during that step; the
  // next step clears the list before filling it.
  static std::vector<ObjectRecord*> taken;
  return taken;
}

// Bonds at a marked atom are laid out afresh when next drawn. The turn takes the bonds it marks
// and the marked records, which it turns next: the marked records, as the change handed them out,
// are the list taken.
void BondsAtMarkedAtomsRecompute(RecordsChange* change, std::vector<ObjectRecord*>* taken) {
  taken->clear();
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    // Alter is asked for a record before anything writes to it, so that the change can take the
    // write back if the step is refused.
    ObjectRecord* marked = Marked(r) ? &change->Alter((uint16_t)i) : nullptr;
    if (marked) taken->push_back(marked);
    if (r.Type != ObjBond) continue;
    // A bond with only one end marked is flagged but not added to the list: it is laid out again
    // from its atoms, not rotated itself. One marked end is enough, hence the break.
    for (uint16_t a : {r.Bond.Atom1, r.Bond.Atom2})
      if (a >= 1 && a <= ObjectBuffer.Count && (Rec(a).ObjectFlags & FlagActive)) {
        (marked ? *marked : change->Alter((uint16_t)i)).Bond.Recompute = 1;
        break;
      }
  }
}

void PressFree(UINT message, float point[3]) {
  RotationDragRecord& d = D();
  ToolStateRecord& t = ToolState;
  InfoLineMessage(PromptRotateTurn);
  RotateCursorSet(message);
  HitRectSet(point, HitTolerance);
  // Cleared before the pick, so a press that hits nothing or finds no centroid leaves the
  // following moves without effect.
  d.DragActive = 0;
  const uint16_t hit = ActivateByMouse(CanvasFeedbackDc(), 0, 0, 0, 0);
  d.PickedIndex = hit;
  if (!hit) {
    if (message == WM_RBUTTONDOWN) {
      if (t.RotateZMode) t.RotateZMode = 3;
      ShortcutClick(ShortcutRotate3D);
    }
    return;
  }
  for (int k = 0; k < 3; ++k) d.PrevPoint[k] = point[k];
  FragmentMark(hit, ZRotation() ? FragmentWhole : FragmentChemical, 1, 0);
  AtomZRange(0);
  // From here on the objects stand in XOR on the screen, which the first XOR draw of a move relies
  // on to remove them.
  ActiveObjectsDraw(DrawEraseMode, DrawXorMode);
  if (!ObjectsCentroid(d.Centre, MoveFilterActive)) return;
  // Radians per mm of pointer travel times the zoom, which the move divides out again. Taken from
  // the zoom rather than from the view's pixels over the calibration, which may be 0 (the
  // display's own figures).
  const float zoom = CanvasView.Zoom > 0.0f ? CanvasView.Zoom : 1.0f;
  d.FactorX = d.FactorY = zoom * RotationFactor * RotationDegree;
  d.LockIncrement = d.ZAngle = AxisLockAngle = 0.0f;
  if (ZRotation()) AngleShow(0.0);
  d.DragActive = 1;
  d.HoldCount = 0;
  d.LastSnap = 99999.0f;
  d.Changed = 0;
}

void MoveFree(float point[3]) {
  RotationDragRecord& d = D();
  // Copied before AngleSnap runs, so a refused move also gets back the hold count, the last snap
  // and the previous pointer position.
  const RotationDragRecord before = d;
  const float lock_before = AxisLockAngle;
  if (!ButtonDown()) {
    InfoLineMessage(Key('X') ? PromptRotateAboutX : Key('Y') ? PromptRotateAboutY : PromptRotateChoose);
    return;
  }
  if (!d.DragActive) return;
  InfoLineMessage(PromptRotateTurn);
  const bool z = ZRotation();
  float turn;
  float centre[3] = {d.Centre[0], d.Centre[1], d.Centre[2]};
  float axis_point[3];
  if (z) {
    double step = Angle2D(d.PrevPoint[0], d.PrevPoint[1], d.Centre[0], d.Centre[1], point[0], point[1]);
    // Crossing the direction where atan2 jumps must not count as nearly a whole turn.
    if (step > ModelPi) step -= Turn;
    else if (step < -ModelPi) step += Turn;
    if (std::fabs(step) < Tiny) return;
    float new_angle = (float)(d.ZAngle + step);
    // An ignored move returns before PrevPoint is advanced, so the next move measures the whole
    // travel since the last applied one.
    if (!AngleSnap(d.ZAngle, &new_angle)) return;
    // Taken before the wrapping below, which changes only the accumulated and displayed angle,
    // never the amount turned.
    turn = new_angle - d.ZAngle;
    if (std::fabs(turn) < Tiny) return;
    // The sense follows the sign of the angle as it leaves or crosses zero: going from 5 back to
    // -5 degrees shows -5, not 355, and going from 350 to 370 shows 10.
    if (new_angle > 0.0f && d.ZAngle <= Tiny) d.ZSense = 1;
    if (new_angle < 0.0f && d.ZAngle >= -Tiny) d.ZSense = 0;
    while (new_angle > Turn) new_angle -= Turn;
    while (new_angle < -Turn) new_angle += Turn;
    if (d.ZSense == 1 && new_angle < 0.0f) new_angle += Turn;
    if (d.ZSense == 0 && new_angle > 0.0f) new_angle -= Turn;
    d.ZAngle = new_angle;
    AngleShow(new_angle / RotationDegree);
    // The axis is given by two points, (cx, cy, 0) and (cx, cy, 1), so it stands upright on the
    // drawing plane.
    centre[2] = 0.0f;
    axis_point[0] = d.Centre[0];
    axis_point[1] = d.Centre[1];
    axis_point[2] = 1.0f;
  } else {
    float dx = point[0] - d.PrevPoint[0], dy = point[1] - d.PrevPoint[1];
    const bool lock_x = Key('X'), lock_y = Key('Y');
    // Dropping dx leaves an axis offset of (dy, 0), parallel to x; dropping dy leaves (0, -dx),
    // parallel to y.
    if (lock_x) dx = 0.0f;
    if (lock_y) dy = 0.0f;
    if (lock_x || lock_y) InfoLineMessage(lock_x ? PromptRotateAboutX : PromptRotateAboutY);
    // The axis lies in the plane through the centre, at right angles to the pointer travel: travel
    // (3, 0) gives the offset (0, -3). Its direction already carries the sense of the turn, so the
    // angle below is a plain length.
    axis_point[0] = d.Centre[0] + dy;
    axis_point[1] = d.Centre[1] - dx;
    axis_point[2] = d.Centre[2];
    const float zoom = CanvasView.Zoom > 0.0f ? CanvasView.Zoom : 1.0f;
    const float angle = std::sqrt((dx * d.FactorX) * (dx * d.FactorX) + (dy * d.FactorY) * (dy * d.FactorY)) / zoom;
    if (lock_x || lock_y) {
      // The axis flips with the travel, but the accumulated angle needs a sign of its own. With X
      // held and dy = 2, s is positive, the accumulated angle falls by the angle, and old minus
      // new gives a positive turn again. Swapping the two differences would turn the objects
      // against the pointer.
      const float s = dy - dx;
      d.LockIncrement = s < 0.0f ? angle : -angle;
      float new_angle = AxisLockAngle + d.LockIncrement;
      if (!AngleSnap(AxisLockAngle, &new_angle)) return;
      turn = s < 0.0f ? new_angle - AxisLockAngle : AxisLockAngle - new_angle;
      AngleShow(AngleToDegrees(new_angle));
      AxisLockAngle = new_angle;
      if (AxisLockAngle < -Turn) AxisLockAngle += Turn;
      else if (AxisLockAngle > Turn) AxisLockAngle -= Turn;
      d.LockIncrement = 0.0f;
    } else {
      turn = angle;
    }
  }
  if (std::fabs(turn) < Tiny) return;
  d.PrevPoint[0] = point[0];
  d.PrevPoint[1] = point[1];
  RecordsChange change(RecordsChange::Some);
  // Removes the XOR image at the old coordinates, so it has to come before any record is changed.
  ActiveObjectsDraw(DrawXorMode, 0);
  std::vector<ObjectRecord*>& taken = Taken();
  BondsAtMarkedAtomsRecompute(&change, &taken);
  for (ObjectRecord* r : taken) ObjectRotate(*r, centre, axis_point, turn);
  // A turn within the drawing plane keeps the flat shape, so only turns in space need this.
  if (!z) InsideBondsUpdate(1);
  // A turn whose result would not be finite is taken back, the angles with it.
  const bool held = change.Holds();
  // Runs after Holds, so the range and the XOR image below match the coordinates that remain,
  // whether kept or taken back. The image must return in both cases, because the next move or the
  // release draws it away again.
  AtomZRange(0);
  ActiveObjectsDraw(DrawXorMode, 0);
  if (!held) {
    d = before;
    AxisLockAngle = lock_before;
    CoordinatesRefused();
    return;
  }
  d.Changed = 1;
}

void ReleaseFree(UINT message) {
  RotationDragRecord& d = D();
  // Needs the marks to find the objects, so it comes before MarksClear.
  ActiveObjectsDraw(DrawXorMode, DrawNormalMode);
  MarksClear();
  RedrawRestart();
  InfoLineValue(0.0f, "", "", 0);
  if (d.Changed) FDirtySet(1);
  d.Changed = 0;
  RotateCursorSet(message);
}

// The foot of the perpendicular from point onto the line through a and b: the sign of
// LineIntersectAhead, 0 when the line has no length.
int FootOnLine(const float a[2], const float b[2], const float point[2], PointMm* foot) {
  // The second segment starts at the point and runs at right angles to the line. For a = (0, 0), b
  // = (4, 0) and point (1, 2) it goes to (1, -2) and meets the line at (1, 0).
  const SegmentMm line = {a[0], a[1], b[0], b[1]};
  const SegmentMm normal = {point[0], point[1], point[0] + (b[1] - a[1]), point[1] + (a[0] - b[0])};
  return LineIntersectAhead(line, normal, foot);
}

bool IsBondIndex(uint16_t i) { return i >= 1 && i <= ObjectBuffer.Count && Rec(i).Type == ObjBond; }

void BondPress(UINT message, float point[3]) {
  RotationDragRecord& d = D();
  const bool right = message == WM_RBUTTONDOWN;
  if (Key(right ? VK_LBUTTON : VK_RBUTTON)) {
    // The second button of a drag: the whole fragment turns.
    if (!d.BondActive || !IsBondIndex(d.PickedIndex)) return;
    // The XOR image goes before the marks change; otherwise objects that join or leave the marked
    // set would be left wrongly drawn.
    ActiveObjectsDraw(DrawXorMode, 0);
    if (Rec(d.PickedIndex).Group) {
      FragmentMark(d.PickedIndex, right ? FragmentWhole : FragmentChemical, 0, 0);
    } else {
      uint16_t end = 0;
      FragmentSplitAtBond(d.PickedIndex, &end, 0);
    }
    ActiveObjectsDraw(DrawEraseMode, DrawXorMode);
    return;
  }
  InfoLineMessage(PromptRotateTurn);
  HitRectSet(point, HitTolerance);
  // Every early return below leaves this at 0, so a press on something other than a usable bond
  // turns nothing.
  d.BondActive = 0;
  d.PickedIndex = ActivateByMouse(CanvasFeedbackDc(), 0, 0, 0, 0);
  if (d.PickedIndex) {
    if (!IsBondIndex(d.PickedIndex)) return;
    const ObjectRecord& bond = Rec(d.PickedIndex);
    d.AtomA = bond.Bond.Atom1;
    d.AtomB = bond.Bond.Atom2;
    if (d.AtomA < 1 || d.AtomA > ObjectBuffer.Count || d.AtomB < 1 || d.AtomB > ObjectBuffer.Count) return;
    const ObjectRecord& a = Rec(d.AtomA);
    const ObjectRecord& b = Rec(d.AtomB);
    d.BondEndA[0] = a.Atom.OriginX;
    d.BondEndA[1] = a.Atom.OriginY;
    d.BondEndB[0] = b.Atom.OriginX;
    d.BondEndB[1] = b.Atom.OriginY;
    PointMm foot;
    // The point and the mouse cursor are moved onto the bond, because BondMove takes the angle
    // from the distance to the bond line: distance 0 then matches the starting angle 0.
    if (FootOnLine(d.BondEndA, d.BondEndB, point, &foot)) {
      point[0] = foot.X;
      point[1] = foot.Y;
    }
    InfoLineCoords(point, &CanvasView);
    if (CanvasWindow()) ViewCursorToPoint(CanvasWindow(), &CanvasView, point);
    d.BondAngle = 0.0f;
    AngleShow(0.0);
    if (bond.Group && a.Group != b.Group) {
      FragmentMark(d.PickedIndex, FragmentWhole, 0, 0);
    } else {
      // The left button asks for side -1, the right for side 1. If that side is a single atom, the
      // second call marks the opposite side instead.
      const int side = right ? 1 : -1;
      uint16_t end = 0;
      if (FragmentSplitAtBond(d.PickedIndex, &end, side) == 1 && FragmentSplitAtBond(d.PickedIndex, &end, -side) == 1) {
        MarksClear();   // both sides a single atom: nothing to turn
        return;
      }
    }
    // Stored in the reverse order from the one used for the foot above. The order sets the
    // direction of the line and its normal in FootOnLine, and with it the sign BondMove turns by.
    d.BondEndA[0] = b.Atom.OriginX;
    d.BondEndA[1] = b.Atom.OriginY;
    d.BondEndB[0] = a.Atom.OriginX;
    d.BondEndB[1] = a.Atom.OriginY;
    // The view's pixels per mm over the calibration in both axes is the zoom times the square
    // root of 2; the calibration may be 0 (the display's own figures), so that figure stands.
    d.BondFactor = std::sqrt(2.0f) * RotationFactor * RotationDegree;
    d.BondActive = 1;
  }
  AtomZRange(0);
  ActiveObjectsDraw(DrawEraseMode, DrawXorMode);
  d.BondChanged = 0;
  d.HoldCount = 0;
  d.LastSnap = 99999.0f;
}

void BondMove(float point[3]) {
  RotationDragRecord& d = D();
  if (!ButtonDown()) {
    InfoLineMessage(PromptAxisBond);
    return;
  }
  InfoLineMessage(PromptRotateTurn);
  if (!d.BondActive) return;
  PointMm foot;
  const int ahead = FootOnLine(d.BondEndA, d.BondEndB, point, &foot);
  if (!ahead) return;
  const float fx = point[0] - foot.X, fy = point[1] - foot.Y;
  // This is the whole angle since the press, not a step: the distance from the bond line gives its
  // size, the side its sign. An ignored move therefore loses nothing.
  float new_angle = std::sqrt(fx * fx + fy * fy) * (float)-ahead * d.BondFactor;
  if (!AngleSnap(d.BondAngle, &new_angle)) return;
  const float turn = new_angle - d.BondAngle;
  if (std::fabs(turn) < Tiny) return;
  const RotationDragRecord before = d;
  d.BondAngle = new_angle;
  AngleShow(AngleToDegrees(d.BondAngle));
  RecordsChange change(RecordsChange::Some);
  ActiveObjectsDraw(DrawXorMode, 0);
  std::vector<ObjectRecord*>& taken = Taken();
  BondsAtMarkedAtomsRecompute(&change, &taken);
  const ObjectRecord& a = Rec(d.AtomA);
  const ObjectRecord& b = Rec(d.AtomB);
  // Copied out before the loop, since the bond's own atoms may be among the records being turned.
  const float centre[3] = {a.Atom.OriginX, a.Atom.OriginY, a.Atom.Z};
  const float axis[3] = {b.Atom.OriginX, b.Atom.OriginY, b.Atom.Z};
  // Bonds are left out here: those at marked atoms were flagged for recomputing and follow their
  // atoms.
  for (ObjectRecord* r : taken)
    if (r->Type == ObjAtom || r->Type == ObjAromaticCircle) ObjectRotate(*r, centre, axis, turn);
  InsideBondsUpdate(1);
  const bool held = change.Holds();
  AtomZRange(0);
  ActiveObjectsDraw(DrawXorMode, 0);
  if (!held) {
    d = before;
    CoordinatesRefused();
    return;
  }
  d.BondChanged = 1;
}

void BondRelease(UINT message) {
  RotationDragRecord& d = D();
  const bool left_up = message == WM_LBUTTONUP;
  // BondAngle is kept, so the remaining part goes on turning from the angle reached. The side
  // passed matches the one the still-held button would ask for at a press.
  if (d.BondActive && Key(left_up ? VK_RBUTTON : VK_LBUTTON)) {
    // One button stays: back to its side of the bond.
    ActiveObjectsDraw(DrawXorMode, DrawNormalMode);
    uint16_t end = 0;
    FragmentSplitAtBond(d.PickedIndex, &end, left_up ? 1 : -1);
    ActiveObjectsDraw(DrawEraseMode, DrawXorMode);
    return;
  }
  ActiveObjectsDraw(DrawXorMode, DrawNormalMode);
  MarksClear();
  BackgroundRedrawIndex = ObjectBuffer.Count;
  RegionBitsValidTo = 0;
  if (d.BondChanged) FDirtySet(1);
  d.BondChanged = 0;
  d.BondActive = 0;
}

}  // namespace

void RotateCursorSet(UINT message) {
  const ToolStateRecord& t = ToolState;
  HCURSOR c;
  // The first match wins, and Z comes before X and Y just as it does in MoveFree.
  if (Key('Z') || t.RotateZMode) c = Rot3DzCursor;
  else if (Key(VK_SHIFT) && t.Rotate3DMode) c = Rot3DaCursor;
  else if (Key('X')) c = Rot3DxCursor;
  else if (Key('Y')) c = Rot3DyCursor;
  else c = Rot3DxyCursor;
  if (message == WM_MOUSEMOVE) {
    if (c) CanvasCursor = c;
    return;
  }
  CursorSwitch(c);
}

// Tests the multiples of 15 degrees from -360 to 360 in rising order and takes the first one that
// the move from old_angle to new_angle touches, widened by the tolerance. A move from 13 to 17
// degrees is set to 15; one from 10 to 50 also stops at 15. Angles beyond a whole turn pass
// unsnapped.
int16_t AngleSnap(float old_angle, float* new_angle) {
  RotationDragRecord& d = D();
  if (d.HoldCount > 0) {
    --d.HoldCount;
    return 0;
  }
  const float tolerance = RotationHotSpot * RotationDegree + 1e-6f;
  const float step = 6.2831855f / 24.0f;
  for (int k = 0; k <= 48; ++k) {
    const float g = -6.2831855f + step * (float)k;
    if (g > 6.283187f) break;
    const bool up = old_angle - tolerance < g && g <= *new_angle + tolerance;
    const bool down = *new_angle - tolerance < g && g < old_angle + tolerance;
    if (!up && !down) continue;
    // A multiple just snapped to does not catch again, so after the hold a move from 15 to 17
    // degrees passes unchanged and the pointer can leave it.
    if (g != d.LastSnap) {
      *new_angle = g;
      d.HoldCount = RotationSkips;
      d.LastSnap = g;
    }
    return 1;
  }
  // No multiple was near, so the last one is forgotten and can catch again when the angle comes
  // back to it.
  d.LastSnap = 99999.0f;
  return 1;
}

void RotateByMouse(UINT message, float point[3]) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: PressFree(message, point); break;
    case WM_MOUSEMOVE:
      RotateCursorSet(message);
      MoveFree(point);
      break;
    case WM_LBUTTONUP: case WM_RBUTTONUP: ReleaseFree(message); break;
    default: break;
  }
}

void RotateAboutBond(UINT message, float point[3]) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: RotateCursorSet(message); BondPress(message, point); break;
    case WM_MOUSEMOVE: RotateCursorSet(message); BondMove(point); break;
    case WM_LBUTTONUP: case WM_RBUTTONUP: RotateCursorSet(message); BondRelease(message); break;
    default: break;
  }
}

void RotateMouseDispatch(UINT message, float point[3]) {
  switch (message) {
    case WM_MOUSEMOVE: case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP: break;
    default: return;
  }
  if (Key(VK_SHIFT)) RotateAboutBond(message, point);
  else RotateByMouse(message, point);
}
