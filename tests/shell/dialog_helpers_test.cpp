// Number fields in the display unit and dialog placement.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "model/parameter_sets.h"
#include "core/app_state.h"
#include "shell/dialog_helpers.h"
#include "core/messages.h"
#include "tests/shell/shell_fixture.h"

namespace {

// Checks number fields and dialog placement on plain windows built by the fixtures, without a
// dialog template. The field tests write a text, call the reader with bounds and compare the
// result, the value, any message box and the state of OK and the focus. The placement tests set a
// canvas and a pointer position, place a box by a two-letter code and read its rectangle back.
// Both depend on globals, the display unit and ShellWindows.Canvas, which the fixtures reset
// afterwards.
const std::string Text909 = "Eingabefehler";
// The literal is split because a hex escape takes in all hex digits that follow, and the next
// letter, e, is one.
const std::string Text912 = "Wert liegt au\xDF" "erhalb zul\xE4ssiger Grenzen: ";
enum { FieldId = 4402 };

// Stands in for a dialog with the tested field, a second field and an OK button. The second field
// holds the focus at first, so a focus moved to the tested field can be noticed.
class NumberField : public ShellTest {
 protected:
  HWND Dialog = nullptr, Field = nullptr, Ok = nullptr, Other = nullptr;
  void SetUp() override {
    ShellTest::SetUp();
    Dialog = TestWindowCreate(100, 100, 300, 200);
    Field = CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 100, 20, Dialog, (HMENU)FieldId,
                          nullptr, nullptr);
    Other = CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE, 10, 40, 100, 20, Dialog, (HMENU)4403, nullptr, nullptr);
    Ok = CreateWindowA("BUTTON", "OK", WS_CHILD | WS_VISIBLE, 10, 70, 60, 20, Dialog, (HMENU)IDOK, nullptr, nullptr);
    SetFocus(Other);
  }
  void TearDown() override {
    // Destroys the three child controls as well.
    DestroyWindow(Dialog);
    SystemParameters.Unit = UnitMillimetre;
    ShellTest::TearDown();
  }
  // After a reported failure: OK off, the field focused and selected whole.
  void ExpectFieldFlagged(const char* text) {
    EXPECT_FALSE(IsWindowEnabled(Ok));
    EXPECT_EQ(Field, GetFocus());
    DWORD start = 0, end = 0;
    SendMessageA(Field, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(0u, start);
    EXPECT_EQ(strlen(text), end);
  }
  // The counterpart for accepted input and for silent failures: OK stays enabled, the focus does
  // not move and no box appears.
  void ExpectUntouched() {
    EXPECT_TRUE(IsWindowEnabled(Ok));
    EXPECT_EQ(Other, GetFocus());
    EXPECT_TRUE(UiFake.Boxes.empty());
  }
};

