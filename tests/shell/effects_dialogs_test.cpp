// The import and export options, the 3D effects and the perspective dialogs on their real
// templates, on a drawing in memory.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "tests/shell/scripted_dialogs.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/molecule_builder.h"
#include "shell/dialogs/settings_dialogs.h"
#include "shell/dialogs/perspective_dlg.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "core/seams.h"
#include "tests/support/unkept_change.h"

namespace {

// Runs the import/export options, effects and perspective dialogs from scripts and checks their
// results, the stored settings and the drawing. A test prepares the global parameters and the
// object buffer, Run installs a script under the template's name and starts the dialog, and the
// script reads and presses controls by number while it is open. The perspective tests build on the
// same fixture, adding mouse drags and direct calls of the projection with a frame taken from the
// selection. Settings, drawing and the boxes in UiFake are global, so SetUp fixes a known start
// and TearDown puts the kept settings back.
class EffectsDialogTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_EQ(1, BuffersCreate());
    ASSERT_EQ(1, BuffersLock());
    // The dialogs change the program's import and export options: they come back in TearDown.
    kept_exchange_ = ImportExportParameters;
    kept_changed_ = ImportExportParamsChanged;
    kept_perspective_ = TestParameters.Perspective;
    kept_settings_ = PerspectiveSettings;
    ImportExportParameters = ImportExportParametersAtStart;
    ImportExportParamsChanged = 0;
    TestParameters.Perspective = 0;
    // In the order vanishingX, vanishingY, horizon: the eye point starts at mid-width, nine tenths
    // down the box, and the horizon halfway down.
    PerspectiveSettings = {0.5f, 0.9f, 0.5f};
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp. One test has already freed the undo snapshot by now,
    // so this call also has to work when none is left.
    SnapshotFree(StreamUndo);
    BuffersUnlock();
    BuffersFree();
    ImportExportParameters = kept_exchange_;
    ImportExportParamsChanged = kept_changed_;
    TestParameters.Perspective = kept_perspective_;
    PerspectiveSettings = kept_settings_;
    ShellTest::TearDown();
  }
  // The script has to be installed before DialogRun, which plays it. The result is what the dialog
  // closed with, or DialogLeftOpen when the script ended without closing it.
  INT_PTR Run(const char* name, DLGPROC proc, DialogSteps script, LPARAM param = 0) {
    DialogScriptsInstall({{name, script}});
    return DialogRun(name, nullptr, proc, param);
  }
  // back() on an empty vector is undefined, so no box at all reads as an empty text.
  std::string LastBox() const { return UiFake.Boxes.empty() ? "" : UiFake.Boxes.back().Text; }
  static void Select(int i) { RecFlags(i) |= FlagSelected; }
  ImportExportParameterSet kept_exchange_ = {};
  int16_t kept_changed_ = 0, kept_perspective_ = 0;
  PerspectiveSettingsRecord kept_settings_ = {};
};

// --- HYPERCHEM ------------------------------------------------------------------------------

TEST_F(EffectsDialogTest, ExchangeFactorInTheUnitAndItsBounds) {
  SystemParameters.Unit = UnitInch;
  ImportExportParameters.Ang_to_mm = 12.0f;
  // Its address goes in as the dialog's parameter, and the dialog is expected to set it to 1.
  uint16_t page_open = 0;
  std::string shown, unit;
  INT_PTR r = Run("HYPERCHEM", ImportExportOptionsDlgProc, [&](HWND d) {
    shown = DlgText(d, 4428);
    unit = DlgText(d, 4427);
    // 3.94 inch is 100.076 mm and is refused, although the message itself shows 3.94, a rounded
    // bound. 3.937 inch, 99.9998 mm, is accepted in the second run.
    DlgType(d, 4428, "3.94");
    DlgPress(d, IDOK);
  }, (LPARAM)&page_open);
  EXPECT_EQ("0.4724", shown);
  EXPECT_EQ("inch", unit);
  EXPECT_EQ(1, page_open);
  EXPECT_EQ(DialogLeftOpen, r);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_NE(std::string::npos, LastBox().find("3.94) inch")) << LastBox();
  EXPECT_EQ(12.0f, ImportExportParameters.Ang_to_mm);
  r = Run("HYPERCHEM", ImportExportOptionsDlgProc, [&](HWND d) {
    DlgType(d, 4428, "3.937");
    DlgPress(d, IDOK);
  });
  EXPECT_EQ(1, r);
  EXPECT_NEAR(100.0f, ImportExportParameters.Ang_to_mm, 0.01f);
  EXPECT_EQ(1, ImportExportParamsChanged);
}

