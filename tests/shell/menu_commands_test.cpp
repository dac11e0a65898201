// The select, view, grid, mode, parameter, setup, help and test menus through MenuCommand on a
// main frame: the modes and cursors they set, the shortcut clicks they send, the grid and
// AutoChem changes they make, the dialogs they open, the help viewer they ask and the test
// commands' listings and label rewrites.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "canvas/canvas_window.h"
#include "shell/dialogs/about_box.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/cursors.h"
#include "core/gdi_objects.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "files/paths.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/parameter_transfer.h"
#include "render/view.h"
#include "shell/command_handler.h"
#include "shell/info_line.h"
#include "shell/menu_commands.h"
#include "shell/own_buttons.h"
#include "tests/files/temp_folder.h"
#include "tests/shell/frame_fixture.h"
#include "tests/support/dib.h"
#include "tests/support/molecule_builder.h"

namespace {

// Equality lets EXPECT_EQ compare a whole click with a table row; Right is 1 for a right click and
// 0 for a left one.
struct Click {
  int Index, Right;
  bool operator==(const Click& o) const { return Index == o.Index && Right == o.Right; }
};
std::vector<Click> Clicks;
// Drops clicks of other button groups, so a test can count Clicks without noise from the palettes.
void ClickTrace(int group, int index, int right) {
  if (group == ButtonGroupShortcut) Clicks.push_back({index, right});
}

// Name is a copied string, so comparisons go by text and not by pointer. A dialog must therefore
// be opened by name: an integer resource id passed as LPCSTR could not be copied.
struct DialogCall {
  std::string Name;
  HWND Owner;
  LPARAM Param;
};
std::vector<DialogCall> DialogCalls;
// The dialog link found at SetUp. RecordDialog notes the call and passes it on, so answers queued
// in UiFake.DialogResults still reach the command.
INT_PTR (*FakeDialog)(LPCSTR, HWND, DLGPROC, LPARAM) = nullptr;
INT_PTR RecordDialog(LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  DialogCalls.push_back({name, owner, param});
  return FakeDialog(name, owner, proc, param);
}

struct HelpCall {
  HWND Owner;
  std::string File;
  UINT Command;
  ULONG_PTR Data;
};
std::vector<HelpCall> HelpCalls;
BOOL HelpAnswer = TRUE;
// A null file is kept as an empty string, since std::string cannot be built from null. The return
// value is HelpAnswer, which a test sets to FALSE to play a viewer that fails.
BOOL RecordHelp(HWND owner, const char* file, UINT command, ULONG_PTR data) {
  HelpCalls.push_back({owner, file ? file : "", command, data});
  return HelpAnswer;
}

// Fixture for commands run on a real frame with an empty drawing. SetUp hooks the button trace,
// the dialog link and the help link so that a command's effects land in Clicks, DialogCalls and
// HelpCalls. The test bodies work on the records directly, so the buffers stay locked from SetUp
// to TearDown.
class MenuCommands : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    SplashCountdown = 0;   // no splash from the redraws
    ShowWindow(Frame, SW_SHOWNA);
    ASSERT_EQ(1, BuffersLock());
    // Records are numbered from 1, so after this the first object added is record 1.
    // TestMenuActsOnlyInTestMode relies on it when it names atoms 3 and 12 by number.
    ObjectBuffer.Count = 0;
    // The view is set up before a test places anything, because X and Y add to the origin it
    // holds.
    ViewSetup(nullptr, &CanvasView, ViewReset);
    ViewSetup(nullptr, &CanvasView, ViewRecompute);
    Clicks.clear();
    DialogCalls.clear();
    HelpCalls.clear();
    HelpAnswer = TRUE;
    OwnButtonActionTrace = ClickTrace;
    // The old link must be read before it is replaced; the other way round RecordDialog would call
    // itself without end.
    FakeDialog = UiLinks.Dialog;
    UiLinks.Dialog = RecordDialog;
    UiLinks.Help = RecordHelp;
    // Some tests point CanvasDC at a bitmap that is local to the test. The frame's own DC is kept
    // here and put back in TearDown, before the frame is taken down.
    SavedCanvasDc = ShellGdiObjects.CanvasDC;
  }
  void TearDown() override {
    ShellGdiObjects.CanvasDC = SavedCanvasDc;
    OwnButtonActionTrace = nullptr;
    BuffersUnlock();
    FrameTest::TearDown();
  }
  // Calls the handler directly instead of sending WM_COMMAND to the frame, so the frame's own
  // handling, such as the skipped command after F1, plays no part.
  void Command(uint16_t id) { MenuCommand(Frame, WM_COMMAND, id, 0, &CanvasView); }
  static bool Down(int n) { return OwnButtonState(OwnButtonHandles.Shortcut[n]) != 0; }
  // X and Y turn an offset into a drawing coordinate, so X(30) lies 30 units from the view's
  // origin wherever that origin is.
  float X(float dx) const { return CanvasView.ViewOriginX + dx; }
  float Y(float dy) const { return CanvasView.ViewOriginY + dy; }
  // A ring of six carbons and a line, nothing selected.
  void Drawing() {
    MolRingAtoms(6, X(30), Y(30), 10);
    const int line = MolRecordAdd(ObjLine);
    ObjectRecord& l = RecWrite(line);
    l.Line.OriginX = X(60), l.Line.OriginY = Y(20), l.Line.Length = 30;
  }
  // Runs from 1 to Count inclusive, as records are numbered. The comparison with 0 makes a
  // selected record count as one whatever the value of the flag bit.
  int SelectedCount() const {
    int n = 0;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) n += (Rec(i).ObjectFlags & FlagSelected) != 0;
    return n;
  }
  HDC SavedCanvasDc = nullptr;
};

