// The printer in force, its context, the placement of the drawing on the page and the set-up.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "core/message_ids.h"
#include "core/messages.h"
#include "files/print/printer_dc.h"
#include "model/parameter_sets.h"
#include "tests/files/print/print_fixture.h"
#include "tests/files/printer_setup_fixture.h"

namespace {

// Checks how the printer is found and used: the default printer's value is split into names, a
// context is opened for them, the drawing is placed on the page and the set-up dialog's choice is
// taken over. PrinterSelection holds the printer in force and PrinterDefaultNames the default it
// is compared with; both last from call to call, so the order of calls within a test matters.
// Contexts are opened on the test printer, while the set-up dialog is replaced by a fake.
struct DeviceCase {
  const char* Value;
  const char* Device;
  const char* Driver;
  const char* Port;
};

TEST(DeviceValue, SplitsAtTheCommasAndSkipsTheBlanksAfterThem) {
  const DeviceCase cases[] = {
      {"Qorvanta PS, WINEPS.DRV, FILE:", "Qorvanta PS", "WINEPS.DRV", "FILE:"},
      {"Laser,drv,LPT1:", "Laser", "drv", "LPT1:"},
      {",WINEPS.DRV,FILE:", "", "WINEPS.DRV", "FILE:"},
      {"Laser,  drv", "Laser", "drv", ""},
      {"no commas at all", "no commas at all", "", ""},
      {"", "", "", ""},
      {"a,b,c,d", "a", "b", "c,d"},
  };
  for (const DeviceCase& c : cases) {
    PrinterNames n;
    // Filled with letters beforehand, so a field that should be empty passes only if its
    // terminating NUL was really written.
    memset(&n, 'x', sizeof n);
    // Only the first two commas split; the port takes all the rest, so "a,b,c,d" ends with "c,d".
    // Parts that are not there come out empty.
    DeviceValueSplit(c.Value, &n);
    EXPECT_STREQ(c.Device, n.Device) << c.Value;
    EXPECT_STREQ(c.Driver, n.Driver) << c.Value;
    EXPECT_STREQ(c.Port, n.Port) << c.Value;
  }
  // Names longer than the record's fields are cut, not written past them.
  const std::string long_value = std::string(300, 'D') + "," + std::string(300, 'R');
  PrinterNames n;
  DeviceValueSplit(long_value.c_str(), &n);
  // The last place of a field is kept for the NUL, so PrinterNameLimit - 1 characters remain.
  EXPECT_EQ(std::string(PrinterNameLimit - 1, 'D'), n.Device);
  EXPECT_EQ(std::string(PrinterNameLimit - 1, 'R'), n.Driver);
  EXPECT_STREQ("", n.Port);
}

using Printer = PrintTest;

TEST_F(Printer, WinIniDeviceGivesThePrinterAndItsContext) {
  DeviceSet(nullptr);
  EXPECT_EQ(nullptr, PrinterGetDC(0, 1));
  EXPECT_EQ(nullptr, PrinterGetDC(1, 1));
  EXPECT_TRUE(UiFake.Boxes.empty()) << "no printer is no message";

  DeviceSet("Qorvanta PS, WINEPS.DRV, FILE:");
  // With 0 the call only settles which printer is in force and loads its names. The answer is not
  // a context to delete.
  EXPECT_NE(nullptr, PrinterGetDC(0, 1));
  EXPECT_STREQ("Qorvanta PS", PrinterSelection.Device);
  EXPECT_STREQ("WINEPS.DRV", PrinterSelection.Driver);
  EXPECT_STREQ("FILE:", PrinterSelection.Port);
  HDC portrait = PrinterGetDC(1, 1);
  ASSERT_NE(nullptr, portrait);
  HDC landscape = PrinterGetDC(1, 0);
  ASSERT_NE(nullptr, landscape);
  // Width and height must differ, or the swapped comparison below would hold even if the
  // orientation were ignored.
  EXPECT_NE(GetDeviceCaps(portrait, HORZRES), GetDeviceCaps(portrait, VERTRES));
  EXPECT_EQ(GetDeviceCaps(portrait, HORZRES), GetDeviceCaps(landscape, VERTRES)) << "the orientation asked";
  EXPECT_EQ(GetDeviceCaps(portrait, VERTRES), GetDeviceCaps(landscape, HORZRES));
  // A context opened with 1 belongs to the caller.
  DeleteDC(portrait);
  DeleteDC(landscape);
  EXPECT_TRUE(UiFake.Boxes.empty());

  // A value of 300 characters without commas is a device without a driver: no context, 950.
  DeviceSet(std::string(300, 'P').c_str());
  EXPECT_EQ(nullptr, PrinterGetDC(1, 1));
  ASSERT_EQ(1u, UiFake.Boxes.size());
  char text[100];
  EXPECT_EQ(StringLoad(MsgNoPrinterDriver, text), UiFake.Boxes[0].Text);
}

TEST_F(Printer, AChosenPrinterHoldsWhileItDiffersFromTheDefault) {
  TestPrinterSet();
  // This first call takes the default as the selection, so the names changed next differ from the
  // default on record.
  ASSERT_NE(nullptr, PrinterGetDC(0, 1));
  strcpy(PrinterSelection.Device, "Other");
  strcpy(PrinterSelection.Driver, "OTHER.DRV");
  // Written straight to WIN.INI, because DeviceSet would also forget the chosen printer that this
  // test wants kept.
  WriteProfileStringA("windows", "Device", "Third,THIRD.DRV,LPT1:");
  ASSERT_NE(nullptr, PrinterGetDC(0, 1));
  EXPECT_STREQ("Other", PrinterSelection.Device);
  // A choice equal to the default follows later changes of the default.
  PrinterSelection = PrinterDefaultNames;
  ASSERT_NE(nullptr, PrinterGetDC(0, 1));
  EXPECT_STREQ("Third", PrinterSelection.Device);
  EXPECT_STREQ("THIRD.DRV", PrinterSelection.Driver);
  // A driver that cannot open gives 950 and no context.
  UiFake.Boxes.clear();
  // The same printer was accepted with 0 just before; only 1 tries to open its driver, and that is
  // where it fails.
  EXPECT_EQ(nullptr, PrinterGetDC(1, 1));
  ASSERT_EQ(1u, UiFake.Boxes.size());
}

// Position and shift are both input and result: the call may change either, so each case states
// what it wants of both.
struct OffsetCase {
  int16_t Position;
  float Shift, Faktor, Width, Page;
  int16_t WantPosition;
  float WantShift;
};

TEST_F(Printer, OffsetsFollowTheAlignment) {
  // The scaled width counts: 100 at Faktor 2 is 200, and (190 - 200) / 2 = -5, a negative shift
  // that is not cut to 0. Right-aligned, 190 - 50 gives 140. A position outside 0 to 3, such as 7,
  // leaves both values alone.
  const OffsetCase cases[] = {
      {2, 7, 2, 100, 190, 2, -5},     // centred, wider than the page at Faktor 2
      {3, 0, 1, 50, 190, 3, 140},     // right-aligned
      {1, 33, 1, 50, 190, 1, 0},      // left
      {0, 0, 1, 50, 190, 1, 0},       // free at 0 turns left
      {0, 12.5f, 1, 50, 190, 0, 12.5f},
      {7, 12.5f, 3, 50, 190, 7, 12.5f},
  };
  for (const OffsetCase& c : cases) {
    // The extents do not start at 0, so a shift worked out from their right edge instead of their
    // width would come out wrong.
    PrintExtents[0] = 10;
    PrintExtents[1] = 20;
    PrintExtents[2] = 10 + c.Width;
    PrintExtents[3] = 20 + c.Width;
    PrintParameterSet p = PrintParameterSet{};
    // Both axes get the same input and square extents, so one expected pair serves for across and
    // down.
    p.XPosition = p.YPosition = c.Position;
    p.XShift = p.YShift = c.Shift;
    p.Faktor = c.Faktor;
    const float page[4] = {0, 0, c.Page, c.Page};
    PrintOffsetsSet(&p, page);
    EXPECT_EQ(c.WantPosition, p.XPosition) << c.Position << " " << c.Shift;
    EXPECT_FLOAT_EQ(c.WantShift, p.XShift) << c.Position << " " << c.Shift;
    EXPECT_EQ(c.WantPosition, p.YPosition);
    EXPECT_FLOAT_EQ(c.WantShift, p.YShift);
  }
}

TEST_F(Printer, SetupTakesThePrinterAndItsOrientation) {
  PrinterSetupDialog = FakeSetupDialog;
  PrinterSetupInit(nullptr);
  // Goes in as the present orientation and comes back as the one chosen: 0 for landscape, 1 for
  // portrait.
  int16_t portrait = 1;
  FakeSetup.Chooses = true;
  FakeSetup.Orientation = DMORIENT_LANDSCAPE;
  EXPECT_EQ(1, PrinterSetup(nullptr, &portrait));
  EXPECT_EQ(0, portrait);
  // The fake notes the flags it was called with, which shows that the set-up flag was there during
  // the call although it is gone from the record afterwards.
  EXPECT_TRUE(FakeSetup.FlagsSeen & PD_PRINTSETUP);
  EXPECT_FALSE(PrinterSetupRecord.Flags & PD_PRINTSETUP) << "only for the call";
  EXPECT_STREQ("Qorvanta PS", PrinterSelection.Device);
  EXPECT_STREQ("WINEPS.DRV", PrinterSelection.Driver);
  EXPECT_STREQ("FILE:", PrinterSelection.Port);
  FakeSetup.Orientation = DMORIENT_PORTRAIT;
  EXPECT_EQ(1, PrinterSetup(nullptr, &portrait));
  EXPECT_EQ(1, portrait);

  // Cancel changes nothing.
  FakeSetup.Chooses = false;
  // A name the dialog does not supply, so it would be lost if a cancelled dialog still copied its
  // printer.
  strcpy(PrinterSelection.Device, "Kept");
  portrait = 0;
  EXPECT_EQ(0, PrinterSetup(nullptr, &portrait));
  EXPECT_EQ(0, portrait);
  EXPECT_STREQ("Kept", PrinterSelection.Device);
  // The record holds the only handles to these two blocks, so they are freed before it is set up
  // afresh.
  GlobalFree(PrinterSetupRecord.hDevNames);
  GlobalFree(PrinterSetupRecord.hDevMode);
  PrinterSetupInit(nullptr);
  // The hook is global; later tests get the real dialog back.
  PrinterSetupDialog = PrintDlgA;
}

}  // namespace
