// Plane alignment.
#include "canvas/plane_align.h"
#include <cmath>
#include <vector>
#include "canvas/active_objects.h"
#include "canvas/activation.h"
#include "canvas/canvas_context.h"
#include "canvas/transforms.h"
#include "core/app_state.h"
#include "core/diagnostics.h"
#include "core/messages.h"
#include "core/tool_state.h"
#include "core/prompt_ids.h"
#include "files/document_state.h"
#include "model/fragments.h"
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/record_finite.h"
#include "render/object_renderer.h"
#include "render/primitives.h"
#include "render/view.h"

// Turns the marked molecule about a line of constant height, click by click, and keeps the state
// between clicks in PlaneAlign and ToolState.PlaneMode. A press is resolved to an atom, and its
// FlagActive mark and the step decide between starting on another molecule, going back to one axis
// point and turning. From the first choice on the molecule stands on screen in XOR, so each path
// pairs a draw that takes it off with one that puts it back. The guide line is the drawing's last
// record, and its steps are skipped when that record is no marker.
PlaneAlignRecord PlaneAlign = {};

namespace {

enum { DrawEraseMode = 1, DrawNormalMode = 2, DrawXorMode = 7 };

PlaneAlignRecord& A() { return PlaneAlign; }

// The guide line of the current axis: the temporary marker the mode appended as the last record.
ObjectRecord* Marker() {
  if (!ObjectBuffer.Count || Rec(ObjectBuffer.Count).Type != ObjMarker) return nullptr;
  return &RecWrite(ObjectBuffer.Count);
}

void MarkerDraw(int mode, const View* view) {
  HDC dc = CanvasFeedbackDc();
  if (dc && Marker()) DrawObject(dc, ObjectBuffer.Count, view, mode);
}

void MarkerHide() {
  if (ObjectRecord* m = Marker()) m->Marker.MarkerFlag = 0;
}

void RedrawRestart() {
  BackgroundRedrawIndex = ObjectBuffer.Count;
  RegionBitsValidTo = 0;
}

void AtomPosition(uint16_t atom, float out[3]) {
  const ObjectRecord& r = Rec(atom);
  out[0] = r.Atom.OriginX;
  out[1] = r.Atom.OriginY;
  out[2] = r.Atom.Z;
}

// The atom becomes the one axis point; no guide line until there is an axis.
void AxisPointTake(uint16_t atom) {
  // PrevAtom keeps its old value here: step 2 does not read it, and TurnInto sets it before step 3
  // does.
  PlaneAlignRecord& a = A();
  AtomPosition(atom, a.AxisEnd);
  ToolState.PlaneMode = 2;
  InfoLineMessage(PromptPlaneNext);
  a.LastAtom = atom;
  MarkerHide();
}

void FirstChoose(uint16_t atom) {
  FragmentMark(atom, FragmentWithGroups, 1, 0);
  ActiveObjectsDraw(DrawEraseMode, 0);
  ActiveObjectsDraw(DrawXorMode, 0);
  AxisPointTake(atom);
}

void Restart(uint16_t atom, const View* view) {
  ActiveObjectsDraw(DrawXorMode, DrawNormalMode);
  MarksClear();
  RedrawRestart();
  // The guide line is erased before FirstChoose, which ends by clearing its MarkerFlag.
  MarkerDraw(DrawEraseMode, view);
  FirstChoose(atom);
}

void Rechoose(uint16_t atom, const View* view) {
  ActiveObjectsDraw(DrawXorMode, 0);
  RedrawRestart();
  MarkerDraw(DrawEraseMode, view);
  ActiveObjectsDraw(DrawXorMode, 0);
  AxisPointTake(atom);
}

void TurnInto(uint16_t atom, const View* view) {
  PlaneAlignRecord& a = A();
  // Only the marked atoms turn: they are kept as the first step reaches them.
  RecordsChange change(RecordsChange::Some);
  float p[3];
  AtomPosition(atom, p);
  const float z = a.AxisEnd[2];
  const int n = PlaneTurnSteps(p, z, a.AxisStart, a.AxisEnd, ObjectBuffer.Count);
  // With no steps the loop below never runs, so the molecule and the guide line are taken off
  // here; the draws at the end then put both back.
  if (n == 0) {
    ActiveObjectsDraw(DrawXorMode, 0);
    MarkerDraw(DrawEraseMode, view);
  }
  // The atoms that turn, each taken once, before the first step: every step turns what was taken.
  std::vector<ObjectRecord*> turning;
  for (int i = 1; n && i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (IsLive(r) && r.Type == ObjAtom && (r.ObjectFlags & FlagActive)) turning.push_back(&change.Alter((uint16_t)i));
  }
  float h = p[2];
  for (int k = 1; k <= n; ++k) {
    ActiveObjectsDraw(DrawXorMode, 0);
    if (k == 1) MarkerDraw(DrawEraseMode, view);
    // The height goes in equal parts, and the last step uses z itself so that no rounding remains.
    // From 3 to 0 in three steps gives 2, 1, 0.
    const float next = k == n ? z : h + (z - h) * (float)k / (float)n;
    // Both points keep the clicked atom's starting x and y. With the axis each spans a plane, and
    // the step carries the atoms from one tilt to the next; at height z the plane is level.
    const float from[3] = {p[0], p[1], h};
    const float to[3] = {p[0], p[1], next};
    for (ObjectRecord* turned : turning) {
      ObjectRecord& r = *turned;
      float q[3] = {r.Atom.OriginX, r.Atom.OriginY, r.Atom.Z};
      PointFrameMap(q, a.AxisStart, a.AxisEnd, to, a.AxisStart, a.AxisEnd, from);
      r.Atom.OriginX = q[0];
      r.Atom.OriginY = q[1];
      r.Atom.Z = q[2];
    }
    h = next;
    AtomZRange(0);
    // The last step leaves the molecule off the screen, since the XOR draw after the loop puts it
    // back. Another draw here would cancel that one.
    if (k < n) {
      ActiveObjectsDraw(DrawXorMode, 0);
      DelayMs(3);
    }
  }
  if (!change.Holds()) {
    // A turn whose result would not be finite is taken back: the molecule and its axis stay.
    AtomZRange(0);
    MarkerDraw(DrawNormalMode, view);
    ActiveObjectsDraw(DrawXorMode, 0);
    CoordinatesRefused();
    return;
  }
  // The order matters: the old axis end becomes the start before it is overwritten, and the atom's
  // position is read again because the turn has moved it.
  a.PrevAtom = a.LastAtom;
  a.LastAtom = atom;
  for (int k = 0; k < 3; ++k) a.AxisStart[k] = a.AxisEnd[k];
  AtomPosition(atom, a.AxisEnd);
  if (ObjectRecord* m = Marker()) {
    m->Marker.P1X = a.AxisStart[0];
    m->Marker.P1Y = a.AxisStart[1];
    m->Marker.P2X = a.AxisEnd[0];
    m->Marker.P2Y = a.AxisEnd[1];
    m->Marker.MarkerFlag = 1;
    MarkerDraw(DrawNormalMode, view);
  }
  AtomZRange(0);
  ActiveObjectsDraw(DrawXorMode, 0);
  RegionBitsValidTo = 0;
  ToolState.PlaneMode = 3;
  if (n >= 1) FDirtySet(1);
}

}  // namespace

