// Regular rings from one drawn side: the geometry, the dotted preview, the build of all ring atoms
// and bonds in one completion, the aromatic circle and the hand-over to the join mode.
#include "canvas/ring_tool.h"
#include <cmath>
#include <vector>
#include "canvas/atom_bond_tool.h"
#include "canvas/canvas_context.h"
#include "core/own_button_ids.h"
#include "canvas/autochem_placement.h"
#include "canvas/active_objects.h"
#include "canvas/screen_regions.h"
#include "canvas/join_molecules.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/record_init.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "render/circles_curves.h"
#include "render/object_renderer.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "core/cursors.h"
#include "core/message_ids.h"
#include "core/messages.h"

uint16_t RingJoinPlacing = 0;
void (*RingJoinTrack)(int draw, int code, LPARAM lparam, float point[3], View* view, const RECT* client,
                      uint16_t atom) = TrackJoinMolecules;

namespace {

enum : uint16_t { ToolBond = 11, ToolAromaticCircle = 14 };
enum { ButtonJoin = 33 };
enum { RingSizeMin = 3, RingSizeMax = 32, WaitCursorRing = 12, AromaticRingLimit = 8, RingAtomSlots = 7 };
enum { AutoAngleFlag = 2, CompassTrigonal = 2, JoinOrientFromAny = 3, JoinSecondPair = 4, JoinPrepared = -2 };
constexpr float MinHalfSide = 1e-6f;
// The far atom of a fused bond may lie this far (mm) off the ring's plane without a word.
constexpr float PlaneTolerance = 0.01f;

ToolStateRecord& T() { return ToolState; }

void Draw(uint16_t index, int mode) {
  HDC dc = CanvasFeedbackDc();
  if (dc) DrawObject(dc, index, &CanvasView, mode);
}

// The regular n-gon whose first side runs from A to W, lying on the (-dy, dx) side of A->W.
struct RingGeometry {
  bool Ok;
  float Cx, Cy, R;
  float ThetaA, Step;   // direction of A seen from the centre; angle between vertices
};

RingGeometry RingGeometryFor(float ax, float ay, float wx, float wy, int n) {
  RingGeometry g = {};
  const float hx = (wx - ax) / 2, hy = (wy - ay) / 2;
  const float h = std::sqrt(hx * hx + hy * hy);
  if (!(h >= MinHalfSide) || !std::isfinite(h)) return g;
  const float t = h / std::tan(ModelPi / n);
  g.Cx = ax + hx - t * hy / h;
  g.Cy = ay + hy + t * hx / h;
  g.R = std::sqrt(t * t + h * h);
  g.Step = FullTurn / n;
  g.ThetaA = (float)std::atan2(ay - g.Cy, ax - g.Cx);
  g.Ok = std::isfinite(g.Cx) && std::isfinite(g.Cy) && std::isfinite(g.R);
  return g;
}

// Vertex k of the ring (0 = A, 1 = W, ...).
void RingVertex(const RingGeometry& g, int k, float* x, float* y) {
  const float a = g.ThetaA + k * g.Step;
  *x = g.Cx + g.R * std::cos(a);
  *y = g.Cy + g.R * std::sin(a);
}

// Records the ring build needs at most: n - 1 atoms, n bonds and the aromatic circle; false
// (after message 933) when the drawing's record limit cannot take them.
bool RoomForRing(int n) { return ObjBufRoomFor((uint32_t)(2 * n)) != 0; }

uint16_t AromaticCircleAdd(const std::vector<uint16_t>& ring) {
  ToolStateRecord& t = T();
  const uint16_t index = t.ConstructionIndex;
  t.CurrentTool = ToolAromaticCircle;
  t.ConstructionStep = 3;
  ObjectRecordStart(index);
  for (int i = 0; i < RingAtomSlots; ++i) RecWrite(index).Aromatic.RingAtoms[i] = i < (int)ring.size() ? ring[i] : 0;
  Draw(index, DrawNormal);
  ++t.ConstructionIndex;
  ++ObjectBuffer.Count;
  FDirtySet(1);
  SnapshotFree(StreamUndo);
  t.ConstructionStep = 1;
  t.CurrentTool = ToolBond;
  ElementRegions(index, &CanvasView);
  return index;
}

// The new ring's atoms and bonds are taken off the screen and marked, and the join mode places it.
void JoinHandOver(const std::vector<uint16_t>& atoms, const std::vector<uint16_t>& bonds, uint16_t circle,
                  const float w[3]) {
  ToolStateRecord& t = T();
  for (uint16_t i : atoms) {
    Draw(i, DrawErase);
    RecFlags(i) |= FlagActive;
  }
  for (uint16_t i : bonds) {
    Draw(i, DrawErase);
    RecFlags(i) |= FlagActive;
  }
  if (circle && circle == ObjectBuffer.Count) Draw(circle, DrawErase);
  JoinAtoms.source1 = JoinAtoms.target1 = atoms[0];
  if (RingAttachKind == 1) {
    t.JoinMode = JoinPrepared;
    const bool no_compass = t.CompassType == 0;
    if (no_compass)
      t.CompassType = CompassTrigonal;
    else
      ShortcutClick(ButtonJoin);
    RingJoinPlacing = 1;
    RingJoinTrack(1, JoinOrientFromAny, 0, nullptr, &CanvasView, &CanvasClientRect, atoms[0]);
    if (no_compass) {
      ShortcutClick(ButtonJoin);
      t.CompassType = 0;
    }
  } else {
    JoinAtoms.source2 = JoinAtoms.target2 = atoms[1];
    t.JoinMode = JoinSecondPair;
    ActiveObjectsDraw(DrawXor, 0);
    float point[3] = {w[0], w[1], w[2]};
    RingJoinTrack(1, WM_RBUTTONDOWN, (LPARAM)LastPointerPos, point, &CanvasView, &CanvasClientRect, atoms[1]);
  }
  AutoChemSnap(nullptr, t.ConstructionIndex, 3, &CanvasView);
}

}  // namespace

