// Counting the live GDI objects of the process.
#include "tests/support/gdi_count.h"
#include <windows.h>
#include <cstdint>

namespace {

// The first memory context of a process leaves objects of the platform's own behind (eight under
// Wine), the first screen context two more: made once here, they are not counted as the test's.
void PlatformObjectsMake() {
  static bool made = false;
  if (made) return;
  made = true;
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bits = CreateCompatibleBitmap(memory, 1, 1);
  HGDIOBJ old = SelectObject(memory, bits);
  SelectObject(memory, old);
  DeleteObject(bits);
  DeleteDC(memory);
  HDC screen = GetDC(nullptr);
  ReleaseDC(nullptr, screen);
  HDC metafile = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  DeleteEnhMetaFile(CloseEnhMetaFile(metafile));
}

}  // namespace

int GdiObjectCount() {
  PlatformObjectsMake();
  DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (n) return (int)n;
  // Wine reports no count, but takes a handle without its generation bits as the object in
  // that slot: counting the slots that answer gives the live objects.
  int count = 0;
  for (unsigned i = 1; i < 0x10000; ++i)
    if (GetObjectType((HGDIOBJ)(uintptr_t)i)) ++count;
  return count;
}
