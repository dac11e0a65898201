// Test doubles for the program's contacts with the user: a recorder that answers message boxes
// with canned buttons, silent beeps, a settable keyboard and clock, and no help window.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <deque>
#include <string>
#include <vector>

struct ShownBox {
  HWND Owner;
  std::string Text;
  std::string Caption;   // "(null)" when the caller passed none
  UINT Style;
};

struct UiFakeState {
  std::vector<ShownBox> Boxes;          // every box shown, in order
  std::deque<int> Answers;              // buttons to press; IDOK (or IDYES/IDNO default) when empty
  int DefaultAnswer = IDOK;
  std::vector<std::string> Dialogs;     // templates of modal dialogs run
  std::deque<INT_PTR> DialogResults;
  // Optional: runs the dialog for real (modeless) and lets the test drive it; returns its result.
  INT_PTR (*DialogDriver)(LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param) = nullptr;
  int MessageBeeps = 0;
  std::vector<std::pair<DWORD, DWORD>> Beeps;
  SHORT Keys[256] = {};                 // GetAsyncKeyState answers by virtual key
  DWORD Ticks = 1000;
  DWORD AutoTick = 0;                   // added to the clock at every read
  std::vector<std::pair<UINT, ULONG_PTR>> HelpCalls;
  std::vector<std::pair<int, std::string>> ScreenTexts;   // test mode's texts on the screen: y, text
};
extern UiFakeState UiFake;

// Resets the recorder and installs the fakes into the program's seams.
void UiFakesReset();
// Holds (true) or releases a key as GetAsyncKeyState reports it.
void UiFakeKey(int virtual_key, bool down);

class UiFakesEnvironment : public testing::Environment {
 public:
  void SetUp() override { UiFakesReset(); }
};

// Every test starts with a fresh recorder.
class UiTest : public testing::Test {
 protected:
  void SetUp() override { UiFakesReset(); }
};
