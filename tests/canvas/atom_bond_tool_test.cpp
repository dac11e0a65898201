// The chemistry tool driven by mouse messages to the canvas: bonds by drag and by right-click
// chains, reuse of atoms, closing on the start atom, retyping, relabelling, grid points, depth
// rules, and a scripted session that draws a benzene ring with a chain.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "canvas/activation.h"
#include "canvas/atom_bond_tool.h"
#include "canvas/screen_regions.h"
#include "canvas/end_modes.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/selection.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "render/object_renderer.h"
#include "render/screen_colors.h"
#include "render/labels.h"
#include "render/view.h"
#include "core/app_state.h"
#include "tests/support/dib.h"
#include "tests/canvas/canvas_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

class BondToolTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    // 4 pixels per mm from the client's corner: pixel = 4 x mm.
    ColorParameters.X_Calibration = ColorParameters.Y_Calibration = 4.0f;
    ViewSetup(nullptr, &CanvasView, ViewReset);
    ViewSetup(nullptr, &CanvasView, ViewRecompute);
    RegionBitsValidTo = 0;
    // The canvas shows a background of its own colour, so that an erase that leaves paper white
    // or a feedback line left behind shows.
    ColorParameters.DrawBackground = RGB(255, 250, 205);
    ScreenPensDelete();
    ScreenColorsRealize(Feedback->Dc);
    ScreenPensCreate();
    Feedback->Fill(RealizedColors.BackgroundColor);
    ToolState.CurrentTool = 11;
    ToolState.CurrentBondType = BondSingle;
    Symbol("");
    LastStartAtom = 0;
    Move(300, 300);
  }
  static int P(float mm) { return (int)(mm * 4); }
  void Symbol(const char* text) { std::strcpy(ToolState.CurrentAtomText, text); }
  void Move(int x, int y, WPARAM keys = 0) { Send(WM_MOUSEMOVE, x, y, keys); }
  // Left press, a move of the held button and the release there (at least 12 pixels: a drag).
  void Drag(float x0, float y0, float x1, float y1) {
    Move(P(x0), P(y0));
    Send(WM_LBUTTONDOWN, P(x0), P(y0), MK_LBUTTON);
    CursorMoved(MK_LBUTTON);
    Move(P(x1), P(y1), MK_LBUTTON);
    Send(WM_LBUTTONUP, P(x1), P(y1));
    CursorMoved();
  }
  // Snapping moves the cursor onto the point, and the system sends the move that the canvas drops.
  void CursorMoved(WPARAM keys = 0) {
    if (IgnoreMoveCount) Move((int16_t)(LastPointerPos & 0xFFFF), (int16_t)(LastPointerPos >> 16), keys);
  }
  // A left click that does not drag: it only sets the start.
  void Click(float x, float y) {
    Move(P(x), P(y));
    Send(WM_LBUTTONDOWN, P(x), P(y), MK_LBUTTON);
    Send(WM_LBUTTONUP, P(x), P(y));
    CursorMoved();
  }
  void Right(float x, float y) {
    Move(P(x), P(y));
    Send(WM_RBUTTONDOWN, P(x), P(y), MK_RBUTTON);
    Send(WM_RBUTTONUP, P(x), P(y));
    CursorMoved();
  }
  // The canvas holds exactly what a fresh drawing of the live objects on the background gives:
  // no erased object, no rubber band or other feedback is left behind.
  void ExpectNothingLeftBehind(const char* what) {
    TestDib fresh(Feedback->Width, Feedback->Height, RealizedColors.BackgroundColor);
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (IsLive(Rec(i))) DrawObject(fresh.Dc, i, &CanvasView, DrawNormal);
    const int differing = fresh.Differing(*Feedback);
    int live = 0;
    // Unlabelled atoms show only through their bonds.
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      live += IsLive(Rec(i)) && !(Rec(i).Type == ObjAtom && !RecLabel(Rec(i))[0]);
    EXPECT_EQ(0, differing) << what;
    EXPECT_EQ(live == 0, fresh.CountNot(RealizedColors.BackgroundColor) == 0) << what << ": the drawing shows";
    if (differing) {
      Feedback->SaveBmp(ArtefactPath(std::string("canvas_") + what + ".bmp"));
      fresh.SaveBmp(ArtefactPath(std::string("fresh_") + what + ".bmp"));
    }
  }
  int Count(uint8_t type) {
    int n = 0;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) n += IsLive(Rec(i)) && Rec(i).Type == type;
    return n;
  }
  void ExpectAtom(int i, float x, float y, float z, const char* label) {
    ASSERT_EQ(ObjAtom, Rec(i).Type) << "record " << i;
    EXPECT_NEAR(x, Rec(i).Atom.OriginX, 0.01f) << "atom " << i;
    EXPECT_NEAR(y, Rec(i).Atom.OriginY, 0.01f) << "atom " << i;
    EXPECT_FLOAT_EQ(z, Rec(i).Atom.Z) << "atom " << i;
    EXPECT_STREQ(label, RecLabel(Rec(i))) << "atom " << i;
    EXPECT_EQ(0, Rec(i).ObjectFlags & 0xF000) << "atom " << i << " carries no selection or mark";
  }
  void ExpectBond(int i, int a1, int a2, int type) {
    ASSERT_EQ(ObjBond, Rec(i).Type) << "record " << i;
    EXPECT_EQ(a1, Rec(i).Bond.Atom1) << "bond " << i;
    EXPECT_EQ(a2, Rec(i).Bond.Atom2) << "bond " << i;
    EXPECT_EQ(type, Rec(i).Bond.BondType) << "bond " << i;
    EXPECT_EQ(0, Rec(i).ObjectFlags & 0xF000) << "bond " << i;
  }
};

