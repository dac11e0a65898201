// Select modes and view tools of the canvas.
#include "canvas/select_zoom_tools.h"
#include <algorithm>
#include "canvas/activation.h"
#include "canvas/canvas_context.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/own_button_ids.h"
#include "canvas/end_modes.h"
#include "render/rubber_rect.h"
#include "core/cursors.h"
#include "core/messages.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "model/fragments.h"
#include "model/object_buffer.h"
#include "model/selection.h"
#include "render/screen_colors.h"

View PreviousView = {};

namespace {

enum { ToolMagnifierOut = 16, ToolMagnifierIn = 17, ToolZoomBox = 20 };
// Pixels the pointer moves with the button down before a press in the box modes counts as a drag.
constexpr float DragThresholdBox = 24.0f;

void Hint(int32_t id) { InfoLineMessage(id); }
// After a view tool: the box cursor while a select mode stays on, else the tool's own.
void ModeCursorBack() { CursorSwitch(ToolState.SelectMode ? AktivBoxCursor : nullptr); }

void Outline(const float* rect, int pen_style) {
  HDC dc = CanvasFeedbackDc();
  if (dc) RubberRectDraw(dc, rect, &CanvasView, RealizedColors.XorColor, pen_style, R2_XORPEN);
}

void Normalize(float* r) {
  if (r[0] > r[2]) std::swap(r[0], r[2]);
  if (r[1] > r[3]) std::swap(r[1], r[3]);
}

bool Inside(uint32_t pos, const RECT* client) {
  const POINT p = {(int16_t)(pos & 0xFFFF), (int16_t)(pos >> 16)};
  return client && PtInRect(client, p);
}

// The second corner of a dragged box follows the pointer while it is inside the window; the
// outline is erased first and drawn again.
void BoxFollow(float* rect, uint16_t& drawn, int pen_style, uint32_t pos, const float* point, const RECT* client) {
  if (drawn) Outline(rect, pen_style);
  drawn = 0;
  if (!Inside(pos, client)) return;
  rect[2] = point[0];
  rect[3] = point[1];
  Outline(rect, pen_style);
  drawn = 1;
}

// A new box at the point, the old outline erased.
void BoxStart(float* rect, uint16_t& drawn, uint16_t& started, int pen_style, const float* point) {
  if (drawn) Outline(rect, pen_style);
  rect[0] = rect[2] = point[0];
  rect[1] = rect[3] = point[1];
  Outline(rect, pen_style);
  drawn = started = 1;
}

// Left and right operations of the click kinds 301 to 307.
uint16_t ClickOperation(uint16_t kind, bool left) {
  static const uint16_t ops[7][2] = {{ActivateObject, DeactivateObject}, {ActivateGroup, DeactivateGroup},
                                     {ActivateMarked, DeactivateMarked}, {ActivateColor, DeactivateColor},
                                     {ActivateWidth, DeactivateWidth},   {ActivateFontSize, DeactivateFontSize},
                                     {ActivateSymbol, DeactivateSymbol}};
  return ops[kind - CmdSelectObject][left ? 0 : 1];
}

int32_t ClickHint(uint16_t kind) {
  if (kind == CmdSelectObject) return PromptSelectObject;
  if (kind == CmdSelectGroup) return PromptSelectGroup;
  if (kind == CmdSelectMolecule) return PromptSelectMolecule;
  return PromptSelectByParameter;
}

void MoleculeClick(bool left) {
  HCURSOR previous = CursorSwitch(WaitCursor);
  HDC dc = CanvasFeedbackDc();
  const uint16_t hit = ActivateByMouse(dc, ActivateNone, 0, 1, 0);
  // Also a click on empty space clears every active mark.
  if (FragmentMark(hit, 0, 1, 0)) {
    Activate(dc, &CanvasView, 0, left ? ActivateMarked : DeactivateMarked, 1);
    MarksClear();
  }
  CursorSwitch(previous);
}

void BoxSelect(UINT message, uint32_t pos, const float* point, const RECT* client) {
  ToolStateRecord& t = ToolState;
  const bool select = t.SelectMode == CmdSelectBox;
  switch (message) {
    case WM_LBUTTONDOWN:
      BoxStart(HitRect, t.SelectBoxDrawn, t.SelectBoxStarted, PS_DOT, point);
      Hint(select ? PromptBoxSelectDrag : PromptBoxDeselectDrag);
      break;
    case WM_MOUSEMOVE:
      if (!t.SelectBoxStarted) {
        Hint(select ? PromptBoxSelectStart : PromptBoxDeselectStart);
        break;
      }
      Hint(select ? PromptBoxSelectDrag : PromptBoxDeselectDrag);
      BoxFollow(HitRect, t.SelectBoxDrawn, PS_DOT, pos, point, client);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
      // A box let go of outside the window selects nothing.
      if (t.SelectBoxDrawn && message == WM_LBUTTONUP && !Inside(pos, client)) {
        Outline(HitRect, PS_DOT);
        t.SelectBoxDrawn = 0;
      }
      if (!t.SelectBoxDrawn) {
        EndPendingModes(PendingAll);
        break;
      }
      // The box ends where the button is let go of: the last moves may not have reached the box
      // (the canvas takes those in its autoscroll margin for the autoscroll).
      if (message == WM_LBUTTONUP) BoxFollow(HitRect, t.SelectBoxDrawn, PS_DOT, pos, point, client);
      Outline(HitRect, PS_DOT);
      Normalize(HitRect);
      // The box applies the single-object operations to each object it touches.
      ActivateInBox(CanvasFeedbackDc(), select ? ActivateObject : DeactivateObject, 1);
      t.SelectBoxStarted = t.SelectBoxDrawn = 0;
      break;
    default:
      break;
  }
}

}  // namespace