TEST_F(MenuCommands, SelectModesSetModeCursorButtonAndPrompt) {
  // The table holds the addresses of the cursor variables, so the handle is read when a row is
  // checked and not when the table is built.
  const std::pair<uint16_t, HCURSOR*> table[] = {
      {301, &AktivObjCursor}, {302, &AktivGrpCursor}, {303, &AktivMolCursor}, {304, &AktivObjCursor},
      {305, &AktivObjCursor}, {306, &AktivObjCursor}, {307, &AktivObjCursor}, {309, &AktivBoxCursor},
      {324, &AktivBoxCursor}};
  for (const auto& [id, cursor] : table) {
    SCOPED_TRACE(id);
    ToolState.ZoomBoxMode = 1;          // a pending view mode that the command ends
    // A construction in progress must fall back to step 1, not 0, so the start value is neither.
    ToolState.ConstructionStep = 3;
    ToolState.Constructing = ToolState.SelectBoxStarted = ToolState.DuplicatePending = 1;
    // Without the clearing, the 400 left by the previous row would satisfy the check of this one.
    InfoMessage(InfoClear);
    Command(id);
    EXPECT_EQ(id, ToolState.SelectMode);
    EXPECT_EQ(*cursor, CanvasCursor);
    EXPECT_TRUE(Down(ShortcutBoxSelect));
    EXPECT_EQ(400, InfoMessageCurrent);
    EXPECT_EQ(0, ToolState.ZoomBoxMode);
    EXPECT_EQ(1, ToolState.ConstructionStep);
    EXPECT_EQ(0, ToolState.Constructing + ToolState.SelectBoxStarted + ToolState.DuplicatePending);
  }
}

