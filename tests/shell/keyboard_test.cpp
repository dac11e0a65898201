// The keyboard handler: keys with Shift and Ctrl to commands, button clicks and return values, the
// keys held for a while (ring sizes, delete, snapping off, axes), scrolling, and the remapping.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/messages.h"
#include "core/own_button_ids.h"
#include "canvas/grid_ruler.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/cursors.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/view.h"
#include "shell/info_line.h"
#include "shell/keyboard.h"
#include "shell/main_frame.h"
#include "shell/own_buttons.h"
#include "shell/palettes.h"
#include "shell/shortcut_grid.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "tests/shell/frame_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

struct Action {
  int Id;
  int Right;
};
std::vector<Action> Actions;
void Trace(int group, int index, int right) { Actions.push_back({group + index, right}); }
uint16_t NoGrid(uint16_t, int) { return 1; }

class Keys : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    BuffersLock();
    Actions.clear();
    OwnButtonActionTrace = Trace;
    ShortcutGridDraw = NoGrid;
    MoveWindow(ShellWindows.Canvas, 0, 0, 500, 400, FALSE);
    ViewSetup(nullptr, &CanvasView, ViewRecompute);
  }
  void TearDown() override {
    OwnButtonActionTrace = nullptr;
    ShortcutGridDraw = GridPointsDraw;
    FrameTest::TearDown();
  }
  static int Down(int key, UINT message = WM_KEYDOWN) { return KeyCommand(message, key, 0, &CanvasView); }
  static int Up(int key, UINT message = WM_KEYUP) { return KeyCommand(message, key, 0, &CanvasView); }
  static void Modifiers(bool shift, bool ctrl) {
    UiFakeKey(VK_SHIFT, shift);
    UiFakeKey(VK_CONTROL, ctrl);
  }
  static void Molecule(bool selected) {
    const int a = MolAtom(10, 10), b = MolAtom(30, 10);
    MolBond(a, b);
    if (selected) RecFlags(a) |= FlagSelected;
  }
  static std::vector<int> Ids() {
    std::vector<int> out;
    for (const RoutedCommand& c : RoutedCommands) out.push_back(c.Id);
    return out;
  }
  static uint16_t State(int n) { return OwnButtonState(OwnButtonHandles.Shortcut[n]); }
};

enum : int { None = 0, Shift = 1, Ctrl = 2, Both = 3 };

