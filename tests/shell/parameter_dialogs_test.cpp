// The graphic, bond and parameter-choice dialogs on their real templates, driven by script.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "core/app_state.h"
#include "core/messages.h"
#include "core/string_ids.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/parameter_transfer.h"
#include "shell/dialog_helpers.h"
#include "shell/dialogs/color_chooser.h"
#include "shell/dialogs/parameter_dialogs.h"
#include "tests/shell/dialog_driver.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

// Runs each dialog modally while a script plays the user inside it, then checks the return value,
// the committed settings, the recorded message boxes and the object records. A script reads
// control states and texts into locals while the dialog is open, and the test asserts on them
// after the call returns. The parameter sets, the unit, the change marker and the object buffers
// are globals shared with the dialogs, so the fixture prepares and clears them around each test.
// The literal below is split after each hex escape that a letter a to f follows, because the
// escape would otherwise swallow that letter.
const std::string Text912 = "Wert liegt au\xDF" "erhalb zul\xE4ssiger Grenzen: ";

class ParamDialogTest : public ShellTest {
 protected:
  // The buffers must exist before they can be locked, and the tests append records to them
  // directly, so the lock is held for the whole test. The change marker starts at 0 because the
  // tests compare it with exact values.
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_EQ(1, BuffersCreate());
    ASSERT_EQ(1, BuffersLock());
    DrawingParamsChanged = 0;
  }
  // Undoes SetUp in reverse order: unlock, free, then the base class. The dialog driver is dropped
  // because scripts hold references to locals of a test body that has ended, and the unit goes
  // back to millimetres because some tests switch it to inches.
  void TearDown() override {
    UiFake.DialogDriver = nullptr;
    SystemParameters.Unit = UnitMillimetre;
    BuffersUnlock();
    BuffersFree();
    ShellTest::TearDown();
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const ShownBox& b : UiFake.Boxes) texts.push_back(b.Text);
    return texts;
  }
};

TEST_F(ParamDialogTest, GraphicFieldsKeepTheirBoundsInEachUnit) {
  struct Row {
    int16_t Unit;
    int16_t LineType;
    int Id;
    const char* Text;
    // A refused row gives the tail that follows Text912 in the message; "909" is a marker for the
    // separate input error text. The limits follow the unit: 100 mm / 25.4 is shown as 3.94 inch
    // and 0.01 mm rounds to 0.00. Limits are inclusive, as the accepted "100" and "0.1" show.
    const char* Box;   // "" accepted: OK ends the dialog
  } rows[] = {
      {UnitMillimetre, 0, GpLineWidth, "200", "\n (0.01 <-> 100.00) mm"},
      {UnitMillimetre, 0, GpLineWidth, "100", ""},
      {UnitMillimetre, 0, GpLineWidth, "-", "909"},
      {UnitMillimetre, 0, GpDashSpacing, "Unsinn-", ""},   // solid lines ignore the spacing
      {UnitMillimetre, 1, GpDashSpacing, "0.05", "\n (0.10 <-> 100.00) mm"},
      {UnitMillimetre, 2, GpDashSpacing, "0.1", ""},
      {UnitMillimetre, 0, GpHiddenSpacing, "", "\n (0.01 <-> 25.00) mm"},
      {UnitMillimetre, 0, GpHiddenSpacing, "25,5", "\n (0.01 <-> 25.00) mm"},
      {UnitMillimetre, 0, GpArrowShaft, "0", "\n (0.01 <-> 100.00) mm"},
      {UnitInch, 0, GpLineWidth, "5", "\n (0.00 <-> 3.94) inch"},
      {UnitInch, 0, GpArrowWidth, "1", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.Id << " \"" << row.Text << "\" unit " << row.Unit);
    UiFake.Boxes.clear();
    // An accepted row commits its value, so the sets are reset for each row; the row's unit and
    // line type have to be set after that.
    ParameterSetsInit();
    SystemParameters.Unit = row.Unit;
    GraphicParameters.LineType = row.LineType;
    // ok_after starts true, so a refused row fails if the script never gets as far as reading the
    // button.
    bool ok_after = true, focused = true;
    DialogScriptSet([&](HWND d) {
      DlgType(d, row.Id, row.Text);
      DlgClick(d, IDOK);
      // An accepted OK has already hidden the dialog here, leaving no button state or focus to
      // read and nothing to cancel.
      if (!IsWindowVisible(d)) return;
      ok_after = DlgEnabled(d, IDOK);
      focused = GetFocus() == GetDlgItem(d, row.Id);
      DlgClick(d, IDCANCEL);
    });
    int result = GraphicParametersDialog(nullptr);
    std::string box = row.Box;
    if (box.empty()) {
      EXPECT_EQ(1, result);
      EXPECT_TRUE(UiFake.Boxes.empty());
      continue;
    }
    EXPECT_EQ(0, result);
    // Has to be fatal, since the next check indexes the first box.
    ASSERT_EQ(1u, UiFake.Boxes.size());
    EXPECT_EQ(box == "909" ? std::string("Eingabefehler") : Text912 + box, UiFake.Boxes[0].Text);
    EXPECT_FALSE(ok_after) << "OK stays off after a refused field";
    EXPECT_TRUE(focused) << "the refused field has the focus";
  }
  EXPECT_EQ(0, std::memcmp(&GraphicParameters, &GraphicParametersDefault, 4)) << "Cancel committed nothing";
}