TEST_F(BondToolTest, DragMakesOneBondBetweenTwoNewAtomsAndEndsTheConstruction) {
  ToolState.CurrentBondType = BondWedge;
  Drag(25, 25, 40, 25);
  ASSERT_EQ(3, ObjectBuffer.Count);
  ExpectAtom(1, 25, 25, 0, "");
  ExpectAtom(2, 40, 25, 0, "");
  ExpectBond(3, 1, 2, BondWedge);
  EXPECT_EQ(0, ToolState.Constructing);
  EXPECT_EQ(0, ToolState.RubberDrawn);
  EXPECT_EQ(4, ToolState.ConstructionIndex);
  ExpectNothingLeftBehind("drag");
  // A drag from an existing atom reuses it.
  Drag(40, 25, 40, 40);
  ASSERT_EQ(5, ObjectBuffer.Count);
  ExpectAtom(4, 40, 40, 0, "");
  ExpectBond(5, 2, 4, BondWedge);
  EXPECT_EQ(3, Count(ObjAtom));
}

TEST_F(BondToolTest, RightClicksCarryTheChainOnFromEachNewAtom) {
  Click(25, 25);
  EXPECT_EQ(1, ObjectBuffer.Count) << "the press makes the start atom";
  EXPECT_EQ(1, ToolState.Constructing);
  Right(40, 25);
  Right(40, 40);
  ASSERT_EQ(5, ObjectBuffer.Count);
  ExpectAtom(1, 25, 25, 0, "");
  ExpectAtom(2, 40, 25, 0, "");
  ExpectBond(3, 1, 2, BondSingle);
  ExpectAtom(4, 40, 40, 0, "");
  ExpectBond(5, 2, 4, BondSingle);
  // The rubber bond stays attached to the last atom.
  EXPECT_EQ(1, ToolState.Constructing);
  EXPECT_EQ(6, ToolState.ConstructionIndex);
  EXPECT_EQ(4, Rec(6).Bond.Atom1);
  EXPECT_EQ(0, Rec(6).Bond.Atom2);
  Move(P(30), P(45));
  EXPECT_FLOAT_EQ(30, Rec(6).Bond.EndX);
  EXPECT_FLOAT_EQ(45, Rec(6).Bond.EndY);
  // A right click on the start atom of the rubber bond ends the chain without a bond.
  Right(40, 40);
  EXPECT_EQ(0, ToolState.Constructing);
  EXPECT_EQ(5, ObjectBuffer.Count);
}

TEST_F(BondToolTest, RightClickOnTheStartAtomRemovesALoneNewAtom) {
  Click(25, 25);
  ASSERT_EQ(1, ObjectBuffer.Count);
  Right(25, 25);
  EXPECT_EQ(0, ToolState.Constructing);
  EXPECT_EQ(0, Count(ObjAtom));
  ExpectNothingLeftBehind("lone_atom_removed");
  // A labelled lone atom is a drawing of its own and stays.
  Symbol("Na");
  Click(25, 25);
  Right(25, 25);
  EXPECT_EQ(1, Count(ObjAtom));
}

TEST_F(BondToolTest, ANewPressElsewhereDropsTheUnusedStartAtom) {
  Click(25, 25);
  Click(60, 60);
  EXPECT_EQ(1, Count(ObjAtom));
  ASSERT_EQ(2, ObjectBuffer.Count);
  EXPECT_EQ(ObjEmpty, Rec(1).Type);
  EXPECT_EQ(ObjAtom, Rec(1).DeletionGeneration) << "purged as compaction expects";
  ExpectAtom(2, 60, 60, 0, "");
  ExpectNothingLeftBehind("start_atom_dropped");
}

