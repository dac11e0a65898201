// The take of the font entries from atoms and texts, with the faces of the drawing's font table
// as the renderer gives them to the drawing model.
#include <gtest/gtest.h>
#include "core/memory.h"
#include "model/parameter_sets.h"
#include "model/parameter_transfer.h"
#include "render/font_table.h"
#include "render/render_links.h"
#include "model/model_ops_links.h"
#include "tests/support/drawing_fixture.h"

namespace {

class TakeFonts : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    draw_before = ModelDrawLinks;
    feedback_before = ModelFeedbackLinks;
    RenderLinksInstall();
    ParameterSetsInit();
  }
  void TearDown() override {
    ParameterSetsInit();
    ModelDrawLinks = draw_before;
    ModelFeedbackLinks = feedback_before;
    DrawingTest::TearDown();
  }
  // A selected atom with its label in the text buffer.
  static int AtomAdd(const char* label) {
    const int i = TestRecordAppend(ObjAtom);
    RecFlags(i) = FlagSelected;
    RecWrite(i).Atom.LabelOffset = TextBuffer.Used;
    TextBufAppend(label, 0);
    return i;
  }
  ModelDrawHooks draw_before = {};
  ModelFeedbackHooks feedback_before = {};
};

TEST_F(TakeFonts, TakeOfFontFacesReadsTheDrawingsFontTable) {
  ASSERT_EQ(1, FontTableAllocate());
  const FontFaceRecord arial = {0x22, "Arial"}, times = {0x12, "Times New Roman"};
  ASSERT_EQ(0, FontTableFindOrAdd(&arial));
  ASSERT_EQ(1, FontTableFindOrAdd(&times));
  UiFake.Beeps.clear();   // the signal's tone, without the shell's info line
  const int atom = AtomAdd("N");
  RecWrite(atom).Atom.FontIndex1 = 1;
  RecWrite(atom).Atom.FontIndex2 = 0;
  RecWrite(atom).Atom.Kerning = 7;
  ParameterSelection s = {};
  s.Entry[30] = s.Entry[36] = 1;
  ParametersTake(&s, 0);
  const FontParameterSet& f = FontParameters;
  EXPECT_STREQ("Times New Roman", f.LogFont[0].lfFaceName);
  EXPECT_EQ(0x12, f.LogFont[0].lfPitchAndFamily);
  EXPECT_STREQ("Arial", f.LogFont[1].lfFaceName);
  EXPECT_EQ(7, f.Kerning[0]);
  EXPECT_EQ(0u, UiFake.Beeps.size());

  // A face block that cannot be locked: a signal, and nothing after it is taken.
  ParameterSetsInit();
  MemFaultLinks.Lock = [](HGLOBAL block) { return block != FontFaces[1]; };
  ParametersTake(&s, 0);
  MemFaultLinks = {};
  FontTableFree();
  EXPECT_EQ(1u, UiFake.Beeps.size());
  EXPECT_EQ(0, f.Kerning[0]);
}

}  // namespace
