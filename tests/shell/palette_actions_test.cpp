// The palette buttons clicked by messages: the tool state, the buttons pressed, the commands sent
// and the dialogs opened, group by group; the start-up load of the symbols.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include "core/app_state.h"
#include "core/cursors.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/paths.h"
#include "files/symbol_file.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/statistics.h"
#include "render/view.h"
#include "shell/command_handler.h"
#include "shell/dialogs/long_element_dialog.h"
#include "shell/own_buttons.h"
#include "shell/palette_actions.h"
#include "shell/palettes.h"
#include "shell/symbol_labels.h"
#include "tests/files/temp_folder.h"
#include "tests/shell/dialog_script.h"
#include "tests/shell/frame_fixture.h"

namespace {

class PaletteActions : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    TemplatePicked = TemplateFileChosen = 0;
    SystemParameters.Keep_PolyMode = 0;
    RoutedCommands.clear();
  }
  void TearDown() override {
    UiFake.DialogDriver = nullptr;
    if (PaletteShown) Click(H.Switch[1]);
    PaletteSymbolsReset();
    FrameTest::TearDown();
  }
  static void Click(HWND b, bool right = false) {
    ASSERT_TRUE(b);
    SendMessageA(b, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 0, 0);
    SendMessageA(b, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, 0);
  }
  static bool Down(HWND b) { return OwnButtonState(b) != 0; }
  // The indices of the pressed buttons of a group as a bit mask.
  template <size_t N>
  static uint64_t Pressed(HWND (&b)[N]) {
    uint64_t m = 0;
    for (size_t i = 0; i < N; ++i) m |= Down(b[i]) ? 1ull << i : 0;
    return m;
  }
  static std::vector<uint16_t> Commands() {
    std::vector<uint16_t> ids;
    for (const RoutedCommand& c : RoutedCommands) ids.push_back(c.Id);
    return ids;
  }
  OwnButtonHandleSet& H = OwnButtonHandles;
  ToolStateRecord& T = ToolState;
};

