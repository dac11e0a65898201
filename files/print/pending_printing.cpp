// The smallest forms of the printer services of pending_printing.h.
#include "files/print/pending_printing.h"

// Provides the default printer's device context and the drawing's extents. PrinterGetDC splits the
// profile's "name,driver,port" text in place and passes on name and driver. PrintExtentsCompute
// fills PrintExtents through a replaceable hook.
HDC PrinterGetDC(int create, int portrait) {
  (void)portrait;
  char value[256] = "";
  GetProfileStringA("windows", "Device", "", value, sizeof value);
  if (!value[0]) return nullptr;
  // Only a yes answer, not a handle to draw with or delete.
  if (!create) return (HDC)(INT_PTR)1;
  char* driver = strchr(value, ',');
  if (!driver) return nullptr;
  *driver++ = 0;
  while (*driver == ' ') ++driver;
  if (char* port = strchr(driver, ',')) *port = 0;
  return CreateDCA(driver, value, nullptr, nullptr);
}

float PrintExtents[4] = {0, 0, 0, 0};

static void NoExtents(uint16_t, float extents[4]) {
  // Minimum above maximum marks the extents as empty.
  extents[0] = extents[1] = 1;
  extents[2] = extents[3] = 0;
}
static void NoPlace(HWND) {}
PrintServiceHooks PrintServices = {NoExtents, NoPlace};

void PrintExtentsCompute(uint16_t selected_only) {
  if (PrintServices.ExtentsCompute) PrintServices.ExtentsCompute(selected_only, PrintExtents);
}

int PrintPreviewDraw(HWND, HDC, View*, int, int) { return 0; }