// Function, block and edit keys to commands, by modifier and state.
TEST_F(Keys, CommandsByKeyAndModifiers) {
  struct Row {
    int Key;
    int Mods;
    bool Selection;   // a selected object in the drawing
    bool Preview;
    std::vector<int> Commands;
    UINT Message;
  };
  const std::vector<Row> rows = {
      {VK_F1, None, false, false, {1001}, WM_KEYDOWN},
      {VK_F2, None, true, false, {205}, WM_KEYDOWN},
      {VK_F2, None, false, false, {}, WM_KEYDOWN},
      {VK_F2, None, true, true, {}, WM_KEYDOWN},
      {VK_F3, None, true, false, {206}, WM_KEYDOWN},
      {VK_F4, None, true, false, {207}, WM_KEYDOWN},
      {VK_F4, Ctrl, true, false, {209}, WM_KEYDOWN},
      {VK_F4, Shift, true, false, {210}, WM_KEYDOWN},
      {VK_F4, Both, true, false, {208}, WM_KEYDOWN},
      {VK_F5, None, true, false, {213}, WM_KEYDOWN},
      {VK_F6, None, true, false, {211}, WM_KEYDOWN},
      {VK_F6, Ctrl, true, false, {212}, WM_KEYDOWN},
      {VK_F6, Shift, true, false, {}, WM_KEYDOWN},
      {VK_F7, None, true, false, {218}, WM_KEYDOWN},
      {VK_F8, None, true, false, {220}, WM_KEYDOWN},
      {VK_F8, None, true, true, {}, WM_KEYDOWN},   // the preview greys Bearbeiten
      {VK_F9, None, false, false, {108}, WM_KEYDOWN},
      {VK_F10, None, true, false, {338}, WM_SYSKEYDOWN},
      {VK_F10, None, false, false, {}, WM_SYSKEYDOWN},   // Alles deselektieren is greyed
      {VK_F11, None, false, false, {301}, WM_KEYDOWN},
      {VK_F11, Ctrl, false, false, {303}, WM_KEYDOWN},
      {VK_F11, Shift, false, false, {}, WM_KEYDOWN},   // no groups in use
      {VK_F11, Both, false, false, {323}, WM_KEYDOWN},
      {VK_F11, None, false, true, {}, WM_KEYDOWN},
      {VK_F12, Ctrl, false, false, {102}, WM_KEYDOWN},
      {VK_F12, None, false, false, {106}, WM_KEYDOWN},
      {VK_F12, Shift, false, false, {105}, WM_KEYDOWN},
      {VK_F12, Both, false, false, {}, WM_KEYDOWN},
      {VK_BACK, None, false, false, {226}, WM_KEYDOWN},
      {VK_BACK, None, false, false, {201}, WM_SYSKEYDOWN},
      {VK_INSERT, Ctrl, true, false, {203}, WM_KEYDOWN},
      {VK_INSERT, Shift, false, false, {204}, WM_KEYDOWN},
      {VK_INSERT, Both, true, false, {203, 204}, WM_KEYDOWN},
      {VK_INSERT, Both, false, false, {204}, WM_KEYDOWN},   // Kopieren is greyed
      {VK_DELETE, None, true, false, {219}, WM_KEYDOWN},
      {VK_DELETE, None, false, false, {}, WM_KEYDOWN},
      {VK_DELETE, Shift, true, false, {202}, WM_KEYDOWN},
      {VK_DELETE, Shift, false, false, {}, WM_KEYDOWN},
      {'C', Ctrl, true, false, {203}, WM_KEYDOWN},
      {'C', Ctrl, false, false, {}, WM_KEYDOWN},
      {'C', Both, true, false, {203, 204}, WM_KEYDOWN},
      {'V', Ctrl, false, false, {204}, WM_KEYDOWN},
      {'X', Ctrl, true, false, {202}, WM_KEYDOWN},
      {'X', Ctrl, false, false, {}, WM_KEYDOWN},
  };
  // Rückgängig and Einfügen have something to act on: an undo state, and a drawing of this
  // program on the clipboard.
  SnapshotSave(StreamUndo);
  ASSERT_TRUE(OpenClipboard(Frame));
  EmptyClipboard();
  SetClipboardData(AppState.ClipFormat, GlobalAlloc(GMEM_MOVEABLE, 8));
  CloseClipboard();
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "key " << r.Key << " mods " << r.Mods << " sel " << r.Selection);
    ObjectBuffer.Count = 0;
    Molecule(r.Selection);
    ToolState.PreviewSwitch = r.Preview;
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    ToolState.ConstructionCheckpoint = 0;   // something to delete since the checkpoint
    RoutedCommands.clear();
    Modifiers(r.Mods & Shift, r.Mods & Ctrl);
    EXPECT_EQ(0, Down(r.Key, r.Message));
    EXPECT_EQ(r.Commands, Ids());
  }
  Modifiers(false, false);
  ToolState.PreviewSwitch = 0;
  // Without them the two keys do nothing, as their greyed menu items.
  SnapshotFree(StreamUndo);
  ASSERT_TRUE(OpenClipboard(Frame));
  EmptyClipboard();
  CloseClipboard();
  RoutedCommands.clear();
  Down(VK_BACK, WM_SYSKEYDOWN);
  Modifiers(false, true);
  Down('V');
  Modifiers(false, false);
  EXPECT_TRUE(Ids().empty());
  // Keys without a row, and system keys other than Backspace and F10, go to the platform.
  EXPECT_EQ(1, Down('K'));
  EXPECT_EQ(1, Down('K', WM_SYSKEYDOWN));
  EXPECT_EQ(1, Down(VK_F4, WM_SYSKEYDOWN));
  EXPECT_EQ(0, Up(VK_F4, WM_SYSKEYUP));
  EXPECT_EQ(0, Up(VK_F10, WM_SYSKEYUP));
  EXPECT_EQ(1, Up(VK_F2));
  EXPECT_EQ(1, KeyCommand(WM_CHAR, 'a', 0, &CanvasView));
}

