// The progress box and its cylinder, the abort procedure, label quoting, and the drawing printed
// on the test printer's port and read back with Ghostscript.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "core/message_ids.h"
#include "core/messages.h"
#include "files/print/print_job.h"
#include "files/print/printer_dc.h"
#include "model/parameter_sets.h"
#include "render/object_renderer.h"
#include "render/output_passes.h"
#include "tests/files/print/print_fixture.h"
#include "tests/support/dib.h"
#include "tests/support/text_fit.h"

namespace {

// Runs the progress box, the text quoting and whole print jobs, and judges them by pixels, by the
// PostScript written and by the globals left behind. The painting tests call PrintProgressPaint on
// memory bitmaps in a fixed order: step -1 first, then step 0 with the total, then the counted
// steps. The page tests make objects, set PrintParameters, run a job and measure the rendered ink
// or search the file for page and end markers. Cancelling and failing jobs show in PrintCancelled,
// PrintBox, AbortDocCalls and the recorded message boxes. These globals outlive a job, so tests
// that change them often put them back before they end.
const COLORREF Liquid = RGB(0, 0, 255);   // yellow XORed onto the white inner column

// Stands in for the cylinder's loader. White is 255,255,255, so XOR with yellow 255,255,0 leaves
// 0,0,255, the colour that Liquid counts. The bitmap is handed over to whoever called the loader.
static HBITMAP WhiteCylinder() {
  TestDib picture(25, 67, RGB(255, 255, 255));
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 25, 67);
  ReleaseDC(nullptr, screen);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, 25, 67, picture.Dc, 0, 0, SRCCOPY);
  // A bitmap can be selected into only one memory context at a time, so it is taken out here
  // before the context goes and the receiver can select it.
  SelectObject(memory, old);
  DeleteDC(memory);
  return bitmap;
}

// Counts filled rows, not pixels, by sampling one column. The 25 wide cylinder starts at x = 28 in
// the 81 wide picture and so covers 28 to 52; column 40 is its middle.
int LiquidRows(const TestDib& dib) {
  int rows = 0;
  for (int y = 0; y < dib.Height; ++y) rows += dib.Pixel(40, y) == Liquid ? 1 : 0;
  return rows;
}

using PrintBoxProgress = PrintTest;

TEST_F(PrintBoxProgress, CylinderFillsRowByRowAndThePercentFollows) {
  PrintCylinderLoad = WhiteCylinder;
  TestDib picture(81, 100), percent(80, 16);
  const RECT rect = {0, 0, 81, 100};
  // Totals 0 and 1 fill at once and show 100 %.
  for (int total : {0, 1}) {
    picture.Fill(RGB(255, 255, 255));
    // Step -1 places the cylinder centred: (81 - 25) / 2 = 28 across and (100 - 67) / 2 = 16.5,
    // cut to 16, down.
    PrintProgressPaint(picture.Dc, &rect, percent.Dc, nullptr, -1, 0);
    EXPECT_EQ(28, PrintProgressState.X0);
    EXPECT_EQ(16, PrintProgressState.Y0);
    PrintProgressPaint(picture.Dc, &rect, percent.Dc, nullptr, 0, total);
    // Wiped after the total is set, so that any mark found below was drawn by step 1 itself.
    percent.Fill(RGB(255, 255, 255));
    PrintProgressPaint(picture.Dc, &rect, percent.Dc, nullptr, 1, 0);
    EXPECT_EQ(48, LiquidRows(picture)) << total;
    EXPECT_GT(percent.CountNot(RGB(255, 255, 255)), 0);
  }
  // 200 steps: the text changes every second step, a row about every fourth; every row once.
  picture.Fill(RGB(255, 255, 255));
  PrintProgressPaint(picture.Dc, &rect, percent.Dc, nullptr, 0, 200);
  int texts = 0, rows_before = 0, row_changes = 0;
  // The percent bitmap is wiped before every step, so a mark on it means this step wrote the text
  // anew. 200 steps over 100 percent values give 2 steps a text, and over 48 rows about 4.2 steps
  // a row; rounding at the ends accounts for the tolerance of one.
  for (int k = 1; k <= 200; ++k) {
    percent.Fill(RGB(255, 255, 255));
    PrintProgressPaint(picture.Dc, &rect, percent.Dc, nullptr, k, 0);
    texts += percent.CountNot(RGB(255, 255, 255)) > 0 ? 1 : 0;
    const int rows = LiquidRows(picture);
    // Drawing with XOR undoes itself when repeated, so a row filled a second time would turn white
    // and lower the count.
    EXPECT_GE(rows, rows_before) << "a row drawn twice would vanish again";
    row_changes += rows != rows_before ? 1 : 0;
    rows_before = rows;
  }
  EXPECT_NEAR(100, texts, 1);
  EXPECT_EQ(48, rows_before);
  EXPECT_NEAR(48, row_changes, 1);
  // Steps past the total change nothing.
  percent.Fill(RGB(255, 255, 255));
  // Here all liquid pixels are counted, not just the sampled column, so a change anywhere in the
  // cylinder is noticed.
  const int before = picture.Count(Liquid);
  PrintProgressPaint(picture.Dc, &rect, percent.Dc, nullptr, 260, 0);
  EXPECT_EQ(before, picture.Count(Liquid));
  EXPECT_EQ(0, percent.CountNot(RGB(255, 255, 255)));
  // Without the bitmap: message 916 once, no picture.
  PrintCylinderLoad = []() -> HBITMAP { return nullptr; };
  // The message is held back once its bit in ErrorFlags is set. Starting from 0 lets the first
  // call report and shows that the second stays quiet; the reset below keeps the bit from
  // silencing later tests.
  ErrorFlags = 0;
  PrintProgressPaint(picture.Dc, &rect, percent.Dc, nullptr, -1, 0);
  PrintProgressPaint(picture.Dc, &rect, percent.Dc, nullptr, -1, 0);
  EXPECT_EQ(1u, UiFake.Boxes.size());
  ErrorFlags = 0;
  PrintCylinderLoad = nullptr;
}

