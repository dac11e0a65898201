// Screen cells and the watermark: the bits of an object, the resets, and the reading rule for painting and hit tests after each change of geometry.
#include <gtest/gtest.h>
#include "canvas/activation.h"
#include "canvas/canvas_window.h"
#include "canvas/screen_regions.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "model/buffer_maintenance.h"
#include "model/parameter_sets.h"
#include "model/parameter_transfer.h"
#include "model/selection.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "render/view.h"
#include "tests/canvas/canvas_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

class RegionsTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    ColorParameters.X_Calibration = ColorParameters.Y_Calibration = 4.0f;
    ViewSetup(nullptr, &CanvasView, ViewReset);
    ViewSetup(nullptr, &CanvasView, ViewRecompute);   // 150 x 100 mm: cells of 50 x 25 mm
    RegionBitsValidTo = 0;
  }
  uint16_t Bits(int i) { return ElementRegions((uint16_t)i, &CanvasView); }
  // The first object under a click at the world point, no operation.
  uint16_t HitAt(float x, float y) {
    const float p[2] = {x, y};
    HitRectSet(p, HitTolerance);
    return ActivateByMouse(Feedback->Dc, ActivateNone, 0, 0, 0);
  }
  void AllFresh() {
    for (int i = 1; i <= ObjectBuffer.Count; ++i) Bits(i);
    RegionBitsValidTo = ObjectBuffer.Count;
  }
};

TEST_F(RegionsTest, BitsFollowTheCellsWithTheirMargins) {
  ASSERT_GT(CellMargin, 0.1f);
  struct Case {
    float x, y;
    uint16_t bits;
    const char* what;
  } cases[] = {
      {25, 12, 0x001, "row 0, column 0"},
      {125, 90, 0x800, "row 3, column 2"},
      {50, 12, 0x003, "on the border between columns 0 and 1"},
      {50 + CellMargin * 0.5f, 25, 0x01B, "within the margin of four cells"},
      {50 + CellMargin * 2, 12, 0x002, "beyond the margin"},
      {-CellMargin * 0.5f, 12, 0x001, "left of the view within its margin"},
      {200, 200, 0x000, "outside the view"},
  };
  for (const Case& c : cases) {
    ObjectBuffer.Count = 0;
    const int a = Add(ObjAnchor, c.x, c.y);
    RecFlags(a) = FlagSelected | FlagActive | 0x0555;
    EXPECT_EQ(c.bits, Bits(a)) << c.what;
    EXPECT_EQ(FlagSelected | FlagActive | c.bits, Rec(a).ObjectFlags) << "bits 12 to 15 stay";
  }
  ObjectBuffer.Count = 0;
  const int line = AddLine(-10, 50, 170);   // across the whole width in rows 1 and 2
  EXPECT_EQ(0x1F8, Bits(line));
  const int big = MolRecordAdd(ObjText);     // a label box over the whole view
  RecWrite(big).Text.OriginX = 75;
  RecWrite(big).Text.OriginY = 50;
  RecWrite(big).Matrix[0] = RecWrite(big).Matrix[3] = 200;
  RecWrite(big).Text.LabelOffset = TextBuffer.Used;
  TextBufAppend("W", 0);
  EXPECT_EQ(0xFFF, Bits(big));
  RecWrite(line).DeletionGeneration = 1;
  EXPECT_EQ(0, Bits(line)) << "deleted";
  EXPECT_EQ(0u, RegionCellMask(4, 0));
  EXPECT_EQ(0u, RegionCellMask(0, 3));
  EXPECT_EQ(0x020u, RegionCellMask(1, 2));
}

TEST_F(RegionsTest, OffScreenObjectsAreNeitherPaintedNorHitOnceTheWatermarkPassedThem) {
  const int line = AddLine(20, 20, 10, 1.0f);
  RecFlags(line) = 0;   // stale bits that say "nowhere"
  EXPECT_EQ(line, HitAt(25, 20)) << "stale bits never pass an object over";
  RegionBitsValidTo = 1;
  EXPECT_EQ(0, HitAt(25, 20)) << "trusted bits that say nowhere";
  ToolState.PointMoveMode = 1;
  EXPECT_EQ(line, HitAt(25, 20)) << "the point-move mode tests everything";
  ToolState.PointMoveMode = 0;
  TestDib dib(600, 400);
  CanvasDrawingPaint(Canvas, dib.Dc);
  EXPECT_EQ(0, dib.CountNot(RGB(255, 255, 255))) << "not painted";
  RegionBitsValidTo = 0;
  CanvasDrawingPaint(Canvas, dib.Dc);
  EXPECT_GT(dib.CountNot(RGB(255, 255, 255)), 0);
  AllFresh();
  EXPECT_EQ(line, HitAt(25, 20)) << "its computed bits";
}

TEST_F(RegionsTest, ZoomScrollAndClearResetTheWatermark) {
  AddLine(20, 20, 10);
  AllFresh();
  float p[2] = {75, 50};
  ASSERT_EQ(1, ViewZoomStep(Canvas, &CanvasView, p, 1));
  EXPECT_EQ(0, RegionBitsValidTo);
  AllFresh();
  ViewScroll("V", SB_PAGEDOWN, 0, 1);
  EXPECT_EQ(0, RegionBitsValidTo);
  AllFresh();
  DrawingClear(&CanvasView, 1);
  EXPECT_EQ(0, RegionBitsValidTo);
}

TEST_F(RegionsTest, ChangesOfGeometryKeepObjectsPaintedAndHit) {
  // Parameter application: a line widened and moved by hand stands for any change of size.
  const int line = AddLine(20, 20, 10);
  AllFresh();
  RecWrite(line).Line.OriginX = 80;   // now in another cell than its bits say
  ParameterSelection all;
  ParamGroupsSelect(&all, "1111");
  ParametersApply(&all, 0);
  EXPECT_EQ(line, HitAt(85, 20)) << "after parameters were applied";
}

TEST_F(RegionsTest, UndeletedObjectsAreHitAgain) {
  AddLine(10, 10, 10);
  const int line = AddLine(20, 20, 10);
  ToolState.DeleteMode = 1;
  Send(WM_MOUSEMOVE, 100, 80);
  Send(WM_LBUTTONDOWN, 100, 80);
  ASSERT_NE(0, Rec(line).DeletionGeneration);
  AllFresh();   // the idle step gives the deleted line no cells
  EXPECT_EQ(0, Rec(line).ObjectFlags & RegionBitsMask);
  Send(WM_RBUTTONDOWN, 100, 80);
  ASSERT_EQ(0, Rec(line).DeletionGeneration);
  EXPECT_EQ(1, RegionBitsValidTo) << "lowered below the revived object";
  ToolState.DeleteMode = 0;
  EXPECT_EQ(line, HitAt(25, 20));
}

TEST_F(RegionsTest, ReadingOverTrustedSlotsKeepsTheObjectsHit) {
  // Reading a drawing over slots below the watermark.
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  const int a = AddLine(100, 60, 10);
  if (!CommentBuffer.Handle) {
    ASSERT_EQ(1, CommentBufferCreate());
  }
  ASSERT_EQ(1, SnapshotSave(StreamKept));
  ObjectBuffer.Count = 0;
  AddLine(20, 20, 10);
  AllFresh();
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  ASSERT_EQ(1, SnapshotRestore(StreamKept, 0, 1)) << "appended at the empty drawing, over the trusted slot 1";
  SnapshotFree(StreamKept);
  EXPECT_EQ(a, HitAt(105, 60)) << "read";
}

}  // namespace
