// The click actions of the shortcut buttons. Every canvas mode with a button is switched on and
// off here, together with its button's look, cursor and info-line text; keys, menu commands and
// the canvas reach these actions by clicking the buttons from code.
#include "shell/shortcut_actions.h"
#include <algorithm>
#include <cmath>
#include <utility>
#include "canvas/atom_bond_tool.h"
#include "canvas/autochem_placement.h"
#include "canvas/extents.h"
#include "canvas/grid_ruler.h"
#include "core/own_button_ids.h"
#include "model/bond_length_align.h"
#include "files/print/print_preview.h"
#include "canvas/active_objects.h"
#include "canvas/end_modes.h"
#include "canvas/point_move.h"
#include "canvas/pointer_dispatch.h"
#include "canvas/select_zoom_tools.h"
#include "canvas/transforms.h"
#include "canvas/join_molecules.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/cursors.h"
#include "core/gdi_objects.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "files/snapshots.h"
#include "model/fragments.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/ring_search.h"
#include "model/selection.h"
#include "model/statistics.h"
#include "shell/caption.h"
#include "shell/compass_window.h"
#include "shell/dialogs/small_tool_dialogs.h"
#include "shell/command_handler.h"
#include "shell/dialog_helpers.h"
#include "shell/gdi_resources.h"
#include "shell/info_line.h"
#include "shell/info_panes.h"
#include "shell/main_frame.h"
#include "shell/own_buttons.h"
#include "files/print/print_job.h"
#include "shell/dialogs/settings_dialogs.h"

View PreviewEntryView = {};
uint16_t GridShownBeforeAutoChem = 0;
uint16_t PreviewPageShown = 0;

uint16_t (*ShortcutGridDraw)(uint16_t draw, int feedback) = GridPointsDraw;

