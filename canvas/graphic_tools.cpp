// Building graphic objects with the mouse: what the press, the pointer moves and each completion
// store in the record under construction, and the commit of a finished object.
#include "canvas/graphic_tools.h"
#include <algorithm>
#include <cmath>
#include "canvas/canvas_context.h"
#include "core/own_button_ids.h"
#include "canvas/dialog_links.h"
#include "canvas/end_modes.h"
#include "canvas/screen_regions.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/record_init.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "render/object_renderer.h"
#include "render/view.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/prompt_ids.h"

float ArcLastSweep = 0.0f;

namespace {

enum : uint16_t { ToolLine = 1, ToolFrame = 2, ToolArrow = 3 };
enum {
  ButtonPointMove = 6,
};
enum : uint8_t { StepCentre = 1, StepRadius = 2, StepComplete = 3 };
enum : uint8_t { DirectionFull = 0, DirectionShort = 1, DirectionLong = 2 };
// Below this a chord component counts as none when the default control points are placed.
constexpr float ChordEpsilon = 1e-6f;
// The default control points lie this many chord lengths off the chord.
constexpr float ControlOffset = 0.4f;

ToolStateRecord& T() { return ToolState; }
ObjectRecord& Open() { return RecWrite(T().ConstructionIndex); }

void Draw(uint16_t index, int mode) {
  HDC dc = CanvasFeedbackDc();
  if (dc) DrawObject(dc, index, &CanvasView, mode);
}

// The record under construction becomes the last object; the next one is set up behind it.
void Commit() {
  ToolStateRecord& t = T();
  const uint16_t index = t.ConstructionIndex;
  Draw(index, DrawNormal);
  ++ObjectBuffer.Count;
  ++t.ConstructionIndex;
  SnapshotFree(StreamUndo);
  FDirtySet(1);
  ObjectRecordStart(t.ConstructionIndex);
  t.ConstructionStep = 1;
  ElementRegions(index, &CanvasView);
}

void CursorTo(const float point[3]) {
  if (ShellWindows.Canvas) ViewCursorToPoint(ShellWindows.Canvas, &CanvasView, point);
}

// Length and direction of a line or arrow from its origin to the point.
void LineAim(ObjectRecord& r, const float point[3]) {
  const float dx = point[0] - r.Line.OriginX, dy = point[1] - r.Line.OriginY;
  const float a = (float)SafeAtan2(dy, dx);
  r.Line.Length = std::sqrt(dx * dx + dy * dy);
  r.Matrix[0] = std::cos(a);
  r.Matrix[1] = std::sin(a);
  r.Matrix[2] = -std::sin(a);
  r.Matrix[3] = std::cos(a);
}

bool AtOrigin(const ObjectRecord& r, const float point[3]) {
  return point[0] == r.Line.OriginX && point[1] == r.Line.OriginY;
}

int16_t DirectionUnits(const ObjectRecord& r, const float point[3]) {
  return (int16_t)AngleToUnits((float)SafeAtan2(point[1] - r.Circle.OriginY, point[0] - r.Circle.OriginX));
}

// The radius step of a circle: a full circle through the point.
void CircleRadiusSet(ObjectRecord& r, const float point[3]) {
  const float dx = point[0] - r.Circle.OriginX, dy = point[1] - r.Circle.OriginY;
  r.Circle.Radius = std::sqrt(dx * dx + dy * dy);
  r.Matrix[0] = r.Matrix[3] = 1.0f;
  r.Matrix[1] = r.Matrix[2] = 0.0f;
  r.Circle.StartAngle = r.Circle.EndAngle = DirectionUnits(r, point);
  r.Circle.Direction = DirectionFull;
}

float ZeroToFullTurn(float a) { return a < 0.0f ? a + FullTurn : a; }

// The arc's end follows the point; its direction byte keeps the side on which the pointer first
// moved, also when the pointer passes through the start angle.
void ArcEndFollow(ObjectRecord& r, const float point[3]) {
  r.Circle.EndAngle = DirectionUnits(r, point);
  const float start = ZeroToFullTurn(AngleFromUnits(r.Circle.StartAngle));
  float end = ZeroToFullTurn(AngleFromUnits(r.Circle.EndAngle));
  if (end < start) end += FullTurn;
  const float sweep = end - start;
  if (r.Circle.Direction == DirectionFull) {
    r.Circle.Direction = sweep >= ModelPi ? DirectionLong : DirectionShort;
  } else if (ArcLastSweep < RightAngle && sweep > ThreeRightAngles) {
    r.Circle.Direction = DirectionLong;
  } else if (sweep < RightAngle && ArcLastSweep > ThreeRightAngles) {
    r.Circle.Direction = DirectionShort;
  }
  ArcLastSweep = sweep;
}

// The default S-shaped control points across the chord of a curve.
void BezierControlsDefault(ObjectRecord& r) {
  BezierBody& b = r.Bezier;
  float dx = b.PointX[1] - b.PointX[0], dy = b.PointY[1] - b.PointY[0];
  if (std::fabs(dx) < ChordEpsilon) dx = 1.0f;
  if (std::fabs(dy) < ChordEpsilon) dy = 1.0f;
  b.PointX[2] = b.PointX[0] + ControlOffset * dy;
  b.PointY[2] = b.PointY[0] - ControlOffset * dx;
  b.PointX[3] = b.PointX[1] - ControlOffset * dy;
  b.PointY[3] = b.PointY[1] + ControlOffset * dx;
}

void BezierStart(const float point[3]) {
  ToolStateRecord& t = T();
  t.ConstructionStep = 1;
  ObjectRecordStart(t.ConstructionIndex);
  t.Constructing = 1;
  BezierBody& b = Open().Bezier;
  std::fill(b.PointX, b.PointX + 4, point[0]);
  std::fill(b.PointY, b.PointY + 4, point[1]);
  t.ConstructionStep = 2;
  b.PointsPlaced = 2;
  Draw(t.ConstructionIndex, DrawXor);
  t.RubberDrawn = 1;
  InfoLineMessage(PromptBezierEnd);
}

void CircleStart(const float point[3]) {
  ToolStateRecord& t = T();
  if (t.ConstructionStep > 1) {
    // A circle or arc was in progress: its image goes, and it starts again here.
    t.ConstructionStep = 1;
    Open().Circle.Step = StepCentre;
    Draw(t.ConstructionIndex, DrawEraseOutput);
    t.Constructing = 1;
  }
  ObjectRecordStart(t.ConstructionIndex);
  ObjectRecord& r = Open();
  r.Circle.OriginX = point[0];
  r.Circle.OriginY = point[1];
  std::fill(r.Matrix, r.Matrix + 4, 0.0f);
  r.Circle.Radius = 0.0f;
  r.Circle.StartAngle = r.Circle.EndAngle = 0;
  Draw(t.ConstructionIndex, DrawNormal);
  t.ConstructionStep = StepRadius;
  ObjectParamsSet(t.ConstructionIndex, ParamsNewRecord);
  InfoLineMessage(PromptCircleRadius);
}

void TextStart(const float point[3]) {
  ToolStateRecord& t = T();
  InfoLineMessage(PromptTextEdit);
  TextScratch[0] = 0;
  if (TextEditRun(ShellWindows.Canvas, 0)) {
    ObjectRecordStart(t.ConstructionIndex);
    ObjectRecord& r = Open();
    r.Text.OriginX = point[0];
    r.Text.OriginY = point[1];
    r.Text.LabelOffset = TextBuffer.Used;
    // The dialog's buffer always ends within its 256 bytes.
    TextScratch[sizeof TextScratch - 1] = 0;
    if (TextBufAppend(TextScratch, 0)) Commit();
  }
  if (ShellWindows.Canvas) SetCapture(ShellWindows.Canvas);
  InfoLineMessage(InfoClear);
  CursorTo(point);
  t.Constructing = 0;
}

void AnchorStart(const float point[3]) {
  ToolStateRecord& t = T();
  if (t.HitType != ObjAnchor) {
    ObjectRecordStart(t.ConstructionIndex);
    ObjectRecord& r = Open();
    r.Anchor.OriginX = point[0];
    r.Anchor.OriginY = point[1];
    Commit();
  }
  CursorTo(point);
  t.Constructing = 0;
}

void BezierComplete(UINT message, const float point[3]) {
  ToolStateRecord& t = T();
  if (t.ConstructionStep <= 1) return;
  BezierBody& b = Open().Bezier;
  const bool by_drag = message == WM_LBUTTONUP && t.Dragged;
  if (by_drag) {
    if (t.RubberDrawn) {
      b.PointsPlaced = 2;
      Draw(t.ConstructionIndex, DrawXor);
      t.RubberDrawn = 0;
    }
    t.ConstructionStep = 4;
    b.PointsPlaced = 4;
  } else {
    const int k = std::min<int>(t.ConstructionStep, 4) - 1;
    b.PointX[k] = point[0];
    b.PointY[k] = point[1];
    if (t.ConstructionStep < 4) {
      ++t.ConstructionStep;
      b.PointX[k + 1] = point[0];
      b.PointY[k + 1] = point[1];
      b.PointsPlaced = t.ConstructionStep;
      Draw(t.ConstructionIndex, DrawXor);
      t.RubberDrawn = 1;
      InfoLineMessage(PromptBezierBase + t.ConstructionStep);
      return;
    }
  }
  BackgroundRedrawIndex = ObjectBuffer.Count;
  Commit();
  EndPendingModes(PendingConstruction);
  t.RubberDrawn = 0;
  InfoLineMessage(InfoClear);
  // The control points of a curve drawn in one drag can be dragged at once.
  if (by_drag) ShortcutClick(ButtonPointMove);
}

void CircleComplete(UINT message, const float point[3]) {
  ToolStateRecord& t = T();
  ObjectRecord& r = Open();
  if (t.ConstructionStep <= 1) return;
  if (point[0] == r.Circle.OriginX && point[1] == r.Circle.OriginY) return;
  if (t.ConstructionStep == StepRadius) {
    r.Circle.Step = StepRadius;
    CircleRadiusSet(r, point);
    const bool by_drag = message == WM_LBUTTONUP && t.Dragged;
    if (!by_drag) {
      Draw(t.ConstructionIndex, DrawXor);
      t.RubberDrawn = 1;
    }
    t.ConstructionStep = StepComplete;
    r.Circle.Step = StepComplete;
    InfoLineMessage(PromptArcEnd);
    // A right click leaves the arc's end to the next one; a drag gives the full circle now.
    if (!by_drag) return;
    t.Dragged = 0;
  }
  r.Circle.EndAngle = DirectionUnits(r, point);
  Commit();
  EndPendingModes(PendingConstruction);
  t.RubberDrawn = 0;
  InfoLineMessage(InfoClear);
}

}  // namespace