TEST_F(EffectsDialogTest, ExchangeFlagOnlyOnADifferenceAndCancelKeepsTheSet) {
  const ImportExportParameterSet before = ImportExportParameters;
  INT_PTR r = Run("HYPERCHEM", ImportExportOptionsDlgProc, [&](HWND d) {
    DlgPress(d, 4429);
    DlgPress(d, 4429);   // and back
    DlgPress(d, IDOK);
  });
  EXPECT_EQ(1, r);
  EXPECT_EQ(0, ImportExportParamsChanged);
  EXPECT_EQ(0, memcmp(&before, &ImportExportParameters, sizeof before));
  r = Run("HYPERCHEM", ImportExportOptionsDlgProc, [&](HWND d) {
    // The options are switched before Cancel, so a dialog that wrote into the global set on a
    // click instead of on OK would fail the comparison below.
    for (int id : {4421, 4422, 4423, 4424, 4425, 4426, 4440, 4441, 4442}) DlgPress(d, id);
    DlgPress(d, IDCANCEL);
  });
  EXPECT_EQ(0, r);
  EXPECT_EQ(0, memcmp(&before, &ImportExportParameters, sizeof before));
  r = Run("HYPERCHEM", ImportExportOptionsDlgProc, [&](HWND d) {
    DlgPress(d, 4441);   // double bonds as single bonds
    DlgPress(d, IDOK);
  });
  EXPECT_EQ(1, r);
  EXPECT_EQ(!before.d_to_s, ImportExportParameters.d_to_s);
  EXPECT_EQ(1, ImportExportParamsChanged);
}

// --- EFFECTS --------------------------------------------------------------------------------

TEST_F(EffectsDialogTest, EffectsWithoutSelectedChemistryOffersOnlyTheForegroundChoices) {
  // A stored choice that the dialog must not open with: 4443 is expected to be checked all the
  // same, and the 3 at the end comes from pressing 4446.
  ImportExportParameters.Persp_H = 2;
  MolAtom(10, 10);
  // Each starts as the opposite of what is expected, so a script that never ran fails the test.
  bool keep = false, compute = true, rows = true, perspective_shown = true;
  const INT_PTR r = Run("EFFECTS", EffectsDlgProc, [&](HWND d) {
    keep = DlgChecked(d, 4443) && !DlgChecked(d, 4445);
    compute = DlgEnabled(d, 4444);
    rows = DlgEnabled(d, 4430) || DlgEnabled(d, 4431) || DlgEnabled(d, 4432);
    // Reads the control's own style bit. IsWindowVisible would also depend on whether the dialog
    // around it is shown.
    perspective_shown = (GetWindowLongA(GetDlgItem(d, 4441), GWL_STYLE) & WS_VISIBLE) != 0;
    DlgPress(d, 4446);
    DlgPress(d, IDOK);
  });
  EXPECT_TRUE(keep);
  EXPECT_FALSE(compute);
  EXPECT_FALSE(rows);
  EXPECT_FALSE(perspective_shown);
  EXPECT_EQ(8, r);
  EXPECT_EQ(3, ImportExportParameters.Persp_H);
}