// Three runs share one state, and their order matters: OK without edits and Cancel with edits must
// both leave the defaults in place before the last run commits. That run changes three fields, yet
// the marker ends at 1.
TEST_F(ParamDialogTest, GraphicOkCommitsAndMarksChangesOnlyWhenSomethingDiffers) {
  DialogScriptSet([](HWND d) { DlgClick(d, IDOK); });
  EXPECT_EQ(1, GraphicParametersDialog(nullptr));
  EXPECT_EQ(0, DrawingParamsChanged) << "nothing differed";

  DialogScriptSet([](HWND d) {
    // A comma works as the decimal separator: "0,5" is committed as 0.5.
    DlgType(d, GpLineWidth, "0,5");
    DlgRadio(d, GpLineTypeFirst + 2);
    DlgRadio(d, GpEndsFirst + 1);
    DlgClick(d, IDCANCEL);
  });
  EXPECT_EQ(0, GraphicParametersDialog(nullptr));
  EXPECT_EQ(0, std::memcmp(&GraphicParameters, &GraphicParametersDefault, sizeof GraphicParameters));
  EXPECT_EQ(0, DrawingParamsChanged);

  bool spacing_enabled = false;
  DialogScriptSet([&](HWND d) {
    DlgType(d, GpLineWidth, "0,5");
    DlgRadio(d, GpLineTypeFirst + 2);
    // Read right after the radio click, because the spacing field takes part only when the line
    // type is not solid.
    spacing_enabled = DlgEnabled(d, GpDashSpacing);
    DlgRadio(d, GpEndsFirst + 1);
    DlgClick(d, IDOK);
  });
  EXPECT_EQ(1, GraphicParametersDialog(nullptr));
  EXPECT_TRUE(spacing_enabled);
  EXPECT_FLOAT_EQ(0.5f, GraphicParameters.LineWidth);
  EXPECT_EQ(2, GraphicParameters.LineType);
  EXPECT_EQ(1, GraphicParameters.Ends);
  EXPECT_EQ(1, DrawingParamsChanged);
}

