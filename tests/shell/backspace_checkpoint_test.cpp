// BkSp takes back the last drawing action whole, or nothing: a paste, a bond drawn, the copies of
// Duplizieren, also after a deletion of objects before them (whose compaction moves every record
// after the deleted ones) and after In den Hintergrund.
#include "tests/shell/frame_fixture.h"
#include "tests/files/temp_folder.h"
#include "tests/support/molecule_builder.h"
#include "tests/support/value_kept.h"
#include <string>
#include <vector>
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/own_button_ids.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/file_dialog_state.h"
#include "files/named_open.h"
#include "files/selection_from_path.h"
#include "model/object_buffer.h"
#include "model/statistics.h"
#include "shell/palette_actions.h"

namespace {

const std::string Samples = QV_TEST_DATA "\\..\\..\\resources\\medium\\samples\\";

class BackspaceTest : public FrameSessionTest {
 protected:
  void SetUp() override {
    FrameSessionTest::SetUp();
    SessionStart(AnswerNextPath);
    AppActive = 1;   // the canvas takes presses only in the active program
  }
  const ValueKept<uint16_t> active_kept_{AppActive};

  int LiveOf(uint16_t type) {
    int n = 0;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) n += Rec(i).Type == type && !Rec(i).DeletionGeneration;
    return n;
  }
  // A press of the left button at (x, y) pixels of the canvas, drawn by (dx, dy) and let go there.
  void Drag(int x, int y, int dx, int dy) {
    SendMessageA(ShellWindows.Canvas, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    UiFakeKey(VK_LBUTTON, true);
    SendMessageA(ShellWindows.Canvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(ShellWindows.Canvas, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + dx / 2, y + dy / 2));
    SendMessageA(ShellWindows.Canvas, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + dx, y + dy));
    UiFakeKey(VK_LBUTTON, false);
    SendMessageA(ShellWindows.Canvas, WM_LBUTTONUP, 0, MAKELPARAM(x + dx, y + dy));
    BuffersLock();
  }
  // A single bond drawn with the bond tool from (x, y) pixels of the canvas, 40 pixels to the right.
  void BondDrawn(int x, int y) {
    PaletteButtonAction(nullptr, ButtonGroupBond, 0, 0);
    BuffersLock();
    Drag(x, y, 40, 0);
    Key(VK_ESCAPE);
  }
  // Auswählen, Box: a box drawn from (x, y) pixels by (dx, dy).
  void BoxSelect(int x, int y, int dx, int dy) {
    Command(CmdSelectBox);
    Drag(x, y, dx, dy);
    Key(VK_ESCAPE);
  }
  POINT Centre() {
    RECT client;
    GetClientRect(ShellWindows.Canvas, &client);
    return {client.right / 2, client.bottom / 2};
  }
  // Benzol opened, selected whole and copied to the clipboard (Kopieren): 13 objects.
  void BenzolCopied() {
    const std::string benzol = folder_.Write("Benzol.qvz", TempFolder::Read(Samples + "Benzol.qvz"));
    ASSERT_EQ(StartDatei(benzol.c_str(), 0), 1);
    BuffersLock();
    ASSERT_EQ(Live(), 13);
    Command(CmdSelectAll);
    Command(CmdCopy);
  }
  // A drawing of four texts, saved and opened again.
  void FourTextsOpened() {
    Command(CmdNew);
    for (int k = 0; k < 4; ++k) {
      const int t = MolRecordAdd(ObjText);
      RecWrite(t).Text.OriginX = 20.0f + 15 * k, RecWrite(t).Text.OriginY = 20;
      TextBufLabelSet(t, "Text");
    }
    NextDialogPath = folder_.File("texte.qvz");
    Command(CmdSaveAs);
    ASSERT_EQ(StartDatei(folder_.File("texte.qvz").c_str(), 0), 1);
    BuffersLock();
    ASSERT_EQ(Live(), 4);
  }
};

// A drawing of four texts, Einfügen of Benzol (13 objects), the four texts selected and deleted by
// Entf: BkSp takes back the whole paste, and a second BkSp does nothing.
TEST_F(BackspaceTest, BkSpAfterAPasteAndADeletionBeforeItTakesBackTheWholePaste) {
  BenzolCopied();
  FourTextsOpened();
  Command(CmdPaste);
  ASSERT_EQ(Live(), 17);
  Command(CmdDeselectAll);
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type == ObjText) RecFlags(i) |= FlagSelected;
  Key(VK_DELETE);
  ASSERT_EQ(Live(), 13);
  Key(VK_BACK);
  EXPECT_EQ(Live(), 0) << "the whole paste taken back";
  Key(VK_BACK);
  EXPECT_EQ(Live(), 0);
}

