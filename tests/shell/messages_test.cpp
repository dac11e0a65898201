// Texts from the string table and the boxes built on them.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "model/parameter_sets.h"
#include "core/app_state.h"
#include "shell/dialog_helpers.h"
#include "shell/info_line.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "tests/shell/shell_fixture.h"

// Checks the shell's string loading and the message boxes built on it, using faked string
// resources and a faked user interface. A test either loads a text by id into its own buffer, or
// opens a box and then inspects what UiFake recorded: text, caption, style and beeps. ErrorFlags
// and HelpContext are global state shared by the loaders and the boxes, so tests set them to known
// values before the calls whose effect on them is checked. The order of calls matters where
// earlier state decides the outcome, as with the remembered help id and the failure reports.
class Messages : public ShellTest {};

TEST_F(Messages, GermanTextsArriveInCodePage1252) {
  char text[100];
  ASSERT_NE(nullptr, StringLoad(MsgValueOutOfRange, text));
  // "außerhalb zulässiger": ß is 0xDF and ä is 0xE4 in code page 1252.
  EXPECT_STREQ("Wert liegt au\xDF" "erhalb zul\xE4ssiger Grenzen: ", text);
  StringLoad(MsgTextMemory, text);
  EXPECT_STREQ("Nicht gen\xFCgend Speicher f\xFCr Textpuffer", text);
  StringLoad(MsgMemoryLockFailed, text);
  EXPECT_STREQ("Fehler bei \"memory locking\"", text);
  StringLoad(MsgSymbolListFull, text);
  EXPECT_STREQ("Liste voll!\nZuerst Symbole l\xF6schen!", text);
}

TEST_F(Messages, MissingStringIsEmptyAndRemembered) {
  ErrorFlags = 0;
  HelpContext = 5;
  // The old content shows that a failed load empties the buffer instead of leaving it untouched.
  char text[100] = "old";
  EXPECT_EQ(nullptr, StringLoad(4711, text));
  EXPECT_STREQ("", text);
  EXPECT_EQ(ErrorString, ErrorFlags);
  EXPECT_EQ(5, HelpContext);
  ErrorFlags = 0;
}

TEST_F(Messages, ErrorBoxBeepsAndUsesTheTitle) {
  MsgBoxId(nullptr, TitleStringId, MsgGraphicMemory);
  EXPECT_EQ(1, UiFake.MessageBeeps);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Qorvanta_3", UiFake.Boxes[0].Caption);
  EXPECT_EQ((UINT)(MB_OK | MB_ICONEXCLAMATION), UiFake.Boxes[0].Style);
  EXPECT_EQ("Nicht gen\xFCgend Speicher f\xFCr Grafikpuffer", UiFake.Boxes[0].Text);
}

TEST_F(Messages, QuestionReturnsThePressedButton) {
  // Answers are used up in order: the first box returns IDYES, the second IDNO.
  UiFake.Answers = {IDYES, IDNO};
  EXPECT_EQ(IDYES, AskId(nullptr, TitleStringId, MsgDrawingTooLarge, MB_YESNO));
  EXPECT_EQ(IDNO, AskText(nullptr, TitleStringId, "Frage?", MB_YESNO));
  ASSERT_EQ(2u, UiFake.Boxes.size());
  // The caller passes only MB_YESNO; the question icon is added by the asking function.
  EXPECT_EQ((UINT)(MB_YESNO | MB_ICONQUESTION), UiFake.Boxes[0].Style);
  EXPECT_EQ("Frage?", UiFake.Boxes[1].Text);
}

