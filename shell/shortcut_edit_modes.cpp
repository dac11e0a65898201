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
#include <initializer_list>

using namespace shortcut_steps;

namespace {


// The modes that a mode button ends first, each by a click from code on its own button while it
// is on.
enum class EndMode { Delete, Select, PointMove, BondAlign, Rotate3D, RotateZ, Plane, Join };
struct ModeButton {
  bool (*On)(const ToolStateRecord& t);
  int Button;
};
const ModeButton ModeButtons[] = {
    {[](const ToolStateRecord& t) { return t.DeleteMode != 0; }, ShortcutDelete},
    {[](const ToolStateRecord& t) { return t.SelectMode != 0; }, ShortcutBoxSelect},
    {[](const ToolStateRecord& t) { return t.PointMoveMode != 0; }, ShortcutPointMove},
    {[](const ToolStateRecord& t) { return t.BondMode == 1; }, ShortcutBondAlign},
    {[](const ToolStateRecord& t) { return t.Rotate3DMode != 0; }, ShortcutRotate3D},
    {[](const ToolStateRecord& t) { return t.RotateZMode != 0; }, ShortcutRotateZ},
    {[](const ToolStateRecord& t) { return t.PlaneMode != 0; }, ShortcutPlane},
    {[](const ToolStateRecord& t) { return t.JoinMode != 0; }, ShortcutJoin},
};
static_assert(sizeof ModeButtons / sizeof ModeButtons[0] == (size_t)EndMode::Join + 1, "one button per mode");

// In the order given, each mode asked after the clicks before it.
void ModesEnd(std::initializer_list<EndMode> modes) {
  for (EndMode mode : modes) {
    const ModeButton& b = ModeButtons[(size_t)mode];
    if (b.On(T())) ButtonClickSend(b.Button);
  }
}

void BoxSelectOn() {
  T().SelectMode = CmdSelectBox;
  Press(ShortcutBoxSelect);
  CursorSwitch(AktivBoxCursor);
  InfoMessage(PromptBoxSelectStart);
}

void BoxSelect() {
  ToolStateRecord& t = T();
  if (IsTransformModeActive() || t.PreviewSwitch) return;
  if (IsEditModeActive()) {
    ModesEnd({EndMode::Delete, EndMode::PointMove, EndMode::BondAlign, EndMode::Rotate3D, EndMode::RotateZ,
              EndMode::Plane, EndMode::Join});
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
    ModesEnd({EndMode::PointMove, EndMode::BondAlign, EndMode::Rotate3D, EndMode::RotateZ});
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
  ModesEnd({EndMode::Delete, EndMode::Select});
  if (t.Rotate3DMode) ButtonLeftDownSend(ShortcutRotate3D);
  if (t.RotateZMode) ButtonLeftDownSend(ShortcutRotateZ);
  ModesEnd({EndMode::BondAlign, EndMode::Plane, EndMode::Join});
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
    ModeUndoEnd();
    return;
  }
  ModesEnd({EndMode::PointMove, EndMode::BondAlign});
  if (t.RotateZMode) {
    const bool handler_state = t.RotateZMode == 3;
    ButtonClickSend(ShortcutRotateZ);
    if (handler_state) return;
  }
  ModesEnd({EndMode::Plane, EndMode::Join});
  const ObjectStatisticsRecord& s = Stats();
  if (!s.Live || !s.Atoms) return;
  MarksErase();
  EndPendingModes(PendingBeforeEditMode);
  t.Rotate3DMode = 1;
  InsideBondsCount(0);
  ModeUndoBegin();
  CursorSwitch(Rot3DxyCursor);
  Press(ShortcutRotate3D);
}

void RotateZ() {
  ToolStateRecord& t = T();
  if (t.RotateZMode) {
    CursorSwitch(nullptr);
    Release(ShortcutRotateZ);
    t.RotateZMode = 0;
    ModeUndoEnd();
    return;
  }
  ModesEnd({EndMode::PointMove, EndMode::BondAlign, EndMode::Rotate3D, EndMode::Plane, EndMode::Join});
  if (!HasLive()) return;
  MarksErase();
  EndPendingModes(PendingBeforeEditMode);
  t.RotateZMode = 1;
  ModeUndoBegin();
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
    ModeUndoEnd();
    return;
  }
  ModesEnd({EndMode::Select, EndMode::PointMove, EndMode::BondAlign, EndMode::Rotate3D, EndMode::RotateZ,
            EndMode::Join});
  if (!HasAtoms()) return;
  MarksErase();
  EndPendingModes(PendingBeforeEditMode);
  Press(ShortcutPlane);
  t.PlaneMode = 1;
  InsideBondsCount(0);
  ModeUndoBegin();
  RefPointMarker(nullptr, nullptr, &CanvasView, 4);
  // The guide line shows only once the mode has an axis.
  if (ObjectBuffer.Count && Rec(ObjectBuffer.Count).Type == ObjMarker) RecWrite(ObjectBuffer.Count).Marker.MarkerFlag = 0;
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
    ModeUndoEnd();
    return;
  }
  ModesEnd({EndMode::Select, EndMode::PointMove, EndMode::BondAlign, EndMode::Rotate3D, EndMode::RotateZ,
            EndMode::Plane});
  if (!HasAtoms()) return;
  if (t.JoinMode == 0) {
    MarksErase();
    EndPendingModes(PendingAll);
    ModeUndoBegin();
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
  ModesEnd({EndMode::Select, EndMode::PointMove, EndMode::Rotate3D, EndMode::RotateZ, EndMode::Plane});
  if (!HasLive()) return;
  Press(ShortcutBondAlign);
  MenuCommand(nullptr, WM_COMMAND, CmdBondAlign, 0, nullptr);
}

// Buttons 30-34 act only without a transform and outside the print preview, and end the select
// and delete modes first.
void EditModeButton(int index) {
  ToolStateRecord& t = T();
  if (IsTransformModeActive() || t.PreviewSwitch) return;
  ModesEnd({EndMode::Select, EndMode::Delete});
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