// Bounds are given in millimetres for scaled fields and shown in the display unit: 0.01 to 25 mm
// reads as 0.03 to 70.87 Pt. An empty field counts as 0, so it is FieldEmpty where the bounds
// include 0 and an error where the lower bound is 0.01.
TEST_F(NumberField, FloatFieldsReadInTheDisplayUnit) {
  struct Row {
    const char* Text;
    int16_t Unit;
    float Lower, Upper;
    uint16_t Report, Scaled;
    uint16_t Result;
    // A value out of range comes back as typed, not converted: 100 Pt is about 35.28 mm and
    // exceeds 25, yet the result is 100.
    float Value;          // mm for scaled fields; the untouched start value 7 after a non-number
    const char* Box;      // "" none; otherwise the text after 909 or 912
  } rows[] = {
      {"1,5", UnitMillimetre, 0, 100, 1, 1, FieldRead, 1.5f, ""},
      {"1", UnitInch, 0, 100, 1, 1, FieldRead, 25.4f, ""},
      {"1,5", UnitInch, 0, 100, 1, 1, FieldRead, 38.1f, ""},
      {"12 mm", UnitInch, 0, 1000, 1, 1, FieldRead, 304.8f, ""},          // letters dropped: 12 inch
      {"1e3", UnitMillimetre, 0, 100, 1, 1, FieldRead, 13.0f, ""},
      {" -2.5 ", UnitMillimetre, -100, 100, 1, 1, FieldRead, -2.5f, ""},
      {"10", UnitPoint, 0.01f, 25, 1, 1, FieldRead, 10.0f / 2.8346457f, ""},
      {"2", UnitInch, 0, 10, 1, 0, FieldRead, 2.0f, ""},                    // not a length: no factor
      {"", UnitMillimetre, -100, 100, 1, 1, FieldEmpty, 0.0f, ""},
      {"xyz", UnitMillimetre, -100, 100, 1, 1, FieldEmpty, 0.0f, ""},       // nothing left after the filter
      {"", UnitMillimetre, 0.01f, 100, 1, 1, FieldError, 0.0f, "\n (0.01 <-> 100.00) mm"},
      {"100", UnitPoint, 0.01f, 25, 1, 1, FieldError, 100.0f, "\n (0.03 <-> 70.87) Pt"},
      {"150", UnitMillimetre, 0, 100, 1, 1, FieldError, 150.0f, "\n (0.00 <-> 100.00) mm"},
      {"5", UnitInch, 0, 3, 1, 0, FieldError, 5.0f, "\n (0.00 <-> 3.00) "},
      {"100", UnitMillimetre, 0, 100, 1, 1, FieldRead, 100.0f, ""},         // the bounds themselves pass
      {"abc1", UnitMillimetre, 0, 100, 1, 1, FieldRead, 1.0f, ""},
      {"-", UnitMillimetre, 0, 100, 1, 1, FieldError, 7.0f, "909"},
      {"+.,", UnitMillimetre, 0, 100, 1, 1, FieldError, 7.0f, "909"},
      {"-", UnitMillimetre, 0, 100, 0, 1, FieldError, 7.0f, ""},            // silent without report
      {"150", UnitMillimetre, 0, 100, 0, 1, FieldError, 150.0f, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << '"' << row.Text << "\" unit " << row.Unit);
    UiFake.Boxes.clear();
    // A reported failure in the row before has disabled OK and moved the focus, so both are put
    // back first.
    EnableWindow(Ok, TRUE);
    SetFocus(Other);
    SystemParameters.Unit = row.Unit;
    SetWindowTextA(Field, row.Text);
    float value = 7.0f;
    EXPECT_EQ(row.Result, DlgItemGetFloat(Dialog, FieldId, row.Lower, row.Upper, &value, row.Report, row.Scaled));
    EXPECT_NEAR(row.Value, value, 1e-3f);
    std::string box = row.Box;
    // Rows with reporting switched off also end here: they return FieldError but must leave the
    // dialog alone.
    if (box.empty()) {
      ExpectUntouched();
      continue;
    }
    ASSERT_EQ(1u, UiFake.Boxes.size());
    EXPECT_EQ(Dialog, UiFake.Boxes[0].Owner);
    EXPECT_EQ(box == "909" ? Text909 : Text912 + box, UiFake.Boxes[0].Text);
    ExpectFieldFlagged(row.Text);
  }
}

// Unlike the float reader, this one has no report switch, and a text without digits such as "x" is
// an error and not an empty field. An empty text still reads as 0 and is then checked against the
// bounds.
TEST_F(NumberField, IntegerFieldsAlwaysReport) {
  struct Row {
    const char* Text;
    int32_t Lower, Upper;
    int Result;
    int32_t Value;
    const char* Box;
  } rows[] = {
      {"7", 3, 32, 1, 7, ""},
      {"", 0, 9, 1, 0, ""},
      {"3abc", 3, 32, 1, 3, ""},
      {"", 1, 9, 0, 0, "\n(1 <-> 9)"},
      {"33", 3, 32, 0, 33, "\n(3 <-> 32)"},
      {"-4", -3, 3, 0, -4, "\n(-3 <-> 3)"},
      {"x", 3, 32, 0, 99, "909"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Text);
    UiFake.Boxes.clear();
    EnableWindow(Ok, TRUE);
    SetFocus(Other);
    SetWindowTextA(Field, row.Text);
    // The start value 99 shows that a text that is no number leaves the variable unchanged.
    int32_t value = 99;
    EXPECT_EQ(row.Result, DlgItemGetInt(Dialog, FieldId, row.Lower, row.Upper, &value));
    EXPECT_EQ(row.Value, value);
    std::string box = row.Box;
    if (box.empty()) {
      ExpectUntouched();
      continue;
    }
    ASSERT_EQ(1u, UiFake.Boxes.size());
    EXPECT_EQ(box == "909" ? Text909 : Text912 + box, UiFake.Boxes[0].Text);
    ExpectFieldFlagged(row.Text);
  }
}