void PolygonPreviewDraw() {
  const ToolStateRecord& t = T();
  const int n = t.RingSize;
  if (n < RingSizeMin || n > RingSizeMax || !ObjectBuffer.Records) return;
  const ObjectRecord& b = Rec(t.ConstructionIndex);
  if (b.Type != ObjBond) return;
  if (b.Bond.StartX == 0 && b.Bond.StartY == 0 && b.Bond.EndX == 0 && b.Bond.EndY == 0) return;
  const uint16_t a = b.Bond.Atom1;
  if (!a || a > ObjectBuffer.Count || Rec(a).Type != ObjAtom) return;
  const float ax = Rec(a).Atom.OriginX, ay = Rec(a).Atom.OriginY;
  const float wx = b.Bond.EndX, wy = b.Bond.EndY;
  const RingGeometry g = RingGeometryFor(ax, ay, wx, wy, n);
  if (!g.Ok) return;
  HDC dc = CanvasFeedbackDc();
  if (!dc) return;
  const View* v = &CanvasView;
  HPEN dotted = CreatePen(PS_DOT, 1, RealizedColors.XorColor);
  const int old_bk = SetBkMode(dc, TRANSPARENT);
  const int old_rop = SetROP2(dc, R2_XORPEN);
  HGDIOBJ old_pen = SelectObject(dc, dotted);
  // The side A-W is the rubber bond itself: from W round to A.
  MoveToEx(dc, ViewDeviceX(v, wx), ViewDeviceY(v, wy), nullptr);
  for (int k = 2; k < n; ++k) {
    float x, y;
    RingVertex(g, k, &x, &y);
    LineTo(dc, ViewDeviceX(v, x), ViewDeviceY(v, y));
  }
  LineTo(dc, ViewDeviceX(v, ax), ViewDeviceY(v, ay));
  HPEN solid = nullptr;
  if (t.AromaticCircleOption && n < AromaticRingLimit) {
    solid = CreatePen(PS_SOLID, 1, RealizedColors.XorColor);
    SelectObject(dc, solid);
    const float mx = (ax + wx) / 2 - g.Cx, my = (ay + wy) / 2 - g.Cy;
    DrawCircleApprox(PointMm{g.Cx, g.Cy}, std::sqrt(mx * mx + my * my) * BondParameters.AromCircle / 100);
  }
  SelectObject(dc, old_pen);
  SetROP2(dc, old_rop);
  SetBkMode(dc, old_bk);
  DeleteObject(dotted);
  if (solid) DeleteObject(solid);
}