// A bond drawn, then Einfügen of Benzol: BkSp takes back the paste, not the bond with it.
TEST_F(BackspaceTest, BkSpAfterAPasteTakesBackThePasteAlone) {
  BenzolCopied();
  Command(CmdNew);
  const POINT c = Centre();
  BondDrawn(c.x - 200, c.y + 100);
  ASSERT_EQ(LiveOf(ObjBond), 1);
  Command(CmdPaste);
  ASSERT_EQ(Live(), 16);
  Key(VK_BACK);
  EXPECT_EQ(Live(), 3) << "the bond and its atoms stay";
  EXPECT_EQ(LiveOf(ObjBond), 1);
}

// Two bonds drawn, the first selected by a box and deleted by Entf: BkSp takes back the second.
TEST_F(BackspaceTest, BkSpAfterTheDeletionOfAnEarlierBondTakesBackTheLastBond) {
  Command(CmdNew);
  const POINT c = Centre();
  BondDrawn(c.x - 150, c.y);
  BondDrawn(c.x + 50, c.y);
  ASSERT_EQ(LiveOf(ObjBond), 2);
  ASSERT_EQ(Live(), 6);
  BoxSelect(c.x - 170, c.y - 20, 80, 40);
  Key(VK_DELETE);
  ASSERT_EQ(Live(), 3);
  Key(VK_BACK);
  EXPECT_EQ(Live(), 0) << "the second bond and its atoms taken back";
}

// Duplizieren of a bond, the copies placed by a click, then BkSp: the copies go, the bond stays.
// In den Hintergrund of a record of the last bond drawn: it no longer ends the drawing, and BkSp
// takes back nothing rather than a part of it or what was drawn before.
TEST_F(BackspaceTest, BkSpAfterDuplizierenOrInDenHintergrundTakesBackTheActionWholeOrNothing) {
  Command(CmdNew);
  const POINT c = Centre();
  BondDrawn(c.x - 150, c.y);
  Command(CmdSelectAll);
  Command(CmdDuplicate);
  Drag(c.x - 130, c.y, 0, 60);
  Key(VK_ESCAPE);
  ASSERT_EQ(Live(), 6);
  Key(VK_BACK);
  EXPECT_EQ(Live(), 3) << "the copies taken back, the bond stays";

  BondDrawn(c.x + 50, c.y);
  ASSERT_EQ(Live(), 6);
  Command(CmdDeselectAll);
  RecFlags(ObjectBuffer.Count) |= FlagSelected;   // the new bond
  Command(CmdToBack);
  Command(CmdDeselectAll);
  Key(VK_BACK);
  EXPECT_EQ(Live(), 6) << "nothing taken back";
}

// Benzol without its aromatic circle, a bond drawn, the ring selected and Aromatenkreis: BkSp
// takes back the circle, not the bond drawn before it.
TEST_F(BackspaceTest, BkSpAfterAromatenkreisTakesBackTheCircleAlone) {
  const std::string benzol = folder_.Write("Benzol.qvz", TempFolder::Read(Samples + "Benzol.qvz"));
  ASSERT_EQ(StartDatei(benzol.c_str(), 0), 1);
  BuffersLock();
  Command(CmdDeselectAll);
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type == ObjAromaticCircle) RecFlags(i) |= FlagSelected;
  Key(VK_DELETE);
  ASSERT_EQ(LiveOf(ObjAromaticCircle), 0);
  const int ring = ObjectBuffer.Count;
  const POINT c = Centre();
  BondDrawn(c.x - 300, c.y + 150);
  const int live = Live();
  ASSERT_EQ(live, ring + 3);
  Command(CmdDeselectAll);
  for (int i = 1; i <= ring; ++i) RecFlags(i) |= FlagSelected;
  Command(CmdAromaticCircle);
  ASSERT_EQ(LiveOf(ObjAromaticCircle), 1);
  Key(VK_BACK);
  EXPECT_EQ(LiveOf(ObjAromaticCircle), 0);
  EXPECT_EQ(Live(), live) << "the bond drawn before stays";
}

}  // namespace
