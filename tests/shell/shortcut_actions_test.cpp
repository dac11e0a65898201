// The shortcut buttons clicked by messages: what each switches, presses, shows and sends, the grid
// buttons' erase and draw pairs, the view buttons and the releases on button-up.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "canvas/extents.h"
#include "canvas/grid_ruler.h"
#include "canvas/select_zoom_tools.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/cursors.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "core/prompt_ids.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/view.h"
#include "shell/caption.h"
#include "shell/compass_window.h"
#include "shell/dialog_helpers.h"
#include "shell/info_line.h"
#include "shell/main_frame.h"
#include "shell/own_buttons.h"
#include "files/print/print_job.h"
#include "shell/shortcut_actions.h"
#include "shell/shortcut_grid.h"
#include "shell/shortcut_view.h"
#include "tests/shell/frame_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

std::vector<std::pair<int, int>> GridCalls;
int GridDrawAnswer = 1;
uint16_t GridSpy(uint16_t draw, int feedback) {
  GridCalls.push_back({draw, feedback});
  return draw ? (uint16_t)GridDrawAnswer : 1;
}

class ShortcutActions : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    BuffersLock();
    GridCalls.clear();
    GridDrawAnswer = 1;
    ShortcutGridDraw = GridSpy;
    PrintDocumentName[0] = 0;
    // A canvas of its own size, whatever the frame's layout gave it.
    MoveWindow(ShellWindows.Canvas, 0, 0, 500, 400, FALSE);
    ViewSetup(nullptr, &CanvasView, ViewRecompute);
    InitialView = PreviousView = CanvasView;
  }
  void TearDown() override {
    ShortcutGridDraw = GridPointsDraw;
    FrameTest::TearDown();
  }
  static uint16_t State(int n) { return OwnButtonState(OwnButtonHandles.Shortcut[n]); }
  static void Click(int n) { ButtonClickSend(n); }
  static void RightClick(int n) { ButtonRightClickSend(n); }
  // Two atoms and a bond, the first atom selected when asked.
  static void Molecule(bool selected = false) {
    const int a = MolAtom(10, 10), b = MolAtom(30, 10);
    MolBond(a, b);
    if (selected) RecFlags(a) |= FlagSelected;
  }
  static int Commands(uint16_t id) {
    int n = 0;
    for (const RoutedCommand& c : RoutedCommands) n += c.Id == id;
    return n;
  }
  static void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  }
};

// The grid position tool on a hidden grid: the press on the canvas puts the grid's origin there and
// shows the grid, with its type's button pressed and the tool's button released.
TEST_F(ShortcutActions, TheGridPositionToolShowsTheGridWithItsTypeButton) {
  ASSERT_EQ(0, ToolState.GridShown);
  ASSERT_EQ(0, State(ShortcutGridSquare));
  AppActive = 1;   // the canvas takes presses only in the active program
  Click(ShortcutGridPosition);
  ASSERT_EQ(1, ToolState.GridPositionMode);
  BuffersUnlock();
  SendMessageA(ShellWindows.Canvas, WM_MOUSEMOVE, 0, MAKELPARAM(120, 80));
  SendMessageA(ShellWindows.Canvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 80));
  SendMessageA(ShellWindows.Canvas, WM_LBUTTONUP, 0, MAKELPARAM(120, 80));
  BuffersLock();
  AppActive = 0;
  EXPECT_EQ(1, ToolState.GridShown);
  EXPECT_EQ(0, ToolState.GridPositionMode);
  EXPECT_NEAR(ViewWorldX(&CanvasView, 120), GridParameters.X0Position[0], 0.5f);
  EXPECT_EQ(ButtonPressed, State(ShortcutGridSquare));
  EXPECT_EQ(0, State(ShortcutGridPosition));
}

