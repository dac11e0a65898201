// The common frame of the selection transforms and the move: see transforms.h.
#include "canvas/transforms.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>
#include "canvas/canvas_context.h"
#include "canvas/end_modes.h"
#include "core/app_state.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/tool_state.h"
#include "core/prompt_ids.h"
#include "files/document_state.h"
#include "model/atom_bond_index.h"
#include "model/object_buffer.h"
#include "model/object_record.h"
#include "model/parameter_sets.h"
#include "model/record_init.h"
#include "model/record_finite.h"
#include "render/object_renderer.h"
#include "render/view.h"

// Shared by the move, zoom and rotate handlers. The totals and last points in it describe what has
// already been applied to the records, so they may change only after a step has succeeded.
TransformStateRecord TransformState = {};
int32_t TransformPressCount = 0;
HWND NumInputFields[2] = {};
HWND PanelFocusEdit = nullptr;

namespace {

const float StepEpsilon = 1e-6f;
// The tool that was current when RefPointMarker appended its marker, put back when the marker is
// removed.
uint16_t MarkerSavedTool = 11;

// The bounds are checked because MovingSet passes in atom numbers read from bond records.
bool Selected(int index) {
  if (index < 1 || index > ObjectBuffer.Count) return false;
  const ObjectRecord& r = Rec(index);
  return IsLive(r) && (r.ObjectFlags & FlagSelected);
}

// Region bits are valid up to RegionBitsValidTo. A record beyond it counts as drawn whatever its
// bits say, so a limit of 0 lets every record through.
bool DrawnInPass(int index) {
  return index > RegionBitsValidTo || (Rec(index).ObjectFlags & RegionBitsMask);
}

// Pass 1 of a redraw or a step: the records of the moving set, non-bonds first, then bonds.
template <typename F>
void MovingSetVisit(F f) {
  // The order means that a change function has seen every atom of the set before it gets the first
  // bond.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if ((Rec(i).Type == ObjBond) == (pass == 1) && MovingSet(i)) f(i);
}

// A shift leaves matrices alone and moves the points only; all four control points of a Bezier
// move together, so its shape is kept. Types without a case stay where they are.
void MoveRecord(ObjectRecord& r, const float d[3], bool with_z) {
  switch (r.Type) {
    case ObjLine: case ObjFrame: case ObjArrow: case ObjText: case ObjCircle: case ObjAnchor:
    case ObjArcArrow: case ObjAromaticCircle:
      r.Line.OriginX += d[0];
      r.Line.OriginY += d[1];
      break;
    case ObjAtom:
      r.Atom.OriginX += d[0];
      r.Atom.OriginY += d[1];
      if (with_z) r.Atom.Z += d[2];
      break;
    case ObjBezier: case ObjBezierArrow:
      for (int k = 0; k < 4; ++k) {
        r.Bezier.PointX[k] += d[0];
        r.Bezier.PointY[k] += d[1];
      }
      break;
    // A bond gets no shift of its own; it is marked to be recomputed.
    case ObjBond: r.Bond.Recompute = 1; break;
    default: break;
  }
}

// Shows the whole way from the reference point, not the last step, with y reversed. With
// millimetres as the unit, a move of 10 along y shows -10.00; with inches, 25.4 along x shows
// 1.00.
void PanelOffsetsShow() {
  const float f = DisplayUnitFactor();
  char text[32];
  snprintf(text, sizeof text, "%.2f", (TransformState.CurrentPoint[0] - TransformState.RefPoint[0]) * f);
  PanelFieldSet(0, text);
  snprintf(text, sizeof text, "%.2f", -(TransformState.CurrentPoint[1] - TransformState.RefPoint[1]) * f);
  PanelFieldSet(1, text);
}

// The redraw before a step's change: the solid selection goes (and the rest is repaired) the first
// time, the previous XOR feedback afterwards.
void StepRedrawBefore(const View* view) {
  if (ToolState.SelectionDrawnSolid) {
    // Erasing the selection can damage what lies under or beside it, so the records outside the
    // moving set are drawn again straight after.
    SelectionRedraw(1, view);
    SelectionRedraw(2, view);
    // From here on the screen holds XOR feedback, and later steps take the other branch, where a
    // second XOR drawing removes the first.
    ToolState.SelectionDrawnSolid = 0;
  } else {
    SelectionRedraw(8, view);
  }
  // Once a step has been applied, the warning in TransformFinish stays silent; it appears when the
  // mode ends without one.
  ToolState.DuplicatePending = 0;
  ToolState.TransformChanged = 1;
}

// A move step by StepDelta; feedback drawn unless the mode is finishing.
bool MoveStep(const View* view, bool with_z, bool feedback) {
  return TransformStepApply(view, feedback,
                            [&](ObjectRecord& r) { MoveRecord(r, TransformState.StepDelta, with_z); });
}

void TransformEnd() { TransformFinish(); }

// Only x and y are looked at, so a move along z alone counts as too small even where z is applied.
bool StepTooSmall() {
  return std::fabs(TransformState.StepDelta[0]) < StepEpsilon && std::fabs(TransformState.StepDelta[1]) < StepEpsilon;
}

}  // namespace

