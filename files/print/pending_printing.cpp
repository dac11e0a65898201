// Stand-in for printing: opens each listed file as printing will, and prints nothing.
#include "files/print/pending_printing.h"
#include "files/folder_iteration.h"

CatalogOptionsRecord CatalogOptions;

void PrintDrawing(HWND owner, HWND list, const int32_t* entries, int32_t count) {
  char extension[256];
  for (int32_t i = 0; i < count; ++i) {
    HFILE file = DialogListItemOpen(owner, list, entries[i], extension);
    if (file != HFILE_ERROR) _lclose(file);
  }
}
