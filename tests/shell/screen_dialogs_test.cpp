// The calibration and screen colours dialogs on their real templates, and the colour previews
// painted into memory pictures.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include "tests/shell/scripted_dialogs.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/dib.h"
#include "tests/support/text_fit.h"
#include "shell/dialogs/settings_dialogs.h"
#include "model/parameter_sets.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "core/seams.h"

// Runs the two dialogs with scripts that act as the user, then compares the dialog's result and
// the global parameters with what the script did. SetUp puts ColorParameters, CanvasView, the
// counters and the display probe into a known state, on which the expected numbers rest. Each
// script runs inside the dialog's modal loop, so it copies what it reads from controls into locals
// of the test for checking afterwards. The picture tests open no dialog: they call
// ScreenColorsDraw with a control and a memory picture and look at single pixels.
extern uint32_t ScreenColorsPreviewRepaints;

namespace {

enum { IdRectangle = 228, IdWidth = 229, IdWidthUnit = 254, IdHeight = 173 };
enum {
  IdList = 5501, IdGroupMenu = 5502, IdGroupDrawing = 5503, IdGroupInfo = 5504, IdCalibrate = 5505,
  IdRed = 5506, IdGreen = 5507, IdBlue = 5508, IdOwnDialog = 5509, IdRedValue = 213
};

// A display that shows every colour as it is, or only multiples of 8 in each channel.
bool Coarse = false;
// The mask clears the low three bits of a channel: 1 becomes 0, and 17 becomes 16.
COLORREF Nearest(HDC, COLORREF c) {
  if (!Coarse) return c;
  return RGB(GetRValue(c) & 0xF8, GetGValue(c) & 0xF8, GetBValue(c) & 0xF8);
}
// XORing the result onto the background gives the pen colour back. White with RGB(0, 0, 255) gives
// RGB(255, 255, 0), and that over white is RGB(0, 0, 255) again.
COLORREF XorOf(COLORREF background, COLORREF pen) { return (background ^ pen) & 0xFFFFFF; }

class ScreenDialogTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Coarse = false;
    // Stands in for the real display, so that the expected colours do not depend on the machine.
    // The probe is global, which is why TearDown has to reset it.
    ScreenProbe = {Nearest, [](HDC) { return 1 << 24; }, XorOf};
    SystemParamsChanged = 0;
    CanvasView = View{};
    // With zoom 2 the View's pixels per mm differ from the calibration, so a test can tell whether
    // the View was recomputed.
    CanvasView.Zoom = 2.0f;
    // The axes get different values, so that mixing up X and Y shows.
    ColorParameters.X_Calibration = 4.0f;
    ColorParameters.Y_Calibration = 5.0f;
    ScreenColorsPreviewRepaints = 0;
  }
  void TearDown() override {
    ScreenProbeReset();
    ShellTest::TearDown();
  }
  static SIZE RectanglePixels(HWND d) {
    RECT r;
    GetWindowRect(GetDlgItem(d, IdRectangle), &r);
    return {r.right - r.left, r.bottom - r.top};
  }
  // Returns the value the dialog ended with, or DialogLeftOpen if the script did not close it.
  // Installing replaces the scripts of an earlier run.
  int Calibrate(DialogSteps script) {
    DialogScriptsInstall({{"KALIBRIERUNG", script}});
    return (int)DialogRun("KALIBRIERUNG", nullptr, CalibrationDlgProc, 0);
  }
  // Without a calibration script the nested dialog, if opened, would run no steps and end at once
  // with DialogLeftOpen.
  INT_PTR Colors(DialogSteps script, DialogSteps calibration = nullptr) {
    DialogScriptsInstall({{"SCREENCOLORS", script}, {"KALIBRIERUNG", calibration}});
    return DialogRun("SCREENCOLORS", nullptr, ScreenColorsDlgProc, 0);
  }
  // Sent to the dialog, as a scroll bar control notifies its parent. The thumb position travels in
  // the high word, so it has 16 bits.
  static void Scroll(HWND d, int bar, int code, int thumb = 0) {
    SendMessageA(d, WM_HSCROLL, MAKEWPARAM(code, thumb), (LPARAM)GetDlgItem(d, bar));
  }
  // LB_SETCURSEL sends no LBN_SELCHANGE of its own, so the notification is sent by hand; without
  // it the dialog would not learn of the new entry.
  static void Entry(HWND d, int index) {
    SendDlgItemMessageA(d, IdList, LB_SETCURSEL, index, 0);
    DlgCommand(d, IdList, LBN_SELCHANGE);
  }
  std::string LastBox() const { return UiFake.Boxes.empty() ? "" : UiFake.Boxes.back().Text; }
};

