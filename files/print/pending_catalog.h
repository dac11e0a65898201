// Stand-in for printing a catalog of drawing files until it is built: each listed file is opened
// as the catalog's read passes will open it, and nothing is printed.
#pragma once
#include <windows.h>
#include <cstdint>

int CatalogPrintPending(HWND owner, HWND list, const int32_t* entries, int count);
