// Strings, waits, dialog placement, the flashing error line and the overwrite question.
#include "installer/install_dialog.h"
#include "installer/install_helpers.h"
#include "installer/install_ids.h"
#include "installer/install_seams.h"
#include "tests/installer/install_fakes.h"
#include "tests/support/dib.h"
#include <cstring>

namespace {

// Exercises the installer's helpers for strings, waiting, window placement, the error line and the
// overwrite dialog on real windows, while InstallTest puts a fake clock and a beep counter behind
// the hooks. Borderless STATIC popups serve as owners and as windows to be placed, because their
// outer rectangle is exactly the one asked for. Results are read back from the windows, from
// InstallFake and from InstallRun. The expected positions presume a screen of 1024 by 768 pixels,
// and each test destroys the windows it makes.
HWND PlainWindow(int x, int y, int w, int h) {
  return CreateWindowA("STATIC", "", WS_POPUP, x, y, w, h, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

RECT Rect(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return r;
}

INT_PTR CALLBACK QuietProc(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG; }

}  // namespace

using HelpersTest = InstallTest;

TEST_F(HelpersTest, TextLoadGivesTheStringCutTo98CharactersOrNothing) {
  char buf[kTextLoadSize + 8];
  memset(buf, 'X', sizeof buf);
  ASSERT_EQ(TextLoad(9001, buf), buf);
  EXPECT_EQ(strlen(buf), 98u);
  EXPECT_EQ(std::string(buf).substr(90), "ABCDEFGH");
  EXPECT_EQ(buf[kTextLoadSize], 'X') << "nothing written past the 99 bytes";
  EXPECT_STREQ(TextLoad(100, buf), "Qorvanta");
  // A missing string gives null and also empties the buffer, so no earlier text is left in it.
  EXPECT_EQ(TextLoad(7777, buf), nullptr);
  EXPECT_STREQ(buf, "");
}

TEST_F(HelpersTest, TheStringsReadAsTheInstallerShowsThem) {
  char buf[kTextLoadSize];
  // A hex escape takes in every hex digit that follows. It ends here because "h" is none; before a
  // letter from a to f the literal would have to be split.
  EXPECT_STREQ(TextLoad(kStrAborted, buf), "Die Installation wurde abgebrochen!\n  Qorvanta ist u.U. nicht ausf\xFChrbar!");
  EXPECT_STREQ(TextLoad(kStrMemory, buf), "Fehler bei \"memory allocation\"");
  EXPECT_STREQ(TextLoad(kStrWrongDisk, buf), "FALSCHE DISKETTE ! ");
  EXPECT_STREQ(TextLoad(kStrBadDirectory, buf), "Ung\xFCltiges Verzeichnis");
}

TEST_F(HelpersTest, WaitMillisecondsWaitsOnTheTickCountAcrossItsWrap) {
  // The clock starts 16 ticks before its wrap and moves on by 7 at each read. An end time of start
  // + 100 would wrap to 84, below the first reading, so the wait has to compare the unsigned
  // difference from the start.
  InstallFake.Ticks = 0xFFFFFFF0u;
  InstallFake.AutoTick = 7;
  WaitMilliseconds(100);
  DWORD waited = InstallFake.Ticks - 0xFFFFFFF0u;
  EXPECT_GE(waited, 100u);
  EXPECT_LE(waited, 100u + 14u);
}

// The first letter places the window across, the second down. Z centres it on the reference, M on
// the screen, + in second place puts it 20 pixels below the reference's top, and the other letters
// here take the reference's left or top edge. For a 200 by 100 window, ZZ on {100, 100, 500, 400}
// gives 100 + (400 - 200) / 2 = 200 across and 100 + (300 - 100) / 2 = 200 down.
TEST_F(HelpersTest, WindowPlaceByCode) {
  struct Case {
    const char* Code;
    RECT Reference;
    int X, Y;
    const char* CodeAfter;
  } cases[] = {
      {"ZZ", {100, 100, 500, 400}, 200, 200, "ZZ"},
      {"MM", {100, 100, 500, 400}, (1024 - 200) / 2, (768 - 100) / 2, "MM"},
      {"Z+", {100, 100, 500, 400}, 200, 120, "Z+"},
      {"XY", {100, 100, 500, 400}, 100, 100, "XY"},
      {"+Z", {100, 100, 500, 400}, 100, 200, "+Z"},
      // An empty reference: its letters become M.
      {"ZZ", {300, 300, 300, 300}, (1024 - 200) / 2, (768 - 100) / 2, "MM"},
      {"Z+", {300, 300, 700, 300}, 400, (768 - 100) / 2, "ZM"},
      // Clamped at the right and bottom screen edges, not at the left and top ones.
      {"ZZ", {900, 700, 1000, 760}, 1024 - 200, 768 - 100, "ZZ"},
      {"XX", {-300, -300, -100, -200}, -300, -300, "XX"},
      {"ZZ", {-1000, -1000, -600, -700}, -1000 + 100, -1000 + 100, "ZZ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Code);
    HWND ref = PlainWindow(c.Reference.left, c.Reference.top, c.Reference.right - c.Reference.left,
                           c.Reference.bottom - c.Reference.top);
    HWND w = PlainWindow(5, 5, 200, 100);
    InstallPlacement p = {1, 0, 0, 0, 0};
    // A writable copy, since WindowPlace changes letters in place when the reference is empty
    // along their axis.
    char code[3];
    strcpy(code, c.Code);
    WindowPlace(w, &p, ref, code);
    RECT r = Rect(w);
    EXPECT_EQ(r.left, c.X);
    EXPECT_EQ(r.top, c.Y);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 100);
    EXPECT_STREQ(code, c.CodeAfter);
    DestroyWindow(w);
    DestroyWindow(ref);
  }
}

TEST_F(HelpersTest, WindowPlaceKeepsTheSizeOfTheFirstUse) {
  HWND ref = PlainWindow(0, 0, 600, 400);
  HWND w = PlainWindow(10, 20, 200, 100);
  InstallPlacement p = {1, 0, 0, 0, 0};
  char code[3] = "ZZ";
  WindowPlace(w, &p, ref, code);
  EXPECT_EQ(p.FirstUse, 0u);
  EXPECT_EQ(p.Left, 10);
  EXPECT_EQ(p.Top, 20);
  EXPECT_EQ(p.Right, 210);
  EXPECT_EQ(p.Bottom, 120);
  // Shrinks the window between the two calls. The second one must take the size from the stored
  // rectangle, which gives (600 - 200) / 2 = 200 across; the current width of 50 would give 275.
  MoveWindow(w, 0, 0, 50, 30, FALSE);
  WindowPlace(w, &p, ref, code);
  RECT r = Rect(w);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(r.bottom - r.top, 100);
  EXPECT_EQ(r.left, 200);
  EXPECT_EQ(r.top, 150);
  DestroyWindow(w);
  DestroyWindow(ref);
}

namespace {
std::vector<std::string> StatusTexts;
WNDPROC StatusProc = nullptr;
LRESULT CALLBACK StatusSpy(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  // The text is copied because its pointer is only good while the message is handled.
  if (m == WM_SETTEXT) StatusTexts.push_back((const char*)lp);
  return CallWindowProcA(StatusProc, w, m, wp, lp);
}
}  // namespace

TEST_F(HelpersTest, ErrorLineFlashBlinksFiveTimesAndLeavesTheErrorShown) {
  HWND d = CreateDialogParamA(GetModuleHandleA(nullptr), "INSTALL", nullptr, QuietProc, 0);
  ASSERT_NE(d, nullptr);
  // The dialog has to be visible, as the icon's pixels are copied from its window further down.
  ShowWindow(d, SW_SHOW);
  HWND status = GetDlgItem(d, kIdStatusLine);
  StatusTexts.clear();
  StatusProc = (WNDPROC)SetWindowLongPtrA(status, GWLP_WNDPROC, (LONG_PTR)StatusSpy);
  InstallRun.ErrorShown = 0;
  DWORD before = InstallFake.Ticks;
  ErrorLineFlash(d, kStrWrongDisk);
  DWORD waited = InstallFake.Ticks - before;

  std::vector<std::string> expected = {"FALSCHE DISKETTE ! "};
  for (int i = 0; i < 5; ++i) {
    expected.push_back(" ");
    expected.push_back("FALSCHE DISKETTE ! ");
  }
  EXPECT_EQ(StatusTexts, expected);
  char text[64];
  GetWindowTextA(status, text, sizeof text);
  EXPECT_STREQ(text, "FALSCHE DISKETTE ! ");
  EXPECT_EQ(InstallFake.MessageBeeps, 1);
  EXPECT_EQ(InstallRun.ErrorShown, 1);
  // Each blink waits 130 and then 320 ticks, 2250 in all for the five; the 40 allowed on top cover
  // the ticks that the clock reads themselves add.
  EXPECT_GE(waited, 5u * (130 + 320));
  EXPECT_LE(waited, 5u * (130 + 320) + 40);

  // The status icon shows the exclamation icon on light grey.
  HWND icon = GetDlgItem(d, kIdStatusIcon);
  RECT r;
  GetClientRect(icon, &r);
  TestDib shown(r.right, r.bottom), expect(r.right, r.bottom);
  HDC dc = GetDC(icon);
  BitBlt(shown.Dc, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
  ReleaseDC(icon, dc);
  FillRect(expect.Dc, &r, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
  DrawIcon(expect.Dc, 0, 0, LoadIconA(nullptr, (LPCSTR)IDI_EXCLAMATION));
  EXPECT_EQ(shown.Differing(expect), 0);
  // Without this count, two plain grey squares would pass the comparison as well.
  EXPECT_GT(expect.CountNot(RGB(192, 192, 192)), 50) << "the icon draws something";
  DestroyWindow(d);
}

TEST_F(HelpersTest, OverwriteEndsWithItsButtonsOnlyAndShowsThePath) {
  for (int button = kIdOverwriteThis; button <= kIdOverwriteCancel; ++button) {
    SCOPED_TRACE(button);
    HWND owner = PlainWindow(100, 100, 600, 400);
    ShowWindow(owner, SW_SHOW);
    // Marks the placement as unused, so that each round measures the dialog afresh and does not
    // take over the rectangle of the round before.
    OverwritePlacement = {1, 0, 0, 0, 0};
    std::string path_shown;
    RECT placed = {};
    // A timer tick runs at most one step, and timer messages come after posted ones. The three
    // closing attempts of the first step are therefore handled before the second step presses the
    // button; had one of them ended the dialog, the result would not be the button's.
    DialogStepsSet({
        [&](HWND d) {
          char t[256] = "";
          GetDlgItemTextA(d, kIdOverwritePath, t, sizeof t);
          path_shown = t;
          GetWindowRect(d, &placed);
          // Escape and a close request do nothing.
          PostMessageA(GetDlgItem(d, kIdOverwriteThis), WM_KEYDOWN, VK_ESCAPE, 0);
          PostMessageA(d, WM_CLOSE, 0, 0);
          PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
          return true;
        },
        [&](HWND d) {
          EXPECT_TRUE(IsWindowVisible(d));
          PostMessageA(d, WM_COMMAND, button, 0);
          return true;
        },
    });
    INT_PTR r = InstallDialogRun("OVERWRITE", owner, OverwriteDlgProc, (LPARAM) "c:\\programme\\qorvanta\\qorvanta.exe");
    EXPECT_EQ(r, button - 816);
    EXPECT_EQ(path_shown, "c:\\programme\\qorvanta\\qorvanta.exe");
    // Centred horizontally on the owner, 20 pixels below its top.
    int w = placed.right - placed.left;
    EXPECT_EQ(placed.left, 100 + (600 - w) / 2);
    EXPECT_EQ(placed.top, 120);
    DestroyWindow(owner);
  }
}
