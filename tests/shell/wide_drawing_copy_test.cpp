// A drawing as wide as the reach allows (1.15 km, an older build's typed Zoomen made such) is
// copied and pasted whole: Kopieren asks whether to make its picture smaller, and after either
// answer Einfügen into a new drawing and into the drawing itself brings every object, placed
// within the reach.
#include <gtest/gtest.h>
#include "tests/shell/frame_fixture.h"
#include "tests/files/temp_folder.h"
#include "tests/support/molecule_builder.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "files/document_state.h"
#include "model/object_buffer.h"
#include "model/record_finite.h"
#include "model/statistics.h"
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char TooLarge[] = "Ausma\xdf" "e der Zeichnung zu gro\xdf! \nAutomatisch verkleinern?";

class WideDrawingCopyTest : public FrameSessionTest {
 protected:
  void SetUp() override {
    FrameSessionTest::SetUp();
    SessionStart(AnswerNextPath);
  }
  // Every atom lies within the reach.
  void AtomsWithinTheReach() {
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      const ObjectRecord& r = Rec(i);
      if (r.Type != ObjAtom) continue;
      EXPECT_LE(std::fabs(r.Atom.OriginX), DrawingReach) << "atom " << i;
      EXPECT_LE(std::fabs(r.Atom.OriginY), DrawingReach) << "atom " << i;
    }
  }
  // The wide drawing saved and opened again: nothing said.
  std::string WideOpened() {
    MolBond(MolAtom(-5.8e5f, 10, "C"), MolAtom(5.7e5f, 40, "O"));
    MolAtom(0, -20, "N");
    const std::string file = folder_.File("breit" + std::to_string(++saves_) + ".qvz");
    NextDialogPath = file;
    Command(CmdSaveAs);
    NextDialogPath = file;
    UiFake.Answers = {IDNO};
    Command(CmdOpen);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_EQ(Live(), 4);
    return file;
  }
  int saves_ = 0;
};

TEST_F(WideDrawingCopyTest, KopierenAndEinfuegenBringTheWholeDrawingWithinTheReach) {
  for (int answer : {IDYES, IDNO}) {
    for (bool into_new : {true, false}) {
      SCOPED_TRACE(testing::Message() << (answer == IDYES ? "Ja" : "Nein") << (into_new ? ", into Neu" : ", into itself"));
      UiFake.Answers = {IDNO};
      Command(CmdNew);
      Boxes();
      WideOpened();
      Key(VK_F11, true, true);   // Ctrl+Shift+F11: all selected
      UiFake.Answers = {answer};
      Key('C', true);
      EXPECT_EQ(Boxes(), std::vector<std::string>{TooLarge});
      int before = Live();
      if (into_new) {
        UiFake.Answers = {IDNO};
        Command(CmdNew);
        Boxes();
        before = 0;
      }
      Key('V', true);
      EXPECT_EQ(Boxes(), std::vector<std::string>{});
      EXPECT_EQ(Live(), before + 4);
      AtomsWithinTheReach();
    }
  }
}

}  // namespace
