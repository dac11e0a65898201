// The commands that write a parameter set's values into the records: Parameter anwenden (F8) and
// the Anwenden buttons of the graphic and bond dialogs. A set may hold a value that one object
// carries within the drawing's reach and that another, drawn at another scale, would carry past
// it: such an apply is refused with the one range message, every record stays as it was, and the
// drawing saves as before.
#include "tests/shell/frame_fixture.h"
#include "tests/shell/dialog_driver.h"
#include "tests/support/molecule_builder.h"
#include "tests/support/value_kept.h"
#include <cstring>
#include <string>
#include <vector>
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/file_dialog_state.h"
#include "files/selection_from_path.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/parameter_transfer.h"
#include "model/record_finite.h"
#include "shell/dialogs/parameter_dialogs.h"

namespace {

const std::string ReachTold = "Wert liegt au\xdf" "erhalb zul\xe4ssiger Grenzen: \n (-1000000 <-> 1000000) mm";

// SELPAR's box of the arrow head width ("Kopfbreite").
enum { SelParHeadWidth = 400 + 10 };

class ApplyReachTest : public FrameSessionTest {
 protected:
  void SetUp() override {
    FrameSessionTest::SetUp();
    SessionStart(AnswerNextPath);
    CommandSelection = {};
  }
  void TearDown() override {
    UiFake.DialogDriver = nullptr;
    FrameSessionTest::TearDown();
  }
  const ValueKept<ParameterSelection> selection_kept_{CommandSelection};
  const ValueKept<GraphicParameterSet> graphic_kept_{GraphicParameters};

  // An arrow at (x, 20) mm, 20 mm long, its head 2 mm wide unless given, its matrix stretched by
  // stretch along its length.
  static int Arrow(float x, float head_width = 2, float stretch = 1) {
    const int a = MolRecordAdd(ObjArrow);
    ObjectRecord& r = RecWrite(a);
    r.Arrow.OriginX = x, r.Arrow.OriginY = 20, r.Arrow.Length = 20;
    r.Arrow.HeadWidth = head_width, r.Arrow.HeadLength = 3, r.Arrow.ShaftWidth = 0.5f;
    r.Matrix[0] = stretch, r.Matrix[1] = 0, r.Matrix[2] = 0, r.Matrix[3] = 1;
    return a;
  }
  static void SelectOnly(int record) {
    for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) &= (uint16_t)~FlagSelected;
    RecFlags(record) |= FlagSelected;
  }
  // SELPAR answered with the head width ticked, and OK.
  static void SelParHeadWidthOk() {
    DialogScriptSet([](HWND d) {
      if (!IsDlgButtonChecked(d, SelParHeadWidth)) DlgClick(d, SelParHeadWidth);
      DlgClick(d, IDOK);
    });
  }
  static std::string Records() {
    return std::to_string(ObjectBuffer.Count) + ":" +
           std::string((const char*)&Rec(1), ObjectBuffer.Count * sizeof(ObjectRecord));
  }
  // A drawing of an arrow whose head is 1.5e6 mm wide, within the reach, and a second arrow
  // stretched twice along its length; Parameter übernehmen from the first, then the second
  // selected. The set's head width of 1.5e6 mm would give the second a head whose span is
  // 3e6 mm, past the reach.
  int WideHeadTakenAndStretchedSelected() {
    const int wide = Arrow(10, 1.5e6f);
    const int stretched = Arrow(40, 2, 2);
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    SelectOnly(wide);
    SelParHeadWidthOk();
    Command(CmdParametersTake);
    UiFake.DialogDriver = nullptr;
    EXPECT_FLOAT_EQ(GraphicParameters.ArrowWidth, 1.5e6f) << "übernehmen takes the head within the reach";
    SelectOnly(stretched);
    UiFake.Boxes.clear();
    return stretched;
  }
  // Speichern unter into the test's folder: the drawing is written, and nothing is said.
  void SavesAs(const char* name) {
    NextDialogPath = folder_.File(name);
    Command(CmdSaveAs);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_NE(GetFileAttributesA(folder_.File(name).c_str()), INVALID_FILE_ATTRIBUTES) << name;
  }
};