TEST_F(MenuCommands, SelectionOperationsChangeTheSelectionAndDrawIt) {
  Drawing();
  TestDib dib(800, 600);
  // The commands now draw into the bitmap, and whatever they draw shows up as pixels that are not
  // white.
  ShellGdiObjects.CanvasDC = dib.Dc;
  Command(CmdSelectBox);
  Command(CmdSelectAll);
  EXPECT_EQ(ObjectBuffer.Count, SelectedCount());
  // Selecting everything also ends the box mode chosen just before: its button comes up and the
  // mode returns to 0.
  EXPECT_FALSE(Down(ShortcutBoxSelect));
  EXPECT_EQ(0, ToolState.SelectMode);
  EXPECT_GT(dib.CountNot(RGB(255, 255, 255)), 0);

  // Saving the selection draws nothing; deselecting and loading it back bring it again.
  dib.Fill(RGB(255, 255, 255));
  Command(CmdSelectionSave);
  EXPECT_EQ(0, dib.CountNot(RGB(255, 255, 255)));
  Command(CmdDeselectAll);
  EXPECT_EQ(0, SelectedCount());
  EXPECT_GT(dib.CountNot(RGB(255, 255, 255)), 0);
  Command(CmdSelectionLoad);
  EXPECT_EQ(ObjectBuffer.Count, SelectedCount());

  // From here the counts can be followed by hand: seven selected, less the six atoms leaves the
  // line, and inverting that gives the six atoms.
  Command(CmdDeselectAtoms);
  Command(CmdDeselectBonds);
  EXPECT_EQ(1, SelectedCount());   // the line
  Command(CmdSelectionInvert);
  EXPECT_EQ(ObjectBuffer.Count - 1, SelectedCount());
  Command(CmdDeselectAll);
  Command(CmdSelectLines);
  EXPECT_EQ(1, SelectedCount());
  Command(CmdSelectAtoms);
  // Selecting by kind adds to the selection: the line chosen before stays, and with the six atoms
  // that makes 7.
  EXPECT_EQ(7, SelectedCount());
}

TEST_F(MenuCommands, ViewGridAndModeCommandsClickTheirShortcutButtons) {
  // Sent is the button index and the right-click mark. Two commands can share a button: 401 is a
  // left click on button 16 and 405 a right click on it, as 503 and 504 are for button 13.
  const struct {
    uint16_t Id;
    Click Sent;
  } table[] = {
      {401, {16, 0}}, {402, {18, 0}}, {404, {20, 0}}, {405, {16, 1}}, {503, {13, 0}}, {504, {13, 1}},
      {505, {10, 0}}, {506, {11, 0}}, {507, {12, 0}}, {508, {14, 0}}, {509, {15, 0}}, {514, {1, 0}},
      {701, {0, 0}}, {702, {3, 0}}, {703, {4, 0}}, {704, {5, 0}},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.Id);
    Clicks.clear();
    Command(row.Id);
    ASSERT_FALSE(Clicks.empty());
    // The first click is the one the command sends; further entries in the trace do not fail the
    // row.
    EXPECT_EQ(row.Sent, Clicks.front());
  }
  // The print preview's button keeps the switch (there must be something to preview).
  MolAtom(X(10), Y(10), "N");
  // The start value is noted instead of assumed: the first command must change the switch and the
  // second must bring it back.
  const uint16_t preview = ToolState.PreviewSwitch;
  Command(CmdPrintPreview);
  EXPECT_NE(preview, ToolState.PreviewSwitch);
  Command(CmdPrintPreview);
  EXPECT_EQ(preview, ToolState.PreviewSwitch);
}

TEST_F(MenuCommands, GridOneWhileCurrentChangesNothingAndTwoSwitches) {
  ToolState.CurrentGrid = 0;
  // The buttons' states are noted first, because the check is that the command leaves them as they
  // were, whatever they were.
  const bool one = Down(ShortcutGrid1), two = Down(ShortcutGrid2);
  Command(CmdGrid1);
  EXPECT_TRUE(Clicks.empty());
  EXPECT_EQ(one, Down(ShortcutGrid1));
  EXPECT_EQ(two, Down(ShortcutGrid2));
  Command(CmdGrid2);
  ASSERT_EQ(1u, Clicks.size());
  EXPECT_EQ((Click{ShortcutGrid2, 0}), Clicks[0]);
  EXPECT_FALSE(IsWindowVisible(OwnButtonHandles.Shortcut[ShortcutGrid1]));
}