// Letters click the shortcut buttons: presses on key down, releases on key up.
TEST_F(Keys, LettersClickShortcutButtons) {
  Molecule(false);
  struct Row {
    int Key;
    std::vector<int> DownIds, UpIds;   // button ids that got an action
  };
  const std::vector<Row> rows = {
      {'A', {1005}, {}}, {'E', {1006}, {}},        {'L', {1001}, {}}, {'M', {1000}, {}},
      {'P', {1004}, {}}, {'Q', {1003}, {}},        {'R', {1008}, {}}, {'D', {1029}, {1029}},
      {VK_ESCAPE, {1025}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Key);
    Actions.clear();
    EXPECT_EQ(0, Down(r.Key));
    // (What a click ends on its way, such as the point-move mode E left on, clicks buttons too.)
    ASSERT_FALSE(Actions.empty());
    EXPECT_EQ(r.DownIds[0], Actions[0].Id);
    std::vector<int> got;
    Actions.clear();
    EXPECT_EQ(0, Up(r.Key));
    got.clear();
    for (const Action& a : Actions) got.push_back(a.Id);
    EXPECT_EQ(r.UpIds, got);
  }
  // Q pressed the quick button; a second Q releases it.
  EXPECT_EQ(1, State(ShortcutQuick));
  Down('Q');
  EXPECT_EQ(0, State(ShortcutQuick));
  // Holding D is the delete mode while it is held.
  Down('D');
  EXPECT_EQ(1, ToolState.DeleteMode);
  Up('D');
  EXPECT_EQ(0, ToolState.DeleteMode);
}

// Holding Ctrl enters the point-move mode through E; releasing it leaves.
TEST_F(Keys, CtrlHeldIsThePointMoveMode) {
  Molecule(false);
  Down(VK_CONTROL);
  EXPECT_EQ(1, ToolState.PointMoveMode);
  EXPECT_EQ(1, State(ShortcutPointMove));
  Down(VK_CONTROL);   // already on: nothing
  EXPECT_EQ(1, ToolState.PointMoveMode);
  Up(VK_CONTROL);
  EXPECT_EQ(0, ToolState.PointMoveMode);
  EXPECT_EQ(0, State(ShortcutPointMove));
  Up(VK_CONTROL);
  EXPECT_EQ(0, ToolState.PointMoveMode);
}

TEST_F(Keys, DigitsArmARingWhileHeld) {
  for (int d = 3; d <= 9; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(0, Down('0' + d));
    EXPECT_EQ(d, ToolState.RingSize);
    EXPECT_EQ(d, ToolState.RingSizeHeld);
    const int button = d <= 7 ? d - 3 : -1;
    EXPECT_EQ(button, ToolState.RingButton);
    for (int b = 0; b < RingButtonCount; ++b)
      EXPECT_EQ(b == button ? 1 : 0, OwnButtonState(OwnButtonHandles.Ring[b])) << b;
    Up('0' + d);
    EXPECT_EQ(0, ToolState.RingSize);
    EXPECT_EQ(-1, ToolState.RingButton);
    for (int b = 0; b < RingButtonCount; ++b) EXPECT_EQ(0, OwnButtonState(OwnButtonHandles.Ring[b]));
  }
  // The pressed polygon button is released by a digit too.
  OwnButtonStateInit(OwnButtonHandles.Ring[5], 1);
  ToolState.RingButton = 5;
  Down('8');
  EXPECT_EQ(0, OwnButtonState(OwnButtonHandles.Ring[5]));
  Up('8');
  // The key up of another digit than the held one does nothing; nothing in the select mode.
  Down('4');
  Up('5');
  EXPECT_EQ(4, ToolState.RingSize);
  Up('4');
  ToolState.SelectMode = 309;
  Down('6');
  EXPECT_EQ(0, ToolState.RingSize);
}

