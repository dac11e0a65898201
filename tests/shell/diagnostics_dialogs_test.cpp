// The buffer listing and the trace switches of the Test menu.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "core/diagnostics.h"
#include "core/tool_state.h"
#include "model/groups.h"
#include "model/object_buffer.h"
#include "shell/dialogs/diagnostics_dialogs.h"
#include "tests/shell/dialog_driver.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/dib.h"
#include "tests/support/drawing_fixture.h"

namespace {

// Puts a few chosen records and texts into freshly created buffers and compares the listing
// functions' output with exact lines, then runs both dialogs through a script. The functions read
// global state, so SetUp keeps the construction slot and the group table, sets them to known
// values and creates and locks the buffers; TearDown puts everything back. Tests append records
// and texts first and ask for lines afterwards, since the lines show the buffers as they are at
// the call.
class BuffCheckTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The summary shows the construction slot, which a tool of an earlier test may have moved on.
    kept_index_ = ToolState.ConstructionIndex;
    kept_checkpoint_ = ToolState.ConstructionCheckpoint;
    ToolState.ConstructionIndex = 1;
    ToolState.ConstructionCheckpoint = 0;
    // And the groups in use, which an earlier test's drawing may have left in the table.
    kept_groups_ = GroupTable;
    GroupTable = GroupTableRecord{};
    // The buffers have to exist before they can be locked, and the tests write through the locked
    // memory. TearDown undoes the two steps in reverse.
    ASSERT_EQ(1, BuffersCreate());
    ASSERT_EQ(1, BuffersLock());
  }
  void TearDown() override {
    // The script refers to variables of the finished test, so the driver is removed before another
    // test can open a dialog.
    UiFake.DialogDriver = nullptr;
    for (uint16_t& s : TraceSwitches) s = 0;
    ToolState.ConstructionIndex = kept_index_;
    ToolState.ConstructionCheckpoint = kept_checkpoint_;
    GroupTable = kept_groups_;
    BuffersUnlock();
    BuffersFree();
    ShellTest::TearDown();
  }
  // The type is taken from the field itself, so keeping and restoring cannot narrow the value.
  decltype(ToolState.ConstructionIndex) kept_index_ = 1;
  decltype(ToolState.ConstructionCheckpoint) kept_checkpoint_ = 0;
  GroupTableRecord kept_groups_ = {};
};

// The list runs from record 0 to the slot behind the last record, Count + 2 lines in all, which
// makes two for an empty drawing. A1,M0 in the summary are the construction index and checkpoint
// set in SetUp.
TEST_F(BuffCheckTest, AnEmptyDrawingListsRecordsZeroAndOne) {
  auto lines = BuffCheckRecordLines();
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("000--  <DEL> 000 0 000 0000 000", lines[0]);
  EXPECT_EQ("001--  <DEL> 000 0 000 0000 000", lines[1]);
  EXPECT_TRUE(BuffCheckTextLines().empty());
  EXPECT_EQ("El:0  Aktiv:0 Grp:0 Del:0 A1,M0", BuffCheckSummary());
}

TEST_F(BuffCheckTest, LinesPerRecordKindAndFieldsOfTheSelectedLine) {
  int line = TestRecordAppend(ObjLine);
  RecWrite(line).Color = 12;
  // The width column shows 32793, which is 0x8000 + 25; the 0x3000 bits do not enter that number.
  RecWrite(line).WidthWord = 0x8000 | 0x3000 | 25;
  RecFlags(line) = FlagSelected;
  RecWrite(line).Group = 3;
  RecWrite(line).Line.OriginX = 10;
  RecWrite(line).Line.OriginY = 20;
  RecWrite(line).Line.DashWord = 7;
  int gone = TestRecordAppend(ObjText);
  // A deletion generation other than 0 turns the colon after the number into a dash. The record
  // still counts under El and also under Del.
  RecWrite(gone).DeletionGeneration = 2;
  // Taken before the text is appended, so it is the offset at which the text will start.
  RecWrite(gone).Text.LabelOffset = TextBuffer.Used;
  TextBufAppend("CH_3", 0);
  // Starts at offset 5: four characters of the first text and its terminating zero.
  TextBufAppend("\xC4thyl", 0);
  int bond = TestRecordAppend(ObjBond);
  // No records 4 and 5 exist here; the listing prints the numbers without following them.
  RecWrite(bond).Bond.Atom1 = 4;
  RecWrite(bond).Bond.Atom2 = 5;
  RecWrite(bond).Bond.BondType = 2;
  RecWrite(bond).Bond.Recompute = 1;
  auto lines = BuffCheckRecordLines();
  ASSERT_EQ(5u, lines.size());
  EXPECT_EQ("001: 00 Linie   012 2 32793 8000 003", lines[1]);
  EXPECT_EQ("002- 02 Text    000 0 000 0000 000", lines[2]);
  EXPECT_EQ("003: 00 Bond    000 0 000 0000 000", lines[3]);
  EXPECT_EQ((std::vector<std::string>{"000: 'CH_3'", "005: '\xC4thyl'"}), BuffCheckTextLines());
  // Comparing whole vectors checks the number and order of the lines too. A line prints its start
  // with one decimal, a bond with two.
  EXPECT_EQ((std::vector<std::string>{"Shear:   1.0000,   0.0000", "Shear:   0.0000,   1.0000",
                                      "Start:   10.0,   20.0  SP:0", "Strichl.: 7"}),
            BuffCheckFieldLines(line));
  EXPECT_EQ((std::vector<std::string>{"Start:   0.00,   0.00  SP:0", "Ziel :   0.00,   0.00", "Typ: 2  Reg:    0",
                                      "Atome1/2: 0004/0005", "Changed: 1"}),
            BuffCheckFieldLines(bond));
  // Grp stays 0 although a record carries group 3, because the summary goes by the group table,
  // which SetUp cleared.
  EXPECT_EQ("El:3  Aktiv:1 Grp:0 Del:1 A1,M0", BuffCheckSummary());
}

