// Labels redrawn in place on the screen: drawing a label again, deselecting it and erasing it must
// leave exactly the pixels of a fresh drawing, since the canvas repaints a changed object over its
// old picture instead of clearing the background first.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "core/gdi_objects.h"
#include "model/deletion.h"
#include "model/model_ops_links.h"
#include "model/object_buffer.h"
#include "model/selection.h"
#include "render/font_table.h"
#include "render/object_renderer.h"
#include "tests/render/draw_support.h"
#include "tests/support/dib.h"

namespace {

const COLORREF White = RGB(255, 255, 255);

class LabelRedraw : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    ASSERT_EQ(1, FontTableAllocate());
    FontCacheFree();
    FontFaceRecord arial = {VARIABLE_PITCH | FF_SWISS, "Arial"};
    ASSERT_EQ(0, FontTableFindOrAdd(&arial));
    saved_canvas_ = ShellGdiObjects.CanvasDC;
    ShellGdiObjects.CanvasDC = dib_.Dc;
  }
  void TearDown() override {
    ShellGdiObjects.CanvasDC = saved_canvas_;
    FontCacheFree();
    FontTableFree();
    DrawTest::TearDown();
  }

  // A labelled record (atom or text) at (x, y) mm with 6 mm characters.
  int AddLabelled(uint8_t type, const char* label, float x, float y) {
    const uint16_t offset = TextBuffer.Used;
    EXPECT_EQ(1, TextBufAppend(label, 0));
    const int n = Add(type, x, y);
    ObjectRecord& r = RecWrite(n);
    r.Matrix[0] = r.Matrix[3] = 6;
    r.Matrix[1] = r.Matrix[2] = 0;
    r.Text.OriginX = x;
    r.Text.OriginY = y;
    r.Text.LabelOffset = offset;
    r.Text.Weight1 = r.Text.Weight2 = type == ObjAtom ? 700 : 400;
    r.Text.Font2HeightPercent = r.Text.Font2WidthPercent = 100;
    r.Text.Proportional = 1;
    r.Text.IndexSizePercent = 66;
    r.Text.SuperShiftPercent = r.Text.SubShiftPercent = 50;
    r.Text.ClearancePercent = 50;
    return n;
  }

  // The canvas as a full redraw leaves it: the background, then every object once.
  std::vector<uint32_t> FreshPicture() {
    TestDib fresh(dib_.Width, dib_.Height);
    for (int i = 1; i <= ObjectBuffer.Count; ++i) DrawObject(fresh.Dc, i, &Map, 2);
    return fresh.Pixels();
  }
  void DrawAll() {
    for (int i = 1; i <= ObjectBuffer.Count; ++i) DrawObject(dib_.Dc, i, &Map, 2);
  }
  // Pixels of the canvas that differ from the picture.
  int Differing(const std::vector<uint32_t>& picture) const { return dib_.Differing(picture); }

  TestDib dib_{400, 400};
  HDC saved_canvas_ = nullptr;
};

TEST_F(LabelRedraw, ALabelDrawnAgainKeepsItsPixels) {
  AddLabelled(ObjAtom, "NH_2", 20, 20);
  AddLabelled(ObjText, "Chinolin", 20, 50);
  const std::vector<uint32_t> fresh = FreshPicture();
  DrawAll();
  ASSERT_GT(dib_.CountNot(White), 100);
  DrawAll();   // a drawing shown twice, as right after it is opened
  EXPECT_EQ(0, Differing(fresh));
}

TEST_F(LabelRedraw, SelectingAndDeselectingLeavesTheFreshPicture) {
  const int atom = AddLabelled(ObjAtom, "NH_2", 20, 20);
  const int text = AddLabelled(ObjText, "Chinolin", 20, 50);
  const std::vector<uint32_t> fresh = FreshPicture();
  DrawAll();
  for (int index : {atom, text}) {
    SCOPED_TRACE(index == atom ? "atom" : "text");
    ASSERT_EQ(1, Activate(dib_.Dc, &Map, (uint16_t)index, ActivateObject, 1));
    EXPECT_NE(0, Differing(fresh)) << "the selected look shows";
    ASSERT_EQ(1, Activate(dib_.Dc, &Map, (uint16_t)index, DeactivateObject, 1));
    EXPECT_EQ(0, Differing(fresh));
  }
  // Everything at once, as "select all" and a click into the empty canvas do it.
  ASSERT_EQ(2, Activate(dib_.Dc, &Map, 0, ActivateAll, 1));
  ASSERT_EQ(2, Activate(dib_.Dc, &Map, 0, ActivateDeselectAll, 1));
  EXPECT_EQ(0, Differing(fresh));
}

TEST_F(LabelRedraw, DeletingSelectedLabelsLeavesNoTrace) {
  const int atom = AddLabelled(ObjAtom, "NH_2", 20, 20);
  AddLabelled(ObjText, "Chinolin", 20, 50);
  const std::vector<uint32_t> blank(dib_.Width * dib_.Height, dib_.Bits[0]);
  DrawAll();
  ASSERT_EQ(2, Activate(dib_.Dc, &Map, 0, ActivateAll, 1));
  ObjectsDelete(1, ObjectBuffer.Count, &Map, 1, DeleteSelected);
  EXPECT_FALSE(IsLive(Rec(atom)));
  EXPECT_EQ(0, Differing(blank));
}

TEST_F(LabelRedraw, ScreenLabelsAreCrispWhileOutputKeepsItsQuality) {
  const int text = AddLabelled(ObjText, "Chinolin", 20, 50);
  auto stray = [&]() {   // pixels neither background nor the label's black
    return dib_.CountNot(White) - dib_.Count(RGB(0, 0, 0));
  };
  DrawObject(dib_.Dc, text, &Map, 2);
  EXPECT_EQ(0, stray());
  dib_.Fill(White);
  DrawObject(dib_.Dc, text, &Map, 16);   // a picture for the clipboard or a metafile
  EXPECT_GT(stray(), 0) << "output labels keep the platform's smoothing";
}

}  // namespace