// --- KALIBRIERUNG -----------------------------------------------------------------------------

TEST_F(ScreenDialogTest, CalibrationUneditedOkChangesNothing) {
  SIZE px = {};
  std::string width, height;
  // The fields are read before the press on OK, as the controls are gone once DialogRun has
  // returned.
  const int r = Calibrate([&](HWND d) {
    px = RectanglePixels(d);
    width = DlgText(d, IdWidth);
    height = DlgText(d, IdHeight);
    DlgPress(d, IDOK);
  });
  EXPECT_EQ(0, r);
  EXPECT_GT(px.cx, 0);
  // A width rounded to one decimal is off by at most 0.05; the tolerance is just above that.
  EXPECT_NEAR(px.cx / 4.0f, std::stof(width), 0.051f);
  EXPECT_NEAR(px.cy / 5.0f, std::stof(height), 0.051f);
  EXPECT_EQ(4.0f, ColorParameters.X_Calibration);
  EXPECT_EQ(0, SystemParamsChanged);
}

TEST_F(ScreenDialogTest, CalibrationFromTheMeasuredSizeRecomputesTheView) {
  SIZE px = {};
  // The result 1 stands for a changed calibration, against 0 for an unedited OK.
  const int r = Calibrate([&](HWND d) {
    px = RectanglePixels(d);
    DlgType(d, IdWidth, "100");
    DlgType(d, IdHeight, "50");
    DlgPress(d, IDOK);
  });
  EXPECT_EQ(1, r);
  // Pixels divided by the typed millimetres: a rectangle 300 pixels wide measured as 100 mm would
  // give 3 pixels per mm, and 6 in the View at zoom 2.
  EXPECT_FLOAT_EQ(px.cx / 100.0f, ColorParameters.X_Calibration);
  EXPECT_FLOAT_EQ(px.cy / 50.0f, ColorParameters.Y_Calibration);
  EXPECT_FLOAT_EQ(2.0f * ColorParameters.X_Calibration, CanvasView.PixelsPerMmX);
  EXPECT_FLOAT_EQ(2.0f * ColorParameters.Y_Calibration, CanvasView.PixelsPerMmY);
  EXPECT_EQ(1, SystemParamsChanged);
}

TEST_F(ScreenDialogTest, CalibrationFieldTable) {
  // The limits are 1 to 1000 mm, both allowed, and the inch rows are the same limits converted:
  // 39.37 inch is just under 1000 mm and passes, 39.38 is about 1000.25 mm and is refused. Bounds
  // is null where no limits are looked for in the message.
  struct Case {
    int Unit;
    const char* Width;
    bool Refused;
    const char* Bounds;
  } cases[] = {
      {UnitMillimetre, "0.5", true, "(1.00 <-> 1000.00) mm"},
      {UnitMillimetre, "1001", true, "(1.00 <-> 1000.00) mm"},
      {UnitMillimetre, "x-", true, nullptr},
      {UnitMillimetre, "1", false, nullptr},
      {UnitInch, "39.38", true, "(0.04 <-> 39.37) inch"},
      {UnitInch, "39.37", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Width);
    SystemParameters.Unit = (int16_t)c.Unit;
    // An accepted row stores a new calibration, so each row starts again from 4.
    ColorParameters.X_Calibration = 4.0f;
    UiFake.Boxes.clear();
    SIZE px = {};
    std::string unit;
    const int r = Calibrate([&](HWND d) {
      px = RectanglePixels(d);
      unit = DlgText(d, IdWidthUnit);
      DlgType(d, IdWidth, c.Width);
      DlgPress(d, IDOK);
    });
    EXPECT_EQ(c.Unit ? "inch" : "mm", unit);
    if (c.Refused) {
      // A refused value keeps the dialog open after OK, so it is the runner that ends it.
      EXPECT_EQ(DialogLeftOpen, r);
      ASSERT_EQ(1u, UiFake.Boxes.size());
      if (c.Bounds) {
        EXPECT_NE(std::string::npos, LastBox().find(c.Bounds)) << LastBox();
      }
      EXPECT_EQ(4.0f, ColorParameters.X_Calibration);
    } else {
      EXPECT_EQ(1, r);
      // The stored figure is per millimetre whatever the unit, so inches are converted first:
      // 39.37 / 0.03937008 is about 1000 mm.
      EXPECT_NEAR(px.cx / (std::stof(c.Width) / (c.Unit ? 0.03937008f : 1.0f)), ColorParameters.X_Calibration, 1e-3f);
    }
  }
}

