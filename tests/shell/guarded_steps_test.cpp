// Every command and mode that moves, turns or scales records, driven on the canvas of a main frame
// by its button, key or menu command and by mouse messages, on a drawing within the drawing's
// reach of +-1e6 mm that reaches so far (a depth, a group member or an object's own scale near
// the reach) that the step would carry a record beyond the reach: the step is refused with the
// one range message, and every record and the record count are as they were. A refused gesture says so once; the next
// press on the canvas or the next command may say so again.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/own_button_ids.h"
#include "core/tool_state.h"
#include "canvas/template_place.h"
#include "files/document_state.h"
#include "files/file_dialog_state.h"
#include "files/paths.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "files/selection_from_path.h"
#include "model/molecule_align.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/record_finite.h"
#include "render/primitives.h"
#include "render/view.h"
#include "shell/dialogs/align_dlg.h"
#include "tests/files/temp_folder.h"
#include "tests/shell/dialog_driver.h"
#include "tests/shell/frame_fixture.h"
#include "tests/support/molecule_builder.h"
#include "tests/support/value_kept.h"

int CancelFileDialog(int, const char*);

namespace {

const char RangeLead[] = "Wert liegt au\xdf" "erhalb zul\xe4ssiger Grenzen: ";

class GuardedSteps : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    SplashCountdown = 0;
    AppActive = 1;   // the canvas takes presses only in the active program
    ShowWindow(Frame, SW_SHOWNA);
    ASSERT_EQ(1, BuffersLock());
    Fresh();
  }
  void TearDown() override {
    UiFakeKey(VK_LBUTTON, false);
    UiFakeKey(VK_SHIFT, false);
    UiFake.DialogDriver = nullptr;
    BuffersUnlock();
    FrameTest::TearDown();
  }
  const ValueKept<uint16_t> active_kept_{AppActive};
  const ValueKept<int16_t> atom_like_text_kept_{SystemParameters.Atom_like_Text};
  const ValueKept<View> view_kept_{CanvasView};
  const ValueKept<ImportExportParameterSet> effects_kept_{ImportExportParameters};

 public:   // the steps of the table's rows
  // An empty drawing in the view as reset.
  void Fresh() {
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    ViewSetup(nullptr, &CanvasView, ViewReset);
    ViewSetup(nullptr, &CanvasView, ViewRecompute);
  }
  // The drawing planted in the empty drawing and painted.
  void Planted(const std::function<void(GuardedSteps*)>& drawing) {
    Fresh();
    drawing(this);
    Done();
    BuffersUnlock();
    UpdateWindow(ShellWindows.Canvas);
    BuffersLock();
  }
  // World points by their offset (mm) from the view's corner.
  float X(float dx) const { return CanvasView.ViewOriginX + dx; }
  float Y(float dy) const { return CanvasView.ViewOriginY + dy; }
  void Mouse(UINT message, float dx, float dy, WPARAM keys = 0) {
    const POINT p = WorldToDevice(&CanvasView, X(dx), Y(dy));
    BuffersUnlock();
    SendMessageA(ShellWindows.Canvas, message, keys, MAKELPARAM(p.x, p.y));
    BuffersLock();
  }
  // The left button pressed at (x0, y0), the pointer moved in steps to (x1, y1) and let go there,
  // with the keys held (MK_SHIFT) through it all.
  void Drag(float x0, float y0, float x1, float y1, WPARAM keys = 0, int steps = 4) {
    const bool shift = (keys & MK_SHIFT) != 0;
    UiFakeKey(VK_SHIFT, shift);
    Mouse(WM_MOUSEMOVE, x0, y0, keys);
    UiFakeKey(VK_LBUTTON, true);
    Mouse(WM_LBUTTONDOWN, x0, y0, keys | MK_LBUTTON);
    for (int k = 1; k <= steps; ++k)
      Mouse(WM_MOUSEMOVE, x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps, keys | MK_LBUTTON);
    UiFakeKey(VK_LBUTTON, false);
    Mouse(WM_LBUTTONUP, x1, y1, keys);
    UiFakeKey(VK_SHIFT, false);
  }
  void Click(float dx, float dy, WPARAM keys = 0) {
    Mouse(WM_MOUSEMOVE, dx, dy, keys);
    UiFakeKey(VK_LBUTTON, true);
    Mouse(WM_LBUTTONDOWN, dx, dy, keys | MK_LBUTTON);
    UiFakeKey(VK_LBUTTON, false);
    Mouse(WM_LBUTTONUP, dx, dy, keys);
  }
  void Command(uint16_t id) {
    BuffersUnlock();
    SendMessageA(Frame, WM_COMMAND, id, 0);
    BuffersLock();
  }
  // The canvas drawn afresh, as the user sees it between two gestures.
  void Paint() {
    BuffersUnlock();
    InvalidateRect(ShellWindows.Canvas, nullptr, TRUE);
    UpdateWindow(ShellWindows.Canvas);
    BuffersLock();
  }
  void Button(int button) {
    BuffersUnlock();
    ShortcutClick(button);
    BuffersLock();
  }
  // The drawing is complete: new objects go after it, and nothing is selected but what the row
  // selected itself.
  static void Done() { ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1); }
  static void Select(int i) { RecFlags(i) |= FlagSelected; }
  static void SelectAll() {
    for (int i = 1; i <= ObjectBuffer.Count; ++i) Select(i);
  }
  // A text at (x, y) mm in group g.
  static int GroupedText(float x, float y, uint8_t g) {
    const int text = MolRecordAdd(ObjText);
    RecWrite(text).Text.OriginX = x, RecWrite(text).Text.OriginY = y;
    RecWrite(text).Text.LabelOffset = TextBuffer.Used;
    TextBufAppend("fern", 0);
    RecWrite(text).Group = g;
    return text;
  }
  // 3D-Effekte answered with the row of the depth-dependent parameters ticked (4430 line width,
  // 4431 character size, 4432 bond parameters), its percentages at the back and the front typed in
  // where given, and OK.
  void EffectsDepth(int row = 4432, const char* back = nullptr, const char* front = nullptr) {
    static int ticked;
    static const char *back_typed, *front_typed;
    ticked = row, back_typed = back, front_typed = front;
    DialogScriptSet([](HWND d) {
      if (!IsDlgButtonChecked(d, ticked)) DlgClick(d, ticked);
      const int percent = 4433 + 2 * (ticked - 4430);   // the row's percentage at the back
      if (back_typed) SetDlgItemTextA(d, percent, back_typed);
      if (front_typed) SetDlgItemTextA(d, percent + 1, front_typed);
      DlgClick(d, IDOK);
    });
    Command(CmdEffects3D);
    UiFake.DialogDriver = nullptr;
  }
  // The bond button of the shortcut bar pressed, a click at (x, y) mm of the view, the button
  // pressed again.
  void BondButtonClick(float x, float y) {
    Button(ShortcutBondAlign);
    Click(x, y);
    Button(ShortcutBondAlign);
  }
  // Ausrichten with its defaults: the molecules in a row (Horizontal), and the dialog closed.
  void AlignRow() {
    const AlignParameterSet kept = AlignParameters;
    AlignParameters = AlignParametersDefault;
    Command(CmdAlign);
    ASSERT_TRUE(AlignDialogWindow);
    const HWND dialog = AlignDialogWindow;
    BuffersUnlock();
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(AlignHorizontalButton, BN_CLICKED),
                 (LPARAM)GetDlgItem(dialog, AlignHorizontalButton));
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    BuffersLock();
    AlignParameters = kept;
  }
  // Bindungslänge übernehmen and a click at (x, y) mm of the view.
  void BondLengthTakeAt(float x, float y) {
    Command(CmdBondLengthTake);
    Click(x, y);
  }
  // A bond from (x, y) to (x + 8, y + 8) mm between two C atoms, in a group with a text 9e5 mm
  // off on both axes: 1.27e6 mm away, within the reach only while it lies off the axes.
  static void TiltedBondWithAFarText(float x, float y) {
    const int a = MolAtom(x, y, "C"), b = MolAtom(x + 8, y + 8, "C");
    const int bond = MolBond(a, b);
    RecWrite(a).Group = RecWrite(b).Group = RecWrite(bond).Group = 1;
    GroupedText(x + 9e5f, y + 9e5f, 1);
  }
  // A hexagon about (cx, cy) mm of the view, 8 mm across, each atom at the depth z.
  std::vector<int> Ring(float cx, float cy, float z = 0) {
    std::vector<int> ring = MolRingAtoms(6, X(cx), Y(cy), 8);
    for (int a : ring) RecWrite(a).Atom.Z = z;
    MolRingBonds(ring, {BondSingle});
    return ring;
  }

 protected:
  // The records with their count, the labels and the view: what a refused step leaves as it was.
  static std::string DrawingNow() {
    return std::to_string(ObjectBuffer.Count) + ":" +
           std::string((const char*)&Rec(1), ObjectBuffer.Count * sizeof(ObjectRecord)) +
           std::string(TextBuffer.Text, TextBuffer.Used);
  }
  // The records' types and the numbers that place and size them (what the finite check reads).
  static std::vector<float> Geometry() {
    std::vector<float> g;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      const ObjectRecord& r = Rec(i);
      g.push_back((float)r.Type);
      if (r.Type == ObjBond) {
        g.insert(g.end(), {r.Bond.BondWidth1, r.Bond.BondWidth2});
        continue;
      }
      g.insert(g.end(), r.Matrix, r.Matrix + 4);
      if (r.Type == ObjAtom) g.insert(g.end(), {r.Atom.OriginX, r.Atom.OriginY, r.Atom.Z});
      else if (r.Type == ObjLine) g.insert(g.end(), {r.Line.OriginX, r.Line.OriginY, r.Line.Length});
      else if (r.Type == ObjText) g.insert(g.end(), {r.Text.OriginX, r.Text.OriginY});
    }
    return g;
  }
  static bool AllFinite() {
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (!RecordFinite(Rec(i))) return false;
    return true;
  }
};

