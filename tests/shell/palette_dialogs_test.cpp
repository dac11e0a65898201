// The small tool dialogs and the long-symbol editor, run for real from the program's templates:
// a script drives each one from inside its modal loop by messages.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include "core/app_state.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/symbol_file.h"
#include "model/parameter_sets.h"
#include "shell/dialogs/long_element_dialog.h"
#include "shell/dialogs/small_tool_dialogs.h"
#include "shell/palettes.h"
#include "shell/dialogs/special_char_picker.h"
#include "tests/shell/dialog_script.h"
#include "tests/shell/shell_fixture.h"

namespace {

// A single-line edit control sends EN_CHANGE to its dialog while the new text is being set, so the
// dialog has already updated its buttons when the script reads them on the next line.
void Type(HWND dialog, int id, const char* text) { SetDlgItemTextA(dialog, id, text); }
// The WM_COMMAND goes straight to the dialog, so it arrives even when the button is disabled. A
// script that cares whether the user could click must test Enabled first.
void Press(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }
std::string Text(HWND dialog, int id) {
  char t[300] = {};
  GetDlgItemTextA(dialog, id, t, sizeof t);
  return t;
}
// LB_GETTEXT takes no buffer size, so an entry must stay under 300 characters. A missing control
// gives the count 0 and therefore the same empty result as an empty list.
std::vector<std::string> ListOf(HWND dialog, int id) {
  std::vector<std::string> out;
  const int n = (int)SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0);
  for (int i = 0; i < n; ++i) {
    char t[300] = {};
    SendDlgItemMessageA(dialog, id, LB_GETTEXT, i, (LPARAM)t);
    out.push_back(t);
  }
  return out;
}
// Reads the stored symbol list and not a list box, so comparing it with ListOf shows whether the
// dialog's view and the data agree.
std::vector<std::string> Block() {
  std::vector<std::string> out;
  for (int i = 0; i < SymbolListCount(); ++i) out.push_back(SymbolListEntry(i));
  return out;
}
typedef std::vector<std::string> Strings;

class PaletteDialogs : public ShellTest {
 protected:
  // The dialogs change globals that outlive a test. The sorted-view test ends with
  // LongElementSorted at 1 and TearDown leaves it alone, so it has to be cleared here.
  void SetUp() override {
    ShellTest::SetUp();
    ToolStateInit();
    PaletteSymbolsReset();
    SymbolListClear();
    SymbolsChangedFlag = 0;
    LongElementSorted = 0;
  }
  void TearDown() override {
    PaletteSymbolsReset();
    SymbolListClear();
    ShellTest::TearDown();
  }
};

TEST_F(PaletteDialogs, ShortElementTakesTwoCharactersAndOkOnlyWhenNotEmpty) {
  // For short symbols the value itself is the table index: 4 selects PaletteShortSymbols[4], which
  // starts as "N".
  ToolState.CurrentAtomSymbol = 4;
  EXPECT_EQ(1, DialogScript("SHORTELEMENT", ShortElementDlgProc, [](HWND d) {
              EXPECT_EQ("Kurzes Atomsymbol neu", [&] { char t[64]; GetWindowTextA(d, t, 64); return std::string(t); }());
              EXPECT_EQ("N", Text(d, 4461));
              EXPECT_TRUE(Enabled(d, IDOK));
              // The limit of an edit control restricts typing but not text set by a program, so
              // the script asks for the limit instead of trying to exceed it with Type.
              EXPECT_EQ(2, (int)SendDlgItemMessageA(d, 4461, EM_GETLIMITTEXT, 0, 0));
              Type(d, 4461, "");
              EXPECT_FALSE(Enabled(d, IDOK));
              Type(d, 4461, "Na");
              EXPECT_TRUE(Enabled(d, IDOK));
              Press(d, IDOK);
            }));
  EXPECT_STREQ("Na", PaletteShortSymbols[4]);
  EXPECT_EQ(0, DialogScript("SHORTELEMENT", ShortElementDlgProc, [](HWND d) {
              Type(d, 4461, "K");
              Press(d, IDCANCEL);
            }));
  EXPECT_STREQ("Na", PaletteShortSymbols[4]);
}