TEST_F(MenuCommands, GridCentringMovesTheOriginOntoTheSelection) {
  const GridParameterSet before = GridParameters;
  MolAtom(X(10), Y(10));
  // The atom is there but not selected, so there is nothing to centre on: the grid parameters keep
  // every byte and the grid stays hidden.
  Command(CmdGridCentreFrame);
  EXPECT_EQ(0, memcmp(&before, &GridParameters, sizeof before));
  EXPECT_EQ(0, ToolState.GridShown);

  // The centroid of a single atom is the atom itself, so the expected origin is simply its
  // position, depth included: 42.5, 17.25 and 3.5.
  const int atom = MolAtom(X(42.5f), Y(17.25f), "", 3.5f);
  RecFlags(atom) |= FlagSelected;
  Command(CmdGridCentreCentroid);
  EXPECT_FLOAT_EQ(X(42.5f), GridParameters.X0Position[0]);
  EXPECT_FLOAT_EQ(Y(17.25f), GridParameters.Y0Position[0]);
  EXPECT_FLOAT_EQ(3.5f, GridParameters.ZOrigin[0]);
  EXPECT_EQ(1, ToolState.GridShown);
  EXPECT_TRUE(Down(ShortcutGrid1));
  // The buttons for the grid types follow one another in the order of the type numbers, starting
  // at ShortcutGridSquare; a change to either order breaks this sum.
  EXPECT_TRUE(Down(ShortcutGridSquare + GridParameters.Typ[0]));

  // The frame's centre with the second grid current.
  ToolState.CurrentGrid = 1;
  const int line = MolRecordAdd(ObjLine);
  RecWrite(line).Line.OriginX = X(20), RecWrite(line).Line.OriginY = Y(25), RecWrite(line).Line.Length = 20;
  RecFlags(line) |= FlagSelected;
  // With the atom deselected the frame encloses the line alone. It starts at X(20) and is 20 long,
  // so its centre is X(30) at the unchanged height Y(25).
  RecFlags(atom) &= ~FlagSelected;
  Command(CmdGridCentreFrame);
  EXPECT_NEAR(X(30), GridParameters.X0Position[1], 0.5f);
  EXPECT_NEAR(Y(25), GridParameters.Y0Position[1], 0.5f);
}

// The normal values come from ParameterShadows, except for the type of the current grid. The
// origin of grid 0 goes from 99 to 11 while its type stays 2 against the shadow's 0; grid 1 is not
// current and takes the shadow's type 1.
TEST_F(MenuCommands, GridNormalKeepsTheCurrentGridsType) {
  ParameterShadows.GridParameters = GridParametersDefault;
  ParameterShadows.GridParameters.X0Position[0] = 11;
  ParameterShadows.GridParameters.Typ[0] = 0;
  ParameterShadows.GridParameters.Typ[1] = 1;
  GridParameters.X0Position[0] = 99;
  GridParameters.Typ[0] = 2;
  GridParameters.Typ[1] = 2;
  Command(CmdGridNormal);
  EXPECT_FLOAT_EQ(11, GridParameters.X0Position[0]);
  EXPECT_EQ(2, GridParameters.Typ[0]);
  EXPECT_EQ(1, GridParameters.Typ[1]);
}

TEST_F(MenuCommands, GridDialogSetsTheExtraAngleByType) {
  for (int typ : {0, 1, 2}) {
    for (INT_PTR result : {1, 0}) {
      SCOPED_TRACE(typ * 10 + (int)result);
      GridParameters.Typ[0] = (int16_t)typ;
      // 0.25 is neither of the expected results, so an angle left untouched would show.
      GridParameters.DirectionOffset[0] = 0.25;
      UiFake.DialogResults.push_back(result);
      DialogCalls.clear();
      Command(CmdGridNumeric);
      ASSERT_EQ(1u, DialogCalls.size());
      EXPECT_EQ("RASTERDLG", DialogCalls[0].Name);
      EXPECT_EQ(ShellWindows.Canvas, DialogCalls[0].Owner);
      // The angle depends on the type and not on the dialog's answer, so a cancelled dialog sets
      // it too. The comparison is exact: the constant is close to pi/6 but not equal to it, and a
      // freshly computed pi/6 would fail.
      EXPECT_EQ(typ == 2 ? 0.523598829905192 : 0.0, GridParameters.DirectionOffset[0]);
    }
  }
}