struct GuardedRow {
  const char* Name;
  std::function<void(GuardedSteps*)> Drawing;   // planted in the empty drawing
  std::function<void(GuardedSteps*)> Step;      // the user's gesture or command
  bool Unmoved = true;                          // false: the steps of the drag before it hold
};

std::vector<GuardedRow> Rows() {
  using G = GuardedSteps;
  return {
      // Point move, whole objects: the grabbed atom, 0 mm deep, let go on an atom 9e5 mm deep takes
      // its depth, and its neighbour, 9e5 mm deep, would go to 1.8e6 mm, beyond the reach.
      {"point move, whole objects",
       [](G* t) {
         const int a = MolAtom(t->X(40), t->Y(30), "C", 0), b = MolAtom(t->X(50), t->Y(30), "C", 9e5f);
         MolBond(a, b);
         MolAtom(t->X(40), t->Y(60), "N", 9e5f);
       },
       [](G* t) {
         t->Button(ShortcutPointMove);
         t->Drag(40, 30, 40, 60);
         t->Button(ShortcutPointMove);
       },
       false},
      // Point move, one point (Shift): a line of its own scale 1e-5 drawn 10 mm long holds the
      // length 1e6; its end pressed and moved 80 mm on at once makes it 9e6 long, beyond the reach.
      {"point move, one point",
       [](G* t) {
         const int line = MolRecordAdd(ObjLine);
         ObjectRecord& r = RecWrite(line);
         r.Line.OriginX = t->X(40), r.Line.OriginY = t->Y(30), r.Line.Length = 1e6f;
         r.Matrix[0] = 1e-5f, r.Matrix[1] = 0, r.Matrix[2] = 0, r.Matrix[3] = 1e-5f;
       },
       [](G* t) {
         t->Button(ShortcutPointMove);
         t->Drag(50, 30, 130, 30, MK_SHIFT, 1);
         t->Button(ShortcutPointMove);
       }},
      // The 3D rotation of a ring with two atoms 9e5 mm off to either side and as deep, turned by
      // 120 degrees about the upright axis: each of them comes 1.23e6 mm off on one axis.
      {"3D rotation",
       [](G* t) {
         const std::vector<int> ring = t->Ring(40, 30);
         MolBond(ring[0], MolAtom(9e5f, t->Y(30), "C", 9e5f));
         MolBond(ring[3], MolAtom(-9e5f, t->Y(30), "C", -9e5f));
         G::SelectAll();
       },
       [](G* t) {
         t->Button(ShortcutRotate3D);
         t->Drag(48, 30, 78, 30, 0, 1);
         t->Button(ShortcutRotate3D);
       }},
      // Join: a molecule with an atom 9e5 mm off, joined by its first atom to a target, is
      // dragged by its second atom to three times its size and let go on a second target, where
      // the join would merge the atoms and scale the molecule, the far atom to 2.7e6 mm off. The
      // refusal ends the mode.
      {"join, the second drag and join",
       [](G* t) {
         const int s1 = MolAtom(t->X(60), t->Y(30)), s2 = MolAtom(t->X(66), t->Y(30));
         MolBond(s1, s2);
         MolBond(s2, MolAtom(t->X(60) + 9e5f, t->Y(30)));
         const int t1 = MolAtom(t->X(30), t->Y(30));
         MolBond(t1, MolAtom(t->X(30), t->Y(40)));
         MolBond(t1, MolAtom(t->X(48), t->Y(30)));
         G::Done();
         t->Button(ShortcutJoin);
         t->Drag(60, 30, 30, 30);
       },
       [](G* t) { t->Drag(36, 30, 48, 30, 0, 2); }},
      // Plane alignment: an axis through the first two atoms of a chain, and a third atom 8 mm
      // deep turned into the plane, a turn of 45 degrees about the axis, which takes the fourth
      // atom, 9e5 mm off and as deep, to 1.27e6 mm on one axis, beyond the reach.
      {"plane alignment",
       [](G* t) {
         const int a = MolAtom(t->X(30), t->Y(30), "C"), b = MolAtom(t->X(40), t->Y(30), "C");
         const int c = MolAtom(t->X(45), t->Y(38), "C", 8);
         const int d = MolAtom(t->X(35), t->Y(30) - 9e5f, "C", 9e5f);
         MolBond(a, b), MolBond(b, c), MolBond(a, d);
       },
       [](G* t) {
         t->Button(ShortcutPlane);
         t->Click(30, 30);
         t->Click(40, 30);
         t->Click(45, 38);
         t->Button(ShortcutPlane);
       }},
      // 3D-Effekte, the bond parameters by depth, from 1 % at the back to 999 % at the front: the
      // selected atoms span 0.2 mm of depth, and a selected double bond between atoms that are not
      // selected lies 9e5 mm deep, 4.5e6 times that span in front: its widths would grow by the
      // factor 4.5e7, beyond the reach.
      {"3D-Effekte, depth",
       [](G* t) {
         const int deep = MolBond(MolAtom(t->X(40), t->Y(30), "", 9e5f), MolAtom(t->X(50), t->Y(30), "", 9e5f), BondDouble);
         const int a = MolAtom(t->X(40), t->Y(50), "", 0), b = MolAtom(t->X(50), t->Y(50), "", 0.2f);
         const int flat = MolBond(a, b);
         for (int i : {deep, a, b, flat}) G::Select(i);
       },
       [](G* t) { t->EffectsDepth(4432, "1", "999"); }},
      // The bond button of the shortcut bar: a bond at 45 degrees turned upright, in a group with
      // a text 9e5 mm off on both axes, which the turn takes 1.27e6 mm off on one axis.
      {"bond align",
       [](G* t) { G::TiltedBondWithAFarText(t->X(40), t->Y(30)); },
       [](G* t) { t->BondButtonClick(44, 34); }},
      // Bindungslängen normieren: a selected bond 0.001 mm long, in a group with a text 9e5 mm
      // off, grows to the standard length and the text with it, beyond the reach.
      {"Bindungsl\xe4ngen normieren",
       [](G* t) {
         const int a = MolAtom(t->X(40), t->Y(30)), b = MolAtom(t->X(40.001f), t->Y(30));
         const int bond = MolBond(a, b);
         RecWrite(a).Group = RecWrite(b).Group = RecWrite(bond).Group = 1;
         G::GroupedText(t->X(40) + 9e5f, t->Y(30), 1);
         G::Select(bond);
       },
       [](G* t) { t->Command(CmdBondLengthNormalize); }},
      // The same for atoms alone, far off: a selected bond 1/16 mm long (the step a float takes
      // there) just inside the end of the reach grows to the grid's length, its right atom beyond
      // the reach by less than a size may reach: the change's tally keeps a coordinate apart from
      // a size.
      {"Bindungsl\xe4ngen normieren, an atom just beyond the reach",
       [](G* t) {
         const int a = MolAtom(DrawingReach - 0.25f, t->Y(30)), b = MolAtom(DrawingReach - 0.1875f, t->Y(30));
         MolBond(a, b);
         G::SelectAll();
       },
       [](G* t) { t->Command(CmdBondLengthNormalize); }},
      // Bindungslänge übernehmen: the same selected bond takes the length of a bond clicked.
      {"Bindungsl\xe4nge \xfc" "bernehmen",
       [](G* t) {
         const int a = MolAtom(t->X(40), t->Y(30)), b = MolAtom(t->X(40.001f), t->Y(30));
         const int bond = MolBond(a, b);
         RecWrite(a).Group = RecWrite(b).Group = RecWrite(bond).Group = 1;
         G::GroupedText(t->X(40) + 9e5f, t->Y(30), 1);
         G::Select(bond);
         MolBond(MolAtom(t->X(20), t->Y(50)), MolAtom(t->X(40), t->Y(50)));
       },
       [](G* t) { t->BondLengthTakeAt(30, 50); }},
      // Ausrichten, in a row: two selected molecules, the one on the left in a group with a text
      // 5 mm inside the end of the reach; the row starts with it, and the one on the right would
      // follow 10 mm after the text, beyond the reach.
      {"Ausrichten",
       [](G* t) {
         const int a = MolAtom(t->X(40), t->Y(30)), b = MolAtom(t->X(44), t->Y(30));
         const int bond = MolBond(a, b);
         RecWrite(a).Group = RecWrite(b).Group = RecWrite(bond).Group = 1;
         G::GroupedText(DrawingReach - 5, t->Y(30), 1);
         MolBond(MolAtom(t->X(60), t->Y(30)), MolAtom(t->X(64), t->Y(30)));
         G::SelectAll();
       },
       [](G* t) { t->AlignRow(); }},
  };
}

