// Records as a damaged or crafted drawing file brings them, and numbers that are not finite: every
// routine of the hit tests, screen cells, extents and fragments answers, stays in bounds and keeps
// the extents finite.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "canvas/activation.h"
#include "canvas/extents.h"
#include "canvas/screen_regions.h"
#include "canvas/object_touch.h"
#include "files/document_state.h"
#include "model/fragments.h"
#include "model/parameter_sets.h"
#include "model/selection.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "render/view.h"
#include "tests/canvas/canvas_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

class HostileRecordsTest : public CanvasTest {};

TEST_F(HostileRecordsTest, EveryRoutineAnswersAndTheExtentsStayFinite) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  Add(ObjAnchor, 10, 20);   // the one sound object
  const int singular = MolRecordAdd(ObjText);
  RecWrite(singular).Text.OriginX = RecWrite(singular).Text.OriginY = 30;
  for (float& m : RecWrite(singular).Matrix) m = 0;
  RecWrite(singular).Text.LabelOffset = TextBuffer.Used;
  TextBufAppend("Text", 0);
  const int huge = Add(ObjCircle, 40, 40);
  RecWrite(huge).Circle.Radius = 1e30f;
  RecWrite(huge).Circle.Step = 3;
  const int centre = MolAtom(60, 60, "C");
  for (int k = 0; k < 20; ++k) {
    const int other = MolAtom(60 + (float)k, 70);
    const int b = MolBond(centre, other, k % 2 ? BondHashedWedge : BondWavy);
    RecWrite(b).Bond.BondWidth2 = 0;   // hatch spacing and wave length 0
  }
  const int giant = MolBond(MolAtom(0, 0), MolAtom(1e30f, 1e30f), BondZigzag);
  RecWrite(giant).Bond.BondWidth2 = 1e-30f;
  const int bad_ends = MolBond(centre, centre);
  RecWrite(bad_ends).Bond.Atom1 = 60000;   // names no record

  // Through the drawing file in memory, as a crafted file would bring them.
  if (!CommentBuffer.Handle) {
    ASSERT_EQ(1, CommentBufferCreate());
  }
  ASSERT_EQ(1, SnapshotSave(StreamKept));
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  ASSERT_EQ(1, SnapshotRestore(StreamKept, 0, 1));
  SnapshotFree(StreamKept);
  ASSERT_GT(ObjectBuffer.Count, 20);
  // Numbers that are not finite the reader refuses as damaged; the routines meet them all the same.
  AddLine(nan, 5, 10);
  AddLine(5, inf, inf);
  const int arc_arrow = Add(ObjArcArrow, 40, 40);
  RecWrite(arc_arrow).ArcArrow.Radius = nan;
  RecWrite(arc_arrow).ArcArrow.Step = 3;
  RecWrite(arc_arrow).ArcArrow.HeadLength = -1;
  const int curve = Add(ObjBezierArrow, 0, 0);
  for (int k = 0; k < 4; ++k) RecWrite(curve).BezierArrow.PointX[k] = k ? inf : nan;
  RecWrite(curve).BezierArrow.ArrowHeadWord = ArrowHeadWordMake(5, 2, 2);
  const int frame = Add(ObjFrame, 0, 0);
  RecWrite(frame).Frame.FrameWidth = inf;
  RecWrite(frame).WidthWord = WidthWordFromWidth(1.0f, true);
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);

  const float rect[4] = {0, 0, 100, 100};
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    TestElement((uint16_t)i, &CanvasView, rect, 0);
    ElementRegions((uint16_t)i, &CanvasView);
  }
  const float p[2] = {10, 20};
  HitRectSet(p, HitTolerance);
  EXPECT_NE(0, ActivateByMouse(Feedback->Dc, ActivateNone, 0, 0, 0));
  std::copy(rect, rect + 4, HitRect);
  ActivateInBox(Feedback->Dc, ActivateObject, 1);
  PrintParameterSet print = PrintParameters;
  print.Faktor = 0;   // as a settings file can hold it
  PrintParameters.Faktor = 0;
  ExtentsCompute(0, 0, 1, &print, 0);
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(std::isfinite(DrawingExtents[k])) << k;
  EXPECT_LE(DrawingExtents[0], 9);
  uint16_t list[12];
  int count = 0;
  EXPECT_EQ(20, AtomNeighboursList((uint16_t)centre, &count, list, 12, 0));
  EXPECT_EQ(12, count);
  EXPECT_GT(FragmentMark((uint16_t)centre, FragmentWithGroups, 1, 0), 40);
  uint16_t out = 0;
  FragmentSplitAtBond((uint16_t)(centre + 2), &out, 1);
}

}  // namespace
