// The canvas's pointer input and its dispatch of button and move messages by the mode flags.
#include "canvas/pointer_dispatch.h"
#include <algorithm>
#include <cmath>
#include "canvas/activation.h"
#include "canvas/canvas_context.h"
#include "canvas/handle_search.h"
#include "core/command_ids.h"
#include "core/own_button_ids.h"
#include "canvas/dialog_links.h"
#include "model/record_finite.h"
#include "model/bond_length_align.h"
#include "canvas/autochem_placement.h"
#include "canvas/ring_tool.h"
#include "canvas/end_modes.h"
#include "canvas/point_move.h"
#include "canvas/transforms.h"
#include "canvas/join_molecules.h"
#include "canvas/template_place.h"
#include "canvas/select_zoom_tools.h"
#include "canvas/grid_ruler.h"
#include "canvas/rotation_3d.h"
#include "canvas/plane_align.h"
#include "canvas/atom_bond_tool.h"
#include "core/tool_state.h"
#include "model/buffer_maintenance.h"
#include "model/deletion.h"
#include "model/statistics.h"
#include "files/document_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/record_init.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "model/label_box_cache.h"
#include "render/object_renderer.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "core/app_state.h"
#include "core/cursors.h"
#include "core/gdi_objects.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/prompt_ids.h"

// Turns pointer messages on the canvas into calls of the tool and mode handlers. A message that is
// acted on takes the buffer lock, sets LastPointerPos and ToolState.WorldPoint, gets a route from
// MoveRoute, PressRoute or CompletionRoute, and a switch on that route calls the handler with the
// world point. A press records DragStart, the moves after it set Dragged once DragThreshold is
// passed, and the release reaches CompletionDispatch only when ReleaseCompletes agrees. Near an
// edge a timer takes part: AutoscrollTick evaluates the zone again and, outside the zones, feeds
// the last position back as a move.
void (*CanvasRouteTrace)(UINT message, CanvasRoute route) = nullptr;
uint16_t CompassShown = 0;
uint16_t ShowParHighlight = 0;
uint32_t AutoscrollTimer = 0;
uint16_t AutoscrollZone = 0;
uint16_t AutoscrollStickyZone = 0;
uint16_t RulerCrossDrawn = 0;
uint32_t RulerCrossPos = 0;

namespace {

// The Tool values are handed to the zoom and grid tools to say which variant runs; the Button
// values go to ShortcutClick, which is how this code switches a mode as if its button had been
// used.
enum {
  ToolMagnifierOut = 16, ToolMagnifierIn = 17, ToolZoomBox = 20, ToolGridPosition = 14,
  ToolGridOrientation = 15,
  ButtonPreview = 4, ButtonPointMove = 6, ButtonPlane = 32, ButtonBondAlign = 34,
};
// In client pixels: CanvasPointerMove scales the distance from mm to pixels before comparing.
constexpr float ThresholdNormal = 12.0f;

ToolStateRecord& T() { return ToolState; }
bool KeyHeld(int vk) { return CanvasKeyHeld(vk); }
bool RotationOn() { return T().RotateZMode || T().Rotate3DMode; }
HWND MainWindow() { return CanvasMainWindow(); }

void Trace(UINT message, CanvasRoute route) {
  if (CanvasRouteTrace) CanvasRouteTrace(message, route);
}

// The locked section of one message. Locking empties the label box cache; the pointer move keeps
// it, since the rubber band of a bond clips at the same label move after move.
struct BuffersHeld {
  // The cache is copied before the lock empties it and written back after, so the order of these
  // three steps matters. Callers that may change records pass false and start with an empty cache.
  explicit BuffersHeld(bool keep_cache) {
    LabelBoxCacheRecord kept = LabelBoxCache;
    BuffersLock();
    if (keep_cache) LabelBoxCache = kept;
  }
  ~BuffersHeld() { BuffersUnlock(); }
};

// Sets both forms of the position together, since later code reads the packed pixels from
// LastPointerPos and the millimetres from WorldPoint and expects them to name the same place.
void WorldFromPacked(uint32_t packed) {
  LastPointerPos = packed;
  ViewPixelToWorld(packed, T().WorldPoint);
}

// A press on a place beyond the reach of a drawing places, takes and starts nothing there: it is
// told once, and its release is no click either.
bool PressRefused = false;
bool PressBeyondReach() {
  if (PointInReach(T().WorldPoint[0], T().WorldPoint[1])) return false;
  CoordinatesRefused();
  return true;
}

void CoordsShow() { InfoLineCoords(T().WorldPoint, &CanvasView); }

// Records are numbered from 1 to Count inclusive. A deleted object keeps its record and is known
// by a nonzero DeletionGeneration, which is why it can still be brought back; empty records do not
// count.
bool DeletedObjectsExist() {
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type != ObjEmpty && Rec(i).DeletionGeneration) return true;
  return false;
}

int MagnifierTool() { return T().MagnifierMode == 2 ? ToolMagnifierIn : ToolMagnifierOut; }

// Takes a handle under the pointer as the point; control points 3 and 4 of other Bezier objects
// are never taken.
bool HandleTake(HWND window, int stale_bits) {
  if (T().MicroMode) {
    // No search, so no result of an earlier one may stand for this point.
    T().HitType = T().HitIndex = 0;
    T().HitHandle = 0;
    return false;
  }
  // The search gets a copy, so when it finds nothing or the handle is turned down below,
  // WorldPoint still holds the place pressed.
  float p[3] = {T().WorldPoint[0], T().WorldPoint[1], T().WorldPoint[2]};
  if (!HitCh(p, 0, stale_bits)) return false;
  const ObjectRecord& r = Rec(T().HitIndex);
  // The object under construction is exempt: its own control points may be taken while it is being
  // drawn.
  if ((r.Type == ObjBezier || r.Type == ObjBezierArrow) && T().HitHandle >= 3 &&
      T().HitIndex != T().ConstructionIndex)
    return false;
  std::copy(p, p + 3, T().WorldPoint);
  InfoLineSignal(1);
  CoordsShow();
  // The mouse cursor is moved as well, so that what the user sees agrees with the snapped world
  // point.
  ViewCursorToPoint(window, &CanvasView, T().WorldPoint);
  return true;
}

