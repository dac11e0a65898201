// Templates through the main frame: a template drawing shown by the library command, fragments
// picked by an atom, a bond, a line and a text, copies placed and joined to an atom, the chooser
// opened again and left, and template files that cannot be read.
#include "tests/shell/frame_fixture.h"
#include "tests/files/temp_folder.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/molecule_builder.h"
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>
#include "canvas/join_molecules.h"
#include "canvas/template_place.h"
#include "core/command_ids.h"
#include "core/tool_state.h"
#include "files/selection_from_path.h"
#include "files/document_state.h"
#include "files/file_dialog_state.h"
#include "files/paths.h"
#include "model/geometry.h"
#include "model/groups.h"
#include "model/object_buffer.h"
#include "model/selection.h"
#include "model/statistics.h"
#include "render/view.h"
#include "shell/own_buttons.h"
#include "shell/palette_actions.h"

int CancelFileDialog(int, const char*);

namespace {

std::string NextPath;
int AnswerWithPath(int, const char*) { return !NextPath.empty() && FileSelectionSet(NextPath.c_str(), nullptr); }

class TemplateTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ShowWindow(Frame, SW_SHOWNOACTIVATE);
    FileDialogAnswer = AnswerWithPath;
    UiFake.Boxes.clear();
    TemplatePicked = 0;
    BuffersLock();
    strcpy(Paths.TemplatePath, folder_.Path().c_str());
    strcpy(FileKinds[KindTemplate].Name, "tpl.qvz");
    ToolState.AutoChemFlags = 0;
    ToolState.CompassType = 0;
    TemplateDrawingWrite();
    // The user's drawing: one bond.
    UserA = MolAtom(10, 10);
    UserB = MolAtom(20, 10);
    MolBond(UserA, UserB);
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    FDirtySet(1);
  }
  void TearDown() override {
    BuffersUnlock();
    FileDialogAnswer = CancelFileDialog;
    FileKinds[KindTemplate].Name[0] = 0;
    TemplatePicked = 0;
    FrameTest::TearDown();
  }
  void Group(int first, int last) {
    Activate(nullptr, nullptr, 0, ActivateDeselectAll, 0);
    for (int i = first; i <= last; ++i) RecFlags(i) |= FlagSelected;
    GroupCreate();
    Activate(nullptr, nullptr, 0, ActivateDeselectAll, 0);
  }
  // The template drawing: an ethyl group, a line, a text and a benzene ring with its circle.
  void TemplateDrawingWrite() {
    const int c1 = MolAtom(50, 50), c2 = MolAtom(60, 50);
    MolBond(c1, c2);
    Group(c1, c1 + 2);
    const int line = TestRecordAppend(ObjLine);
    RecWrite(line).Line.OriginX = 80;
    RecWrite(line).Line.OriginY = 80;
    RecWrite(line).Line.Length = 20;
    ObjectParamsSet((uint16_t)line, ParamsRefresh);
    ring_ = MolRingAtoms(6, 150, 50, 10);
    MolRingBonds(ring_, {BondSingle});
    const int circle = MolRecordAdd(ObjAromaticCircle);
    for (int k = 0; k < 6; ++k) RecWrite(circle).Aromatic.RingAtoms[k] = (uint16_t)ring_[k];
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    NextPath = folder_.File("tpl.qvz");
    Command(CmdSaveAs);
    NextPath.clear();
    Command(CmdNew);
  }
  // What the user sees of each record: type, group, deletion, position and bond ends.
  std::vector<std::vector<float>> Records() {
    std::vector<std::vector<float>> all;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      const ObjectRecord& r = Rec(i);
      all.push_back({(float)r.Type, (float)r.Group, (float)r.DeletionGeneration, r.Line.OriginX, r.Line.OriginY,
                     r.Type == ObjBond ? (float)r.Bond.Atom1 : 0, r.Type == ObjBond ? (float)r.Bond.Atom2 : 0});
    }
    return all;
  }
  void Show() {
    Command(CmdTemplateDefault);
    ASSERT_EQ(1, ToolState.TemplateChooserMode);
  }
  void Pick(float x, float y) {
    float p[3] = {x, y, 0};
    TemplatePick(p);
    BuffersLock();
  }
  // A placing press at (x, y) as the canvas hands it over, on the atom or on empty canvas.
  void Place(float x, float y, int atom = 0) {
    ToolStateRecord& t = ToolState;
    t.HitType = atom ? ObjAtom : 0;
    t.HitIndex = (uint16_t)atom;
    float p[3] = {x, y, 0};
    if (atom) AtomCoordsGet((uint16_t)atom, p);
    t.ConstructionCheckpoint = t.ConstructionIndex;
    TemplatePlace(p);
    BuffersLock();
  }
  int UserA = 0, UserB = 0;
  std::vector<int> ring_;
  TempFolder folder_;
};

}  // namespace

