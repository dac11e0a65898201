// Drawing atoms and bonds with the mouse, and the end-point snapping of every drawing tool.
#include "canvas/atom_bond_tool.h"
#include "canvas/autochem_placement.h"
#include <cmath>
#include <cstring>
#include "canvas/canvas_context.h"
#include "canvas/graphic_tools.h"
#include "canvas/handle_search.h"
#include "canvas/end_modes.h"
#include "canvas/screen_regions.h"
#include "canvas/transforms.h"
#include "canvas/ring_tool.h"
#include "canvas/grid_ruler.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/record_init.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "render/bond_junctions.h"
#include "model/label_box_cache.h"
#include "render/object_renderer.h"
#include "render/view.h"
#include "core/app_state.h"
#include "core/cursors.h"
#include "core/messages.h"
#include "core/prompt_ids.h"

uint16_t LastStartAtom = 0;
uint16_t RingAttachKind = 0;
uint16_t AutoChemResult = 0;
uint16_t EndPointOnGrid = 0;

namespace {

enum : uint16_t { ToolBond = 11, ToolAtom = 12 };
enum { SignalHandle = 1, SignalGrid = 2 };
// Call-site numbers of the bond redraws, for the renderer's trace.
enum { SiteRelabel = 41, SiteBondCare = 42 };
// In micro mode a new point that falls on an existing one is moved aside by this much (mm).
constexpr float MicroShift = 1e-6f;

ToolStateRecord& T() { return ToolState; }

// Beyond 8 mm the float step exceeds the shift, which would then be lost: at least one step.
float MicroShifted(float x) {
  const float moved = x + MicroShift;
  return moved != x ? moved : std::nextafter(x, HUGE_VALF);
}
HDC Dc() { return CanvasFeedbackDc(); }

void Draw(uint16_t index, int mode) {
  if (Dc()) DrawObject(Dc(), index, &CanvasView, mode);
}

void Changed() {
  FDirtySet(1);
  SnapshotFree(StreamUndo);
}

void CursorAndCoordsTo(const float point[3]) {
  InfoLineCoords(point, &CanvasView);
  ViewCursorToPoint(ShellWindows.Canvas, &CanvasView, point);
}

bool AutoChemOn() { return T().AutoChemFlags != 0; }

int BondCount(uint16_t atom, uint16_t* only_bond) {
  uint16_t it = 0;
  int n = 0;
  for (AtomNextBond(atom, &it); it; AtomNextBond(atom, &it)) {
    ++n;
    *only_bond = it;
  }
  return n;
}

// A start atom left over from an earlier press: unlabelled and without a bond.
bool LoneBlankAtom(uint16_t atom) {
  if (!atom || atom > ObjectBuffer.Count) return false;
  const ObjectRecord& r = Rec(atom);
  uint16_t bond = 0;
  return IsLive(r) && r.Type == ObjAtom && RecLabel(r)[0] == 0 && BondCount(atom, &bond) == 0;
}

// The renderer places the inner line of an asymmetric double or aromatic bond by its neighbours:
// the single such bond of a plain corner atom is erased now and drawn again once the new bond
// is in. Returns the bond erased, 0 when none.
uint16_t DoubleBondCare(uint16_t atom) {
  if (!atom || Rec(atom).Type != ObjAtom || RecLabel(Rec(atom))[0] != 0) return 0;
  uint16_t bond = 0;
  if (BondCount(atom, &bond) != 1) return 0;
  const uint8_t type = Rec(bond).Bond.BondType;
  if (type != BondAsymDouble && type != BondAromatic) return 0;
  Draw(bond, DrawErase);
  return bond;
}

// New atom in the slot under construction at (x, y, z) with the current symbol; the bond record
// moves one slot up first. Returns the atom's index.
uint16_t AtomMake(float x, float y, float z) {
  ToolStateRecord& t = T();
  const uint16_t slot = t.ConstructionIndex;
  ObjectCopy(slot, slot + 1);
  RecWrite(slot) = ObjectRecord{};
  t.CurrentTool = ToolAtom;
  ObjectParamsSet(slot, ParamsNewRecord);
  ObjectRecord& a = RecWrite(slot);
  a.Atom.OriginX = x;
  a.Atom.OriginY = y;
  a.Atom.Z = z;
  // A full text buffer stores an empty label after its message: the atom is then plain carbon.
  a.Atom.LabelOffset = TextBuffer.Used;
  TextBufAppend(t.CurrentAtomText, 0);
  Draw(slot, DrawNormal);
  t.CurrentTool = ToolBond;
  return slot;
}

// The second press on an atom gives it the current symbol.
void AtomRelabel(uint16_t atom) {
  ToolStateRecord& t = T();
  if (Dc()) DrawBonds(SiteRelabel, Dc(), atom, &CanvasView, DrawErase);
  Draw(atom, DrawErase);
  BackgroundRedrawIndex = ObjectBuffer.Count;
  TextBufDelete(atom);
  RecWrite(atom).Atom.LabelOffset = TextBuffer.Used;
  TextBufAppend(t.CurrentAtomText, 0);
  Changed();
  LabelBoxCacheEmpty();
  uint16_t it = 0;
  for (AtomNextBond(atom, &it); it; AtomNextBond(atom, &it)) {
    // The bond ends move to the new label's box before its cells are computed.
    RecWrite(it).Bond.Recompute = 1;
    ElementRegions(it, &CanvasView);
    Draw(it, DrawNormal);
  }
  ElementRegions(atom, &CanvasView);
  Draw(atom, DrawNormal);
  EndPendingModes(PendingConstruction);
  LastStartAtom = 0;
}

// Takes the found handle as the end point (step 2 of the snapping). Returns false when the
// handle does not count (the point may still have moved, as to the end of a curve being drawn).
bool HandleTake(UINT message, float point[3], const float found[3]) {
  ToolStateRecord& t = T();
  const ObjectRecord& r = Rec(t.HitIndex);
  const bool own = t.HitIndex == t.ConstructionIndex;
  const bool curve = r.Type == ObjBezier || r.Type == ObjBezierArrow;
  if (own && t.ToolIsCircle && t.HitHandle == 1) return false;
  if (own && t.ToolIsBezier && t.HitHandle == 1) {
    std::memcpy(point, found, 3 * sizeof(float));
    return false;
  }
  if (!own && curve && t.HitHandle >= 3) return false;
  if (message == WM_LBUTTONUP && IsTransformModeActive() && (r.ObjectFlags & FlagSelected)) return false;
  std::memcpy(point, found, 3 * sizeof(float));
  CursorAndCoordsTo(point);
  return true;
}

}  // namespace