// Each refused leave shows one box: the box and the refocusing of the field do not check again.
TEST_F(ParamDialogTest, AFailedLeaveShowsOneBoxAndOkWaitsForAnEdit) {
  bool ok_off = false, ok_on = false;
  HWND focus_after = nullptr, width = nullptr;
  DialogScriptSet([&](HWND d) {
    width = GetDlgItem(d, GpLineWidth);
    DlgFocus(d, GpLineWidth);
    DlgType(d, GpLineWidth, "200");
    // Moving the focus away triggers the check: 200 is above the limit of 100 mm, so the box
    // appears and the focus returns to the width field.
    DlgFocus(d, GpArrowWidth);
    focus_after = GetFocus();
    ok_off = !DlgEnabled(d, IDOK);
    // The edit alone turns OK back on, before the new value has been checked by leaving the field.
    DlgType(d, GpLineWidth, "0.5");
    ok_on = DlgEnabled(d, IDOK);
    DlgFocus(d, GpArrowWidth);
    DlgClick(d, IDOK);
  });
  EXPECT_EQ(1, GraphicParametersDialog(nullptr));
  ASSERT_EQ(1u, UiFake.Boxes.size()) << testing::PrintToString(BoxTexts());
  EXPECT_EQ(width, focus_after);
  EXPECT_TRUE(ok_off);
  EXPECT_TRUE(ok_on);
  EXPECT_FLOAT_EQ(0.5f, GraphicParameters.LineWidth);
}

TEST_F(ParamDialogTest, GraphicApplyWritesTheSelectionAndExtractTakesFromIt) {
  int line = TestRecordAppend(ObjLine);
  // Line widths are stored in hundredths of a millimetre: 150 is shown as "1.5", and "0.8" is
  // written back as 80.
  RecWrite(line).WidthWord = 150;
  RecWrite(line).Color = 12;
  int other = TestRecordAppend(ObjLine);
  RecWrite(other).WidthWord = 70;
  bool off_without_selection = false;
  DialogScriptSet([&](HWND d) {
    off_without_selection = !DlgEnabled(d, DlgApply) && !DlgEnabled(d, DlgExtract);
    DlgClick(d, IDCANCEL);
  });
  GraphicParametersDialog(nullptr);
  EXPECT_TRUE(off_without_selection);

  // Selecting the line between the two runs is what makes Apply and Extract available in the
  // second one.
  RecFlags(line) |= FlagSelected;
  std::string width_after, arrow_after;
  DialogScriptSet([&](HWND d) {
    // Gives the arrow width a working value that Extract must not overwrite, since the selected
    // line has none to offer.
    DlgType(d, GpArrowWidth, "3");
    DlgFocus(d, GpArrowLength);
    DlgClick(d, DlgExtract);
    width_after = DlgText(d, GpLineWidth);
    arrow_after = DlgText(d, GpArrowWidth);
    DlgType(d, GpLineWidth, "0.8");
    DlgFocus(d, GpArrowLength);
    DlgClick(d, DlgApply);
    DlgClick(d, IDCANCEL);
  });
  EXPECT_EQ(0, GraphicParametersDialog(nullptr));
  EXPECT_EQ("1.5", width_after) << "taken from the selected line";
  EXPECT_EQ("3.0", arrow_after) << "a line carries no arrow head: the working value stays";
  // The mask leaves the top bit of the word out of the comparison; the other line was never
  // written to, so its word is compared whole.
  EXPECT_EQ(80, Rec(line).WidthWord & 0x7FFF) << "Anwenden reached the selected line";
  EXPECT_EQ(70, Rec(other).WidthWord) << "and only it";
  EXPECT_EQ(0, std::memcmp(&GraphicParameters, &GraphicParametersDefault, sizeof GraphicParameters))
      << "Cancel after Anwenden leaves the current set as before";
}