TEST_F(TemplateTest, ABondPicksItsNearerAtomAndCopiesArePlacedAndJoined) {
  const std::vector<std::vector<float>> user = Records();
  Show();
  // Empty space and the aromatic circle pick nothing.
  Pick(120, 120);
  Pick(150, 50);
  EXPECT_EQ(1, ToolState.TemplateChooserMode);
  EXPECT_EQ(0, TemplatePicked);
  // The bond, nearer its second atom.
  Pick(58, 50);
  EXPECT_EQ(0, ToolState.TemplateChooserMode) << "the user's drawing is back";
  EXPECT_EQ(1, TemplatePicked);
  EXPECT_EQ(1, ToolState.TemplatePlaced);
  EXPECT_FLOAT_EQ(60, TemplateRefPoint[0]);
  EXPECT_FLOAT_EQ(50, TemplateRefPoint[1]);
  EXPECT_EQ(0, TemplateGraphicsCount);
  EXPECT_EQ(user, Records()) << "browsing left the drawing as it was";
  // The palettes show the template as the tool: both template buttons pressed.
  for (HWND button : OwnButtonHandles.Template) EXPECT_EQ(ButtonPressed, OwnButtonState(button));

  // Three copies on empty canvas, each in a group of its own, the reference atom at the press.
  std::set<int> groups;
  for (int k = 0; k < 3; ++k) {
    const int first = ObjectBuffer.Count + 1;
    Place(30.0f + 30 * k, 80);
    ASSERT_EQ(first + 2, ObjectBuffer.Count);
    const int ref = first - 1 + TemplateRefIndex;
    ASSERT_EQ(ObjAtom, Rec(ref).Type);
    EXPECT_FLOAT_EQ(30.0f + 30 * k, Rec(ref).Atom.OriginX);
    EXPECT_FLOAT_EQ(80, Rec(ref).Atom.OriginY);
    groups.insert(Rec(first).Group);
    EXPECT_NE(0, Rec(first).Group);
  }
  EXPECT_EQ(3u, groups.size());
  EXPECT_EQ(0, ToolState.JoinMode);

  // On the user's atom: the reference atom and that atom become one.
  BufferStatistics();
  const int atoms = ObjectStatistics.Atoms;
  Place(0, 0, UserB);
  BufferStatistics();
  EXPECT_EQ(atoms + 1, ObjectStatistics.Atoms) << "two atoms came, one merged";
  EXPECT_EQ(ObjEmpty, Rec(UserB).Type);
  EXPECT_EQ(3, ToolState.JoinMode) << "the join mode stays on for turning the copy";
  EXPECT_EQ(1, ToolState.TemplatePlaced);
  float merged[3];
  AtomCoordsGet(JoinAtoms.source1, merged);
  EXPECT_FLOAT_EQ(20, merged[0]);
  EXPECT_FLOAT_EQ(10, merged[1]);
}