void BondRecordRestart(uint16_t atom) {
  const uint16_t slot = T().ConstructionIndex;
  ObjectRecordStart(slot);
  RecWrite(slot).Bond.Atom1 = atom;
  RecWrite(slot).Bond.Atom2 = 0;
}

uint16_t BondDoubleCare(uint16_t atom) { return DoubleBondCare(atom); }

void BondConstructionClose() {
  EndPendingModes(PendingConstruction);
  T().RubberDrawn = 0;
  InfoLineMessage(InfoClear);
}

uint16_t BondEndAtomNew(const float point[3], float z) {
  ToolStateRecord& t = T();
  ++ObjectBuffer.Count;
  Changed();
  const uint16_t atom = AtomMake(point[0], point[1], z);
  RecWrite(atom + 1).Bond.Atom2 = atom;
  ++t.ConstructionIndex;
  t.ConstructionStep = 1;
  ObjectParamsSet(t.ConstructionIndex, ParamsNewRecord);
  ElementRegions(atom, &CanvasView);
  return atom;
}

uint16_t BondCommit() {
  ToolStateRecord& t = T();
  const uint16_t bond = t.ConstructionIndex;
  ObjectParamsSet(bond, ParamsNewRecord);
  RecWrite(bond).Bond.ChainMark = AutoChemResult ? 1 : 0;
  Draw(bond, DrawNormal);
  ++t.ConstructionIndex;
  ++ObjectBuffer.Count;
  Changed();
  t.ConstructionStep = 1;
  ElementRegions(bond, &CanvasView);
  return bond;
}

void BondTurnTo(uint16_t existing, uint16_t start, uint16_t end, bool keep_type) {
  ToolStateRecord& t = T();
  Draw(existing, DrawErase);
  ObjectRecord& b = RecWrite(existing);
  if (b.Bond.Atom1 != start) {
    std::swap(b.Bond.StartX, b.Bond.EndX);
    std::swap(b.Bond.StartY, b.Bond.EndY);
  }
  b.Bond.Atom1 = start;
  b.Bond.Atom2 = end;
  b.Bond.Recompute = 1;
  const int32_t chosen = t.CurrentBondType;
  if (keep_type) t.CurrentBondType = b.Bond.BondType;
  ObjectParamsSet(existing, ParamsRetypeBond);
  t.CurrentBondType = chosen;
  Changed();
  ElementRegions(existing, &CanvasView);
  Draw(existing, DrawNormal);
}

