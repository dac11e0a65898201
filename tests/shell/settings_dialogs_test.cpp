// The system parameter and grid dialogs run on their real templates, driven as a user would.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "tests/shell/scripted_dialogs.h"
#include "tests/shell/shell_fixture.h"
#include "shell/dialogs/settings_dialogs.h"
#include "model/parameter_sets.h"
#include "core/tool_state.h"
#include "core/seams.h"
#include <cstring>
#include <vector>

namespace {

// The scripts reach the controls of the SYSPARAM template by these numbers alone, so a control
// renumbered in the template must be renumbered here as well.
enum {
  IdLabelsTurn = 4401, IdBondLength = 4402, IdAngle = 4403, IdBeep = 4404, IdLikeGrid = 4405,
  IdMm = 4406, IdInch = 4407, IdSubstitute = 4409, IdInfoLine = 4410
};

// Each test hands a script to SysParam or Grid, which plays it on the open dialog and returns the
// dialog's result, or DialogLeftOpen when the script ends with the dialog still open, as after a
// refused OK. The tests then compare the parameter sets, the change flags and the boxes shown.
class SettingsDialogTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ParamsChangedClear(0xFF);
    // The tests expect exactly 0 or 1 in these flags, so a flag left over from before would spoil
    // the comparison.
    SystemParamsChanged = GridParamsChanged = 0;
    // Most grid tests read index 0 of the grid arrays, which holds only while the dialog opens on
    // the first grid.
    ToolState.CurrentGrid = 0;
  }
  int SysParam(DialogSteps script) {
    DialogScriptsInstall({{"SYSPARAM", script}});
    return (int)DialogRun("SYSPARAM", nullptr, SysParamDlgProc, 0);
  }
  int Grid(DialogSteps script) {
    DialogScriptsInstall({{"RASTERDLG", script}});
    return (int)DialogRun("RASTERDLG", nullptr, RasterDlgProc, 0);
  }
  // With no box shown this gives an empty text, so a search in it fails as an ordinary expectation
  // instead of calling back() on an empty vector.
  std::string LastBox() const { return UiFake.Boxes.empty() ? "" : UiFake.Boxes.back().Text; }
};

// --- SYSPARAM ---------------------------------------------------------------------------------

