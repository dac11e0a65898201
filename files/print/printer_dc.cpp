// The printer in force, its device context and the placement of the drawing on the page.
#include "files/print/printer_dc.h"
#include <winspool.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "files/print/print_links.h"
#include "core/app_state.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "model/parameter_sets.h"

// Keeps the printer in force, opens device contexts for it, and works out sheet sizes and the
// drawing's offset on the page. PrinterSelection is filled either from the system default by
// PrinterGetDC or from the setup dialog by PrinterSetup, and contexts are created from it.
// PrintExtentsCompute has to run before PrintOffsetsSet, which aligns the box left in
// PrintExtents. A context returned by PrinterGetDC with create set belongs to the caller, who
// deletes it.
PrinterNames PrinterSelection = {};
// The system default as last read; a selection equal to it is treated as following the default.
PrinterNames PrinterDefaultNames = {};
// A zero lStructSize marks the record as not yet initialised, which PrinterSetup checks.
PRINTDLGA PrinterSetupRecord = {};
BOOL (WINAPI* PrinterSetupDialog)(PRINTDLGA* record) = PrintDlgA;

void PrinterSetupInit(HWND owner) {
  PrinterSetupRecord = PRINTDLGA{};
  PrinterSetupRecord.lStructSize = sizeof PrinterSetupRecord;
  PrinterSetupRecord.hwndOwner = owner;
  PrinterSetupRecord.Flags = PD_NOSELECTION | PD_NOPAGENUMS;
  PrinterSetupRecord.nCopies = 1;
}

// Cuts names to PrinterNameLimit - 1 characters and always terminates them; from need not end at
// length.
static void NameCopy(char* to, const char* from, size_t length) {
  if (length >= PrinterNameLimit) length = PrinterNameLimit - 1;
  memcpy(to, from, length);
  to[length] = 0;
}

// "Laser A4, winspool,LPT1:" gives Device "Laser A4", Driver "winspool" and Port "LPT1:". Blanks
// after a comma are dropped, and text without a comma goes wholly to Device.
void DeviceValueSplit(const char* value, PrinterNames* names) {
  const char* parts[3] = {value, nullptr, nullptr};
  size_t lengths[3] = {strlen(value), 0, 0};
  const char* comma = strchr(value, ',');
  if (comma) {
    lengths[0] = (size_t)(comma - value);
    const char* p = comma + 1;
    while (*p == ' ') ++p;
    parts[1] = p;
    lengths[1] = strlen(p);
    comma = strchr(p, ',');
    if (comma) {
      lengths[1] = (size_t)(comma - p);
      p = comma + 1;
      while (*p == ' ') ++p;
      parts[2] = p;
      lengths[2] = strlen(p);
    }
  }
  char* targets[3] = {names->Device, names->Driver, names->Port};
  // Missing parts are written as empty strings, so no name from an earlier printer survives.
  for (int k = 0; k < 3; ++k) NameCopy(targets[k], parts[k] ? parts[k] : "", parts[k] ? lengths[k] : 0);
}

static bool SameNames(const PrinterNames& a, const PrinterNames& b) {
  return !strcmp(a.Device, b.Device) && !strcmp(a.Driver, b.Driver) && !strcmp(a.Port, b.Port);
}

HDC PrinterGetDC(int create, int portrait) {
  // Rereading the default each time lets a change in the system settings take effect, while a
  // different printer picked in the dialog is left alone.
  if (!PrinterSelection.Driver[0] || SameNames(PrinterSelection, PrinterDefaultNames)) {
    char value[256] = "";
    GetProfileStringA("windows", "Device", "", value, sizeof value);
    if (!value[0]) return nullptr;
    DeviceValueSplit(value, &PrinterSelection);
    PrinterDefaultNames = PrinterSelection;
  }
  // Only a non-null mark that a printer is known; it is no context and must not be used or
  // deleted.
  if (!create) return (HDC)(INT_PTR)1;
  HDC dc = nullptr;
  // With size 0 the call returns the bytes needed, including the driver's private data behind
  // DEVMODEA.
  const LONG size = DocumentPropertiesA(nullptr, nullptr, PrinterSelection.Device, nullptr, nullptr, 0);
  if (size > 0) {
    std::vector<char> block((size_t)size + sizeof(DEVMODEA), 0);
    DEVMODEA* mode = reinterpret_cast<DEVMODEA*>(block.data());
    if (DocumentPropertiesA(nullptr, nullptr, PrinterSelection.Device, mode, nullptr, DM_OUT_BUFFER) >= 0) {
      // The driver heeds dmOrientation only when its bit is set in dmFields.
      mode->dmFields |= DM_ORIENTATION;
      mode->dmOrientation = portrait ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
      dc = CreateDCA(PrinterSelection.Driver, PrinterSelection.Device, nullptr, mode);
    }
  }
  if (!dc) MsgBoxId(GetActiveWindow(), TitleStringId, MsgNoPrinterDriver);
  return dc;
}

// May refresh PrinterSelection from the system default as a side effect, but opens no context and
// shows no message.
int PrinterKnown() { return PrinterGetDC(0, 1) ? 1 : 0; }

// An offset that an alignment computes stays within the range of the print dialog: a drawing too
// large for the sheet lies with its edge there (and partly outside, as the preview shows).
static float ShiftHeld(float shift) {
  if (shift > PrintShiftLimit) return PrintShiftLimit;
  return shift >= -PrintShiftLimit ? shift : -PrintShiftLimit;   // NaN: the lower limit
}

