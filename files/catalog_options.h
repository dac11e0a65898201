// The catalog page KATALOG behind the Options button of the catalog printing dialog: four
// switches of CatalogOptions (file names, comments, separator lines, several drawings a page).
#pragma once
#include <windows.h>

enum { CatalogContinuousBox = 8114, CatalogFileNamesBox = 8111, CatalogCommentBox = 8112, CatalogSeparatorBox = 8113 };
INT_PTR CALLBACK KatalogDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