TEST_F(ApplyReachTest, ParameterAnwendenThatWouldCarryAHeadPastTheReachIsRefusedAndTheDrawingSaves) {
  const int stretched = WideHeadTakenAndStretchedSelected();
  const std::string before = Records();
  SelParHeadWidthOk();
  Key(VK_F8);
  UiFake.DialogDriver = nullptr;
  EXPECT_EQ(Boxes(), std::vector<std::string>{ReachTold});
  EXPECT_EQ(Records(), before) << "every record as it was";
  EXPECT_FLOAT_EQ(Rec(stretched).Arrow.HeadWidth, 2);
  EXPECT_TRUE(RecordsInReach(1));
  SavesAs("f8.qvz");

  // A head width that the stretched arrow carries within the reach is applied.
  GraphicParameters.ArrowWidth = 8;
  SelParHeadWidthOk();
  Key(VK_F8);
  UiFake.DialogDriver = nullptr;
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  EXPECT_NEAR(Rec(stretched).Arrow.HeadWidth, 8, 1e-3);
}

// The graphic dialog's Anwenden writes its working values: a head width of 100 mm, the most the
// dialog takes, given to an arrow drawn 3e4 times as long as its local length (its head 2 mm wide
// spans 6e4 mm), would span 3e6 mm, past the reach: the same refusal, the dialog stays open, and
// a head width the arrow carries within the reach is applied by the next Anwenden.
TEST_F(ApplyReachTest, TheGraphicDialogsAnwendenThatWouldCarryAHeadPastTheReachIsRefused) {
  const int stretched = Arrow(10, 2, 3e4f);
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  SelectOnly(stretched);
  const std::string before = Records();
  std::string after_refused;
  std::vector<std::string> told;
  float applied = 0;
  int runs = 0;
  DialogScriptSet([&](HWND d) {
    if (runs++) return;   // (the steps once, in the dialog's first opening)
    DlgFocus(d, GpArrowWidth);
    DlgType(d, GpArrowWidth, "100");
    DlgFocus(d, GpArrowLength);
    DlgClick(d, DlgApply);
    after_refused = Records();
    told = Boxes();
    DlgFocus(d, GpArrowWidth);
    DlgType(d, GpArrowWidth, "50");
    DlgFocus(d, GpArrowLength);
    DlgClick(d, DlgApply);
    applied = Rec(stretched).Arrow.HeadWidth;
    DlgClick(d, IDCANCEL);
  });
  Command(CmdGraphicParameters);
  UiFake.DialogDriver = nullptr;
  EXPECT_EQ(told, std::vector<std::string>{ReachTold});
  EXPECT_EQ(after_refused, before) << "every record as it was";
  EXPECT_NEAR(applied, 50, 1e-3);
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  SavesAs("graphic.qvz");
}

// Bibliothek with Einfügen, its option page choosing the head width: the set's head width of
// 1.5e6 mm, taken by übernehmen, applied to the inserted arrow stretched twice along its length,
// would span 3e6 mm. The arrow comes in as the file holds it, the refusal is told once, and the
// drawing saves.
std::string InsertedPath;
int InsertChoosingTheHeadWidth(int, const char* kind) {
  if (lstrcmpA(kind, "lib") || !FileSelectionSet(InsertedPath.c_str(), nullptr)) return 0;
  FileSelection.InsertIntoDrawing = 1;
  WorkSelection = {};
  WorkSelection.Entry[SelParHeadWidth - 400] = 1;   // the option page's box
  return 1;
}

TEST_F(ApplyReachTest, TheParametersChosenForAnInsertedDrawingThatWouldCarryAHeadPastTheReachAreRefused) {
  Command(CmdNew);
  Arrow(40, 2, 2);
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  InsertedPath = folder_.File("pfeil.qvz");
  NextDialogPath = InsertedPath;
  Command(CmdSaveAs);
  Command(CmdNew);
  ASSERT_EQ(ObjectBuffer.Count, 0);
  const int wide = Arrow(10, 1.5e6f);
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  SelectOnly(wide);
  SelParHeadWidthOk();
  Command(CmdParametersTake);
  UiFake.DialogDriver = nullptr;
  ASSERT_FLOAT_EQ(GraphicParameters.ArrowWidth, 1.5e6f);
  UiFake.Boxes.clear();

  FileDialogAnswer = InsertChoosingTheHeadWidth;
  Command(CmdLibrary);
  FileDialogAnswer = AnswerNextPath;
  EXPECT_EQ(Boxes(), std::vector<std::string>{ReachTold});
  ASSERT_EQ(ObjectBuffer.Count, 2) << "the arrow inserted";
  EXPECT_FLOAT_EQ(Rec(2).Arrow.HeadWidth, 2) << "as the file holds it";
  EXPECT_FLOAT_EQ(Rec(2).Matrix[0], 2);
  EXPECT_TRUE(RecordsInReach(1));
  SavesAs("eingefuegt.qvz");
}

}  // namespace