TEST_F(PrintBoxProgress, EscapeInTheBoxCancelsAndTheAbortProcedureAnswersFalse) {
  HWND box = CreateDialogParamA(GetModuleHandleA(nullptr), "PrintDlgBox", nullptr, PrintDlgProc, 0);
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(box, PrintBox);
  EXPECT_NE(nullptr, PrintBoxPictureWindow);
  // TRUE tells GDI to go on with the job, FALSE to give it up.
  EXPECT_EQ(TRUE, PrintAbortProc(nullptr, 0));
  SetFocus(GetDlgItem(box, IDCANCEL));
  // The key is posted, not sent, so it waits in the queue until the abort procedure below handles
  // messages. The box is therefore cancelled and destroyed within that call, which answers FALSE
  // at once. If no window of the thread has the focus, the box itself gets the key.
  PostMessageA(GetFocus() ? GetFocus() : box, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(FALSE, PrintAbortProc(nullptr, 0));
  EXPECT_EQ(1, PrintCancelled);
  EXPECT_EQ(nullptr, PrintBox);
  EXPECT_FALSE(IsWindow(box));
  // Between jobs the progress does nothing.
  PrintProgress(5, 0);
  // The cancel leaves both flags set after the box is gone; they are cleared so that the next test
  // does not begin as cancelled.
  PrintCancelled = 0;
  OutputAbortFlag = 0;
}

// The box's texts show whole: the percentage in the font its control's context starts with, in
// which it is drawn, and the labels in the box's own font.
TEST_F(PrintBoxProgress, ThePercentageAndTheLabelsShowWhole) {
  HWND box = CreateDialogParamA(GetModuleHandleA(nullptr), "PrintDlgBox", nullptr, PrintDlgProc, 0);
  ASSERT_NE(nullptr, box);
  const TextFit percent = TextFitIn(GetDlgItem(box, PrintBoxPercent), "100 %", nullptr);
  EXPECT_TRUE(percent.Fits()) << percent.Extent.cx << "x" << percent.Extent.cy << " in " << percent.Client.right << "x"
                              << percent.Client.bottom;
  // The file line gets a sample name first, so the loop below measures it with a text in it.
  SetDlgItemTextA(box, PrintBoxFileLine, "Chinolin.qvz");
  // Goes through the direct children in their Z order, each measured with the text it holds at
  // this moment.
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char text[100] = {};
    GetWindowTextA(c, text, sizeof text);
    const TextFit fit = TextFitInOwnFont(c, text);
    EXPECT_TRUE(fit.Fits()) << text << ": " << fit.Extent.cx << "x" << fit.Extent.cy << " in " << fit.Client.right << "x"
                            << fit.Client.bottom;
  }
  ShowWindow(box, SW_SHOW);
  // RDW_UPDATENOW paints the box and its controls before the call returns. A paint still pending
  // would otherwise wipe the progress drawn next.
  RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PrintProgress(-1, 0);
  // With a total of 1 the single step that follows fills the cylinder and shows 100 %, the widest
  // text.
  PrintProgress(0, 1);
  PrintProgress(1, 0);
  WindowShot(box, "print_progress_box.bmp", false);   // the progress is drawn outside the painting
  SendMessageA(box, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(nullptr, PrintBox);
  PrintCancelled = 0;
  OutputAbortFlag = 0;
}

// The text is rewritten in place and can double in length, so the buffer must have room for that.
// The characters &, _, ^, @ and the double quote are doubled, while # and $ stay. Only the first
// carriage return becomes a blank: "a\rb\rc" gives "a b\rc".
TEST(TextQuote, MarkupCharactersPrintAsThemselves) {
  const char* cases[][2] = {
      {"a&b_c", "a&&b__c"},
      {"x^y@z\"", "x^^y@@z\"\""},
      {"#$ plain", "#$ plain"},
      {"line\r\n", "line \n"},
      {"a\rb\rc", "a b\rc"},
      {"", ""},
  };
  for (auto& c : cases) {
    char text[64];
    strcpy(text, c[0]);
    TextQuoteMarkup(text);
    EXPECT_STREQ(c[1], text) << c[0];
  }
  // 254 markup characters fit doubled in a buffer of twice their size and the NUL.
  char text[2 * 254 + 1];
  memset(text, '&', 254);
  text[254] = 0;
  TextQuoteMarkup(text);
  EXPECT_EQ(508u, strlen(text));
}

TEST_F(PrintPage, TheDrawingLandsWhereItsOffsetsSay) {
  // The frame lies away from the origin, so the ink lands where expected only if the extents'
  // corner is taken off before the page offset is added.
  Frame(30, 40, 30, 15);
  strcpy(PrintDocumentName, "Ring & Kette");
  // At 300 dpi half of the 0.5 mm line is about 3 pixels.
  const int tolerance = 5;   // the frame's half width and a pixel
  // Faktor 1, centred across and at the top.
  PrintParameters.XPosition = 2;
  Picture p = PrintAndRender();
  ASSERT_GT(p.Width, 0);
  RECT ink = InkBox(p);
  EXPECT_NEAR(Px((PageW - 30) / 2), ink.left, tolerance);
  EXPECT_NEAR(Px((PageW + 30) / 2), ink.right, tolerance);
  EXPECT_NEAR(Py(0), ink.top, tolerance);
  EXPECT_NEAR(Py(15), ink.bottom, tolerance);
  EXPECT_NE(std::string::npos, FileText(Ps).find("Qorvanta_3 <Ring & Kette>")) << "the document name";
  EXPECT_TRUE(UiFake.Boxes.empty());

  // Faktor 2, right and bottom.
  PrintParameters.Faktor = 2;
  PrintParameters.XPosition = 3;
  PrintParameters.YPosition = 3;
  p = PrintAndRender();
  ink = InkBox(p);
  // At Faktor 2 the 30 x 15 mm frame prints as 60 x 30 mm, so its left edge is 60 mm from the
  // page's right side. The tolerance doubles with the scale.
  EXPECT_NEAR(Px(PageW - 60), ink.left, 2 * tolerance);
  EXPECT_NEAR(Px(PageW), ink.right, 2 * tolerance);
  EXPECT_NEAR(Py(PageH - 30), ink.top, 2 * tolerance);
  EXPECT_NEAR(Py(PageH), ink.bottom, 2 * tolerance);
  // The job writes the offset it worked out back into PrintParameters, so XShift holds a derived
  // value afterwards and must be set again for a free placement.
  EXPECT_FLOAT_EQ(PageW - 60, PrintParameters.XShift);

  // Free offsets stay.
  PrintParameters.Faktor = 1;
  // Position 0 keeps a shift only if it is not 0; 12.5 and 20 therefore stay as given.
  PrintParameters.XPosition = PrintParameters.YPosition = 0;
  PrintParameters.XShift = 12.5f;
  PrintParameters.YShift = 20;
  ink = InkBox(PrintAndRender());
  EXPECT_NEAR(Px(12.5f), ink.left, tolerance);
  EXPECT_NEAR(Py(20), ink.top, tolerance);
}

TEST_F(PrintPage, BackgroundsFillTheSheetOrTheDrawing) {
  Frame(0, 0, 20, 10);
  // Both entries get the same palette index, so the expected colour does not depend on which of
  // them is used.
  PrintParameters.BackgroundColors[0] = PrintParameters.BackgroundColors[1] = 60;   // a colour
  const COLORREF c = PaletteColor(60);
  // The colour has passed through the printer driver and Ghostscript, so each channel may be off
  // by up to 11.
  auto close = [&](COLORREF a) {
    return abs((int)GetRValue(a) - GetRValue(c)) < 12 && abs((int)GetGValue(a) - GetGValue(c)) < 12 &&
           abs((int)GetBValue(a) - GetBValue(c)) < 12;
  };
  PrintParameters.Backgroundtyp = 1;
  Picture p = PrintAndRender();
  // The drawing measures 20 x 10 mm: (40, 30) lies beyond it and (10, 5) within it. Type 1 colours
  // both points, type 2 only the second.
  EXPECT_TRUE(close(p.At(Px(40), Py(30)))) << "the sheet";
  EXPECT_TRUE(close(p.At(Px(10), Py(5))));
  PrintParameters.Backgroundtyp = 2;
  p = PrintAndRender();
  EXPECT_EQ(RGB(255, 255, 255), p.At(Px(40), Py(30))) << "outside the drawing";
  EXPECT_TRUE(close(p.At(Px(10), Py(5)))) << "inside the drawing";
}

TEST_F(PrintPage, AnEmptyDrawingPrintsOneEmptyPage) {
  const std::string ps_pages = "%%Page:";
  Picture p = PrintAndRender();
  ASSERT_GT(p.Width, 0);
  const RECT ink = InkBox(p);
  // InkBox gives left > right when no pixel is dark enough, so this says that the page is blank.
  EXPECT_GT(ink.left, ink.right);
  const std::string text = FileText(Ps);
  // The first and the last page marker are at the same place, which rules out a second page.
  EXPECT_EQ(text.find(ps_pages), text.rfind(ps_pages));
  EXPECT_NE(std::string::npos, text.find("Qorvanta_3 <unbenannt>"));
}

// The cylinder's loader presses Abbrechen as the first page starts.
static HBITMAP CancelAtStart() {
  // Sent, not posted, so the box is already gone when the loader returns, in the middle of the
  // job's first progress call.
  if (PrintBox) SendMessageA(PrintBox, WM_COMMAND, IDCANCEL, 0);
  return nullptr;
}

TEST_F(PrintPage, ACancelOnTheFirstPagePrintsNothingSilently) {
  Frame(0, 0, 20, 10);
  PrintCylinderLoad = CancelAtStart;
  // CancelAtStart returns no bitmap. With this bit clear that would bring up message 916, and the
  // check for no boxes would fail.
  ErrorFlags = 2;   // the missing bitmap was reported before
  EXPECT_EQ(0, PrintDrawing(nullptr, nullptr, nullptr, 0));
  PrintCylinderLoad = nullptr;
  ErrorFlags = 0;
  EXPECT_TRUE(UiFake.Boxes.empty());
  EXPECT_EQ(std::string::npos, FileText(Ps).find("%%Page:"));
  EXPECT_EQ(nullptr, PrintBox);
  EXPECT_EQ(1, AbortDocCalls);
}

// Abbrechen pressed while a page of 30,000 lines is being drawn: a watcher posts the box's cancel
// once the progress has moved on, as a click on the button would; the drawing stops within a
// moment and the job is abandoned without a message.
struct CancelWatch {
  // Written by the watcher's thread and read by the test after joining it. The -1 stays if no
  // cancel was ever posted and then fails the test's check for at least 100.
  volatile LONG PostedAt = -1;   // progress steps shown when the cancel was posted
  DWORD PostedTick = 0;
};

static DWORD WINAPI CancelWhenUnderWay(void* parameter) {
  CancelWatch& w = *(CancelWatch*)parameter;
  // Gives up after 20,000 waits of a millisecond or more, so the test's endless wait for this
  // thread does end even if no job gets going.
  for (int i = 0; i < 20000; ++i) {
    // Both values are changed by the printing thread; the volatile reads make each round fetch
    // them afresh.
    HWND box = *(HWND volatile*)&PrintBox;
    const LONG steps = *(volatile int32_t*)&PrintProgressState.StepsShown;
    if (box && steps >= 100) {
      // Time and step are noted before posting, as the other thread may act on the message at
      // once.
      w.PostedTick = GetTickCount();
      w.PostedAt = steps;
      // Posting does not wait for the printing thread, which takes the message only when it next
      // looks at its queue. That delay is what the test measures.
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(box, IDCANCEL));
      return 0;
    }
    Sleep(1);
  }
  return 1;
}

