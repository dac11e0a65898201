// PRINTOPTIONS on its real template, driven by its messages: fit and its undo, placement,
// background and colour, the printer set-up, closing, no printer and refused numbers.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include "core/app_state.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/seams.h"
#include "files/document_state.h"
#include "files/print/printer_dc.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/statistics.h"
#include "shell/dialogs/color_chooser.h"
#include "shell/dialogs/print_options_dlg.h"
#include "tests/files/printer_setup_fixture.h"
#include "tests/shell/scripted_dialogs.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/drawing_fixture.h"

namespace {

// Drives the print options dialog procedure through scripted presses, typing and mouse messages,
// and checks what it leaves in the settings. A dialog test prepares PrintParameters and the object
// buffer, then hands Run a lambda that works the controls and copies PrintWorkingCopy and control
// states into locals while the dialog is open. The expectations after Run judge those locals, and
// PrintParameters shows what closing kept or dropped. The fixture points the Windows default
// printer at a test device and puts the shared globals it replaces back afterwards. One table test
// calls the fit calculation directly, without a dialog or printer.
enum {
  IdSelected = 146, IdColors = 148, IdPortrait = 171, IdLandscape = 172, IdLeft = 1105, IdCentre = 1106,
  IdRight = 1107, IdTop = 1109, IdPrint = 1116, IdPrinter = 1133, IdMono = 1147, IdColored = 1148,
  IdNoBackground = 1149, IdSheet = 1150, IdDrawingBackground = 1151, IdXShift = 1152, IdYShift = 1153,
  IdFaktor = 1154, IdFit = 1155, IdUndo = 1156, IdPaperWidth = 159, IdPaperHeight = 141, IdDrawingLabel = 239,
};

// The order of set-up matters: buffers exist and are locked before a test appends records, and the
// device is set before the page width is measured from it. TearDown unlocks the buffers before
// freeing them.
class PrintOptionsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_EQ(1, BuffersCreate());
    ASSERT_EQ(1, BuffersLock());
    // The chooser's class goes again after the test when the test registered it: start-up
    // registers the program's classes itself and refuses one that is there already.
    WNDCLASSA wc;
    class_was_there_ = GetClassInfoA(GetModuleHandleA(nullptr), "QorvantaFarbWClass", &wc) != 0;
    ASSERT_TRUE(ColorChooserClassEnsure());
    char value[256] = "";
    GetProfileStringA("windows", "Device", "", value, sizeof value);
    // Saved before DeviceSet overwrites the entry, so that TearDown can write the user's own
    // default printer back.
    Saved = value;
    DeviceSet("Qorvanta PS,WINEPS.DRV,FILE:");
    // Common starting point: scale 1 and alignment 1 on both axes. In the tests below 0 stands for
    // a freely placed axis and 2 for a centred one.
    PrintParameters.Faktor = 1;
    PrintParameters.XPosition = PrintParameters.YPosition = 1;
    PrintParameters.Portrait = 1;
    PrintParameters.Backgroundtyp = 0;
    PrintParameters.Colored = 0;
    PrintParamsChanged = 0;
    Main = TestWindowCreate(0, 0, 400, 300);
    AppState.MainWindow = Main;
    AppState.ShowLock = 0;
    AppState.Dirty = 0;
    AppState.Embedded = 0;
    DrawingChangedFlag = 0;
    HDC dc = PrinterGetDC(1, 1);
    ASSERT_NE(nullptr, dc) << "the test printer of scripts/setup.sh";
    // For a printer, HORZSIZE is the width of the printable area in millimetres. The expected
    // scales and offsets are computed from it, so the tests do not depend on one paper size.
    PageW = (float)GetDeviceCaps(dc, HORZSIZE);
    DeleteDC(dc);
  }
  void TearDown() override {
    // A null value deletes the Device entry, which restores a system that had none; writing an
    // empty string would leave an empty entry behind.
    WriteProfileStringA("windows", "Device", Saved.empty() ? nullptr : Saved.c_str());
    PrinterSelection = PrinterNames{};
    PrinterDefaultNames = PrinterNames{};
    // The set-up record holds the only handles to these two global memory blocks that the fixture
    // can reach, so they are freed before PrinterSetupInit works on the record.
    if (PrinterSetupRecord.hDevNames) GlobalFree(PrinterSetupRecord.hDevNames);
    if (PrinterSetupRecord.hDevMode) GlobalFree(PrinterSetupRecord.hDevMode);
    PrinterSetupInit(nullptr);
    // Undoes the exchange for FakeSetupDialog, so that a later test does not meet the fake.
    PrinterSetupDialog = KeptSetup;
    // Cleared before the window is destroyed, so that the global never names a dead window.
    AppState.MainWindow = nullptr;
    DestroyWindow(Main);
    if (!class_was_there_) UnregisterClassA("QorvantaFarbWClass", GetModuleHandleA(nullptr));
    BuffersUnlock();
    BuffersFree();
    ShellTest::TearDown();
  }
  // Both name records are emptied along with the change, so that no names from the previous device
  // linger. A null value removes the entry, which is how a test gets a system without a default
  // printer.
  static void DeviceSet(const char* value) {
    WriteProfileStringA("windows", "Device", value);
    PrinterSelection = PrinterNames{};
    PrinterDefaultNames = PrinterNames{};
  }
  // A frame of w x h mm at (x, y) with no line width, so that the extents are exactly it.
  static int Frame(float x, float y, float w, float h) {
    const int i = TestRecordAppend(ObjFrame);
    ObjectRecord& r = RecWrite(i);
    r.WidthWord = 0;
    r.Color = 0;
    r.Frame.OriginX = x;
    r.Frame.OriginY = y;
    r.Frame.FrameWidth = w;
    r.Frame.FrameHeight = h;
    r.Frame.FillColor = 177;
    return i;
  }
  // Returns the dialog's result, which the tests use to tell the ways of closing apart: 1 for
  // Drucken, 0 for Schließen and Abbrechen. The script's captures by reference stay valid because
  // DialogRun returns only after the dialog has ended.
  int Run(DialogSteps script) {
    DialogScriptsInstall({{"PRINTOPTIONS", script}});
    return (int)DialogRun("PRINTOPTIONS", nullptr, PrintOptionsDlgProc, 0);
  }
  static void MouseMove(HWND dialog) { SendMessageA(dialog, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1)); }
  std::string Saved;
  HWND Main = nullptr;
  bool class_was_there_ = false;
  // Taken when the fixture object is built, which googletest does anew for each test, so it holds
  // the pointer from before the test body can replace it.
  BOOL(WINAPI* KeptSetup)(PRINTDLGA*) = PrinterSetupDialog;
  float PageW = 0;
};