// Order of preference for a press: a handle near the pointer, then a handle near the closest grid
// point, then the grid point itself. Holding F leaves out the grid, and so does a hidden grid or
// the mode that positions it.
void PressPointSnap(HWND window) {
  if (HandleTake(window, 0)) return;
  if (!T().GridShown || T().GridPositionMode || KeyHeld('F')) return;
  if (!GridSnap(T().WorldPoint)) return;   // a grid point outside the view stands as it is
  // WorldPoint is now the grid point, so the second search looks around that point and not around
  // the pointer. In the view, select, edit and transform modes the grid point is taken without it.
  const bool modal = IsViewModeActive() || T().SelectMode || IsEditModeActive() || IsTransformModeActive();
  if (!modal && HandleTake(window, 1)) return;
  InfoLineSignal(2);
  CoordsShow();
  ViewCursorToPoint(window, &CanvasView, T().WorldPoint);
}

// Returns the index of the object hit, 0 when there is none. Callers pass ObjBond to accept bonds
// only and 0 to set no such limit. HitRect is overwritten on the way.
uint16_t ObjectUnderPointer(uint8_t only_type) {
  HitRectSet(T().WorldPoint, HitTolerance);
  return ActivateByMouse(CanvasFeedbackDc(), 0, 0, 0, only_type);
}

// Guard of delete and undelete: while a view, select, edit or transform mode is on it resets the
// cursor and refuses, and the caller must then change nothing.
bool SmallModeAllowed() {
  if (IsViewModeActive() || T().SelectMode || IsEditModeActive() || IsTransformModeActive()) {
    CursorSwitch(nullptr);
    return false;
  }
  return true;
}

void DeleteAtPointer() {
  if (!SmallModeAllowed()) return;
  // A rubber band still on the screen is ended first, before the object list changes under it.
  EndPendingModes(PendingRubberBand);
  uint16_t n = ObjectUnderPointer(0);
  if (!n) return;
  ObjectsDelete(n, n, &CanvasView, 1, 4);
  InfoLineSignal(1);
  // The snapshot in StreamUndo is given up once the object is deleted; the way back from here is
  // UndeleteLatest, which the right press reaches while the delete mode is on.
  SnapshotFree(StreamUndo);
  BackgroundRedrawIndex = ObjectBuffer.Count;
  FDirtySet(1);
  BufferStatistics();
}

void UndeleteLatest() {
  if (!SmallModeAllowed()) return;
  EndPendingModes(PendingRubberBand);
  int n = ObjectsUndelete(&CanvasView, 1);
  if (!n) return;
  InfoLineSignal(1);
  // The mark is only ever lowered, to just before the index returned. With n = 5 and a mark of 9
  // it becomes 4; with a mark of 3 it stays 3.
  RegionBitsValidTo = std::min<uint16_t>(RegionBitsValidTo, (uint16_t)(n - 1));
  // Bringing objects back changes the drawing as much as deleting them did.
  FDirtySet(1);
  BufferStatistics();
}

// Draws the object in the DrawMoving style and remembers it in ShowParHighlight; the left release
// draws it normally again and clears the index. Without an object under the pointer neither the
// display nor the highlight changes.
void ShowParameters() {
  uint16_t n = ObjectUnderPointer(0);
  if (!n) return;
  ParamDisplayShowLink(n);
  HDC dc = CanvasFeedbackDc();
  if (dc) DrawObject(dc, n, &CanvasView, DrawMoving);
  ShowParHighlight = n;
}

// Returns the bond aligned, 0 when none was under the pointer.
uint16_t BondAlignAtPointer(uint16_t direction) {
  uint16_t n = ObjectUnderPointer(ObjBond);
  if (!n) return 0;
  HeldUndo undo = {};
  // The undo point has to be opened before BondAlign changes the records and settled after it, so
  // that the two states can be told apart. The early return above leaves the undo state alone.
  UndoPointTentative(&undo);
  BondAlign(n, direction, T().WorldPoint);
  UndoPointSettle(&undo);
  FDirtySet(1);
  RegionBitsValidTo = 0;
  BackgroundRedrawIndex = ObjectBuffer.Count;
  return n;
}

// Works once per switching on: a hit clears BondMode and resets the cursor, while a press beside
// every bond returns early and leaves the mode waiting for another press.
void BondLengthTake() {
  uint16_t n = ObjectUnderPointer(ObjBond);
  if (!n) return;
  HeldUndo undo = {};
  UndoPointTentative(&undo);
  // The document is marked changed only when the call reports a change, but the undo point is
  // settled in both cases, since an opened one must not be left pending.
  if (BondLengthNormalize(n)) FDirtySet(1);
  UndoPointSettle(&undo);
  T().BondMode = 0;
  RegionBitsValidTo = 0;
  ViewDrawingRedraw(1);
  CursorSwitch(nullptr);
}

// Borrows the point-move mode for one click: the first ShortcutClick switches it on, the
// double-click message does the edit, the second ShortcutClick switches it off. PressRoute tests
// PointMoveMode before Shift, so this is reached only with the mode off; were it on, the two
// clicks would work the wrong way round.
void PointEdit(WPARAM wparam, LPARAM lparam) {
  EndPendingModes(PendingConstructions);
  ShortcutClick(ButtonPointMove);
  // Only a left press of the mode sets the kind, and the message sent below is a double click, so
  // the kind for single points is set here.
  PointMoveKind = 1;
  TrackMovePoint(WM_LBUTTONDBLCLK, T().WorldPoint, (uint32_t)lparam, (uint32_t)wparam, 0);
  ShortcutClick(ButtonPointMove);
  BackgroundRedrawIndex = ObjectBuffer.Count;
}