// The display toggles: the state word, the switch, the message; 4 needs objects, 0 is held off by
// the preview.
TEST_F(ShortcutActions, DisplayTogglesFollowTheirButtons) {
  Molecule();
  struct Row {
    int Index;
    uint16_t ToolStateRecord::*Flag;
    int Message;
  };
  const Row rows[] = {{ShortcutMicro, &ToolStateRecord::MicroMode, PromptMicro},
                      {ShortcutRuler, &ToolStateRecord::RulerShown, PromptRuler},
                      {ShortcutQuick, &ToolStateRecord::QuickDisplay, PromptQuick},
                      {ShortcutPreview, &ToolStateRecord::PreviewSwitch, PromptPreview}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Index);
    Click(r.Index);
    EXPECT_EQ(1, ToolState.*r.Flag);
    EXPECT_EQ(1, State(r.Index));
    EXPECT_EQ(r.Message, InfoMessageCurrent);
    if (r.Index == ShortcutPreview) {
      EXPECT_EQ(0, memcmp(&PreviewEntryView, &CanvasView, sizeof(View)));
      Click(ShortcutMicro);   // nothing in the preview
      EXPECT_EQ(0, ToolState.MicroMode);
    }
    Click(r.Index);
    EXPECT_EQ(0, ToolState.*r.Flag);
    EXPECT_EQ(0, State(r.Index));
  }
  ObjectBuffer.Count = 0;
  Click(ShortcutPreview);   // an empty drawing has no preview
  EXPECT_EQ(0, ToolState.PreviewSwitch);
}

TEST_F(ShortcutActions, BoxSelectAndDeleteModes) {
  Click(ShortcutBoxSelect);   // nothing to select
  EXPECT_EQ(0, ToolState.SelectMode);
  Molecule(true);
  Click(ShortcutBoxSelect);
  EXPECT_EQ(309, ToolState.SelectMode);
  EXPECT_EQ(1, State(ShortcutBoxSelect));
  EXPECT_EQ(AktivBoxCursor, CanvasCursor);
  EXPECT_EQ(PromptBoxSelectStart, InfoMessageCurrent);
  Click(ShortcutDelete);   // not while selecting
  EXPECT_EQ(0, ToolState.DeleteMode);
  Click(ShortcutBoxSelect);
  EXPECT_EQ(0, ToolState.SelectMode);
  EXPECT_EQ(0, State(ShortcutBoxSelect));
  EXPECT_EQ(PromptSelectOff, InfoMessageCurrent);
  // The right button deselects everything first.
  RightClick(ShortcutBoxSelect);
  EXPECT_EQ(309, ToolState.SelectMode);
  EXPECT_EQ(0, Rec(1).ObjectFlags & FlagSelected);
  Click(ShortcutBoxSelect);

  Click(ShortcutDelete);
  EXPECT_EQ(1, ToolState.DeleteMode);
  EXPECT_EQ(DeleteCursor, CanvasCursor);
  EXPECT_EQ(PromptDelete, InfoMessageCurrent);
  Click(ShortcutDelete);
  EXPECT_EQ(0, ToolState.DeleteMode);
  EXPECT_EQ(0, State(ShortcutDelete));
  RecWrite(3).DeletionGeneration = 1;
  Click(ShortcutDelete);
  EXPECT_EQ(PromptDeleteOrRestore, InfoMessageCurrent);
  // A view tool switched on meanwhile does not trap the delete mode.
  ToolState.MagnifierMode = 1;
  Click(ShortcutDelete);
  EXPECT_EQ(0, ToolState.DeleteMode);
  Click(ShortcutDelete);
  EXPECT_EQ(0, ToolState.DeleteMode);
  ToolState.MagnifierMode = 0;
  ToolState.JoinMode = -2;
  Click(ShortcutDelete);
  EXPECT_EQ(0, ToolState.DeleteMode);
}

