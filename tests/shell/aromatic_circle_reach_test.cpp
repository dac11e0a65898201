// The aromatic circle of a wide ring tilted in space: Aromatenkreis einfügen refuses a circle that
// would lie past the drawing's reach with the one range message and adds nothing, and a ring whose
// atoms a typed Zoomen spreads (one of them drawn out far) leaves a circle within the reach as it is drawn again. Either way
// Speichern unter writes the drawing without a word.
#include "tests/shell/frame_fixture.h"
#include "tests/support/molecule_builder.h"
#include "tests/support/value_kept.h"
#include <cmath>
#include <string>
#include <vector>
#include "canvas/transforms.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/record_finite.h"
#include "render/view.h"

namespace {

const std::string ReachTold = "Wert liegt au\xdf" "erhalb zul\xe4ssiger Grenzen: \n (-1000000 <-> 1000000) mm";

class AromaticCircleReachTest : public FrameSessionTest {
 protected:
  void SetUp() override {
    FrameSessionTest::SetUp();
    SessionStart(AnswerNextPath);
  }
  const ValueKept<BondParameterSet> bonds_kept_{BondParameters};

  // A regular hexagon of radius r mm about the origin in the plane across the space diagonal, its
  // atoms and bonds selected and nothing else. Returns its atoms.
  static std::vector<int> TiltedHexagon(float r) {
    const double u[3] = {1 / std::sqrt(2.0), -1 / std::sqrt(2.0), 0};
    const double v[3] = {1 / std::sqrt(6.0), 1 / std::sqrt(6.0), -2 / std::sqrt(6.0)};
    std::vector<int> atoms;
    for (int k = 0; k < 6; ++k) {
      const double c = std::cos(k * 3.14159265358979 / 3), s = std::sin(k * 3.14159265358979 / 3);
      const int a = MolAtom((float)(r * (c * u[0] + s * v[0])), (float)(r * (c * u[1] + s * v[1])));
      RecWrite(a).Atom.Z = (float)(r * (c * u[2] + s * v[2]));
      atoms.push_back(a);
    }
    for (int k = 0; k < 6; ++k) MolBond(atoms[k], atoms[(k + 1) % 6]);
    for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) |= FlagSelected;
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    return atoms;
  }
  void SavesAs(const char* name) {
    NextDialogPath = folder_.File(name);
    Command(CmdSaveAs);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_NE(GetFileAttributesA(folder_.File(name).c_str()), INVALID_FILE_ATTRIBUTES) << name;
  }
};

// A ring 2.4 km across: at 200 % its circle would be 2.08e6 mm wide, past the reach; at 100 % it
// is added.
TEST_F(AromaticCircleReachTest, AromatenkreisPastTheReachIsRefusedAndTheDrawingSaves) {
  struct Case { float Percent; bool Added; } cases[] = {{200, false}, {100, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Percent);
    Command(CmdNew);
    BondParameters.AromCircle = c.Percent;
    TiltedHexagon(1.2e6f);
    ASSERT_TRUE(RecordsInReach(1));
    Boxes();
    const int count = ObjectBuffer.Count;
    Command(CmdAromaticCircle);
    EXPECT_EQ(Boxes(), c.Added ? std::vector<std::string>{} : std::vector<std::string>{ReachTold});
    EXPECT_EQ(ObjectBuffer.Count, count + (c.Added ? 1 : 0));
    EXPECT_TRUE(RecordsInReach(1));
    SavesAs(c.Added ? "added.qvz" : "refused.qvz");
  }
}

// A seven-membered ring whose first atom was drawn out far from the others: its circle at 200 %
// is 1.5e6 mm wide, within the reach. Zoomen by a typed factor of 2 spreads the atoms (still
// within the reach; the circle itself is not selected), and the circle drawn again from them would
// be 3e6 mm wide, past it: it keeps a shape within the reach, and the drawing saves.
TEST_F(AromaticCircleReachTest, ZoomenOfTheRingsAtomsLeavesTheCircleWithinTheReach) {
  Command(CmdNew);
  BondParameters.AromCircle = 200;
  std::vector<int> atoms = {MolAtom(3.5e5f, 3.5e5f)};
  for (int k = 0; k < 6; ++k)
    atoms.push_back(MolAtom(-3.5e5f + 10 * std::cos(k * 1.0472f), -3.5e5f + 10 * std::sin(k * 1.0472f)));
  for (int k = 0; k < 7; ++k) MolBond(atoms[k], atoms[(k + 1) % 7]);
  for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) |= FlagSelected;
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  Command(CmdAromaticCircle);
  ASSERT_EQ(Boxes(), std::vector<std::string>{});
  const int circle = ObjectBuffer.Count;
  ASSERT_EQ(ObjAromaticCircle, Rec(circle).Type);
  RecFlags(circle) &= (uint16_t)~FlagSelected;   // the ring's atoms and bonds alone
  const float before = Rec(2).Atom.OriginX - Rec(1).Atom.OriginX;
  BuffersUnlock();
  SendMessageA(Frame, WM_COMMAND, CmdZoom, 0);
  SetWindowTextA(NumInputFields[0], "2");   // about the centroid
  SendMessageA(ShellWindows.NumPanel, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  UpdateWindow(ShellWindows.Canvas);
  BuffersLock();
  ASSERT_NEAR(2 * before, Rec(2).Atom.OriginX - Rec(1).Atom.OriginX, 1.0f) << "the atoms spread";
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  EXPECT_TRUE(RecordsInReach(1));
  SavesAs("zoomed.qvz");
}

}  // namespace