// The step count grows with the sine of the tilt, height / r, and shrinks with the number of
// objects. Height 3 at 4 beside the axis gives r = 5; with 10 objects that is 100 * 3 / 50 + 1 = 7
// steps. As r is never less than the height, a large drawing turns in a single step.
int PlaneTurnSteps(const float p[3], float z, const float start[3], const float end[3], int count) {
  const float height = std::fabs(p[2] - z);
  if (height < 1e-6f) return 0;
  const SegmentMm axis = {start[0], start[1], end[0], end[1]};
  const SegmentMm normal = {p[0], p[1], p[0] + (end[1] - start[1]), p[1] - (end[0] - start[0])};
  PointMm foot;
  if (!LineIntersectAhead(axis, normal, &foot)) return 1;
  const float fx = p[0] - foot.X, fy = p[1] - foot.Y, fz = p[2] - z;
  const float r = std::sqrt(fx * fx + fy * fy + fz * fz);
  if (count < 1) count = 1;
  return (int)(100.0f * height / (r * (float)count)) + 1;
}

void PlaneAlignMode(int step, UINT message, float point[3], View* view) {
  PlaneAlignRecord& a = A();
  if (message == WM_MOUSEMOVE) {
    InfoLineMessage(step == 1 ? PromptPlaneFirst : PromptPlaneNext);
    return;
  }
  if (message != WM_LBUTTONDOWN) return;
  HitRectSet(point, HitTolerance);
  const uint16_t atom = ActivateByMouse(CanvasFeedbackDc(), 0, 0, 0, ObjAtom);
  if (!atom || Rec(atom).Type != ObjAtom) return;
  const bool other_molecule = !(Rec(atom).ObjectFlags & FlagActive);
  switch (step) {
    case 1: FirstChoose(atom); break;
    case 2:
      if (other_molecule) {
        Restart(atom, view);
      } else if (atom == a.LastAtom) {
        Rechoose(atom, view);
      } else {
        const float* e = a.AxisEnd;
        const ObjectRecord& r = Rec(atom);
        // One axis point leaves the direction open, so the axis is laid at right angles to the
        // line towards the clicked atom. From (0, 0) to an atom at (3, 4) the start becomes (4,
        // -3), and 3 * 4 - 4 * 3 = 0.
        a.AxisStart[0] = e[0] + (r.Atom.OriginY - e[1]);
        a.AxisStart[1] = e[1] + (e[0] - r.Atom.OriginX);
        a.AxisStart[2] = e[2];
        TurnInto(atom, view);
      }
      break;
    // An atom that already defines the axis cannot be turned about it, so clicking either one
    // makes it the single axis point again.
    case 3:
      if (other_molecule) Restart(atom, view);
      else if (atom == a.LastAtom || atom == a.PrevAtom) Rechoose(atom, view);
      else TurnInto(atom, view);
      break;
    default: break;
  }
}
