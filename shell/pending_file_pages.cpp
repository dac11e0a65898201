// Stand-in for the HYPERCHEM page: it closes at once and changes nothing.
#include "shell/pending_file_pages.h"

INT_PTR CALLBACK ImportExportOptionsDlgProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) EndDialog(dialog, 0);
  return message == WM_INITDIALOG;
}