bool TransformStepApply(const View* view, bool feedback, const std::function<void(ObjectRecord&)>& change) {
  // The step's result first, on copies: a step that would leave a number that is not finite is
  // refused whole, before anything is drawn.
  RecordsChange staged(RecordsChange::Staged);
  // Bonds are marked as well as changed, since at least one of their end atoms is moving and the
  // zoom and rotation functions do not set the mark themselves.
  MovingSetVisit([&](int i) {
    ObjectRecord& r = staged.Alter((uint16_t)i);
    change(r);
    if (r.Type == ObjBond) r.Bond.Recompute = 1;
  });
  if (!staged.Holds()) {
    CoordinatesRefused();
    return false;
  }
  // This must come before the commit: it erases the objects, or removes their feedback, from the
  // records as they still stand. After the commit the old picture could no longer be drawn over.
  StepRedrawBefore(view);
  HDC dc = CanvasFeedbackDc();
  AtomBondIndexScope bond_index;
  // Each record is drawn from the committed values. Without a device context the change is still
  // made, just not shown.
  staged.Commit([&](uint16_t i) {
    if (feedback && dc) DrawObject(dc, i, view, DrawXorTransform);
  });
  return true;
}

void TransformFinish() {
  // Tells the next transform that its first step has a solid selection to erase rather than
  // feedback to undo.
  ToolState.SelectionDrawnSolid = 1;
  // The flag is read before EndPendingModes runs, and a mode that ended without an applied step
  // does not mark the document.
  if (ToolState.TransformChanged) FDirtySet(1);
  DuplicateWarning();
  EndPendingModes(PendingTransforms);
  RegionBitsValidTo = 0;
}

void PanelFieldShow(int field, float value, bool select) {
  char text[32];
  snprintf(text, sizeof text, "%.2f", value);
  PanelFieldSet(field, text);
  // PanelFieldSet checks the field for itself, but the array access here needs its own range and
  // null tests. The range 0 to -1 selects the whole text, so typing replaces it.
  if (select && field >= 0 && field < 2 && NumInputFields[field]) SendMessageA(NumInputFields[field], EM_SETSEL, 0, -1);
}

void PanelFirstFieldFocus() {
  if (!NumInputFields[0]) return;
  PanelFocusEdit = NumInputFields[0];
  SetFocus(PanelFocusEdit);
}

void NumPanelHide() {
  if (ShellWindows.NumPanel) ShowWindow(ShellWindows.NumPanel, SW_HIDE);
}

float DisplayUnitFactor() {
  // The factors are 1 / 25.4 for inches and 72 / 25.4 for points; other settings display
  // millimetres.
  switch (SystemParameters.Unit) {
    case UnitInch: return 0.03937008f;
    case UnitPoint: return 2.8346457f;
    default: return 1.0f;
  }
}

bool PanelFieldWriting = false;

void PanelFieldSet(int field, const char* text) {
  if (field < 0 || field >= 2 || !NumInputFields[field]) return;
  // Setting the text of an edit control can send its change notification before the call returns,
  // so the flag has to enclose the call.
  PanelFieldWriting = true;
  SetWindowTextA(NumInputFields[field], text);
  PanelFieldWriting = false;
}

bool MovingSet(int index) {
  if (index < 1 || index > ObjectBuffer.Count) return false;
  const ObjectRecord& r = Rec(index);
  if (!IsLive(r) || r.Type == ObjMarker) return false;
  // A bond's own selection mark is not consulted. One selected atom is enough, so a bond to an
  // unselected atom stretches along with the move.
  if (r.Type == ObjBond) return Selected(r.Bond.Atom1) || Selected(r.Bond.Atom2);
  return (r.ObjectFlags & FlagSelected) != 0;
}

void SelectionRedrawDc(HDC dc, int code, const View* view) {
  if (!dc) return;
  // Codes 2, 4, 5 and 9 draw the records outside the moving set; code 2 draws nothing else,
  // because its mode stays 0.
  const bool rest = code == 2 || code == 4 || code == 5 || code == 9;
  int mode = 0;
  switch (code) {
    case 1: mode = DrawErase; break;
    case 4: mode = DrawNormal; break;
    case 5: mode = DrawNormalTransform; break;
    case 8: case 9: mode = DrawXorTransform; break;
    default: break;
  }
  AtomBondIndexScope bond_index;
  // The rest goes first, so that the moving set lies on top of it and XOR feedback is laid over a
  // finished picture.
  if (rest)
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (IsLive(Rec(i)) && !MovingSet(i) && DrawnInPass(i)) DrawObject(dc, i, view, DrawNormal);
  if (mode)
    MovingSetVisit([&](int i) {
      // Only code 5 leaves out records by their region bits here. Erasing and XOR feedback must
      // take in the whole set, or parts of the old picture would remain.
      if (code != 5 || DrawnInPass(i)) DrawObject(dc, i, view, mode);
    });
}