TEST_F(GuardedSteps, AStepWhoseResultWouldPassTheDrawingsReachIsRefusedWithOneMessageAndChangesNothing) {
  for (const GuardedRow& row : Rows()) [&] {
    SCOPED_TRACE(row.Name);
    Planted(row.Drawing);
    const std::vector<float> before = Geometry();
    const uint16_t count = ObjectBuffer.Count;
    UiFake.Boxes.clear();
    row.Step(this);
    const std::vector<std::string> boxes = Boxes();
    EXPECT_EQ(0, ToolState.PointMoveMode | ToolState.Rotate3DMode | ToolState.PlaneMode | ToolState.JoinMode |
                     ToolState.BondMode);
    EXPECT_EQ(ObjectBuffer.Count, count);
    EXPECT_TRUE(AllFinite());
    if (row.Unmoved) {
      EXPECT_EQ(Geometry(), before);
    }
    ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
    EXPECT_EQ(boxes[0].rfind(RangeLead, 0), 0u) << boxes[0];
  }();
}

}  // namespace

namespace {

// A command or mode step that changes nothing gives back the undo of the command before it: a
// ring and a line, the line deleted by Löschen, then the row's step; the drawing stays, and
// Rückgängig brings the line back.
struct HeldRow {
  const char* Name;
  std::function<void(GuardedSteps*)> Drawing;   // beside the ring and the line
  std::function<void(GuardedSteps*)> Step;
  size_t Boxes;                                 // what the step says (a refusal says one)
};

std::vector<HeldRow> HeldRows() {
  using G = GuardedSteps;
  auto none = [](G*) {};
  return {
      {"3D-Effekte with nothing selected", none,
       [](G* t) { t->EffectsDepth(); },
       0},
      {"Parameter anwenden with nothing selected", none,
       [](G* t) {
         DialogScriptSet([](HWND d) { DlgClick(d, IDOK); });
         t->Command(CmdParametersApply);
         UiFake.DialogDriver = nullptr;
       },
       0},
      // The Test menu's command, in the program's test mode.
      {"List MinMax", none,
       [](G* t) {
         const ValueKept<uint16_t> test_mode(BetaTestMode);
         BetaTestMode = 1;
         t->Command(CmdTestListMinMax);
       },
       0},
      // A turn that is refused changes nothing either.
      {"bond align refused", [](G* t) { G::TiltedBondWithAFarText(t->X(70), t->Y(30)); },
       [](G* t) { t->BondButtonClick(74, 34); },
       1},
      {"Bindungsl\xe4nge \xfc" "bernehmen with nothing selected", none,
       [](G* t) { t->BondLengthTakeAt(30, 50); },
       0},
  };
}

// The same commands when they change something: Rückgängig takes the change back.
struct UndoneRow {
  const char* Name;
  std::function<void(GuardedSteps*)> Drawing;
  std::function<void(GuardedSteps*)> Step;
};

std::vector<UndoneRow> UndoneRows() {
  using G = GuardedSteps;
  return {
      {"3D-Effekte, character size by depth",
       [](G* t) {
         MolBond(MolAtom(t->X(40), t->Y(30), "C", 0), MolAtom(t->X(50), t->Y(30), "C", 10));
         MolBond(MolAtom(t->X(40), t->Y(50), "C", 20), MolAtom(t->X(50), t->Y(50), "C", 30));
         G::SelectAll();
       },
       [](G* t) { t->EffectsDepth(4431); }},
      {"bond align",
       [](G* t) { MolBond(MolAtom(t->X(40), t->Y(30), "C"), MolAtom(t->X(48), t->Y(38), "C")); },
       [](G* t) { t->BondButtonClick(44, 34); }},
      {"Bindungsl\xe4nge \xfc" "bernehmen",
       [](G* t) {
         MolBond(MolAtom(t->X(40), t->Y(30)), MolAtom(t->X(44), t->Y(30)));
         G::SelectAll();
         MolBond(MolAtom(t->X(20), t->Y(50)), MolAtom(t->X(40), t->Y(50)));
       },
       [](G* t) { t->BondLengthTakeAt(30, 50); }},
      {"Bindungsl\xe4ngen normieren",
       [](G* t) {
         MolBond(MolAtom(t->X(40), t->Y(30)), MolAtom(t->X(41), t->Y(30)));
         G::SelectAll();
       },
       [](G* t) { t->Command(CmdBondLengthNormalize); }},
  };
}

TEST_F(GuardedSteps, AStepThatChangesSomethingIsUndone) {
  for (const UndoneRow& row : UndoneRows()) {
    SCOPED_TRACE(row.Name);
    Planted(row.Drawing);
    const std::vector<float> before = Geometry();
    UiFake.Boxes.clear();
    row.Step(this);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_NE(Geometry(), before) << "the step changed the drawing";
    Command(CmdUndo);
    EXPECT_EQ(Geometry(), before);
  }
}

int LiveLines() {
  int n = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type == ObjLine && IsLive(Rec(i))) ++n;
  return n;
}