TEST_F(MenuCommands, AutoDistanceAndAutoAngleBits) {
  // In these rows AutoDistance flips bit 0 and, where that clears it, drops bit 2 as well: 6
  // becomes 7, but 7 becomes 2 and 5 becomes 0. AutoAngle flips bit 1 and leaves bit 2 set: 0
  // becomes 6 and 7 becomes 5.
  const struct {
    uint16_t Before, Distance, Angle;
  } table[] = {{0, 1, 6}, {1, 0, 7}, {2, 3, 4}, {3, 2, 5}, {5, 0, 7}, {6, 7, 4}, {7, 2, 5}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.Before);
    EXPECT_EQ(row.Distance, AutoDistanceBits(row.Before));
    EXPECT_EQ(row.Angle, AutoAngleBits(row.Before));
    ToolState.AutoChemFlags = row.Before;
    Command(CmdAutoDistance);
    EXPECT_EQ(row.Distance, ToolState.AutoChemFlags);
    EXPECT_EQ(row.Distance != 0, Down(ShortcutAutoChem));
  }
  // AutoAngle hands the new bits to the button's own click.
  uint16_t at_click = 0xFFFF;
  // The trace hook is a plain function pointer, so the lambda cannot capture at_click; the static
  // pointer carries its address in.
  static uint16_t* seen;
  seen = &at_click;
  OwnButtonActionTrace = [](int group, int index, int) {
    if (group == ButtonGroupShortcut && index == ShortcutAutoChem) *seen = ToolState.AutoChemFlags;
  };
  ToolState.AutoChemFlags = 1;
  Command(CmdAutoAngle);
  // The flags are sampled inside the click, since the click's own action may change them again.
  // From 1 the new bits are 7, and they must already be stored when the click arrives; 0xFFFF
  // would mean that no click came.
  EXPECT_EQ(7, at_click);
}

TEST_F(MenuCommands, StartupCommandPostsOneAutoChemClickWhenAsked) {
  for (int16_t at_start : {0, 1}) {
    SystemParameters.AutoMode_at_Start = at_start;
    Clicks.clear();
    Command(CmdAutoChemAtStart);
    // The click is posted, not sent, so it reaches the trace when the queue is emptied here.
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    EXPECT_EQ(at_start ? 1u : 0u, Clicks.size());
    if (at_start) {
      EXPECT_EQ((Click{ShortcutAutoChem, 0}), Clicks[0]);
    }
    EXPECT_EQ(StandardCursor, CanvasCursor);
  }
}

TEST_F(MenuCommands, ParameterDialogsOpenWithOwnerAndRefreshTheConstruction) {
  const struct {
    uint16_t Id;
    const char* Name;
    bool CanvasOwner;
    LPARAM Param;
  } table[] = {{602, "BONDDLG", true, 0}, {603, "GRAPHIKPARAMETER", true, 0}, {604, "SELPAR", true, 1060},
               {903, "SUBSTEDIT", false, 0}, {902, "SCREENCOLORS", true, 0}, {901, "SYSPARAM", false, 0},
               {1003, "ABOUT", false, 0}, {513, "RASTERDLG", true, 0}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.Id);
    DialogCalls.clear();
    // The frame takes the mouse capture first, so that the check after the dialog proves the
    // command gave it up.
    SetCapture(Frame);
    Command(row.Id);
    ASSERT_EQ(1u, DialogCalls.size());
    EXPECT_EQ(row.Name, DialogCalls[0].Name);
    EXPECT_EQ(row.CanvasOwner ? ShellWindows.Canvas : Frame, DialogCalls[0].Owner);
    EXPECT_EQ(row.Param, DialogCalls[0].Param);
    EXPECT_EQ(nullptr, GetCapture());
  }
  // The fonts: the object under construction takes the current sets again and the background
  // redraw starts over.
  MolAtom(X(5), Y(5));
  GraphicParameters.ColorNumber = 12;
  // The object under construction lives in the slot just past the counted records. Its colour 99
  // must be replaced by the current 12, although Count does not include it.
  RecWrite(ObjectBuffer.Count + 1).Color = 99;
  Command(CmdFonts);
  EXPECT_EQ(ObjectBuffer.Count, BackgroundRedrawIndex);
  EXPECT_EQ(12, Rec(ObjectBuffer.Count + 1).Color);
}

