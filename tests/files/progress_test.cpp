// Progress count and the S key that aborts long operations.
#include <gtest/gtest.h>
#include "files/progress.h"
#include "model/parameter_sets.h"
#include "tests/support/ui_fakes.h"

class ProgressAndAbort : public UiTest {};

TEST_F(ProgressAndAbort, CountShownEveryHundredSteps) {
  // Zeroes Steps and Total, as the end of the test checks, so counts left by earlier code cannot
  // shift the hundreds.
  ProgressStep(0);
  int displays = 0;
  for (int i = 1; i <= 250; ++i) {
    ProgressStep(1);
    // Steps falls back to 0 at each hundredth step while Total runs on, so 250 steps give two
    // displays.
    if (Progress.Steps == 0) {
      ++displays;
      EXPECT_TRUE(i == 100 || i == 200) << i;
    }
  }
  EXPECT_EQ(2, displays);
  EXPECT_EQ(250, Progress.Total);
  // The argument 2 still counts as one step: 250 becomes 251.
  ProgressStep(2);
  EXPECT_EQ(251, Progress.Total);
  ProgressStep(0);
  EXPECT_EQ(0, Progress.Total);
  EXPECT_EQ(0, Progress.Steps);
}

TEST_F(ProgressAndAbort, HeldOrWaitingSKeyAborts) {
  MSG drain;
  // Key messages left in the thread's queue could pass for a waiting S.
  while (PeekMessageA(&drain, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {}
  SystemParameters.Beep = 1;
  EXPECT_EQ(0, FUserAbort());
  UiFakeKey('S', true);
  EXPECT_EQ(1, FUserAbort());
  EXPECT_TRUE(UiFake.Beeps.empty());   // a held key aborts silently
  UiFakeKey('S', false);

  PostMessageA(nullptr, WM_KEYDOWN, 'T', 0);
  EXPECT_EQ(0, FUserAbort());
  // Takes the T out, so that the S posted next is the only key waiting.
  while (PeekMessageA(&drain, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {}

  PostMessageA(nullptr, WM_KEYDOWN, 'S', 0);
  EXPECT_EQ(1, FUserAbort());
  ASSERT_EQ(1u, UiFake.Beeps.size());
  EXPECT_EQ(500u, UiFake.Beeps[0].first);
  // The key stays in the queue for the program to handle later.
  MSG waiting;
  ASSERT_TRUE(PeekMessageA(&waiting, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ((UINT)WM_KEYDOWN, waiting.message);
  EXPECT_EQ((WPARAM)'S', waiting.wParam);
}
