// The point-move mode: whole molecules and groups dragged and dropped, single points of objects
// moved, and labels edited in place. Objects in motion are shown in XOR straight into the canvas's
// screen context and taken off by a second XOR draw; the rest of the drawing is repainted by the
// background redraw, and the screen cells are recomputed lazily.
#include "canvas/point_move.h"
#include <cmath>
#include <cstring>
#include "canvas/active_objects.h"
#include "canvas/canvas_context.h"
#include "canvas/activation.h"
#include "canvas/handle_search.h"
#include "core/own_button_ids.h"
#include "canvas/dialog_links.h"
#include "canvas/grid_ruler.h"
#include "canvas/end_modes.h"
#include "canvas/screen_regions.h"
#include "core/app_state.h"
#include "core/cursors.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "model/aromatic_circles.h"
#include "model/canvas_geometry.h"
#include "model/geometry.h"
#include "model/label_box_cache.h"
#include "model/object_buffer.h"
#include "model/object_moves.h"
#include "model/record_finite.h"
#include "model/fragments.h"
#include "render/bond_junctions.h"
#include "render/object_renderer.h"
#include "render/view.h"

uint16_t PointMoveObject = 0;
uint16_t PointMoveKind = 1;
float PointMoveLast[3] = {0, 0, 0};
uint16_t PointMoveSavedIndex = 0;

namespace {

enum { ButtonPointMove = 6, SignalHandle = 1, SignalGrid = 2 };
// Call-site numbers of the bond redraws, for the renderer's trace.
enum { SitePointMove = 61 };
// The keyboard's press when Shift goes up: a point that lies on nothing.
constexpr float NowhereCoordinate = -99999.0f;
// Fragment marking of whole objects: with the groups met, all their objects.
constexpr uint16_t FragmentWholeGroups = FragmentWithGroups | FragmentGroupsAllTypes;

ToolStateRecord& T() { return ToolState; }

// Whether the mode has moved anything since it began: only then does its end mark the drawing
// changed (an edited label marks it at once). Its undo point is the modes' held one: a mode that
// changed nothing gives the undo of the command before back.
bool PointMoveMoved = false;
// Set when ObjectPointMove left a point where it was because the object would not be finite.
bool PointRefused = false;

// The dragged whole objects moved by delta (mm, x y z); false, with nothing moved, when the result
// would not be finite (the caller tells it once its feedback is drawn again).
bool WholeMove(const float delta[3]) {
  // Only the marked objects move: only they are kept and checked.
  RecordsChange change(RecordsChange::Some);
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsLive(r) || !(r.ObjectFlags & FlagActive)) continue;
    RecordMove3D(change.Alter((uint16_t)i), delta);
  }
  if (!change.Holds()) return false;
  if (delta[0] != 0 || delta[1] != 0 || delta[2] != 0) PointMoveMoved = true;
  return true;
}

void Draw(uint16_t index, int mode) {
  if (CanvasFeedbackDc() && index) DrawObject(CanvasFeedbackDc(), index, &CanvasView, mode);
}
void Bonds(uint16_t index, int mode) {
  if (CanvasFeedbackDc() && index) DrawBonds(SitePointMove, CanvasFeedbackDc(), index, &CanvasView, mode);
}
void Prompt(int id) { InfoLineMessage(id); }
void CoordsShow(const float point[3]) { InfoLineCoords(point, &CanvasView); }
void CursorTo(const float point[3]) {
  if (ShellWindows.Canvas) ViewCursorToPoint(ShellWindows.Canvas, &CanvasView, point);
}
void Copy3(float* to, const float* from) { std::memcpy(to, from, 3 * sizeof(float)); }

bool Nowhere(const float point[3]) { return point[0] <= NowhereCoordinate && point[1] <= NowhereCoordinate; }

uint8_t TypeOf(uint16_t index) { return Rec(index).Type; }
bool IsAtomTextAnchor(uint8_t type) { return type == ObjAtom || type == ObjText || type == ObjAnchor; }

// A handle of the one object under the pointer: its position and number, or 0.
uint8_t HandleOf(uint16_t object, uint32_t pointer, float found[3], int32_t restriction = 0) {
  uint16_t index = 0;
  uint8_t handle = 0;
  HitCh(pointer, found, &CanvasView, &index, &handle, object, HitFilterNone, 0, HitFilterNone, restriction);
  return index ? handle : 0;
}

