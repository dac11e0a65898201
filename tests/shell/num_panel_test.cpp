// The numeric input panel in the main frame: its texts per mode, typed offsets applied with OK
// and with Enter (in mm and inch), rejected numbers, the field limit, and Cancel restoring the
// drawing through the shortcut bar's cancel button.
#include "tests/shell/frame_fixture.h"
#include "tests/support/molecule_builder.h"
#include "canvas/transforms.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/tool_state.h"
#include "files/snapshots.h"
#include "files/drawing_stream.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/view.h"
#include "shell/startup.h"
#include "shell/window_procedures.h"
#include <string>

namespace {

// Drives the numeric panel of a real main frame through window messages and checks the effect on a
// small drawing. Each test starts from one bond between atoms at (20, 20) and (30, 20), so the
// centroid lies at (25, 20). A mode command opens the panel, text goes into the edit fields, and
// IDOK, IDCANCEL or Enter ends the entry. Results are read from the shared ToolState, the object
// records and the boxes noted in UiFake. The buffers must be locked again after a command before
// records are read.
class NumPanelTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // IsWindowVisible is true only if the parents are visible as well, so the panel checks need a
    // shown frame.
    ShowWindow(Frame, SW_SHOWNOACTIVATE);
    BuffersLock();
    SnapshotFree(StreamUndo);
    SystemParameters.Unit = UnitMillimetre;
    a = MolAtom(20, 20);
    b = MolAtom(30, 20);
    MolBond(a, b);
    // Two atoms and a bond make three objects, so construction starts at index 4, just past the
    // drawing.
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    // Objects count from 1; all three are selected.
    for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) |= FlagSelected;
    Panel = ShellWindows.NumPanel;
    ASSERT_NE(Panel, nullptr);
  }
  // The unit is global state that the inch cases change, so it goes back to millimetres for the
  // next test.
  void TearDown() override {
    SystemParameters.Unit = UnitMillimetre;
    BuffersUnlock();
    FrameTest::TearDown();
  }
  void Type(const char* x, const char* y) {
    SetWindowTextA(NumInputFields[0], x);
    SetWindowTextA(NumInputFields[1], y);
  }
  // SendMessage returns only when the panel has handled the click. The lock is taken afterwards
  // because callers go on to read records through X and Y.
  void Ok() {
    SendMessageA(Panel, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    BuffersLock();
  }
  std::string Text(HWND w) {
    char s[64] = "";
    GetWindowTextA(w, s, sizeof s);
    return s;
  }
  // Finds the labels by child order: 0 gives the panel's first STATIC child, any other k the one
  // after it.
  HWND Label(int k) {
    HWND w = FindWindowExA(Panel, nullptr, "STATIC", nullptr);
    return k ? FindWindowExA(Panel, w, "STATIC", nullptr) : w;
  }
  float X(int i) { return Rec(i).Atom.OriginX; }
  float Y(int i) { return Rec(i).Atom.OriginY; }
  HWND Panel = nullptr;
  int a = 0, b = 0;
};

TEST_F(NumPanelTest, TextsAndFieldsFollowTheMode) {
  Command(CmdMove);
  EXPECT_TRUE(IsWindowVisible(Panel));
  EXPECT_EQ("x-Offs.", Text(Label(0)));
  EXPECT_EQ("y-Offs.", Text(Label(1)));
  EXPECT_EQ("Versch./Fix.", Text(GetDlgItem(Panel, IDOK)));
  EXPECT_TRUE(IsWindowVisible(NumInputFields[1]));
  EXPECT_EQ(NumInputFields[0], PanelFocusEdit);
  Command(CmdZoom);
  EXPECT_EQ("Faktor", Text(Label(0)));
  EXPECT_EQ("Zoom./Fix.", Text(GetDlgItem(Panel, IDOK)));
  EXPECT_FALSE(IsWindowVisible(NumInputFields[1]));
  Command(CmdZoomRotate);
  EXPECT_EQ("Winkel", Text(Label(0)));
  EXPECT_EQ("Faktor", Text(Label(1)));
  EXPECT_EQ("Drehen/Fix.", Text(GetDlgItem(Panel, IDOK)));
  // Mirroring takes no number, so fields and OK are hidden and only Cancel stays.
  Command(CmdMirror);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(Panel, IDOK)));
  EXPECT_FALSE(IsWindowVisible(NumInputFields[0]));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(Panel, IDCANCEL)));
  EXPECT_EQ("Abbrechen", Text(GetDlgItem(Panel, IDCANCEL)));
}