// A text starting with an asterisk loses five characters, and the digits after the asterisk become
// the help number. "*12abcdef" gives 12, since reading stops at the "a", while "*12ab" is removed
// and "cdef" stays. A lone "*" is shorter than the prefix and yields an empty text with help
// number 0.
TEST_F(Messages, HelpPrefixIsStrippedAndReadOnlyByTheHelpLoader) {
  struct Row {
    const char* Stored;
    const char* Shown;
    int32_t Help;   // HelpContext after StringLoadHelp
  } rows[] = {
      {"*0009Einfachbindung,  LM: Ausw\xE4hlen,  RM: Bindungsparameter einstellen",
       "Einfachbindung,  LM: Ausw\xE4hlen,  RM: Bindungsparameter einstellen", 9},
      {"Linienbreite w\xE4hlen", "Linienbreite w\xE4hlen", 0},
      {"*0077Grafikparameter", "Grafikparameter", 77},
      {"*12abcdef", "cdef", 12},        // always five characters go, digits or not
      {"*", "", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Stored);
    FakeStrings.Texts[7001] = row.Stored;
    char text[100];
    // Set anew for each row, so the value 5 after StringLoad proves that the plain loader left it
    // alone, and a 0 afterwards can only come from StringLoadHelp.
    HelpContext = 5;
    ASSERT_EQ(text, StringLoad(7001, text));
    EXPECT_STREQ(row.Shown, text);
    EXPECT_EQ(5, HelpContext);
    ASSERT_EQ(text, StringLoadHelp(7001, text));
    EXPECT_STREQ(row.Shown, text);
    EXPECT_EQ(row.Help, HelpContext);
  }
  // An empty text left after stripping still counts as loaded, so ErrorString stays unset.
  EXPECT_EQ(0u, ErrorFlags);
}

TEST_F(Messages, HelpContextSetLoadsAPrefixedCaptionOnce) {
  FakeStrings.Texts[1037] = "*0077Grafikparameter";
  // The literal is split because "b" is a hex digit and would otherwise be taken into the \xFC
  // escape.
  FakeStrings.Texts[1046] = "Information \xFC" "ber Qorvanta";
  HelpContextSet(1037);
  EXPECT_EQ(77, HelpContext);
  HelpContext = 480;                  // the info line showed a hint meanwhile
  HelpContextSet(1037);
  EXPECT_EQ(480, HelpContext);        // still the last id with a context: not loaded again
  EXPECT_EQ(1, FakeStrings.Reads[1037]);

  HelpContextSet(1046);
  HelpContextSet(1046);
  EXPECT_EQ(0, HelpContext);          // no prefix: the help key opens the index
  // An id without a prefix is remembered too, yet the repeated call reads it again, unlike 1037
  // above.
  EXPECT_EQ(2, FakeStrings.Reads[1046]);
  EXPECT_EQ(1046, HelpContextLastId);

  HelpContext = 3;
  HelpContextSet(4711);               // missing: only noted
  EXPECT_EQ(3, HelpContext);
  EXPECT_EQ(1046, HelpContextLastId);
  EXPECT_EQ(ErrorString, ErrorFlags);
}

TEST_F(Messages, NewHelpNumbersAreShownInTestModeWithInfoIds) {
  // Static so that the lambda can use it without a capture; it outlives the test body and is
  // therefore cleared first.
  static std::vector<int32_t> shown;
  shown.clear();
  const InfoLineHooks before = InfoLineLinks;
  InfoLineLinks.HelpNumberShow = [](int32_t n) { shown.push_back(n); };
  FakeStrings.Texts[7001] = "*0042Hinweis";
  char text[100];
  StringLoadHelp(7001, text);         // test mode off: nothing
  BetaTestMode = 1;
  StringLoadHelp(7001, text);         // info ids off: nothing
  ShowInfoIds = 1;
  StringLoadHelp(7001, text);
  HelpContextSet(7001);
  InfoLineLinks = before;
  // Two entries: one from the third StringLoadHelp and one from HelpContextSet, which reports
  // through the same hook.
  EXPECT_EQ((std::vector<int32_t>{42, 42}), shown);
}