// The common start of every drawing tool and of a template placement: room for the record, the
// construction opened or the open one restarted at the new point, the checkpoint (which the
// placement's undo of the last action relies on). False when no room could be made.
bool PressStartCommon() {
  // Room is asked for before any state is touched, so a refusal leaves an open construction as it
  // was.
  if (!ObjBufRoomFor(1)) return false;   // the record under construction
  ToolStateRecord& t = T();
  if (!t.Constructing) {
    t.Constructing = 1;
    t.RubberDrawn = 0;
  } else {
    // RingSizeHeld, when set, is put back before RingSize decides whether a polygon preview
    // belongs to the outline that must be erased.
    if (t.RingSizeHeld) t.RingSize = t.RingSizeHeld;
    if (t.RubberDrawn) {
      if (t.RingSize) PolygonPreviewDraw();
      HDC dc = CanvasFeedbackDc();
      // Drawing in XOR a second time at the same place restores the pixels, so this erases the
      // band. It has to happen while the record still holds the shape that was drawn.
      if (dc) DrawObject(dc, t.ConstructionIndex, &CanvasView, DrawXor);
      t.RubberDrawn = 0;
    }
  }
  t.ConstructionCheckpoint = t.ConstructionIndex;
  return true;
}

// One step of the band: erase the old outline, update the record to WorldPoint, draw the new
// outline. RubberDrawn tells whether an outline is on the screen; if it were wrong, the XOR
// drawing would leave a stray copy behind. With inside false the band is only erased.
void RubberBand(bool inside) {
  ToolStateRecord& t = T();
  HDC dc = CanvasFeedbackDc();
  HGDIOBJ old_pen = nullptr;
  if (dc && RealizedColors.XorShades.Pens[0]) old_pen = SelectObject(dc, RealizedColors.XorShades.Pens[0]);
  if (t.RingSizeHeld) t.RingSize = t.RingSizeHeld;
  if (t.RubberDrawn) {
    if (t.RingSize) PolygonPreviewDraw();
    if (dc) DrawObject(dc, t.ConstructionIndex, &CanvasView, DrawXor);
    t.RubberDrawn = 0;
  }
  if (inside) {
    // Must stay between the erasing and the drawing: it changes the record, and the old outline
    // can be removed only from the old values.
    ToolRubberUpdate(t.WorldPoint);
    if (t.RingSize) PolygonPreviewDraw();
    if (dc) DrawObject(dc, t.ConstructionIndex, &CanvasView, DrawXor);
    t.RubberDrawn = 1;
  } else {
    if (!IsEditModeActive()) AutoChemSnap(nullptr, t.ConstructionIndex, 3, &CanvasView);
    InfoLineMessage(InfoClear);
  }
  if (old_pen) SelectObject(dc, old_pen);
}

// An id of 0 means no prompt of its own, and the info line then keeps the text it shows.
void PromptShow() {
  int id = IdlePromptId();
  if (id) InfoLineMessage(id);
}

// Draws a mark at the left edge for y and one at the bottom edge for x, in XOR mode, so the same
// call removes the mark at RulerCrossPos before setting the new one. With inside false it only
// removes. The device context gets its pen and drawing mode back at the end.
void RulerCrossMove(uint32_t packed, bool inside) {
  HDC dc = CanvasFeedbackDc();
  HPEN pen = ShellGdiObjects.RulerPens[RulerPenRuler];
  if (!dc || !pen) return;
  const int size = RulerTickLengths[4];
  RECT rc = CanvasClientRect;
  int old_rop = SetROP2(dc, R2_XORPEN);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  auto cross = [&](uint32_t at) {
    // The halves are read as signed 16-bit values, so a position left of or above the canvas comes
    // out negative and not as a large number.
    int x = (int16_t)(at & 0xFFFF), y = (int16_t)(at >> 16);
    // A coordinate outside the client area becomes -1, which puts that one mark out of sight while
    // the other is still drawn. The same clamping happens on erasing, so both passes hit the same
    // pixels.
    if (x < 0 || x >= rc.right) x = -1;
    if (y < 0 || y >= rc.bottom) y = -1;
    MoveToEx(dc, 0, y, nullptr);
    LineTo(dc, size, y);
    MoveToEx(dc, x, rc.bottom, nullptr);
    LineTo(dc, x, rc.bottom - size);
  };
  if (RulerCrossDrawn) cross(RulerCrossPos);
  RulerCrossDrawn = inside ? 1 : 0;
  RulerCrossPos = packed;
  if (inside) cross(packed);
  SelectObject(dc, old_pen);
  SetROP2(dc, old_rop);
}

// The other window's rectangle is in screen coordinates, so the client point is converted first. A
// hidden or null window covers nothing.
bool OverWindow(HWND other, POINT client_point, HWND canvas) {
  if (!other || !IsWindowVisible(other)) return false;
  POINT screen = client_point;
  ClientToScreen(canvas, &screen);
  RECT r;
  GetWindowRect(other, &r);
  return PtInRect(&r, screen) != 0;
}

