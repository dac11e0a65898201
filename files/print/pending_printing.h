// Stand-in for printing until its own code lands: the catalog switches and the printing call of
// the catalog dialog, under the names printing will have.
#pragma once
#include <windows.h>
#include <cstdint>

struct CatalogOptionsRecord {
  uint16_t Continuous;      // several drawings share a page
  uint16_t WithFileNames;
  uint16_t WithComment;
  uint16_t SeparatorLine;
};
extern CatalogOptionsRecord CatalogOptions;

// Prints the entries of the dialog's file list in the order given (count below 1: the current
// drawing). The stand-in opens and closes each entry and prints nothing.
void PrintDrawing(HWND owner, HWND list, const int32_t* entries, int32_t count);