// Shifts are in paper mm. On a page from 0 to 198, a drawing 50 wide at Faktor 2 takes 100, so
// centring gives 49 and right alignment 98. Other positions keep the shift already entered, except
// that a shift of 0 becomes position 1.
void PrintOffsetsSet(PrintParameterSet* print, const float page[4]) {
  const float w = (PrintExtents[2] - PrintExtents[0]) * print->Faktor;
  const float h = (PrintExtents[3] - PrintExtents[1]) * print->Faktor;
  switch (print->XPosition) {
    case 1: print->XShift = 0; break;
    case 2: print->XShift = ShiftHeld(((page[2] - page[0]) - w) * 0.5f); break;
    case 3: print->XShift = ShiftHeld(page[2] - w); break;
    default: if (print->XShift == 0) print->XPosition = 1; break;
  }
  switch (print->YPosition) {
    case 1: print->YShift = 0; break;
    case 2: print->YShift = ShiftHeld(((page[3] - page[1]) - h) * 0.5f); break;
    case 3: print->YShift = ShiftHeld(page[3] - h); break;
    default: if (print->YShift == 0) print->YPosition = 1; break;
  }
}

int PrintSheetMeasure(int portrait, PrintSheet* sheet) {
  *sheet = PrintSheet{};
  HDC dc = PrinterKnown() ? PrinterGetDC(1, portrait) : nullptr;
  if (!dc) {
    sheet->PaperWidth = portrait ? 211.0f : 297.0f;
    sheet->PaperHeight = portrait ? 297.0f : 211.0f;
    sheet->PrintableWidth = portrait ? 198.0f : 285.0f;
    sheet->PrintableHeight = portrait ? 285.0f : 198.0f;
    return 0;
  }
  const float w = (float)GetDeviceCaps(dc, HORZSIZE), h = (float)GetDeviceCaps(dc, VERTSIZE);
  const float hres = (float)GetDeviceCaps(dc, HORZRES), vres = (float)GetDeviceCaps(dc, VERTRES);
  POINT size = {0, 0}, offset = {0, 0};
  Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size);
  Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset);
  DeleteDC(dc);
  sheet->PrintableWidth = w;
  sheet->PrintableHeight = h;
  sheet->PaperWidth = w;
  sheet->PaperHeight = h;
  // Pixels are converted by the printable area's scale: 200 mm over 4800 pixels makes a 5040 pixel
  // sheet 210 mm wide. Without usable metrics the paper keeps the printable size and no margins
  // are computed.
  if (hres > 0 && vres > 0 && size.x > 0 && size.y > 0) {
    sheet->PaperWidth = std::floor(w / hres * size.x + 0.5f);
    sheet->PaperHeight = std::floor(h / vres * size.y + 0.5f);
    sheet->Margins[0] = (float)offset.x / size.x;
    sheet->Margins[1] = (float)offset.y / size.y;
    sheet->Margins[2] = 1 - (offset.x + hres) / size.x;
    sheet->Margins[3] = 1 - (offset.y + vres) / size.y;
  }
  return 1;
}

int PrinterSetup(HWND, int16_t* portrait) {
  PRINTDLGA& r = PrinterSetupRecord;
  if (!r.lStructSize) PrinterSetupInit(AppState.MainWindow);
  const DWORD flags = r.Flags;
  // Set for this call only; the saved flags are put back whether or not the dialog is cancelled.
  r.Flags |= PD_PRINTSETUP;
  const BOOL chosen = PrinterSetupDialog(&r);
  r.Flags = flags;
  // Cancelling leaves the selection and portrait as they were.
  if (!chosen || !r.hDevNames) return 0;
  const DEVNAMES* names = static_cast<const DEVNAMES*>(GlobalLock(r.hDevNames));
  if (!names) return 0;
  const char* base = reinterpret_cast<const char*>(names);
  // DEVNAMES offsets count characters from the start of the structure, which are bytes in the ANSI
  // version.
  NameCopy(PrinterSelection.Device, base + names->wDeviceOffset, strlen(base + names->wDeviceOffset));
  NameCopy(PrinterSelection.Driver, base + names->wDriverOffset, strlen(base + names->wDriverOffset));
  NameCopy(PrinterSelection.Port, base + names->wOutputOffset, strlen(base + names->wOutputOffset));
  GlobalUnlock(r.hDevNames);
  // Without a DEVMODE the new printer is still taken, and portrait keeps its value.
  if (r.hDevMode) {
    const DEVMODEA* mode = static_cast<const DEVMODEA*>(GlobalLock(r.hDevMode));
    if (mode) {
      *portrait = mode->dmOrientation == DMORIENT_PORTRAIT ? 1 : 0;
      GlobalUnlock(r.hDevMode);
    }
  }
  return 1;
}

// Order is x min, y min, x max, y max in drawing units; a minimum above its maximum means there is
// nothing to print.
float PrintExtents[4] = {0, 0, 0, 0};

PrintServiceHooks PrintServiceLinks = {};

void PrintExtentsCompute(uint16_t selected_only) {
  if (PrintServiceLinks.ExtentsCompute) {
    PrintServiceLinks.ExtentsCompute(selected_only, PrintExtents);
    return;
  }
  PrintExtents[0] = PrintExtents[1] = 1;   // no extents: an empty box
  PrintExtents[2] = PrintExtents[3] = 0;
}