TEST_F(MenuCommands, ParametersTakeOnlyWhenConfirmedAndSomethingSelected) {
  const int atom = MolAtom(X(5), Y(5));
  RecWrite(atom).Color = 17;
  // Marks every parameter to be taken over, so the colour is among them and a set left unchanged
  // is due to the answer or the empty selection.
  for (auto& e : CommandSelection.Entry) e = 1;
  const GraphicParameterSet before = GraphicParameters;
  UiFake.DialogResults.push_back(0);
  Command(CmdParametersTake);            // cancelled
  EXPECT_EQ(0, memcmp(&before, &GraphicParameters, sizeof before));
  UiFake.DialogResults.push_back(1);
  Command(CmdParametersTake);            // nothing selected
  EXPECT_EQ(0, memcmp(&before, &GraphicParameters, sizeof before));
  RecFlags(atom) |= FlagSelected;
  UiFake.DialogResults.push_back(1);
  Command(CmdParametersTake);
  EXPECT_EQ(17, GraphicParameters.ColorNumber);
}

TEST_F(MenuCommands, SystemParametersAndSubstitutionRecomputeBonds) {
  // A hidden canvas is not painted, so the redraw does not take the marks up again.
  ShowWindow(ShellWindows.Canvas, SW_HIDE);
  const auto atoms = MolRingAtoms(3, X(-500), Y(-500), 5);
  const auto bonds = MolRingBonds(atoms, {BondSingle, BondSingle, BondSingle});
  for (INT_PTR result : {0, 1, 3, -1, 2}) {
    SCOPED_TRACE(result);
    // The marks are cleared before each answer, so one found afterwards was made by this run and
    // not by an earlier one.
    for (int b : bonds) RecWrite(b).Bond.Recompute = 0;
    UiFake.DialogResults.push_back(result);
    Command(CmdSystemParameters);
    // 2 lays the frame out anew, which may mark the bonds by itself.
    if (result != 2) {
      // Of the answers compared, 3 alone marks the bonds; 0, 1 and -1 leave them as they are.
      EXPECT_EQ(result == 3 ? 1 : 0, Rec(bonds[0]).Bond.Recompute);
    }
    EXPECT_FALSE(IsIconic(Frame));
    EXPECT_TRUE(IsWindowVisible(Frame));
  }
  for (int16_t on : {0, 1}) {
    SystemParameters.SubstituteString = on;
    for (int b : bonds) RecWrite(b).Bond.Recompute = 0;
    Command(CmdSubstitutionEdit);
    // The editor's command marks the bonds just when string substitution is switched on, so the
    // mark equals the switch.
    EXPECT_EQ(on, Rec(bonds[0]).Bond.Recompute);
  }
  SystemParameters.SubstituteString = 0;
  ShowWindow(ShellWindows.Canvas, SW_SHOWNA);
}

// The parameter display holds the shown palette out of use until Escape ends it: then the display
// goes and the palette takes the tools again.
TEST_F(MenuCommands, ParameterDisplayDisablesTheShownPaletteUntilEscapeEndsIt) {
  HWND palette = ShellWindows.ChemistryPalette;
  ASSERT_TRUE(palette);
  EnableWindow(palette, TRUE);
  // A value other than 0, so that the command's reset of this window word can be seen.
  SetWindowWord(ShellWindows.ParamDisplay, 0, 5);
  Command(CmdParametersShow);
  EXPECT_EQ(1, ToolState.ShowParMode);
  EXPECT_FALSE(IsWindowEnabled(palette));
  EXPECT_TRUE(IsWindowVisible(ShellWindows.ParamDisplay));
  EXPECT_EQ(0, GetWindowWord(ShellWindows.ParamDisplay, 0));
  SendMessageA(Frame, WM_KEYDOWN, VK_ESCAPE, 0);
  // In a WM_KEYUP the two top bits of lParam say that the key was down before and is now being
  // released.
  SendMessageA(Frame, WM_KEYUP, VK_ESCAPE, 0xC0000000);
  EXPECT_EQ(0, ToolState.ShowParMode);
  EXPECT_FALSE(IsWindowVisible(ShellWindows.ParamDisplay));
  EXPECT_TRUE(IsWindowEnabled(palette));
  // The expectations above do not stop the test when they fail, so the display, the palette and
  // the mode are put back by hand for whatever runs next.
  ShowWindow(ShellWindows.ParamDisplay, SW_HIDE);
  EnableWindow(palette, TRUE);
  ToolState.ShowParMode = 0;
}