// The snap of a released point: a handle of an object without the active mark (index, position),
// else the grid unless the F key is held.
void ReleaseSnap(float point[3], uint16_t index, const float found[3]) {
  if (index) {
    if (!(Rec(index).ObjectFlags & FlagActive)) {
      Copy3(point, found);
      InfoLineSignal(SignalHandle);
    }
    return;
  }
  if (T().GridShown && !CanvasKeyHeld('F') && GridSnap(point)) InfoLineSignal(SignalGrid);
}

void AllRegionBits(uint16_t index) { RecFlags(index) |= RegionBitsMask; }

// Whole objects: the grabbed point jumps to a handle of the picked object under the pointer.
void WholeGrab(float point[3], uint32_t pointer) {
  ToolStateRecord& t = T();
  float found[3];
  const uint8_t handle = t.MicroMode ? 0 : HandleOf(PointMoveObject, pointer, found);
  if (handle) {
    Copy3(point, found);
    t.ConstructionStep = handle;
    CursorTo(point);
    InfoLineSignal(SignalHandle);
  }
  CoordsShow(point);
  Copy3(PointMoveLast, point);
  PointMoveDragging = 1;
  Prompt(PromptPointMoveDrag);
}

void WholeMark(uint16_t object) {
  FragmentMark(object, FragmentWholeGroups, 1, 0);
  ActiveObjectsDraw(DrawErase, DrawXor);
  PointMoveObject = object;
}

void WholePress(uint16_t found_object, float point[3], uint32_t pointer) {
  ToolStateRecord& t = T();
  if (!PointMoveObject) {
    if (!found_object) return;
    WholeMark(found_object);
    WholeGrab(point, pointer);
    return;
  }
  if (found_object) {
    if (found_object != PointMoveObject && !t.MicroMode) {
      float found[3];
      const uint8_t handle = HandleOf(PointMoveObject, pointer, found);
      if (handle) {
        Copy3(point, found);
        CursorTo(point);
        CoordsShow(point);
        PointMoveDragging = 1;
        Copy3(PointMoveLast, point);
        t.ConstructionStep = handle;
        InfoLineSignal(SignalHandle);
        return;
      }
    }
    if (!(Rec(found_object).ObjectFlags & FlagActive)) {
      ActiveObjectsDraw(DrawXor, DrawNormal);
      WholeMark(found_object);
    }
    WholeGrab(point, pointer);
    return;
  }
  PointMoveDragging = 0;
  Prompt(PromptPointMoveObjects);
  ActiveObjectsDraw(DrawXor, DrawNormal);
  MarksClear();
  PointMoveObject = 0;
  t.ConstructionStep = 0;
}

// The state after the picked object was let go; the drawing is repainted in the background.
void NothingPicked() {
  ToolStateRecord& t = T();
  PointMoveObject = 0;
  t.ConstructionStep = 0;
  t.Constructing = 0;
  t.RubberDrawn = 0;
  t.PointMoveMode = 1;
  BackgroundRedrawIndex = ObjectBuffer.Count;
}

// Letting go of the picked object. Whole objects are drawn normally where they are; a picked
// point object is let go when no handle is dragged (or it is an atom, text or anchor), else only
// its drag ends.
void LetGo() {
  ToolStateRecord& t = T();
  const uint16_t object = PointMoveObject;
  if (PointMoveKind == 0) {
    ActiveObjectsDraw(DrawXor, DrawNormal);
    MarksClear();
    PointMoveDragging = 0;
    NothingPicked();
    Prompt(PromptPointMoveObjects);
    return;
  }
  const uint8_t type = TypeOf(object);
  Bonds(object, DrawXor);
  Draw(object, DrawXor);
  if (t.ConstructionStep == 0 || IsAtomTextAnchor(type)) {
    if (type == ObjAtom) {
      Bonds(object, DrawNormal);
      NeighbourBondsMark(object, 0);
    }
    Draw(object, DrawNormal);
    ElementRegions(object, &CanvasView);
    NothingPicked();
  } else {
    t.ConstructionStep = 0;
    Draw(object, DrawXor);
    t.Constructing = 0;
    t.RubberDrawn = 1;
  }
  Prompt(PromptPointMovePoints);
  MarksClear();
}

bool InsideClient(uint32_t pointer) {
  RECT client = {0, 0, 0, 0};
  if (ShellWindows.Canvas) GetClientRect(ShellWindows.Canvas, &client);
  const POINT p = {(int16_t)(pointer & 0xFFFF), (int16_t)(pointer >> 16)};
  return PtInRect(&client, p) != 0;
}