TEST_F(GuardedSteps, AStepThatChangesNothingKeepsTheUndoOfTheCommandBefore) {
  for (const HeldRow& row : HeldRows()) {
    SCOPED_TRACE(row.Name);
    Fresh();
    Ring(40, 30);
    MolBond(MolAtom(X(20), Y(50)), MolAtom(X(40), Y(50)));
    row.Drawing(this);
    const int line = MolRecordAdd(ObjLine);
    RecWrite(line).Line.OriginX = X(20), RecWrite(line).Line.OriginY = Y(70), RecWrite(line).Line.Length = 20;
    Done();
    Select(line);
    Command(CmdDelete);
    ASSERT_EQ(LiveLines(), 0);
    const std::vector<float> before = Geometry();
    UiFake.Boxes.clear();
    row.Step(this);
    EXPECT_EQ(Boxes().size(), row.Boxes);
    EXPECT_EQ(0, ToolState.BondMode);
    EXPECT_EQ(Geometry(), before);
    Command(CmdUndo);
    EXPECT_EQ(LiveLines(), 1);
  }
}

}  // namespace

namespace {

// A refused step tells its refusal once per gesture: the whole-object point move dragged twice
// beyond the reach says it twice, once for each press, and Bindungslängen normieren given twice
// says it twice.
TEST_F(GuardedSteps, EachPressAndEachCommandMayTellItsOwnRefusal) {
  auto drawing = [this] {
    Fresh();
    MolBond(MolAtom(X(40), Y(30), "C", 0), MolAtom(X(50), Y(30), "C", 9e5f));
    MolAtom(X(40), Y(60), "N", 9e5f);
    Done();
  };
  drawing();
  UiFake.Boxes.clear();
  Button(ShortcutPointMove);
  Drag(40, 30, 40, 60);
  drawing();   // as it was, the mode still on
  Drag(40, 30, 40, 60);
  Button(ShortcutPointMove);
  EXPECT_EQ(Boxes().size(), 2u) << "two presses";

  Fresh();
  const int a = MolAtom(X(40), Y(30)), b = MolAtom(X(40.001f), Y(30));
  const int bond = MolBond(a, b);
  RecWrite(a).Group = RecWrite(b).Group = RecWrite(bond).Group = 1;
  GroupedText(X(40) + 9e5f, Y(30), 1);
  Select(bond);
  Done();
  Command(CmdBondLengthNormalize);
  Command(CmdBondLengthNormalize);
  EXPECT_EQ(Boxes().size(), 2u) << "two commands";
}

}  // namespace

