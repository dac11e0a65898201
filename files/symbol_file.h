// The user's list of long atom symbols (up to 255 strings of 1 to 254 characters in a block of
// 2048 bytes, kept in insertion order) and its symbol files (extension sym): the writer, the
// reader with its bounds, and the edits the long-symbol editor makes.
//
// File layout (little-endian, packed): "#!6x" and a NUL; u16 header length L = 77 + comment
// length (at most 331); the first L bytes of the header block; i16 highest index h (-1 empty,
// at most 254); h + 1 entries, each u16 n (characters + 1, 1 to 255) and the symbol with its NUL.
// The entries' n add up to at most 2047.
#pragma once
#include <windows.h>
#include <cstdint>

enum { SymbolBlockBytes = 2048, SymbolMaxEntries = 255, SymbolMaxLength = 254, SymbolHeaderMax = 331 };

struct SymbolListState {
  char Block[SymbolBlockBytes];   // consecutive NUL-terminated strings, entry 0 first
  int16_t Highest;                // -1 while the list is empty
};
extern SymbolListState SymbolList;

// The list's entries and their bytes with the NULs.
int SymbolListCount();
int SymbolListBytes();
// Entry i (0 <= i < count), or "" outside.
const char* SymbolListEntry(int i);
// Empties the list.
void SymbolListClear();
// Appends text: 1, or 0 when the list is full (255 entries, or no room for the text and its NUL
// with the block's last byte kept free) or the text is empty or too long.
int SymbolListAppend(const char* text);
// Removes the first entry equal to text: 1, or 0 when none is equal.
int SymbolListRemove(const char* text);

// Writes the list to Directory + FileName of FileSelection, asking (927) before an existing file
// is replaced; the file is written beside the target first and then moved over it. 1 written and
// SymbolsChangedFlag cleared; 0 not asked for, or after message 926 when the file could not be
// written (the flag then stays). Boxes are owned by owner.
int SymbolFileSave(HWND owner);
// Tests shorten the writes of SymbolFileSave with it: the bytes of a write of requested bytes that
// really reach the file. Null in the program.
extern int (*SymbolFileWriteFilter)(int requested);
// Reads a symbol file into the list: 1 read (list and the symbol kind's header copy replaced,
// SymbolsChangedFlag cleared), 0 not opened, -1 rejected after message 926 with the name (list
// and header copy unchanged).
int SymbolFileRead(const char* path);