// Typed y counts upward while the drawing's y grows downward: "2" takes y from 20 to 18. Inches
// become millimetres, so -39.37 gives -39.37 * 25.4 = -999.998. A comma serves as decimal point,
// and an empty field counts as 0.
TEST_F(NumPanelTest, OkMovesByTheTypedOffsetsWithYUpAndEnds) {
  struct Case { int Unit; const char* X; const char* Y; float Dx, Dy; } cases[] = {
      {UnitMillimetre, "5", "2", 5, -2},  {UnitMillimetre, "1,5", "", 1.5f, 0},
      {UnitInch, "1", "0", 25.4f, 0},     {UnitInch, "-39.37", "", -999.998f, 0},
  };
  for (const Case& c : cases) {
    // Only a is put back; b keeps its earlier shifts, which does not matter as the offsets are
    // relative.
    RecWrite(a).Atom.OriginX = 20;
    RecWrite(a).Atom.OriginY = 20;
    SystemParameters.Unit = (int16_t)c.Unit;
    Command(CmdMove);
    Type(c.X, c.Y);
    Ok();
    EXPECT_EQ(0, ToolState.MoveMode) << c.X;
    EXPECT_NEAR(20 + c.Dx, X(a), 2e-3f) << c.X;
    EXPECT_NEAR(20 + c.Dy, Y(a), 1e-4f) << c.X;
    EXPECT_FALSE(IsWindowVisible(Panel));
    for (const ShownBox& box : UiFake.Boxes)   // no number was rejected
      EXPECT_TRUE(box.Text.find("Eingabe") == std::string::npos && box.Text.find("Wert") == std::string::npos);
  }
}

TEST_F(NumPanelTest, FixedMoveTakesTheOffsetsFromTheCentroidAndZeroEndsUnchanged) {
  Command(CmdCentreCentroid);
  ASSERT_EQ(13, ToolState.MoveMode);
  Type("0", "0");
  Ok();
  EXPECT_EQ(0, ToolState.MoveMode);
  EXPECT_EQ(0, ToolState.TransformChanged);
  EXPECT_FLOAT_EQ(20, X(a));
  Command(CmdCentreCentroid);
  // The centroid (25, 20) is the reference, so a moves by (10, 10) to (30, 30), the typed -10
  // pointing down.
  Type("10", "-10");
  Ok();
  EXPECT_FLOAT_EQ(30, X(a));
  EXPECT_FLOAT_EQ(30, Y(a));
}

TEST_F(NumPanelTest, RejectedNumbersKeepTheModeAndDisableOkUntilTheTextChanges) {
  struct Case { const char* X; const char* Y; const char* Box; } cases[] = {
      {"-", "", "Eingabefehler"}, {"+.", "", "Eingabefehler"}, {"1001", "", "außerhalb"}, {"", "-1001", "außerhalb"},
  };
  HWND ok = GetDlgItem(Panel, IDOK);
  // A rejected entry leaves the move mode on, so from the second case the command arrives while a
  // move is still in progress.
  for (const Case& c : cases) {
    UiFake.Boxes.clear();
    Command(CmdMove);
    Type(c.X, c.Y);
    Ok();
    ASSERT_EQ(1u, UiFake.Boxes.size()) << c.X;
    EXPECT_NE(std::string::npos, UiFake.Boxes[0].Text.find(c.Box)) << UiFake.Boxes[0].Text;
    EXPECT_EQ(2, ToolState.MoveMode);
    EXPECT_FLOAT_EQ(20, X(a));
    EXPECT_FALSE(IsWindowEnabled(ok));
    // Any change of text is enough to enable OK again, before the new number is checked.
    SetWindowTextA(NumInputFields[0], "1");
    EXPECT_TRUE(IsWindowEnabled(ok));
  }
}

TEST_F(NumPanelTest, FieldsTakeSixCharactersAndEnterIsOk) {
  Command(CmdMove);
  SetWindowTextA(NumInputFields[0], "");
  // The characters are sent singly because the edit control's limit applies to typing, not to
  // SetWindowText.
  for (char ch : std::string("1234567")) SendMessageA(NumInputFields[0], WM_CHAR, (WPARAM)ch, 1);
  EXPECT_EQ("123456", Text(NumInputFields[0]));
  Type("3", "");
  // The key message passes the filter and is then dispatched, in the order of a message loop.
  MSG m = {NumInputFields[0], WM_KEYDOWN, VK_RETURN, 0x1C0001, 0, {0, 0}};
  NumInputKeyFilter(&m);
  DispatchMessageA(&m);
  BuffersLock();
  EXPECT_EQ(0, ToolState.MoveMode);
  EXPECT_FLOAT_EQ(23, X(a));
  // Releasing Enter must not apply the offset twice, which would put a at 26.
  m = {NumInputFields[0], WM_KEYUP, VK_RETURN, (LPARAM)0xC01C0001, 0, {0, 0}};   // nothing in progress
  NumInputKeyFilter(&m);
  DispatchMessageA(&m);
  EXPECT_FLOAT_EQ(23, X(a));
}