TEST_F(EffectsDialogTest, EffectsResultBitsAndPercentages) {
  const int a = MolAtom(10, 10), b = MolAtom(20, 10);
  Select(MolBond(a, b));
  Select(a);
  Select(b);
  struct Case {
    std::vector<int> Clicks;
    const char* Typed;   // into 4436 (character size, near) with its row off
    // A sum of bits: 1 if one or more of the rows 4430 to 4432 are on, 2 for 4444, 4 for 4445, 8
    // for 4446. So 4430 with 4445 gives 1 + 4 = 5, and two rows with 4446 give 1 + 8 = 9.
    INT_PTR Result;
  } cases[] = {
      {{4430, 4445}, nullptr, 5},
      {{4444}, nullptr, 2},
      {{4431, 4432, 4446}, nullptr, 9},
      {{}, nullptr, 0},
      {{}, "0", DialogLeftOpen},
      {{}, "1000", DialogLeftOpen},
      {{}, "x-", DialogLeftOpen},
      {{4430}, "999", 1},
  };
  for (const Case& c : cases) {
    // Each case starts from the same set, flag and empty box list; otherwise one case's stored
    // values would decide the next one's change flag.
    ImportExportParameters = ImportExportParametersAtStart;
    ImportExportParamsChanged = 0;
    UiFake.Boxes.clear();
    bool edits_follow = true;
    const INT_PTR r = Run("EFFECTS", EffectsDlgProc, [&](HWND d) {
      for (int id : c.Clicks) DlgPress(d, id);
      edits_follow = DlgEnabled(d, 4433) == DlgChecked(d, 4430) && DlgEnabled(d, 4435) == DlgChecked(d, 4431);
      if (c.Typed) DlgType(d, 4436, c.Typed);
      DlgPress(d, IDOK);
    });
    EXPECT_EQ(c.Result, r) << c.Clicks.size() << (c.Typed ? c.Typed : "");
    EXPECT_TRUE(edits_follow);
    if (r == DialogLeftOpen) {
      ASSERT_EQ(1u, UiFake.Boxes.size());
      // "x-" is no number, so only the one box is required of it and not the text with the range.
      if (std::string(c.Typed) != "x-") {
        EXPECT_NE(std::string::npos, LastBox().find("(1 <-> 999)")) << LastBox();
      }
      EXPECT_EQ(0, ImportExportParamsChanged);
    }
    EXPECT_EQ(c.Result > 0 || (c.Result == 0 && false), ImportExportParamsChanged == 1) << c.Result;
  }
  // Looks at what the last case left, so the "999" case has to stay last. 4436 is the fourth
  // percentage, counted from 4433, and is stored although its row is off.
  EXPECT_EQ(999, ImportExportParameters.Persp_Werte[3]);
}

TEST_F(EffectsDialogTest, EffectsPerspectiveButtonCancelAndDamagedPercentages) {
  TestParameters.Perspective = 1;
  ImportExportParameters.Persp_Werte[0] = 0;
  // Values outside 1 to 999 are shown at the nearer bound: 0 in the first percentage as 1, 30000
  // in the sixth as 999.
  ImportExportParameters.Persp_Werte[5] = 30000;
  ImportExportParameters.Persp_H = 0;   // the dialog always starts at "keine Änderung"
  const ImportExportParameterSet before = ImportExportParameters;
  bool shown = false;
  std::string far_width, near_bond;
  INT_PTR r = Run("EFFECTS", EffectsDlgProc, [&](HWND d) {
    shown = (GetWindowLongA(GetDlgItem(d, 4441), GWL_STYLE) & WS_VISIBLE) != 0;
    far_width = DlgText(d, 4433);
    near_bond = DlgText(d, 4438);
    DlgPress(d, 4445);
    DlgPress(d, 4441);
  });
  EXPECT_TRUE(shown);
  // The perspective button closes with 16 alone: the choice of 4445 made just before is neither
  // added to the result nor stored.
  EXPECT_EQ(16, r);
  EXPECT_EQ("1", far_width);
  EXPECT_EQ("999", near_bond);
  EXPECT_EQ(0, ImportExportParamsChanged);
  EXPECT_EQ(0, ImportExportParameters.Persp_Werte[0]);
  r = Run("EFFECTS", EffectsDlgProc, [&](HWND d) {
    DlgPress(d, 4446);
    DlgPress(d, IDCANCEL);
  });
  EXPECT_EQ(0, r);
  EXPECT_EQ(0, memcmp(&before, &ImportExportParameters, sizeof before));
  // The repaired percentages are what OK stores.
  r = Run("EFFECTS", EffectsDlgProc, [&](HWND d) { DlgPress(d, IDOK); });
  // 0 is also what Cancel returns. Here it means OK with no effect chosen, and the repaired values
  // still raise the change flag.
  EXPECT_EQ(0, r);
  EXPECT_EQ(1, ImportExportParameters.Persp_Werte[0]);
  EXPECT_EQ(999, ImportExportParameters.Persp_Werte[5]);
  EXPECT_EQ(1, ImportExportParamsChanged);
}

// --- PERSPECTIVE ----------------------------------------------------------------------------

struct AtomPlace {
  float X, Y, Z;
};