TEST_F(BondToolTest, DrawingOverABondRetypesItInsteadOfDoublingIt) {
  Drag(25, 25, 40, 25);
  RecWrite(3).Color = 17;
  RecWrite(3).WidthWord = WidthWordFromWidth(0.7f, true);
  struct Case {
    float x0, x1;
    int type, atom1, atom2;
  } cases[] = {
      {40, 25, BondDouble, 2, 1},    // drawn backwards: the bond now runs from 2 to 1
      {25, 40, BondHashedWedge, 1, 2},
      {40, 25, BondSingle, 2, 1},
  };
  for (const Case& c : cases) {
    ToolState.CurrentBondType = c.type;
    Drag(c.x0, 25, c.x1, 25);
    ASSERT_EQ(3, ObjectBuffer.Count) << c.type;
    ExpectBond(3, c.atom1, c.atom2, c.type);
    EXPECT_EQ(17, Rec(3).Color);
    EXPECT_EQ(WidthWordFromWidth(0.7f, true), Rec(3).WidthWord);
  }
  // The construction goes on from the end atom, also after a release.
  EXPECT_EQ(1, ToolState.Constructing);
  EXPECT_EQ(1, Rec(ToolState.ConstructionIndex).Bond.Atom1);
  EndPendingModes(PendingRubberBand | PendingConstruction);
  EXPECT_EQ(3, ObjectBuffer.Count);
  ExpectNothingLeftBehind("retyped");
}

TEST_F(BondToolTest, TwoPressesOnAnAtomRelabelItWithTheCurrentSymbol) {
  Drag(25, 25, 40, 25);
  Symbol("O");
  Click(25, 25);
  EXPECT_STREQ("", RecLabel(Rec(1))) << "the first press only picks the atom";
  Click(25, 25);
  EXPECT_STREQ("O", RecLabel(Rec(1)));
  EXPECT_EQ(0, ToolState.Constructing);
  EXPECT_EQ(0, LastStartAtom);
  EXPECT_EQ(3, ObjectBuffer.Count);
  ExpectNothingLeftBehind("relabelled");
  // An atom that already carries the symbol is left alone.
  const uint16_t used = TextBuffer.Used;
  AppState.Dirty = 0;
  Click(25, 25);
  Click(25, 25);
  EXPECT_STREQ("O", RecLabel(Rec(1)));
  EXPECT_EQ(used, TextBuffer.Used);
  EXPECT_EQ(3, ObjectBuffer.Count);
  // New atoms take the symbol.
  Drag(40, 25, 40, 40);
  ExpectAtom(4, 40, 40, 0, "O");
}

TEST_F(BondToolTest, ARelabelledAtomAndItsBondsAreHitWhereTheNewLabelLies) {
  Drag(25, 25, 40, 25);
  for (int i = 1; i <= ObjectBuffer.Count; ++i) ElementRegions((uint16_t)i, &CanvasView);
  RegionBitsValidTo = ObjectBuffer.Count;
  Symbol("CH_2CH_2CH_2CH_3");
  Click(25, 25);
  Click(25, 25);
  ASSERT_STREQ("CH_2CH_2CH_2CH_3", RecLabel(Rec(1)));
  EXPECT_NE(0.0f, Rec(3).Bond.StartX) << "the bond starts at the new label's edge";
  float box[4];
  MeasureLabel(Feedback->Dc, &CanvasView, 1, box, 0, 1);
  ASSERT_GT(box[2], 3.0f);
  const float far_end[2] = {25 + Rec(1).Matrix[0] * box[2] * 0.9f, 25 + Rec(1).Matrix[3] * (box[1] + box[3]) / 2};
  HitRectSet(far_end, 0.1f);
  EXPECT_EQ(1, ActivateByMouse(Feedback->Dc, ActivateNone, 0, 0, 0)) << "the far end of the long label";
}

