// The dialogs of the Test menu: BUFFCHECK lists the object and text buffers record by record,
// CHECKPOINTS toggles the trace switches. The listing lines are plain functions, so that tests
// and the benchmark read them without a dialog.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

enum { BuffRecordList = 104, BuffTextList = 105, BuffFieldList = 106, BuffSummary = 123,
       CheckpointFirst = 1250 };

// List 104: one line for every record 0 to count + 1 (as far as the buffer holds them).
std::vector<std::string> BuffCheckRecordLines();
// One record's line of list 104.
std::string BuffCheckRecordLine(int index);
// List 105: every label of the text buffer, "%3.3u: '%s'" with its offset.
std::vector<std::string> BuffCheckTextLines();
// List 106: the fields of record index.
std::vector<std::string> BuffCheckFieldLines(int index);
// Text 123, after recounting the statistics.
std::string BuffCheckSummary();

// Test menu 1105 "List status": the two lines of the buffer status, drawn at y 0 and 17 of dc
// (the canvas's when null) in "Helv" 12.
std::vector<std::string> TestStatusLines();
void TestListStatus(HDC dc);
// Test menu 1103 "List actual fonts": one line per font-table entry, 13 pixels apart.
std::vector<std::string> TestFontLines();
void TestListFonts(HDC dc);

INT_PTR CALLBACK BuffCheckDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK CheckpointsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Test menu 1101 "List buffer" (and 1106 after compacting): BUFFCHECK owned by owner.
void BuffCheckShow(HWND owner);
// Test menu 1102 "Set protokoll".
void CheckpointsShow(HWND owner);