TEST_F(SettingsDialogTest, SysParamAngleFieldTable) {
  struct Case {
    const char* Typed;
    int Result;          // DialogLeftOpen while refused
    const char* Message; // part of the box text, or null for no box
  } cases[] = {
      {"0", DialogLeftOpen, "0.00 <-> 90.00"},
      {"91", DialogLeftOpen, "0.00 <-> 90.00"},
      {"x-", DialogLeftOpen, nullptr},   // not a number: 909
      {"0,000001", 0, nullptr},
      {"90", 0, nullptr},
      {"45", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    // An accepted angle stays in the set, so each case starts again from freshly initialised sets.
    ParameterSetsInit();
    // One radian is about 57.3 degrees, which is none of the typed angles, so every accepted case
    // is a real change and must raise the flag. The dialog's result stays 0 all the same: a new
    // angle is reported by the flag alone.
    SystemParameters.AutoPhi = 1.0f;
    SystemParamsChanged = 0;
    UiFake.Boxes.clear();
    const float before = SystemParameters.AutoPhi;
    const int r = SysParam([&](HWND d) {
      DlgType(d, IdAngle, c.Typed);
      DlgPress(d, IDOK);
    });
    EXPECT_EQ(c.Result, r);
    if (c.Result == DialogLeftOpen) {
      ASSERT_EQ(1u, UiFake.Boxes.size());
      if (c.Message) {
        EXPECT_NE(std::string::npos, LastBox().find(c.Message)) << LastBox();
      }
      EXPECT_EQ(before, SystemParameters.AutoPhi);
      EXPECT_EQ(0, SystemParamsChanged);
    } else {
      EXPECT_TRUE(UiFake.Boxes.empty());
      EXPECT_EQ(1, SystemParamsChanged);
    }
  }
  // This checks the table's last row, so "45" must stay last. The comparison is exact and
  // therefore needs this very constant, which is slightly larger than pi; a more accurate pi could
  // round to another float.
  EXPECT_EQ((float)(45 / 180.0 * 3.1415929794311523), SystemParameters.AutoPhi);
}

// AutoDistance is kept in millimetres whatever unit is shown: 8.0 / 25.4 gives the 0.315 inch on
// display, and 1 inch comes back as 25.4. The upper bound of 1000 mm is 39.37 inch, so 39.38 is
// just beyond it. That refused OK leaves the dialog open, which lets the same script type again
// and press OK a second time.
TEST_F(SettingsDialogTest, SysParamShowsAndTakesTheBondLengthInTheChosenUnit) {
  SystemParameters.AutoDistance = 8.0f;
  std::string shown_inch, shown_mm_again;
  bool inch_checked = false;
  const int r = SysParam([&](HWND d) {
    EXPECT_EQ("8.0", DlgText(d, IdBondLength));
    DlgPress(d, IdInch);
    inch_checked = DlgChecked(d, IdInch) && !DlgChecked(d, IdMm);
    shown_inch = DlgText(d, IdBondLength);
    DlgType(d, IdBondLength, "39.38");   // above 1000 mm in inch
    DlgPress(d, IDOK);
    DlgType(d, IdBondLength, "1");
    DlgPress(d, IDOK);
  });
  EXPECT_TRUE(inch_checked);
  EXPECT_EQ("0.315", shown_inch);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_NE(std::string::npos, LastBox().find("39.37")) << LastBox();
  EXPECT_NE(std::string::npos, LastBox().find("inch")) << LastBox();
  EXPECT_EQ(1, r);
  EXPECT_EQ(UnitInch, SystemParameters.Unit);
  EXPECT_NEAR(25.4f, SystemParameters.AutoDistance, 1e-3f);
  EXPECT_EQ(1, SystemParamsChanged);
  // Back in mm, a typed value below the bound in mm is refused the same way.
  UiFake.Boxes.clear();
  SysParam([&](HWND d) {
    shown_mm_again = DlgText(d, IdBondLength);
    DlgPress(d, IdMm);
    DlgType(d, IdBondLength, "0.05");
    DlgPress(d, IDOK);
  });
  // The unit stored by the first run is inch, so the 25.4 mm are shown as 1.0 when the dialog
  // opens again.
  EXPECT_EQ("1.0", shown_mm_again);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_NE(std::string::npos, LastBox().find("(0.10 <-> 1000.00) mm")) << LastBox();
}

// The typed word is no number and would bring up a box if OK read the field. No box and an
// unchanged 7.5 show that the disabled field is skipped.
TEST_F(SettingsDialogTest, SysParamWithTheGridRuleLeavesTheBondLengthUnread) {
  SystemParameters.Auto_like_Grid = 1;
  SystemParameters.AutoDistance = 7.5f;
  bool enabled = true, enabled_after = false;
  const int r = SysParam([&](HWND d) {
    enabled = DlgEnabled(d, IdBondLength);
    DlgType(d, IdBondLength, "Unsinn");
    DlgPress(d, IDOK);
  });
  EXPECT_FALSE(enabled);
  EXPECT_EQ(0, r);
  EXPECT_TRUE(UiFake.Boxes.empty());
  EXPECT_EQ(7.5f, SystemParameters.AutoDistance);
  // Switching the rule off enables the field again, and then it is read.
  SysParam([&](HWND d) {
    DlgPress(d, IdLikeGrid);
    enabled_after = DlgEnabled(d, IdBondLength);
    DlgType(d, IdBondLength, "12");
    DlgPress(d, IDOK);
  });
  EXPECT_TRUE(enabled_after);
  EXPECT_EQ(0, SystemParameters.Auto_like_Grid);
  EXPECT_EQ(12.0f, SystemParameters.AutoDistance);
  EXPECT_EQ(1, SystemParamsChanged);
}

// Several changes compete for one result, and the order of the rules decides, not the order of the
// clicks: IdInfoLine followed by IdInch gives 2, although IdInch alone gives 1. IdSubstitute alone
// gives 3 and also wins over IdBeep, but together with IdLabelsTurn the result is 1.
TEST_F(SettingsDialogTest, SysParamResultCodesLaterRuleWins) {
  struct Case {
    std::vector<int> Clicks;
    int Result;
  } cases[] = {
      {{}, 0},
      {{IdInfoLine}, 2},
      {{IdInfoLine, IdInch}, 2},
      {{IdSubstitute, IdLabelsTurn}, 1},
      {{IdSubstitute}, 3},
      {{IdBeep}, 1},
      {{IdInch}, 1},
      {{IdBeep, IdSubstitute}, 3},
  };
  for (const Case& c : cases) {
    // A press toggles its switch, so without fresh sets a later case would start from the switches
    // an earlier one had stored.
    ParameterSetsInit();
    SystemParamsChanged = 0;
    const SystemParameterSet before = SystemParameters;
    const int r = SysParam([&](HWND d) {
      for (int id : c.Clicks) DlgPress(d, id);
      DlgPress(d, IDOK);
    });
    EXPECT_EQ(c.Result, r) << c.Clicks.size();
    EXPECT_EQ(c.Result != 0, SystemParamsChanged == 1);
    if (c.Clicks.size() == 1 && c.Clicks[0] == IdInfoLine) {
      EXPECT_EQ(!before.InfoLine, SystemParameters.InfoLine);
    }
  }
}

// IdInch converts the shown length at once, before any OK, so the set must stay untouched until OK
// is pressed. The comparison covers the whole set, not just the three settings touched.
TEST_F(SettingsDialogTest, SysParamCancelStoresNothing) {
  const SystemParameterSet before = SystemParameters;
  const int r = SysParam([&](HWND d) {
    DlgPress(d, IdInfoLine);
    DlgPress(d, IdInch);
    DlgType(d, IdAngle, "33");
    DlgPress(d, IDCANCEL);
  });
  EXPECT_EQ(0, r);
  EXPECT_EQ(0, memcmp(&before, &SystemParameters, sizeof before));
  EXPECT_EQ(0, SystemParamsChanged);
}

// A unit of 7 is neither millimetre nor inch. OK without any other input writes the millimetre
// back, and that repair counts as a change, hence the result 1.
TEST_F(SettingsDialogTest, SysParamShowsAnUnknownUnitAsMmAndRepairsIt) {
  SystemParameters.Unit = 7;
  SystemParameters.AutoDistance = 8.0f;
  bool mm = false;
  std::string shown;
  const int r = SysParam([&](HWND d) {
    mm = DlgChecked(d, IdMm) && !DlgChecked(d, IdInch);
    shown = DlgText(d, IdBondLength);
    DlgPress(d, IDOK);
  });
  EXPECT_TRUE(mm);
  EXPECT_EQ("8.0", shown);
  EXPECT_EQ(1, r);
  EXPECT_EQ(UnitMillimetre, SystemParameters.Unit);
}

// --- RASTERDLG --------------------------------------------------------------------------------

enum { IdOrtho = 4471, IdHexEdge = 4472, IdHexCorner = 4473, IdDistance = 4474, IdDirection = 4475, IdGrid1 = 4476, IdGrid2 = 4477 };

// The stored angle runs the opposite way to the typed one: 30 degrees is stored as a full turn
// less 30, about 5.76 radians, and shown as 30.00 again. Typing -30 stores about 0.52 radians,
// shown as 330.00. Both bounds of 360 are themselves accepted.
TEST_F(SettingsDialogTest, GridDirectionTable) {
  const double pi = 3.141593;
  struct Case {
    const char* Typed;
    int Result;
    double Stored;        // radians
    const char* Shown;    // at the next opening
  } cases[] = {
      {"30", 1, 6.283185958862305 - 30 * pi / 180, "30.00"},
      {"-30", 1, 30 * pi / 180, "330.00"},
      {"360", 1, 0.0, "0.00"},
      {"-360", 1, 0.0, "0.00"},
      {"0", 1, 0.0, "0.00"},
      {"361", DialogLeftOpen, 0, nullptr},
      {"-361", DialogLeftOpen, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    ParameterSetsInit();
    UiFake.Boxes.clear();
    const double before = GridParameters.Direction[0];
    const int r = Grid([&](HWND d) {
      DlgType(d, IdDirection, c.Typed);
      DlgPress(d, IDOK);
    });
    EXPECT_EQ(c.Result, r);
    if (r != 1) {
      ASSERT_EQ(1u, UiFake.Boxes.size());
      EXPECT_NE(std::string::npos, LastBox().find("-360.00 <-> 360.00")) << LastBox();
      EXPECT_EQ(before, GridParameters.Direction[0]);
      continue;
    }
    // A direction of zero may be stored as 0 or as one full turn; the remainder makes both compare
    // equal to 0.
    EXPECT_NEAR(c.Stored, std::fmod(GridParameters.Direction[0], 6.283185958862305), 1e-5);
    std::string shown;
    Grid([&](HWND d) { shown = DlgText(d, IdDirection); });
    EXPECT_EQ(c.Shown, shown);
  }
}

// 12 mm / 25.4 is shown as 0.4724 inch, and 40 inch would be 1016 mm, above the bound of 1000 mm.
TEST_F(SettingsDialogTest, GridDistanceInTheUnitAndItsBounds) {
  SystemParameters.Unit = UnitInch;
  GridParameters.PointDistance[0] = 12.0f;
  std::string shown;
  int r = Grid([&](HWND d) {
    shown = DlgText(d, IdDistance);
    DlgType(d, IdDistance, "40");   // beyond 1000 mm
    DlgPress(d, IDOK);
  });
  EXPECT_EQ("0.4724", shown);
  EXPECT_EQ(DialogLeftOpen, r);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_NE(std::string::npos, LastBox().find("39.37) inch")) << LastBox();
  r = Grid([&](HWND d) {
    DlgType(d, IdDistance, "1");
    DlgPress(d, IDOK);
  });
  EXPECT_EQ(1, r);
  EXPECT_NEAR(25.4f, GridParameters.PointDistance[0], 1e-3f);
  EXPECT_EQ(1, GridParamsChanged);
}

// Changing to the other grid first reads the fields of the one being left. The 0 is refused with a
// box, and both the radio button and the typed text stay. The 6 is accepted and held across the
// change, so the final OK, pressed on the second grid, stores it for the first.
TEST_F(SettingsDialogTest, GridSwitchWithABadFieldStaysOnTheGrid) {
  GridParameters.PointDistance[0] = 5.0f;
  GridParameters.PointDistance[1] = 9.0f;
  bool still_one = false, now_two = false;
  std::string distance_two;
  const int r = Grid([&](HWND d) {
    DlgType(d, IdDistance, "0");
    DlgPress(d, IdGrid2);
    still_one = DlgChecked(d, IdGrid1) && !DlgChecked(d, IdGrid2) && DlgText(d, IdDistance) == "0";
    DlgType(d, IdDistance, "6");
    DlgPress(d, IdGrid2);
    now_two = DlgChecked(d, IdGrid2) && !DlgChecked(d, IdGrid1);
    distance_two = DlgText(d, IdDistance);
    DlgPress(d, IDOK);
  });
  EXPECT_TRUE(still_one);
  EXPECT_TRUE(now_two);
  EXPECT_EQ("9.0", distance_two);
  EXPECT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ(1, r);
  EXPECT_EQ(6.0f, GridParameters.PointDistance[0]);
  EXPECT_EQ(9.0f, GridParameters.PointDistance[1]);
}

// OK returns 1 for a new type, yet GridParamsChanged stays 0, unlike after a new distance.
TEST_F(SettingsDialogTest, GridTypeOnlyChangeSetsNoFlagAndCancelStoresNothing) {
  ToolState.CurrentGrid = 1;
  GridParameters.Typ[1] = 0;
  int r = Grid([&](HWND d) {
    EXPECT_TRUE(DlgChecked(d, IdGrid2));
    DlgPress(d, IdHexCorner);
    DlgPress(d, IDOK);
  });
  EXPECT_EQ(1, r);
  EXPECT_EQ(2, GridParameters.Typ[1]);
  EXPECT_EQ(0, GridParamsChanged);
  const GridParameterSet before = GridParameters;
  r = Grid([&](HWND d) {
    DlgPress(d, IdOrtho);
    DlgType(d, IdDistance, "3");
    DlgType(d, IdDirection, "10");
    DlgPress(d, IDCANCEL);
  });
  EXPECT_EQ(0, r);
  EXPECT_EQ(0, memcmp(&before, &GridParameters, sizeof before));
  // The run function sets the offset of a corner-up grid after OK.
  DialogScriptsInstall({{"RASTERDLG", [](HWND d) { DlgPress(d, IDOK); }}});
  // Grid runs the dialog procedure alone, so the offset is tested through GridDialogRun. The type
  // 2 stored by the first run is still in place, since the second was cancelled, and its offset is
  // 30 degrees, about 0.5236 radians.
  EXPECT_EQ(1, GridDialogRun(nullptr));
  EXPECT_NEAR(0.5235988, GridParameters.DirectionOffset[1], 1e-6);
}

// The directions cover huge, infinite and undefined values, and -7.0, which is still negative
// after one full turn is added. Types 5 and -1 match no radio button, yet exactly one must be
// checked, and OK must store values within range.
TEST_F(SettingsDialogTest, GridHostileStoredValuesAreShownInRange) {
  struct Case {
    double Direction;
    int16_t Typ;
  } cases[] = {{1e30, 5}, {-1e30, -1}, {NAN, 2}, {INFINITY, 0}, {-7.0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Direction);
    GridParameters.Direction[0] = c.Direction;
    GridParameters.Typ[0] = c.Typ;
    std::string shown;
    int checked = 0;
    const int r = Grid([&](HWND d) {
      shown = DlgText(d, IdDirection);
      // The loop needs the three type buttons to have consecutive ids.
      for (int id = IdOrtho; id <= IdHexCorner; ++id) checked += DlgChecked(d, id);
      DlgPress(d, IDOK);
    });
    EXPECT_EQ(1, r);
    EXPECT_EQ(1, checked);
    const float a = std::stof(shown);
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, 360.0f);
    EXPECT_TRUE(std::isfinite(GridParameters.Direction[0]));
    EXPECT_GE(GridParameters.Direction[0], 0.0);
    // The bound lies just above a full turn of about 6.283186, so a zero direction stored as one
    // whole turn passes too.
    EXPECT_LT(GridParameters.Direction[0], 6.2832);
    EXPECT_GE(GridParameters.Typ[0], 0);
    EXPECT_LE(GridParameters.Typ[0], 2);
  }
}

}  // namespace