// Presses fit, undo and fit again. The second fit is needed because the undo has put the scale
// back to 1, and Schließen is to keep a fitted scale.
TEST_F(PrintOptionsTest, FitCentresTheDrawingAcrossTheWidthAndZurueckRestores) {
  Frame(0, 0, 100, 50);
  PrintParameters.XShift = 0;
  float fitted = 0, fitted_shift = 0;
  int x_position = 0, y_position = 0;
  bool undo_enabled = false, fit_enabled = true;
  std::string shown;
  float after_undo = 0, after_move = 0;
  int x_after_undo = 0;
  EXPECT_EQ(0, Run([&](HWND d) {
    DlgPress(d, IdFit);
    fitted = PrintWorkingCopy.Faktor;
    fitted_shift = PrintWorkingCopy.XShift;
    x_position = PrintWorkingCopy.XPosition;
    y_position = PrintWorkingCopy.YPosition;
    undo_enabled = DlgEnabled(d, IdUndo);
    fit_enabled = DlgEnabled(d, IdFit);
    shown = DlgText(d, IdFaktor);
    DlgPress(d, IdUndo);
    after_undo = PrintWorkingCopy.Faktor;
    x_after_undo = PrintWorkingCopy.XPosition;
    DlgPress(d, IdFit);
    // Right after the fit the working copy holds the unrounded scale. This move makes the dialog
    // take the two-decimal number shown in the field, so the value is read again afterwards.
    MouseMove(d);
    after_move = PrintWorkingCopy.Faktor;
    DlgPress(d, IDOK);
  }));
  // 0.98 of the printable width over the drawing's 102 mm (1 mm of margin on each side), as far
  // as the preview's pixels tell it.
  const float expected = 0.98f * PageW / 102;
  // With a printable width of 200 mm the scale would be 0.98 * 200 / 102, about 1.92. The 3 %
  // tolerance covers the rounding to preview pixels.
  EXPECT_NEAR(expected, fitted, expected * 0.03f);
  EXPECT_EQ(2, x_position);
  EXPECT_EQ(2, y_position);
  // Uses the scale actually fitted, not the expected one, so the pixel rounding does not loosen
  // this check. At 200 mm and a scale of 1.92 the offset is about 2 mm on each side.
  EXPECT_NEAR((PageW - 102 * fitted) / 2, fitted_shift, 0.01f) << "centred";
  EXPECT_TRUE(undo_enabled);
  EXPECT_FALSE(fit_enabled);
  char two[16];
  snprintf(two, sizeof two, "%.2f", fitted);
  EXPECT_EQ(two, shown);
  EXPECT_FLOAT_EQ(1, after_undo);
  EXPECT_EQ(1, x_after_undo);
  EXPECT_FLOAT_EQ(std::stof(two), after_move) << "the displayed value, after the next mouse move";
  EXPECT_FLOAT_EQ(after_move, PrintParameters.Faktor) << "Schließen keeps it";
  EXPECT_EQ(1, PrintParamsChanged);
}