TEST_F(Keys, SnappingOffWhileFHeld) {
  Molecule(false);
  ButtonClickSend(ShortcutGrid1);
  Down('F');
  EXPECT_EQ(0, State(ShortcutGridSquare));
  EXPECT_EQ(503, InfoMessageCurrent);
  Up('F');
  EXPECT_EQ(1, State(ShortcutGridSquare));
  ButtonClickSend(ShortcutGrid1);
  ToolState.AutoChemFlags = 1;
  ShortcutButtonPress(ShortcutAutoChem, 1);
  Down('F');
  EXPECT_EQ(0, State(ShortcutAutoChem));
  EXPECT_EQ(504, InfoMessageCurrent);
  EXPECT_EQ(1, ToolState.AutoChemSuspended);
  Up('F');
  EXPECT_EQ(3, State(ShortcutAutoChem));
  EXPECT_EQ(0, ToolState.AutoChemSuspended);
}

// X, Y and Z lock an axis of the rotations while held.
TEST_F(Keys, AxesOfTheRotations) {
  Molecule(false);
  ButtonClickSend(ShortcutRotateZ);
  ASSERT_EQ(1, ToolState.RotateZMode);
  Down('X');   // the 3D rotation in its axis state
  EXPECT_EQ(2, ToolState.Rotate3DMode);
  EXPECT_EQ(0, ToolState.RotateZMode);
  EXPECT_EQ(Rot3DxCursor, CanvasCursor);
  Up('X');   // back to the rotation about z
  EXPECT_EQ(0, ToolState.Rotate3DMode);
  EXPECT_EQ(1, ToolState.RotateZMode);
  ButtonClickSend(ShortcutRotate3D);
  ASSERT_EQ(1, ToolState.Rotate3DMode);
  Down('Z');
  EXPECT_EQ(2, ToolState.RotateZMode);
  EXPECT_EQ(0, ToolState.Rotate3DMode);
  Up('Z');
  EXPECT_EQ(0, ToolState.RotateZMode);
  EXPECT_EQ(1, ToolState.Rotate3DMode);
  Down('Y');
  EXPECT_EQ(Rot3DyCursor, CanvasCursor);
  Up('Y');
  EXPECT_EQ(1, ToolState.Rotate3DMode);
}

TEST_F(Keys, PageKeysScrollAndGridKeysNeedThePointer) {
  Molecule(false);
  float x = CanvasView.ViewOriginX, y = CanvasView.ViewOriginY;
  EXPECT_EQ(0, Down(VK_HOME));   // left and up
  EXPECT_LT(CanvasView.ViewOriginX, x);
  EXPECT_LT(CanvasView.ViewOriginY, y);
  x = CanvasView.ViewOriginX;
  y = CanvasView.ViewOriginY;
  EXPECT_EQ(0, Down(VK_DOWN));   // down only
  EXPECT_FLOAT_EQ(x, CanvasView.ViewOriginX);
  EXPECT_GT(CanvasView.ViewOriginY, y);
  y = CanvasView.ViewOriginY;
  EXPECT_EQ(0, Down(VK_RIGHT));
  EXPECT_GT(CanvasView.ViewOriginX, x);
  EXPECT_FLOAT_EQ(y, CanvasView.ViewOriginY);
  ToolState.PointerOutside = 1;
  for (int key : {VK_OEM_PLUS, VK_OEM_MINUS, VK_OEM_2}) EXPECT_EQ(1, Down(key)) << key;
  ToolState.PointerOutside = 0;
  const float spacing = GridParameters.PointDistance[0];
  EXPECT_EQ(0, Down(VK_OEM_PLUS));
  EXPECT_EQ(0, Up(VK_OEM_PLUS));
  EXPECT_EQ(spacing / 2, GridParameters.PointDistance[0]);
  ToolState.PointerOutside = 0;   // the key took the pointer off the canvas; a move brings it back
  EXPECT_EQ(0, Down(VK_OEM_MINUS));
  EXPECT_EQ(0, Up(VK_OEM_MINUS));
  EXPECT_EQ(spacing, GridParameters.PointDistance[0]);
  EXPECT_EQ(0, State(ShortcutGridFiner));
}

