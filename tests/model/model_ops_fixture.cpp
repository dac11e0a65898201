// The drawing fixture and the recorder of the operations' outside calls.
#include "tests/model/model_ops_fixture.h"
#include "core/cursors.h"
#include "core/tool_state.h"

OpsRecorder Ops;

void OpsRecorderInstall() {
  Ops = OpsRecorder{};
  ModelDrawLinks = {};
  ModelToolLinks = {};
  ModelDocumentLinks = {};
  ModelFeedbackLinks = {};
  ModelDrawLinks.DrawObject = [](HDC, int index, const View*, int mode) {
    const bool waiting = WaitCursor && CanvasCursor == WaitCursor;
    Ops.Draws.push_back({index, mode, (Rec(index).ObjectFlags & FlagSelected) != 0, waiting});
  };
  ModelDocumentLinks.DirtySet = [](uint16_t state) -> uint16_t {
    Ops.Dirty.push_back(state);
    return 0;
  };
  ModelFeedbackLinks.ProgressStep = [](int k) { Ops.Progress.push_back(k); };
  ModelDocumentLinks.DocumentUntitled = []() { Ops.Untitled++; };
  ModelDrawLinks.ViewReset = [](View*) { Ops.ViewResets++; };
  ModelDrawLinks.DrawingShown = [](View*) { Ops.Shown++; };
}

// The links in force before the test (those of the layers above, in their suites) come back after it.
static ModelDrawHooks DrawBefore;
static ModelToolHooks ToolBefore;
static ModelDocumentHooks DocumentBefore;
static ModelFeedbackHooks FeedbackBefore;
static ToolStateRecord ToolsBefore;

void ModelOpsTest::SetUp() {
  DrawingTest::SetUp();
  DrawBefore = ModelDrawLinks;
  ToolBefore = ModelToolLinks;
  DocumentBefore = ModelDocumentLinks;
  FeedbackBefore = ModelFeedbackLinks;
  ToolsBefore = ToolState;
  // The construction and point-move state and the construction index are the canvas's tool
  // state itself, as in the program: a fresh one, with no construction and no point move, and no
  // construction slot yet, so that the tests see the operations set it.
  ToolStateInit();
  ToolState.Constructing = 0;
  ToolState.PointMoveMode = 0;
  ToolState.ConstructionIndex = 0;
  OpsRecorderInstall();
  GroupsUpdate(0);
  DeletionCounterReset();
  LatestDeletion = 1;
}

void ModelOpsTest::TearDown() {
  ModelDrawLinks = DrawBefore;
  ModelToolLinks = ToolBefore;
  ModelDocumentLinks = DocumentBefore;
  ModelFeedbackLinks = FeedbackBefore;
  ToolState = ToolsBefore;
  DrawingTest::TearDown();
}

int ModelOpsTest::Add(uint8_t type, uint16_t flags) {
  EXPECT_NE(0, ObjBufEnsure((uint16_t)(ObjectBuffer.Count + 1), 0));
  const int i = ++ObjectBuffer.Count;
  ObjectRecord& r = RecWrite(i);
  r = ObjectRecord{};
  r.Type = type;
  r.ObjectFlags = flags;
  r.Matrix[0] = r.Matrix[3] = 1;
  return i;
}

static uint16_t SelFlag(bool selected) { return selected ? FlagSelected : 0; }

int ModelOpsTest::AtomAdd(const char* label, bool selected) {
  const int i = Add(ObjAtom, SelFlag(selected));
  RecWrite(i).Atom.LabelOffset = TextBuffer.Used;
  TextBufAppend(label, 0);
  return i;
}

int ModelOpsTest::TextAdd(const char* label, bool selected) {
  const int i = Add(ObjText, SelFlag(selected));
  RecWrite(i).Text.LabelOffset = TextBuffer.Used;
  TextBufAppend(label, 0);
  return i;
}

int ModelOpsTest::BondAdd(int a1, int a2, bool selected) {
  const int i = Add(ObjBond, SelFlag(selected));
  RecWrite(i).Bond.Atom1 = (uint16_t)a1;
  RecWrite(i).Bond.Atom2 = (uint16_t)a2;
  RecWrite(i).Bond.ChainMark = 1;
  return i;
}

int ModelOpsTest::LineAdd(bool selected) { return Add(ObjLine, SelFlag(selected)); }

int ModelOpsTest::RingAdd(std::initializer_list<int> atoms, bool selected) {
  const int i = Add(ObjAromaticCircle, SelFlag(selected));
  int k = 0;
  for (int a : atoms) RecWrite(i).Aromatic.RingAtoms[k++] = (uint16_t)a;
  return i;
}

void ModelOpsTest::SelectAll() {
  for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) |= FlagSelected;
}

std::string ModelOpsTest::LabelOf(int i) const { return RecLabel(Rec(i)); }