TEST_F(MenuCommands, HelpAsksTheViewerForIndexContextOrHelpOnHelp) {
  MSG m;   // the frame's start-up work first
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  UiFake.Boxes.clear();
  TempFolder folder;
  // The help file is looked for in the program's folder, so pointing ProgramPath at an empty
  // temporary folder makes it missing until the test writes it.
  snprintf(Paths.ProgramPath, sizeof Paths.ProgramPath, "%s", folder.Path().c_str());
  const std::string file = folder.Path() + "\\Qorvanta.hlp";
  char path[MAX_PATH];
  HelpFilePath(path);
  EXPECT_EQ(file, path);

  // Missing: one message per request, and the viewer is not asked.
  for (int n = 1; n <= 2; ++n) {
    Command(CmdHelp);
    EXPECT_TRUE(HelpCalls.empty());
    ASSERT_EQ((size_t)n, UiFake.Boxes.size()) << UiFake.Boxes.front().Text;
    EXPECT_NE(std::string::npos, UiFake.Boxes.back().Text.find("Hilfedatei"));
    EXPECT_EQ(ShellWindows.Canvas, UiFake.Boxes.back().Owner);
  }
  // The content does not matter here, because RecordHelp takes the viewer's place and does not
  // open the file.
  folder.Write("Qorvanta.hlp", "?_");
  UiFake.Boxes.clear();
  HelpContext = 0;
  ToolState.SwallowNextClick = 0;
  Command(CmdHelp);
  HelpContext = 4711;
  // The window handed to the command becomes the owner given to the viewer, and a null one is
  // passed on as null.
  MenuCommand(nullptr, WM_COMMAND, CmdContextHelp, 0, &CanvasView);
  Command(CmdHelpOnHelp);
  // With Shift held the ordinary help command asks for help on help, which is the fourth call
  // below. The key is released at once so that the later request is a plain one.
  UiFakeKey(VK_SHIFT, true);
  Command(CmdHelp);
  UiFakeKey(VK_SHIFT, false);
  ASSERT_EQ(4u, HelpCalls.size());
  EXPECT_EQ((UINT)HELP_INDEX, HelpCalls[0].Command);
  EXPECT_EQ(Frame, HelpCalls[0].Owner);
  EXPECT_EQ(file, HelpCalls[0].File);
  EXPECT_EQ((UINT)HELP_CONTEXT, HelpCalls[1].Command);
  EXPECT_EQ(4711u, HelpCalls[1].Data);
  EXPECT_EQ(nullptr, HelpCalls[1].Owner);
  EXPECT_EQ((UINT)HELP_HELPONHELP, HelpCalls[2].Command);
  EXPECT_EQ((UINT)HELP_HELPONHELP, HelpCalls[3].Command);
  EXPECT_EQ(1, ToolState.SwallowNextClick);
  EXPECT_TRUE(UiFake.Boxes.empty());

  // The viewer's failure is reported as well.
  HelpAnswer = FALSE;
  Command(CmdHelp);
  EXPECT_EQ(1u, UiFake.Boxes.size());
  HelpContext = 0;
  // The temporary folder belongs to this test, so the global path must not go on naming it.
  Paths.ProgramPath[0] = 0;
}

TEST_F(MenuCommands, AboutBoxIsMarkedAsFromTheMenu) {
  static uint16_t marked;
  marked = 9;
  // Replaces the recording link for this test. The mark is read while the dialog is open because
  // the command takes it back to 0 before it returns; the start value 9 would show that no dialog
  // was opened.
  UiLinks.Dialog = [](LPCSTR, HWND, DLGPROC, LPARAM) -> INT_PTR {
    marked = AboutFromMenu;
    return 1;
  };
  Command(CmdAbout);
  EXPECT_EQ(1, marked);
  EXPECT_EQ(0, AboutFromMenu);
}

