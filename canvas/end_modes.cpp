// EndPendingModes: each bit of the mask closes one family of canvas modes or the construction.
#include "canvas/end_modes.h"
#include "canvas/canvas_context.h"
#include "canvas/activation.h"
#include "core/own_button_ids.h"
#include "canvas/dialog_links.h"
#include "canvas/autochem_placement.h"
#include "canvas/ring_tool.h"
#include "render/rubber_rect.h"
#include "canvas/transforms.h"
#include "canvas/point_move.h"
#include "canvas/atom_bond_tool.h"
#include "core/tool_state.h"
#include "model/buffer_maintenance.h"
#include "model/deletion.h"
#include "model/statistics.h"
#include "model/label_box_cache.h"
#include "render/object_renderer.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "core/cursors.h"
#include "core/messages.h"
#include "files/snapshots.h"

namespace {

// Shortcut buttons the modes are shown on.
enum {
  ButtonBoxSelect = 2, ButtonPointMove = 6, ButtonGridPosition = 14, ButtonGridOrientation = 15,
  ButtonMagnifierOut = 16, ButtonMagnifierIn = 17, ButtonZoomBox = 20, ButtonMove = 21, ButtonZoom = 22,
  ButtonRotate = 23, ButtonRotate3D = 30, ButtonRotateZ = 31, ButtonPlane = 32, ButtonJoin = 33,
  ButtonBondAlign = 34,
};
// The point-move mode leaves through its handler; a handler that does not let go is not waited for.
constexpr int PointMoveEndAttempts = 4;

void BoxErase(const float* rect, int pen_style) {
  HDC dc = CanvasFeedbackDc();
  if (dc) RubberRectDraw(dc, rect, &CanvasView, RealizedColors.XorColor, pen_style, R2_XORPEN);
}

void EndSelect() {
  ToolStateRecord& t = ToolState;
  if (t.SelectMode) {
    if (t.SelectBoxDrawn) BoxErase(HitRect, PS_DOT);
    t.SelectBoxStarted = t.SelectBoxDrawn = 0;
    t.SelectMode = 0;
    ShortcutRelease(ButtonBoxSelect);
    InfoLineMessage(InfoClear);
  }
  CursorSwitch(nullptr);
  InfoLineMessage(InfoClear);
}

void EndViewTools() {
  ToolStateRecord& t = ToolState;
  if (t.MagnifierMode) {
    t.MagnifierMode = 0;
    ShortcutRelease(ButtonMagnifierOut);
    ShortcutRelease(ButtonMagnifierIn);
    InfoLineMessage(InfoClear);
  }
  if (t.ZoomBoxMode) {
    if (t.ZoomBoxDrawn) BoxErase(t.ZoomBoxRect, PS_DASH);
    t.ZoomBoxMode = t.ZoomBoxStarted = t.ZoomBoxDrawn = 0;
    ShortcutRelease(ButtonZoomBox);
    InfoLineMessage(InfoClear);
  }
  InfoLineMessage(InfoClear);
}

void EndGridTools() {
  ToolStateRecord& t = ToolState;
  if (t.GridPositionMode) ShortcutRelease(ButtonGridPosition);
  t.GridPositionMode = 0;
  // An orientation whose first point is not set yet stays on.
  if (t.GridOrientationMode && t.GridOrientationStarted) {
    t.GridOrientationMode = t.GridOrientationStarted = 0;
    ShortcutRelease(ButtonGridOrientation);
  }
  CursorSwitch(nullptr);
  InfoLineMessage(InfoClear);
}

void EndEditModes() {
  ToolStateRecord& t = ToolState;
  for (int attempt = 0; t.PointMoveMode && attempt < PointMoveEndAttempts; ++attempt) {
    float point[3] = {t.WorldPoint[0], t.WorldPoint[1], t.WorldPoint[2]};
    TrackMovePoint(WM_RBUTTONDOWN, point, LastPointerPos, 0, 1);
  }
  t.PointMoveMode = 0;
  if (t.BondMode == 1) ShortcutClick(ButtonBondAlign);
  // Taking a bond's length waits for a bond to be picked: the next command ends the wait, as it
  // ends every other mode (a drawing without bonds would hold it, and the undo behind it, forever).
  if (t.BondMode == 2) {
    t.BondMode = 0;
    CursorSwitch(nullptr);
  }
  if (t.Rotate3DMode) ShortcutClick(ButtonRotate3D);
  if (t.RotateZMode) ShortcutClick(ButtonRotateZ);
  if (t.PlaneMode) ShortcutClick(ButtonPlane);
  if (t.JoinMode) ShortcutClick(ButtonJoin);
}

void EndTransforms() {
  ToolStateRecord& t = ToolState;
  if (!IsTransformModeActive()) return;
  if (!t.SelectionDrawnSolid)
    SelectionRedraw(8, &CanvasView);
  else
    t.SelectionDrawnSolid = 0;
  // The marker's guides are erased in the background colour across whatever they cross: they go
  // before the drawing is drawn again.
  RefPointMarker(nullptr, nullptr, &CanvasView, 0);
  SelectionRedraw(4, &CanvasView);
  t.MoveMode = t.ZoomMode = t.RotateMode = t.MirrorMode = 0;
  t.JoinMode = 0;
  ShortcutRelease(ButtonMove);
  ShortcutRelease(ButtonZoom);
  ShortcutRelease(ButtonRotate);
  NumPanelHide();
  ToolPaletteEnableLink();
  // The transform's undo point counts when it changed the selection.
  ModeUndoEnd();
}

void EndParamDisplay() {
  if (!ToolState.ShowParMode) return;
  ToolState.ShowParMode = 0;
  ParamDisplayHideLink();
  ToolPaletteEnableLink();
}

}  // namespace

void EndPendingModes(uint32_t mask) {
  ToolStateRecord& t = ToolState;
  if (mask & PendingSelect) EndSelect();
  if (mask & PendingViewTools) EndViewTools();
  if (mask & PendingGridTools) EndGridTools();
  if (mask & PendingEditModes) EndEditModes();
  if (mask & PendingTransforms) EndTransforms();
  if (mask & PendingParamDisplay) EndParamDisplay();
  // The point-move mode drags its point with the construction fields; they are its own unless
  // the same call ends that mode.
  const bool construction_free = !t.PointMoveMode || (mask & PendingEditModes);
  if ((mask & PendingRubberBand) && t.RubberDrawn && construction_free) {
    if (t.RingSize) PolygonPreviewDraw();
    HDC dc = CanvasFeedbackDc();
    if (dc) DrawObject(dc, t.ConstructionIndex, &CanvasView, DrawXor);
    t.RubberDrawn = 0;
  }
  if ((mask & PendingConstruction) && t.Constructing && construction_free) {
    AutoChemSnap(nullptr, t.ConstructionIndex, 3, &CanvasView);
    t.Constructing = 0;
    t.ConstructionStep = 1;
    ObjBufCompact(5);   // drops a start atom that no bond uses
    LabelBoxCacheEmpty();
    LastStartAtom = 0;
  }
}
