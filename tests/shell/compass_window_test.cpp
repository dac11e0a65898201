// The AutoChem compass window: size and layout, placement by code and by offset, the re-place
// request and command 0, the dragged flag, the typed angle after its delay, hostile angle texts,
// the arrows, the type buttons, the hints, closing, destruction and the string table.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include "canvas/autochem_placement.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/prompt_ids.h"
#include "core/string_ids.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/view.h"
#include "shell/compass_window.h"
#include "shell/dialog_helpers.h"
#include "shell/info_line.h"
#include "shell/own_buttons.h"
#include "tests/shell/frame_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/molecule_builder.h"
#include "tests/support/pump.h"

namespace {

// Creates a real compass window on the fixture's main window and checks what it leaves in shared
// globals: CompassPlacement, ToolState, AutoChemCandidates, ShellWindows and the control handles.
// Two plain tests first check layout, placement codes and angle text without a window. The window
// tests set ToolState and the start mode, call Open, then send messages or call the compass
// functions directly. The order matters: creation reads the type, the torsion and the start mode,
// and candidates can be turned or shown again only after AutoChemSnap has listed them.
constexpr float Deg = 3.1415929f / 180.0f;

// Resets the placement, candidate and mode globals around each test, since they outlive the window
// and would carry one test's drag or marks into the next.
class CompassTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    CompassPlacement = CompassPlacementRecord{};
    // The 1 marks a first use, so the window's size is measured afresh and not taken over from an
    // earlier test.
    CompassDialogPlacement = DialogPlacement{1, {0, 0, 0, 0}};
    AutoChemCandidates.Count = 0;
    ToolState.AutoChemFlags = 3;
    SystemParameters.AutoDistance = 8;
    // Start mode 0 gives the code LO, the canvas's top left corner, as the table of placement
    // codes below shows.
    SystemParameters.AutoMode_at_Start = 0;
  }
  void TearDown() override {
    // A test may have closed the window itself, which leaves a stale handle in Compass, hence the
    // IsWindow check. Destroying the window also ends a construction and erases marks, so it comes
    // before the base fixture is taken down.
    if (Compass && IsWindow(Compass)) DestroyWindow(Compass);
    AutoChemCandidates.Count = 0;
    FrameTest::TearDown();
  }
  // Returns void because the ASSERT macros leave the function with a plain return; a failure ends
  // Open but not the test that called it.
  void Open() {
    Compass = CompassWindowCreate(Frame);
    ASSERT_NE(nullptr, Compass);
    ASSERT_EQ(Compass, ShellWindows.Compass);
  }
  // A bond under construction from an atom with one bond, as the bond tool leaves it.
  void Constructing() {
    const int a = MolAtom(40, 40), b = MolAtom(30, 40);
    MolBond(a, b);
    // Records count from 1, so Count + 1 is the first slot behind the drawing. The new bond lives
    // there without raising Count, and the slot is cleared first because it may hold an old
    // record.
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    RecWrite(ToolState.ConstructionIndex) = ObjectRecord{};
    RecWrite(ToolState.ConstructionIndex).Type = ObjBond;
    RecWrite(ToolState.ConstructionIndex).Bond.Atom1 = (uint16_t)a;
    ToolState.Constructing = 1;
  }
  std::string Field() {
    char text[64] = {};
    GetWindowTextA(CompassAngleField, text, sizeof text);
    return text;
  }
  // Gives the outer corner in screen coordinates, the same system in which the main window and
  // canvas are placed.
  POINT Corner(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return POINT{r.left, r.top};
  }
  HWND Compass = nullptr;
};