void TextEdit(uint16_t object);

// Points: returns true when the press was handled, false when it let go of the picked object and
// must be handled anew.
bool PointsPress(UINT message, uint16_t found_object, float point[3], uint32_t pointer) {
  ToolStateRecord& t = T();
  if (message == WM_LBUTTONDBLCLK && !found_object) return true;
  if (PointMoveObject && message == WM_LBUTTONDOWN) {
    float found[3];
    const uint8_t handle = Nowhere(point) ? 0 : HandleOf(PointMoveObject, pointer, found);
    if (handle) {
      Copy3(point, found);
      t.ConstructionStep = handle;
      InfoLineSignal(SignalHandle);
      t.Constructing = 1;
      t.RubberDrawn = 1;
      Prompt(PromptPointMoveDragPoint);
      CoordsShow(point);
      CursorTo(point);
      return true;
    }
    if (found_object == PointMoveObject) return true;
    LetGo();
    return false;
  }
  if (!found_object) return true;
  Prompt(PromptPointMovePoints);
  const uint8_t type = TypeOf(found_object);
  if (message == WM_LBUTTONDBLCLK) {
    if (type == ObjText || type == ObjAtom) TextEdit(found_object);
    return true;
  }
  AllRegionBits(found_object);
  if (type == 7 || type == ObjBond || type == ObjPlainBond) return true;
  if ((type == ObjText || type == ObjAtom) && InsideClient(pointer)) {
    point[0] = Rec(found_object).Text.OriginX;
    point[1] = Rec(found_object).Text.OriginY;
    CursorTo(point);
  }
  PointMoveObject = found_object;
  t.ConstructionStep = 0;
  Draw(found_object, DrawErase);
  if (type != ObjAtom) Draw(found_object, DrawXor);
  t.Constructing = 0;
  t.RubberDrawn = 1;
  if (type == ObjText || type == ObjAnchor) {
    t.ConstructionStep = 1;
    t.Constructing = 1;
    Prompt(PromptPointMoveDragPoint);
    return true;
  }
  if (type == ObjAtom) {
    NeighbourBondsMark(found_object, 1);
    InfoLineSignal(SignalHandle);
    Bonds(found_object, DrawErase);
    Draw(found_object, DrawXor);
    RecFlags(found_object) |= FlagActive;
    uint16_t bond = 0;
    for (AtomNextBond(found_object, &bond); bond; AtomNextBond(found_object, &bond)) RecFlags(bond) |= FlagActive;
    Bonds(found_object, DrawXor);
    t.ConstructionStep = 1;
    t.Constructing = 1;
    Prompt(PromptPointMoveDragPoint);
    return true;
  }
  float found[3];
  const uint8_t handle = HandleOf(found_object, pointer, found);
  if (handle) {
    Copy3(point, found);
    t.ConstructionStep = handle;
    InfoLineSignal(SignalHandle);
    t.Constructing = 1;
    Prompt(PromptPointMoveDragPoint);
    CoordsShow(point);
    CursorTo(point);
  }
  return true;
}

void Press(UINT message, float point[3], uint32_t pointer, uint32_t keys) {
  ToolStateRecord& t = T();
  for (int round = 0; round < 3; ++round) {
    if (message == WM_LBUTTONDOWN) {
      const bool shift = (keys & MK_SHIFT) != 0;
      PointMoveKind = shift ? 1 : 0;
      t.PointMoveMode = shift ? 2 : 1;
    }
    uint16_t found_object = 0;
    if (!Nowhere(point)) {
      HitRectSet(point, HitTolerance);
      found_object = ActivateByMouse(CanvasFeedbackDc(), 0, 0, 0, 0);
    }
    if (PointMoveKind == 0) {
      WholePress(found_object, point, pointer);
      return;
    }
    if (PointsPress(message, found_object, point, pointer)) return;
  }
}