void MoveDispatch(HWND window, UINT message, bool left_down) {
  ToolStateRecord& t = T();
  CanvasRoute route = MoveRoute(left_down);
  Trace(message, route);
  // Points at ToolState.WorldPoint itself, not at a copy, so a handler that takes it as writable
  // changes the shared point.
  float* p = t.WorldPoint;
  switch (route) {
    case RouteMagnifier: ZoomToolPointerMove(MagnifierTool(), LastPointerPos, p, &CanvasView, &CanvasClientRect); break;
    case RouteZoomBox: ZoomToolPointerMove(ToolZoomBox, LastPointerPos, p, &CanvasView, &CanvasClientRect); break;
    case RouteRotate: RotateMouseDispatch(WM_MOUSEMOVE, p); break;
    case RouteBondAlignPrompt: InfoLineMessage(PromptBondAlign); break;
    case RoutePlane: PlaneAlignMode(t.PlaneMode, WM_MOUSEMOVE, p, &CanvasView); break;
    case RouteSelect: SelectToolPointerMove(LastPointerPos, p, &CanvasView, &CanvasClientRect); break;
    case RouteGridPosition: GridToolPointerMove(ToolGridPosition, p); break;
    case RouteGridOrientation: GridToolPointerMove(ToolGridOrientation, p); break;
    case RouteShowParPrompt: InfoLineMessage(PromptShowPar); break;
    case RoutePointMove: TrackMovePoint(WM_MOUSEMOVE, p, LastPointerPos, left_down ? MK_LBUTTON : 0, 0); break;
    case RouteDeletePrompt: InfoLineMessage(DeletedObjectsExist() ? PromptDeleteOrRestore : PromptDelete); break;
    case RouteRubberBand: RubberBand(!t.PointerOutside); break;
    case RouteTrackMove: TrackMove(t.MoveMode, WM_MOUSEMOVE, p, &CanvasView); break;
    case RouteTrackZoom: TrackZoom(1, WM_MOUSEMOVE, p, &CanvasView); break;
    case RouteTrackRotate: TrackRotate(1, WM_MOUSEMOVE, p, &CanvasView); break;
    case RouteTrackJoin: TrackJoinPointerMove(LastPointerPos, p, &CanvasView, &CanvasClientRect); break;
    default: PromptShow(); break;
  }
  (void)window;
}

// Finishes or leaves what is going on, for a right press and for a left release that
// ReleaseCompletes let through. The first switch handles the routes that need the raw point and
// returns; the second runs after the end point has been snapped.
void CompletionDispatch(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  ToolStateRecord& t = T();
  InfoLineCount(0);
  WorldFromPacked((uint32_t)lparam);
  // Only the right press is checked here. A left release belongs to a press that was checked when
  // it came, and a drag already begun must be able to end.
  if (message == WM_RBUTTONDOWN && PressBeyondReach()) return;
  CanvasRoute route = CompletionRoute();
  Trace(message, route);
  float* p = t.WorldPoint;
  const bool track = route == RouteTrackMove || route == RouteTrackZoom || route == RouteTrackRotate ||
                     route == RouteTrackJoin;
  switch (route) {
    case RouteMagnifier:
      ZoomToolMouse(MagnifierTool(), message, (uint32_t)lparam, p, &CanvasView, &CanvasClientRect);
      return;
    case RouteZoomBox: ZoomToolMouse(ToolZoomBox, message, (uint32_t)lparam, p, &CanvasView, &CanvasClientRect); return;
    case RouteTemplateLeave: TemplateLeave(); return;
    case RouteRotate: RotateMouseDispatch(message, p); return;
    case RoutePreviewEnd: ShortcutClick(ButtonPreview); return;
    case RouteSelect: SelectToolMouse(message, (uint32_t)lparam, p, &CanvasView, &CanvasClientRect); return;
    case RouteShowParEnd: EndPendingModes(PendingParamDisplay); return;
    case RouteBondAlign:
      // A right press on a bond aligns it with direction 0, where the left press uses 1. Beside
      // every bond it switches the mode off through its button.
      if (!BondAlignAtPointer(0)) ShortcutClick(ButtonBondAlign);
      return;
    case RoutePointMove: TrackMovePoint(message, p, (uint32_t)lparam, (uint32_t)wparam, 0); return;
    case RouteUndelete: UndeleteLatest(); return;
    default: break;
  }
  // A right press during a move, zoom, rotate or join keeps the raw point; the left release that
  // ends such a drag is snapped like the end of a drawing.
  if (!(message == WM_RBUTTONDOWN && track)) ToolEndPointSnap(message, p);
  switch (route) {
    case RouteGridOrientation: GridOrientationComplete(message, p); break;
    case RoutePlaneEnd: ShortcutClick(ButtonPlane); break;
    case RouteTrackMove: TrackMove(t.MoveMode, message, p, &CanvasView); break;
    case RouteTrackZoom: TrackZoom(1, message, p, &CanvasView); break;
    case RouteTrackRotate: TrackRotate(1, message, p, &CanvasView); break;
    case RouteTrackMirror: TrackMirror(0, message, p, &CanvasView); break;
    case RouteTrackJoin: TrackJoinComplete(message, lparam, p, &CanvasView, &CanvasClientRect); break;
    case RouteTemplateAgain:
      if (MainWindow()) SendMessageA(MainWindow(), WM_COMMAND, CmdTemplateDefault, 0);
      break;
    default: ToolComplete(message, p); break;
  }
  (void)window;
}

}  // namespace

bool AnyModeOn() {
  const ToolStateRecord& t = ToolState;
  return t.MagnifierMode || t.ZoomBoxMode || t.TemplateChooserMode || t.TemplatePlaced || t.RotateZMode ||
         t.Rotate3DMode || t.PreviewSwitch || t.BondMode || t.PlaneMode || t.SelectMode || t.GridPositionMode ||
         t.GridOrientationMode || t.ShowParMode || t.PointMoveMode || t.DeleteMode || t.MoveMode || t.ZoomMode ||
         t.RotateMode || t.MirrorMode || t.JoinMode;
}