namespace {

uint16_t GridDraw(uint16_t draw, int feedback) { return ShortcutGridDraw(draw, feedback); }

enum : int {
  MsgMicro = 60, MsgRuler = 62, MsgSelectOff = 64, MsgQuick = 66, MsgPreview = 68, MsgAutoChem = 70,
  MsgGridBase = 80, MsgGridPositionOff = 88, MsgMagnifierOff = 94, MsgZoomBoxOff = 100,
  MsgGridPosition = 206, MsgGridOrientation = 207, MsgDelete = 501, MsgDeleteRestore = 502,
  CompassCaption = 476, UntitledName = 1006, NumPanelApply = 1, SelectBox = 309, UndoSlot = 4,
};
constexpr double HexCornerUpOffset = 0.523598829905192;   // 30 degrees
constexpr float SameViewTolerance = 0.1f;

ToolStateRecord& T() { return ToolState; }
HWND Button(int n) { return n >= 0 && n < ShortcutButtonCount ? OwnButtonHandles.Shortcut[n] : nullptr; }
void Press(int n, uint16_t state = ButtonPressed) { OwnButtonPress(Button(n), state); }
void Release(int n) { OwnButtonRelease(Button(n)); }
uint16_t Toggle(int n) {
  OwnButtonToggle(Button(n));
  return OwnButtonState(Button(n)) ? 1 : 0;
}

const ObjectStatisticsRecord& Stats() {
  BufferStatistics();
  return ObjectStatistics;
}
bool HasLive() { return Stats().Live != 0; }
bool HasAtoms() { return Stats().Atoms != 0; }
void RedrawProgressive() { BackgroundRedrawIndex = ObjectBuffer.Count; }

// A command through the main window, as a menu choice would send it.
void Command(uint16_t id) {
  if (ShellWindows.Main) SendMessageA(ShellWindows.Main, WM_COMMAND, id, 0);
}
void CommandPost(uint16_t id) {
  if (ShellWindows.Main) PostMessageA(ShellWindows.Main, WM_COMMAND, id, 0);
}

void ViewChange() { PreviousView = CanvasView; }
// The canvas view after it was replaced as a whole: rebuilt for the canvas's present size.
void ViewRebuilt() { ViewSetup(nullptr, &CanvasView, ViewRecompute); }

void MarksErase() { AutoChemSnap(nullptr, T().ConstructionIndex, 3, &CanvasView); }

// The grid: its buttons and the redraw pairs (draw, feedback).
int Grid() { return T().CurrentGrid ? 1 : 0; }
int TypeButton(int g) { return ShortcutGridSquare + std::clamp<int>(GridParameters.Typ[g], 0, 2); }
int GridButton(int g) { return ShortcutGrid1 + g; }

void GridToggle(int g) {
  ToolStateRecord& t = T();
  if (t.RulerShown) RulerDraw(&CanvasView, 0);
  Release(TypeButton(Grid()));
  if (!t.GridShown) {
    Press(GridButton(g));
    t.GridShown = 1;
    t.CurrentGrid = g;
    GridDraw(1, GridFeedbackOff | GridFeedbackOn);
    Press(TypeButton(g));
  } else {
    RedrawProgressive();
    if (g == Grid()) {
      GridDraw(0, GridFeedbackOff | GridFeedbackOn);
      Release(GridButton(g));
      t.GridShown = 0;
    } else {
      GridDraw(0, GridFeedbackOff);
      Release(GridButton(Grid()));
      t.CurrentGrid = g;
      Press(GridButton(g));
      GridDraw(1, GridFeedbackOn);
      Press(TypeButton(g));
      t.GridShown = 1;
    }
  }
  InfoMessage(MsgGridBase + 2 * Grid() + t.GridShown);
  if (t.RulerShown) RulerDraw(&CanvasView, 1);
}

void GridTypeSet(int index, int right) {
  ToolStateRecord& t = T();
  const int g = Grid(), type = index - ShortcutGridSquare;
  if (t.GridShown && GridParameters.Typ[g] == type && !right) {
    GridToggle(g);
    return;
  }
  for (int b = ShortcutGridSquare; b <= ShortcutGridHexStanding; ++b) Release(b);
  Press(index);
  const bool was_shown = t.GridShown && !right;
  if (!was_shown) {
    Press(GridButton(g));
  } else {
    GridDraw(0, GridFeedbackOff);
    RedrawProgressive();
  }
  GridParameters.Typ[g] = (int16_t)type;
  GridParameters.DirectionOffset[g] = type == 2 ? HexCornerUpOffset : 0.0;
  GridDraw(1, was_shown ? GridFeedbackOn : GridFeedbackOff | GridFeedbackOn);
  t.GridShown = 1;
}

// RASTERDLG over the canvas; true when accepted (a dialog that could not run is not).
bool GridDialog() {
  return DialogRun("RASTERDLG", ShellWindows.Canvas, RasterDlgProc, 0) > 0;
}

void GridSettings(int g) {
  ToolStateRecord& t = T();
  if (t.GridShown && g != Grid()) {
    GridDraw(0, GridFeedbackOff | GridFeedbackOn);
    RedrawProgressive();
    Release(GridButton(Grid()));
    Release(TypeButton(Grid()));
  }
  if (!t.GridShown || g != Grid()) {
    t.CurrentGrid = g;
    Press(GridButton(g));
    Press(TypeButton(g));
    GridDraw(1, GridFeedbackOn);
  }
  const GridParameterSet before = GridParameters;
  const int old_type = TypeButton(g);
  const bool accepted = GridDialog();
  InfoMessage(InfoClear);
  ReleaseCapture();
  if (accepted) {
    const GridParameterSet edited = GridParameters;
    GridParameters = before;
    Release(old_type);
    GridDraw(0, GridFeedbackOff | GridFeedbackOn);
    GridParameters = edited;
    Press(TypeButton(g));
    RedrawProgressive();
    GridDraw(1, GridFeedbackOn);
  }
  t.GridShown = 1;
  InfoMessage(MsgGridBase + 1 + 2 * Grid());
}

void GridFiner() {
  ToolStateRecord& t = T();
  Press(ShortcutGridFiner);
  const int g = Grid();
  if (!t.GridShown) {
    Press(GridButton(g));
    Press(TypeButton(g));
    t.GridShown = 1;
  }
  GridParameters.PointDistance[g] *= 0.5f;
  // Points that would lie closer than the grid may be drawn keep the old spacing.
  if (!GridDraw(1, GridFeedbackOff | GridFeedbackOn)) GridParameters.PointDistance[g] *= 2.0f;
}

void GridCoarser() {
  ToolStateRecord& t = T();
  Press(ShortcutGridFiner);
  const int g = Grid();
  const bool hidden = !t.GridShown;
  if (hidden) {
    Press(GridButton(g));
    Press(TypeButton(g));
  } else {
    GridDraw(0, GridFeedbackOff);
    RedrawProgressive();
  }
  GridParameters.PointDistance[g] *= 2.0f;
  GridDraw(1, hidden ? GridFeedbackOff | GridFeedbackOn : GridFeedbackOn);
  t.GridShown = 1;
}

void GridPosition() {
  ToolStateRecord& t = T();
  if (t.PreviewSwitch || t.ShowParMode || t.BondMode || t.GridOrientationMode || t.SelectMode) return;
  if (!t.GridPositionMode) {
    Press(ShortcutGridPosition);
    PreviousGrid = GridParameters;
    t.GridPositionMode = 1;
    CursorSwitch(PosGridCursor);
    InfoMessage(MsgGridPosition);
  } else {
    t.GridPositionMode = 0;
    CursorSwitch(nullptr);
    Release(ShortcutGridPosition);
    InfoMessage(MsgGridPositionOff);
  }
}

void GridOrientation() {
  ToolStateRecord& t = T();
  if (t.PreviewSwitch || IsEditModeActive() || t.ShowParMode || t.BondMode || t.SelectMode) return;
  EndPendingModes(0x323);
  if (t.GridPositionMode) return;
  if (!t.GridOrientationMode) {
    Press(ShortcutGridOrientation);
    PreviousGrid = GridParameters;
    t.GridOrientationMode = 1;
    CursorSwitch(PosGridCursor);
    InfoMessage(MsgGridOrientation);
  } else {
    t.GridOrientationMode = 0;
    Release(ShortcutGridOrientation);
    CursorSwitch(nullptr);
  }
  t.GridOrientationStarted = 0;
}

// Right button of 14 and 15: back to the grid before the last positioning or orientation.
void GridPrevious(int index) {
  ToolStateRecord& t = T();
  EndPendingModes(0x323);
  if (t.GridPositionMode || (index == ShortcutGridOrientation && t.GridOrientationMode)) return;
  Press(index);
  // A hidden grid is not drawn: its points would stay on the canvas as strays.
  if (t.GridShown) GridDraw(0, GridFeedbackOff);
  RedrawProgressive();
  std::swap(GridParameters, PreviousGrid);
  if (t.GridShown) GridDraw(1, GridFeedbackOn);
  CursorSwitch(nullptr);
}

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
    InfoMessage(MsgSelectOff);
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

void PreviewToggle() {
  ToolStateRecord& t = T();
  if (!HasLive()) return;
  EndPendingModes(PendingAll);
  t.PreviewSwitch = Toggle(ShortcutPreview);
  InfoMessage(MsgPreview);
  if (t.PreviewSwitch) PreviewEntryView = CanvasView;
  if (ShellWindows.Canvas) InvalidateRect(ShellWindows.Canvas, nullptr, t.PreviewSwitch ? FALSE : TRUE);
}

void PreviewWithOptions() {
  Press(ShortcutPreview);
  T().PreviewSwitch = 0;
  Command(CmdPrint);
  Release(ShortcutPreview);
  Command(CmdPrintPreview);
}

void CompassClose() {
  if (ShellWindows.Compass) DestroyWindow(ShellWindows.Compass);
  ShellWindows.Compass = nullptr;
}

void CompassOpen() {
  if (!ShellWindows.Compass) CompassWindowCreate(Button(ShortcutAutoChem));
}

void AutoChem() {
  ToolStateRecord& t = T();
  MarksErase();
  EndPendingModes(0x3f);
  if (t.AutoChemFlags & 4)
    t.AutoChemFlags &= (uint16_t)~4u;
  else
    t.AutoChemFlags = t.AutoChemFlags ? 0 : 3;
  if (!t.AutoChemFlags) {
    Release(ShortcutAutoChem);
  } else {
    Press(ShortcutAutoChem, t.AutoChemFlags);
    InfoMessage(MsgAutoChem);
  }
  if (!(t.AutoChemFlags & 2)) {
    MarksErase();
    CompassClose();
    RedrawProgressive();
    if (GridShownBeforeAutoChem && !t.GridShown) ButtonLeftDownSend(GridButton(Grid()));
  } else {
    CompassOpen();
    AutoChemCandidates.Count = 0;
    GridShownBeforeAutoChem = t.GridShown;
    if (t.GridShown) ButtonLeftDownSend(GridButton(Grid()));
  }
}

void AutoChemSettings() {
  if (T().PreviewSwitch) return;
  Command(CmdSystemParameters);
  if (!T().AutoChemFlags) AutoChem();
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
    EndPendingModes(0x323);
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

void PrintNow() {
  ToolStateRecord& t = T();
  if (IsTransformModeActive() || IsEditModeActive() || !HasLive()) return;
  Press(ShortcutPrint);
  HCURSOR previous = CursorSwitch(WaitCursor);
  ExtentsCompute(PrintParameters.SelectedOnly ? 1 : 0, 0, 1, &PrintParameters, 0);
  CursorSwitch(previous);
  char* title = AppState.DocumentName;
  char untitled[StringLimit + 1];
  if (t.TemplateChooserMode) {
    title = BrowsedFileName;
  } else if (!title[0]) {
    StringLoad(UntitledName, untitled);
    title = untitled;
  }
  lstrcpynA(PrintDocumentName, title, sizeof PrintDocumentName);
  PrintDrawing(ShellWindows.Canvas, 0, 0, 0);
  PrintParameters.SelectedOnly = 0;
  RegionBitsValidTo = 0;
  Release(ShortcutPrint);
}

void PrintWithOptions() {
  Press(ShortcutPrint);
  Command(CmdPrint);
  Release(ShortcutPrint);
}

bool SameView(const View& a, const View& b) {
  return FRelDiffBelow(a.ViewOriginX, b.ViewOriginX, SameViewTolerance) &&
         FRelDiffBelow(a.ViewOriginY, b.ViewOriginY, SameViewTolerance) &&
         FRelDiffBelow(a.PixelsPerMmX, b.PixelsPerMmX, SameViewTolerance) &&
         FRelDiffBelow(a.PixelsPerMmY, b.PixelsPerMmY, SameViewTolerance);
}

void WholeDrawing() {
  ToolStateRecord& t = T();
  if (!HasLive()) return;
  EndPendingModes(PendingViewTools);
  Press(ShortcutWholeDrawing);
  ViewChange();
  if (t.PreviewSwitch)
    ExtentsCompute(PrintParameters.SelectedOnly ? 1 : 0, 0, 1, &PrintParameters, 0);
  else
    ExtentsCompute(0, 0, 1, &PrintParameters, 0);
  const bool empty = !(DrawingExtents[0] <= DrawingExtents[2]) || !(DrawingExtents[1] <= DrawingExtents[3]);
  if (empty || !ViewZoomToRect(DrawingExtents, &CanvasView, 1)) {
    Release(ShortcutWholeDrawing);
    return;
  }
  RegionBitsValidTo = 0;
  if (t.PreviewSwitch && SameView(CanvasView, PreviousView)) {
    HCURSOR previous = CursorSwitch(WaitCursor);
    const int drawn = PrintPreviewDraw(Button(ShortcutWholeDrawing), ShellGdiObjects.CanvasDC, &CanvasView, 0, 0);
    CursorSwitch(previous);
    if (drawn) {
      PreviewPageShown = 1;
      DrawingRedraw(1);
    }
    return;
  }
  DrawingRedraw(1);
}

void ViewBack(int index) {
  ToolStateRecord& t = T();
  if (t.ZoomBoxMode || t.MagnifierMode) return;
  if (index == ShortcutWholeDrawing && !HasLive()) return;
  Press(index);
  const bool preview_entry = index == ShortcutWholeDrawing && t.PreviewSwitch;
  std::swap(CanvasView, preview_entry ? PreviewEntryView : PreviousView);
  ViewRebuilt();
  BondsRecomputeSet(1);
  DrawingRedraw(preview_entry ? 0 : 1);
  if (index == ShortcutMagnifierOut || index == ShortcutMagnifierIn) CursorSwitch(nullptr);
}

void Magnifier(int index) {
  ToolStateRecord& t = T();
  const uint16_t value = index == ShortcutMagnifierOut ? 1 : 2;
  if (t.MagnifierMode == value) {
    t.MagnifierMode = 0;
    Release(ShortcutMagnifierOut);
    Release(ShortcutMagnifierIn);
    CursorSwitch(nullptr);
    InfoMessage(MsgMagnifierOff);
    return;
  }
  EndPendingModes(PendingViewTools);
  Release(index == ShortcutMagnifierOut ? ShortcutMagnifierIn : ShortcutMagnifierOut);
  Press(index);
  ViewChange();
  t.MagnifierMode = value;
  CursorSwitch(LupenCursor);
  InfoMessage(value == 1 ? PromptMagnifierOut : PromptMagnifierIn);
}

void NormalView() {
  EndPendingModes(PendingViewTools);
  Press(ShortcutNormalView);
  ViewChange();
  const float cx = (CanvasView.ViewOriginX + CanvasView.FarX) * 0.5f;
  const float cy = (CanvasView.ViewOriginY + CanvasView.FarY) * 0.5f;
  CanvasView = InitialView;
  ViewSetup(nullptr, &CanvasView, ViewRecompute);
  CanvasView.ViewOriginX = cx - (CanvasView.FarX - CanvasView.ViewOriginX) * 0.5f;
  CanvasView.ViewOriginY = cy - (CanvasView.FarY - CanvasView.ViewOriginY) * 0.5f;
  ViewSetup(nullptr, &CanvasView, ViewRecompute);
  DrawingRedraw(T().PreviewSwitch ? 0 : 1);
}

void ZoomBox() {
  ToolStateRecord& t = T();
  if (!t.ZoomBoxMode) {
    EndPendingModes(PendingViewTools | PendingGridTools);
    Press(ShortcutZoomBox);
    t.ZoomBoxMode = 1;
    CursorSwitch(LupenBoxCursor);
    InfoMessage(PromptZoomBoxStart);
  } else {
    // The view tools' ending also takes a box that is on the screen off it.
    EndPendingModes(PendingViewTools);
    t.ZoomBoxMode = 0;
    Release(ShortcutZoomBox);
    CursorSwitch(nullptr);
    InfoMessage(MsgZoomBoxOff);
  }
  t.ZoomBoxStarted = t.ZoomBoxDrawn = 0;
}

void Transform(int index) {
  ToolStateRecord& t = T();
  static const uint16_t commands[3] = {CmdMove, CmdRotate, CmdZoom};
  const uint16_t mode = index == ShortcutMove ? t.MoveMode : index == ShortcutRotate ? t.RotateMode : t.ZoomMode;
  if (!mode) {
    if (Stats().Selected && !t.PreviewSwitch) Command(commands[index - ShortcutMove]);
  } else if (ShellWindows.NumPanel) {
    SendMessageA(ShellWindows.NumPanel, WM_COMMAND, NumPanelApply, 0);
  }
}

void Cancel() {
  ToolStateRecord& t = T();
  Press(ShortcutCancel);
  SoundMessageBeep(0);
  if (t.PreviewSwitch) {
    OwnButtonToggle(Button(ShortcutPreview));
    PreviewEntryView = CanvasView;
    t.PreviewSwitch = 0;
  }
  if (IsTransformModeActive()) MenuCommand(ShellWindows.Canvas, WM_COMMAND, CmdUndo, 0, nullptr);
  EndPendingModes(PendingAll);
  BondsRecomputeSet(1);
  DrawingRedraw(1);
  if (KeyStateAsync(VK_CONTROL) < 0) RedrawUntilStopped();
  ReleaseCapture();
  CursorSwitch(nullptr);
}

void Open() {
  Press(ShortcutOpen);
  CommandPost(T().TemplateChooserMode ? CmdLibrary : CmdOpen);
  if (HWND b = Button(ShortcutOpen)) PostMessageA(b, WM_LBUTTONUP, MK_LBUTTON, 0);
}

void Save() {
  if (!HasLive()) return;
  Press(ShortcutSave);
  if (AppState.Embedded) {
    // 1 saves into a file, 2 (also Escape) updates the container; a dialog that did not run stops.
    const INT_PTR answer = DialogRun("SAVE_OR_ACT", ShellWindows.Main, SaveOrActDlgProc, 0);
    if (answer == 1) {
      // Saved into a file, the drawing stays the container's.
      AppState.Embedded = 0;
      Command(CmdSave);
      AppState.Embedded = 1;
      return;
    }
    if (answer != 2) return;
  }
  Command(CmdSave);
  Release(ShortcutSave);
}

void New() {
  Press(ShortcutNew);
  Command(CmdNew);
  Release(ShortcutNew);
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
  InfoMessage(s.Deleted ? MsgDeleteRestore : MsgDelete);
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
  EndPendingModes(0x323);
  t.Rotate3DMode = 1;
  InsideBondsCount(0);
  SnapshotSave(UndoSlot);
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
  EndPendingModes(0x323);
  t.RotateZMode = 1;
  SnapshotSave(UndoSlot);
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
  EndPendingModes(0x323);
  Press(ShortcutPlane);
  t.PlaneMode = 1;
  InsideBondsCount(0);
  SnapshotSave(UndoSlot);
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
    SnapshotSave(UndoSlot);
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

void LeftClick(int index) {
  ToolStateRecord& t = T();
  switch (index) {
    case ShortcutMicro:
      if (t.PreviewSwitch) break;
      t.MicroMode = Toggle(ShortcutMicro);
      InfoMessage(MsgMicro);
      break;
    case ShortcutRuler:
      t.RulerShown = Toggle(ShortcutRuler);
      InfoMessage(MsgRuler);
      RulerDraw(&CanvasView, t.RulerShown);
      RedrawProgressive();
      RulerCrossDrawn = 0;
      break;
    case ShortcutBoxSelect: BoxSelect(); break;
    case ShortcutQuick:
      if (t.PointMoveMode && PointMoveObject) break;
      t.QuickDisplay = Toggle(ShortcutQuick);
      InfoMessage(MsgQuick);
      DrawingRedraw(1);
      break;
    case ShortcutPreview: PreviewToggle(); break;
    case ShortcutAutoChem: AutoChem(); break;
    case ShortcutPointMove: PointMove(); break;
    case ShortcutPrint: PrintNow(); break;
    case ShortcutGrid1:
    case ShortcutGrid2:
      if (!t.PreviewSwitch) GridToggle(index - ShortcutGrid1);
      break;
    case ShortcutGridSquare:
    case ShortcutGridHexLying:
    case ShortcutGridHexStanding:
      if (!t.PreviewSwitch) GridTypeSet(index, 0);
      break;
    case ShortcutGridFiner:
      if (!t.PreviewSwitch) GridFiner();
      break;
    case ShortcutGridPosition: GridPosition(); break;
    case ShortcutGridOrientation: GridOrientation(); break;
    case ShortcutMagnifierOut:
    case ShortcutMagnifierIn: Magnifier(index); break;
    case ShortcutWholeDrawing: WholeDrawing(); break;
    case ShortcutNormalView: NormalView(); break;
    case ShortcutZoomBox: ZoomBox(); break;
    case ShortcutMove:
    case ShortcutRotate:
    case ShortcutZoom: Transform(index); break;
    case ShortcutCancel: Cancel(); break;
    case ShortcutOpen: Open(); break;
    case ShortcutSave: Save(); break;
    case ShortcutNew: New(); break;
    case ShortcutDelete: Delete(); break;
    case ShortcutRotate3D:
    case ShortcutRotateZ:
    case ShortcutPlane:
    case ShortcutJoin:
    case ShortcutBondAlign: EditModeButton(index); break;
    default: break;
  }
}

void RightClick(int index) {
  ToolStateRecord& t = T();
  switch (index) {
    case ShortcutBoxSelect: BoxSelectAfresh(); break;
    case ShortcutPreview: PreviewWithOptions(); break;
    case ShortcutAutoChem: AutoChemSettings(); break;
    case ShortcutPrint: PrintWithOptions(); break;
    case ShortcutGrid1:
    case ShortcutGrid2:
      if (!t.PreviewSwitch) GridSettings(index - ShortcutGrid1);
      break;
    case ShortcutGridSquare:
    case ShortcutGridHexLying:
    case ShortcutGridHexStanding:
      if (t.GridShown) GridDraw(0, GridFeedbackOff);
      GridDialog();
      GridTypeSet(index, 1);
      break;
    case ShortcutGridFiner:
      if (!t.PreviewSwitch) GridCoarser();
      break;
    case ShortcutGridPosition:
    case ShortcutGridOrientation:
      if (!t.PreviewSwitch) GridPrevious(index);
      break;
    case ShortcutMagnifierOut:
    case ShortcutMagnifierIn:
    case ShortcutWholeDrawing:
    case ShortcutNormalView:
    case ShortcutZoomBox: ViewBack(index); break;
    case ShortcutEmptyPlace:
    case ShortcutCancel: break;
    default: LeftClick(index); break;
  }
}

}  // namespace

int RedrawUntilStopped() {
  int pass = 0;
  do {
    InfoShowCount((uint16_t)pass);
    DrawingRedraw(1);
    ++pass;
  } while (KeyStateAsync('S') >= 0);
  return pass;
}

void ShortcutButtonAction(int index, int right) {
  if (index < 0 || index >= ShortcutButtonCount) return;
  if (right) {
    RightClick(index);
    return;
  }
  PreviewPageShown = 0;
  LeftClick(index);
}

void ShortcutButtonUp(int index, int right) {
  const ToolStateRecord& t = ToolState;
  if (!right) {
    switch (index) {
      case ShortcutGridFiner: case ShortcutWholeDrawing: case ShortcutNormalView: case ShortcutCancel:
      case ShortcutOpen: case ShortcutSave: case ShortcutNew: Release(index); break;
      default: break;
    }
    return;
  }
  switch (index) {
    case ShortcutGridFiner: case ShortcutWholeDrawing: case ShortcutNormalView: case ShortcutCancel:
      Release(index);
      break;
    case ShortcutGridPosition:
      if (!t.PreviewSwitch && !t.GridPositionMode) {
        Release(index);
        CursorSwitch(nullptr);
      }
      break;
    case ShortcutGridOrientation:
      if (!t.PreviewSwitch && !t.GridOrientationMode) {
        Release(index);
        CursorSwitch(nullptr);
      }
      break;
    case ShortcutMagnifierOut: case ShortcutMagnifierIn: case ShortcutZoomBox:
      if (!t.ZoomBoxMode && !t.MagnifierMode) Release(index);
      break;
    default: break;
  }
}