void Move(float point[3], uint32_t pointer, uint32_t keys) {
  ToolStateRecord& t = T();
  const bool shift = (keys & MK_SHIFT) != 0;
  CursorSwitch(Move2DxyCursor);
  if (!PointMoveObject) {
    Prompt(shift ? PromptPointMovePoints : PromptPointMoveObjects);
    return;
  }
  if (!(keys & MK_LBUTTON)) return;
  if (PointMoveKind == 0) {
    if (!PointMoveDragging) return;
    Prompt(shift ? PromptPointMoveDragPoint : PromptPointMoveDrag);
    ActiveObjectsDraw(DrawXor, 0);
    const float delta[3] = {point[0] - PointMoveLast[0], point[1] - PointMoveLast[1], point[2] - PointMoveLast[2]};
    const bool moved = WholeMove(delta);
    ActiveObjectsDraw(DrawXor, 0);
    if (moved)
      Copy3(PointMoveLast, point);
    else
      CoordinatesRefused();
    return;
  }
  if (!t.ConstructionStep) return;
  Bonds(PointMoveObject, DrawXor);
  Draw(PointMoveObject, DrawXor);
  PointRefused = false;
  ObjectPointMove(point, pointer, 1);
  Draw(PointMoveObject, DrawXor);
  Bonds(PointMoveObject, DrawXor);
  if (PointRefused) CoordinatesRefused();
}

void Release(float point[3], uint32_t pointer, uint32_t keys) {
  ToolStateRecord& t = T();
  Prompt((keys & MK_SHIFT) ? PromptPointMovePoints : PromptPointMoveObjects);
  float found[3] = {0, 0, 0};
  uint16_t index = 0;
  uint8_t handle = 0;
  if (PointMoveKind == 0) {
    if (!PointMoveDragging) return;
    if (!t.MicroMode) HitCh(pointer, found, &CanvasView, &index, &handle, 0, HitFilterNone, 0, HitFilterActive, 0);
    ReleaseSnap(point, index, found);
    CoordsShow(point);
    CursorTo(point);
    ActiveObjectsDraw(DrawXor, 0);
    const float delta[3] = {point[0] - PointMoveLast[0], point[1] - PointMoveLast[1], point[2] - PointMoveLast[2]};
    const bool moved = WholeMove(delta);
    PointMoveDragging = 0;
    ActiveObjectsDraw(0, DrawNormal);
    MarksClear();
    PointMoveObject = 0;
    t.ConstructionStep = 0;
    RegionBitsValidTo = 0;
    BackgroundRedrawIndex = ObjectBuffer.Count;
    if (!moved) CoordinatesRefused();
    return;
  }
  if (!t.ConstructionStep) return;
  const uint16_t object = PointMoveObject;
  const uint8_t type = TypeOf(object);
  if (!t.MicroMode) {
    if (type == ObjCircle)
      HitCh(pointer, found, &CanvasView, &index, &handle, object, HitFilterNone, 0, HitFilterNone, 5 - t.ConstructionStep);
    else if (type == ObjBezier || type == ObjBezierArrow)
      HitCh(pointer, found, &CanvasView, &index, &handle, object, HitFilterNone, 0, HitFilterNone, 3 - t.ConstructionStep);
    else
      HitCh(pointer, found, &CanvasView, &index, &handle, 0, HitFilterNone, object, HitFilterNone, 0);
  }
  ReleaseSnap(point, index, found);
  CoordsShow(point);
  CursorTo(point);
  if (type == ObjAtom) {
    Bonds(object, DrawXor);
    NeighbourBondsMark(object, 0);
  }
  Draw(object, DrawXor);
  PointRefused = false;
  ObjectPointMove(point, pointer, 1);
  Draw(object, DrawXor);
  Bonds(object, DrawXor);
  t.ConstructionStep = 0;
  if (IsAtomTextAnchor(type)) LetGo();
  if (PointRefused) CoordinatesRefused();
}

void ModeEnd() {
  ToolStateRecord& t = T();
  t.PointMoveMode = 0;
  t.ConstructionIndex = PointMoveSavedIndex;
  PointMoveObject = 0;
  t.ConstructionStep = 1;
  ShortcutRelease(ButtonPointMove);
  t.Constructing = 0;
  t.RubberDrawn = 0;
  RegionBitsValidTo = 0;
  BackgroundRedrawIndex = ObjectBuffer.Count;
  CursorSwitch(nullptr);
  if (PointMoveMoved) FDirtySet(1);
  ModeUndoEnd();
  PointMoveMoved = false;
}

void RightPress() {
  while (PointMoveObject) {
    if (PointMoveKind == 0) {
      LetGo();
      return;
    }
    LetGo();
  }
  ModeEnd();
}

const char* LabelOf(uint16_t object) {
  const uint16_t offset = Rec(object).Text.LabelOffset;
  return offset < TextBuffer.Used ? TextBuffer.Text + offset : "";
}