void BondToolStart(const float point[3]) {
  ToolStateRecord& t = T();
  AutoChemSnap(nullptr, t.ConstructionIndex, AutoChemErase, &CanvasView);
  if (t.HitType == ObjAtom) {
    RingAttachKind = 1;
    const uint16_t atom = t.HitIndex;
    if (atom == LastStartAtom && !t.RingSize) {
      if (std::strcmp(RecLabel(Rec(atom)), t.CurrentAtomText) != 0) AtomRelabel(atom);
      return;
    }
    // The bond begins here, in a cleared slot.
    RecWrite(t.ConstructionIndex) = ObjectRecord{};
    ObjectRecord& b = RecWrite(t.ConstructionIndex);
    b.Bond.Atom1 = atom;
    b.Bond.Atom2 = 0;
    LastStartAtom = atom;
  } else {
    RingAttachKind = 0;
    const ObjectRecord& open = Rec(t.ConstructionIndex);
    const uint16_t left_over = open.Type == ObjBond ? open.Bond.Atom1 : 0;
    if (left_over != t.ConstructionIndex && LoneBlankAtom(left_over)) {
      // Emptied as a purge does: the generation byte keeps the old type until compaction.
      RecWrite(left_over).Type = ObjEmpty;
      RecWrite(left_over).DeletionGeneration = ObjAtom;
    }
    RecWrite(t.ConstructionIndex) = ObjectRecord{};
    RecWrite(t.ConstructionIndex).Bond.Atom1 = t.ConstructionIndex;
    const uint16_t atom = AtomMake(point[0], point[1], point[2]);
    ++ObjectBuffer.Count;
    ++t.ConstructionIndex;
    Changed();
    LastStartAtom = 0;
    ElementRegions(atom, &CanvasView);
  }
  t.ConstructionStep = 1;
  ObjectParamsSet(t.ConstructionIndex, ParamsNewRecord);
  RecWrite(t.ConstructionIndex).Bond.Atom2 = 0;
  AutoChemSnap(nullptr, t.ConstructionIndex, AutoChemShowReset, &CanvasView);
}

void BondToolRubberUpdate(const float point[3]) {
  ObjectRecord& b = RecWrite(T().ConstructionIndex);
  b.Bond.EndX = point[0];
  b.Bond.EndY = point[1];
  InfoLineMessage(T().RingSize ? PromptRubberRing : PromptRubberBond);
}

void BondToolComplete(UINT message, const float point_in[3]) {
  ToolStateRecord& t = T();
  float point[3] = {point_in[0], point_in[1], point_in[2]};
  const bool on_no_handle = t.HitType == 0;
  AutoChemResult = 0;
  if (t.HitType != ObjAtom) {
    const int placed = AutoChemSnap(point, t.ConstructionIndex, AutoChemSnapPoint, &CanvasView);
    if (placed) {
      InfoLineSignal(SignalGrid);
      float found[3] = {point[0], point[1], point[2]};
      const bool on_atom = !t.MicroMode && HitCh(found, 0, 1) == ObjAtom;
      if (on_atom) {
        // The placed point fell on an atom: the bond ends on it, as if the pointer had.
        if (!HandleTake(message, point, found)) t.HitType = 0;
      } else {
        CursorAndCoordsTo(point);
        AutoChemResult = (uint16_t)(placed - 1);
      }
    }
  }
  const uint16_t start = Rec(t.ConstructionIndex).Bond.Atom1;
  const bool on_start = t.HitType == ObjAtom && t.HitIndex == start;
  // A free end exactly on the start atom (as a grid point can put it, also in micro mode) would
  // give a bond without length, or a ring without size: nothing is built.
  const bool at_start = t.HitType != ObjAtom && start && start <= ObjectBuffer.Count &&
                        point[0] == Rec(start).Atom.OriginX && point[1] == Rec(start).Atom.OriginY;
  if (on_start || at_start) {
    BondConstructionClose();
    return;
  }
  // A new end atom and the bond, or the bond alone; a bond the two atoms have is retyped.
  const uint32_t adds = t.HitType != ObjAtom ? 2 : IsBond(start, t.HitIndex) ? 0 : 1;
  if (!ObjBufRoomFor(adds)) {
    EndPendingModes(PendingConstruction);
    t.RubberDrawn = 0;
    InfoLineMessage(InfoClear);
    return;
  }
  AutoChemSnap(nullptr, t.ConstructionIndex, AutoChemErase, &CanvasView);
  if (t.RingSize) {
    RingBuild(message, point);
    return;
  }
  uint16_t cared[2] = {0, 0};
  if (t.HitType != ObjAtom) {
    cared[0] = DoubleBondCare(start);
    // The end atom takes the start atom's depth unless its point came from the grid or AutoChem.
    const float z = !EndPointOnGrid && !AutoChemOn() ? Rec(start).Atom.Z : point[2];
    BondEndAtomNew(point, z);
  } else {
    AutoChemResult = 0;
    const uint16_t end = t.HitIndex;
    RecWrite(t.ConstructionIndex).Bond.Atom2 = end;
    const uint16_t existing = (uint16_t)IsBond(start, end);
    if (existing) {
      // Retype the bond the two atoms already have; it now runs from the start to the end atom.
      BondTurnTo(existing, start, end, false);
      t.RubberDrawn = 0;
      t.ConstructionStep = 1;
      BondRecordRestart(end);
      BackgroundRedrawIndex = ObjectBuffer.Count;
      AutoChemSnap(nullptr, t.ConstructionIndex, AutoChemShowReset, &CanvasView);
      return;
    }
    cared[0] = DoubleBondCare(start);
    cared[1] = DoubleBondCare(end);
  }
  const uint16_t bond = BondCommit();
  for (uint16_t b : cared)
    if (b) Draw(b, DrawNormal);
  const uint16_t next_start = AutoChemResult ? Rec(bond).Bond.Atom1 : Rec(bond).Bond.Atom2;
  if (SystemParameters.Keep_PolyMode && t.RingSizeChosen) t.RingSize = t.RingSizeChosen;
  CursorSwitch(nullptr);
  RecWrite(t.ConstructionIndex) = ObjectRecord{};
  BondRecordRestart(next_start);
  if (!t.RingSize) {
    const int candidates = AutoChemSnap(nullptr, t.ConstructionIndex, AutoChemShowReset, &CanvasView);
    if (candidates && on_no_handle) InfoLineSignal(SignalGrid);
  }
  if (message == WM_LBUTTONUP || t.RingSize) {
    t.ConstructionStep = 1;
    t.Constructing = 0;
    AutoChemSnap(nullptr, t.ConstructionIndex, AutoChemErase, &CanvasView);
  }
}

