// The prompts of the chemistry tool as the user sees them: the canvas driven by mouse messages,
// the info line of the shell showing each prompt from the string table.
#include <algorithm>
#include <gtest/gtest.h>
#include <cstring>
#include "core/messages.h"
#include "core/tool_state.h"
#include "core/prompt_ids.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/view.h"
#include "shell/info_line.h"
#include "tests/shell/pane_pixels.h"
#include "tests/canvas/draw_tool_fixture.h"
#include "tests/support/dib.h"

namespace {

class ToolPrompts : public DrawToolTest {
 protected:
  // The info line of the shell as start-up links it, in place of the canvas tests' recorder.
  void SetUp() override {
    installed_ = InfoLineLinks;
    DrawToolTest::SetUp();
    InfoLineLinks = installed_;
    Tool(11);
    ToolState.CurrentBondType = BondSingle;
    Symbol("");
  }
  // The program's start-up registers these classes itself: leave none of them behind.
  void TearDown() override {
    if (info_) DestroyWindow(info_);
    for (HWND& pane : InfoPanes) pane = nullptr;
    DrawToolTest::TearDown();
    InfoLineLinks = installed_;
    for (const char* name : {"QorvantaDrawWClass", "QorvantaInfoWClass", "Frame_WClass"})
      UnregisterClassA(name, GetModuleHandleA(nullptr));
  }
  void Symbol(const char* text) { std::strcpy(ToolState.CurrentAtomText, text); }
  WNDCLASSA info_class_ = {};
  InfoLineHooks installed_ = {};
  HWND info_ = nullptr;   // the info line, with its panes
};

TEST_F(ToolPrompts, DrawingABondShowsItsPromptsInTheInfoLine) {
  if (!GetClassInfoA(GetModuleHandleA(nullptr), "QorvantaInfoWClass", &info_class_)) {
    ASSERT_TRUE(InfoLineRegisterClasses(GetModuleHandleA(nullptr)));
  }
  info_ = CreateWindowA("QorvantaInfoWClass", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 640, 30, Main, nullptr,
                        GetModuleHandleA(nullptr), nullptr);
  ASSERT_TRUE(info_);
  ErrorFlags = 0;
  InfoMessageCurrent = InfoMessagePrevious = 0;
  struct Step { const char* what; int id; const char* text; } steps[] = {
      {"idle, no symbol", PromptIdleBond, "LM: Neues C-Atom setzen (ohne Symbol), oder Startpunkt von neuer Bindung wählen"},
      {"rubber bond", PromptRubberBond, "LM: Neues Atom setzen, LM: ziehen und loslassen, oder RM: um neue Bindung zu zeichnen"},
      {"idle with a symbol", PromptIdleAtom, "LM: Neues Atom setzen"},
      {"ring, no symbol", PromptIdleRing, "Beim Zeichnen einer Bindung wird ein Polygon eingefügt"},
      {"ring with a symbol", PromptIdleRingAtom, "Neues Atom setzen"},
      {"rubber ring bond", PromptRubberRing, "Beim Zeichnen einer Bindung wird ein Polygon eingefügt"},
  };
  auto shown = [&](const Step& s) {
    EXPECT_EQ(s.id, InfoMessageCurrent) << s.what;
    char text[100];
    ASSERT_NE(nullptr, StringLoadHelp(s.id, text)) << s.what;
    EXPECT_STREQ(s.text, text) << s.what;
    EXPECT_EQ(s.id < 240 ? 7 : 14, HelpContext) << s.what;
    // The pane carries the text: it is no longer plain grey.
    const std::vector<COLORREF> pane = PaneShown(InfoPanes[InfoPaneMessage], false);
    EXPECT_LT(std::count(pane.begin(), pane.end(), RGB(192, 192, 192)), (std::ptrdiff_t)pane.size()) << s.what;
  };
  Move(P(30), P(30));
  shown(steps[0]);
  Press(25, 25);
  Move(P(40), P(25), MK_LBUTTON);
  shown(steps[1]);
  Release(40, 25);
  Symbol("O");
  Move(P(60), P(60));
  shown(steps[2]);
  Symbol("");
  ToolState.RingSize = 6;
  Move(P(62), P(60));
  shown(steps[3]);
  Symbol("N");
  Move(P(64), P(60));
  shown(steps[4]);
  Press(64, 60);
  Move(P(70), P(60), MK_LBUTTON);
  shown(steps[5]);
  EXPECT_EQ(0u, ErrorFlags & ErrorString) << "every prompt the tool asks for is in the string table";
}


}  // namespace