// Trailing zeros are cut down to one decimal: 25.4 mm is 1 inch and shows as 1.0, not 1.0000. The
// number of decimals is an upper limit, and 0 still gives one.
TEST_F(NumberField, LengthsAreWrittenShortInTheDisplayUnit) {
  struct Row {
    float Millimetres;
    int16_t Unit;
    int Decimals;
    const char* Shown;
  } rows[] = {
      {25.4f, UnitInch, 4, "1.0"},      {10.0f, UnitMillimetre, 4, "10.0"},
      {2.9999f, UnitMillimetre, 4, "3.0"}, {0.0002f, UnitMillimetre, 4, "0.0002"},
      {0.00001f, UnitMillimetre, 4, "0.0"}, {2.5f, UnitMillimetre, 4, "2.5"},
      {12.345f, UnitMillimetre, 2, "12.35"}, {1.0f, UnitPoint, 2, "2.83"},
      {-7.25f, UnitMillimetre, 4, "-7.25"}, {3.0f, UnitMillimetre, 0, "3.0"},   // at least one decimal
      {3e38f, UnitMillimetre, 4, nullptr},                                     // huge: fits, no overrun
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Millimetres);
    SystemParameters.Unit = row.Unit;
    DlgItemSetLength(Dialog, row.Millimetres, FieldId, row.Decimals);
    char text[300];
    GetWindowTextA(Field, text, sizeof text);
    if (row.Shown) {
      EXPECT_STREQ(row.Shown, text);
    } else {
      // Such a float has 39 digits before the point, so the test checks the length and the ending
      // instead of the exact digits.
      EXPECT_LT(strlen(text), 256u);
      EXPECT_EQ(0, strncmp(text + strlen(text) - 2, ".0", 2));
    }
  }
  // A plain factor: the field shows value x factor.
  DlgItemSetFloat(Dialog, 1.5f, FieldId, 3, 10.0f);
  char text[32];
  GetWindowTextA(Field, text, sizeof text);
  EXPECT_STREQ("15.0", text);
}

// Places a box of 200 x 100 against a movable canvas. Button size and font dialog corner are fixed
// because the codes with + or - and == take their positions from them.
class Placement : public ShellTest {
 protected:
  HWND Canvas = nullptr, Box = nullptr;
  void SetUp() override {
    ShellTest::SetUp();
    Canvas = TestWindowCreate(100, 50, 600, 400);
    Box = TestWindowCreate(0, 0, 200, 100);
    ShellWindows.Canvas = Canvas;
    ShortcutButtonSize = {30, 25};
    FontDialogCorner = {333, 222};
  }
  void TearDown() override {
    ShellWindows.Canvas = nullptr;
    DestroyWindow(Box);
    DestroyWindow(Canvas);
    ShellTest::TearDown();
  }
  POINT Placed(const char* code_text, DialogPlacement* placement = nullptr) {
    // A fresh record for each call makes the box be measured anew; a test that passes its own
    // record can check what is kept between calls.
    DialogPlacement fresh = {1, {}};
    // Built as a local array because DlgPlace may rewrite the code it is given.
    PlacementCode code = {code_text[0], code_text[1], 0};
    DlgPlace(Box, placement ? placement : &fresh, code);
    RECT r;
    GetWindowRect(Box, &r);
    EXPECT_EQ(200, r.right - r.left);
    EXPECT_EQ(100, r.bottom - r.top);
    return {r.left, r.top};
  }
};