// "&Bindungen...": Anwenden widens the selected double bonds at once; Cancel keeps the settings.
TEST_F(ParamDialogTest, BondApplyThenCancelKeepsTheSettingsAndTheAppliedBonds) {
  int a = MolAtom(10, 10), b = MolAtom(20, 10), c = MolAtom(30, 10);
  // Both bonds are double and share an atom, so only the selection flag decides which of them
  // Apply changes.
  int chosen = MolBond(a, b, BondDouble), left = MolBond(b, c, BondDouble);
  RecFlags(chosen) |= FlagSelected;
  const float before = BondParameters.Double;
  const float left_width = Rec(left).Bond.BondWidth1;
  float applied_at_once = 0;
  DialogScriptSet([&](HWND d) {
    DlgFocus(d, BondFieldFirst + 1);
    DlgType(d, BondFieldFirst + 1, "2,5");
    DlgClick(d, DlgApply);
    // Read while the dialog is still open, which shows that Apply writes to the record itself and
    // does not wait for the dialog to end.
    applied_at_once = Rec(chosen).Bond.BondWidth1;
    DlgClick(d, IDCANCEL);
  });
  EXPECT_EQ(0, BondParametersDialog(nullptr));
  EXPECT_FLOAT_EQ(2.5f, applied_at_once);
  EXPECT_FLOAT_EQ(2.5f, Rec(chosen).Bond.BondWidth1);
  EXPECT_FLOAT_EQ(left_width, Rec(left).Bond.BondWidth1);
  EXPECT_FLOAT_EQ(before, BondParameters.Double);
  // Applying to selected objects changes their records but not the current settings, so the marker
  // stays at 0.
  EXPECT_EQ(0, DrawingParamsChanged);
  EXPECT_TRUE(UiFake.Boxes.empty());
}

TEST_F(ParamDialogTest, BondPercentagesHaveNoUnitAndARefusedFieldIsCheckedAgain) {
  // With inches set, a length is converted but a percentage is not: 150 is kept as 150 and 201 is
  // refused against 200, while 1 in the first field becomes 25.4 mm.
  SystemParameters.Unit = UnitInch;
  int boxes_after_first = 0, boxes_after_second = 0;
  HWND focus = nullptr, circle = nullptr;
  DialogScriptSet([&](HWND d) {
    circle = GetDlgItem(d, BondFieldFirst + 10);
    DlgFocus(d, BondFieldFirst + 9);
    DlgType(d, BondFieldFirst + 9, "150");
    DlgFocus(d, BondFieldFirst + 10);
    DlgType(d, BondFieldFirst + 10, "201");
    DlgFocus(d, BondFieldFirst + 2);
    // The boxes are counted after each leave, because the final total could not tell which leave
    // raised which box.
    boxes_after_first = (int)UiFake.Boxes.size();
    focus = GetFocus();
    // The refused field has the focus again, so this leaves it a second time with 201 still in it
    // and raises the second box.
    DlgFocus(d, BondFieldFirst + 2);   // left again without an edit
    boxes_after_second = (int)UiFake.Boxes.size();
    DlgType(d, BondFieldFirst + 10, "80");
    DlgFocus(d, BondFieldFirst);
    DlgType(d, BondFieldFirst, "1");   // one inch
    DlgClick(d, IDOK);
  });
  EXPECT_EQ(1, BondParametersDialog(nullptr));
  EXPECT_EQ(1, boxes_after_first);
  EXPECT_EQ(circle, focus);
  EXPECT_EQ(2, boxes_after_second);
  ASSERT_EQ(2u, UiFake.Boxes.size());
  EXPECT_EQ(Text912 + "\n (0.00 <-> 200.00) ", UiFake.Boxes[0].Text);
  EXPECT_FLOAT_EQ(150.0f, BondParameters.AtomBond);
  EXPECT_FLOAT_EQ(80.0f, BondParameters.AromCircle);
  EXPECT_NEAR(25.4f, BondParameters.Dashing, 1e-3f);
  EXPECT_EQ(1, DrawingParamsChanged);
}

