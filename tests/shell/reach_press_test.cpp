// Presses on the canvas where the view lies beyond the drawing's reach, by either button and on
// either axis, and drawings whose arrow heads or curves lie beyond it: each is refused with the
// one range message, and the drawing stays as it was; the release of a refused press ends nothing.
#include "tests/shell/frame_fixture.h"
#include "tests/files/temp_folder.h"
#include "tests/support/molecule_builder.h"
#include "tests/support/value_kept.h"
#include <cmath>
#include <string>
#include <vector>
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/own_button_ids.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/drawing_layout.h"
#include "files/file_dialog_state.h"
#include "files/selection_from_path.h"
#include "model/object_buffer.h"
#include "model/record_finite.h"
#include "model/statistics.h"
#include "render/view.h"
#include "shell/palette_actions.h"

namespace {

const std::string ReachTold = "Wert liegt au\xdf" "erhalb zul\xe4ssiger Grenzen: \n (-1000000 <-> 1000000) mm";

class ReachPressTest : public FrameSessionTest {
 protected:
  void SetUp() override {
    FrameSessionTest::SetUp();
    SessionStart(AnswerNextPath);
  }
  const ValueKept<uint16_t> active_kept_{AppActive};

  // (As the canvas's messages arrive while the test holds the buffers.)
  void Send(UINT message, WPARAM wparam, LPARAM lparam) { SendMessageA(ShellWindows.Canvas, message, wparam, lparam); }
  // A press of the button at (x, y) pixels of the canvas, the pointer drawn by (dx, dy) and let
  // go there.
  void Click(int x, int y, bool right = false, int dx = 0, int dy = 0) {
    const int vk = right ? VK_RBUTTON : VK_LBUTTON;
    const WPARAM held = right ? MK_RBUTTON : MK_LBUTTON;
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    UiFakeKey(vk, true);
    Send(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, held, MAKELPARAM(x, y));
    if (dx || dy) {
      Send(WM_MOUSEMOVE, held, MAKELPARAM(x + dx / 2, y + dy / 2));
      Send(WM_MOUSEMOVE, held, MAKELPARAM(x + dx, y + dy));
    }
    UiFakeKey(vk, false);
    Send(right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MAKELPARAM(x + dx, y + dy));
  }
};

// Four carbons 10 mm inside the ends of the reach on both axes; the scroll bar of one axis at its
// end, where the view lies beyond the reach on that axis
// alone, and a click of the line tool in the middle of the canvas, by the left or the right
// button: refused once, nothing placed.
TEST_F(ReachPressTest, APressBeyondTheReachOnEitherAxisByEitherButtonIsRefused) {
  const float edge = DrawingReach - 10;
  MolAtom(-edge, 0);
  MolAtom(edge, 0);
  MolAtom(0, -edge);
  MolAtom(0, edge);
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  AppActive = 1;   // the canvas takes presses only in the active program
  RECT client;
  GetClientRect(ShellWindows.Canvas, &client);
  const int cx = client.right / 2, cy = client.bottom / 2;
  struct Row {
    const char* Name;
    UINT Bar;
    bool Right;
  } rows[] = {
      {"beyond in x", WM_HSCROLL, false},
      {"beyond in y alone", WM_VSCROLL, false},
      {"beyond in x, the right button", WM_HSCROLL, true},
      {"beyond in y alone, the right button", WM_VSCROLL, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    // Both bars in the middle, then the row's at its end.
    Send(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50), 0);
    Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50), 0);
    Send(row.Bar, MAKEWPARAM(SB_THUMBPOSITION, 100), 0);
    const float x = ViewWorldX(&CanvasView, (float)cx), y = ViewWorldY(&CanvasView, (float)cy);
    if (row.Bar == WM_HSCROLL) {
      ASSERT_GT(std::fabs(x), DrawingReach);
      ASSERT_LT(std::fabs(y), DrawingReach);
    } else {
      ASSERT_LT(std::fabs(x), DrawingReach);
      ASSERT_GT(std::fabs(y), DrawingReach);
    }
    PaletteButtonAction(nullptr, ButtonGroupGraphic, 0, 0);   // the line
    BuffersLock();
    const int live = Live();
    Click(cx, cy, row.Right);
    EXPECT_EQ(Boxes(), std::vector<std::string>{ReachTold});
    EXPECT_EQ(Live(), live);
  }
}