TEST_F(ShortcutActions, EditModeButtons) {
  Click(ShortcutRotate3D);   // no atoms
  EXPECT_EQ(0, ToolState.Rotate3DMode);
  EXPECT_EQ(0, State(ShortcutRotate3D));
  Molecule();
  struct Row {
    int Index;
    std::function<int()> Flag;
    HCURSOR* Cursor;
  };
  const Row rows[] = {
      {ShortcutRotate3D, [] { return (int)ToolState.Rotate3DMode; }, &Rot3DxyCursor},
      {ShortcutRotateZ, [] { return (int)ToolState.RotateZMode; }, &Rot3DzCursor},
      {ShortcutPlane, [] { return (int)ToolState.PlaneMode; }, &PlaneCursor},
      {ShortcutJoin, [] { return (int)ToolState.JoinMode; }, &Match1Cursor},
      {ShortcutPointMove, [] { return (int)ToolState.PointMoveMode; }, &Move2DxyCursor},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Index);
    SnapshotFree(StreamUndo);
    Click(ShortcutDelete);   // each mode ends the delete mode first
    Click(r.Index);
    EXPECT_EQ(0, ToolState.DeleteMode);
    EXPECT_EQ(1, r.Flag());
    EXPECT_EQ(1, State(r.Index));
    EXPECT_EQ(*r.Cursor, CanvasCursor);
    EXPECT_TRUE(SnapshotHasData(StreamUndo));   // one undo returns to the state before the mode
    Click(r.Index);
    EXPECT_EQ(0, r.Flag());
    EXPECT_EQ(0, State(r.Index));
  }
  EXPECT_EQ(4, ToolState.ConstructionIndex);   // the point-move mode gave its index back
  // One mode at a time: the rotation about z ends the 3D rotation.
  Click(ShortcutRotate3D);
  Click(ShortcutRotateZ);
  EXPECT_EQ(0, ToolState.Rotate3DMode);
  EXPECT_EQ(0, State(ShortcutRotate3D));
  EXPECT_EQ(1, ToolState.RotateZMode);
  // In its handler's state 3 a click on 30 only ends the rotation about z.
  ToolState.RotateZMode = 3;
  Click(ShortcutRotate3D);
  EXPECT_EQ(0, ToolState.RotateZMode);
  EXPECT_EQ(0, ToolState.Rotate3DMode);
  // A join prepared by the ring placement is switched on with its state.
  ToolState.JoinMode = -3;
  Click(ShortcutJoin);
  EXPECT_EQ(3, ToolState.JoinMode);
  EXPECT_EQ(1, State(ShortcutJoin));
  Click(ShortcutJoin);
  // The bond alignment is entered by its command; nothing in the print preview or a transform.
  Click(ShortcutBondAlign);
  EXPECT_EQ(1, Commands(CmdBondAlign));
  EXPECT_EQ(1, State(ShortcutBondAlign));
  ToolState.BondMode = 1;
  Click(ShortcutBondAlign);
  EXPECT_EQ(0, ToolState.BondMode);
  EXPECT_EQ(0, State(ShortcutBondAlign));
  ToolState.MoveMode = 1;
  Click(ShortcutPlane);
  Click(ShortcutPointMove);
  EXPECT_EQ(0, ToolState.PlaneMode);
  EXPECT_EQ(0, ToolState.PointMoveMode);
}

TEST_F(ShortcutActions, PrintTitleAndOneShotOption) {
  Click(ShortcutPrint);   // nothing to print
  EXPECT_STREQ("", PrintDocumentName);
  Molecule();
  PrintParameters.SelectedOnly = 1;
  Click(ShortcutPrint);
  EXPECT_STREQ("<unbenannt>", PrintDocumentName);
  EXPECT_EQ(0, PrintParameters.SelectedOnly);
  EXPECT_EQ(0, State(ShortcutPrint));
  lstrcpyA(AppState.DocumentName, "Benzol.qvz");
  Click(ShortcutPrint);
  EXPECT_STREQ("Benzol.qvz", PrintDocumentName);
  lstrcpyA(BrowsedFileName, "Vorlage.qvz");
  ToolState.TemplateChooserMode = 1;
  Click(ShortcutPrint);
  EXPECT_STREQ("Vorlage.qvz", PrintDocumentName);
  ToolState.TemplateChooserMode = 0;
  RightClick(ShortcutPrint);
  EXPECT_EQ(1, Commands(CmdPrint));
  EXPECT_EQ(0, State(ShortcutPrint));
}

