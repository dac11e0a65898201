// The import driver: reads one foreign file, or the text on the clipboard, in one of the import
// formats and appends the objects its reader creates to the drawing. It owns the import source
// (a character stream read in blocks, with a few seeks), the dispatcher by format name, the
// reporting of the reader's result, the line reader the molecule formats share and the appender
// of the drawing comment that the foreign-file descriptions fill.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "files/exchange/exchange_record.h"
#include "model/parameter_sets.h"

// The exchange copy of the import and export parameters that readers and writers read.
extern ImportExportParameterSet ExchangeParameters;

// Imports FullPath of FileSelection, or the clipboard text while ClipboardImport is set, with the
// reader of the format name ("MDLMol", "HyperChem", "HPGL", "ALCHEMY", "SYBYL", "SYBYL2",
// "TEST"). 1 when the reader's objects are in the drawing (also after its message 911), 0 when
// nothing was imported: the source could not be opened or read (message 920), the clipboard held
// no text or could not be closed, the reader refused the file (the user has been told: a source
// that ended before the reader had what it needed is a format error, 907), found no object in it
// (907) or the user aborted; the drawing then holds what it held. The buffers must be locked.
int ImportRun(const char* format_name);
// Runs the reader of ExchangeState.FormatName over the open source with a copy of parameters:
// the reader's result, 99 without exchange tables, -1 for a name no reader has.
int ImportByFormat(const ImportExportParameterSet* parameters, const ParameterSetRefs* refs);
// The format name of a row of the import list, or null beyond it.
const char* ImportFormatName(int row);
// The first import row whose extension (without the dot) is ext, ignoring case; -1 for none.
int ImportRowForExtension(const char* ext);

// The source: 0 with the next character, -1 at its end (a clipboard text ends at its NUL or at
// the end of its block).
int ImportCharGet(char* c);
// n = 0 stays, 1 one forward, -1 one back (never before the start), -2 back to the start: 0;
// 1 when the file cannot be positioned; -2 for any other n.
int ImportSeek(int n);
// Reads the next line into line (at least 255 bytes): its end, the marks at its start and the
// bytes held back before its end as text_start.h says, tabs as blanks, any other control
// character kept where it stands (a NUL as 0x01), at most 253 characters kept (the rest of a
// longer line is skipped). 0 for a line, also a last one without a line end; -1 at the end of the
// source.
int ImportTokenRead(char* line);
// The same for a format whose fields stand in their columns: tab tells whether the line held a
// tab, which the line reader gives as a blank but which stands in no column of such a line (a
// blank it was read as could stand for a digit or a sign the tab replaced).
int ImportColumnLineRead(char* line, bool* tab);
// The length of the line the last ImportTokenRead gave (0 at the end of the source), and whether
// its characters are the source's as they stand there, none turned into another (a tab, a byte
// held back); the marks passed over before them, its end and the rest of a line cut short are not
// among its characters.
size_t ImportTokenLength();
bool ImportTokenAsRead();
// Whether a character of that line was a tab (the whole line, its part past the buffer too).
bool ImportTokenTabbed();
// Appends c to CommentBuffer; at most 255 characters are kept, further ones ignored (0). 1 when
// the block cannot grow or be locked.
int CommentCharAppend(char c);

// One progress step of a reader or writer; 1 when the user aborts with the S key, which is looked
// at on every hundredth step, when the count is shown, and on the first step of an import or
// export (the drivers ask for that check with ExchangeAbortCheckNext).
int ExchangeStepAborted();
void ExchangeAbortCheckNext();

// A source over memory the caller keeps (tests, benchmarks and previews): replaces the current
// source until ImportSourceClose. The end of the block ends the source; so does a NUL.
void ImportSourceMemory(const char* data, size_t size);
// The file the import reads from, or HFILE_ERROR.
HFILE ImportSourceFile();
// Whether a read or seek of the source's file failed since it became the source.
bool ImportSourceFailed();
// Where the source stands: the place the next line is read from; and the source put back (or
// on) to such a place, for a reader that reads a part of the source again.
size_t ImportSourcePosition();
void ImportSourcePositionSet(size_t position);
// The source's characters [from, to) where they stand in memory (a text in memory, or the part
// of a file read last), or null when they are not all there.
const char* ImportSourceSpan(size_t from, size_t to);
// A file source is read in blocks of this size (a molecule file is one block).
enum { ImportSourceBlock = 65536 };
// The read of the file source's next block: the platform's _lread (a test stands in for it to
// make a read fail partway through a file, which no file of a working disk does).
extern UINT(WINAPI* ImportFileRead)(HFILE file, LPVOID buffer, UINT size);
// Makes an open file the source (reading from its start).
void ImportSourceFileSet(HFILE file);
void ImportSourceClose();
