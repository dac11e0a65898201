// The MDL MOLfile: every molecule of the import source (one, or each record of an SD file that
// can be taken, laid out side by side) read into the exchange tables and built, or the drawing's atoms and bonds
// written as a MOLfile (counts line, atom and bond blocks, the charge, radical and isotope
// properties and "M  END"; charges beyond -15 to 15 and mass numbers beyond 999 are left out,
// with one message).
#pragma once
#include <windows.h>

// 0 read and built (records that could not be taken left out, with message 907 once); 1 the
// source ended before its first record; 2 a format error (no record could be taken, an atom beyond
// the drawing's range); 4 the records that fit the drawing's record limit and text buffer built,
// the others left with message 933 or 923; 97 aborted; 99 no memory.
int ImportMdlMol();
// 0 written; 1 a write failed; 97 aborted; 99 no memory; -2 refused with a message before anything
// was written (more atoms or bonds than the format's fields hold, a coordinate wider than its ten
// columns or no finite number).
int ExportMdlMol();

// The clock of the header line (tests fix it).
extern void(WINAPI* MolfileClock)(SYSTEMTIME* local);