TEST_F(MenuCommands, TestMenuActsOnlyInTestMode) {
  const int a3 = 3, a12 = 12;
  for (int i = 1; i <= 12; ++i) MolAtom(X(5.0f * i), Y(10), "C");
  RecFlags(a3) |= FlagSelected;
  RecFlags(a12) |= FlagSelected;
  BetaTestMode = 0;
  Command(CmdTestAtomNumbers);
  EXPECT_STREQ("C", RecLabel(Rec(a3)));
  BetaTestMode = 1;
  Command(CmdTestAtomNumbers);
  EXPECT_STREQ("3", RecLabel(Rec(a3)));
  // A number of two digits is written with an ampersand between them, so atom 12 gets 1&2 while
  // atom 3 gets a plain 3. Atom 4 is not selected and keeps its label.
  EXPECT_STREQ("1&2", RecLabel(Rec(a12)));
  EXPECT_STREQ("C", RecLabel(Rec(4)));

  // These switches are flipped by their commands, so they are noted here and each command is run
  // twice to leave them as found.
  const uint16_t ids = ShowInfoIds, bitmap = CanvasDoubleBuffer;
  Command(CmdTestInfoIds);
  Command(CmdTestPaintBitmap);
  Command(CmdTestLabelDebug);
  EXPECT_EQ(!ids, ShowInfoIds);
  EXPECT_EQ(!bitmap, CanvasDoubleBuffer);
  EXPECT_EQ(1, LabelTraceSwitch);
  Command(CmdTestInfoIds);
  Command(CmdTestPaintBitmap);
  Command(CmdTestLabelDebug);
  EXPECT_EQ(ids, ShowInfoIds);
  EXPECT_EQ(0, LabelTraceSwitch);
  UiFake.DialogResults.push_back(0);
  Command(CmdTestCheckpoints);
  ASSERT_EQ(1u, DialogCalls.size());
  EXPECT_EQ("CHECKPOINTS", DialogCalls[0].Name);
  BetaTestMode = 0;
}

TEST_F(MenuCommands, CharSetLeavesEmptyLabelsWhole) {
  BetaTestMode = 1;
  const int t1 = MolRecordAdd(ObjText);
  // The offset is taken before the text is appended, because the next text goes to the current end
  // of the buffer.
  RecWrite(t1).Text.LabelOffset = TextBuffer.Used;
  TextBufAppend("", 0);
  const int t2 = MolRecordAdd(ObjText);
  RecWrite(t2).Text.LabelOffset = TextBuffer.Used;
  TextBufAppend("xyz", 0);
  Command(CmdTestCharSet);
  EXPECT_STREQ("", RecLabel(Rec(t1)));
  // The first character is replaced by the one with code record number + 31: for record 2 that is
  // 33, so xyz becomes !yz. The empty label has no character to replace, and writing one would
  // overwrite its terminator.
  EXPECT_EQ(std::string(1, (char)(t2 + 31)) + "yz", RecLabel(Rec(t2)));
  BetaTestMode = 0;
}

TEST_F(MenuCommands, RedrawLoopStopsOnSAndSurvivesAnInstantPass) {
  BetaTestMode = 1;
  static int polls;
  polls = 0;
  // Reports S as pressed from its fourth poll on. Other keys are answered with 0 and not counted,
  // so exactly 4 polls show that the loop ended at the first report.
  UiLinks.KeyState = [](int key) -> SHORT { return key == 'S' && ++polls > 3 ? (SHORT)0x8000 : 0; };
  UiFake.AutoTick = 0;   // every pass takes no time on the clock
  Command(CmdTestDrawLoop);
  EXPECT_EQ(4, polls);
  UiLinks.KeyState = nullptr;
  UiFakesReset();
  BetaTestMode = 0;
}

TEST_F(MenuCommands, MinMaxLineIsWrittenAtTheTopLeft) {
  BetaTestMode = 1;
  const int atom = MolAtom(X(20), Y(20), "N");
  RecFlags(atom) |= FlagSelected;
  TestDib dib(800, 600);
  ShellGdiObjects.CanvasDC = dib.Dc;
  // Set beforehand so that the command can be seen to clear it.
  ToolState.SwallowNextClick = 1;
  Command(CmdTestListMinMax);
  EXPECT_EQ(0, ToolState.SwallowNextClick);
  int above = 0, line = 0;
  // Counts the marked pixels of the top left corner in two bands, rows 0 to 15 and rows 16 to 39.
  // The text must leave the upper band empty and show in the lower one.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 400; ++x) (y < 16 ? above : line) += dib.Pixel(x, y) != RGB(255, 255, 255);
  EXPECT_EQ(0, above);
  EXPECT_GT(line, 0);
  BetaTestMode = 0;
}

}  // namespace