TEST_F(PaletteDialogs, PolygonRefusesSizesOutsideThreeToThirtyTwoAndStaysOpen) {
  EXPECT_EQ(1, DialogScript("POLYGON", PolygonDlgProc, [](HWND d) {
              EXPECT_FALSE(Enabled(d, IDOK)) << "the line starts empty";
              // These values lie just outside the range. Both enable OK because the range is
              // checked at the press; the refusal disables OK, and the next Type enables it again
              // in the same open dialog.
              for (const char* bad : {"2", "33"}) {
                Type(d, 115, bad);
                EXPECT_TRUE(Enabled(d, IDOK));
                Press(d, IDOK);
                EXPECT_FALSE(Enabled(d, IDOK)) << bad;
              }
              Type(d, 115, "12");
              Press(d, IDOK);
            }));
  EXPECT_EQ(12, ToolState.PolygonRingSize);
  ASSERT_EQ(2u, UiFake.Boxes.size());
  EXPECT_EQ("Wert liegt außerhalb zulässiger Grenzen: \n(3 <-> 32)", UiFake.Boxes[0].Text);
  EXPECT_EQ(0, DialogScript("POLYGON", PolygonDlgProc, [](HWND d) { Press(d, IDCANCEL); }));
  EXPECT_EQ(12, ToolState.PolygonRingSize);
}

TEST_F(PaletteDialogs, SaveOrActEndsWithTheButtonAndEscapeUpdates) {
  EXPECT_EQ(1, DialogScript("SAVE_OR_ACT", SaveOrActDlgProc, [](HWND d) { Press(d, 1); }));
  EXPECT_EQ(2, DialogScript("SAVE_OR_ACT", SaveOrActDlgProc, [](HWND d) { Press(d, 2); }));
  // IDCANCEL is 2, so Escape must end like button 2. The key is posted because the dialog manager
  // translates keys as the modal loop takes them from the queue; a sent message would bypass that
  // step.
  EXPECT_EQ(2, DialogScript("SAVE_OR_ACT", SaveOrActDlgProc, [](HWND d) {
              // Escape as the dialog manager sees it in the modal loop.
              PostMessageA(GetFocus() ? GetFocus() : d, WM_KEYDOWN, VK_ESCAPE, 0);
            }));
}

