// The prompts of the join mode and of the template chooser as the user meets them: the mode entered
// by its button, the canvas of a main frame driven by mouse messages, and at every step the info
// line's message pane showing the prompt's text with the help topic of its mode.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "canvas/template_place.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/messages.h"
#include "core/own_button_ids.h"
#include "core/prompt_ids.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/file_dialog_state.h"
#include "files/paths.h"
#include "files/selection_from_path.h"
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/primitives.h"
#include "render/view.h"
#include "shell/info_line.h"
#include "shell/own_buttons.h"
#include "shell/palette_actions.h"
#include "tests/files/temp_folder.h"
#include "tests/shell/frame_fixture.h"
#include "tests/shell/pane_pixels.h"
#include "tests/support/dib.h"
#include "tests/support/molecule_builder.h"

int CancelFileDialog(int, const char*);

namespace {

std::string AnsweredPath;
int AnswerWithPath(int, const char*) { return !AnsweredPath.empty() && FileSelectionSet(AnsweredPath.c_str(), nullptr); }

// A prompt as the info line shows it: its string, its text and its help topic.
struct Shown {
  int Id;
  const char* Text;
  int Help;
};

class ModePrompts : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    app_active_ = AppActive;
    std::strcpy(template_path_, Paths.TemplatePath);
    std::strcpy(template_name_, FileKinds[KindTemplate].Name);
    AppActive = 1;   // the canvas takes presses only in the active program
    ShowWindow(Frame, SW_SHOWNA);
    FileDialogAnswer = AnswerWithPath;
    TemplatePicked = TemplateFileChosen = 0;
    ToolState.AutoChemFlags = 0;
    ToolState.CompassType = 0;
    Canvas = ShellWindows.Canvas;
    ASSERT_NE(nullptr, Canvas);
    ASSERT_NE(nullptr, InfoPanes[InfoPaneMessage]);
    ASSERT_EQ(1, BuffersLock());
  }
  void TearDown() override {
    BuffersUnlock();
    AnsweredPath.clear();
    FileDialogAnswer = CancelFileDialog;
    TemplatePicked = TemplateFileChosen = 0;
    std::strcpy(Paths.TemplatePath, template_path_);
    std::strcpy(FileKinds[KindTemplate].Name, template_name_);
    AppActive = app_active_;
    FrameTest::TearDown();
  }
  float X(float dx) const { return CanvasView.ViewOriginX + dx; }
  float Y(float dy) const { return CanvasView.ViewOriginY + dy; }
  // A message to the canvas at the world point (x, y) mm, with the buffers as between messages.
  void Mouse(UINT message, float x, float y, WPARAM keys = 0) {
    const POINT p = WorldToDevice(&CanvasView, x, y);
    BuffersUnlock();
    // A cursor the program moved itself drops the move that follows: the user's move comes after.
    if (message == WM_MOUSEMOVE && IgnoreMoveCount) SendMessageA(Canvas, message, keys, MAKELPARAM(p.x, p.y));
    SendMessageA(Canvas, message, keys, MAKELPARAM(p.x, p.y));
    BuffersLock();
  }
  void Command(uint16_t id) {
    BuffersUnlock();
    SendMessageA(Frame, WM_COMMAND, id, 0);
    BuffersLock();
  }
  void Shortcut(int n) {
    BuffersUnlock();
    ShortcutClick(n);   // the button's own press and release
    BuffersLock();
  }
  void Button(HWND button) {
    ASSERT_TRUE(button);
    BuffersUnlock();
    SendMessageA(button, WM_LBUTTONDOWN, 0, 0);
    SendMessageA(button, WM_LBUTTONUP, 0, 0);
    BuffersLock();
  }
  void RightClick(float x, float y) {
    Mouse(WM_RBUTTONDOWN, x, y, MK_RBUTTON);
    Mouse(WM_RBUTTONUP, x, y);
  }
  void Constructing() {
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    ObjectParamsSet(ToolState.ConstructionIndex, ParamsNewRecord);
  }
  // The message pane as it looks with text written by the info line's font: the same pixels as
  // the pane's show that the pane carries that text.
  static std::vector<COLORREF> PaneWith(const char* text) {
    RECT r;
    GetClientRect(InfoPanes[InfoPaneMessage], &r);
    TestDib dib(r.right, r.bottom);
    RECT inner = r;
    InflateRect(&inner, -1, -1);
    FillRect(dib.Dc, &inner, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
    HFONT font = CreateFontA(SystemParameters.FontSize, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, SystemParameters.FontName);
    HGDIOBJ old = SelectObject(dib.Dc, font);
    SetTextColor(dib.Dc, RGB(0, 0, 0));
    SetBkMode(dib.Dc, TRANSPARENT);
    TextOutA(dib.Dc, 4, 2, text, (int)std::strlen(text));
    SelectObject(dib.Dc, old);
    DeleteObject(font);
    return PaneInner(dib);
  }
  void Expect(const char* step, const Shown& s) {
    SCOPED_TRACE(step);
    EXPECT_EQ(s.Id, InfoMessageCurrent);
    EXPECT_EQ(s.Help, HelpContext);
    EXPECT_TRUE(PanePixels(InfoPanes[InfoPaneMessage]) == PaneWith(s.Text)) << "the info line shows \"" << s.Text << "\"";
  }
  // An atom of the source picked at (x0, y0), dragged to (x1, y1) and let go there: the prompt of
  // the drag after the press and while it moves.
  void JoinDrag(float x0, float y0, float x1, float y1, const Shown& dragging) {
    Mouse(WM_MOUSEMOVE, x0, y0);
    Mouse(WM_LBUTTONDOWN, x0, y0, MK_LBUTTON);
    Expect("picked", dragging);
    Mouse(WM_MOUSEMOVE, (x0 + x1) / 2, (y0 + y1) / 2, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, x1, y1, MK_LBUTTON);
    Expect("dragging", dragging);
    Mouse(WM_LBUTTONUP, x1, y1);
  }
  HWND Canvas = nullptr;
  TempFolder folder_;

 private:
  uint16_t app_active_ = 0;
  char template_path_[sizeof Paths.TemplatePath] = {};
  char template_name_[sizeof FileKinds[KindTemplate].Name] = {};
};

