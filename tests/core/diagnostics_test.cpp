// The delay and the single step of test mode, on the fake clock and keyboard.
#include <gtest/gtest.h>
#include <functional>
#include "core/app_state.h"
#include "core/diagnostics.h"
#include "core/seams.h"
#include "tests/support/ui_fakes.h"

namespace {

class DiagnosticsTest : public UiTest {
 protected:
  void TearDown() override {
    // BetaTestMode outlives a test, so it is cleared here even when a test ends before its own
    // reset.
    BetaTestMode = 0;
    UiTest::TearDown();
  }
};

TEST_F(DiagnosticsTest, DelayReturnsAtOnceWithCtrlUnlessTheCountIsNegative) {
  UiFakeKey(VK_CONTROL, true);
  DWORD start = UiFake.Ticks;
  DelayMs(40);
  EXPECT_EQ(start, UiFake.Ticks);
  // Ctrl is still down here: the sign alone makes the call wait, for the magnitude of the count.
  // The two ticks above 40 leave room for the step of the wait.
  DelayMs(-40);
  EXPECT_GE(UiFake.Ticks - start, 40u);
  EXPECT_LE(UiFake.Ticks - start, 42u);
  UiFakeKey(VK_CONTROL, false);
  start = UiFake.Ticks;
  DelayMs(40);
  EXPECT_GE(UiFake.Ticks - start, 40u);
}

// Keys that follow the fake clock: each entry holds from its tick on.
struct KeyStep {
  DWORD From;
  bool Insert, Delete;
};
// Kept outside the test because the key hook is a plain function and can capture nothing.
std::vector<KeyStep> Timeline;
DWORD Start = 0;
SHORT TimelineKey(int vk) {
  bool insert = false, del = false;
  // The last entry reached wins, so entries must stand in ascending order of From. In the first
  // case, tick 120 has passed 0, 30 and 100, and Insert reads as down.
  for (const KeyStep& s : Timeline)
    if (UiFake.Ticks - Start >= s.From) insert = s.Insert, del = s.Delete;
  if (vk == VK_INSERT) return insert ? (SHORT)0x8000 : 0;
  if (vk == VK_DELETE) return del ? (SHORT)0x8000 : 0;
  // Other keys, Ctrl among them, still come from the fake keyboard.
  return UiFake.Keys[vk & 0xFF];
}

TEST_F(DiagnosticsTest, KeyWaitTellsInsertFromDeleteAndIsSilentOutsideTestMode) {
  UiLinks.KeyState = TimelineKey;
  struct Case {
    std::vector<KeyStep> Keys;
    int Result;
  } cases[] = {
      {{{0, true, false}, {30, false, false}, {100, true, false}, {150, false, false}}, 1},
      {{{0, false, false}, {50, true, true}, {90, false, false}}, 0},   // both together: Delete
      {{{0, false, false}, {50, false, true}, {90, false, false}}, 0},
  };
  BetaTestMode = 1;
  for (const Case& c : cases) {
    Timeline = c.Keys;
    Start = UiFake.Ticks;
    EXPECT_EQ(c.Result, DebugKeyWait(0));
    EXPECT_GE(UiFake.Ticks - Start, c.Keys.back().From) << "waited until both keys were up";
  }
  // Delete held throughout would give 0, so a 1 below cannot come from the keys.
  Timeline = {{0, false, true}};
  Start = UiFake.Ticks;
  UiFakeKey(VK_CONTROL, true);
  EXPECT_EQ(1, DebugKeyWait(0)) << "Ctrl skips the step";
  UiFakeKey(VK_CONTROL, false);
  BetaTestMode = 0;
  EXPECT_EQ(1, DebugKeyWait(0));
  // Start was taken before the Ctrl call, so this covers both calls.
  EXPECT_EQ(Start, UiFake.Ticks) << "no waiting outside test mode";
}

TEST_F(DiagnosticsTest, ScreenTextsKeepTheirLineOnlyInTestMode) {
  DebugTextLine = 0;
  DebugTextOut("aus", 40);
  EXPECT_EQ(0, DebugTextLine) << "silent outside test mode";
  BetaTestMode = 1;
  DebugTextOut("an", 40);
  EXPECT_EQ(40, DebugTextLine);
  DebugTextOut("weiter", -1);
  // 40 plus a line step of 14.
  EXPECT_EQ(54, DebugTextLine) << "a negative y moves one line down under a separator";
  DebugNumberShow(17);
  DebugTextLine = 0;
}

}  // namespace