// Entries of the pointer dispatch for the drawing tools: the bond tool (with its rings) and the
// graphic tools.

void ToolStart(float point[3]) {
  if (T().CurrentTool == ToolBond)
    BondToolStart(point);
  else
    GraphicToolStart(point);
}

void ToolRubberUpdate(float point[3]) {
  if (T().CurrentTool == ToolBond)
    BondToolRubberUpdate(point);
  else
    GraphicToolRubberUpdate(point);
}

void ToolEndPointSnap(UINT message, float point[3]) {
  ToolStateRecord& t = T();
  EndPointOnGrid = 0;
  float found[3] = {point[0], point[1], point[2]};
  HitCh(found, TransformRefIndex, 0);
  TransformRefIndex = 0;
  bool taken = false;
  if (t.MicroMode) {
    if (t.HitType && std::fabs(found[0] - point[0]) < MicroShift && std::fabs(found[1] - point[1]) < MicroShift)
      point[0] = MicroShifted(point[0]);
    t.HitType = t.HitIndex = 0;
    t.HitHandle = 0;
  } else if (t.HitType) {
    taken = HandleTake(message, point, found);
    if (!taken) {
      t.HitType = t.HitIndex = 0;
      t.HitHandle = 0;
    } else {
      // Back on the start atom of the bond being drawn: the completion closes the construction.
      if (t.CurrentTool == ToolBond && t.Constructing && t.HitIndex == Rec(t.ConstructionIndex).Bond.Atom1) return;
      if (!t.JoinMode && !t.TemplatePlaced && !t.PointMoveMode) InfoLineSignal(SignalHandle);
    }
  }
  LastStartAtom = 0;
  if (!t.GridShown || t.GridOrientationMode || CanvasKeyHeld('F') || taken) return;
  if (!GridSnap(point)) return;   // a grid point outside the view stands without a signal
  if (!t.MicroMode) {
    float at_grid[3] = {point[0], point[1], point[2]};
    HitCh(at_grid, 0, 1);
  }
  CursorAndCoordsTo(point);
  InfoLineSignal(SignalGrid);
  EndPointOnGrid = 1;
}

void ToolComplete(UINT message, float point[3]) {
  ToolStateRecord& t = T();
  // Only what a completion makes or changes marks the drawing changed and drops the undo of the
  // last command (each commit does it): a right click that builds nothing leaves both alone.
  if (!t.Constructing) return;
  if (!ObjBufEnsure(ObjectBuffer.Count, 0)) return;
  if (!(t.CurrentTool == ToolBond && t.RingSize)) t.ConstructionCheckpoint = t.ConstructionIndex;
  // A curve completed by its drag takes its rubber band off itself.
  if (!(t.ToolIsBezier && message == WM_LBUTTONUP && t.Dragged)) EndPendingModes(PendingRubberBand);
  if (t.CurrentTool != ToolBond) {
    GraphicToolComplete(message, point);
    return;
  }
  BondToolComplete(message, point);
  t.AutoChemIgnoreNeighbours = 0;
}