TEST_F(NumPanelTest, OkWithoutACentreEndsTheRotationUnchanged) {
  Command(CmdRotate);
  Ok();
  EXPECT_EQ(0, ToolState.RotateMode);
  EXPECT_FALSE(IsWindowVisible(Panel));
  EXPECT_FLOAT_EQ(20, X(a));
}

TEST_F(NumPanelTest, CancelRestoresTheDrawingOfTheEntry) {
  Command(CmdMove);
  float p[3] = {20, 20, 0}, q[3] = {50, 60, 0};
  // The first press sets the reference point and the second the target: the shift (30, 40) takes a
  // to (50, 60).
  TrackMove(ToolState.MoveMode, WM_LBUTTONDOWN, p, &CanvasView);
  TrackMove(ToolState.MoveMode, WM_LBUTTONDOWN, q, &CanvasView);
  ASSERT_FLOAT_EQ(50, X(a));
  SendMessageA(Panel, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  BuffersLock();
  EXPECT_EQ(0, ToolState.MoveMode);
  EXPECT_FLOAT_EQ(20, X(a));
  EXPECT_FLOAT_EQ(20, Y(a));
  EXPECT_FALSE(IsWindowVisible(Panel));
}

TEST_F(NumPanelTest, TypedAnglesTurnAboutTheCentroidSetByTypingAndZoomRotateScales) {
  Command(CmdRotate);
  SetWindowTextA(NumInputFields[0], "9");   // the first keystroke sets the centre at (25, 20)
  EXPECT_EQ(3, ToolState.RotateMode);
  EXPECT_EQ("9", Text(NumInputFields[0]));
  // Relative to the centre, a goes from (-5, 0) to (0, 5), which is (25, 25).
  Type("90", "");
  Ok();
  EXPECT_EQ(0, ToolState.RotateMode);
  EXPECT_NEAR(25, X(a), 1e-4f);   // the turn of a drag from below the centre to its right:
  EXPECT_NEAR(25, Y(a), 1e-4f);   // a from the centre's left to below it (y grows downward)
  Command(CmdZoomRotate);
  float centre[3] = {25, 20, 0};
  TrackRotate(1, WM_LBUTTONDOWN, centre, &CanvasView);
  EXPECT_EQ("1.00", Text(NumInputFields[1]));
  // Half a turn takes a from (0, 5) to (0, -5) relative to the centre, and the factor 0.5 shortens
  // that to -2.5, so y is 17.5.
  Type("180", "0,5");
  Ok();
  EXPECT_EQ(0, ToolState.RotateMode);
  EXPECT_NEAR(25, X(a), 1e-4f);
  EXPECT_NEAR(17.5f, Y(a), 1e-4f);
  EXPECT_FALSE(IsWindowVisible(Panel));
  Command(CmdRotate);
  TrackRotate(1, WM_LBUTTONDOWN, centre, &CanvasView);
  // 361 is refused: the mode stays on and a keeps its place.
  Type("361", "");
  Ok();
  EXPECT_EQ(3, ToolState.RotateMode);
  EXPECT_NEAR(17.5f, Y(a), 1e-4f);
}

TEST_F(NumPanelTest, TypedFactorsZoomAboutTheCentroidAndZeroCountsAsOne) {
  Command(CmdZoom);
  SetWindowTextA(NumInputFields[0], "2");   // the centre goes to the centroid (25, 20)
  EXPECT_EQ(3, ToolState.ZoomMode);
  // The factor set above is used as it stands: 25 + 2 * (20 - 25) = 15.
  Ok();
  EXPECT_EQ(0, ToolState.ZoomMode);
  EXPECT_NEAR(15, X(a), 1e-4f);
  Command(CmdStretchVertical);
  float centre[3] = {25, 10, 0};
  TrackZoom(1, WM_LBUTTONDOWN, centre, &CanvasView);
  // With the centre at y = 10, a true factor of 0 would flatten a to y = 10; counted as 1 it
  // leaves 20. Unlike a zero move, this still sets TransformChanged.
  Type("0", "");
  Ok();
  EXPECT_EQ(0, ToolState.ZoomMode);
  EXPECT_EQ(1, ToolState.TransformChanged);
  EXPECT_NEAR(20, Y(a), 1e-4f);
  Command(CmdStretchHorizontal);
  TrackZoom(1, WM_LBUTTONDOWN, centre, &CanvasView);
  // Refused as too large, so the stretch stays in progress and x remains 15.
  Type("100.5", "");
  Ok();
  EXPECT_EQ(13, ToolState.ZoomMode);
  EXPECT_NEAR(15, X(a), 1e-4f);
}

}  // namespace