namespace {

// A drawing dropped onto a drawing is centred on the drop point, unless that would take it beyond
// the drawing's reach: two atoms at -9e5 and -1e5 mm (their centre at -5e5 mm) dropped where the
// view shows a drawing 9.5e5 mm out, which would take the second atom to 1.35e6 mm. Then its
// objects stay where the file puts them, within the reach.
TEST_F(GuardedSteps, ADropThatCannotBeCentredLeavesTheObjectsWhereTheFilePutsThem) {
  TempFolder folder;
  MolAtom(-9e5f, 10, "C");
  MolAtom(-1e5f, 10, "O");
  Done();
  const std::vector<float> placed = Geometry();
  const std::string file = folder.File("weit.qvz");
  ASSERT_TRUE(FileSelectionSet(file.c_str(), nullptr));
  uint32_t size = 0;
  ASSERT_EQ(FDrawingWrite(StreamFileKnown, 0, 1, &size), 1);
  Fresh();
  CanvasView.ViewOriginX = 9.5e5f;
  ViewSetup(nullptr, &CanvasView, ViewRecompute);
  Ring(40, 30);
  Done();
  const uint16_t count = ObjectBuffer.Count;
  const std::vector<float> ring = Geometry();
  UiFake.Boxes.clear();
  BuffersUnlock();
  FilesDrop(Frame, {file}, {300, 200});
  BuffersLock();
  EXPECT_TRUE(AllFinite());
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  ASSERT_EQ(ObjectBuffer.Count, count + 2);
  std::vector<float> expected = ring;
  expected.insert(expected.end(), placed.begin(), placed.end());
  EXPECT_EQ(Geometry(), expected);
}

}  // namespace