TEST_F(PaletteActions, PaletteSwitchTakesTheGraphicToolAndLeavesTheRing) {
  T.CurrentGraphicButton = 2;
  T.CurrentArrowStyle = 20;
  Click(H.Ring[1]);
  ASSERT_EQ(4, T.RingSize);
  T.Constructing = 1;
  Click(H.Switch[0], true);
  EXPECT_EQ(0, T.Constructing) << "a right click abandons the construction only";
  EXPECT_EQ(0, PaletteShown);
  Click(H.Switch[0]);
  EXPECT_EQ(1, PaletteShown);
  EXPECT_TRUE(GetWindowLongA(ShellWindows.GraphicsPalette, GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(GetWindowLongA(ShellWindows.ChemistryPalette, GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(9, T.CurrentTool) << "an arc arrow style makes the arc arrow the tool";
  EXPECT_EQ(1, T.ToolIsCircle);
  EXPECT_TRUE(GetWindowLongA(H.Arrow[0], GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(0, T.RingSize);
  EXPECT_EQ(-1, T.RingButton);
  EXPECT_FALSE(Down(H.Ring[1]));
  for (int style : {3, 30}) {
    T.CurrentArrowStyle = style;
    Click(H.Switch[1]);
    EXPECT_EQ(11, T.CurrentTool);
    Click(H.Switch[0]);
    EXPECT_EQ(style < 15 ? 3 : 10, T.CurrentTool);
  }
  Click(H.Switch[1]);
  T.CurrentGraphicButton = 4;
  Click(H.Switch[0]);
  EXPECT_EQ(5, T.CurrentTool);
  EXPECT_FALSE(GetWindowLongA(H.Arrow[0], GWL_STYLE) & WS_VISIBLE);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(PaletteActions, BondTypesAndTheAromaticCircle) {
  Click(H.Bond[2]);
  EXPECT_EQ(2, T.CurrentBondType);
  EXPECT_EQ(0x4u, Pressed(H.Bond));
  EXPECT_TRUE(Commands().empty());
  Click(H.Bond[4], true);
  EXPECT_EQ(4, T.CurrentBondType);
  EXPECT_EQ(0x10u, Pressed(H.Bond));
  EXPECT_EQ(std::vector<uint16_t>{602}, Commands());
  Click(H.Aromatic);
  EXPECT_EQ(1, T.AromaticCircleOption);
  EXPECT_TRUE(Down(H.Aromatic));
  Click(H.Aromatic, true);
  EXPECT_EQ(0, T.AromaticCircleOption);
  EXPECT_FALSE(Down(H.Aromatic));
  EXPECT_EQ((std::vector<uint16_t>{602, 602}), Commands());
}

INT_PTR ShortSymbolEmptied(LPCSTR, HWND, DLGPROC, LPARAM) {
  PaletteShortSymbols[ToolState.CurrentAtomSymbol][0] = 0;
  return 1;
}
INT_PTR ShortSymbolSet(LPCSTR, HWND, DLGPROC, LPARAM) {
  strcpy(PaletteShortSymbols[ToolState.CurrentAtomSymbol], "Br");
  return 1;
}

TEST_F(PaletteActions, AtomSymbolsByLeftAndRightClicks) {
  Click(H.Atom[4]);
  EXPECT_EQ(4, T.CurrentAtomSymbol);
  EXPECT_STREQ("N", T.CurrentAtomText);
  EXPECT_EQ(1ull << 4, Pressed(H.Atom));
  // An empty long symbol is no choice.
  ASSERT_EQ(0, PaletteLongSymbols[20][0]);
  Click(H.Atom[9 + 20]);
  EXPECT_EQ(4, T.CurrentAtomSymbol);
  Click(H.Atom[9 + 2]);
  EXPECT_STREQ("COOH", T.CurrentAtomText);
  EXPECT_EQ(1ull << 11, Pressed(H.Atom));
  // Plain carbon by the right button: message 901 only.
  UiFake.Boxes.clear();   // the frame's own start-up message
  Click(H.Atom[0], true);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Nichtdargestelltes C-Atom kann nicht verändert werden", UiFake.Boxes[0].Text);
  EXPECT_TRUE(UiFake.Dialogs.empty());
  EXPECT_EQ(11, T.CurrentAtomSymbol);
  // SHORTELEMENT: a new symbol becomes current; an emptied one gives the previous button back.
  UiFake.DialogDriver = ShortSymbolSet;
  Click(H.Atom[8], true);
  EXPECT_EQ(std::vector<std::string>{"SHORTELEMENT"}, UiFake.Dialogs);
  EXPECT_EQ(8, T.CurrentAtomSymbol);
  EXPECT_STREQ("Br", T.CurrentAtomText);
  EXPECT_EQ(1ull << 8, Pressed(H.Atom));
  UiFake.DialogDriver = ShortSymbolEmptied;
  Click(H.Atom[5], true);
  EXPECT_EQ(8, T.CurrentAtomSymbol);
  EXPECT_STREQ("Br", T.CurrentAtomText);
  EXPECT_EQ(1ull << 8, Pressed(H.Atom));
  // LONGELEMENT cancelled on an empty long button: back to the previous one too.
  UiFake.DialogDriver = nullptr;
  UiFake.DialogResults = {0};
  Click(H.Atom[9 + 25], true);
  EXPECT_EQ("LONGELEMENT", UiFake.Dialogs.back());
  EXPECT_EQ(8, T.CurrentAtomSymbol);
  EXPECT_EQ(1ull << 8, Pressed(H.Atom));
  EXPECT_EQ(nullptr, GetCapture());
}

// The real LONGELEMENT, driven by the script of the test.
std::function<void(HWND)> LongScript;
INT_PTR LongElementReal(LPCSTR name, HWND owner, DLGPROC proc, LPARAM) {
  return DialogScript(name, proc, LongScript, owner);
}
void Press(HWND d, int id) { SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(d, id)); }

TEST_F(PaletteActions, ASymbolEditedInTheLongSymbolDialogLabelsTheNextAtoms) {
  UiFake.DialogDriver = LongElementReal;
  LongElementSorted = 0;
  LongScript = [](HWND d) {
    SetDlgItemTextA(d, 4459, "CH_2OH");
    Press(d, IDOK);
  };
  Click(H.Atom[9 + 10], true);
  EXPECT_STREQ("CH_2OH", PaletteLongSymbols[10]);
  EXPECT_EQ(19, T.CurrentAtomSymbol);
  EXPECT_STREQ("CH_2OH", T.CurrentAtomText);
  EXPECT_EQ(1ull << 19, Pressed(H.Atom));
  // Apply refills the labels from the list and ends like Cancel: the current button keeps the
  // label it now has, or gives the choice back when it has none.
  SymbolListClear();
  SymbolListAppend("Ts");
  SymbolListAppend("Ms");
  LongScript = [](HWND d) { Press(d, 4462); };
  Click(H.Atom[9 + 1], true);
  EXPECT_STREQ("Ms", PaletteLongSymbols[1]);
  EXPECT_EQ(10, T.CurrentAtomSymbol);
  EXPECT_STREQ("Ms", T.CurrentAtomText);
  Click(H.Atom[9 + 5], true);
  EXPECT_EQ(10, T.CurrentAtomSymbol) << "label 5 is empty after the second Apply";
  EXPECT_EQ(1ull << 10, Pressed(H.Atom));
  SymbolListClear();
  UiFake.DialogDriver = nullptr;
}

INT_PTR PolygonNine(LPCSTR, HWND, DLGPROC, LPARAM) {
  ToolState.PolygonRingSize = 9;
  return 1;
}

// A ring drawn on the canvas after its button in the palette: the ring is placed, and with the
// polygon mode not kept its button comes up again.
TEST_F(PaletteActions, ARingDrawnOnTheCanvasReleasesItsButton) {
  AppActive = 1;   // the canvas takes presses only in the active program
  ShowWindow(Frame, SW_SHOWNOACTIVATE);
  Click(H.Ring[3]);
  ASSERT_EQ(0x8u, Pressed(H.Ring));
  HWND canvas = ShellWindows.Canvas;
  // The moves the system sends after the canvas moved the cursor onto a snapped point.
  auto moved = [&](WPARAM keys) {
    if (IgnoreMoveCount) SendMessageA(canvas, WM_MOUSEMOVE, keys, (LPARAM)LastPointerPos);
  };
  SendMessageA(canvas, WM_MOUSEMOVE, 0, MAKELPARAM(300, 300));
  SendMessageA(canvas, WM_MOUSEMOVE, 0, MAKELPARAM(200, 200));
  SendMessageA(canvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 200));
  moved(MK_LBUTTON);
  SendMessageA(canvas, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(260, 200));
  SendMessageA(canvas, WM_LBUTTONUP, 0, MAKELPARAM(260, 200));
  moved(0);
  BuffersLock();
  BufferStatistics();
  EXPECT_EQ(6, ObjectStatistics.Atoms);
  EXPECT_EQ(0, T.RingSize);
  EXPECT_EQ(-1, T.RingButton);
  EXPECT_EQ(0u, Pressed(H.Ring));
  AppActive = 0;
}

TEST_F(PaletteActions, RingsForceSingleBondAndCarbonSwitchOffAndAskForThePolygon) {
  Click(H.Bond[2]);
  Click(H.Atom[4]);
  T.AromaticCircleOption = 1;
  Click(H.Ring[3]);
  EXPECT_EQ(6, T.RingSize);
  EXPECT_EQ(6, T.RingSizeChosen);
  EXPECT_EQ(3, T.RingButton);
  EXPECT_EQ(0, T.CurrentBondType);
  EXPECT_EQ(0x1u, Pressed(H.Bond));
  EXPECT_EQ(0, T.CurrentAtomSymbol);
  EXPECT_STREQ("", T.CurrentAtomText);
  EXPECT_EQ(0x8u, Pressed(H.Ring));
  EXPECT_EQ(1, T.AromaticCircleOption);
  Click(H.Ring[3]);
  EXPECT_EQ(0, T.RingSize);
  EXPECT_EQ(-1, T.RingButton);
  EXPECT_EQ(0u, Pressed(H.Ring));
  // The polygon button without a size opens POLYGON on a left click; cancelled: no ring.
  UiFake.DialogResults = {0};
  Click(H.Ring[5]);
  EXPECT_EQ(std::vector<std::string>{"POLYGON"}, UiFake.Dialogs);
  EXPECT_EQ(0, T.RingSize);
  EXPECT_EQ(0u, Pressed(H.Ring));
  // A size of 9: the aromatic option goes and stays off.
  UiFake.DialogDriver = PolygonNine;
  Click(H.Ring[5], true);
  EXPECT_EQ(9, T.RingSize);
  EXPECT_EQ(5, T.RingButton);
  EXPECT_EQ(0x20u, Pressed(H.Ring));
  EXPECT_EQ(0, T.AromaticCircleOption);
  Click(H.Aromatic);
  EXPECT_EQ(0, T.AromaticCircleOption);
  EXPECT_FALSE(Down(H.Aromatic));
  // With a size the left click takes it without asking.
  UiFake.DialogDriver = nullptr;
  Click(H.Ring[5]);
  EXPECT_EQ(0, T.RingSize);
  Click(H.Ring[5]);
  EXPECT_EQ(9, T.RingSize);
  EXPECT_EQ(2u, UiFake.Dialogs.size());
  // Keep_PolyMode: a right click on a ring of 3 to 7 keeps the polygon mode, a left one ends it.
  Click(H.Ring[0], true);
  EXPECT_EQ(2, SystemParameters.Keep_PolyMode);
  EXPECT_EQ(3, T.RingSize);
  EXPECT_EQ(0x1u, Pressed(H.Ring));
  Click(H.Ring[1]);
  EXPECT_EQ(0, SystemParameters.Keep_PolyMode);
  // A size held on the keyboard names no button: the click presses only its own.
  Click(H.Ring[1]);
  ASSERT_EQ(0u, Pressed(H.Ring));
  T.RingButton = 6;
  T.RingSize = T.RingSizeChosen = 9;
  Click(H.Ring[2]);
  EXPECT_EQ(0x4u, Pressed(H.Ring));
  EXPECT_EQ(5, T.RingSize);
  // No ring buttons outside the bond tool.
  Click(H.Switch[0]);
  Click(H.Switch[1]);
  T.CurrentTool = 1;
  Click(H.Ring[4]);
  EXPECT_EQ(0, T.RingSize);
}

TEST_F(PaletteActions, GraphicToolsAndArrowStyles) {
  Click(H.Switch[0]);
  struct Case {
    int Button, Tool;
    std::vector<uint16_t> Sent;
  } cases[] = {{1, 2, {603}}, {3, 4, {601}}, {4, 5, {603}}, {5, 6, {603}}, {7, 8, {}}, {0, 1, {603}}};
  for (const Case& c : cases) {
    RoutedCommands.clear();
    Click(H.Graphic[c.Button], true);
    EXPECT_EQ(c.Tool, T.CurrentTool) << c.Button;
    EXPECT_EQ(c.Sent, Commands()) << c.Button;
    EXPECT_EQ(1ull << c.Button, Pressed(H.Graphic));
  }
  EXPECT_EQ(1, T.ToolIsBezier + T.ToolIsAnchor + T.ToolIsCircle + T.ToolIsText + 1) << "the line";
  // The arrow with an arc style: tool 9, no dialog by the right button.
  T.CurrentArrowStyle = 16;
  OwnButtonRelease(H.Arrow[0]);
  OwnButtonPress(H.Arrow[16], ButtonPressed);
  RoutedCommands.clear();
  Click(H.Graphic[2], true);
  EXPECT_EQ(9, T.CurrentTool);
  EXPECT_TRUE(Commands().empty());
  EXPECT_TRUE(GetWindowLongA(H.Arrow[5], GWL_STYLE) & WS_VISIBLE);
  // A style of the same kind keeps the construction, another kind abandons it.
  T.Constructing = 1;
  Click(H.Arrow[18]);
  EXPECT_EQ(1, T.Constructing);
  EXPECT_EQ(9, T.CurrentTool);
  Click(H.Arrow[26]);
  EXPECT_EQ(0, T.Constructing);
  EXPECT_EQ(10, T.CurrentTool);
  EXPECT_EQ(1, T.ToolIsBezier);
  EXPECT_EQ(1ull << 26, Pressed(H.Arrow));
  Click(H.Arrow[1], true);
  EXPECT_EQ(3, T.CurrentTool);
  EXPECT_EQ(std::vector<uint16_t>{603}, Commands());
  // Another tool hides the styles.
  Click(H.Graphic[0]);
  EXPECT_FALSE(GetWindowLongA(H.Arrow[5], GWL_STYLE) & WS_VISIBLE);
}

TEST_F(PaletteActions, CompassTypesResetTheTorsion) {
  T.CompassTorsion = 0.5f;
  PaletteButtonAction(nullptr, ButtonGroupCompass, 3, 0);
  EXPECT_EQ(3, T.CompassType);
  EXPECT_EQ(0.0f, T.CompassTorsion);
  T.CompassTorsion = 0.5f;
  PaletteButtonAction(nullptr, ButtonGroupCompass, 1, 1);
  EXPECT_EQ(3, T.CompassType) << "the right button does nothing";
  EXPECT_EQ(0.5f, T.CompassTorsion);
}

TEST_F(PaletteActions, TemplateButtonsPressTogetherAndSwitchThePlacing) {
  // No file chosen and the chooser's dialog cancelled: everything as before.
  Click(H.Template[0]);
  EXPECT_EQ(std::vector<uint16_t>{122}, Commands());
  EXPECT_FALSE(Down(H.Template[0]) || Down(H.Template[1]));
  EXPECT_TRUE(Down(H.Bond[0]) && Down(H.Atom[0]) && Down(H.Graphic[0]));
  EXPECT_EQ(StandardCursor, DefaultCursor);
  // A file chosen: the chooser is shown by 125.
  TemplateFileChosen = 1;
  RoutedCommands.clear();
  Click(H.Template[0]);
  EXPECT_EQ(std::vector<uint16_t>{125}, Commands());
  ReleaseCapture();
  // A fragment picked: placing on, both pressed, the current buttons released.
  TemplatePicked = 1;
  Click(H.Template[1]);
  EXPECT_EQ(1, T.TemplatePlaced);
  EXPECT_TRUE(Down(H.Template[0]) && Down(H.Template[1]));
  EXPECT_FALSE(Down(H.Bond[0]) || Down(H.Atom[0]) || Down(H.Graphic[0]));
  EXPECT_EQ(TempleSetCursor, DefaultCursor);
  Click(H.Template[0]);
  EXPECT_EQ(0, T.TemplatePlaced);
  EXPECT_FALSE(Down(H.Template[0]) || Down(H.Template[1]));
  EXPECT_TRUE(Down(H.Bond[0]) && Down(H.Atom[0]) && Down(H.Graphic[0]));
  EXPECT_EQ(StandardCursor, DefaultCursor);
  // A bond button while placing ends it and presses the atom and graphic buttons again.
  Click(H.Template[0]);
  Click(H.Bond[3]);
  EXPECT_EQ(0, T.TemplatePlaced);
  EXPECT_EQ(0x8u, Pressed(H.Bond));
  EXPECT_TRUE(Down(H.Atom[0]) && Down(H.Graphic[0]));
  EXPECT_FALSE(Down(H.Template[0]) || Down(H.Template[1]));
  // The right button while the chooser is shown leaves it (123) and asks for a new file (122).
  T.TemplateChooserMode = 1;
  RoutedCommands.clear();
  Click(H.Template[0], true);
  EXPECT_EQ((std::vector<uint16_t>{123, 122}), Commands());
  EXPECT_EQ(0, TemplateFileChosen);
  T.TemplateChooserMode = 0;
}

TEST_F(PaletteActions, StartUpLoadFillsOnlyTheLabelsTheFileHolds) {
  TempFolder folder;
  lstrcpyA(Paths.SymbolPath, folder.Path().c_str());
  lstrcpyA(FileKinds[KindSymbols].Name, "start.sym");
  SymbolListClear();
  SymbolListAppend("Pr");
  SymbolListAppend("iPr");
  SymbolListAppend("tBu");
  lstrcpyA(FileSelection.Directory, (folder.Path() + "\\").c_str());
  lstrcpyA(FileSelection.FileName, "start.sym");
  ASSERT_EQ(1, SymbolFileSave(nullptr));
  SymbolListClear();
  PaletteSymbolsReset();
  SymbolsChangedFlag = 1;
  MenuCommand(Frame, WM_COMMAND, 613, 0, &CanvasView);
  EXPECT_STREQ("Pr", PaletteLongSymbols[0]);
  EXPECT_STREQ("tBu", PaletteLongSymbols[2]);
  EXPECT_STREQ("NH_2", PaletteLongSymbols[3]) << "the built-in labels after the file's";
  EXPECT_EQ(3, SymbolListCount());
  EXPECT_EQ(0, SymbolsChangedFlag);
  // A file that cannot be opened: skipped silently, the name forgotten.
  lstrcpyA(FileKinds[KindSymbols].Name, "fehlt.sym");
  UiFake.Boxes.clear();
  EXPECT_EQ(0, SymbolsStartupLoad());
  EXPECT_TRUE(UiFake.Boxes.empty());
  EXPECT_EQ(0, FileKinds[KindSymbols].Name[0]);
  EXPECT_STREQ("Pr", PaletteLongSymbols[0]);
  PaletteSymbolsReset();
  SymbolListClear();
  Paths.SymbolPath[0] = 0;
}

}  // namespace