void GraphicToolStart(const float point[3]) {
  ToolStateRecord& t = T();
  if (t.ToolIsBezier) {
    BezierStart(point);
  } else if (t.ToolIsCircle) {
    CircleStart(point);
  } else if (t.ToolIsText) {
    TextStart(point);
  } else if (t.ToolIsAnchor) {
    AnchorStart(point);
  } else {
    ObjectRecordStart(t.ConstructionIndex);
    ObjectRecord& r = Open();
    r.Line.OriginX = point[0];
    r.Line.OriginY = point[1];
    t.ConstructionStep = 1;
  }
}

void GraphicToolRubberUpdate(const float point[3]) {
  ToolStateRecord& t = T();
  ObjectRecord& r = Open();
  if (t.ToolIsBezier) {
    const int step = std::clamp<int>(t.ConstructionStep, 2, 4);
    InfoLineMessage(PromptBezierBase + step);
    r.Bezier.PointX[step - 1] = point[0];
    r.Bezier.PointY[step - 1] = point[1];
    if (step == 2) BezierControlsDefault(r);
  } else if (t.ToolIsCircle) {
    InfoLineMessage(PromptCircleBase + t.ConstructionStep);
    if (point[0] == r.Circle.OriginX && point[1] == r.Circle.OriginY) return;
    if (t.ConstructionStep == StepRadius) CircleRadiusSet(r, point);
    if (t.ConstructionStep == StepComplete) ArcEndFollow(r, point);
  } else if (t.ToolIsText || t.ToolIsAnchor) {
    return;
  } else if (t.CurrentTool == ToolFrame) {
    r.Frame.FrameWidth = point[0] - r.Frame.OriginX;
    r.Frame.FrameHeight = point[1] - r.Frame.OriginY;
    InfoLineMessage(PromptFrameRubber);
  } else {
    if (!AtOrigin(r, point)) LineAim(r, point);
    InfoLineMessage(PromptLineRubber);
  }
}

void GraphicToolComplete(UINT message, const float point[3]) {
  ToolStateRecord& t = T();
  if (t.ToolIsBezier) {
    BezierComplete(message, point);
    return;
  }
  if (t.ToolIsCircle) {
    CircleComplete(message, point);
    return;
  }
  ObjectRecord& r = Open();
  switch (t.CurrentTool) {
    case ToolLine:
    case ToolArrow: {
      if (AtOrigin(r, point)) return;
      LineAim(r, point);
      const float x = r.Line.OriginX + r.Matrix[0] * r.Line.Length;
      const float y = r.Line.OriginY + r.Matrix[1] * r.Line.Length;
      Commit();
      if (t.CurrentTool == ToolArrow) {
        t.Constructing = 0;
        return;
      }
      // Lines go on as a chain from the end of this one.
      ObjectRecord& next = Open();
      next.Line.OriginX = x;
      next.Line.OriginY = y;
      break;
    }
    case ToolFrame:
      r.Frame.FrameWidth = point[0] - r.Frame.OriginX;
      r.Frame.FrameHeight = point[1] - r.Frame.OriginY;
      Commit();
      t.Constructing = 0;
      break;
    default:
      break;
  }
}
