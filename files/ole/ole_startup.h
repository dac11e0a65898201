// The OLE server's start-up and end: the command line split into words, the OLE clipboard
// formats, the method tables, the server's registration with the library and the first document.
#pragma once
#include <windows.h>
#include <cstdint>
#include "files/ole/ole_api.h"

struct OleContextRecord;

enum { CommandWordLimit = 64 };

// Splits the command line in place into at most 64 words (a zero byte replaces the separator
// after each word) and returns a zero-filled local block of 65 pointers, the last entry always
// empty; null when local memory is short. The caller frees it with LocalFree.
// Separators are TAB, CR and LF; a blank ends only a word that begins with "-" or "/", so a file
// name runs to the end of the line, blanks included.
char** HListParse(char* command_line);
// From text: past the separators (mode 1) or past the word (mode 0) that starts there.
char* WordSkip(char* text, int mode);

// Registers the formats, fills the tables, registers the server under class_name and, by the
// command line, a first document. 1 on success (also for a refused registration while
// registration checks are skipped: the program runs without OLE), else 0.
int FOLEInstanceInit(OleContextRecord* context, HINSTANCE instance, const char* class_name, char** words,
                     uint16_t show_command);
// Fill a table with the program's procedures in the published order; 1 when every entry is set.
int FOLEVtblInitServer(HINSTANCE instance, OLESERVERVTBL* table);
int FOLEVtblInitDocument(HINSTANCE instance, OLESERVERDOCVTBL* table);
int FOLEVtblInitObject(HINSTANCE instance, OLEOBJECTVTBL* table);
// The procedures are plain function addresses: nothing to release.
void OLEVtblFreeServer(OLESERVERVTBL* table);
void OLEVtblFreeDocument(OLESERVERDOCVTBL* table);
void OLEVtblFreeObject(OLEOBJECTVTBL* table);
// Program end: frees the server record; 1.
int FOLEExit(OleContextRecord* context);