TEST_F(ScreenDialogTest, CalibrationOfZeroOrBelowShowsTheDisplaysFigure) {
  // Dividing by a stored 0 would give no finite width, and dividing by -3 a negative one.
  for (float stored : {0.0f, -3.0f}) {
    ColorParameters.X_Calibration = ColorParameters.Y_Calibration = stored;
    CanvasView = View{};   // no canvas View yet: the display's dots per inch
    SIZE px = {};
    std::string width;
    const int r = Calibrate([&](HWND d) {
      px = RectanglePixels(d);
      width = DlgText(d, IdWidth);
      DlgPress(d, IDOK);
    });
    EXPECT_EQ(0, r);
    const float shown = std::stof(width);
    EXPECT_TRUE(std::isfinite(shown));
    // 96 dots per inch are about 3.78 pixels per mm, so 378 pixels would show as 100 mm.
    EXPECT_NEAR(px.cx / (96.0f / 25.4f), shown, 0.051f) << stored;
  }
}

// --- SCREENCOLORS -----------------------------------------------------------------------------

TEST(ScreenColorsScroll, ActionsAreClampedToTheColourRange) {
  // A line step is 1 and a page step 16, cut off at 0 and 255: 20 - 16 = 4, but 250 + 16 = 266
  // gives 255. A thumb position of 300 is cut off too, and SB_ENDSCROLL leaves the value as it is.
  struct Case {
    int Position, Code, Thumb, Expected;
  } cases[] = {
      {0, SB_LINELEFT, 0, 0},      {0, SB_LINERIGHT, 0, 1},      {255, SB_LINERIGHT, 0, 255},
      {250, SB_PAGERIGHT, 0, 255}, {20, SB_PAGELEFT, 0, 4},      {10, SB_PAGELEFT, 0, 0},
      {100, SB_PAGERIGHT, 0, 116}, {7, SB_THUMBTRACK, 200, 200}, {7, SB_THUMBPOSITION, 300, 255},
      {7, SB_LEFT, 0, 0},          {7, SB_RIGHT, 0, 255},        {77, SB_ENDSCROLL, 0, 77},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Expected, ScrollValueNew(c.Position, c.Code, c.Thumb)) << c.Code;
}

TEST_F(ScreenDialogTest, ColoursRedBarOfGraphicsToItsEndSetsTheDrawingBit) {
  // Green and blue are not 0, so that a red scroll that disturbs them is noticed.
  ColorParameters.DrawGraphik = RGB(0, 10, 20);
  std::string red;
  const INT_PTR r = Colors([&](HWND d) {
    EXPECT_TRUE(DlgChecked(d, IdGroupDrawing));
    EXPECT_EQ(7, SendDlgItemMessageA(d, IdList, LB_GETCOUNT, 0, 0));
    Entry(d, 1);
    Scroll(d, IdRed, SB_RIGHT);
    red = DlgText(d, IdRedValue);
    EXPECT_EQ(RGB(255, 10, 20), ColorParameters.DrawGraphik);
    EXPECT_EQ(RGB(255, 10, 20), RealizedColors.GraphicsColor);   // realised at once
    DlgPress(d, IDOK);
  });
  // The result is a sum of bits by group: 1 for the menu, 2 for the drawing, 4 for the info line.
  EXPECT_EQ(2, r);
  EXPECT_EQ("255", red);
  EXPECT_EQ(RGB(255, 10, 20), ColorParameters.DrawGraphik);
  EXPECT_EQ(1, SystemParamsChanged);
  EXPECT_EQ(1u, ScreenColorsPreviewRepaints);
}