TEST_F(TemplateTest, ALineIsPlacedByItsHandleAndNeverJoinedAndLeavingKeepsIt) {
  Show();
  Pick(99.8f, 80);   // by the line's end
  ASSERT_EQ(1, TemplatePicked);
  EXPECT_EQ(1, TemplateGraphicsCount);
  EXPECT_FLOAT_EQ(100, TemplateRefPoint[0]);
  EXPECT_FLOAT_EQ(80, TemplateRefPoint[1]);
  const int first = ObjectBuffer.Count + 1;
  Place(0, 0, UserA);
  EXPECT_EQ(first, ObjectBuffer.Count) << "one line placed";
  EXPECT_EQ(ObjLine, Rec(first).Type);
  EXPECT_EQ(0, ToolState.JoinMode);
  EXPECT_EQ(ObjAtom, Rec(UserA).Type);
  EXPECT_FLOAT_EQ(10 - 20, Rec(first).Line.OriginX) << "its end at the press";

  // The chooser again, left without a pick: the earlier fragment stays.
  Show();
  TemplateLeave();
  BuffersLock();
  EXPECT_EQ(0, ToolState.TemplateChooserMode);
  EXPECT_EQ(1, ToolState.TemplatePlaced);
  const int before = ObjectBuffer.Count;
  Place(40, 40);
  EXPECT_EQ(before + 1, ObjectBuffer.Count);
  EXPECT_EQ(ObjLine, Rec(before + 1).Type);
}

// A copy that would pass the record limit is not placed, and the limit says so once.
TEST_F(TemplateTest, ACopyPastTheRecordLimitIsNotPlacedAndSaysSoOnce) {
  Show();
  Pick(58, 50);
  ASSERT_EQ(1, TemplatePicked);
  ASSERT_NE(0, ObjBufEnsure(ObjBufMaxRequest, 0));
  const uint16_t full = ObjBufMaxRequest - 2;   // the ethyl group's three records do not fit
  for (int i = ObjectBuffer.Count + 1; i <= full + 1; ++i) RecWrite(i) = ObjectRecord{};
  ObjectBuffer.Count = full;
  ToolState.ConstructionIndex = full + 1;
  UiFake.Boxes.clear();
  Place(40, 40);
  EXPECT_EQ(full, ObjectBuffer.Count);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Nicht genügend Speicher für Grafikpuffer", UiFake.Boxes[0].Text);
}

TEST_F(TemplateTest, LeavingTheFirstChooserWithoutAPickEndsPlacing) {
  const std::vector<std::vector<float>> user = Records();
  Show();
  TemplateLeave();
  BuffersLock();
  EXPECT_EQ(0, ToolState.TemplatePlaced);
  EXPECT_EQ(0, TemplatePicked);
  EXPECT_EQ(user, Records());
}

TEST_F(TemplateTest, ATemplateFileThatCannotBeReadLeavesTheDrawingIntact) {
  const std::vector<std::vector<float>> user = Records();
  std::string good;
  {
    std::ifstream in(folder_.File("tpl.qvz"), std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(good.size(), 200u);
  std::string damaged = good;
  for (size_t i = 0; i < 64; ++i) damaged[i] = (char)0xA5;
  struct Case {
    const char* Name;
    std::string Bytes;
    bool Present;
  } cases[] = {{"missing", "", false}, {"truncated", good.substr(0, good.size() / 2), true}, {"damaged", damaged, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    DeleteFileA(folder_.File("tpl.qvz").c_str());
    if (c.Present) {
      std::ofstream out(folder_.File("tpl.qvz"), std::ios::binary);
      out << c.Bytes;
    }
    UiFake.Boxes.clear();
    Command(CmdTemplateDefault);
    EXPECT_EQ(0, ToolState.TemplateChooserMode);
    EXPECT_FALSE(UiFake.Boxes.empty()) << "the reader says why";
    EXPECT_EQ(user, Records());
    EXPECT_EQ(0, TemplatePicked);
  }
}