TEST_F(Messages, RangeBoxesNameTheBoundsAndTheUnit) {
  const std::string text912 = "Wert liegt au\xDF" "erhalb zul\xE4ssiger Grenzen: ";
  struct Row {
    int16_t Unit;
    float Lower, Upper;   // mm
    uint16_t UnitFlag;
    const char* Expected;  // after the text of 912
  } rows[] = {
      {UnitInch, 0.01f, 100.0f, 1, "\n (0.00 <-> 3.94) inch"},
      {UnitPoint, 0.01f, 25.0f, 1, "\n (0.03 <-> 70.87) Pt"},
      {UnitMillimetre, 0.01f, 100.0f, 1, "\n (0.01 <-> 100.00) mm"},
      {UnitInch, 1.0f, 2.0f, 0, "\n (1.00 <-> 2.00) "},
  };
  for (const Row& row : rows) {
    SystemParameters.Unit = row.Unit;
    float factor = UnitFactors[row.Unit];
    // The box only formats the bounds, so they are converted from mm beforehand: 100 mm is 3.94
    // inch, and 25 mm is 70.87 Pt. With UnitFlag 0 they go in unscaled and no unit name follows,
    // only the trailing space.
    float lower = row.UnitFlag ? row.Lower * factor : row.Lower;
    float upper = row.UnitFlag ? row.Upper * factor : row.Upper;
    MsgBoxRangeFloat(nullptr, TitleStringId, MsgValueOutOfRange, lower, upper, row.UnitFlag);
    EXPECT_EQ(text912 + row.Expected, UiFake.Boxes.back().Text);
  }
  MsgBoxRangeInt(nullptr, TitleStringId, MsgValueOutOfRange, 3, 32);
  EXPECT_EQ(text912 + "\n(3 <-> 32)", UiFake.Boxes.back().Text);
  // Absurd bounds are cut, never written past the composition.
  MsgBoxRangeFloat(nullptr, TitleStringId, MsgValueOutOfRange, -3e38f, 3e38f, 1);
  // Each bound has 39 digits before the decimal point, far longer than normal values.
  EXPECT_LT(UiFake.Boxes.back().Text.size(), 256u);
  for (const ShownBox& box : UiFake.Boxes) {
    EXPECT_EQ("Qorvanta_3", box.Caption);
    EXPECT_EQ((UINT)(MB_OK | MB_ICONEXCLAMATION), box.Style);
  }
  // One beep per box: four rows, the integer range and the absurd bounds make six.
  EXPECT_EQ((int)UiFake.Boxes.size(), UiFake.MessageBeeps);
}

TEST_F(Messages, BoxWithMissingTextsIsStillShown) {
  MsgBoxId(nullptr, 4712, 4711);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("", UiFake.Boxes[0].Text);
  EXPECT_EQ("(null)", UiFake.Boxes[0].Caption);   // the platform's default caption
  EXPECT_EQ((UINT)(MB_OK | MB_ICONEXCLAMATION), UiFake.Boxes[0].Style);
}

TEST_F(Messages, ResourceFailuresAreReportedOncePerActivation) {
  // The first report shows a box and sets its bit. The repeat stays silent, and so does the cursor
  // failure although its own bit was still clear: any flag already set suppresses the box, but the
  // new bit is recorded all the same.
  ResourceFailureReport(ErrorBitmap, MsgBitmapLoadFailed);
  ResourceFailureReport(ErrorBitmap, MsgBitmapLoadFailed);
  ResourceFailureReport(ErrorCursor, MsgCursorLoadFailed);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Fehler beim Laden einer Bitmapdatei", UiFake.Boxes[0].Text);
  EXPECT_EQ(ErrorBitmap | ErrorCursor, ErrorFlags);

  ErrorFlags = 0;                     // the application was activated again
  ResourceFailureReport(ErrorCursor, MsgCursorLoadFailed);
  ASSERT_EQ(2u, UiFake.Boxes.size());
  EXPECT_EQ("Fehler beim Laden einer Cursordatei", UiFake.Boxes[1].Text);

  ErrorFlags = 0;
  char text[100];
  StringLoad(4711, text);             // a missing string says nothing but silences the rest
  // ErrorString is already set here, so the count stays at two boxes while ErrorBitmap is added to
  // the flags.
  ResourceFailureReport(ErrorBitmap, MsgBitmapLoadFailed);
  EXPECT_EQ(2u, UiFake.Boxes.size());
  EXPECT_EQ(ErrorString | ErrorBitmap, ErrorFlags);
}