// The first row that matches wins, so the order decides when several flags are set. Modes without
// a row, such as the mirror mode or BondMode 2, fall through to the rubber band or the prompt.
CanvasRoute MoveRoute(bool left_down) {
  const ToolStateRecord& t = ToolState;
  if (t.MagnifierMode) return RouteMagnifier;
  if (t.ZoomBoxMode) return RouteZoomBox;
  if (t.RotateZMode || t.Rotate3DMode) return RouteRotate;
  if (t.BondMode == 1) return RouteBondAlignPrompt;
  if (t.PlaneMode) return RoutePlane;
  if (t.SelectMode) return RouteSelect;
  if (t.GridPositionMode) return RouteGridPosition;
  if (t.GridOrientationMode) return RouteGridOrientation;
  if (t.ShowParMode) return RouteShowParPrompt;
  if (t.PointMoveMode) return RoutePointMove;
  if (t.DeleteMode) return RouteDeletePrompt;
  if (t.Constructing) return RouteRubberBand;
  // Only the last digit of the mode value counts: 3 and 13 both pass, 12 does not. Without the
  // left button these modes get no moves and the prompt is shown.
  if (left_down && t.MoveMode % 10 == 3) return RouteTrackMove;
  if (left_down && t.ZoomMode % 10 == 5) return RouteTrackZoom;
  if (left_down && t.RotateMode % 10 == 5) return RouteTrackRotate;
  if (left_down && t.JoinMode) return RouteTrackJoin;
  return RoutePrompt;
}

CanvasRoute PressRoute(bool shift) {
  const ToolStateRecord& t = ToolState;
  if (t.MagnifierMode) return RouteMagnifier;
  if (t.ZoomBoxMode) return RouteZoomBox;
  if (t.TemplateChooserMode) return RouteTemplatePick;
  // Stands before the Shift test because Shift has its own meaning inside the point-move mode.
  if (t.PointMoveMode) return RoutePointMove;
  // Shift starts the one-click edit even while modes of the rows below are on, except the two
  // rotation modes, which get the press themselves.
  if (shift && !(t.RotateZMode || t.Rotate3DMode)) return RoutePointEdit;
  if (t.PreviewSwitch) return RoutePreview;
  if (t.SelectMode) return RouteSelect;
  if (t.ShowParMode) return RouteShowPar;
  if (t.BondMode == 1) return RouteBondAlign;
  if (t.BondMode == 2) return RouteBondLength;
  if (t.DeleteMode) return RouteDelete;
  if (t.RotateZMode || t.Rotate3DMode) return RouteRotate;
  if (t.GridPositionMode) return RouteGridPosition;
  if (t.GridOrientationMode) return RouteGridOrientation;
  if (t.PlaneMode) return RoutePlane;
  if (t.MoveMode) return RouteTrackMove;
  if (t.ZoomMode) return RouteTrackZoom;
  if (t.RotateMode) return RouteTrackRotate;
  if (t.MirrorMode) return RouteTrackMirror;
  if (t.JoinMode) return RouteTrackJoin;
  if (t.TemplatePlaced) return RouteTemplatePlace;
  return RouteToolStart;
}

CanvasRoute CompletionRoute() {
  const ToolStateRecord& t = ToolState;
  if (t.MagnifierMode) return RouteMagnifier;
  if (t.ZoomBoxMode) return RouteZoomBox;
  if (t.TemplateChooserMode) return RouteTemplateLeave;
  if (t.RotateZMode || t.Rotate3DMode) return RouteRotate;
  if (t.PreviewSwitch) return RoutePreviewEnd;
  if (t.SelectMode) return RouteSelect;
  if (t.ShowParMode) return RouteShowParEnd;
  if (t.BondMode == 1) return RouteBondAlign;
  if (t.PointMoveMode) return RoutePointMove;
  if (t.DeleteMode) return RouteUndelete;
  if (t.GridOrientationMode) return RouteGridOrientation;
  if (t.PlaneMode) return RoutePlaneEnd;
  if (t.MoveMode) return RouteTrackMove;
  if (t.ZoomMode) return RouteTrackZoom;
  if (t.RotateMode) return RouteTrackRotate;
  if (t.MirrorMode) return RouteTrackMirror;
  if (t.JoinMode) return RouteTrackJoin;
  if (t.TemplatePlaced) return RouteTemplateAgain;
  return RouteToolComplete;
}

// Decides between the two ways of drawing. Press, drag and release finishes the object at the
// release; a press and release without a drag returns false, so the construction stays open and
// the band follows the pointer until a later click.
bool ReleaseCompletes() {
  const ToolStateRecord& t = ToolState;
  if (t.ZoomBoxMode) return true;
  if (t.PointMoveMode) return PointMoveObject != 0;
  // A press that was only a click moves nothing, so its release must not end the transform; the
  // zoom box, the selection boxes and the join take every release.
  if (t.MoveMode || t.ZoomMode || t.RotateMode) return t.Dragged != 0;
  if (t.SelectMode == CmdSelectBox || t.SelectMode == CmdDeselectBox) return true;
  if (t.JoinMode) return true;
  return !AnyModeOn() && t.Constructing && t.Dragged;
}

int IdlePromptId() {
  const ToolStateRecord& t = ToolState;
  // Each join state has its own text, numbered upwards from the base: state 2 gives PromptJoinBase
  // + 2.
  if (t.JoinMode) return PromptJoinBase + t.JoinMode;
  if (IsTransformModeActive()) return t.ModePrompt;   // the prompt of the transform's state
  if (t.PreviewSwitch || IsEditModeActive()) return 0;
  if (t.TemplateChooserMode) return PromptTemplateChoose;
  if (t.TemplatePlaced) return PromptTemplatePlace;
  switch (t.CurrentTool) {
    case 1: case 3: return PromptIdleLine;
    case 2: return PromptIdleFrame;
    case 4: return PromptIdleText;
    case 5: case 9: case 14: return PromptIdleCircle;
    case 6: case 10: return PromptIdleBezier;
    case 8: return PromptIdleAnchor;
    case 11: {
      // Symbol and ring make four cases: a text with RingSize 6 gives the ring atom prompt, the
      // same text with RingSize 0 the atom prompt, no text the ring or the bond prompt.
      const bool symbol = t.CurrentAtomText[0] != 0, ring = t.RingSize != 0;
      return symbol ? (ring ? PromptIdleRingAtom : PromptIdleAtom) : (ring ? PromptIdleRing : PromptIdleBond);
    }
    default: return 0;
  }
}