TEST_F(ShortcutActions, ViewButtons) {
  Molecule();
  const View start = CanvasView;
  Click(ShortcutWholeDrawing);
  EXPECT_EQ(0, memcmp(&PreviousView, &start, sizeof(View)));
  EXPECT_GT(CanvasView.Zoom, start.Zoom);   // a small molecule is enlarged to fill the canvas
  const float cx = (CanvasView.ViewOriginX + CanvasView.FarX) / 2, cy = (CanvasView.ViewOriginY + CanvasView.FarY) / 2;
  EXPECT_NEAR(20.0f, cx, 1.0f);
  EXPECT_EQ(0, State(ShortcutWholeDrawing));   // released on the button-up
  const View whole = CanvasView;
  RightClick(ShortcutNormalView);   // back and forth
  EXPECT_EQ(0, memcmp(&CanvasView.ViewOriginX, &start.ViewOriginX, sizeof(float) * 2));
  RightClick(ShortcutNormalView);
  EXPECT_FLOAT_EQ(whole.Zoom, CanvasView.Zoom);
  EXPECT_EQ(0, State(ShortcutNormalView));
  // The normal view: zoom 1 about the same centre.
  Click(ShortcutNormalView);
  EXPECT_FLOAT_EQ(InitialView.Zoom, CanvasView.Zoom);
  EXPECT_NEAR(cx, (CanvasView.ViewOriginX + CanvasView.FarX) / 2, 0.01f);
  EXPECT_NEAR(cy, (CanvasView.ViewOriginY + CanvasView.FarY) / 2, 0.01f);
  // Magnifier buttons: one at a time, the second click ends the mode.
  Click(ShortcutMagnifierOut);
  EXPECT_EQ(1, ToolState.MagnifierMode);
  EXPECT_EQ(PromptMagnifierOut, InfoMessageCurrent);
  Click(ShortcutMagnifierIn);
  EXPECT_EQ(2, ToolState.MagnifierMode);
  EXPECT_EQ(0, State(ShortcutMagnifierOut));
  EXPECT_EQ(1, State(ShortcutMagnifierIn));
  RightClick(ShortcutMagnifierIn);   // no previous view while a view tool is on
  EXPECT_EQ(1, State(ShortcutMagnifierIn));
  Click(ShortcutMagnifierIn);
  EXPECT_EQ(0, ToolState.MagnifierMode);
  EXPECT_EQ(PromptMagnifierOff, InfoMessageCurrent);
  Click(ShortcutZoomBox);
  EXPECT_EQ(1, ToolState.ZoomBoxMode);
  EXPECT_EQ(LupenBoxCursor, CanvasCursor);
  Click(ShortcutZoomBox);
  EXPECT_EQ(0, ToolState.ZoomBoxMode);
  EXPECT_EQ(PromptZoomBoxOff, InfoMessageCurrent);
}

// In the print preview the whole-drawing button zooms to the printed objects, and clicked again
// without a change shows the whole page.
TEST_F(ShortcutActions, WholeDrawingInThePreviewThenThePage) {
  Molecule();
  Click(ShortcutPreview);
  Click(ShortcutWholeDrawing);
  EXPECT_EQ(0, PreviewPageShown);
  const View zoomed = CanvasView;
  Click(ShortcutWholeDrawing);
  EXPECT_EQ(1, PreviewPageShown);
  const View page = CanvasView;   // the sheet fills the canvas
  EXPECT_NE(zoomed.Zoom, page.Zoom);
  Click(ShortcutMicro);   // every left click forgets the page
  EXPECT_EQ(0, PreviewPageShown);
  // The right button returns to the view the preview began with.
  RightClick(ShortcutWholeDrawing);
  EXPECT_NE(page.Zoom, CanvasView.Zoom);
  EXPECT_FLOAT_EQ(page.Zoom, PreviewEntryView.Zoom);
}

