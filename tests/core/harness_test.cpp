// The seams every GUI test relies on: answered boxes, the keyboard and clock doubles, pixels
// read back from a memory DIB section, and the small disk of the tests of a full disk.
#include <gtest/gtest.h>
#include "core/seams.h"
#include "tests/support/dib.h"
#include "tests/support/small_disk.h"
#include "tests/support/ui_fakes.h"

class Harness : public UiTest {};

TEST_F(Harness, BoxesAreRecordedAndAnswered) {
  UiFake.Answers = {IDCANCEL};
  EXPECT_EQ(IDCANCEL, BoxRun(nullptr, "Text", "Titel", MB_YESNOCANCEL));
  EXPECT_EQ(IDNO, BoxRun(nullptr, "Frage", nullptr, MB_YESNO));   // unanswered questions say No
  EXPECT_EQ(IDOK, BoxRun(nullptr, "Fehler", "Titel", MB_OK));
  ASSERT_EQ(3u, UiFake.Boxes.size());
  EXPECT_EQ("(null)", UiFake.Boxes[1].Caption);
  UiFake.DialogResults = {IDOK};
  EXPECT_EQ(IDOK, DialogRun("TEXTEDIT", nullptr, nullptr, 0));
  EXPECT_EQ(IDCANCEL, DialogRun(MAKEINTRESOURCEA(7), nullptr, nullptr, 0));
  EXPECT_EQ((std::vector<std::string>{"TEXTEDIT", "#7"}), UiFake.Dialogs);
}

TEST_F(Harness, KeysClockAndSoundAreDoubles) {
  EXPECT_EQ(0, KeyStateAsync(VK_SHIFT));
  UiFakeKey(VK_SHIFT, true);
  EXPECT_TRUE(KeyStateAsync(VK_SHIFT) & 0x8000);
  DWORD t = ClockTicks();
  ClockSleep(400);
  EXPECT_EQ(t + 400, ClockTicks());
  SoundBeep(440, 100);
  SoundMessageBeep(0);
  EXPECT_EQ(1u, UiFake.Beeps.size());
  EXPECT_EQ(1, UiFake.MessageBeeps);
  EXPECT_TRUE(HelpRun(nullptr, "QORVANTA.HLP", HELP_CONTEXT, 77));
  ASSERT_EQ(1u, UiFake.HelpCalls.size());
  EXPECT_EQ(77u, UiFake.HelpCalls[0].second);
}

TEST_F(Harness, DibPixelsAndXorAreExact) {
  TestDib dib(40, 30);
  EXPECT_EQ(0, dib.CountNot(RGB(255, 255, 255)));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(dib.Dc, pen);
  MoveToEx(dib.Dc, 5, 10, nullptr);
  LineTo(dib.Dc, 25, 10);
  EXPECT_EQ(RGB(255, 0, 0), dib.Pixel(5, 10));
  EXPECT_EQ(RGB(255, 0, 0), dib.Pixel(24, 10));
  EXPECT_EQ(RGB(255, 255, 255), dib.Pixel(25, 10));   // the end pixel is not drawn
  EXPECT_EQ(20, dib.CountNot(RGB(255, 255, 255)));
  // An XOR line drawn twice leaves the picture as it was.
  SetROP2(dib.Dc, R2_XORPEN);
  for (int i = 0; i < 2; ++i) {
    MoveToEx(dib.Dc, 0, 0, nullptr);
    LineTo(dib.Dc, 39, 29);
  }
  EXPECT_EQ(20, dib.CountNot(RGB(255, 255, 255)));
  SelectObject(dib.Dc, old);
  DeleteObject(pen);
  EXPECT_TRUE(dib.SaveBmp(ArtefactPath("harness_line.bmp")));
}

// The tests of a full disk fill only the run's own small disk: a drive that is another file system
// (C:, a folder of the main disk, as S: is where its mount failed) gets no folder of the test's,
// and so no filler; drive S: of the run is taken.
TEST(SmallDiskCheck, OnlyTheRunsOwnSmallDiskIsTaken) {
  EXPECT_FALSE(SmallDisk::Ours("C:\\"));
  {
    SmallDisk elsewhere("C:\\");
    EXPECT_FALSE(elsewhere.Ready());
    EXPECT_EQ(GetFileAttributesA(elsewhere.Path().c_str()), INVALID_FILE_ATTRIBUTES) << elsewhere.Path();
  }
  SmallDisk disk;
  SMALL_DISK_REQUIRED(disk);
  EXPECT_TRUE(SmallDisk::Ours());
  EXPECT_NE(GetFileAttributesA(disk.Path().c_str()), INVALID_FILE_ATTRIBUTES);
}
