// Fixture of the shell service tests: fresh error and help state, built-in parameter sets, and a
// few string-table texts of the test's own in front of the program's table, with a count of how
// often each id was read.
#pragma once
#include <windows.h>
#include <map>
#include <string>
#include "tests/support/ui_fakes.h"

struct FakeStringTable {
  std::map<int, std::string> Texts;
  std::map<int, int> Reads;
};
extern FakeStringTable FakeStrings;

class ShellTest : public UiTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// An info window of 640 x 30 with its six panes in a test window.
class InfoWindowTest : public ShellTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  HWND Frame = nullptr, Info = nullptr;
  bool registered_ = false;   // the info line's classes registered here, unregistered at the end
};

// A visible top-level window of a plain class of the tests, at a screen position and size.
HWND TestWindowCreate(int x, int y, int width, int height, HWND parent = nullptr, DWORD style = WS_POPUP | WS_VISIBLE);