void SelectToolMouse(UINT message, uint32_t pos, float point[3], View*, const RECT* client) {
  // A selection changes what the molecule alignment would line up: its dialog closes first.
  if (AlignDialogOpen == 1 && AlignDialogWindow) SendMessageA(AlignDialogWindow, WM_CLOSE, 0, 0);
  const uint16_t kind = ToolState.SelectMode;
  if (kind == CmdSelectBox || kind == CmdDeselectBox) {
    BoxSelect(message, pos, point, client);
    return;
  }
  if (kind < CmdSelectObject || kind > CmdSelectAtomSymbol) return;
  if (message == WM_MOUSEMOVE) {
    Hint(ClickHint(kind));
    return;
  }
  if (message != WM_LBUTTONDOWN && message != WM_RBUTTONDOWN) return;
  const bool left = message == WM_LBUTTONDOWN;
  HitRectSet(point, HitTolerance);
  if (kind == CmdSelectMolecule)
    MoleculeClick(left);
  else
    ActivateByMouse(CanvasFeedbackDc(), ClickOperation(kind, left), 1, 0, 0);
}

void ZoomToolMouse(int tool, UINT message, uint32_t pos, float point[3], View* view, const RECT* client) {
  ToolStateRecord& t = ToolState;
  if (tool == ToolMagnifierOut || tool == ToolMagnifierIn) {
    if (message == WM_MOUSEMOVE) {
      Hint(tool == ToolMagnifierOut ? PromptMagnifierOut : PromptMagnifierIn);
      return;
    }
    if (message != WM_LBUTTONDOWN && message != WM_RBUTTONDOWN) return;
    const bool enlarge = message == WM_LBUTTONDOWN ? t.MagnifierMode == 2 : t.MagnifierMode == 1;
    ViewZoomStep(CanvasWindow(), view, point, enlarge ? 1 : 0);
    ShortcutRelease(t.MagnifierMode == 2 ? ToolMagnifierIn : ToolMagnifierOut);
    t.MagnifierMode = 0;
    ModeCursorBack();
    Hint(InfoClear);
    InfoLineCoords(point, view);
    RegionBitsValidTo = 0;
    return;
  }
  if (tool != ToolZoomBox) return;
  float* box = t.ZoomBoxRect;
  switch (message) {
    case WM_MOUSEMOVE:
      if (!t.ZoomBoxStarted) {
        Hint(PromptZoomBoxStart);
        break;
      }
      Hint(PromptZoomBoxDrag);
      BoxFollow(box, t.ZoomBoxDrawn, PS_DASH, pos, point, client);
      break;
    case WM_LBUTTONDOWN:
      BoxStart(box, t.ZoomBoxDrawn, t.ZoomBoxStarted, PS_DASH, point);
      Hint(PromptZoomBoxDrag);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
      // As the select box, the zoom box ends where the button is let go of.
      if (message == WM_LBUTTONUP && t.ZoomBoxStarted) BoxFollow(box, t.ZoomBoxDrawn, PS_DASH, pos, point, client);
      if (t.ZoomBoxDrawn) Outline(box, PS_DASH);
      Normalize(box);
      PreviousView = *view;
      if (ViewZoomToRect(box, view, ZoomEnlarge)) RegionBitsValidTo = 0;
      t.ZoomBoxMode = 0;
      ViewDrawingRedraw(1);
      ModeCursorBack();
      t.ZoomBoxStarted = t.ZoomBoxDrawn = t.SelectBoxStarted = t.SelectBoxDrawn = 0;
      ShortcutRelease(ToolZoomBox);
      Hint(InfoClear);
      break;
    default:
      break;
  }
}

void ZoomToolPointerMove(int tool, uint32_t pos, float point[3], View* view, const RECT* client) {
  CursorSwitch(tool == ToolZoomBox ? LupenBoxCursor : LupenCursor);
  ZoomToolMouse(tool, WM_MOUSEMOVE, pos, point, view, client);
}

void ZoomToolPress(int tool, uint32_t pos, float point[3], View* view, const RECT* client) {
  if (tool == ToolZoomBox) ToolState.DragThreshold = DragThresholdBox;
  ZoomToolMouse(tool, WM_LBUTTONDOWN, pos, point, view, client);
}

void SelectToolPointerMove(uint32_t pos, float point[3], View* view, const RECT* client) {
  const uint16_t mode = ToolState.SelectMode;
  HCURSOR c = AktivObjCursor;
  if (mode == CmdSelectGroup) c = AktivGrpCursor;
  if (mode == CmdSelectMolecule) c = AktivMolCursor;
  if (mode == CmdSelectBox || mode == CmdDeselectBox) c = AktivBoxCursor;
  CursorSwitch(c);
  SelectToolMouse(WM_MOUSEMOVE, pos, point, view, client);
}

void SelectToolPress(uint32_t pos, float point[3], View* view, const RECT* client) {
  ToolState.DragThreshold = DragThresholdBox;
  SelectToolMouse(WM_LBUTTONDOWN, pos, point, view, client);
}

void ViewBoxesLeave() {
  ToolStateRecord& t = ToolState;
  HDC dc = CanvasFeedbackDc();
  if (t.SelectBoxDrawn && dc) RubberRectDraw(dc, HitRect, &CanvasView, RealizedColors.XorColor, PS_DOT, R2_XORPEN);
  if (t.ZoomBoxDrawn && dc)
    RubberRectDraw(dc, t.ZoomBoxRect, &CanvasView, RealizedColors.XorColor, PS_DASH, R2_XORPEN);
  t.SelectBoxDrawn = t.ZoomBoxDrawn = 0;
}