int Redraws = 0;
void RedrawCount(int) { ++Redraws; }

// A diagonal key scrolls both ways with one redraw.
TEST_F(Keys, DiagonalsRedrawOnce) {
  Molecule(false);
  const ViewServiceHooks before = ViewServiceLinks;
  ViewServiceLinks.DrawingRedraw = RedrawCount;
  Redraws = 0;
  ToolState.PointerOutside = 0;
  Down(VK_END);
  EXPECT_EQ(1, Redraws);
  Redraws = 0;
  Down(VK_LEFT);
  EXPECT_EQ(1, Redraws);
  ViewServiceLinks = before;
}

// Keypad + is one magnifier step by 3 at the pointer, which ends the magnifier again.
TEST_F(Keys, KeypadPlusZoomsInOnceAtThePointer) {
  Molecule(false);
  AppActive = 1;   // the canvas takes presses only in the active program
  SendMessageA(ShellWindows.Canvas, WM_SIZE, 0, MAKELPARAM(500, 400));
  RECT r;
  GetWindowRect(ShellWindows.Canvas, &r);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  const float zoom = CanvasView.Zoom;
  EXPECT_EQ(0, Down(VK_ADD));
  EXPECT_EQ(0, ToolState.MagnifierMode);
  EXPECT_EQ(0, State(ShortcutMagnifierIn));
  EXPECT_NEAR(zoom * 3, CanvasView.Zoom, 0.01f);
  EXPECT_EQ(0, IgnoreMoveCount);
  EXPECT_EQ(0, Down(VK_SUBTRACT));
  EXPECT_NEAR(zoom, CanvasView.Zoom, 0.01f);
  ToolState.MagnifierMode = 1;   // not while the magnifier is on
  Down(VK_SUBTRACT);
  EXPECT_NEAR(zoom, CanvasView.Zoom, 0.01f);
  AppActive = 0;
}

TEST_F(Keys, TabSwitchesThePaletteAndFocusComesBack) {
  SetFocus(Frame);
  const uint16_t palette = PaletteShown;
  EXPECT_EQ(0, Down(VK_TAB));
  EXPECT_EQ(0, Up(VK_TAB));
  ASSERT_EQ(1u, Actions.size());
  EXPECT_EQ(ButtonGroupSwitch + palette, Actions[0].Id);
  EXPECT_NE(palette, PaletteShown);
  EXPECT_EQ(Frame, GetFocus());
}

TEST(KeyRemap, ListsOfCodes) {
  struct Row {
    int Key;
    const char* From;
    const char* To;
    int Expected;
  };
  const Row rows[] = {
      {0x52, "0x52,0x4C", "0x4C,0x52", 0x4C},
      {0x4C, "0x52,0x4C", "0x4C,0x52", 0x52},
      {0x41, "0x52,0x4C", "0x4C,0x52", 0x41},
      {0x4C, "0x52,0x4C", "0x4C", 0x4C},   // the second list ends first: unchanged
      {0x52, "52;4C;", "41;", 0x41},
      {0x52, "", "0x4C", 0x52},
      {0x52, "0x52", "", 0x52},
      {0x52, "zz,0x52", "0x41,0x42", 0x52},   // a code that does not read ends the search
  };
  for (const Row& r : rows) EXPECT_EQ(r.Expected, KeyRemap(r.Key, r.From, r.To)) << r.From << " / " << r.To;
}

}  // namespace