// Order matters here: the position is locked and converted first, then entering or leaving is
// settled, then the drag is measured, then autoscroll may take the move, and only then does a mode
// handler see it.
LRESULT CanvasPointerMove(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  ToolStateRecord& t = T();
  // The counter lets other code announce moves that must have no effect; each one is used up by
  // one message.
  if (IgnoreMoveCount) {
    --IgnoreMoveCount;
    return 0;
  }
  if (!AppActive) return 0;
  BuffersHeld held(true);
  if (CanvasCursor) SetCursor(CanvasCursor);
  int x = (int16_t)LOWORD(lparam), y = (int16_t)HIWORD(lparam);
  const bool lock_x = KeyHeld('V'), lock_y = KeyHeld('H');
  // A held V keeps x and a held H keeps y at the last position. The mouse cursor is set back too,
  // or it would drift away from the point being used.
  if (lock_x) x = (int16_t)(LastPointerPos & 0xFFFF);
  if (lock_y) y = (int16_t)(LastPointerPos >> 16);
  if (lock_x || lock_y) {
    POINT screen = {x, y};
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
  }
  t.WorldPoint[0] = ViewWorldX(&CanvasView, (float)x);
  t.WorldPoint[1] = ViewWorldY(&CanvasView, (float)y);
  // Both halves are cut to 16 bits before packing. For x = -1 the low half is 0xFFFF; without the
  // cast its sign bits would also fill the half that holds y.
  LastPointerPos = ((uint32_t)(uint16_t)y << 16) | (uint16_t)x;
  GetClientRect(window, &CanvasClientRect);
  const POINT at = {x, y};
  // A visible compass or alignment window lying over the canvas counts as outside, so nothing is
  // drawn beneath it.
  const bool inside = PtInRect(&CanvasClientRect, at) && !(CompassShown && OverWindow(ShellWindows.Compass, at, window)) &&
                      !(AlignDialogOpen == 1 && OverWindow(AlignDialogWindow, at, window));
  if (t.RulerShown) RulerCrossMove(LastPointerPos, inside);
  const bool left_down = message == WM_MOUSEMOVE ? (wparam & MK_LBUTTON) != 0 : KeyHeld(VK_LBUTTON);
  if (!inside) {
    LabelBoxCacheEmpty();
    LastStartAtom = 0;
    if (GetCapture() == window) ReleaseCapture();
    // Runs once per leaving; further moves outside find PointerOutside already set.
    if (!t.PointerOutside) {
      InfoLineCount(0);
      ViewBoxesLeave();
      t.PointerOutside = 1;
    }
    if (IsEditModeActive()) return 0;
    if (t.Constructing) RubberBand(false);
    Trace(message, t.Constructing ? RouteRubberBand : RoutePrompt);
    PromptShow();
    return 0;
  }
  // Capture is held while the pointer is inside, even with no button down, because otherwise the
  // move that leaves the canvas would not arrive here and the leaving would go unnoticed.
  if (GetCapture() != window) SetCapture(window);
  // In a transform mode the number panel gets the keyboard while no button is held; during a drag,
  // or without a panel, the main window has it.
  HWND focus = IsTransformModeActive() && !left_down && ShellWindows.NumPanel ? ShellWindows.NumPanel : MainWindow();
  if (focus && GetFocus() != focus) SetFocus(focus);
  CoordsShow();
  if (t.PointerOutside) {
    if (!IsEditModeActive()) ObjectParamsSet(t.ConstructionIndex, 2);
    t.PointerOutside = 0;
    LabelBoxCacheEmpty();
    if (t.Constructing && !IsEditModeActive() && !t.GridPositionMode)
      AutoChemSnap(nullptr, t.ConstructionIndex, 1, &CanvasView);
  }
  if (!left_down) {
    t.Dragged = 0;
  } else if (!t.Dragged) {
    const float dx = t.WorldPoint[0] - t.DragStart[0], dy = t.WorldPoint[1] - t.DragStart[1];
    // Millimetres are turned into pixels, so the threshold feels the same at every zoom. At 4
    // pixels per mm and a threshold of 12, a way of 3 mm is still a click and 3.1 mm (12.4 pixels)
    // a drag. Once set, Dragged stays set while the button is held, even if the pointer comes
    // back.
    if (std::sqrt(dx * dx + dy * dy) * CanvasView.PixelsPerMmX > t.DragThreshold) t.Dragged = 1;
  }
  // Only real moves start the timer. A move that enters an edge zone is not dispatched; while the
  // timer runs the zone is left to the ticks and moves go on to the handlers.
  if (left_down && !AutoscrollTimer && message == WM_MOUSEMOVE &&
      AutoscrollEvaluate(window, AutoscrollFirstPeriod))
    return 0;
  MoveDispatch(window, message, left_down);
  return 0;
}

// The buttons pressed on the canvas and not yet let go.
enum : uint16_t { HeldLeft = 1, HeldRight = 2 };
// Set by the presses after their early returns and cleared by the releases first of all, so a
// swallowed press never counts as held.
static uint16_t CanvasButtonsHeld = 0;
static bool LettingGo = false;   // CanvasButtonsLetGo is sending the releases