TEST_F(BondToolTest, AtomsLandOnGridPointsAndABondEndsOnAnAtomThere) {
  ToolState.GridShown = 1;
  ToolState.CurrentGrid = 0;
  GridParameters.PointDistance[0] = 10;
  GridParameters.X0Position[0] = GridParameters.Y0Position[0] = 0;
  GridParameters.ZOrigin[0] = 2;
  Drag(21.5f, 18.5f, 38.5f, 22);
  ASSERT_EQ(3, ObjectBuffer.Count);
  ExpectAtom(1, 20, 20, 2, "");
  ExpectAtom(2, 40, 20, 2, "");
  EXPECT_EQ(1, EndPointOnGrid);
  // 4.75 mm (19 pixels) from atom 2: beyond the catch radius, but its grid point holds the atom.
  ASSERT_LT(HotSpotRadius, 19);
  Drag(40, 50, 44.75f, 20);
  ASSERT_EQ(5, ObjectBuffer.Count);
  ExpectAtom(4, 40, 50, 2, "");
  ExpectBond(5, 4, 2, BondSingle);
  EXPECT_EQ(3, Count(ObjAtom));
  // The F key keeps the free point.
  UiFakeKey('F', true);
  Drag(71.5f, 71.5f, 88.25f, 71.5f);
  UiFakeKey('F', false);
  ExpectAtom(6, 71.5f, 71.5f, 0, "");
  ExpectAtom(7, 88.25f, 71.5f, 0, "");
}

TEST_F(BondToolTest, DepthOfANewEndAtom) {
  struct Case {
    const char* what;
    uint16_t autochem, grid;
    float z;
  } cases[] = {
      {"free end: the start atom's depth", 0, 0, 3},
      {"AutoChem on: the placed point's depth, in the plane the start atom's", 1, 0, 3},
      {"grid point: the grid's depth", 0, 1, 5},
  };
  for (const Case& c : cases) {
    ObjectBuffer.Count = 0;
    ToolState.ConstructionIndex = 1;
    MolAtom(25, 25, "", 3);
    ToolState.CurrentTool = 11;
    ToolState.ConstructionIndex = 2;
    ToolState.AutoChemFlags = c.autochem;
    ToolState.GridShown = c.grid;
    GridParameters.PointDistance[0] = 5;
    GridParameters.ZOrigin[0] = 5;
    Drag(25, 25, 45, 25);
    ASSERT_EQ(3, ObjectBuffer.Count) << c.what;
    ExpectAtom(1, 25, 25, 3, "");
    EXPECT_FLOAT_EQ(c.z, Rec(2).Atom.Z) << c.what;
  }
}

TEST_F(BondToolTest, MicroModeTakesNoHandleAndNeverPutsAnAtomOnAnother) {
  Drag(25, 25, 40, 25);
  Drag(25, 40, 40, 25);   // ends on atom 2: the last search found it
  ASSERT_EQ(5, ObjectBuffer.Count);
  ToolState.MicroMode = 1;
  Click(40, 40);
  EXPECT_EQ(6, ObjectBuffer.Count) << "a press in micro mode makes a new atom, whatever was found before";
  Right(40, 25);
  ASSERT_EQ(8, ObjectBuffer.Count);
  EXPECT_EQ(5, Count(ObjAtom));
  ExpectBond(8, 6, 7, BondSingle);
  EXPECT_EQ(25.0f, Rec(7).Atom.OriginY);
  EXPECT_NE(Rec(2).Atom.OriginX, Rec(7).Atom.OriginX)
      << "moved aside, also where a millionth of a millimetre is below the float step";
  EXPECT_NEAR(40.0f, Rec(7).Atom.OriginX, 1e-5f);
}

TEST_F(BondToolTest, AFullTextBufferGivesUnlabelledAtomsAndOneMessage) {
  const std::string filler(999, 'x');
  while (TextBuffer.Used < TextBufLimit) ASSERT_EQ(1, TextBufAppend(filler.c_str(), 0));
  Symbol("O");
  Drag(25, 25, 40, 25);
  ASSERT_EQ(3, ObjectBuffer.Count);
  ExpectAtom(1, 25, 25, 0, "");
  ExpectAtom(2, 40, 25, 0, "");
  ExpectBond(3, 1, 2, BondSingle);
  EXPECT_EQ(1u, UiFake.Boxes.size());
}

TEST_F(BondToolTest, BondsNearTheRecordLimitStopAtItWithTheMessage) {
  ASSERT_EQ(1, ObjBufGrow(65300));
  // 65,130 short lines far outside the view.
  for (int i = 1; i <= 65130; ++i) {
    RecWrite(i) = ObjectRecord{};
    RecWrite(i).Type = ObjLine;
    RecWrite(i).Matrix[0] = RecWrite(i).Matrix[3] = 1;
    RecWrite(i).Line.OriginX = -5000;
    RecWrite(i).Line.Length = 1;
  }
  ObjectBuffer.Count = 65130;
  ToolState.ConstructionIndex = 65131;
  RecWrite(65131) = ObjectRecord{};
  for (int i = 0; i < 10; ++i) {
    Drag(10 + 6.0f * i, 20, 10 + 6.0f * i, 35);
    EXPECT_LE(ObjectBuffer.Count, 65135) << "after drag " << i;
    EXPECT_GE(ObjectBuffer.Count, 65133) << "after drag " << i;
  }
  ExpectBond(65133, 65131, 65132, BondSingle);
  ASSERT_FALSE(UiFake.Boxes.empty());
  EXPECT_EQ("Nicht genügend Speicher für Grafikpuffer", UiFake.Boxes[0].Text);
}