TEST_F(ShortcutActions, TransformsCancelAndFileButtons) {
  Molecule();
  Click(ShortcutMove);   // nothing selected
  EXPECT_EQ(0, Commands(CmdMove));
  RecFlags(1) |= FlagSelected;
  Click(ShortcutMove);
  Click(ShortcutRotate);
  Click(ShortcutZoom);
  EXPECT_EQ(1, Commands(CmdMove));
  EXPECT_EQ(1, Commands(CmdRotate));
  EXPECT_EQ(1, Commands(CmdZoom));
  // Cancel: the beep, the preview off, undo of a transform in progress.
  Click(ShortcutPreview);
  ToolState.MoveMode = 1;
  const int beeps = UiFake.MessageBeeps;
  Click(ShortcutCancel);
  EXPECT_EQ(beeps + 1, UiFake.MessageBeeps);
  EXPECT_EQ(0, ToolState.PreviewSwitch);
  EXPECT_EQ(0, State(ShortcutPreview));
  EXPECT_EQ(1, Commands(CmdUndo));
  EXPECT_EQ(0, ToolState.MoveMode);
  EXPECT_EQ(0, State(ShortcutCancel));
  // Open posts its command and its own release; 103 while the template chooser is shown.
  ButtonLeftDownSend(ShortcutOpen);
  EXPECT_EQ(1, State(ShortcutOpen));
  Pump();
  EXPECT_EQ(0, State(ShortcutOpen));
  EXPECT_EQ(1, Commands(CmdOpen));
  ToolState.TemplateChooserMode = 1;
  Click(ShortcutOpen);
  Pump();   // 103 in the template view goes to the template button, not back to this one
  ToolState.TemplateChooserMode = 0;
  EXPECT_EQ(1, Commands(CmdLibrary));
  Click(ShortcutNew);
  EXPECT_EQ(1, Commands(CmdNew));
  EXPECT_EQ(0, State(ShortcutNew));
}

// The cancel button's redraw loop while Ctrl is held ends when S comes down.
int KeyReads = 0;
SHORT KeysForLoop(int key) {
  if (key == VK_CONTROL) return (SHORT)0x8000;
  if (key == 'S') return ++KeyReads >= 3 ? (SHORT)0x8000 : 0;
  return 0;
}
TEST_F(ShortcutActions, CancelRedrawsUntilS) {
  KeyReads = 0;
  UiLinks.KeyState = KeysForLoop;
  Click(ShortcutCancel);
  EXPECT_EQ(3, KeyReads);
  KeyReads = 0;
  EXPECT_EQ(3, RedrawUntilStopped());
}

TEST_F(ShortcutActions, SaveAndEmbeddedSave) {
  Click(ShortcutSave);   // nothing to save
  EXPECT_EQ(0, Commands(CmdSave));
  Molecule();
  Click(ShortcutSave);
  EXPECT_EQ(1, Commands(CmdSave));
  EXPECT_TRUE(UiFake.Dialogs.empty());
  AppState.Embedded = 1;
  const INT_PTR answers[] = {1, 2, 0};
  const int saves[] = {2, 3, 3};
  for (int i = 0; i < 3; ++i) {
    UiFake.DialogResults.push_back(answers[i]);
    Click(ShortcutSave);
    EXPECT_EQ(saves[i], Commands(CmdSave)) << i;
    EXPECT_EQ(1, AppState.Embedded);   // saving into a file leaves the drawing embedded
    EXPECT_EQ(0, State(ShortcutSave));
  }
  EXPECT_EQ(3u, UiFake.Dialogs.size());
  EXPECT_EQ("SAVE_OR_ACT", UiFake.Dialogs[0]);
}