// Adds a small molecule and mouse input to the dialog fixture. Molecule has to run before the
// drags, and the unselected atom is made last, so it is the last entry of Places.
class PerspectiveTest : public EffectsDialogTest {
 protected:
  // A small 3D molecule, all selected, and an unselected atom beside it.
  void Molecule() {
    const AtomPlace places[] = {{10, 10, 0}, {30, 12, 5}, {22, 30, 10}, {26, 20, 20}, {14, 24, 15}};
    for (const AtomPlace& p : places) Atoms.push_back(MolAtom(p.X, p.Y, "", p.Z));
    for (size_t k = 0; k + 1 < Atoms.size(); ++k) Select(MolBond(Atoms[k], Atoms[k + 1]));
    for (int a : Atoms) Select(a);
    Outside = MolAtom(60, 60, "O", 40);   // labelled: the compaction at opening keeps it
  }
  std::vector<AtomPlace> Places() const {
    std::vector<AtomPlace> p;
    // Records count from 1 up to and including Count. Bonds are skipped, so an index into the
    // result is not a record number.
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjAtom) p.push_back({Rec(i).Atom.OriginX, Rec(i).Atom.OriginY, Rec(i).Atom.Z});
    return p;
  }
  static POINT Client(HWND d, int x, int y) {
    POINT p = {x, y};
    ScreenToClient(d, &p);
    return p;
  }
  static RECT Box(HWND d) {
    RECT r;
    GetWindowRect(GetDlgItem(d, 5041), &r);
    return r;
  }
  // Follows the current settings, which a drag changes, so it has to be asked anew before each
  // press. The fraction of the box is rounded to the nearest pixel: 0.5 of a width of 201 gives
  // 101.
  static POINT VanishingPoint(HWND d) {
    const RECT b = Box(d);
    return {b.left + (LONG)std::floor((b.right - b.left) * PerspectiveSettings.vanishingX + 0.5f),
            b.top + (LONG)std::floor((b.bottom - b.top) * PerspectiveSettings.vanishingY + 0.5f)};
  }
  static void Mouse(HWND d, UINT message, POINT screen, WPARAM keys) {
    const POINT c = Client(d, screen.x, screen.y);
    // The messages go to the dialog itself, so the position is in its client coordinates.
    // SendMessage returns only once the message is handled, which lets a script read the drawing
    // right after a drag.
    SendMessageA(d, message, keys, MAKELPARAM(c.x, c.y));
  }
  // Press on the eye point, drag to (to) and release there.
  static void DragEye(HWND d, POINT to) {
    Mouse(d, WM_LBUTTONDOWN, VanishingPoint(d), MK_LBUTTON);
    Mouse(d, WM_MOUSEMOVE, to, MK_LBUTTON);
    Mouse(d, WM_LBUTTONUP, to, 0);
  }
  INT_PTR Perspective(DialogSteps script) { return Run("PERSPECTIVE", PerspectiveDlgProc, script); }
  std::vector<int> Atoms;
  int Outside = 0;
};

TEST_F(PerspectiveTest, ReleasesDoNotAccumulateAndOkKeepsTheLastResult) {
  Molecule();
  const auto before = Places();
  const PerspectiveFrame frame = PerspectiveFrameOfSelection();
  ASSERT_TRUE(frame.Usable);
  std::vector<AtomPlace> once, twice;
  const INT_PTR r = Perspective([&](HWND d) {
    // Taken once, so both drags end on the same pixel. If the second release projected the already
    // projected drawing instead of the original, the two results would differ.
    const POINT eye = VanishingPoint(d);
    DragEye(d, eye);
    once = Places();
    DragEye(d, eye);
    twice = Places();
  });
  EXPECT_EQ(DialogLeftOpen, r);   // left open: the script's end cancels nothing, it just ends
  ASSERT_EQ(once.size(), twice.size());
  for (size_t k = 0; k < once.size(); ++k) {
    EXPECT_EQ(once[k].X, twice[k].X) << k;
    EXPECT_EQ(once[k].Y, twice[k].Y) << k;
    EXPECT_EQ(before[k].Z, twice[k].Z) << k;
  }
  int moved = 0;
  // Stops before the last entry, the unselected atom, which is checked on its own below.
  for (size_t k = 0; k + 1 < once.size(); ++k) moved += once[k].X != before[k].X || once[k].Y != before[k].Y;
  EXPECT_GE(moved, 3);
  EXPECT_EQ(before.back().X, once.back().X);   // the unselected atom stays
  EXPECT_FALSE(UiFake.Beeps.empty());   // the pick is signalled

  // OK keeps the result; slot 4 keeps the drawing from before the dialog (the undo state).
  const INT_PTR ok = Perspective([&](HWND d) {
    RECT b = Box(d);
    DragEye(d, {b.left + (b.right - b.left) / 3, b.bottom - 3});
    DlgPress(d, IDOK);
  });
  EXPECT_EQ(1, ok);
  const auto kept = Places();
  EXPECT_NE(once[0].X, kept[0].X);
  EXPECT_GT(PerspectiveSettings.vanishingY, 0.9f);
}

