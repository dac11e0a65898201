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
  for (int kind : {0, 1, 1, 2, 9}) InfoLineSignal(kind);
  const std::vector<std::pair<DWORD, DWORD>> tones = {{500, 3}, {1776, 16}, {1776, 16}, {2368, 20}, {100, 50}};
  EXPECT_EQ(tones, UiFake.Beeps);
  const float point[3] = {1, 2, 3};
  InfoLineSignalOnceClear();
  InfoLineCount(5);
  InfoLineCoords(point, nullptr);
  InfoLineMessage(60);
  ShortcutClick(ShortcutPointMove);
  ShortcutRelease(ShortcutPointMove);
  ToolPaletteEnableLink();
  InfoLineLinks = info;
  OwnButtonLinks = buttons;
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