TEST_F(ScreenDialogTest, ColoursPreviewRepaintsOnlyWhenTheShownColourChanges) {
  Coarse = true;
  ColorParameters.DrawRaster = RGB(0, 0, 0);
  ColorParameters.MenuBackground = RGB(0, 0, 0);
  // The counter only grows while the dialog runs, so its value is kept after each step and checked
  // later.
  uint32_t after_grid_line = 0, after_grid_page = 0, after_menu = 0;
  const INT_PTR r = Colors([&](HWND d) {
    Entry(d, 3);                     // "Raster"
    Scroll(d, IdGreen, SB_LINERIGHT);   // 1 shows as 0 on this display
    after_grid_line = ScreenColorsPreviewRepaints;
    Scroll(d, IdGreen, SB_PAGERIGHT);   // 17 shows as 16
    after_grid_page = ScreenColorsPreviewRepaints;
    DlgPress(d, IdGroupMenu);
    EXPECT_EQ(1, SendDlgItemMessageA(d, IdList, LB_GETCOUNT, 0, 0));
    Scroll(d, IdBlue, SB_LINERIGHT);    // the menu preview is always repainted
    after_menu = ScreenColorsPreviewRepaints;
    DlgPress(d, IDOK);
  });
  EXPECT_EQ(0u, after_grid_line);
  EXPECT_EQ(1u, after_grid_page);
  EXPECT_EQ(2u, after_menu);
  // Menu bit 1 and drawing bit 2 together.
  EXPECT_EQ(3, r);
  // The parameter ends as the colour the coarse display shows: 17 & 0xF8 = 16.
  EXPECT_EQ(RGB(0, 16, 0), ColorParameters.DrawRaster);
}

TEST_F(ScreenDialogTest, ColoursInfoGroupAndSwitchesThenCancelRestoresEverything) {
  // Edits go into ColorParameters while the dialog is still open, so Cancel has to put back the
  // whole set; the copy is compared byte by byte to cover every field.
  const ColorParameterSet before = ColorParameters;
  const INT_PTR r = Colors([&](HWND d) {
    DlgPress(d, IdGroupInfo);
    EXPECT_EQ(2, SendDlgItemMessageA(d, IdList, LB_GETCOUNT, 0, 0));
    Entry(d, 1);
    Scroll(d, IdRed, SB_THUMBTRACK, 99);
    EXPECT_EQ(99, GetRValue(ColorParameters.InfoText));
    DlgPress(d, IdOwnDialog);
    EXPECT_NE(before.Own_Dialog_BkGr, ColorParameters.Own_Dialog_BkGr);
    DlgPress(d, IdGroupDrawing);
    // A third kind of change, in another group, so that restoring just the group last shown or
    // first edited would not pass.
    Scroll(d, IdBlue, SB_PAGERIGHT);
    DlgPress(d, IDCANCEL);
  });
  EXPECT_EQ(0, r);
  EXPECT_EQ(0, memcmp(&before, &ColorParameters, sizeof before));
  EXPECT_EQ(0, SystemParamsChanged);
  // The info group alone gives bit 4.
  const INT_PTR info = Colors([&](HWND d) {
    DlgPress(d, IdGroupInfo);
    Scroll(d, IdGreen, SB_LINERIGHT);
    DlgPress(d, IDOK);
  });
  EXPECT_EQ(4, info);
}

// The names and values of the three colour parts show whole in the dialog's font, at their widest
// value, and read well on their red, green and blue.
TEST_F(ScreenDialogTest, ColourPartsShowWholeAndReadableOnTheirColours) {
  Colors([&](HWND d) {
    // At 255 each value has three digits, the widest text its field must hold.
    for (int bar : {IdRed, IdGreen, IdBlue}) Scroll(d, bar, SB_RIGHT);
    // The names have the ids 178 to 180 and the values 213 to 215, both in the order red, green,
    // blue.
    for (int k = 0; k < 3; ++k)
      for (int id : {178 + k, IdRedValue + k}) {
        HWND control = GetDlgItem(d, id);
        const std::string text = DlgText(d, id);
        const TextFit fit = TextFitInOwnFont(control, text);
        EXPECT_TRUE(fit.Fits()) << id << " \"" << text << "\" " << fit.Extent.cx << "x" << fit.Extent.cy << " in "
                                << fit.Client.right << "x" << fit.Client.bottom;
        // The dialog sets its text and background colours in the device context that comes with
        // WM_CTLCOLORSTATIC, so a small memory picture is enough to read them back.
        TestDib probe(4, 4);
        SendMessageA(d, WM_CTLCOLORSTATIC, (WPARAM)probe.Dc, (LPARAM)control);
        EXPECT_GE(ContrastRatio(GetTextColor(probe.Dc), GetBkColor(probe.Dc)), 4.5) << id;
      }
    ShowWindow(d, SW_SHOW);   // the script runs before the dialog is first shown
    WindowShot(d, "screencolors_dialog.bmp");
    DlgPress(d, IDCANCEL);
  });
}