namespace {

// The template's own folder and file name, given back when the test ends.
struct TemplateFileKept {
  TemplateFileKept() : Path(Paths.TemplatePath), Name(FileKinds[KindTemplate].Name) {}
  ~TemplateFileKept() {
    strcpy(Paths.TemplatePath, Path.c_str());
    strcpy(FileKinds[KindTemplate].Name, Name.c_str());
    TemplatePicked = 0;
    ToolState.TemplatePlaced = 0;
  }
  const std::string Path, Name;
};

// A template whose picked atom lies 9e5 mm deep and its neighbour as deep the other way: shown
// by the template button's command, picked by a click on the atom and placed by a click on the
// drawing, the copy would take the neighbour to -1.8e6 mm, beyond the reach. It is not placed: the one range
// message, and the drawing with its record count as it was.
TEST_F(GuardedSteps, ATemplateCopyThatWouldPassTheDrawingsReachIsNotPlaced) {
  const TemplateFileKept kept;
  TempFolder folder;
  strcpy(Paths.TemplatePath, folder.Path().c_str());
  strcpy(FileKinds[KindTemplate].Name, "tpl.qvz");
  const float at[2] = {X(40), Y(30)};
  MolBond(MolAtom(at[0], at[1], "C", 9e5f), MolAtom(X(50), Y(30), "C", -9e5f));
  Done();
  const std::string file = folder.File("tpl.qvz");
  ASSERT_TRUE(FileSelectionSet(file.c_str(), nullptr));
  uint32_t size = 0;
  ASSERT_EQ(FDrawingWrite(StreamFileKnown, 0, 1, &size), 1);
  Fresh();
  Ring(40, 60);
  Done();
  UiFake.Boxes.clear();
  Command(CmdTemplateDefault);
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  ASSERT_EQ(ToolState.TemplateChooserMode, 1);
  Click(at[0] - CanvasView.ViewOriginX, at[1] - CanvasView.ViewOriginY);   // where the view shows the atom
  ASSERT_EQ(0, ToolState.TemplateChooserMode);
  ASSERT_EQ(1, ToolState.TemplatePlaced);
  const std::vector<float> before = Geometry();
  const uint16_t count = ObjectBuffer.Count;
  UiFake.Boxes.clear();
  Click(80, 30);
  const std::vector<std::string> boxes = Boxes();
  EXPECT_EQ(ObjectBuffer.Count, count);
  EXPECT_TRUE(AllFinite());
  EXPECT_EQ(Geometry(), before);
  ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
  EXPECT_EQ(boxes[0].rfind(RangeLead, 0), 0u) << boxes[0];
}

}  // namespace

namespace {

// A molecule turned by the 3D rotation with the right button still held, then the window closed
// (Alt+F4 and the close button send this): the drag ends as its release, so the drawing counts as
// changed and the exit query asks; cancelled, the window stays with the molecule turned.
TEST_F(GuardedSteps, ClosingDuringADragOfTheRightButtonAsksAboutWhatItTurned) {
  Ring(40, 30);
  Done();
  FDirtySet(0);
  const std::vector<float> before = Geometry();
  Button(ShortcutRotate3D);
  Mouse(WM_MOUSEMOVE, 48, 30);
  UiFakeKey(VK_RBUTTON, true);
  Mouse(WM_RBUTTONDOWN, 48, 30, MK_RBUTTON);
  for (int k = 1; k <= 4; ++k) Mouse(WM_MOUSEMOVE, 48 + 5 * k, 30 + 3 * k, MK_RBUTTON);
  const std::vector<float> turned = Geometry();
  ASSERT_NE(turned, before);
  EXPECT_EQ(DrawingChangedFlag, 0);
  UiFake.Dialogs.clear();
  UiFake.DialogResults = {0};   // the exit query cancelled
  BuffersUnlock();
  SendMessageA(Frame, WM_CLOSE, 0, 0);
  BuffersLock();
  UiFakeKey(VK_RBUTTON, false);
  EXPECT_EQ(UiFake.Dialogs, std::vector<std::string>{"QUERYALL"});
  ASSERT_TRUE(IsWindow(Frame));
  EXPECT_NE(DrawingChangedFlag, 0);
  EXPECT_EQ(Geometry(), turned);
  UiFake.DialogResults.clear();
}

// The end of the Windows session while the drawing is embedded in another program's document:
// the update question cancelled keeps the window, but the session may end all the same (its
// container decides); a drawing of the program's own, the exit query cancelled, holds it up.
TEST_F(GuardedSteps, TheSessionEndsWhateverTheUpdateQuestionOfAnEmbeddedDrawingAnswers) {
  Ring(40, 30);
  Done();
  FDirtySet(1);
  {
    const ValueKept<decltype(AppState.Embedded)> embedded(AppState.Embedded);
    const ValueKept<decltype(AppState.Dirty)> dirty(AppState.Dirty);
    AppState.Embedded = 1;
    AppState.Dirty = 1;
    UiFake.Boxes.clear();
    UiFake.Answers = {IDCANCEL};
    BuffersUnlock();
    EXPECT_NE(SendMessageA(Frame, WM_QUERYENDSESSION, 0, 0), FALSE);
    BuffersLock();
    EXPECT_EQ(UiFake.Boxes.size(), 1u) << "the update question";
    EXPECT_TRUE(IsWindow(Frame));
  }
  UiFake.Dialogs.clear();
  UiFake.DialogResults = {0};
  BuffersUnlock();
  EXPECT_EQ(SendMessageA(Frame, WM_QUERYENDSESSION, 0, 0), FALSE);
  BuffersLock();
  EXPECT_EQ(UiFake.Dialogs, std::vector<std::string>{"QUERYALL"});
  UiFake.DialogResults.clear();
  UiFake.Answers.clear();
}

}  // namespace