TEST_F(ShortcutActions, AutoChemWithCompassAndGrid) {
  Click(ShortcutGrid1);
  ASSERT_EQ(1, ToolState.GridShown);
  Click(ShortcutAutoChem);
  EXPECT_EQ(3, ToolState.AutoChemFlags);
  EXPECT_EQ(3, State(ShortcutAutoChem));
  ASSERT_NE(nullptr, ShellWindows.Compass);
  EXPECT_EQ(Frame, GetAncestor(GetWindow(ShellWindows.Compass, GW_OWNER), GA_ROOT));
  RECT r;
  GetWindowRect(ShellWindows.Compass, &r);
  const SIZE size = CompassWindowSize(ShortcutButtonSize.cy, GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(size.cx, r.right - r.left);
  EXPECT_EQ(size.cy, r.bottom - r.top);
  EXPECT_EQ(0, ToolState.GridShown);   // the grid goes while AutoAngle is on
  HWND compass = ShellWindows.Compass;
  Click(ShortcutAutoChem);
  EXPECT_EQ(0, ToolState.AutoChemFlags);
  EXPECT_EQ(0, State(ShortcutAutoChem));
  EXPECT_FALSE(IsWindow(compass));
  EXPECT_EQ(nullptr, ShellWindows.Compass);
  EXPECT_EQ(1, ToolState.GridShown);   // and comes back
  // Without the grid before, it stays hidden.
  Click(ShortcutGrid1);
  Click(ShortcutAutoChem);
  Click(ShortcutAutoChem);
  EXPECT_EQ(0, ToolState.GridShown);
  // Bit 4 only is cleared; the button comes back with the flags.
  ToolState.AutoChemFlags = 4 | 1;
  Click(ShortcutAutoChem);
  EXPECT_EQ(1, ToolState.AutoChemFlags);
  EXPECT_EQ(3, State(ShortcutAutoChem));
  EXPECT_EQ(PromptAutoChem, InfoMessageCurrent);
  EXPECT_EQ(nullptr, ShellWindows.Compass);
  ToolState.AutoChemFlags = 4;
  Click(ShortcutAutoChem);
  EXPECT_EQ(0, ToolState.AutoChemFlags);
  EXPECT_EQ(0, State(ShortcutAutoChem));
  // Right: the settings (901), then on when they left it off; nothing in the preview.
  RightClick(ShortcutAutoChem);
  EXPECT_EQ(1, Commands(CmdSystemParameters));
  EXPECT_EQ(3, ToolState.AutoChemFlags);
  Click(ShortcutAutoChem);
  ToolState.PreviewSwitch = 1;
  RightClick(ShortcutAutoChem);
  EXPECT_EQ(1, Commands(CmdSystemParameters));
  EXPECT_EQ(0, ToolState.AutoChemFlags);
}

using Calls = std::vector<std::pair<int, int>>;

TEST_F(ShortcutActions, GridToggleAndTypeButtons) {
  Click(ShortcutGrid1);
  EXPECT_EQ((Calls{{1, 3}}), GridCalls);
  EXPECT_EQ(1, State(ShortcutGrid1));
  EXPECT_EQ(1, State(ShortcutGridSquare));
  GridCalls.clear();
  Click(ShortcutGrid2);   // the other grid: erase, draw
  EXPECT_EQ((Calls{{0, 1}, {1, 2}}), GridCalls);
  EXPECT_EQ(1, ToolState.CurrentGrid);
  EXPECT_EQ(0, State(ShortcutGrid1));
  EXPECT_EQ(1, State(ShortcutGrid2));
  EXPECT_EQ(PromptGridBase + 3, InfoMessageCurrent);
  GridCalls.clear();
  Click(ShortcutGridHexStanding);   // another type keeps the grid shown
  EXPECT_EQ((Calls{{0, 1}, {1, 2}}), GridCalls);
  EXPECT_EQ(2, GridParameters.Typ[1]);
  EXPECT_DOUBLE_EQ(0.523598829905192, GridParameters.DirectionOffset[1]);
  EXPECT_EQ(0, State(ShortcutGridSquare));
  EXPECT_EQ(1, State(ShortcutGridHexStanding));
  GridCalls.clear();
  Click(ShortcutGridHexStanding);   // the pressed type again hides the grid
  EXPECT_EQ((Calls{{0, 3}}), GridCalls);
  EXPECT_EQ(0, ToolState.GridShown);
  EXPECT_EQ(0, State(ShortcutGrid2));
  EXPECT_EQ(0, State(ShortcutGridHexStanding));
  EXPECT_EQ(PromptGridBase + 2, InfoMessageCurrent);
  GridCalls.clear();
  Click(ShortcutGridHexLying);   // a type button shows a hidden grid
  EXPECT_EQ((Calls{{1, 3}}), GridCalls);
  EXPECT_EQ(1, State(ShortcutGrid2));
  EXPECT_EQ(0.0, GridParameters.DirectionOffset[1]);
  ToolState.PreviewSwitch = 1;
  GridCalls.clear();
  for (int b = ShortcutGrid1; b <= ShortcutGridFiner; ++b) Click(b);
  EXPECT_TRUE(GridCalls.empty());
}

TEST_F(ShortcutActions, FinerAndCoarserGrid) {
  const float spacing = GridParameters.PointDistance[0];
  Click(ShortcutGridFiner);   // shows the grid
  EXPECT_EQ(1, ToolState.GridShown);
  EXPECT_EQ(1, State(ShortcutGrid1));
  EXPECT_EQ(0, State(ShortcutGridFiner));
  Click(ShortcutGridFiner);
  RightClick(ShortcutGridFiner);
  RightClick(ShortcutGridFiner);
  EXPECT_EQ(spacing, GridParameters.PointDistance[0]);   // exactly
  EXPECT_EQ((Calls{{1, 3}, {1, 3}, {0, 1}, {1, 2}, {0, 1}, {1, 2}}), GridCalls);
  EXPECT_EQ(0, State(ShortcutGridFiner));
  GridDrawAnswer = 0;   // points closer than 4 pixels are not drawn
  Click(ShortcutGridFiner);
  EXPECT_EQ(spacing, GridParameters.PointDistance[0]);
}

TEST_F(ShortcutActions, GridDialogAndPreviousGrid) {
  // Right on a type button: the dialog's result is not used, the type is set and shown.
  UiFake.DialogResults.push_back(0);
  RightClick(ShortcutGridHexLying);
  EXPECT_EQ("RASTERDLG", UiFake.Dialogs.back());
  EXPECT_EQ(1, GridParameters.Typ[0]);
  EXPECT_EQ(1, ToolState.GridShown);
  // Right on a grid button: cancelled keeps the set, accepted redraws with the new one.
  GridCalls.clear();
  UiFake.DialogResults.push_back(0);
  RightClick(ShortcutGrid1);
  EXPECT_TRUE(GridCalls.empty());
  EXPECT_EQ(PromptGridBase + 1, InfoMessageCurrent);
  UiFake.DialogResults.push_back(1);
  RightClick(ShortcutGrid1);
  EXPECT_EQ((Calls{{0, 3}, {1, 2}}), GridCalls);
  UiFake.DialogResults.push_back(-1);   // a dialog that could not run is not accepted
  GridCalls.clear();
  RightClick(ShortcutGrid2);
  EXPECT_EQ(1, ToolState.CurrentGrid);
  EXPECT_EQ((Calls{{0, 3}, {1, 2}}), GridCalls);
  // The grid tools keep the grid before them; their right button swaps it back and forth.
  Click(ShortcutGridPosition);
  EXPECT_EQ(1, ToolState.GridPositionMode);
  EXPECT_EQ(PromptGridPosition, InfoMessageCurrent);
  GridParameters.X0Position[1] = 7.0f;
  Click(ShortcutGridPosition);
  EXPECT_EQ(0, ToolState.GridPositionMode);
  EXPECT_EQ(PromptGridPositionOff, InfoMessageCurrent);
  RightClick(ShortcutGridPosition);
  EXPECT_EQ(0.0f, GridParameters.X0Position[1]);
  EXPECT_EQ(0, State(ShortcutGridPosition));
  RightClick(ShortcutGridOrientation);
  EXPECT_EQ(7.0f, GridParameters.X0Position[1]);
  Click(ShortcutGridOrientation);
  EXPECT_EQ(1, ToolState.GridOrientationMode);
  EXPECT_EQ(PromptGridOrientFirst, InfoMessageCurrent);
  Click(ShortcutGridPosition);   // not while orienting
  EXPECT_EQ(0, ToolState.GridPositionMode);
  RightClick(ShortcutGridOrientation);   // not while orienting
  EXPECT_EQ(7.0f, GridParameters.X0Position[1]);
}

// Which buttons spring back on the button-up, by button and mouse button.
TEST_F(ShortcutActions, ReleasesOnButtonUp) {
  struct Row {
    int Index;
    int Right;
    bool Released;
  };
  const Row rows[] = {{13, 0, true},  {18, 0, true},  {19, 0, true},  {25, 0, true},  {26, 0, true},
                      {27, 0, true},  {28, 0, true},  {13, 1, true},  {18, 1, true},  {19, 1, true},
                      {25, 1, true},  {14, 1, true},  {15, 1, true},  {16, 1, true},  {17, 1, true},
                      {20, 1, true},  {26, 1, false}, {2, 0, false},  {7, 1, false},  {29, 0, false},
                      {16, 0, false}, {14, 0, false}, {21, 1, false}, {24, 0, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.Index << (r.Right ? " right" : " left"));
    OwnButtonStateInit(OwnButtonHandles.Shortcut[r.Index], ButtonPressed);
    SendMessageA(OwnButtonHandles.Shortcut[r.Index], r.Right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(r.Released ? 0 : 1, State(r.Index));
    OwnButtonStateInit(OwnButtonHandles.Shortcut[r.Index], 0);
  }
  // 14 stays while its mode is on, 16 while the magnifier is.
  ToolState.GridPositionMode = 1;
  ToolState.MagnifierMode = 1;
  for (int n : {ShortcutGridPosition, ShortcutMagnifierOut}) {
    OwnButtonStateInit(OwnButtonHandles.Shortcut[n], ButtonPressed);
    SendMessageA(OwnButtonHandles.Shortcut[n], WM_RBUTTONUP, 0, 0);
    EXPECT_EQ(1, State(n));
  }
}

// Right clicks that act as the left click, and those that do nothing.
TEST_F(ShortcutActions, RightClicksByIndex) {
  Molecule();
  RightClick(ShortcutMicro);
  EXPECT_EQ(1, ToolState.MicroMode);
  RightClick(ShortcutQuick);
  EXPECT_EQ(1, ToolState.QuickDisplay);
  RightClick(ShortcutDelete);
  EXPECT_EQ(1, ToolState.DeleteMode);
  RightClick(ShortcutDelete);
  RightClick(ShortcutNew);
  EXPECT_EQ(1, Commands(CmdNew));
  const int beeps = UiFake.MessageBeeps;
  RightClick(ShortcutCancel);
  RightClick(ShortcutEmptyPlace);
  EXPECT_EQ(beeps, UiFake.MessageBeeps);
  // 4: the print options first, then the preview again by its command.
  RightClick(ShortcutPreview);
  ASSERT_GE(RoutedCommands.size(), 2u);
  EXPECT_EQ(CmdPrint, RoutedCommands[RoutedCommands.size() - 2].Id);
  EXPECT_EQ(CmdPrintPreview, RoutedCommands.back().Id);
  EXPECT_EQ(0, State(ShortcutPreview));
}

}  // namespace