void SelectionRedraw(int code, const View* view) { SelectionRedrawDc(CanvasFeedbackDc(), code, view); }

void RefPointMarker(const float* first, const float* second, const View* view, int kind) {
  ToolStateRecord& t = ToolState;
  HDC dc = CanvasFeedbackDc();
  if (kind) {
    // When no room can be had, no marker is appended and the saved tool stays as it was.
    if (!ObjBufEnsure((uint16_t)(ObjectBuffer.Count + 2), 0)) return;
    MarkerSavedTool = t.CurrentTool;
    t.ConstructionStep = 1;
    // The count grows first, so that the new last index is in range for the calls that fill the
    // record.
    ++ObjectBuffer.Count;
    // The marker is the current tool while ObjectParamsSet runs, and remains so until the marker
    // is removed.
    t.CurrentTool = ObjMarker;
    ObjectParamsSet(ObjectBuffer.Count, 2);
    ObjectRecord& m = RecWrite(ObjectBuffer.Count);
    m.Type = ObjMarker;
    if (first) {
      m.Marker.P1X = first[0];
      m.Marker.P1Y = first[1];
    }
    if (second) {
      m.Marker.P2X = second[0];
      m.Marker.P2Y = second[1];
    }
    m.Marker.MarkerKind = (uint16_t)kind;
    m.Marker.MarkerFlag = 1;
    if ((first || second) && dc) DrawObject(dc, ObjectBuffer.Count, view, DrawNormal);
    return;
  }
  // The type test makes a removal without a marker harmless: a real last object is never dropped.
  if (!ObjectBuffer.Count || Rec(ObjectBuffer.Count).Type != ObjMarker) return;
  // The marker is erased while it is still a counted record; the count drops only afterwards.
  if (dc) DrawObject(dc, ObjectBuffer.Count, view, DrawErase);
  t.CurrentTool = MarkerSavedTool;
  t.ConstructionStep = 1;
  ObjectParamsSet(ObjectBuffer.Count, 2);
  --ObjectBuffer.Count;
  BackgroundRedrawIndex = ObjectBuffer.Count;
}

void DuplicateWarning() {
  if (!ToolState.DuplicatePending) return;
  char text[1024] = "";
  char part[512];
  // Joins the strings of consecutive ids into one message. A string that does not load is skipped,
  // and text beyond the 1023 characters that fit is cut off.
  for (int id = MsgDuplicatesOnTop; id <= MsgDuplicatesChangeFirst; ++id)
    if (StringLoad(id, part)) strncat(text, part, sizeof text - strlen(text) - 1);
  MsgBoxText(GetFocus(), TitleStringId, text);
}

void InfoPromptSet(int id) {
  InfoLineMessage(id);
  ToolState.ModePrompt = id;
}