TEST_F(PaletteDialogs, LongElementInsertDeleteAndTheMessages) {
  // Values from 9 up select a long symbol at index value minus 9, so 11 is PaletteLongSymbols[2].
  ToolState.CurrentAtomSymbol = 9 + 2;   // "COOH"
  EXPECT_EQ(0, DialogScript("LONGELEMENT", LongElementDlgProc, [](HWND d) {
              EXPECT_EQ("COOH", Text(d, 4459));
              EXPECT_TRUE(Enabled(d, 4451));
              EXPECT_FALSE(Enabled(d, 4456)) << "nothing to delete";
              Press(d, 4451);
              Type(d, 4459, "CH_3");
              Press(d, 4451);
              Type(d, 4459, "Bn");
              Press(d, 4451);
              EXPECT_EQ((Strings{"COOH", "CH_3", "Bn"}), Block());
              EXPECT_EQ(1, SymbolsChangedFlag);
              EXPECT_FALSE(Enabled(d, 4451)) << "the text is in the list";
              EXPECT_TRUE(Enabled(d, 4455));
              // An equal text selects its entry.
              Type(d, 4459, "CH_3");
              EXPECT_EQ(1, (int)SendDlgItemMessageA(d, 1120, LB_GETCURSEL, 0, 0));
              // Deletion takes the selected entry, here index 1, and leaves its text in the edit
              // line, from where it can be inserted again.
              Press(d, 4455);
              EXPECT_EQ((Strings{"COOH", "Bn"}), Block());
              EXPECT_EQ((Strings{"COOH", "Bn"}), ListOf(d, 1120));
              EXPECT_EQ("CH_3", Text(d, 4459));
              // Nothing typed: 902; no selection: 905.
              Type(d, 4459, "");
              Press(d, 4451);
              // "xyz" equals no entry, so nothing is selected and the delete button has no target.
              Type(d, 4459, "xyz");
              Press(d, 4455);
              // Delete all asks (906); No keeps the list, Yes empties it and keeps the text.
              UiFake.Answers = {IDNO, IDYES};
              Press(d, 4456);
              EXPECT_EQ(2, SymbolListCount());
              Press(d, 4456);
              EXPECT_EQ(0, SymbolListCount());
              EXPECT_TRUE(ListOf(d, 1120).empty());
              EXPECT_EQ("xyz", Text(d, 4459));
              EXPECT_TRUE(Enabled(d, 4451));
              EXPECT_FALSE(Enabled(d, 4455) || Enabled(d, 4456));
              Press(d, IDCANCEL);
            }));
  // One box each for 902 and 905, then two for the delete-all question, which is asked again at
  // the second press.
  ASSERT_EQ(4u, UiFake.Boxes.size());
  EXPECT_EQ("Zuerst Text eingeben!", UiFake.Boxes[0].Text);
  EXPECT_EQ("Zuerst Symbol auswählen", UiFake.Boxes[1].Text);
  EXPECT_EQ("Alle Symbole werden gelöscht! Sind Sie sicher?", UiFake.Boxes[2].Text);
  // The low four bits of the style hold the button set; the mask drops icon and other flags.
  EXPECT_EQ(MB_YESNO, UiFake.Boxes[2].Style & 0xF);
  EXPECT_STREQ("COOH", PaletteLongSymbols[2]) << "Cancel keeps the label";
  // OK takes the edit text as the label of the current button.
  EXPECT_EQ(1, DialogScript("LONGELEMENT", LongElementDlgProc, [](HWND d) {
              Type(d, 4459, "CO_2Me");
              Press(d, IDOK);
            }));
  EXPECT_STREQ("CO_2Me", PaletteLongSymbols[2]);
  EXPECT_EQ(nullptr, SpecChar.TargetDialog) << "the picker goes with the dialog";
  EXPECT_EQ(nullptr, SpecChar.Window);
}

TEST_F(PaletteDialogs, LongElementPickerShowsTheAtomFontAtTheCaretAndInsertsIntoTheEditLine) {
  lstrcpyA(FontParameters.LogFontAtom1.lfFaceName, "Liberation Sans");
  lstrcpyA(FontParameters.LogFontAtom2.lfFaceName, "Liberation Serif");
  DialogScript("LONGELEMENT", LongElementDlgProc, [](HWND d) {
    EXPECT_EQ(d, SpecChar.TargetDialog);
    EXPECT_EQ(4459, SpecChar.TargetId);
    EXPECT_EQ(0, SpecChar.LabelKind);
    EXPECT_STREQ("Liberation Sans", SpecChar.Font.lfFaceName) << "atom font 1 at the start";
    // After a single "@" the caret stands in font 2; the timer makes the picker follow.
    Type(d, 4459, "C@H");
    // Caret 3 is past the one "@", so font 2 applies, which is FontNumber 1 because that number
    // counts from 0. Sending WM_TIMER by hand avoids waiting for a real tick.
    SendDlgItemMessageA(d, 4459, EM_SETSEL, 3, 3);
    SendMessageA(d, WM_TIMER, 1, 0);
    EXPECT_EQ(1, SpecChar.FontNumber);
    EXPECT_STREQ("Liberation Serif", SpecChar.Font.lfFaceName);
    SendDlgItemMessageA(d, 4459, EM_SETSEL, 1, 1);
    SendMessageA(d, WM_TIMER, 1, 0);
    EXPECT_EQ(0, SpecChar.FontNumber);
    Press(d, IDCANCEL);
  });
  EXPECT_EQ(nullptr, SpecChar.TargetDialog);
}