TEST_F(PerspectiveTest, HorizonAtEyeHeightAndAnAtomAtEyeDepth) {
  Molecule();
  const PerspectiveFrame f = PerspectiveFrameOfSelection();
  ASSERT_TRUE(f.Usable);
  // Eye depth at z = 12: the atoms at 15 and 20 lie beyond it.
  const float eye_fraction = 0.5f + (12.0f - f.D * 0.5f - f.Z0) / f.S * PerspectiveScale;
  const PerspectiveSettingsRecord s = {0.5f, eye_fraction, eye_fraction};
  const auto before = Places();
  EXPECT_EQ(2, PerspectiveProject(Unkept(), f, s));
  const auto after = Places();
  const float cx = f.W * 0.5f + f.X0, cy = f.H * 0.5f + f.Y0;
  // Only the five selected atoms. The sixth, at z = 40, also lies beyond the eye but is not
  // selected and would fail the first branch.
  for (size_t k = 0; k < 5; ++k) {
    if (before[k].Z > 12.0f) {
      EXPECT_NEAR(cx, after[k].X, 1e-4f) << k;
      EXPECT_NEAR(cy, after[k].Y, 1e-4f) << k;
    } else {
      EXPECT_EQ(before[k].X, after[k].X) << k;
      EXPECT_EQ(before[k].Y, after[k].Y) << k;
    }
  }
  // An atom exactly at the eye's depth is not moved, whatever the plane.
  const float vz = (0.9f - 0.5f) / PerspectiveScale * f.S + f.D * 0.5f + f.Z0;
  const int at_eye = MolAtom(18, 18, "", vz);
  Select(at_eye);
  // Uses the frame measured before this atom was added. A new frame could include its depth, and
  // the eye would no longer lie at vz.
  PerspectiveProject(Unkept(), f, {0.5f, 0.9f, 0.3f});
  EXPECT_EQ(18.0f, Rec(at_eye).Atom.OriginX);
  EXPECT_EQ(18.0f, Rec(at_eye).Atom.OriginY);
}

TEST_F(PerspectiveTest, AnEyeAtTheFramesSmallestDepthShiftsNothingAndStaysFinite) {
  Molecule();
  const PerspectiveFrame f = PerspectiveFrameOfSelection();
  // Put into the depth formula, this cancels D / 2 and leaves exactly Z0. An atom at that depth
  // has no distance to the eye, and a division by it would show up as an infinite or undefined
  // coordinate.
  const float at_z0 = 0.5f - f.D * 0.5f / f.S * PerspectiveScale;
  PerspectiveProject(Unkept(), f, {0.7f, at_z0, 0.2f});
  for (const AtomPlace& p : Places()) {
    EXPECT_TRUE(std::isfinite(p.X));
    EXPECT_TRUE(std::isfinite(p.Y));
  }
}

TEST_F(PerspectiveTest, NoSelectionOrNoExtentMovesNothing) {
  // Labelled, so that the compaction at opening keeps them.
  MolAtom(10, 10, "C", 0);
  MolAtom(20, 20, "N", 5);
  PerspectiveFrame f = PerspectiveFrameOfSelection();
  EXPECT_FALSE(f.Usable);
  EXPECT_EQ(0, PerspectiveProject(Unkept(), f, PerspectiveSettings));
  // One selected atom: the frame is its label, at one depth; the atom stays where it is.
  Select(1);
  const auto before = Places();
  const INT_PTR r = Perspective([&](HWND d) {
    RECT b = Box(d);
    DragEye(d, {b.left + 5, b.top + 5});
    DlgPress(d, IDOK);
  });
  EXPECT_EQ(1, r);
  const auto after = Places();
  ASSERT_EQ(before.size(), after.size());
  for (size_t k = 0; k < before.size(); ++k) {
    EXPECT_NEAR(before[k].X, after[k].X, 1e-4f);
    EXPECT_NEAR(before[k].Y, after[k].Y, 1e-4f);
  }
  // Atoms on one point at one depth: whatever the frame, they keep their place.
  ObjectBuffer.Count = 0;
  Select(MolAtom(10, 10, "", 3));
  Select(MolAtom(10, 10, "", 3));
  // The buffer was emptied and refilled, so the earlier frame no longer describes the selection.
  f = PerspectiveFrameOfSelection();
  PerspectiveProject(Unkept(), f, {0.8f, 0.95f, 0.2f});
  for (const AtomPlace& p : Places()) {
    EXPECT_NEAR(10.0f, p.X, 1e-4f);
    EXPECT_NEAR(10.0f, p.Y, 1e-4f);
  }
  // A frame without extent (the guard against dividing by it) moves nothing.
  PerspectiveFrame flat = f;
  flat.W = flat.D = flat.S = 0;
  flat.Usable = 0;
  EXPECT_EQ(0, PerspectiveProject(Unkept(), flat, PerspectiveSettings));
}

