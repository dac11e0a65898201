// The fixture of the shell service tests.
#include "tests/shell/shell_fixture.h"
#include <cstring>
#include "model/parameter_sets.h"
#include "core/app_state.h"
#include "shell/info_line.h"
#include "shell/info_panes.h"
#include "core/messages.h"
#include "core/seams.h"

FakeStringTable FakeStrings;

// LoadStringA's contract: the text cut to limit - 1 characters, its length, 0 for none.
static int FakeStringRead(int id, char* buffer, int limit) {
  FakeStrings.Reads[id]++;
  auto found = FakeStrings.Texts.find(id);
  if (found == FakeStrings.Texts.end()) return LoadStringA(ResourceInstance(), (UINT)id, buffer, limit);
  int n = (int)found->second.size();
  if (n > limit - 1) n = limit - 1;
  memcpy(buffer, found->second.data(), n);
  buffer[n] = 0;
  return n;
}

void ShellTest::SetUp() {
  UiTest::SetUp();
  FakeStrings = FakeStringTable{};
  StringTableRead = FakeStringRead;
  ParameterSetsInit();
  ErrorFlags = 0;
  HelpContext = 0;
  HelpContextLastId = 0;
  ShowInfoIds = 0;
  BetaTestMode = 0;
  SignalBeepOnceClear();   // as at the start of a canvas message: a snap may beep again
}

void ShellTest::TearDown() {
  StringTableRead = nullptr;
  BetaTestMode = 0;
  ShowInfoIds = 0;
  UiTest::TearDown();
}

void InfoWindowTest::SetUp() {
  ShellTest::SetUp();
  // Frame tests register and unregister the program's classes: register these when missing.
  WNDCLASSA known;
  if (!GetClassInfoA(GetModuleHandleA(nullptr), "QorvantaInfoWClass", &known)) {
    registered_ = true;
    ASSERT_TRUE(InfoLineRegisterClasses(GetModuleHandleA(nullptr)));
  }
  Frame = TestWindowCreate(0, 700, 640, 60);
  Info = CreateWindowA("QorvantaInfoWClass", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 640, 30, Frame, nullptr,
                       GetModuleHandleA(nullptr), nullptr);
  ASSERT_TRUE(Info);
}

void InfoWindowTest::TearDown() {
  DestroyWindow(Frame);
  // The program's start-up registers these classes itself and fails on one left registered.
  if (registered_)
    for (const char* name : {"QorvantaInfoWClass", "Frame_WClass"}) UnregisterClassA(name, GetModuleHandleA(nullptr));
  ShellTest::TearDown();
}

HWND TestWindowCreate(int x, int y, int width, int height, HWND parent, DWORD style) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA test_class = {};
    test_class.lpfnWndProc = DefWindowProcA;
    test_class.hInstance = GetModuleHandleA(nullptr);
    test_class.lpszClassName = "ShellTestWindow";
    registered = RegisterClassA(&test_class) != 0;
  }
  return CreateWindowExA(0, "ShellTestWindow", "", style, x, y, width, height, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}