const Shown FirstAtom = {PromptJoinBase + 1, "LM: Erstes Atom in Ausgangsmolekül wählen,  RM: abbrechen", 23},
                         DragMolecule = {PromptJoinBase + 2, "LM: Molekül auf Zielatom ziehen und loslassen", 23},
                         SecondAtom = {PromptJoinBase + 3, "LM: Zweites Atom in Ausgangsmolekül wählen,  RM: abbrechen", 23},
                         DragSecond = {PromptJoinBase + 4, "LM: Zweites Atom auf Zielatom ziehen und loslassen", 23},
                         ChooseTemplate = {PromptTemplateChoose, "LM: Template auswählen,  RM: Beenden, ohne auszuwählen", 35},
                         PlaceTemplate = {PromptTemplatePlace, "LM: Ausgewähltes Template setzen,  RM: Neues Template auswählen", 35};

}  // namespace

// The join button, then the source molecule dragged by one atom onto an atom of the target, a second
// atom picked and dragged, and the right button that ends the mode: each step prompts the next.
TEST_F(ModePrompts, TheJoinModePromptsEachStepInTheInfoLine) {
  const int t0 = MolAtom(X(30), Y(40)), t1 = MolAtom(X(40), Y(40));
  MolBond(t0, t1);
  const int s0 = MolAtom(X(80), Y(70)), s1 = MolAtom(X(90), Y(70));
  MolBond(s0, s1);
  Constructing();
  Shortcut(ShortcutJoin);
  ASSERT_EQ(1, ToolState.JoinMode);
  Mouse(WM_MOUSEMOVE, X(60), Y(60));
  Expect("over the canvas", FirstAtom);
  JoinDrag(X(80), Y(70), X(40), Y(40), DragMolecule);
  ASSERT_EQ(3, ToolState.JoinMode) << "joined on the target atom";
  Expect("joined", SecondAtom);
  JoinDrag(X(50), Y(40), X(45), Y(65), DragSecond);
  ASSERT_EQ(3, ToolState.JoinMode) << "let go on empty canvas";
  Expect("let go", SecondAtom);
  RightClick(X(70), Y(20));
  EXPECT_EQ(0, ToolState.JoinMode) << "the right button ends the mode";
}

// The template button opens a template file in the chooser; a click on a fragment picks it, and the
// right button opens the chooser again and leaves it: the prompt follows what the left button does.
TEST_F(ModePrompts, TheTemplateChooserAndThePlacingPromptInTheInfoLine) {
  const int a = MolAtom(50, 50), b = MolAtom(60, 50);
  MolBond(a, b);
  Constructing();
  AnsweredPath = folder_.File("ethyl.qvz");
  Command(CmdSaveAs);
  Command(CmdNew);
  Button(OwnButtonHandles.Template[0]);
  ASSERT_EQ(1, ToolState.TemplateChooserMode) << "the template is shown";
  float atom[3];
  AtomCoordsGet(1, atom);
  Mouse(WM_MOUSEMOVE, atom[0] + 20, atom[1] + 20);
  Expect("over the template", ChooseTemplate);
  Mouse(WM_MOUSEMOVE, atom[0], atom[1]);
  Mouse(WM_LBUTTONDOWN, atom[0], atom[1], MK_LBUTTON);
  Mouse(WM_LBUTTONUP, atom[0], atom[1]);
  ASSERT_EQ(1, ToolState.TemplatePlaced) << "the fragment picked";
  ASSERT_EQ(0, ToolState.TemplateChooserMode);
  Mouse(WM_MOUSEMOVE, X(40), Y(40));
  Expect("placing", PlaceTemplate);
  RightClick(X(40), Y(40));
  ASSERT_EQ(1, ToolState.TemplateChooserMode) << "the chooser again";
  Mouse(WM_MOUSEMOVE, X(30), Y(30));
  Expect("choosing again", ChooseTemplate);
  RightClick(X(30), Y(30));
  ASSERT_EQ(0, ToolState.TemplateChooserMode) << "left without a pick";
  Mouse(WM_MOUSEMOVE, X(45), Y(35));
  Expect("placing the earlier fragment", PlaceTemplate);
}

// The 3D rotation by its button with Shift held: over the canvas the rotation about a bond asks for
// its bond, with the help topic of the rotations.
TEST_F(ModePrompts, TheRotationAboutABondPromptsWithTheRotationsHelpTopic) {
  const int a = MolAtom(X(30), Y(40)), b = MolAtom(X(40), Y(40));
  MolBond(a, b);
  Constructing();
  Shortcut(ShortcutRotate3D);
  ASSERT_EQ(1, ToolState.Rotate3DMode);
  UiFakeKey(VK_SHIFT, true);
  Mouse(WM_MOUSEMOVE, X(60), Y(60));
  UiFakeKey(VK_SHIFT, false);
  Expect("Shift held", {PromptAxisBond, "Bindung als Drehachse auswählen, LM: kleineren Teil,  RM: größeren Teil drehen", 17});
  Shortcut(ShortcutRotate3D);
  EXPECT_EQ(0, ToolState.Rotate3DMode);
}