// The height is caption + 6 + the taller of caption and button: 18 + 6 + 25 = 49 for the first
// pair. The second pair has a caption taller than its buttons, so both cases of the choice are
// met.
TEST(CompassLayoutTest, SizeAndLayoutForButtonAndCaptionHeights) {
  EXPECT_EQ(213, CompassWindowSize(25, 18).cx);
  EXPECT_EQ(49, CompassWindowSize(25, 18).cy);
  EXPECT_EQ(20 + 6 + 20, CompassWindowSize(15, 20).cy) << "the taller of caption and button";
  // The first row traced from left to right: a button side of 24 and a gap of 3 put the second
  // button at 3 + 24 + 3 = 30. The others follow without gaps, the last at 30 + 4 * 24 = 126. The
  // field starts at 126 + 24 + 3 = 153, is 2 * 18 wide, and the scroll bar follows at 153 + 36 + 3
  // = 192.
  struct Row {
    int h, c;
    int first_x, second_x, last_x, y0, s, field_x, field_y, scroll_x, scroll_w;
  } rows[] = {
      {25, 18, 3, 30, 126, 1, 24, 153, 5, 192, 16},
      {15, 20, 2, 18, 74, 4, 14, 90, 2, 132, 8},
  };
  for (const Row& r : rows) {
    const CompassLayoutRects l = CompassLayout(r.h, r.c);
    EXPECT_EQ(r.first_x, l.Buttons[0].left);
    EXPECT_EQ(r.second_x, l.Buttons[1].left) << "one extra gap after the 2D button";
    EXPECT_EQ(r.last_x, l.Buttons[5].left);
    EXPECT_EQ(r.y0, l.Buttons[3].top);
    EXPECT_EQ(r.s, l.Buttons[2].right - l.Buttons[2].left);
    EXPECT_EQ(r.s, l.Buttons[2].bottom - l.Buttons[2].top);
    EXPECT_EQ(r.field_x, l.Field.left);
    EXPECT_EQ(r.field_y, l.Field.top);
    EXPECT_EQ(2 * r.c, l.Field.right - l.Field.left);
    EXPECT_EQ(r.c + 1, l.Field.bottom - l.Field.top);
    EXPECT_EQ(r.scroll_x, l.Scroll.left);
    EXPECT_EQ(r.scroll_w, l.Scroll.right - l.Scroll.left);
  }
  // Values up to 1, negative ones included, share LO. Above 3 there is no code, and the window
  // then stays where it was created, as the test with start mode 4 shows.
  struct Code {
    int at_start;
    const char* code;
  } codes[] = {{-3, "LO"}, {0, "LO"}, {1, "LO"}, {2, "MO"}, {3, "RO"}, {4, nullptr}, {99, nullptr}};
  for (const Code& c : codes) {
    const char* got = CompassPlacementCode(c.at_start);
    if (!c.code)
      EXPECT_EQ(nullptr, got) << c.at_start;
    else
      EXPECT_STREQ(c.code, got) << c.at_start;
  }
}

TEST(CompassLayoutTest, TypedAnglesOfAnyTextStayFinite) {
  // Angles are brought towards the range above -180 up to and including 180 by a single turn: 190
  // - 360 = -170 and -190 + 360 = 170. Since -180 becomes 180, that direction has one value. Text
  // that gives no finite float counts as 0; 1e39 is beyond the range of a float.
  struct Row {
    const char* text;
    float degrees;
  } rows[] = {
      {"90", 90}, {"190", -170}, {"-180", 180}, {"180", 180}, {"-190", 170}, {"0.0", 0}, {"12.5xy", 12.5f},
      {"nan", 0}, {"inf", 0}, {"-inf", 0}, {"1e39", 0}, {"-", 0}, {"", 0}, {"abcdef", 0}, {"  ", 0},
      {"1234567", 123456 - 360}, // six characters read; one turn taken off only
  };
  for (const Row& r : rows) {
    const float radians = CompassAngleParse(r.text);
    EXPECT_TRUE(std::isfinite(radians)) << r.text;
    EXPECT_NEAR(r.degrees, radians / Deg, 0.01) << r.text;
  }
  EXPECT_EQ(0, CompassAngleParse(nullptr));
  char text[32];
  CompassAngleFormat(0.261799414952596f, text);
  EXPECT_STREQ("15.0", text);
  // A torsion that is not a number is written as zero, so the text can be read back as an angle.
  CompassAngleFormat(std::nanf(""), text);
  EXPECT_STREQ("0.0", text);
}