void TextEdit(uint16_t object) {
  ToolStateRecord& t = T();
  InfoLineSignal(SignalHandle);
  Prompt(PromptTextEdit);
  std::strncpy(TextScratch, LabelOf(object), sizeof TextScratch - 1);
  TextScratch[sizeof TextScratch - 1] = 0;
  Draw(object, DrawErase);
  Draw(object, DrawXor);
  PointMoveObject = object;
  const INT_PTR answer = TextEditRun(ShellWindows.Canvas, object);
  PointMoveObject = 0;
  ObjectRecord& r = RecWrite(object);
  Draw(object, DrawXor);
  if (answer == IDOK) {
    FDirtySet(1);
    PointMoveMoved = true;
    TextScratch[sizeof TextScratch - 1] = 0;
    if (r.Type == ObjAtom) {
      uint16_t bond = 0;
      for (AtomNextBond(object, &bond); bond; AtomNextBond(object, &bond)) {
        AllRegionBits(bond);
        Draw(bond, DrawErase);
      }
    } else if (!TextScratch[0]) {
      Draw(object, DrawErase);
      TextBufDelete(object);
      r.DeletionGeneration = r.Type;
      r.Type = ObjEmpty;
      LabelBoxCacheEmpty();
      t.ConstructionStep = 0;
      return;
    }
    BackgroundRedrawIndex = ObjectBuffer.Count;
    TextBufDelete(object);
    r.Text.LabelOffset = TextBuffer.Used;
    TextBufAppend(TextScratch, 0);
    LabelBoxCacheEmpty();
    if (r.Type == ObjAtom) {
      NeighbourBondsMark(object, 1);
      Bonds(object, DrawNormal);
    }
  }
  Draw(object, DrawNormal);
  NeighbourBondsMark(object, 0);
  Prompt(InfoClear);
  if (ShellWindows.Canvas && GetCapture() != ShellWindows.Canvas) SetCapture(ShellWindows.Canvas);
  PointMoveObject = 0;
  t.ConstructionStep = 0;
}

// Turns both axes of the record by phi.
void AxesTurn(ObjectRecord& r, double phi) {
  const double c = std::cos(phi), s = std::sin(phi);
  const double m0 = r.Matrix[0], m1 = r.Matrix[1], m2 = r.Matrix[2], m3 = r.Matrix[3];
  r.Matrix[0] = (float)(m0 * c - m1 * s);
  r.Matrix[1] = (float)(m0 * s + m1 * c);
  r.Matrix[2] = (float)(m2 * c - m3 * s);
  r.Matrix[3] = (float)(m3 * c + m2 * s);
}

void LineEndMove(ObjectRecord& r, const float point[3], uint8_t handle) {
  float target[2] = {point[0], point[1]};
  const double axis = std::hypot((double)r.Matrix[0], (double)r.Matrix[1]);
  if (handle == 1) {
    target[0] = (float)(r.Line.OriginX + r.Matrix[0] * r.Line.Length);
    target[1] = (float)(r.Line.OriginY + r.Matrix[1] * r.Line.Length);
    r.Line.OriginX = point[0];
    r.Line.OriginY = point[1];
  } else if (handle != 2) {
    return;
  }
  const float dx = target[0] - r.Line.OriginX, dy = target[1] - r.Line.OriginY;
  // An axis without length cannot carry a length; the record keeps the one it has.
  if (axis > 0) r.Line.Length = (float)(std::hypot((double)dx, (double)dy) / axis);
  AxesTurn(r, SafeAtan2(dy, dx) - SafeAtan2(r.Matrix[1], r.Matrix[0]));
}

void FrameCornerMove(uint16_t index, ObjectRecord& r, const float point[3], uint8_t handle) {
  float lx = 0, ly = 0;
  PointToObjectFrame(index, point[0], point[1], &lx, &ly);
  FrameBody& f = r.Frame;
  switch (handle) {
    case 1:
      f.OriginX = point[0];
      f.OriginY = point[1];
      f.FrameWidth -= lx;
      f.FrameHeight -= ly;
      break;
    case 2:
      f.FrameWidth -= lx;
      f.FrameHeight = ly;
      f.OriginX += lx * r.Matrix[0];
      f.OriginY += lx * r.Matrix[1];
      break;
    case 3:
      f.FrameWidth = lx;
      f.FrameHeight = ly;
      break;
    case 4:
      f.FrameWidth = lx;
      f.FrameHeight -= ly;
      f.OriginX += ly * r.Matrix[2];
      f.OriginY += ly * r.Matrix[3];
      break;
    default: break;
  }
}