// The result is the old scale times 0.98 times the smaller of the two size ratios, held between
// 0.01 and 100. In the first row the ratios are 200/100 = 2 and 100/20 = 5, so 1 * 0.98 * 2 =
// 1.96. The 1 x 1 drawing would give 2 * 0.98 * 100 = 196 and is cut to 100; the last row would
// give 0.00098 and is raised to 0.01.
TEST(PrintFit, FactorTableKeepsWithinBoundsAndKeepsFaktorWithoutAnArea) {
  const RECT printable = {0, 0, 200, 100};
  struct Case {
    RECT Drawing;
    float Faktor, Expected;
  } cases[] = {
      {{10, 10, 110, 30}, 1, 1.96f},   // the width decides
      {{0, 0, 50, 50}, 2, 3.92f},      // the height decides
      {{5, 5, 5, 40}, 1.5f, 1.5f},     // no width: kept
      {{5, 5, 40, 5}, 1.5f, 1.5f},     // no height: kept
      {{0, 0, 1, 1}, 2, 100},          // at most 100
      {{0, 0, 200, 100}, 0.001f, 0.01f},   // at least 0.01
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.Expected, PrintFitFactor(c.Faktor, printable, c.Drawing));
}

// Starts centred, so that the change to 0 on entering the offset field can be seen.
TEST_F(PrintOptionsTest, TheFieldAfterNachRechtsFreesTheAlignmentAndRechtsComputesItAgain) {
  Frame(0, 0, 20, 10);
  PrintParameters.XPosition = 2;
  int freed = -1;
  bool centre_checked = true;
  float typed = 0, right = 0;
  Run([&](HWND d) {
    DlgFocus(d, IdXShift);
    freed = PrintWorkingCopy.XPosition;
    centre_checked = DlgChecked(d, IdCentre);
    DlgType(d, IdXShift, "12.5");
    // The typed offset is read only after the focus has moved on to another field.
    DlgFocus(d, IdFaktor);
    typed = PrintWorkingCopy.XShift;
    DlgPress(d, IdRight);
    right = PrintWorkingCopy.XShift;
  });
  EXPECT_EQ(0, freed);
  EXPECT_FALSE(centre_checked);
  EXPECT_FLOAT_EQ(12.5f, typed);
  // At scale 1 the 20 mm frame counts as 22 mm, so on a 200 mm page right alignment puts the
  // offset at 178. This also shows that the typed 12.5 is replaced.
  EXPECT_FLOAT_EQ(PageW - 22, right) << "the extents reach 1 mm beyond the frame";
}