TEST_F(ParamDialogTest, BondExtractKeepsWorkingValuesNoSelectedObjectCarries) {
  int a = MolAtom(10, 10), b = MolAtom(20, 10);
  int bond = MolBond(a, b, BondDouble);
  // Extract should bring this width into the double bond field, while the "4" typed into the next
  // field stays because no selected object supplies a value for it.
  RecWrite(bond).Bond.BondWidth1 = 1.75f;
  RecFlags(bond) |= FlagSelected;
  std::string doubled, triple;
  DialogScriptSet([&](HWND d) {
    DlgFocus(d, BondFieldFirst + 2);
    DlgType(d, BondFieldFirst + 2, "4");
    DlgFocus(d, BondFieldFirst + 3);
    DlgClick(d, DlgExtract);
    doubled = DlgText(d, BondFieldFirst + 1);
    triple = DlgText(d, BondFieldFirst + 2);
    DlgClick(d, IDCANCEL);
  });
  BondParametersDialog(nullptr);
  EXPECT_EQ("1.75", doubled);
  EXPECT_EQ("4.0", triple);
  // The extracted 1.75 was only a working value, and Cancel drops it.
  EXPECT_FLOAT_EQ(BondParametersDefault.Double, BondParameters.Double);
}

TEST_F(ParamDialogTest, SelParGroupBoxesToggleOnlyBoxedEntriesAndCancelKeepsToggles) {
  ParameterSelection s = {};
  for (int i = 15; i < 30; ++i) s.Entry[i] = 1;
  // Cleared beforehand to show that an entry without a box does not count: the group is still
  // taken as fully checked and gets cleared.
  s.Entry[27] = 0;
  uint16_t all = 0;
  SelParToggleGroup(&s, 2, &all);   // every bond box checked: all cleared
  for (int i = 15; i <= 25; ++i) EXPECT_EQ(0, s.Entry[i]) << i;
  EXPECT_EQ(1, s.Entry[26]);
  EXPECT_EQ(0, s.Entry[27]);
  s.Entry[16] = 1;
  SelParToggleGroup(&s, 2, &all);   // one checked: all checked
  for (int i = 15; i <= 25; ++i) EXPECT_EQ(1, s.Entry[i]) << i;
  EXPECT_EQ(0, s.Entry[27]) << "entries without a box stay";
  // Group -1 covers all 40 entries, with or without a box. From a mixed state the first call sets
  // them all, and the second clears them.
  SelParToggleGroup(&s, -1, &all);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(1, s.Entry[i]) << i;
  SelParToggleGroup(&s, -1, &all);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(0, s.Entry[i]) << i;

  // In the dialog: a toggled "Farbe" survives Cancel; the boxes show the state.
  CommandSelection = ParameterSelection{};
  std::string caption;
  // Both flags start opposite to the expected result, so a script that never runs fails the test.
  bool group_box = true, color_box = false;
  DialogScriptSet([&](HWND d) {
    caption = DlgText(d, 0) ;
    char text[200];
    GetWindowTextA(d, text, sizeof text);
    caption = text;
    DlgClick(d, SelParEntryFirst + 2);
    color_box = IsDlgButtonChecked(d, SelParEntryFirst + 2) == BST_CHECKED;
    group_box = IsDlgButtonChecked(d, SelParGroupFirst) == BST_CHECKED;
    DlgClick(d, IDCANCEL);
  });
  // The dialog works directly on the selection passed in, so the toggle is still there after
  // Cancel although the call returns 0.
  EXPECT_EQ(0, ParameterSelectionDialog(nullptr, &CommandSelection, SelParApplyCaptionStringId));
  EXPECT_EQ("Aktuelle Parameter auf selektierte Objekte \xFC" "bertragen", caption);
  EXPECT_TRUE(color_box);
  EXPECT_FALSE(group_box);
  EXPECT_EQ(1, CommandSelection.Entry[2]);
  bool all_box = false;
  DialogScriptSet([&](HWND d) {
    // Entry 2 is still set from the cancelled run, so this click starts from a mixed state and
    // sets everything.
    DlgClick(d, SelParAll);
    all_box = IsDlgButtonChecked(d, SelParAll) == BST_CHECKED;
    DlgClick(d, IDOK);
  });
  EXPECT_EQ(1, ParameterSelectionDialog(nullptr, &CommandSelection, SelParTakeCaptionStringId));
  EXPECT_TRUE(all_box);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(1, CommandSelection.Entry[i]) << i;
  // The selection is a global that outlives the test, so it is emptied again for the tests that
  // follow.
  CommandSelection = ParameterSelection{};
}

}  // namespace
