// The drawing mode buttons' actions.
#include "shell/shortcut_edit_modes.h"
#include "shell/shortcut_steps.h"
#include "canvas/atom_bond_tool.h"
#include "core/own_button_ids.h"
#include "model/bond_length_align.h"
#include "canvas/active_objects.h"
#include "canvas/end_modes.h"
#include "canvas/point_move.h"
#include "canvas/select_zoom_tools.h"
#include "canvas/transforms.h"
#include "canvas/join_molecules.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/cursors.h"
#include "core/gdi_objects.h"
#include "core/messages.h"
#include "core/tool_state.h"
#include "core/prompt_ids.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "model/fragments.h"
#include "model/object_buffer.h"
#include "model/ring_search.h"
#include "model/selection.h"
#include "model/statistics.h"
#include "shell/command_handler.h"
#include "shell/info_line.h"
#include "shell/own_buttons.h"
#include "render/view.h"

using namespace shortcut_steps;

namespace {

enum : int { SelectBox = 309 };

// Mode buttons that end other modes first: a click from code on each button whose mode is on.
void EndDelete() {
  if (T().DeleteMode) ButtonClickSend(ShortcutDelete);
}

void EndSelect() {
  if (T().SelectMode) ButtonClickSend(ShortcutBoxSelect);
}

void EndPointMove() {
  if (T().PointMoveMode) ButtonClickSend(ShortcutPointMove);
}

void EndBondAlign() {
  if (T().BondMode == 1) ButtonClickSend(ShortcutBondAlign);
}

void EndRotate3D() {
  if (T().Rotate3DMode) ButtonClickSend(ShortcutRotate3D);
}

void EndRotateZ() {
  if (T().RotateZMode) ButtonClickSend(ShortcutRotateZ);
}

void EndPlane() {
  if (T().PlaneMode) ButtonClickSend(ShortcutPlane);
}

void EndJoin() {
  if (T().JoinMode) ButtonClickSend(ShortcutJoin);
}

void BoxSelectOn() {
  T().SelectMode = SelectBox;
  Press(ShortcutBoxSelect);
  CursorSwitch(AktivBoxCursor);
  InfoMessage(PromptBoxSelectStart);
}

void BoxSelect() {
  ToolStateRecord& t = T();
  if (IsTransformModeActive() || t.PreviewSwitch) return;
  if (IsEditModeActive()) {
    EndDelete();
    EndPointMove();
    EndBondAlign();
    EndRotate3D();
    EndRotateZ();
    EndPlane();
    EndJoin();
  }
  if (!HasLive()) return;
  if (!t.SelectMode) {
    EndPendingModes(PendingAll);
    BoxSelectOn();
  } else {
    EndPendingModes(PendingAll);
    InfoMessage(PromptSelectOff);
  }
}

void BoxSelectAfresh() {
  ToolStateRecord& t = T();
  if (IsTransformModeActive() || t.PreviewSwitch || !HasLive()) return;
  if (IsEditModeActive()) {
    EndPointMove();
    EndBondAlign();
    EndRotate3D();
    EndRotateZ();
  }
  EndPendingModes(PendingAll);
  Activate(ShellGdiObjects.CanvasDC, &CanvasView, 0, ActivateDeselectAll, 1);
  BoxSelectOn();
}

// The undo snapshot of a mode that changes the drawing is saved before its cursor is set: saving
// the drawing shows the default cursor again.
void PointMove() {
  ToolStateRecord& t = T();
  if (IsTransformModeActive() || t.PreviewSwitch) return;
  EndDelete();
  EndSelect();
  if (t.Rotate3DMode) ButtonLeftDownSend(ShortcutRotate3D);
  if (t.RotateZMode) ButtonLeftDownSend(ShortcutRotateZ);
  EndBondAlign();
  EndPlane();
  EndJoin();
  if (!HasLive()) return;
  if (!t.PointMoveMode) {
    // The rubber band and the construction go first: once the mode is on they are its own.
    EndPendingModes(PendingBeforeEditMode);
    PointMoveButtonAction();   // keeps the construction index and saves the undo snapshot
    CursorSwitch(Move2DxyCursor);
    Press(ShortcutPointMove);
  } else {
    // Ending the edit modes lets the point-move handler go, which may click this button again:
    // that inner click only switches the mode off.
    static int ending = 0;
    if (!ending) {
      ending = 1;
      PointMoveButtonAction();
      ending = 0;
    }
    t.PointMoveMode = 0;
    Release(ShortcutPointMove);
    CursorSwitch(nullptr);
  }
}

void Delete() {
  ToolStateRecord& t = T();
  if (t.DeleteMode) {
    // Switching off is always possible, so that a mode that came on meanwhile cannot trap it.
    CursorSwitch(nullptr);
    InfoMessage(InfoClear);
    t.DeleteMode = 0;
    Release(ShortcutDelete);
    return;
  }
  if (IsTransformModeActive() || IsViewModeActive() || t.SelectMode || t.JoinMode || IsEditModeActive()) return;
  const ObjectStatisticsRecord& s = Stats();
  if (!s.Live && !s.Deleted) return;
  InfoMessage(s.Deleted ? PromptDeleteOrRestore : PromptDelete);
  LastStartAtom = 0;
  EndPendingModes(PendingRubberBand | PendingConstruction);
  CursorSwitch(DeleteCursor);
  t.DeleteMode = 1;
  Press(ShortcutDelete);
}

void Rotate3D() {
  ToolStateRecord& t = T();
  if (t.Rotate3DMode) {
    CursorSwitch(nullptr);
    t.Rotate3DMode = 0;
    Release(ShortcutRotate3D);
    return;
  }
  EndPointMove();
  EndBondAlign();
  if (t.RotateZMode) {
    const bool handler_state = t.RotateZMode == 3;
    ButtonClickSend(ShortcutRotateZ);
    if (handler_state) return;
  }
  EndPlane();
  EndJoin();
  const ObjectStatisticsRecord& s = Stats();
  if (!s.Live || !s.Atoms) return;
  MarksErase();
  EndPendingModes(PendingBeforeEditMode);
  t.Rotate3DMode = 1;
  InsideBondsCount(0);
  SnapshotSave(StreamUndo);
  CursorSwitch(Rot3DxyCursor);
  Press(ShortcutRotate3D);
}

void RotateZ() {
  ToolStateRecord& t = T();
  if (t.RotateZMode) {
    CursorSwitch(nullptr);
    Release(ShortcutRotateZ);
    t.RotateZMode = 0;
    return;
  }
  EndPointMove();
  EndBondAlign();
  EndRotate3D();
  EndPlane();
  EndJoin();
  if (!HasLive()) return;
  MarksErase();
  EndPendingModes(PendingBeforeEditMode);
  t.RotateZMode = 1;
  SnapshotSave(StreamUndo);
  CursorSwitch(Rot3DzCursor);
  Press(ShortcutRotateZ);
  if (ObjectStatistics.Atoms) InsideBondsCount(0);
}

void Plane() {
  ToolStateRecord& t = T();
  if (t.PlaneMode) {
    CursorSwitch(nullptr);
    Release(ShortcutPlane);
    ActiveObjectsDraw(7, 2);
    MarksClear();
    RedrawProgressive();
    RegionBitsValidTo = 0;
    t.PlaneMode = 0;
    RefPointMarker(nullptr, nullptr, &CanvasView, 0);
    return;
  }
  EndSelect();
  EndPointMove();
  EndBondAlign();
  EndRotate3D();
  EndRotateZ();
  EndJoin();
  if (!HasAtoms()) return;
  MarksErase();
  EndPendingModes(PendingBeforeEditMode);
  Press(ShortcutPlane);
  t.PlaneMode = 1;
  InsideBondsCount(0);
  SnapshotSave(StreamUndo);
  RefPointMarker(nullptr, nullptr, &CanvasView, 4);
  // The guide line shows only once the mode has an axis.
  if (ObjectBuffer.Count && Rec(ObjectBuffer.Count).Type == ObjMarker) Rec(ObjectBuffer.Count).Marker.MarkerFlag = 0;
  CursorSwitch(PlaneCursor);
}

void Join() {
  ToolStateRecord& t = T();
  if (t.JoinMode > 0) {
    CursorSwitch(nullptr);
    Release(ShortcutJoin);
    if (t.JoinMode != 99) {
      ActiveObjectsDraw(7, 0);
      ActiveObjectsDraw(0, 2);
    }
    JoinAtoms = {};
    MarksClear();
    RedrawProgressive();
    RegionBitsValidTo = 0;
    t.JoinMode = 0;
    return;
  }
  EndSelect();
  EndPointMove();
  EndBondAlign();
  EndRotate3D();
  EndRotateZ();
  EndPlane();
  if (!HasAtoms()) return;
  if (t.JoinMode == 0) {
    MarksErase();
    EndPendingModes(PendingAll);
    SnapshotSave(StreamUndo);
    JoinAtoms = {};
    t.JoinMode = 1;
  } else {
    t.JoinMode = -t.JoinMode;   // a join the ring or template placement prepared
  }
  InsideBondsCount(0);
  Press(ShortcutJoin);
  CursorSwitch(Match1Cursor);
}

void BondAlign() {
  ToolStateRecord& t = T();
  if (t.BondMode == 1) {
    Release(ShortcutBondAlign);
    t.BondMode = 0;
    ReleaseCapture();
    CursorSwitch(nullptr);
    return;
  }
  if (t.BondMode) return;
  EndSelect();
  EndPointMove();
  EndRotate3D();
  EndRotateZ();
  EndPlane();
  if (!HasLive()) return;
  Press(ShortcutBondAlign);
  MenuCommand(nullptr, WM_COMMAND, CmdBondAlign, 0, nullptr);
}

// Buttons 30-34 act only without a transform and outside the print preview, and end the select
// and delete modes first.
void EditModeButton(int index) {
  ToolStateRecord& t = T();
  if (IsTransformModeActive() || t.PreviewSwitch) return;
  EndSelect();
  EndDelete();
  switch (index) {
    case ShortcutRotate3D: Rotate3D(); break;
    case ShortcutRotateZ: RotateZ(); break;
    case ShortcutPlane: Plane(); break;
    case ShortcutJoin: Join(); break;
    default: BondAlign(); break;
  }
}

}  // namespace

void BoxSelectClick(int) { BoxSelect(); }
void BoxSelectAfreshClick(int) { BoxSelectAfresh(); }
void PointMoveClick(int) { PointMove(); }
void DeleteClick(int) { Delete(); }
void EditModeClick(int index) { EditModeButton(index); }