namespace {


// The save dialog answered with this path and "nur selektierte Objekte" ticked.
std::string SelectedOnlyPath;
int SelectedOnlyAnswer(int, const char*) {
  if (SelectedOnlyPath.empty() || !FileSelectionSet(SelectedOnlyPath.c_str(), nullptr)) return 0;
  FileSelection.SelectedOnly = 1;
  return 1;
}

// A drawing holding an atom at an infinite x all the same (planted in memory) that is not
// selected: Speichern unter of the selected ring alone writes the ring, which opens again; all of
// the drawing, which would not open again, is refused with the one range message and writes
// nothing.
TEST_F(GuardedSteps, ASaveOfTheSelectionWritesItWhateverTheUnselectedObjectsHold) {
  const ValueKept<int (*)(int, const char*)> answer_kept(FileDialogAnswer);
  const ValueKept<uint16_t> selected_only_kept(FileSelection.SelectedOnly);
  TempFolder folder;
  Ring(40, 30);
  SelectAll();
  RecWrite(MolAtom(X(60), Y(30), "N")).Atom.OriginX = std::numeric_limits<float>::infinity();
  Done();
  FileDialogAnswer = SelectedOnlyAnswer;
  SelectedOnlyPath = folder.File("ring.qvz");
  UiFake.Boxes.clear();
  Command(CmdSaveAs);
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  EXPECT_TRUE(TempFolder::Exists(SelectedOnlyPath));
  SelectedOnlyPath = folder.File("alles.qvz");
  FileSelection.SelectedOnly = 0;
  FileDialogAnswer = [](int, const char*) { return FileSelectionSet(SelectedOnlyPath.c_str(), nullptr) ? 1 : 0; };
  Command(CmdSaveAs);
  const std::vector<std::string> boxes = Boxes();
  EXPECT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
  EXPECT_EQ(boxes.empty() ? std::string::npos : boxes[0].rfind(RangeLead, 0), 0u) << testing::PrintToString(boxes);
  EXPECT_FALSE(TempFolder::Exists(SelectedOnlyPath));
  FileDialogAnswer = CancelFileDialog;
  SelectedOnlyPath.clear();
  Fresh();
  BuffersUnlock();
  FilesDrop(Frame, {folder.File("ring.qvz")}, {300, 200});
  BuffersLock();
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  EXPECT_EQ(ObjectBuffer.Count, 12);
  EXPECT_TRUE(AllFinite());
}

// A drawing file that carries the grid's set with a direction (a double) that is no number,
// dropped on the window: one message names the grid's set, which is left out (neither the grid
// nor its file copy takes anything of it), and the drawing's objects come in.
TEST_F(GuardedSteps, AGridDirectionThatIsNoNumberLeavesTheGridsSetOut) {
  TempFolder folder;
  Ring(40, 30);
  Done();
  const std::string file = folder.File("gitter.qvz");
  ASSERT_TRUE(FileSelectionSet(file.c_str(), nullptr));
  uint32_t size = 0;
  ASSERT_EQ(FDrawingWrite(StreamFileKnown, 0, 1, &size), 1);
  std::string bytes = TempFolder::Read(file);
  const size_t end = bytes.rfind("/e/");
  ASSERT_NE(end, std::string::npos);
  GridParameterSet grid = GridParameters;
  grid.Direction[0] = std::numeric_limits<double>::quiet_NaN();
  std::string section = "/R/";
  section += (char)(sizeof grid & 0xFF);
  section += (char)(sizeof grid >> 8);
  section.append((const char*)&grid, sizeof grid);
  bytes.insert(end, section);
  folder.Write("gitter.qvz", bytes);
  const GridParameterSet current = GridParameters, copy = ParameterShadows.GridParameters;
  Fresh();
  UiFake.Boxes.clear();
  BuffersUnlock();
  FilesDrop(Frame, {file}, {300, 200});
  BuffersLock();
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Parameter der Zeichnung nicht \xfc" "bernommen (ein Wert ist unbrauchbar): "
                                               "Rasterparameter"});
  EXPECT_EQ(ObjectBuffer.Count, 12);
  EXPECT_EQ(0, memcmp(&GridParameters, &current, sizeof current));
  EXPECT_EQ(0, memcmp(&ParameterShadows.GridParameters, &copy, sizeof copy));
}

}  // namespace

