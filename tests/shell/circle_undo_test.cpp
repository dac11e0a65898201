// A drawing whose aromatic circle a typed turn (and a zoom) left where it moved it with its atoms,
// to within the rounding, saved without being drawn since: a paste and Rückgängig of it give back
// the drawing saved before the paste, byte for byte, though the paste's drawing fits the circle
// to its atoms again.
#include "tests/shell/frame_fixture.h"
#include "tests/files/temp_folder.h"
#include <string>
#include "core/app_state.h"
#include "core/command_ids.h"
#include "model/object_buffer.h"

namespace {

class CircleUndoTest : public FrameSessionTest {
 protected:
  void SetUp() override {
    FrameSessionTest::SetUp();
    SessionStart(AnswerNextPath);
  }
  std::string SavedAs(const std::string& name) {
    NextDialogPath = folder_.File(name);
    Command(CmdSaveAs);
    EXPECT_TRUE(Boxes().empty()) << name;
    return WithoutClock(TempFolder::Read(folder_.File(name)));
  }
};

// A drawing saved after a typed turn and the print preview: its circle lies where the turn put it.
TEST_F(CircleUndoTest, UndoOfAPasteGivesBackTheSavedDrawingOfATurnedRing) {
  NextDialogPath = folder_.Write("gedreht.qvz", TempFolder::Read(QV_TEST_DATA "\\circle_turned.qvz"));
  UiFake.Answers = {IDNO};
  Command(CmdOpen);
  ASSERT_TRUE(Boxes().empty());
  const std::string before = SavedAs("vorher.qvz");
  const int live = Live();
  Key(VK_F11, true, true);
  Key('C', true);
  Key('V', true);
  ASSERT_EQ(2 * live, Live());
  Key(VK_ESCAPE);
  Key(VK_BACK, false, false, true);   // Alt+BkSp: Rückgängig
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(live, Live());
  EXPECT_TRUE(before == SavedAs("nachher.qvz"));
}

}  // namespace