void RingBuild(UINT message, const float point[3]) {
  ToolStateRecord& t = T();
  const int n = t.RingSize;
  if (n < RingSizeMin || n > RingSizeMax || !RoomForRing(n)) return;
  const uint16_t a = Rec(t.ConstructionIndex).Bond.Atom1;
  const float ax = Rec(a).Atom.OriginX, ay = Rec(a).Atom.OriginY, plane_z = Rec(a).Atom.Z;
  const bool on_atom = t.HitType == ObjAtom;
  const uint16_t e = on_atom ? t.HitIndex : 0;
  float w[3] = {point[0], point[1], plane_z};
  if (on_atom) {
    w[0] = Rec(e).Atom.OriginX;
    w[1] = Rec(e).Atom.OriginY;
  } else if (t.HitIndex == 0) {
    // A free end: the side is as long in the plane as the pointer's point is from A in space.
    const float dx = w[0] - ax, dy = w[1] - ay, dz = point[2] - plane_z;
    const float d2 = std::sqrt(dx * dx + dy * dy), d3 = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d2 > 0.0f) {
      w[0] = ax + dx * d3 / d2;
      w[1] = ay + dy * d3 / d2;
    }
  }
  const RingGeometry g = RingGeometryFor(ax, ay, w[0], w[1], n);
  if (!g.Ok) {
    // A side without length (as an atom stacked on the start atom gives) builds no ring.
    BondConstructionClose();
    return;
  }
  const bool wait = n > WaitCursorRing;
  HCURSOR previous = wait ? CursorSwitch(WaitCursor) : nullptr;
  RecWrite(a).Atom.AromaticFlag = (uint8_t)t.AromaticCircleOption;
  const bool aromatic = t.AromaticCircleOption != 0;
  std::vector<uint16_t> atoms{a}, bonds;
  atoms.reserve(n);
  bonds.reserve(n);
  int sides = n - 1;
  uint16_t previous_atom = a;
  bool join = true;
  if (on_atom) {
    if (!IsBond(a, e)) {
      // First the bond A-E, then the ring is fused onto it.
      const uint16_t cared[2] = {BondDoubleCare(a), BondDoubleCare(e)};
      RecWrite(t.ConstructionIndex).Bond.Atom2 = e;
      const uint16_t bond = BondCommit();
      for (uint16_t c : cared)
        if (c) Draw(c, DrawNormal);
      ObjectCopy(bond, t.ConstructionIndex);
      RecWrite(t.ConstructionIndex).Bond.Atom2 = 0;
    }
    RingAttachKind = 2;
    if (!(t.AutoChemFlags & AutoAngleFlag)) {
      join = false;
      if (std::fabs(Rec(e).Atom.Z - plane_z) > PlaneTolerance) MsgBoxId(GetFocus(), TitleStringId, MsgRingFusion3D);
    }
    RecWrite(e).Atom.Z = plane_z;
    const uint16_t fused = (uint16_t)IsBond(a, e);
    BondTurnTo(fused, a, e, true);
    atoms.push_back(e);
    bonds.push_back(fused);
    --sides;
    previous_atom = e;
    t.HitIndex = 0;
    t.HitType = 0;
    BondRecordRestart(e);
  }
  for (int k = on_atom ? 2 : 1; sides > 0; ++k, --sides) {
    float v[3] = {w[0], w[1], plane_z};
    if (k > 1) RingVertex(g, k, &v[0], &v[1]);
    const uint16_t cared = BondDoubleCare(previous_atom);
    const uint16_t atom = BondEndAtomNew(v, plane_z);
    const uint16_t bond = BondCommit();
    if (cared) Draw(cared, DrawNormal);
    AutoChemResult = 0;
    atoms.push_back(atom);
    bonds.push_back(bond);
    BondRecordRestart(atom);
    previous_atom = atom;
  }
  // Closing the ring: the last side ends on the first atom.
  t.HitIndex = a;
  t.HitType = ObjAtom;
  if (!SystemParameters.Keep_PolyMode) {
    RingRelease(t.RingButton);
    t.RingButton = -1;
  }
  t.RingSize = 0;
  RecWrite(t.ConstructionIndex).Bond.Atom2 = a;
  const uint16_t cared[2] = {BondDoubleCare(previous_atom), BondDoubleCare(a)};
  bonds.push_back(BondCommit());
  for (uint16_t c : cared)
    if (c) Draw(c, DrawNormal);
  if (SystemParameters.Keep_PolyMode && t.RingSizeChosen) t.RingSize = t.RingSizeChosen;
  if (wait) CursorSwitch(previous);
  CursorSwitch(nullptr);
  uint16_t circle = 0;
  if (aromatic && atoms.size() < AromaticRingLimit) circle = AromaticCircleAdd(atoms);
  RecWrite(t.ConstructionIndex) = ObjectRecord{};
  BondRecordRestart(a);
  if (message == WM_LBUTTONUP || t.RingSize) {
    t.ConstructionStep = 1;
    t.Constructing = 0;
    AutoChemSnap(nullptr, t.ConstructionIndex, 3, &CanvasView);
  }
  if (RingAttachKind == 1 || (RingAttachKind == 2 && join)) JoinHandOver(atoms, bonds, circle, w);
}