TEST_F(Placement, EveryCodeHasItsPlace) {
  const int vs = GetSystemMetrics(SM_CXVSCROLL), hs = GetSystemMetrics(SM_CYHSCROLL);
  // The expected numbers for centring and for the screen limit hold for this screen size alone, so
  // the test stops on any other.
  ASSERT_EQ(1024, GetSystemMetrics(SM_CXSCREEN));
  ASSERT_EQ(768, GetSystemMetrics(SM_CYSCREEN));
  // The first letter sets the horizontal place and the second the vertical one, as LZ shows. ZZ
  // centres on the canvas: (100 + 700 - 200) / 2 = 300. MM centres on the screen: (1024 - 200) / 2
  // = 412. The screen limit is 1024 - 200 = 824 and 768 - 100 = 668, and it applies to the right
  // and bottom edges only.
  struct Row {
    const char* Code;
    RECT Canvas;       // screen rectangle
    POINT Pointer;
    int X, Y;
  } rows[] = {
      {"LO", {100, 50, 700, 450}, {500, 300}, 100, 50},
      {"++", {100, 50, 700, 450}, {500, 300}, 130, 75},
      {"ZZ", {100, 50, 700, 450}, {500, 300}, 300, 200},
      {"ZZ", {100, 50, 701, 451}, {500, 300}, 300, 200},                   // halves truncate
      {"RU", {100, 50, 700, 450}, {500, 300}, 700 - 200 - vs, 450 - 100 - hs},
      {"+-", {100, 50, 700, 450}, {500, 300}, 130, 450 - 100 - 25},
      {"MM", {100, 50, 700, 450}, {500, 300}, 412, 334},
      {"PP", {100, 50, 700, 450}, {500, 300}, 500, 300},
      {"==", {100, 50, 700, 450}, {500, 300}, 333, 222},
      {"LZ", {100, 50, 700, 450}, {500, 300}, 100, 200},
      {"?!", {100, 50, 700, 450}, {500, 300}, 100, 50},                    // unknown: L and O
      {"PP", {100, 50, 700, 450}, {950, 700}, 824, 668},                   // kept on the screen
      {"RU", {300, 50, 1100, 800}, {500, 300}, 824, 668},                  // canvas past the edge
      {"ZZ", {-400, -300, 0, 0}, {500, 300}, -300, -200},                  // left and top stay off
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Code);
    MoveWindow(Canvas, row.Canvas.left, row.Canvas.top, row.Canvas.right - row.Canvas.left,
               row.Canvas.bottom - row.Canvas.top, FALSE);
    // Moves the real pointer, from which PP takes its position.
    SetCursorPos(row.Pointer.x, row.Pointer.y);
    POINT at = Placed(row.Code);
    EXPECT_EQ(row.X, at.x);
    EXPECT_EQ(row.Y, at.y);
  }
}

// Without a canvas the code is overwritten with MM in the caller's array. The second call
// therefore centres on the screen although the canvas is back and RU was asked for at first.
TEST_F(Placement, WithoutCanvasTheDialogStaysCentredOnTheScreen) {
  ShellWindows.Canvas = nullptr;
  DialogPlacement placement = {1, {}};
  PlacementCode code = "RU";
  DlgPlace(Box, &placement, code);
  EXPECT_STREQ("MM", code);
  ShellWindows.Canvas = Canvas;
  DlgPlace(Box, &placement, code);
  RECT r;
  GetWindowRect(Box, &r);
  EXPECT_EQ(412, r.left);
  EXPECT_EQ(334, r.top);
}

// The first placing stores 200 x 100 in the record. After the box has grown to 400 x 300 the
// position is still computed from the stored size: 412 and not (1024 - 400) / 2 = 312.
TEST_F(Placement, LaterOpeningsUseTheFirstSize) {
  DialogPlacement placement = {1, {}};
  Placed("MM", &placement);
  EXPECT_EQ(0, placement.FirstUse);
  SetWindowPos(Box, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
  PlacementCode code = "MM";
  int x = 0, y = 0;
  DlgPositionCompute(Box, &placement, code, &x, &y);
  EXPECT_EQ(412, x);
  EXPECT_EQ(334, y);
}

}  // namespace