LRESULT CanvasLeftPress(HWND window, WPARAM wparam, LPARAM lparam) {
  ToolStateRecord& t = T();
  CoordinatesRefusalRearm();   // each press may tell its own refusal
  t.Dragged = 0;
  TransformRefIndex = 0;
  RingJoinPlacing = 0;
  InfoLineCount(0);
  if (!AppActive) return 0;
  if (t.SwallowNextClick) {
    t.SwallowNextClick = 0;
    return 0;
  }
  CanvasButtonsHeld |= HeldLeft;
  BuffersHeld held(false);
  WorldFromPacked((uint32_t)lparam);
  // Remembered until the release, which would otherwise finish or start something for a press that
  // did nothing.
  PressRefused = PressBeyondReach();
  if (PressRefused) return 0;
  // Every press starts the drag measure; the tools' branch below replaces it by the snapped point.
  std::copy(t.WorldPoint, t.WorldPoint + 3, t.DragStart);
  t.DragThreshold = ThresholdNormal;
  t.AutoChemIgnoreNeighbours = 0;
  const CanvasRoute route = PressRoute(KeyHeld(VK_SHIFT));
  Trace(WM_LBUTTONDOWN, route);
  float* p = t.WorldPoint;
  // These routes use the raw point and return. The routes left over need a point snapped to a
  // handle or the grid and are handled in the second switch.
  switch (route) {
    case RouteMagnifier: ZoomToolPress(MagnifierTool(), (uint32_t)lparam, p, &CanvasView, &CanvasClientRect); return 0;
    case RouteZoomBox: ZoomToolPress(ToolZoomBox, (uint32_t)lparam, p, &CanvasView, &CanvasClientRect); return 0;
    case RouteTemplatePick: TemplatePick(p); return 0;
    case RoutePointMove: TrackMovePoint(WM_LBUTTONDOWN, p, (uint32_t)lparam, (uint32_t)wparam, 0); return 0;
    case RoutePointEdit: PointEdit(wparam, lparam); return 0;
    case RoutePreview: return 0;
    case RouteSelect: SelectToolPress((uint32_t)lparam, p, &CanvasView, &CanvasClientRect); return 0;
    case RouteShowPar: ShowParameters(); return 0;
    case RouteBondAlign: BondAlignAtPointer(1); return 0;
    case RouteBondLength: BondLengthTake(); return 0;
    case RouteDelete: DeleteAtPointer(); return 0;
    case RouteRotate: RotateMouseDispatch(WM_LBUTTONDOWN, p); return 0;
    default: break;
  }
  PressPointSnap(window);
  std::copy(p, p + 3, t.DragStart);
  switch (route) {
    case RouteGridPosition: GridToolPress(ToolGridPosition, p); break;
    case RouteGridOrientation: GridToolPress(ToolGridOrientation, p); break;
    case RoutePlane: PlaneAlignMode(t.PlaneMode, WM_LBUTTONDOWN, p, &CanvasView); break;
    case RouteTrackMove: TrackMovePress(p, &CanvasView); break;
    case RouteTrackZoom: TrackZoomPress(p, &CanvasView); break;
    case RouteTrackRotate: TrackRotatePress(p, &CanvasView); break;
    case RouteTrackMirror: TrackMirror(0, WM_LBUTTONDOWN, p, &CanvasView); break;
    case RouteTrackJoin: TrackJoinPress(lparam, p, &CanvasView, &CanvasClientRect); break;
    case RouteTemplatePlace:
      if (PressStartCommon()) TemplatePlace(p);
      break;
    default:
      // ToolStart runs only when there is room for the record; otherwise the press ends here
      // without a construction.
      if (PressStartCommon()) ToolStart(p);
      break;
  }
  return 0;
}

LRESULT CanvasLeftRelease(HWND window, WPARAM wparam, LPARAM lparam) {
  ToolStateRecord& t = T();
  CanvasButtonsHeld &= (uint16_t)~HeldLeft;
  if (PressRefused) {
    PressRefused = false;
    t.Dragged = 0;
    return 0;
  }
  {
    BuffersHeld held(false);
    AutoscrollZone = AutoscrollStickyZone = 0;
    // A release while D is held belongs to the delete mode; one sent because the drag was left
    // (a menu opened by Alt+D holds D too) ends the drag.
    const bool ignored = t.PointerOutside || t.MagnifierMode || t.TemplateChooserMode || t.GridOrientationMode ||
                         (KeyHeld('D') && !LettingGo);
    if (ignored) {
      Trace(WM_LBUTTONUP, RouteNone);
    } else if (RotationOn()) {
      Trace(WM_LBUTTONUP, RouteRotate);
      RotateMouseDispatch(WM_LBUTTONUP, t.WorldPoint);
    } else if (ReleaseCompletes()) {
      if ((t.MoveMode || t.ZoomMode || t.RotateMode) && t.Dragged) {
        HWND edit = PanelFocusEdit && IsWindow(PanelFocusEdit) ? PanelFocusEdit : ShellWindows.NumPanel;
        if (edit) SetFocus(edit);
        // The drag has moved objects, so no region bits are trusted from here on and all are
        // worked out anew.
        RegionBitsValidTo = 0;
      }
      if (t.SelectMode == CmdSelectBox || t.SelectMode == CmdDeselectBox) {
        // The corner for the completion is taken from HitRect, replacing the start point stored at
        // the press. It has to be set before the dispatch, which reads it.
        t.DragStart[0] = HitRect[0];
        t.DragStart[1] = HitRect[1];
      }
      CompletionDispatch(window, WM_LBUTTONUP, wparam, lparam);
    } else {
      Trace(WM_LBUTTONUP, RouteNone);
      if (t.ShowParMode && ShowParHighlight) {
        HDC dc = CanvasFeedbackDc();
        // The index is compared with Count first, as the object may have gone since it was
        // highlighted.
        if (dc && ShowParHighlight <= ObjectBuffer.Count) DrawObject(dc, ShowParHighlight, &CanvasView, DrawNormal);
        ShowParHighlight = 0;
      }
      if (!t.Constructing) t.SwallowNextClick = 0;
    }
  }
  t.Dragged = 0;
  return 0;
}

LRESULT CanvasRightPress(HWND window, WPARAM wparam, LPARAM lparam) {
  ToolStateRecord& t = T();
  CoordinatesRefusalRearm();
  TransformRefIndex = 0;
  if (!AppActive) return 0;
  if (t.SwallowNextClick) {
    t.SwallowNextClick = 0;
    return 0;
  }
  BuffersHeld held(false);
  CanvasButtonsHeld |= HeldRight;
  CompletionDispatch(window, WM_RBUTTONDOWN, wparam, lparam);
  return 0;
}