int TrackMove(int value, UINT message, float point[3], View* view) {
  ToolStateRecord& t = ToolState;
  TransformStateRecord& s = TransformState;
  if (t.MoveMode >= 10) return TrackMoveFix(value, message, point, view);
  switch (message) {
    case WM_MOUSEMOVE: RegionBitsValidTo = 0; break;
    case WM_LBUTTONDOWN: break;
    case WM_LBUTTONUP:
      // A release returns to the dragging state, so the release point still gives a last step
      // before the mode can finish.
      t.MoveMode = 3;
      RegionBitsValidTo = 0;
      break;
    case WM_RBUTTONDOWN: TransformEnd(); return 1;
    default: return 1;
  }
  int result = 1;
  switch (t.MoveMode) {
    case 0: case 1:
      s.RefPoint[0] = s.RefPoint[1] = 0;
      memcpy(s.LastPoint, s.RefPoint, sizeof s.LastPoint);
      break;
    case 2:
      if (!point) break;
      // The press that sets the reference is not counted, so a count of 0 at the release means a
      // single press, drag and release.
      TransformPressCount = 0;
      memcpy(s.RefPoint, point, sizeof s.RefPoint);
      memcpy(s.LastPoint, point, sizeof s.LastPoint);
      InfoPromptSet(PromptMoveDragRef);
      t.MoveMode = 3;
      break;
    case 3: case 4: {
      if (!point) break;
      if (message == WM_LBUTTONDOWN) ++TransformPressCount;
      InfoPromptSet(PromptMoveDraggingRef);
      memcpy(s.CurrentPoint, point, sizeof s.CurrentPoint);
      // Measured from the last applied point, not from the reference. With the reference at 0, the
      // last point at 8 and the pointer at 11, the objects move by 3 more.
      s.StepDelta[0] = s.CurrentPoint[0] - s.LastPoint[0];
      s.StepDelta[1] = s.CurrentPoint[1] - s.LastPoint[1];
      // A drag stays in the plane, whatever z the point carries.
      s.StepDelta[2] = 0;
      const bool finishing_release = message == WM_LBUTTONUP && TransformPressCount == 0;
      if (StepTooSmall()) {
        // A finishing release often lies on the last applied point. It must still end the mode, so
        // it is handled before the early return for small steps.
        if (t.MoveMode == 3 && finishing_release) {
          t.MoveMode = 4;
          SelectionRedraw(8, view);
        } else if (t.MoveMode != 4) {
          return 0;
        }
        break;
      }
      // A refused step leaves the objects where they were: the next one starts from there.
      if (MoveStep(view, false, t.MoveMode != 4)) {
        memcpy(s.LastPoint, s.CurrentPoint, sizeof s.LastPoint);
        PanelOffsetsShow();
      }
      if (finishing_release) {
        t.MoveMode = 4;
        // Removes the feedback drawn by the step just made, by drawing it again, before the mode
        // ends.
        SelectionRedraw(8, view);
      }
      break;
    }
    default: break;
  }
  if (t.MoveMode == 4) TransformEnd();
  return result;
}

// Moves by separate clicks instead of a drag: mouse moves do nothing, one press sets the reference
// and a later one applies the step.
int TrackMoveFix(int, UINT message, float point[3], View* view) {
  ToolStateRecord& t = ToolState;
  TransformStateRecord& s = TransformState;
  switch (message) {
    case WM_LBUTTONDOWN: break;
    case WM_LBUTTONUP:
      // The state advances on the release, so a press in state 12 sets the reference and cannot
      // also serve as the target.
      if (t.MoveMode == 12) t.MoveMode = 13;
      return 1;
    case WM_RBUTTONDOWN: TransformEnd(); return 1;
    default: return 1;
  }
  switch (t.MoveMode) {
    case 10: memset(s.RefPoint, 0, sizeof s.RefPoint); memset(s.LastPoint, 0, sizeof s.LastPoint); break;
    case 12:
      if (!point) break;
      memcpy(s.RefPoint, point, sizeof s.RefPoint);
      memcpy(s.LastPoint, point, sizeof s.LastPoint);
      InfoPromptSet(PromptMoveDragRef);
      break;
    case 13: case 14:
      if (!point) break;
      InfoPromptSet(PromptMoveDraggingRef);
      memcpy(s.CurrentPoint, point, sizeof s.CurrentPoint);
      // All three coordinates count here, and MoveStep is told to apply z to atoms.
      for (int k = 0; k < 3; ++k) s.StepDelta[k] = s.CurrentPoint[k] - s.LastPoint[k];
      // In state 13 the mode goes on waiting for a usable point; in state 14 it ends even without
      // a step.
      if (StepTooSmall()) {
        if (t.MoveMode == 13) return 0;
        break;
      }
      if (NumInputFields[0]) {
        PanelFocusEdit = NumInputFields[0];
        SetFocus(PanelFocusEdit);
      }
      // A step made in state 13 leaves feedback on the screen and the mode open, so further
      // presses move on from the last point.
      if (MoveStep(view, true, t.MoveMode != 14)) {
        memcpy(s.LastPoint, s.CurrentPoint, sizeof s.LastPoint);
        PanelOffsetsShow();
      }
      break;
    default: break;
  }
  if (t.MoveMode == 14) TransformEnd();
  return 1;
}

uint16_t TransformRefIndex = 0;

void TrackMovePress(float point[3], View* view) {
  // Set before the handler runs, so that the reference is in place for everything the press sets
  // off.
  TransformRefIndex = ToolState.HitIndex;
  TrackMove(ToolState.MoveMode, WM_LBUTTONDOWN, point, view);
}

void TrackZoomPress(float point[3], View* view) {
  TransformRefIndex = ToolState.HitIndex;
  // The 1 makes a press that sets the centre also write the starting factor 1.00, selected, into
  // the first panel field.
  TrackZoom(1, WM_LBUTTONDOWN, point, view);
}

void TrackRotatePress(float point[3], View* view) {
  TransformRefIndex = ToolState.HitIndex;
  // As with the zoom press, but the starting value written is the angle 0.00.
  TrackRotate(1, WM_LBUTTONDOWN, point, view);
}