TEST_F(PrintPage, AbbrechenStopsALongPageWithinAMoment) {
  const int lines = 30000;
  for (int k = 0; k < lines; ++k) {
    const int i = TestRecordAppend(ObjLine);
    ObjectRecord& r = RecWrite(i);
    r.WidthWord = 20;
    // The origins form a grid of 150 by 200: k = 299 gives (149, 1), and the last line starts at
    // (149, 199).
    r.Line.OriginX = (float)(k % 150);
    r.Line.OriginY = (float)(k / 150);
    r.Line.Length = 30;
  }
  // TestExtents counts only what Frame made, so without this frame the lines would have no extents
  // to be placed by.
  Frame(0, 0, 180, 200);   // the extents of the test
  CancelWatch watch;
  HANDLE thread = CreateThread(nullptr, 0, CancelWhenUnderWay, &watch, 0, nullptr);
  ASSERT_NE(nullptr, thread);
  const int result = PrintDrawing(nullptr, nullptr, nullptr, 0);
  // Taken before waiting for the watcher, so that its own time does not count as part of the
  // job's.
  const DWORD ended = GetTickCount();
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  ASSERT_GE(watch.PostedAt, 100) << "the watcher saw the page under way";
  // The progress moves one step for four objects, here 7500 in all; a quarter of that, 1875 steps,
  // is the most allowed after the cancel.
  const int total = lines / 4;
  const int after = PrintProgressState.StepsShown - watch.PostedAt;
  printf("cancel posted at step %ld of %d; %d steps and %lu ms later the job had ended\n", watch.PostedAt, total,
         after, (unsigned long)(ended - watch.PostedTick));
  EXPECT_LT(after, total / 4) << "the drawing went on after Abbrechen";
  EXPECT_LT(ended - watch.PostedTick, 1000u);
  EXPECT_EQ(0, result);
  EXPECT_EQ(1, PrintCancelled);
  EXPECT_EQ(1, AbortDocCalls);
  EXPECT_EQ(nullptr, PrintBox);
  EXPECT_TRUE(UiFake.Boxes.empty());
  EXPECT_EQ(std::string::npos, FileText(Ps).find("%%Page:")) << "nothing printed";
}