LRESULT CanvasRightRelease(HWND, WPARAM, LPARAM) {
  // Cleared before the AppActive test, so a button let go while the program is inactive does not
  // stay marked as held.
  CanvasButtonsHeld &= (uint16_t)~HeldRight;
  if (!AppActive) return 0;
  BuffersHeld held(false);
  T().SwallowNextClick = 0;
  if (RotationOn()) {
    Trace(WM_RBUTTONUP, RouteRotate);
    RotateMouseDispatch(WM_RBUTTONUP, T().WorldPoint);
  }
  return 0;
}

void CanvasButtonsLetGo() {
  HWND canvas = ShellWindows.Canvas;
  const uint16_t held = CanvasButtonsHeld;
  // Cleared before anything is sent, so a nested call finds no button held and sends no second
  // release.
  CanvasButtonsHeld = 0;
  if (!canvas || !IsWindow(canvas)) return;
  // The release as the platform would send it once the button goes up: the keys still held, the
  // button no longer.
  const LPARAM at = (LPARAM)LastPointerPos;
  LettingGo = true;
  // SendMessageA returns only after the release has been handled, so the drag's result is in the
  // drawing when this function ends. The left release goes first and still reports the right
  // button if that one is held too.
  if (held & HeldLeft) SendMessageA(canvas, WM_LBUTTONUP, (held & HeldRight) ? MK_RBUTTON : 0, at);
  if (held & HeldRight) SendMessageA(canvas, WM_RBUTTONUP, 0, at);
  LettingGo = false;
  if (held && GetCapture() == canvas) ReleaseCapture();
}

// The codes are the sums built in AutoscrollEvaluate: an edge (1 left, 2 top, 3 right, 4 bottom)
// plus 10, 20, 40 or 70 for the outer quarters. The left edge at mid height is 1 + 10 = 11; the
// upper left corner is 31 or 32, depending on which edge was tested last. Any other sum posts no
// key.
int AutoscrollKey(uint16_t code) {
  switch (code) {
    case 11: return VK_LEFT;
    case 22: return VK_UP;
    case 31: case 32: return VK_HOME;
    case 43: return VK_RIGHT;
    case 62: case 63: return VK_PRIOR;
    case 74: return VK_DOWN;
    case 81: case 84: return VK_END;
    case 113: case 114: return VK_NEXT;
    default: return 0;
  }
}

int AutoscrollEvaluate(HWND window, int period) {
  // A drag that begins in an edge zone must not scroll at once. The sticky zone keeps that first
  // zone, and while the pointer stays in it no key is posted; after it has left, the value is
  // AutoscrollLeftZone, which equals no zone code, so every zone scrolls.
  if (AutoscrollZone && !AutoscrollStickyZone) AutoscrollStickyZone = AutoscrollZone;
  const int x = (int16_t)(LastPointerPos & 0xFFFF), y = (int16_t)(LastPointerPos >> 16);
  RECT rc = {0, 0, 0, 0};
  GetClientRect(window, &rc);
  const float shift = (float)SystemParameters.Auto_ShiftMode;
  // The margin is a length given in the settings, turned into whole pixels with the calibration of
  // each axis.
  const int mx = (int)std::floor(shift * CalibrationPixelsPerMm(0));
  const int my = (int)std::floor(shift * CalibrationPixelsPerMm(1));
  uint16_t zone = 0;
  if (x < mx) zone = 1;
  if (y < my) zone = 2;
  if (x > rc.right - mx) zone = 3;
  // Later tests replace earlier ones, so in a corner the top or bottom edge can win over the left,
  // and the bottom wins over all.
  if (y > rc.bottom - my) zone = 4;
  if (zone) {
    const int qx = (rc.right - rc.left) / 4, qy = (rc.bottom - rc.top) / 4;
    if (x < qx) zone += 10;
    if (y < qy) zone += 20;
    if (x > rc.right - qx) zone += 40;
    if (y > rc.bottom - qy) zone += 70;
    InfoLineCount(zone);
    AutoscrollFineStep = 1;
  }
  AutoscrollZone = zone;
  if (!AutoscrollStickyZone)
    AutoscrollStickyZone = zone ? zone : (uint16_t)AutoscrollLeftZone;
  else if (zone != AutoscrollStickyZone)   // another zone, or none: the drag left its first zone
    AutoscrollStickyZone = AutoscrollLeftZone;
  // The evaluation from a pointer move uses the first, shorter period and only starts the timer;
  // keys are posted from ticks alone. The key is posted and not sent, so the scrolling runs after
  // this message is done.
  if (period == AutoscrollPeriod && AutoscrollStickyZone != zone) {
    int key = AutoscrollKey(zone);
    HWND main = MainWindow();
    if (key && main) PostMessageA(main, WM_KEYDOWN, key, 1);
  }
  if (!zone) return 0;
  AutoscrollTimer = SetTimer(window, AutoscrollTimerId, period, nullptr) ? (uint32_t)AutoscrollTimerId : 0u;
  return 1;
}

void AutoscrollTick(HWND window) {
  // The timer is used as a single shot: it is stopped at each tick and AutoscrollEvaluate starts
  // it again while the pointer is in a zone. With the pointer outside the canvas or the button up,
  // it stays stopped.
  KillTimer(window, AutoscrollTimerId);
  AutoscrollTimer = 0;
  if (ToolState.PointerOutside || !KeyHeld(VK_LBUTTON)) return;
  if (AutoscrollEvaluate(window, AutoscrollPeriod)) return;
  // No zone any more: the handlers get one move at the last position, so a drag catches up with a
  // pointer that now rests. WM_TIMER as the message keeps this call from starting autoscroll
  // again.
  CanvasPointerMove(window, WM_TIMER, MK_LBUTTON, (LPARAM)LastPointerPos);
}