TEST_F(ScreenDialogTest, ColoursCalibrationGivesSevenAndCancelPutsItBackWithTheView) {
  SIZE px = {};
  const INT_PTR ok = Colors([&](HWND d) { DlgPress(d, IdCalibrate); DlgPress(d, IDOK); },
                            [&](HWND d) {
                              px = RectanglePixels(d);
                              DlgType(d, IdWidth, "80");
                              DlgPress(d, IDOK);
                            });
  // A new calibration sets all three bits, 1 + 2 + 4, though no colour was touched.
  EXPECT_EQ(7, ok);
  EXPECT_FLOAT_EQ(px.cx / 80.0f, ColorParameters.X_Calibration);
  // A cancelled calibration leaves the bits alone.
  const INT_PTR cancelled = Colors([&](HWND d) { DlgPress(d, IdCalibrate); DlgPress(d, IDOK); },
                                   [&](HWND d) { DlgPress(d, IDCANCEL); });
  EXPECT_EQ(0, cancelled);
  // Cancel after a calibration: the calibration goes back and the canvas View follows it.
  ColorParameters.X_Calibration = 4.0f;
  ColorParameters.Y_Calibration = 5.0f;
  // Brings the View back in step with 4 and 5 after the calibration above, so that the last check
  // starts from matching figures.
  ViewSetup(nullptr, &CanvasView, 8);
  // The inner dialog is accepted and the outer one cancelled, so the calibration has already been
  // stored when it must be undone.
  const INT_PTR r = Colors([&](HWND d) { DlgPress(d, IdCalibrate); DlgPress(d, IDCANCEL); },
                           [&](HWND d) {
                             DlgType(d, IdWidth, "30");
                             DlgType(d, IdHeight, "30");
                             DlgPress(d, IDOK);
                           });
  EXPECT_EQ(0, r);
  EXPECT_EQ(4.0f, ColorParameters.X_Calibration);
  EXPECT_EQ(5.0f, ColorParameters.Y_Calibration);
  // Zoom 2 times the restored 4 and 5.
  EXPECT_FLOAT_EQ(8.0f, CanvasView.PixelsPerMmX);
  EXPECT_FLOAT_EQ(10.0f, CanvasView.PixelsPerMmY);
}

// The previews as pictures: a control of the preview's size and a memory picture to paint into.
class ScreenColorsPictures : public ScreenDialogTest {
 protected:
  // The window has no border, so its client area is exactly w by h, and it is never shown.
  // TearDown destroys it through Made.
  HWND Control(int w, int h) {
    HWND c = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, w, h, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    Made.push_back(c);
    return c;
  }
  void TearDown() override {
    for (HWND c : Made) DestroyWindow(c);
    ScreenDialogTest::TearDown();
  }
  std::vector<HWND> Made;
};

TEST_F(ScreenColorsPictures, SampleExactAndMovingAsXor) {
  ColorParameters.DrawBackground = RGB(255, 255, 255);
  ColorParameters.DrawRubberInv = RGB(0, 0, 255);
  HWND c = Control(60, 20);
  // RGB(1, 2, 3) is used by no parameter here, so a pixel that still has it was not painted.
  TestDib dib(60, 20, RGB(1, 2, 3));
  ScreenColorsDraw(c, dib.Dc, 128, 0, RGB(12, 34, 56), 0);
  // The sample leaves a margin of 2 pixels: in a 60 by 20 control, (2, 2) and (57, 17) are inside,
  // (1, 1) is not.
  EXPECT_EQ(RGB(12, 34, 56), dib.Pixel(2, 2));
  EXPECT_EQ(RGB(12, 34, 56), dib.Pixel(57, 17));
  EXPECT_EQ(RGB(1, 2, 3), dib.Pixel(1, 1));
  // Moving: the background overlaid with the XOR colour of background and moving colour.
  ScreenColorsDraw(c, dib.Dc, 128, 0, RGB(12, 34, 56), 1);
  // This is RGB(255, 255, 0); XORed onto white it gives RGB(0, 0, 255), the moving colour itself.
  // The colour passed in plays no part.
  const COLORREF xor_colour = RGB(255, 255, 255) ^ RGB(0, 0, 255);
  EXPECT_EQ(RGB(255, 255, 255) ^ xor_colour, dib.Pixel(30, 10));
  // An entry other than the first paints no sample.
  dib.Fill(RGB(1, 2, 3));
  ScreenColorsDraw(c, dib.Dc, 128, 3, RGB(12, 34, 56), 0);
  EXPECT_EQ(0, dib.CountNot(RGB(1, 2, 3)));
}