// The select box (Auswählen, box) with the view scrolled beyond the reach: a press there is
// refused once, and its release ends no box: nothing is selected, and the mode waits for its box.
TEST_F(ReachPressTest, TheReleaseOfARefusedPressEndsNoBox) {
  const float edge = DrawingReach - 10;
  const int a = MolAtom(-edge, 0), b = MolAtom(edge, 0);
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  AppActive = 1;
  RECT client;
  GetClientRect(ShellWindows.Canvas, &client);
  const int cx = client.right / 2, cy = client.bottom / 2;
  Command(CmdSelectBox);
  ASSERT_EQ(ToolState.SelectMode, CmdSelectBox);
  Send(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100), 0);
  ASSERT_GT(ViewWorldX(&CanvasView, (float)cx), DrawingReach);
  Boxes();
  Click(cx, cy, false, 40, 30);
  EXPECT_EQ(Boxes(), std::vector<std::string>{ReachTold});
  EXPECT_EQ(ToolState.SelectMode, CmdSelectBox);
  for (int i : {a, b}) EXPECT_FALSE(Rec(i).ObjectFlags & FlagSelected) << i;
  // The refused press was let go: the canvas holds no button. Back within the reach, with a
  // carbon under the pointer, a way into the menu (which lets go a button still held, as its
  // release would) ends no box either.
  Send(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50), 0);
  const int c = MolAtom(ViewWorldX(&CanvasView, (float)cx), ViewWorldY(&CanvasView, (float)cy));
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(cx + 40, cy + 30));
  BuffersUnlock();
  SendMessageA(Frame, WM_INITMENU, (WPARAM)GetMenu(Frame), 0);
  BuffersLock();
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  EXPECT_EQ(ToolState.SelectMode, CmdSelectBox);
  for (int i : {a, b, c}) EXPECT_FALSE(Rec(i).ObjectFlags & FlagSelected) << i;
}

// A drawing stream of version 6 with an object section of these objects (each its type and
// payload, behind the writer's 6-byte header of colour 0 and width 0.1 mm), a second one when
// given, and no labels.
using StreamObjects = std::vector<std::pair<int, std::string>>;
std::string Drawing6(const StreamObjects& objects, const StreamObjects& more = {}) {
  std::string s("#!6x\0/t/\0\0", 10);
  for (const StreamObjects* section : {&objects, &more}) {
    if (section == &more && more.empty()) break;
    s += std::string("/g/") + std::string{(char)section->size(), 0};
    for (const auto& o : *section) s += std::string{(char)o.first, 0, 10, 0, 0, 0} + o.second;
  }
  return s + "/e/";
}
void FloatsPut(std::string& payload, size_t at, std::initializer_list<float> values) {
  for (float v : values) {
    memcpy(&payload[at], &v, 4);
    at += 4;
  }
}
// An arrow at (10, 10), 20 mm long, its head 2 by 3 mm and its shaft 0.5 mm wide unless the row
// sets one of them (payload: the matrix and origin, the length, style and dashes, then the head
// width, head length and shaft width).
std::string Arrow(float head_width, float head_length, float shaft_width) {
  std::string p(PayloadBytes(ObjArrow, 6), '\0');
  FloatsPut(p, 0, {1, 0, 0, 1, 10, 10, 20});
  FloatsPut(p, 31, {head_width, head_length, shaft_width});
  return p;
}
// A curve through four points, the last of them at (x, y).
std::string Curve(int type, float x, float y) {
  std::string p(PayloadBytes(type, 6), '\0');
  FloatsPut(p, 0, {10, 20, 30, x, 10, 30, 10, y});
  return p;
}