TEST_F(PaletteDialogs, LongElementFullListKeepsTheTypedTextForAfterADeletion) {
  for (int i = 0; i < SymbolMaxEntries; ++i) SymbolListAppend(("S" + std::to_string(i)).c_str());
  ToolState.CurrentAtomSymbol = 9;
  DialogScript("LONGELEMENT", LongElementDlgProc, [](HWND d) {
    EXPECT_EQ(255u, ListOf(d, 1120).size());
    Type(d, 4459, "Neu");
    Press(d, 4451);
    // Here the button is disabled because the list is full, although "Neu" is not in it.
    EXPECT_FALSE(Enabled(d, 4451));
    // This overwrites the refused "Neu" in the edit line, so the dialog must have remembered it to
    // bring it back after the deletion. Without a refused text the deleted entry's text stays, as
    // "CH_3" does in the insert and delete test.
    Type(d, 4459, "S7");
    Press(d, 4455);
    EXPECT_EQ("Neu", Text(d, 4459)) << "the typed text comes back";
    EXPECT_TRUE(Enabled(d, 4451));
    Press(d, 4451);
    EXPECT_EQ(255, SymbolListCount());
    Press(d, IDCANCEL);
  });
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Liste voll!\nZuerst Symbole löschen!", UiFake.Boxes[0].Text);
  // Deleting S7 moves S8 to S254 down to the indexes 7 to 253, which frees 254 for the new entry.
  EXPECT_STREQ("Neu", SymbolListEntry(254));
}

TEST_F(PaletteDialogs, SortedViewKeepsTheBlockOrderAndApplyFillsThePaletteInTheShownOrder) {
  for (const char* s : {"Pr", "Et", "Me"}) SymbolListAppend(s);
  ToolState.CurrentAtomSymbol = 9;
  EXPECT_EQ(0, DialogScript("LONGELEMENT", LongElementDlgProc, [](HWND d) {
              Press(d, 1040);
              EXPECT_EQ((Strings{"Et", "Me", "Pr"}), ListOf(d, 1121));
              // The style bit is the list box's own flag; IsWindowVisible would also depend on its
              // parent windows.
              EXPECT_TRUE(GetWindowLongA(GetDlgItem(d, 1121), GWL_STYLE) & WS_VISIBLE);
              EXPECT_FALSE(GetWindowLongA(GetDlgItem(d, 1120), GWL_STYLE) & WS_VISIBLE);
              // The new symbol goes to the end of the stored list, index 3, but to the top of the
              // sorted view.
              Type(d, 4459, "Bu");
              Press(d, 4451);
              EXPECT_EQ((Strings{"Bu", "Et", "Me", "Pr"}), ListOf(d, 1121));
              Press(d, 4462);
            }));
  EXPECT_EQ((Strings{"Pr", "Et", "Me", "Bu"}), Block());
  // The labels follow the sorted view: "Bu" comes first and "Pr" fourth, although the stored list
  // holds them the other way round.
  EXPECT_STREQ("Bu", PaletteLongSymbols[0]);
  EXPECT_STREQ("Pr", PaletteLongSymbols[3]);
  EXPECT_EQ(0, PaletteLongSymbols[4][0]) << "Apply empties the labels after the list";
  EXPECT_EQ(1, LongElementSorted) << "the view is kept for the next opening";
}

// Only what stands before the caret switches the font: "a@b@c" gives 1 at caret 3 and 0 at caret
// 5. In "@@@x" the first two are a literal at sign and the third switches. At caret 1 in "@@a" the
// caret splits a pair, so the character after it matters too. A caret past the end, as 5 in "@",
// counts as the end of the text.
TEST(LongElementTimer, TheFontSwitchesAtEachAtButNotAtADoubledOne) {
  struct Case {
    const char* Text;
    int Caret, Font;
  } cases[] = {{"CH_3", 4, 0}, {"@a", 1, 1}, {"@a", 0, 0}, {"@@a", 3, 0}, {"@@a", 1, 0},
               {"a@b@c", 3, 1}, {"a@b@c", 5, 0}, {"@@@x", 4, 1}, {"@", 5, 1}};
  for (const Case& c : cases) EXPECT_EQ(c.Font, LabelFontAtCaret(c.Text, c.Caret)) << c.Text << " " << c.Caret;
}

}  // namespace
