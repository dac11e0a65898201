// Stand-in for printing a catalog: opens each listed file and prints nothing.
#include "files/print/pending_catalog.h"
#include "files/folder_iteration.h"

int CatalogPrintPending(HWND owner, HWND list, const int32_t* entries, int count) {
  char extension[256];
  for (int i = 0; i < count; ++i) {
    HFILE file = DialogListItemOpen(owner, list, entries[i], extension);
    if (file != HFILE_ERROR) _lclose(file);
  }
  return 0;
}