void CircleMove(uint16_t index, ObjectRecord& r, const float point[3], uint8_t handle) {
  float lx = 0, ly = 0;
  PointToObjectFrame(index, point[0], point[1], &lx, &ly);
  CircleBody& c = r.Circle;
  if (handle == 1) {
    const double a1 = AngleFromUnits(c.StartAngle), a2 = AngleFromUnits(c.EndAngle);
    const double b = (a1 + a2) / 2;
    const double q = lx * std::cos(b) + ly * std::sin(b);
    const double d[2] = {q * std::cos(b), q * std::sin(b)};
    const double radius = c.Radius;
    const double e[2] = {radius * std::cos(a2) - d[0], radius * std::sin(a2) - d[1]};
    const double s[2] = {radius * std::cos(a1) - d[0], radius * std::sin(a1) - d[1]};
    c.EndAngle = (int16_t)AngleToUnits((float)SafeAtan2((float)e[1], (float)e[0]));
    c.Radius = (float)std::hypot(e[0], e[1]);
    c.StartAngle = (int16_t)AngleToUnits((float)SafeAtan2((float)s[1], (float)s[0]));
    c.OriginX += (float)(d[0] * r.Matrix[0] + d[1] * r.Matrix[2]);
    c.OriginY += (float)(d[0] * r.Matrix[1] + d[1] * r.Matrix[3]);
    return;
  }
  if ((handle != 2 && handle != 3) || (lx == 0 && ly == 0)) return;
  const int16_t angle = (int16_t)AngleToUnits((float)SafeAtan2(ly, lx));
  if (handle == 2)
    c.StartAngle = angle;
  else
    c.EndAngle = angle;
}

}  // namespace

void ObjectPointMove(const float point[3], uint32_t, uint16_t kind) {
  const uint16_t index = PointMoveObject;
  if (!index) return;
  ObjectRecord& r = RecWrite(index);
  AllRegionBits(index);
  if (!kind) return;
  const ObjectRecord before = r;
  const uint8_t handle = T().ConstructionStep;
  switch (r.Type) {
    case ObjLine:
    case ObjArrow:
      Prompt(PromptPointMoveDrag);
      LineEndMove(r, point, handle);
      break;
    case ObjFrame:
      Prompt(PromptPointMoveDrag);
      FrameCornerMove(index, r, point, handle);
      break;
    case ObjText:
    case ObjAnchor:
    case ObjAtom:
      r.Text.OriginX = point[0];
      r.Text.OriginY = point[1];
      break;
    case ObjCircle:
    case ObjArcArrow:
      CircleMove(index, r, point, handle);
      break;
    case ObjBezier:
    case ObjBezierArrow:
      if (handle >= 1 && handle <= 4) {
        r.Bezier.PointX[handle - 1] = point[0];
        r.Bezier.PointY[handle - 1] = point[1];
      }
      break;
    default: break;
  }
  if (!RecordFinite(r)) {
    // A point whose object would no longer be finite (a line end beyond the float range) stays.
    r = before;
    PointRefused = true;
    return;
  }
  if (r.Type == ObjAtom) {
    uint16_t bond = 0;
    for (AtomNextBond(index, &bond); bond; AtomNextBond(index, &bond)) RecWrite(bond).Bond.Recompute = 1;
  }
  if (std::memcmp(&before, &r, sizeof r) != 0) PointMoveMoved = true;
}

void TrackMovePoint(UINT message, float point[3], uint32_t pointer, uint32_t keys, uint16_t) {
  switch (message) {
    case WM_MOUSEMOVE: Move(point, pointer, keys); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: Press(message, point, pointer, keys); break;
    case WM_LBUTTONUP: Release(point, pointer, keys); break;
    case WM_RBUTTONDOWN: RightPress(); break;
    default: break;
  }
}

void PointMoveButtonAction() {
  ToolStateRecord& t = T();
  if (t.PointMoveMode) {
    EndPendingModes(PendingEditModes);
    return;
  }
  t.PointMoveMode = 1;
  PointMoveMoved = false;
  PointMoveSavedIndex = t.ConstructionIndex;
  t.ConstructionIndex = 0;
  t.ConstructionStep = 0;
  CursorSwitch(Move2DxyCursor);
  // The drawing as the mode found it, for undo once the mode has changed it.
  ModeUndoBegin();
}