TEST_F(PrintOptionsTest, DraggingInThePreviewFreesTheAlignmentAndMovesTheOffsets) {
  Frame(0, 0, 20, 10);
  float x_shift = -1, y_shift = -1, width_mm = 0;
  int x_position = -1, y_position = -1, preview_width = 0;
  Run([&](HWND d) {
    RECT r;
    GetWindowRect(GetDlgItem(d, 1112), &r);
    preview_width = r.right - r.left;
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // The mouse messages go to the dialog itself, not to the preview control, so the point must be
    // in the dialog's client coordinates.
    ScreenToClient(d, &p);
    SendMessageA(d, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageA(d, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x + 10, p.y));
    SendMessageA(d, WM_LBUTTONUP, 0, MAKELPARAM(p.x + 10, p.y));
    // The button flag is still set here although the button has gone up. A dialog that trusted the
    // flag alone would move the drawing another 10 pixels and fail the offset check.
    SendMessageA(d, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x + 20, p.y));   // no longer dragging
    x_shift = PrintWorkingCopy.XShift;
    y_shift = PrintWorkingCopy.YShift;
    x_position = PrintWorkingCopy.XPosition;
    y_position = PrintWorkingCopy.YPosition;
    width_mm = PageW;
  });
  EXPECT_EQ(0, x_position) << "a horizontal movement frees the horizontal alignment";
  EXPECT_EQ(1, y_position) << "only that one";
  ASSERT_GT(preview_width, 0);
  // Turns the 10 dragged pixels into millimetres by the preview's pixels per millimetre. A preview
  // 200 pixels wide for a 200 mm page gives 1.0025 pixels per millimetre, so the offset is about
  // 9.98 mm.
  EXPECT_NEAR(10 / ((preview_width + 0.5f) / width_mm), x_shift, 0.02f);
  EXPECT_FLOAT_EQ(0, y_shift);
}

TEST_F(PrintOptionsTest, SheetAndDrawingBackgroundsSwitchToColour) {
  Frame(0, 0, 20, 10);
  int colored[3] = {-1, -1, -1};
  int background = -1;
  bool farbig = false;
  Run([&](HWND d) {
    DlgPress(d, IdSheet);
    colored[0] = PrintWorkingCopy.Colored;
    farbig = DlgChecked(d, IdColored);
    // Set back behind the dialog's back, since otherwise the colour left by the first press would
    // hide whether the second background switches it on as well.
    PrintWorkingCopy.Colored = 0;
    DlgPress(d, IdDrawingBackground);
    colored[1] = PrintWorkingCopy.Colored;
    DlgPress(d, IdMono);
    colored[2] = PrintWorkingCopy.Colored;
    background = PrintWorkingCopy.Backgroundtyp;
  });
  EXPECT_EQ(1, colored[0]);
  EXPECT_TRUE(farbig);
  EXPECT_EQ(1, colored[1]);
  EXPECT_EQ(0, colored[2]);
  EXPECT_EQ(2, background) << "black and white keeps the background";
  // The script presses no closing button, so the choices made in the working copy must not reach
  // PrintParameters.
  EXPECT_EQ(0, PrintParameters.Backgroundtyp) << "Abbrechen drops the changes";
}

