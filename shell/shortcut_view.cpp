// The view buttons' actions.
#include "shell/shortcut_view.h"
#include <utility>
#include "shell/shortcut_steps.h"
#include "canvas/extents.h"
#include "core/own_button_ids.h"
#include "files/print/print_preview.h"
#include "canvas/end_modes.h"
#include "canvas/select_zoom_tools.h"
#include "core/app_state.h"
#include "core/cursors.h"
#include "core/gdi_objects.h"
#include "core/tool_state.h"
#include "core/prompt_ids.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "shell/gdi_resources.h"
#include "shell/info_line.h"
#include "shell/info_panes.h"
#include "shell/main_frame.h"
#include "render/view.h"

// Moves and scales the canvas view for the view buttons and keeps the way back. The whole drawing
// and the normal view end pending modes, save CanvasView in PreviousView, and only then change it.
// ViewBack swaps the two views, so using it twice returns to the start. The magnifiers and the
// zoom box change no view here: they set a mode in the tool state, with its cursor and prompt, and
// a second click on the same button ends it.
View PreviewEntryView = {};
uint16_t PreviewPageShown = 0;

using namespace shortcut_steps;

namespace {

constexpr float SameViewTolerance = 0.1f;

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
  // The negated comparisons also count NaN extents as empty. Left 10 and right 5 is empty, while a
  // single point with both at 10 is not and goes on to the zoom.
  const bool empty = !(DrawingExtents[0] <= DrawingExtents[2]) || !(DrawingExtents[1] <= DrawingExtents[3]);
  if (empty || !ViewZoomToRect(DrawingExtents, &CanvasView, ZoomEnlarge)) {
    Release(ShortcutWholeDrawing);
    return;
  }
  // The region bits belong to the old view; 0 makes the idle step compute them again from the
  // first object.
  RegionBitsValidTo = 0;
  // In the preview, a click that leaves the view as ViewChange saved it means the whole drawing
  // was already showing, so this click draws the whole page instead.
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
  // A swap rather than a copy keeps the view being left, so the next right click can return to it.
  // In the preview the whole-drawing button swaps with the entry view and leaves PreviousView
  // untouched.
  std::swap(CanvasView, preview_entry ? PreviewEntryView : PreviousView);
  ViewRebuilt();
  BondsRecomputeSet(1);
  DrawingRedraw(preview_entry ? 0 : 1);
  if (index == ShortcutMagnifierOut || index == ShortcutMagnifierIn) CursorSwitch(nullptr);
}

void Magnifier(int index) {
  ToolStateRecord& t = T();
  // The mode is 1 for out and 2 for in, 0 for off. With mode 1 set, a click on the out button
  // switches off, and a click on the in button goes on below and ends with mode 2.
  const uint16_t value = index == ShortcutMagnifierOut ? 1 : 2;
  if (t.MagnifierMode == value) {
    t.MagnifierMode = 0;
    Release(ShortcutMagnifierOut);
    Release(ShortcutMagnifierIn);
    CursorSwitch(nullptr);
    InfoMessage(PromptMagnifierOff);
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
  // The initial view must be set up for the present canvas before its width and height are used to
  // centre it. With an old centre of 70 and a new view from 0 to 200, the origin becomes 70 - 100
  // = -30; the second setup then brings the rest of the view in line with the moved origin.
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
    InfoMessage(PromptZoomBoxOff);
  }
  // Both ways start without a first corner or a drawn box; a ZoomBoxStarted left set would also
  // hold up the background redraw.
  t.ZoomBoxStarted = t.ZoomBoxDrawn = 0;
}

}  // namespace

void MagnifierClick(int index) { Magnifier(index); }
void WholeDrawingClick(int) { WholeDrawing(); }
void NormalViewClick(int) { NormalView(); }
void ZoomBoxClick(int) { ZoomBox(); }
void ViewBackClick(int index) { ViewBack(index); }

void ViewToolRightUp(int index) {
  // While a mode is on, its button has to stay pressed to show it, so letting go of the right
  // button releases it only when neither mode is active.
  if (!ToolState.ZoomBoxMode && !ToolState.MagnifierMode) Release(index);
}