TEST_F(PerspectiveTest, CancelRestoresTheDrawingRecordForRecord) {
  Molecule();
  ObjBufEnsure((uint16_t)(ObjectBuffer.Count + 3), 0);
  // A copy by value, because the dialog changes the records in place.
  std::vector<ObjectRecord> before(&Rec(1), &Rec(1) + ObjectBuffer.Count);
  const std::string text(TextBuffer.Text, TextBuffer.Used);
  const INT_PTR r = Perspective([&](HWND d) {
    RECT b = Box(d);
    DragEye(d, {b.left + 10, b.bottom - 4});
    DragEye(d, {b.right - 10, b.bottom - 8});
    // The horizon too.
    const int row = b.top + (int)std::floor((b.bottom - b.top) * PerspectiveSettings.horizon + 0.5f);
    // Pressed near the left edge, while the last drag left the eye point 10 pixels from the right
    // one, so that the horizon is picked and not the eye.
    Mouse(d, WM_LBUTTONDOWN, {b.left + 20, row}, MK_LBUTTON);
    Mouse(d, WM_MOUSEMOVE, {b.left + 20, b.top + 10}, MK_LBUTTON);
    Mouse(d, WM_LBUTTONUP, {b.left + 20, b.top + 10}, 0);
    DlgPress(d, IDCANCEL);
  });
  EXPECT_EQ(0, r);
  ASSERT_EQ(before.size(), (size_t)ObjectBuffer.Count);
  for (size_t k = 0; k < before.size(); ++k) {
    const ObjectRecord& now = Rec((int)k + 1);
    EXPECT_EQ(before[k].Type, now.Type) << k;
    // The type decides which part of a record is compared: place and depth for an atom, the two
    // atom numbers for a bond.
    if (now.Type == ObjAtom) {
      EXPECT_EQ(before[k].Atom.OriginX, now.Atom.OriginX) << k;
      EXPECT_EQ(before[k].Atom.OriginY, now.Atom.OriginY) << k;
      EXPECT_EQ(before[k].Atom.Z, now.Atom.Z) << k;
    } else {
      EXPECT_EQ(before[k].Bond.Atom1, now.Bond.Atom1) << k;
      EXPECT_EQ(before[k].Bond.Atom2, now.Bond.Atom2) << k;
    }
    EXPECT_EQ(before[k].ObjectFlags & FlagSelected, now.ObjectFlags & FlagSelected) << k;
  }
  EXPECT_EQ(text, std::string(TextBuffer.Text, TextBuffer.Used));
  // Released 10 pixels below the top, so the tolerance allows box heights from about 37 (10 /
  // 0.27) to 143 pixels (10 / 0.07).
  EXPECT_NEAR(0.17f, PerspectiveSettings.horizon, 0.1f);   // the settings stay for the next opening
}

TEST_F(PerspectiveTest, AFailedRestoreKeepsTheDrawingAndSaysSo) {
  Molecule();
  std::vector<AtomPlace> projected, after_release;
  const INT_PTR r = Perspective([&](HWND d) {
    RECT b = Box(d);
    DragEye(d, {b.left + 10, b.bottom - 4});
    projected = Places();
    // From here neither a release nor Cancel can go back to the original drawing. Each is expected
    // to show one box and leave the first projection standing.
    SnapshotFree(StreamUndo);   // the undo state is gone
    DragEye(d, {b.right - 10, b.bottom - 8});
    after_release = Places();
    DlgPress(d, IDCANCEL);
  });
  EXPECT_EQ(0, r);
  ASSERT_EQ(projected.size(), after_release.size());
  for (size_t k = 0; k < projected.size(); ++k) EXPECT_EQ(projected[k].X, after_release[k].X) << k;
  ASSERT_EQ(projected.size(), Places().size());   // Cancel could not restore either: nothing lost
  ASSERT_EQ(2u, UiFake.Boxes.size());
  EXPECT_NE(std::string::npos, UiFake.Boxes[0].Text.find("memory")) << UiFake.Boxes[0].Text;
}

}  // namespace