namespace {

// A drag step that is refused puts back every record it altered, byte for byte, the bonds it
// marked to be laid out afresh among them. Each row's gesture is pressed, then moved in steps;
// after the step that is refused the drawing is what it was before that step, and the gesture is
// refused once.
struct KeepRow {
  const char* Name;
  std::function<void(GuardedSteps*)> Drawing;   // planted in the empty drawing
  std::function<void(GuardedSteps*)> Begin;     // the mode and what comes before the drag
  float X0, Y0;                                 // the press
  std::vector<std::pair<float, float>> Moves;   // the pointer's places while the button is held
  WPARAM Keys;
  std::function<void(GuardedSteps*)> End;       // the release and the mode's end
};

std::vector<KeepRow> KeepRows() {
  using G = GuardedSteps;
  auto join_end = [](G* t) {
    t->Mouse(WM_LBUTTONUP, 90, 70);
    t->Button(ShortcutJoin);
  };
  return {
      // Join, the first drag: the molecule follows s1 20 mm to the right, the atom 10 mm short of
      // the reach's end beyond it.
      {"join, the first drag",
       [](G* t) {
         const int s1 = MolAtom(t->X(60), t->Y(30)), s2 = MolAtom(t->X(66), t->Y(30));
         MolBond(s1, s2);
         MolBond(s2, MolAtom(DrawingReach - 10, t->Y(30)));
       },
       [](G* t) { t->Button(ShortcutJoin); }, 60, 30, {{60, 30}, {80, 30}}, 0, join_end},
      // The 3D rotation of a benzene ring drawn with double bonds inside it, turned by 120
      // degrees about the upright axis in one step: seen from the front the ring is turned over,
      // which moves its double bonds' inner lines to the other side (their atoms swap ends);
      // its two atoms 9e5 mm off to either side and as deep would come 1.23e6 mm off, so the
      // step is refused, and the bonds go back with the atoms.
      {"3D rotation of a ring with double bonds inside it",
       [](G* t) {
         const std::vector<int> ring = MolRingAtoms(6, t->X(40), t->Y(30), 8);
         MolRingBonds(ring, {BondAsymDouble, BondSingle});
         MolBond(ring[0], MolAtom(9e5f, t->Y(30), "C", 9e5f));
         MolBond(ring[3], MolAtom(-9e5f, t->Y(30), "C", -9e5f));
         G::SelectAll();
       },
       [](G* t) { t->Button(ShortcutRotate3D); }, 48, 30, {{78, 30}}, 0,
       [](G* t) {
         t->Mouse(WM_LBUTTONUP, 78, 30);
         t->Button(ShortcutRotate3D);
       }},
      // The 3D rotation about a bond (Shift): the bond s1-s2 pressed, the smaller side, s2 and
      // s3, turns about it; s3, 9e5 mm off the bond and as deep, comes beyond the reach within
      // a few degrees. The turn has marked the bonds at s2 to be laid out afresh.
      {"3D rotation about a bond",
       [](G* t) {
         const int s1 = MolAtom(t->X(60), t->Y(30)), s2 = MolAtom(t->X(66), t->Y(30));
         MolBond(s1, s2);
         MolBond(s2, MolAtom(t->X(66), t->Y(30) + 9e5f, "C", 9e5f));
         MolBond(s1, MolAtom(t->X(54), t->Y(30)));
         MolBond(s1, MolAtom(t->X(60), t->Y(24)));
       },
       [](G* t) {
         t->Button(ShortcutRotate3D);
         UiFakeKey(VK_SHIFT, true);
       },
       63, 30.4f, {{63, 29}, {63, 27}, {63, 25}, {63, 20}, {63, 15}, {63, 10}, {63, 5}, {63, 0}}, MK_SHIFT,
       [](G* t) {
         t->Mouse(WM_LBUTTONUP, 63, 0, MK_SHIFT);
         UiFakeKey(VK_SHIFT, false);
         t->Button(ShortcutRotate3D);
       }},
  };
}

TEST_F(GuardedSteps, ARefusedDragStepPutsBackEveryRecordItAltered) {
  for (const KeepRow& row : KeepRows()) [&] {
    SCOPED_TRACE(row.Name);
    Planted(row.Drawing);
    UiFake.Boxes.clear();
    row.Begin(this);
    Mouse(WM_MOUSEMOVE, row.X0, row.Y0, row.Keys);
    UiFakeKey(VK_LBUTTON, true);
    Mouse(WM_LBUTTONDOWN, row.X0, row.Y0, row.Keys | MK_LBUTTON);
    size_t refused = 0;
    for (const auto& move : row.Moves) {
      const std::string before = DrawingNow();
      Mouse(WM_MOUSEMOVE, move.first, move.second, row.Keys | MK_LBUTTON);
      const size_t told = Boxes().size();
      if (told) {
        EXPECT_EQ(DrawingNow(), before) << "the refused step to " << move.first << ", " << move.second;
      }
      refused += told;
    }
    UiFakeKey(VK_LBUTTON, false);
    row.End(this);
    Boxes();
    EXPECT_EQ(refused, 1u);
    EXPECT_EQ(0, ToolState.Rotate3DMode | ToolState.JoinMode);
  }();
}

}  // namespace