TEST_F(BondToolTest, RightClickWithNothingDrawnLeavesChangedFlagAndUndoAlone) {
  Drag(25, 25, 40, 25);
  HWND main_window = AppState.MainWindow;
  AppState.MainWindow = Canvas;   // the document flags follow only a visible main window
  AppState.Dirty = 0;
  DrawingChangedFlag = 0;
  SnapshotSlot* undo = SnapshotSlotGet(StreamUndo);
  undo->Block = GlobalAlloc(GMEM_MOVEABLE, 64);
  undo->ByteCount = 10;
  undo->Valid = 1;
  ASSERT_EQ(0, ToolState.Constructing);
  Right(60, 60);
  EXPECT_EQ(0, AppState.Dirty);
  EXPECT_EQ(0, DrawingChangedFlag);
  EXPECT_TRUE(SnapshotHasData(StreamUndo));
  EXPECT_EQ(3, ObjectBuffer.Count);
  // A completion that makes a bond marks the drawing and drops the undo of the last command.
  Click(60, 60);
  Right(70, 60);
  EXPECT_EQ(1, AppState.Dirty);
  EXPECT_FALSE(SnapshotHasData(StreamUndo));
  AppState.MainWindow = main_window;
}

TEST_F(BondToolTest, ScriptedSessionDrawsABenzeneRingWithAChain) {
  const float cx = 60, cy = 50, r = 12;
  float x[6], y[6];
  for (int k = 0; k < 6; ++k) {
    const float a = 3.14159265f / 2 + k * 3.14159265f / 3;
    x[k] = cx + r * std::cos(a);
    y[k] = cy - r * std::sin(a);
  }
  // The ring by one click and six right clicks, the last back on the first atom.
  Click(x[0], y[0]);
  for (int k = 1; k < 6; ++k) Right(x[k], y[k]);
  Right(x[0], y[0]);
  EndPendingModes(PendingRubberBand | PendingConstruction);
  ASSERT_EQ(12, ObjectBuffer.Count);
  EXPECT_EQ(6, Count(ObjAtom));
  EXPECT_EQ(6, Count(ObjBond));
  // Every second ring bond becomes double by drawing over it.
  ToolState.CurrentBondType = BondDouble;
  for (int k = 0; k < 6; k += 2) Drag(x[k], y[k], x[k + 1], y[k + 1]);
  EndPendingModes(PendingRubberBand | PendingConstruction);
  // A chain off the top atom: two carbons and a hydroxyl at its end.
  ToolState.CurrentBondType = BondSingle;
  Click(x[0], y[0]);
  Right(x[0] + 10, y[0] - 6);
  Symbol("OH");
  Drag(x[0] + 10, y[0] - 6, x[0] + 20, y[0]);
  ASSERT_EQ(16, ObjectBuffer.Count);
  EXPECT_EQ(8, Count(ObjAtom));
  EXPECT_EQ(8, Count(ObjBond));
  EXPECT_EQ(0, ToolState.Constructing);
  // Ring bonds: each atom k to k + 1, alternating double and single; every ring atom has two
  // ring bonds, the top one a third to the chain.
  int doubles = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& b = Rec(i);
    if (b.Type != ObjBond) continue;
    EXPECT_NE(b.Bond.Atom1, b.Bond.Atom2);
    EXPECT_EQ(ObjAtom, Rec(b.Bond.Atom1).Type);
    EXPECT_EQ(ObjAtom, Rec(b.Bond.Atom2).Type);
    doubles += b.Bond.BondType == BondDouble;
  }
  EXPECT_EQ(3, doubles);
  int last = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type == ObjAtom) last = i;
  ExpectAtom(last, x[0] + 20, y[0], 0, "OH");
  // The picture the user saw: ring, double bonds, chain and label, no feedback left behind.
  GdiFlush();
  EXPECT_GT(Feedback->CountNot(RGB(255, 255, 255)), 300);
  EXPECT_TRUE(Feedback->SaveBmp(ArtefactPath("benzene_session.bmp")));
}

}  // namespace
