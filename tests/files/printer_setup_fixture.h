// The platform's printer set-up dialog as the print tests answer it: a choice of the test printer
// "Qorvanta PS" in the orientation asked, or Cancel. Install FakeSetupDialog as PrinterSetupDialog.
#pragma once
#include <windows.h>
#include <commdlg.h>

struct FakeSetupAnswer {
  bool Chooses = true;                       // false: the user cancels
  short Orientation = DMORIENT_LANDSCAPE;    // written into the device mode
  DWORD FlagsSeen = 0;                       // the record's flags at the last call
};
extern FakeSetupAnswer FakeSetup;
BOOL WINAPI FakeSetupDialog(PRINTDLGA* record);
