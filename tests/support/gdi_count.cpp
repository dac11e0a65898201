// Counting the live GDI objects of the process.
#include "tests/support/gdi_count.h"
#include <windows.h>
#include <cstdint>

int GdiObjectCount() {
  DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (n) return (int)n;
  // Wine reports no count, but takes a handle without its generation bits as the object in
  // that slot: counting the slots that answer gives the live objects.
  int count = 0;
  for (unsigned i = 1; i < 0x10000; ++i)
    if (GetObjectType((HGDIOBJ)(uintptr_t)i)) ++count;
  return count;
}