// A drawing of two object sections: in the first a bond whose atoms the section does not hold (a
// damaged object, left out with the format error, and the read goes on), in the second an arrow
// whose head lies beyond the reach. Öffnen says one thing, the first damage found, and the
// drawing open before stays.
TEST_F(ReachPressTest, ADrawingDamagedAndBeyondTheReachIsToldOnce) {
  std::string bond(PayloadBytes(ObjBond, 6), '\0');
  bond[0] = 5, bond[2] = 6;   // atoms 5 and 6 of a section of one object
  MolAtom(5, 5, "N");
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  FDirtySet(0);
  const std::string before((const char*)&Rec(1), sizeof(ObjectRecord));
  NextDialogPath = folder_.Write("weit.qvz", Drawing6({{ObjBond, bond}}, {{ObjArrow, Arrow(3e6f, 3, 0.5f)}}));
  Boxes();
  Command(CmdOpen);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Fehler bei Grafikobjekt, QVZ-Datei ist fehlerhaft"});
  ASSERT_EQ(ObjectBuffer.Count, 1);
  EXPECT_EQ(std::string((const char*)&Rec(1), sizeof(ObjectRecord)), before);
}

// Öffnen of a drawing that holds one object whose sizes or points lie beyond the reach: an arrow's
// head width, head length or shaft width of 3e6 mm (sizes may reach twice the reach), and a curve
// or curved arrow whose last point lies 3e6 mm off on either axis. Each is refused with the range
// message, the drawing open before stays; the same object within the reach opens.
TEST_F(ReachPressTest, ADrawingWhoseArrowHeadsOrCurvesPassTheReachIsRefused) {
  const float beyond = 3e6f;
  const struct {
    const char* Name;
    int Type;
    std::string Payload;
    bool Refused;
  } rows[] = {
      {"an arrow", ObjArrow, Arrow(2, 3, 0.5f), false},
      {"an arrow's head width", ObjArrow, Arrow(beyond, 3, 0.5f), true},
      {"an arrow's head length", ObjArrow, Arrow(2, beyond, 0.5f), true},
      {"an arrow's shaft width", ObjArrow, Arrow(2, 3, beyond), true},
      {"a curve", ObjBezier, Curve(ObjBezier, 40, 30), false},
      {"a curve's last x", ObjBezier, Curve(ObjBezier, beyond, 30), true},
      {"a curve's last y", ObjBezier, Curve(ObjBezier, 40, beyond), true},
      {"a curved arrow's last x", ObjBezierArrow, Curve(ObjBezierArrow, beyond, 30), true},
      {"a curved arrow's last y", ObjBezierArrow, Curve(ObjBezierArrow, 40, beyond), true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    MolAtom(5, 5, "N");
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    FDirtySet(0);
    const std::string before((const char*)&Rec(1), ObjectBuffer.Count * sizeof(ObjectRecord));
    NextDialogPath = folder_.Write("weit.qvz", Drawing6({{row.Type, row.Payload}}));
    Boxes();
    Command(CmdOpen);
    const std::vector<std::string> boxes = Boxes();
    if (row.Refused) {
      EXPECT_EQ(boxes, std::vector<std::string>{ReachTold});
      ASSERT_EQ(ObjectBuffer.Count, 1);
      EXPECT_EQ(std::string((const char*)&Rec(1), sizeof(ObjectRecord)), before);
    } else {
      EXPECT_EQ(boxes, std::vector<std::string>{});
      ASSERT_EQ(ObjectBuffer.Count, 1);
      EXPECT_EQ(Rec(1).Type, row.Type);
    }
  }
}

// Einfügen of a frame 100 m across (more than the smallest zoom shows) from the clipboard in the
// program's own format: the program chooses the view, which shows the pasted frame about its
// centre at the smallest zoom without a word (a zoom the user asks for would say 910).
TEST_F(ReachPressTest, APasteTooLargeForTheSmallestZoomIsShownAtItWithoutAWord) {
  std::string frame(PayloadBytes(ObjFrame, 6), '\0');
  FloatsPut(frame, 0, {1, 0, 0, 1, 0, 0, 1e5f, 1e5f});
  const std::string stream = Drawing6({{ObjFrame, frame}});
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, stream.size());
  memcpy(GlobalLock(block), stream.data(), stream.size());
  GlobalUnlock(block);
  SetClipboardData(AppState.ClipFormat, block);
  CloseClipboard();
  Boxes();
  Command(CmdPaste);
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  ASSERT_EQ(ObjectBuffer.Count, 1);
  EXPECT_EQ(Rec(1).Type, ObjFrame);
  EXPECT_NEAR(CanvasView.Zoom, 0.005f, 1e-6f);   // the smallest zoom
}

}  // namespace