// Type and torsion are set before Open because the window takes its pressed button and its field
// text from them while it is being created.
TEST_F(CompassTest, CreationMakesTheControlsAndRecordsTheOffset) {
  ToolState.CompassType = 3;
  ToolState.CompassTorsion = 90 * Deg;
  // Width and height differ so that a size computed from the wrong one shows up; the expected
  // window size below uses the height.
  ShortcutButtonSize = SIZE{30, 27};
  Open();
  for (int k = 0; k < CompassButtonCount; ++k) {
    ASSERT_NE(nullptr, CompassButtons[k]);
    EXPECT_EQ(1100 + k, GetDlgCtrlID(CompassButtons[k]));
    EXPECT_EQ(CompassButtons[k], OwnButtonHandles.Compass[k]);
    // Word 0 of the button's extra window memory holds its pressed state.
    EXPECT_EQ(k == 3 ? 1 : 0, GetWindowWord(CompassButtons[k], 0)) << "the current type's button is pressed";
  }
  EXPECT_EQ("90.0", Field());
  ASSERT_NE(nullptr, GetDlgItem(Compass, CompassScrollId));
  EXPECT_EQ(1, CompassPlacement.OpenCount);
  EXPECT_EQ(1, CompassPlacement.OffsetRecorded);
  RECT r, frame;
  GetWindowRect(Compass, &r);
  GetWindowRect(Frame, &frame);
  // The recorded position is relative to the main window's corner, not to the screen, so it stays
  // valid when the main window moves.
  EXPECT_EQ(r.left - frame.left, CompassPlacement.X);
  EXPECT_EQ(r.top - frame.top, CompassPlacement.Y);
  EXPECT_EQ(r.right - r.left, CompassPlacement.Width);
  const SIZE size = CompassWindowSize(ShortcutButtonSize.cy, GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(size.cx, r.right - r.left);
  EXPECT_EQ(size.cy, r.bottom - r.top);
  char caption[64];
  GetWindowTextA(Compass, caption, sizeof caption);
  EXPECT_STREQ("AutoChem Kompa\xDF", caption);
}

TEST_F(CompassTest, FollowsTheMainWindowByCodeUntilDraggedThenByOffset) {
  // A canvas that stays where it is while the main window moves, so that the two rules differ.
  HWND canvas = TestWindowCreate(200, 150, 300, 200);
  ShellWindows.Canvas = canvas;
  Open();
  POINT now = Corner(Compass);
  EXPECT_EQ(200, now.x) << "code LO: the canvas's left and top";
  EXPECT_EQ(150, now.y);
  // The main window moves: the compass places itself by its code again, then command 0.
  SetWindowPos(Frame, nullptr, 60, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  CompassFollowFrame();
  SendMessageA(Compass, WM_COMMAND, 0, 0);
  now = Corner(Compass);
  EXPECT_EQ(200, now.x);
  EXPECT_EQ(150, now.y);
  EXPECT_EQ(1, CompassPlacement.OpenCount) << "the re-place request creates nothing";
  // Six type buttons' worth of CompassButtonCount, plus the field and the scroll bar. Controls
  // made a second time by the re-place request would raise this number.
  int children = 0;
  for (HWND c = GetWindow(Compass, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++children;
  EXPECT_EQ(CompassButtonCount + 2, children);
  // The user drags it 30 pixels right: from then on it keeps its offset from the main window.
  SendMessageA(Compass, WM_MOVING, 0, 0);
  EXPECT_EQ(1, CompassPlacement.Dragged);
  // SetWindowPos sends none of the messages of a mouse drag, so the test sends them around the
  // move. The main window stands at 60, 50, which makes the offset 170, 100.
  SetWindowPos(Compass, nullptr, 230, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SendMessageA(Compass, WM_EXITSIZEMOVE, 0, 0);
  SetWindowPos(Frame, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  CompassFollowFrame();
  SendMessageA(Compass, WM_COMMAND, 0, 0);
  now = Corner(Compass);
  // The main window's new corner 10, 20 plus the offset 170, 100.
  EXPECT_EQ(180, now.x);
  EXPECT_EQ(120, now.y);
  // Never off the top-left of the screen.
  SetWindowPos(Frame, nullptr, -500, -400, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SendMessageA(Compass, WM_COMMAND, 0, 0);
  now = Corner(Compass);
  // The offset would give -330, -300; both coordinates are raised to 0.
  EXPECT_EQ(0, now.x);
  EXPECT_EQ(0, now.y);
  // A second opening goes back to the recorded offset.
  DestroyWindow(Compass);
  EXPECT_EQ(0, CompassPlacement.OpenCount);
  EXPECT_EQ(nullptr, ShellWindows.Compass);
  // The corner at 0, 0 was a limit on the position and did not replace the offset: with the main
  // window back at 10, 20 the new compass stands at 180, 120 again.
  SetWindowPos(Frame, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Open();
  now = Corner(Compass);
  EXPECT_EQ(180, now.x);
  EXPECT_EQ(120, now.y);
  DestroyWindow(Compass);
  // Cleared before the canvas is destroyed, so that the global does not keep a dead handle.
  ShellWindows.Canvas = nullptr;
  DestroyWindow(canvas);
}

TEST_F(CompassTest, AnotherStartModeLeavesTheWindowWhereItWasMade) {
  SystemParameters.AutoMode_at_Start = 4;
  Open();
  const POINT at = Corner(Compass);
  EXPECT_EQ(0, at.x);
  EXPECT_EQ(0, at.y);
}

// Follows a typed text from the field's change notice through the delay timer to the torsion and
// the candidates computed from it.
TEST_F(CompassTest, ATypedAngleIsTakenAfterItsDelayAndTheFieldKeepsItsText) {
  Constructing();
  ToolState.CompassType = 2;
  Open();
  // Lists the candidates first: a new angle shows them again, and the comparison further down
  // needs a position from the old angle.
  AutoChemSnap(nullptr, ToolState.ConstructionIndex, AutoChemShow, &CanvasView);
  ASSERT_EQ(2, AutoChemCandidates.Count);
  const float before_z = AutoChemCandidates.Points[1][2];
  SetForegroundWindow(Compass);
  SetFocus(CompassAngleField);
  // Stops here without the focus, because a change would then start no delay and the wait below
  // would run to its end.
  ASSERT_EQ(CompassAngleField, GetFocus());
  SetWindowTextA(CompassAngleField, "190");
  EXPECT_EQ(0, ToolState.CompassTorsion) << "not before the delay";
  // WM_TIMER reaches the window through the message loop, so the test has to pump. The torsion is
  // still 0 here, which makes any other value the sign that the angle was taken.
  ASSERT_TRUE(PumpUntil([] { return ToolState.CompassTorsion != 0; }))
      << "the typed angle was not taken within 20 s of its delay's start";
  EXPECT_NEAR(-170 * Deg, ToolState.CompassTorsion, 1e-5);
  // KillTimer serves as a probe: it returns FALSE when the window has no timer of that id.
  EXPECT_FALSE(KillTimer(Compass, CompassTimerId)) << "the delay ends with the angle taken";
  // The torsion is stored as -170, but the text is not rewritten, so the user can go on typing.
  EXPECT_EQ("190", Field());
  ASSERT_EQ(2, AutoChemCandidates.Count) << "shown again for the new angle";
  EXPECT_GT(std::fabs(AutoChemCandidates.Points[1][2] - before_z), 1.0f);
  // Without the focus a change of the text (the program's own) takes nothing.
  SetFocus(Frame);
  SetWindowTextA(CompassAngleField, "90");
  EXPECT_FALSE(KillTimer(Compass, CompassTimerId)) << "no delay started for the angle";
  EXPECT_NEAR(-170 * Deg, ToolState.CompassTorsion, 1e-5);
  // Any six characters from the keyboard leave finite candidates.
  for (const char* text : {"nan", "inf", "1e39", "-", "", "-1e-40"}) {
    SetWindowTextA(CompassAngleField, text);
    // Sent directly, the timer message takes the text at once, without waiting and without the
    // focus.
    SendMessageA(Compass, WM_TIMER, CompassTimerId, 0);
    EXPECT_TRUE(std::isfinite(ToolState.CompassTorsion)) << text;
    // Candidates are numbered from 1, so the loop includes Count.
    for (int i = 1; i <= AutoChemCandidates.Count; ++i)
      for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isfinite(AutoChemCandidates.Points[i][k])) << text;
  }
}

// An arrow step is 15 degrees, up adding and down subtracting. It takes effect when the type is
// not 2D and at least two candidates are listed; the first two steps each lack one of these.
TEST_F(CompassTest, TheArrowsTurnOnlySpatialCandidatesShown) {
  Constructing();
  Open();
  SendMessageA(Compass, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(0, ToolState.CompassTorsion) << "the 2D compass has no torsion";
  ToolState.CompassType = 2;
  SendMessageA(Compass, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(0, ToolState.CompassTorsion) << "fewer than two candidates listed";
  AutoChemSnap(nullptr, ToolState.ConstructionIndex, AutoChemShow, &CanvasView);
  SendMessageA(Compass, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_NEAR(15 * Deg, ToolState.CompassTorsion, 1e-6);
  EXPECT_EQ("15.0", Field());
  EXPECT_EQ(2, AutoChemCandidates.Count);
  // From 15 degrees, 14 steps down give 15 - 210 = -195, and one full turn added gives 165.
  for (int i = 0; i < 14; ++i) SendMessageA(Compass, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_NEAR(165 * Deg, ToolState.CompassTorsion, 1e-5) << "-195 is brought to 165";
  EXPECT_EQ("165.0", Field());
  SendMessageA(Compass, WM_VSCROLL, SB_THUMBTRACK, 0);
  EXPECT_EQ(0, AutoChemCandidates.Count) << "another notification leaves the marks erased";
}

TEST_F(CompassTest, TypeButtonsChooseTheTypeAndShowItsCandidates) {
  Constructing();
  ToolState.CompassType = 3;
  // Any value other than 0 would do: it makes the reset by the 2D button visible.
  ToolState.CompassTorsion = 1;
  Open();
  AutoChemSnap(nullptr, ToolState.ConstructionIndex, AutoChemShow, &CanvasView);
  ASSERT_EQ(3, AutoChemCandidates.Count);
  CompassButtonAction(0);
  EXPECT_EQ(0, ToolState.CompassType);
  EXPECT_EQ(0, ToolState.CompassTorsion);
  EXPECT_EQ("0.0", Field());
  EXPECT_EQ(6, AutoChemCandidates.Count) << "the 2D candidates of an atom with one bond";
  EXPECT_EQ(1, GetWindowWord(CompassButtons[0], 0));
  EXPECT_EQ(0, GetWindowWord(CompassButtons[3], 0));
  // Erasing empties the list. The next button still changes the type, but shows candidates only in
  // place of ones already shown.
  AutoChemSnap(nullptr, ToolState.ConstructionIndex, AutoChemErase, &CanvasView);
  CompassButtonAction(4);
  EXPECT_EQ(4, ToolState.CompassType);
  EXPECT_EQ(0, AutoChemCandidates.Count) << "nothing was shown, nothing is shown";
}

TEST_F(CompassTest, PointerOverTheWindowShowsHintsAndTheMarks) {
  Constructing();
  ToolState.CompassType = 2;
  Open();
  // WM_SETCURSOR names the window under the pointer in wParam, which chooses the hint. No
  // AutoChemSnap has run in this test, so the two candidates come from this message alone.
  SendMessageA(Compass, WM_SETCURSOR, (WPARAM)CompassAngleField, HTCLIENT);
  EXPECT_EQ(CompassHelpStringId, HelpContextLastId);
  EXPECT_EQ(2, AutoChemCandidates.Count) << "marks damaged elsewhere come back";
  EXPECT_EQ(PromptCompassField, InfoMessageCurrent);
  SendMessageA(Compass, WM_SETCURSOR, (WPARAM)GetDlgItem(Compass, CompassScrollId), HTCLIENT);
  EXPECT_EQ(PromptCompassScroll, InfoMessageCurrent);
  ToolState.JoinMode = 1;
  SendMessageA(Compass, WM_SETCURSOR, (WPARAM)GetDlgItem(Compass, CompassScrollId), HTCLIENT);
  EXPECT_EQ(PromptCompassScrollJoin, InfoMessageCurrent);
  ToolState.JoinMode = 0;
  SendMessageA(Compass, WM_SETCURSOR, (WPARAM)Compass, HTCLIENT);
  EXPECT_EQ(CompassHelpStringId, InfoMessageCurrent);
}

TEST_F(CompassTest, CloseIsRefusedWhileJoiningElseItSwitchesAutoChemOff) {
  Open();
  ToolState.JoinMode = 1;
  EXPECT_EQ(0, SendMessageA(Compass, WM_SYSCOMMAND, SC_CLOSE, 0));
  EXPECT_TRUE(IsWindow(Compass));
  ToolState.JoinMode = 0;
  HWND button = OwnButtonHandles.Shortcut[ShortcutAutoChem];
  ASSERT_NE(nullptr, button);
  MSG m;
  // Empties the button's queue, so that the click found after closing can come from the closing
  // alone.
  while (PeekMessageA(&m, button, 0, 0, PM_REMOVE)) {}
  Constructing();
  AutoChemSnap(nullptr, ToolState.ConstructionIndex, AutoChemShow, &CanvasView);
  // Set to 0 so that the value checked after closing must have been written by the destruction.
  BackgroundRedrawIndex = 0;
  SendMessageA(Compass, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(Compass));
  EXPECT_EQ(1, ToolState.SwallowNextClick);
  // Closing posts a click to the AutoChem button instead of calling its action. Taking both
  // messages out keeps the button from acting on them later.
  ASSERT_TRUE(PeekMessageA(&m, button, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
  ASSERT_TRUE(PeekMessageA(&m, button, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));
  // Destruction ended the construction and erased the marks.
  EXPECT_EQ(0, ToolState.Constructing);
  EXPECT_EQ(0, AutoChemCandidates.Count);
  EXPECT_EQ(0, CompassPlacement.OpenCount);
  EXPECT_EQ(ObjectBuffer.Count, BackgroundRedrawIndex);
  EXPECT_EQ(nullptr, ShellWindows.Compass);
  EXPECT_EQ(nullptr, CompassAngleField);
  EXPECT_EQ(nullptr, OwnButtonHandles.Compass[0]);
}

// The texts are compared byte by byte in the Windows ANSI code page, where DF is the sharp s and
// E4 the a umlaut.
TEST_F(CompassTest, TheStringTableHoldsTheCompassTexts) {
  struct Row {
    int id;
    const char* text;
  } rows[] = {
      {476, "AutoChem Kompa\xDF"},
      {1055, "AutoChem Kompa\xDF"},
      {1301, "2D-Kompa\xDF ausw\xE4hlen"},
      {1304, "Tetraedrischen 3D-Kompa\xDF ausw\xE4hlen"},
      {1306, "Invertierenden 3D-Kompa\xDF ausw\xE4hlen (jede bestehende Bindung wird am Zentralatom invertiert)"},
      {1308, "Torsionswinkel des Kompa\xDF einstellen"},
      {1309, "Torsionswinkel des Kompa\xDF einstellen"},
      {1310, "Torsionswinkel des Kompa\xDF einstellen"},
  };
  for (const Row& r : rows) {
    char text[256];
    StringLoad(r.id, text);
    EXPECT_STREQ(r.text, text) << r.id;
  }
  // Covers the whole run of type button ids, including those whose texts are not compared above.
  for (int id = 1301; id <= 1306; ++id) {
    HelpContextSet(id);
    EXPECT_EQ(16, HelpContext) << id;
  }
}

}  // namespace