TEST_F(ScreenColorsPictures, DrawingMenuAndInfoPreviews) {
  // Each element gets a colour of its own, so that one pixel tells which element was painted
  // there.
  ColorParameters.DrawBackground = RGB(240, 240, 200);
  ColorParameters.DrawRaster = RGB(0, 128, 0);
  ColorParameters.DrawLineal = RGB(128, 0, 0);
  ColorParameters.DrawGraphik = RGB(0, 0, 0);
  ColorParameters.DrawActivate = RGB(255, 0, 0);
  ColorParameters.MenuBackground = RGB(10, 20, 30);
  ColorParameters.InfoBackground = RGB(0, 0, 128);
  ColorParameters.InfoText = RGB(255, 255, 0);
  const int w = 120, h = 90;
  HWND c = Control(w, h);
  TestDib drawing(w, h, RGB(1, 2, 3));
  ScreenColorsDraw(c, drawing.Dc, 232, 0, 0, 0);
  drawing.SaveBmp(ArtefactPath("screencolors_drawing_preview.bmp"));
  EXPECT_EQ(RGB(1, 2, 3), drawing.Pixel(0, 0));
  EXPECT_EQ(RGB(240, 240, 200), drawing.Pixel(10, 10));
  EXPECT_EQ(RGB(0, 128, 0), drawing.Pixel(23, 23));        // grid dot
  EXPECT_EQ(RGB(128, 0, 0), drawing.Pixel(6, h - 9));     // the long tick (k = 1)
  EXPECT_EQ(RGB(240, 240, 200), drawing.Pixel(11, h - 8));  // k = 2: a short tick only
  // In the 120 by 90 control this is pixel (59, 33), and the selected square's is (20, 22).
  EXPECT_EQ(RGB(0, 0, 0), drawing.Pixel(w / 2 - 1, h * 3 / 8));   // graphics square's right side
  EXPECT_EQ(RGB(255, 0, 0), drawing.Pixel(w / 6, h / 4));     // selected square's left side
  // Entry other than 0: the elements again, the background left alone.
  TestDib again(w, h, RGB(1, 2, 3));
  ScreenColorsDraw(c, again.Dc, 232, 2, 0, 0);
  EXPECT_EQ(RGB(1, 2, 3), again.Pixel(10, 10));
  EXPECT_EQ(RGB(0, 128, 0), again.Pixel(23, 23));

  // 160 pixels hold five buttons of 32 exactly; another height would move the button pixels
  // checked below.
  HWND m = Control(40, 160);
  TestDib menu(40, 160, RGB(1, 2, 3));
  ScreenColorsDraw(m, menu.Dc, 231, 0, 0, 0);
  menu.SaveBmp(ArtefactPath("screencolors_menu_preview.bmp"));
  EXPECT_EQ(RGB(10, 20, 30), menu.Pixel(2, 1));            // the menu background as stored
  EXPECT_EQ(RGB(1, 2, 3), menu.Pixel(1, 1));
  // s = 32, n = 5, rest 0: the first button's face, highlight and shadow.
  EXPECT_EQ(RGB(192, 192, 192), menu.Pixel(8, 8));
  EXPECT_EQ(RGB(255, 255, 255), menu.Pixel(5, 10));
  EXPECT_EQ(RGB(128, 128, 128), menu.Pixel(20, 29));
  // The letters' shapes depend on the font, so dark pixels are counted instead of looking at fixed
  // places.
  EXPECT_GT(menu.Count(RGB(0, 0, 0)), 5);                   // the letters

  HWND i = Control(120, 20);
  TestDib info(120, 20, RGB(1, 2, 3));
  ScreenColorsDraw(i, info.Dc, 233, 0, 0, 0);
  EXPECT_EQ(RGB(0, 0, 128), info.Pixel(2, 2));
  EXPECT_GT(info.Count(RGB(255, 255, 0)), 10);              // "Infozeile"
}

}  // namespace