TEST_F(BuffCheckTest, DamagedRecordsAndTextsAreListedWithoutReadingPastTheBuffers) {
  int bad = TestRecordAppend(ObjLine);
  // No record kind has this number, so the listing must fall back on question marks instead of
  // looking up a name.
  RecWrite(bad).Type = 200;
  int text = TestRecordAppend(ObjText);
  RecWrite(text).Text.LabelOffset = 65000;
  TextBuffer.Used = 65000;   // more than the block holds
  // Fills the block without leaving a terminating zero, so the reader has to stop at the block's
  // real size and not at Used or at a string end.
  std::memset(TextBuffer.Text, 'x', GlobalSize(TextBuffer.Handle));
  auto lines = BuffCheckRecordLines();
  ASSERT_EQ(4u, lines.size());
  EXPECT_NE(std::string::npos, lines[1].find("??????"));
  EXPECT_EQ(1u, BuffCheckTextLines().size()) << "one unterminated text, cut at the block's end";
  EXPECT_EQ(7u, BuffCheckFieldLines(text).size());
  EXPECT_TRUE(BuffCheckFieldLines(99999).empty());
  // Puts the length back within the block before the buffers are unlocked and freed.
  TextBuffer.Used = 0;
}

TEST_F(BuffCheckTest, StatusLinesCountRecordsAndTextBytes) {
  TestRecordAppend(ObjLine);
  TextBufAppend("OH", 0);
  auto lines = TestStatusLines();
  ASSERT_EQ(2u, lines.size());
  char want[120];
  // The total is asked from GlobalSize because Windows may allocate more than was requested. One
  // record uses 64 bytes, and "OH" with its zero uses 3.
  snprintf(want, sizeof want, " Objects: 1    used: 64     total: %lu  ", (unsigned long)GlobalSize(ObjectBuffer.Handle));
  EXPECT_EQ(want, lines[0]);
  EXPECT_EQ(0u, lines[1].find(" TextBuffer:    3 (0x   3)     total: "));
  TestDib dib(400, 40);
  TestListStatus(dib.Dc);
  EXPECT_GT(dib.CountNot(RGB(255, 255, 255)), 50);
}

// Each Show call returns once its dialog has ended, so the scripts can store results in local
// variables that are checked afterwards.
TEST_F(BuffCheckTest, TheDialogsShowTheListsAndToggleTheFourteenSwitches) {
  TestRecordAppend(ObjCircle);
  int record_lines = 0, field_lines = 0;
  std::string summary;
  DialogScriptSet([&](HWND d) {
    record_lines = (int)SendDlgItemMessageA(d, BuffRecordList, LB_GETCOUNT, 0, 0);
    summary = DlgText(d, BuffSummary);
    SendDlgItemMessageA(d, BuffRecordList, LB_SETCURSEL, 1, 0);
    // LB_SETCURSEL changes the selection without notifying the dialog, so the notification is sent
    // by hand to fill the field list.
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(BuffRecordList, LBN_SELCHANGE), 0);
    field_lines = (int)SendDlgItemMessageA(d, BuffFieldList, LB_GETCOUNT, 0, 0);
    DlgClick(d, IDOK);
  });
  BuffCheckShow(nullptr);
  EXPECT_EQ(3, record_lines);
  EXPECT_EQ("El:1  Aktiv:0 Grp:0 Del:0 A1,M0", summary);
  EXPECT_EQ(5, field_lines) << "three common lines, radius and azimuth";

  // One switch is on beforehand, so the clicks below show toggling in both directions and the
  // count at opening must be 1.
  TraceSwitches[TraceWaitMode] = 1;
  int checked_at_open = 0;
  DialogScriptSet([&](HWND d) {
    // The check boxes have consecutive ids in the order of the switches.
    for (int k = 0; k < TraceSwitchCount; ++k) checked_at_open += IsDlgButtonChecked(d, CheckpointFirst + k);
    DlgClick(d, CheckpointFirst + TraceDrawElement);
    DlgClick(d, CheckpointFirst + TraceWaitMode);
    DlgClick(d, CheckpointFirst + TraceIO);
    DlgClick(d, IDOK);
  });
  CheckpointsShow(nullptr);
  EXPECT_EQ(1, checked_at_open);
  EXPECT_EQ(1, DrawElement);
  EXPECT_EQ(0, WaitMode);
  EXPECT_EQ(1, TraceSwitches[TraceIO]);
}

}  // namespace
