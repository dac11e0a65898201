// The print box of Datei > Drucken as the user sees it while the drawing goes to the printer: it
// stands centred on the canvas, and its cylinder fills as the drawing is drawn.
#include "tests/shell/frame_fixture.h"
#include "tests/shell/scripted_dialogs.h"
#include "tests/support/dib.h"
#include "tests/support/drawing_fixture.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "files/print/print_job.h"
#include "files/print/printer_dc.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include <memory>

namespace {

// The box's cylinder as it was when the box was given the drawing's name, and as it was when the
// box went, with the box's place.
struct BoxSeen {
  std::unique_ptr<TestDib> First, Last;
  RECT Place = {};
};
BoxSeen Seen;

std::unique_ptr<TestDib> CylinderShot() {
  HWND picture = GetDlgItem(PrintBox, PrintBoxPicture);
  RECT r;
  GetClientRect(picture, &r);
  std::unique_ptr<TestDib> dib(new TestDib(r.right, r.bottom));
  HDC dc = GetDC(picture);
  BitBlt(dib->Dc, 0, 0, dib->Width, dib->Height, dc, 0, 0, SRCCOPY);
  ReleaseDC(picture, dc);
  return dib;
}

LRESULT CALLBACK NameShown(int code, WPARAM wparam, LPARAM lparam) {
  const CWPSTRUCT* m = (const CWPSTRUCT*)lparam;
  if (code == HC_ACTION && m->message == WM_SETTEXT && PrintBox && !Seen.First &&
      m->hwnd == GetDlgItem(PrintBox, PrintBoxFileLine))
    Seen.First = CylinderShot();
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK BoxGoes(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_DESTROYWND && PrintBox && (HWND)wparam == PrintBox) {
    Seen.Last = CylinderShot();
    GetWindowRect(PrintBox, &Seen.Place);
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

class PrintBoxShown : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ShowWindow(Frame, SW_SHOWNOACTIVATE);
    GetProfileStringA("windows", "Device", "", device_, sizeof device_);
    WriteProfileStringA("windows", "Device", "Qorvanta PS,WINEPS.DRV,FILE:");
    PrinterSelection = PrinterNames{};
    PrinterDefaultNames = PrinterNames{};
    Seen = BoxSeen{};
    saved_print_ = PrintParameters;
    hooks_[0] = SetWindowsHookExA(WH_CALLWNDPROC, NameShown, nullptr, GetCurrentThreadId());
    hooks_[1] = SetWindowsHookExA(WH_CBT, BoxGoes, nullptr, GetCurrentThreadId());
    BuffersLock();
  }
  void TearDown() override {
    BuffersUnlock();
    for (HHOOK hook : hooks_)
      if (hook) UnhookWindowsHookEx(hook);
    UiFake.DialogDriver = nullptr;
    Seen = BoxSeen{};
    FrameTest::TearDown();
    WriteProfileStringA("windows", "Device", device_[0] ? device_ : nullptr);
    PrinterSelection = PrinterNames{};
    PrinterDefaultNames = PrinterNames{};
    PrintParameters = saved_print_;
  }
  char device_[256] = "";
  PrintParameterSet saved_print_;
  HHOOK hooks_[2] = {};
};

// Datei > Drucken of 400 lines, Drucken pressed in the print options.
TEST_F(PrintBoxShown, TheBoxStandsCentredOnTheCanvasAndCountsUp) {
  for (int k = 0; k < 400; ++k) {
    ObjectRecord& r = RecWrite(TestRecordAppend(ObjLine));
    r.WidthWord = 20;
    r.Line.OriginX = (float)(k % 20) * 4.0f;   // 80 x 80 mm, at the page's top left
    r.Line.OriginY = (float)(k / 20) * 4.0f;
    r.Line.Length = 3;
  }
  PrintParameters.Faktor = 1;
  PrintParameters.XPosition = PrintParameters.YPosition = 1;
  PrintParameters.XShift = PrintParameters.YShift = 0;
  DialogScriptsInstall({{"PRINTOPTIONS", [](HWND d) { DlgPress(d, 1116); }}});   // Drucken
  UiFake.Answers = {IDYES};   // the sample is not painted here: go on outside the printable area
  SendMessageA(Frame, WM_COMMAND, CmdPrint, 0);
  BuffersLock();
  ASSERT_TRUE(Seen.First && Seen.Last) << "the print box with the drawing's name";
  EXPECT_GT(Seen.Last->Differing(*Seen.First), 100) << "the cylinder filled";
  RECT canvas;
  GetWindowRect(ShellWindows.Canvas, &canvas);
  EXPECT_NEAR(Seen.Place.left + Seen.Place.right, canvas.left + canvas.right, 3);
  EXPECT_NEAR(Seen.Place.top + Seen.Place.bottom, canvas.top + canvas.bottom, 3);
  if (Seen.Last->Differing(*Seen.First) <= 100) {
    Seen.First->SaveBmp(ArtefactPath("print_box_cylinder_first.bmp"));
    Seen.Last->SaveBmp(ArtefactPath("print_box_cylinder_last.bmp"));
  }
}

}  // namespace