TEST_F(PrintOptionsTest, HintergrundfarbeShowsTheChooserThatPicksBothGradientColours) {
  Frame(0, 0, 20, 10);
  // Both colours start equal and differ from the two picked below, so a pick that goes to the
  // wrong end shows up.
  PrintParameters.BackgroundColors[0] = PrintParameters.BackgroundColors[1] = 175;
  int top = -1, bottom = -1;
  bool shown = false;
  Run([&](HWND d) {
    DlgPress(d, IdColors);
    HWND chooser = FindWindowA("QorvantaFarbWClass", nullptr);
    // A failed ASSERT inside the lambda leaves only the lambda. The test goes on after Run, where
    // the locals still at -1 fail the expectations too.
    ASSERT_TRUE(chooser);
    shown = IsWindowVisible(chooser) != 0;
    RECT client, cell;
    GetClientRect(chooser, &client);
    // Asks the chooser's own layout for the cell, so the click lands in the middle of colour 8
    // whatever the window's size.
    ASSERT_TRUE(ColorCellRect(client.right, client.bottom, ChooserBackground, 8, &cell));
    const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    SendMessageA(chooser, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(chooser, WM_LBUTTONUP, 0, at);
    ASSERT_TRUE(ColorCellRect(client.right, client.bottom, ChooserBackground, 30, &cell));
    const LPARAM right = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    // The left button picks the first gradient colour and the right button the second.
    SendMessageA(chooser, WM_RBUTTONDOWN, MK_RBUTTON, right);
    SendMessageA(chooser, WM_RBUTTONUP, 0, right);
    top = PrintWorkingCopy.BackgroundColors[0];
    bottom = PrintWorkingCopy.BackgroundColors[1];
    DlgPress(d, IDOK);
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(8, top);
  EXPECT_EQ(30, bottom);
  EXPECT_EQ(8, PrintParameters.BackgroundColors[0]) << "Schließen keeps the picks";
  EXPECT_EQ(nullptr, FindWindowA("QorvantaFarbWClass", nullptr)) << "the chooser ends with the dialog";
}

TEST_F(PrintOptionsTest, AbbrechenAfterDruckerKeepsThePrinterButNotItsOrientation) {
  Frame(0, 0, 20, 10);
  PrinterSetupDialog = FakeSetupDialog;
  FakeSetup = FakeSetupAnswer{};
  // A name that no printer set-up here supplies, so that the later comparison proves the selection
  // was replaced.
  strcpy(PrinterSelection.Device, "Vorher");
  int portrait = -1;
  EXPECT_EQ(0, Run([&](HWND d) {
    DlgPress(d, IdPrinter);
    portrait = PrintWorkingCopy.Portrait;
    DlgPress(d, IDCANCEL);
  }));
  FakeSetup.Chooses = false;
  EXPECT_EQ(0, portrait) << "the working copy takes the landscape choice";
  EXPECT_STREQ("Qorvanta PS", PrinterSelection.Device);
  // Cancelling drops the working copy's landscape choice, while the printer picked in the set-up
  // lives in PrinterSelection and stays.
  EXPECT_EQ(1, PrintParameters.Portrait);
  ASSERT_TRUE(PrinterSetupRecord.hDevMode);
  // An orientation button writes into the set-up's device mode at once.
  Run([&](HWND d) { DlgPress(d, IdPortrait); });
  DEVMODEA* mode = (DEVMODEA*)GlobalLock(PrinterSetupRecord.hDevMode);
  // A non-fatal check, so that a mismatch still reaches the GlobalUnlock below.
  EXPECT_EQ(DMORIENT_PORTRAIT, mode->dmOrientation);
  GlobalUnlock(PrinterSetupRecord.hDevMode);
}

TEST_F(PrintOptionsTest, SchliessenMarksTheSettingsDirtyNotTheDrawing) {
  Frame(0, 0, 20, 10);
  EXPECT_EQ(0, Run([&](HWND d) { DlgPress(d, IDOK); }));
  EXPECT_EQ(1, AppState.Dirty);
  EXPECT_EQ(0, DrawingChangedFlag);
  // Schließen sets AppState.Dirty even without a change, whereas PrintParamsChanged depends on a
  // real difference, as the fit test shows with 1.
  EXPECT_EQ(0, PrintParamsChanged) << "nothing changed";
  // Drucken closes with 1.
  EXPECT_EQ(1, Run([&](HWND d) { DlgPress(d, IdPrint); }));
}

TEST_F(PrintOptionsTest, DruckenAsksWhenTheDrawingLeavesThePrintableArea) {
  Frame(0, 0, 20, 10);
  PrintParameters.XPosition = 0;
  // The drawing counts as 22 mm wide, so it reaches from -30 to -8 mm and lies wholly left of the
  // printable area. The alignment is set free above so that this offset applies.
  PrintParameters.XShift = -30;
  // Used up in order: No must leave the dialog open after the first press, and Yes lets the second
  // press close it with 1.
  UiFake.Answers = {IDNO, IDYES};
  int open_after_no = 0;
  EXPECT_EQ(1, Run([&](HWND d) {
    DlgPress(d, IdPrint);
    open_after_no = IsWindow(d) && UiFake.Boxes.size() == 1;
    DlgPress(d, IdPrint);
  }));
  EXPECT_TRUE(open_after_no);
  ASSERT_EQ(2u, UiFake.Boxes.size());
  char text[100];
  // Compares just the first 20 characters of the message. If the text cannot be loaded, a dash is
  // searched for instead, because an empty string would be found at position 0 and pass.
  EXPECT_EQ(0u, UiFake.Boxes[0].Text.find(StringLoad(MsgOutsidePrintable, text) ? std::string(text).substr(0, 20) : "-"));
}

TEST_F(PrintOptionsTest, WithoutAPrinterTheSheetIsA4AndDruckenStaysOff) {
  Frame(0, 0, 20, 10);
  // Comes after SetUp has already measured the page from the test printer, so only the dialog
  // meets the missing device.
  DeviceSet(nullptr);
  bool print_enabled = true;
  std::string width, height;
  Run([&](HWND d) {
    print_enabled = DlgEnabled(d, IdPrint);
    width = DlgText(d, IdPaperWidth);
    height = DlgText(d, IdPaperHeight);
  });
  ASSERT_GE(UiFake.Boxes.size(), 1u);
  char text[100];
  EXPECT_EQ(StringLoad(MsgNoPrinterChosen, text), UiFake.Boxes[0].Text);
  EXPECT_FALSE(print_enabled);
  EXPECT_EQ("211.0", width);
  EXPECT_EQ("297.0", height);
}

TEST_F(PrintOptionsTest, AnEmptyDrawingHasNoFitNoPrintNoSizeAndNoCentredOffsets) {
  // No record is appended in this test. Alignments other than 0 and 1 are set, and without a
  // drawing's extents the offset fields must stay blank rather than show a number.
  PrintParameters.XPosition = 2;
  PrintParameters.YPosition = 3;
  bool fit = true, print = true, label = true;
  std::string x, y;
  Run([&](HWND d) {
    fit = DlgEnabled(d, IdFit);
    print = DlgEnabled(d, IdPrint);
    label = IsWindowVisible(GetDlgItem(d, IdDrawingLabel)) != 0;
    x = DlgText(d, IdXShift);
    y = DlgText(d, IdYShift);
  });
  EXPECT_FALSE(fit);
  EXPECT_FALSE(print);
  EXPECT_FALSE(label);
  EXPECT_EQ("", x);
  EXPECT_EQ("", y);
}

TEST_F(PrintOptionsTest, RefusedNumbersKeepTheDialogOpenWithSchliessenOff) {
  Frame(0, 0, 20, 10);
  PrintParameters.Faktor = 1.25f;
  bool closed_enabled = true, enabled_again = false;
  float kept = 0;
  EXPECT_EQ(0, Run([&](HWND d) {
    // Two kinds of refusal: text that is no number brings the general input error, and 200 lies
    // above the largest scale, so its message names the limit of 100.
    DlgType(d, IdFaktor, "x-");
    DlgPress(d, IDOK);
    DlgType(d, IdFaktor, "200");
    DlgPress(d, IDOK);
    closed_enabled = DlgEnabled(d, IDOK);
    // Neither refused entry may reach the working copy, which still has the 1.25 from before.
    kept = PrintWorkingCopy.Faktor;
    // Typing a valid number must by itself switch Schließen on again; otherwise the press below
    // could not close the dialog.
    DlgType(d, IdFaktor, "2");
    enabled_again = DlgEnabled(d, IDOK);
    DlgPress(d, IDOK);
  }));
  ASSERT_GE(UiFake.Boxes.size(), 2u);
  char text[100];
  EXPECT_EQ(StringLoad(MsgInputError, text), UiFake.Boxes[0].Text);
  EXPECT_NE(std::string::npos, UiFake.Boxes[1].Text.find("100")) << UiFake.Boxes[1].Text;
  EXPECT_FALSE(closed_enabled);
  EXPECT_FLOAT_EQ(1.25f, kept);
  EXPECT_TRUE(enabled_again);
  EXPECT_FLOAT_EQ(2, PrintParameters.Faktor);
}

TEST_F(PrintOptionsTest, NurSelektierteWithoutASelectionIsMessage937) {
  // The frame is in the drawing but not selected, so the refusal comes from the empty selection
  // and not from an empty drawing.
  Frame(0, 0, 20, 10);
  int selected_only = -1;
  Run([&](HWND d) {
    DlgCommand(d, IdSelected);
    selected_only = PrintWorkingCopy.SelectedOnly;
  });
  ASSERT_EQ(1u, UiFake.Boxes.size());
  char text[100];
  EXPECT_EQ(StringLoad(MsgNothingSelected, text), UiFake.Boxes[0].Text);
  // The option must stay off after the message; the -1 it starts from shows that the script really
  // ran.
  EXPECT_EQ(0, selected_only);
}

}  // namespace
