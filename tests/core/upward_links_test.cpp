// The info line and the shortcut buttons as the layers below the shell reach them: with nothing
// installed a signal still sounds its tone and everything else does nothing.
#include <gtest/gtest.h>
#include "core/messages.h"
#include "core/own_button_ids.h"
#include "tests/support/ui_fakes.h"

class UpwardLinks : public UiTest {};

TEST_F(UpwardLinks, WithoutTheShellSignalsSoundTheirTonesAndTheRestIsQuiet) {
  const InfoLineHooks info = InfoLineLinks;
  const OwnButtonHooks buttons = OwnButtonLinks;
  InfoLineLinks = {};
  OwnButtonLinks = {};
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
  const int32_t help_context = HelpContext;
  const uint32_t error_flags = ErrorFlags;
  for (int kind : {0, 1, 1, 2, 9}) InfoLineSignal(kind);
  const float point[3] = {1, 2, 3};
  InfoLineSignalOnceClear();
  InfoLineCount(5);
  InfoLineCoords(point, nullptr);
  InfoLineValue(2.5f, "mm", "%.2f %s", 1);
  InfoLineMessage(60);
  ShortcutClick(ShortcutPointMove);
  ShortcutRelease(ShortcutPointMove);
  ShortcutPress(ShortcutPointMove, 1);
  RingRelease(2);
  TemplateToolShow(1);
  ToolPaletteEnableLink();
  InfoLineLinks = info;
  OwnButtonLinks = buttons;
  // The tones and nothing else: no further beep, box, dialog or help call, no message posted,
  // neither the help context nor the error memory touched.
  const std::vector<std::pair<DWORD, DWORD>> tones = {{500, 3}, {1776, 16}, {1776, 16}, {2368, 20}, {100, 50}};
  EXPECT_EQ(tones, UiFake.Beeps);
  EXPECT_EQ(0, UiFake.MessageBeeps);
  EXPECT_TRUE(UiFake.Boxes.empty());
  EXPECT_TRUE(UiFake.Dialogs.empty());
  EXPECT_TRUE(UiFake.HelpCalls.empty());
  int posted = 0;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) posted += msg.message != WM_TIMER;
  EXPECT_EQ(0, posted);
  EXPECT_EQ(help_context, HelpContext);
  EXPECT_EQ(error_flags, ErrorFlags);
}

TEST(OwnButtonIdsTest, GroupAndIndexFromTheId) {
  EXPECT_EQ(1034, OwnButtonId(ButtonGroupShortcut, ShortcutBondAlign));
  EXPECT_EQ(ButtonGroupShortcut, OwnButtonGroupOf(1034));
  EXPECT_EQ(34, OwnButtonIndexOf(1034));
  EXPECT_EQ(ButtonGroupArrow, OwnButtonGroupOf(732));
  EXPECT_EQ(32, OwnButtonIndexOf(732));
  EXPECT_EQ(ButtonGroupTemplate, OwnButtonGroupOf(1200));
  EXPECT_EQ(ButtonGroupSwitch, OwnButtonGroupOf(101));
}
