// Captions with the document name, the build date text, the named cursors and the cursor switch.
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>
#include "core/app_state.h"
#include "shell/caption.h"
#include "core/cursors.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/string_ids.h"
#include "tests/shell/shell_fixture.h"

namespace {

// Checks captions and cursors by calling the shell code and reading the outcome back from Windows.
// The caption tests set the global browsing state, call CaptionSet on a window made for each test
// and compare its title. The cursor tests load the named cursors from a module and follow
// DefaultCursor and CanvasCursor, which are globals too. Both fixtures therefore restore shared
// state before the base class tears down. The last test needs no window and only checks
// coordinates.
class Caption : public ShellTest {
 protected:
  HWND Window = nullptr;
  void SetUp() override {
    ShellTest::SetUp();
    Window = TestWindowCreate(0, 0, 300, 100, nullptr, WS_OVERLAPPEDWINDOW);
  }
  void TearDown() override {
    DestroyWindow(Window);
    BrowsingMode = 0;
    BrowsedFileName[0] = 0;
    ShellTest::TearDown();
  }
  // The 400 bytes exceed the 255 characters the long-name test expects, so a cut comes from
  // CaptionSet and not from this read.
  std::string Shown() {
    char text[400];
    GetWindowTextA(Window, text, sizeof text);
    return text;
  }
};

TEST_F(Caption, MainCaptionNamesTheDrawingOrTheBrowsedFile) {
  struct Row {
    int Id;
    const char* Name;
    uint16_t Browsing;
    const char* Browsed;
    const char* Expected;
  } rows[] = {
      {MainCaptionStringId, "", 0, "", "Qorvanta 3.0f    <unbenannt>"},
      {MainCaptionStringId, nullptr, 0, "", "Qorvanta 3.0f    <unbenannt>"},
      {MainCaptionStringId, "C:\\CHEM\\BENZOL.QVZ", 0, "", "Qorvanta 3.0f    C:\\CHEM\\BENZOL.QVZ"},
      {MainCaptionStringId, "X", 1, "RINGE.QVZ", "Qorvanta 3.0f     Template: RINGE.QVZ"},
      {MainCaptionStringId, " ", 0, "", "Qorvanta 3.0f     "},              // the about box's line
      {909, "a.sub", 0, "", "Eingabefehler  a.sub"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Expected);
    // CaptionSet takes the browsing state from these globals, so they are set first. With
    // BrowsingMode 1 the browsed name replaces the one passed in: "X" does not show.
    BrowsingMode = row.Browsing;
    strcpy(BrowsedFileName, row.Browsed);
    CaptionSet(Window, row.Id, row.Name);
    EXPECT_EQ(row.Expected, Shown());
  }
  EXPECT_EQ(ErrorString, ErrorFlags);   // the empty entry 1004 is noted as missing
}

TEST_F(Caption, LongNamesAreCutToTheScratchBuffer) {
  std::string name(400, 'N');
  CaptionSet(Window, MainCaptionStringId, name.c_str());
  // The fixed part "Qorvanta 3.0f    " takes 17 characters, which leaves room for 238 of the 400
  // letters.
  EXPECT_EQ(255u, Shown().size());
}

TEST_F(Caption, TestModeAppendsTheBuildDate) {
  BetaTestMode = 1;
  CaptionSet(Window, MainCaptionStringId, "X");
  char date[64] = "";
  BuildDateText(date, sizeof date);
  EXPECT_EQ(std::string("Qorvanta 3.0f    X          ") + date, Shown());
  // Nine characters of date, two blanks, five of time and the five of " 3.0f" make 21, so the
  // version starts at 16.
  EXPECT_EQ(21u, strlen(date));
  EXPECT_STREQ(" 3.0f", date + 16);
}

TEST_F(Caption, BuildDateTextTakesDayMonthYearAndTime) {
  struct Row {
    const char* Stamp;
    const char* Text;
  } rows[] = {
      {"Mon Jan 24 16:11:44 2000", "24 Jan 00  16:11 3.0f"},
      {"Tue Feb  4 09:05:00 2025", " 4 Feb 25  09:05 3.0f"},
  };
  for (const Row& row : rows) {
    // The text is appended to what the buffer holds, as the "> " shows, so a caller must pass a
    // terminated string.
    char text[64] = "> ";
    BuildDateTextFrom(row.Stamp, text, sizeof text);
    EXPECT_EQ(std::string("> ") + row.Text, text);
  }
  // Eight bytes hold seven characters and the terminator, which ends the text after "24 Jan ".
  char small[8] = "";
  BuildDateTextFrom(rows[0].Stamp, small, sizeof small);
  EXPECT_STREQ("24 Jan ", small);
}

class Cursors : public ShellTest {
 protected:
  // A test may have tried another module or moved DefaultCursor and CanvasCursor, so the program's
  // own cursors are loaded again.
  void TearDown() override {
    CursorsLoad(ResourceInstance());
    ShellTest::TearDown();
  }
};

TEST_F(Cursors, AllTwentyFourAreTheProgramsOwn) {
  ASSERT_TRUE(CursorsLoad(ResourceInstance()));
  std::set<HCURSOR> distinct;
  for (const NamedCursor& cursor : NamedCursors) {
    SCOPED_TRACE(cursor.Name);
    ASSERT_TRUE(*cursor.Handle);
    distinct.insert(*cursor.Handle);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(*cursor.Handle, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_LT(info.xHotspot, 32u);
    EXPECT_LT(info.yHotspot, 32u);
    BITMAP mask = {};
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    // Only the width is checked, because a monochrome cursor keeps two masks one above the other
    // in a bitmap of double height.
    EXPECT_EQ(32, mask.bmWidth);
    // GetIconInfo creates these bitmaps for the caller, who must delete them; a monochrome cursor
    // has no colour bitmap.
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
  }
  EXPECT_EQ((size_t)NamedCursorCount, distinct.size());
  EXPECT_EQ(StandardCursor, DefaultCursor);
  EXPECT_EQ(StandardCursor, CanvasCursor);
  EXPECT_TRUE(UiFake.Boxes.empty());
}

TEST_F(Cursors, MissingCursorsEndStartUpWithOneReport) {
  // kernel32 is loaded in the process anyway and has none of the named cursors. GetModuleHandle
  // adds no reference, so nothing is released.
  HINSTANCE without = GetModuleHandleA("kernel32.dll");
  EXPECT_FALSE(CursorsLoad(without));
  EXPECT_FALSE(CursorsLoad(without));
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Fehler beim Laden einer Cursordatei", UiFake.Boxes[0].Text);
  EXPECT_EQ(ErrorCursor, ErrorFlags);
}

TEST_F(Cursors, SwitchRecordsTheCanvasCursorAndHandsBackTheOldOne) {
  ASSERT_TRUE(CursorsLoad(ResourceInstance()));
  SetCursor(StandardCursor);
  struct Step {
    HCURSOR* Request;      // null = 0, the default cursor
    HCURSOR* Default;      // DefaultCursor before the call
    HCURSOR* Returned;
    HCURSOR* Showing;      // the platform cursor after the call
    HCURSOR* Canvas;
  } steps[] = {
      {&WaitCursor, &StandardCursor, &StandardCursor, &StandardCursor, &WaitCursor},   // shows on the next move
      {&WaitCursor, &StandardCursor, &StandardCursor, &WaitCursor, &WaitCursor},       // again: at once
      {&StandardCursor, &StandardCursor, &StandardCursor, &WaitCursor, &StandardCursor},
      {nullptr, &LupenCursor, &StandardCursor, &LupenCursor, &LupenCursor},            // 0: default at once
      {&DeleteCursor, &LupenCursor, &LupenCursor, &LupenCursor, &DeleteCursor},
  };
  // The steps build on each other, as CanvasCursor and the showing cursor carry over. Steps 2 and
  // 3 return StandardCursor although WaitCursor was recorded before them, so the result is not
  // simply the last CanvasCursor.
  for (size_t k = 0; k < sizeof steps / sizeof steps[0]; ++k) {
    SCOPED_TRACE(k);
    const Step& step = steps[k];
    DefaultCursor = *step.Default;
    EXPECT_EQ(*step.Returned, CursorSwitch(step.Request ? *step.Request : nullptr));
    EXPECT_EQ(*step.Showing, GetCursor());
    EXPECT_EQ(*step.Canvas, CanvasCursor);
  }
}

}  // namespace

namespace {

TEST(BusyLetters, LineUpFromTheRightOfTheMenuBar) {
  const RECT frame = {0, 0, 1024, 682};
  const int y = GetSystemMetrics(SM_CYCAPTION) + 4;
  struct Row {
    int N, X;
  } rows[] = {{1, 1003}, {3, 971}, {-3, 971}, {8, 891}};
  // Letter 1 sits 21 pixels from the right edge (1024 - 21 = 1003) and each further one 16 more to
  // the left: 3 gives 1003 - 32 = 971. The sign of N does not matter.
  for (const Row& row : rows) {
    POINT at = BusyLetterPosition(row.N, frame);
    EXPECT_EQ(row.X, at.x) << row.N;
    EXPECT_EQ(y, at.y);
  }
}

}  // namespace