static int EndPageAnswer = 0;
static int WINAPI FailingEndPage(HDC dc) {
  // The page is really ended first; only the answer is replaced, so the job meets a failure after
  // a normal page.
  EndPage(dc);
  return EndPageAnswer;
}

TEST_F(PrintPage, FailedEndPageIsReportedByItsCause) {
  Frame(0, 0, 20, 10);
  PrintEndPage = FailingEndPage;
  // Each pair holds the answer and its message; 0 stands for no message, as for -2, with which GDI
  // reports a job ended by the application.
  const int answers[][2] = {{SP_OUTOFMEMORY, MsgPrintOutOfMemory}, {SP_OUTOFDISK, MsgPrintDiskFull}, {SP_ERROR, MsgPrinterError}, {-2, 0}};
  for (auto& a : answers) {
    UiFake.Boxes.clear();
    EndPageAnswer = a[0];
    EXPECT_EQ(0, PrintDrawing(nullptr, nullptr, nullptr, 0));
    char text[100];
    if (a[1]) {
      ASSERT_EQ(1u, UiFake.Boxes.size()) << a[0];
      EXPECT_EQ(StringLoad(a[1], text), UiFake.Boxes[0].Text);
    } else {
      EXPECT_TRUE(UiFake.Boxes.empty());
    }
    EXPECT_EQ(nullptr, PrintBox);
    EXPECT_EQ(std::string::npos, FileText(Ps).find("%%EOF")) << "the started document is abandoned, not ended";
    EXPECT_EQ(1, AbortDocCalls);
    // Each round expects exactly one AbortDoc, so the count starts again from 0.
    AbortDocCalls = 0;
  }
}

TEST_F(PrintPage, NoPrinterIsMessage938) {
  // PrinterGetDC stays silent when there is no default printer, so the message expected here comes
  // from the job itself.
  DeviceSet(nullptr);
  EXPECT_EQ(0, PrintDrawing(nullptr, nullptr, nullptr, 0));
  ASSERT_EQ(1u, UiFake.Boxes.size());
  char text[100];
  EXPECT_EQ(StringLoad(MsgNoPrinterChosen, text), UiFake.Boxes[0].Text);
}

TEST_F(PrintPage, AFinishedJobIsEnded) {
  Frame(0, 0, 20, 10);
  EXPECT_EQ(1, PrintDrawing(nullptr, nullptr, nullptr, 0));
  // The end marker and no AbortDoc are the reverse of what the failing jobs leave.
  EXPECT_NE(std::string::npos, FileText(Ps).find("%%EOF"));
  EXPECT_EQ(0, AbortDocCalls);
}

}  // namespace
