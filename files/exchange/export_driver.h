// The export driver: writes the drawing, or its selected part, in one of the molecule formats to a
// file or as text to the clipboard. It owns the export target (a file written through a temporary
// that replaces the target only when the export succeeded, or a growing clipboard text), numbers
// the objects so that bonds can name their atoms, chooses the writer by format name, restores the
// parameter sets and reports the writer's result. It also serves the writers the drawing comment.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "files/exchange/exchange_record.h"
#include "model/parameter_sets.h"

// Writer results beyond the shared codes: a character could not be written (the driver reports
// it), and a refusal the writer has already explained to the user, before it wrote anything (the
// target then stays as it was: an older file, or what the clipboard held).
enum { ExportWriteFailed = 1, ExportRefused = -2 };

// Exports to Directory + FileName of FileSelection (asking before an existing file is replaced),
// or to the clipboard while ClipboardExport is set, with the writer of the format name ("MDLMol",
// "HyperChem", "ALCHEMY", "SYBYL", "SYBYL2"). 1 when the export was written whole; 0 when it was
// cancelled, stopped, refused or failed (the user has been told why, once; a stop with the S key
// says nothing), the target could not be made or the clipboard not closed. An export not written
// whole leaves the target as it was: an older file byte for byte, no new file, and on the
// clipboard what it held. The buffers must be locked.
int ExportRun(const char* format_name);
// Runs the writer of ExchangeState.FormatName with a copy of parameters: its result, 99 without
// exchange tables, -1 for a name no writer has.
int ExportByFormat(const ImportExportParameterSet* parameters, const ParameterSetRefs* refs);
// Numbers the objects to export: each atom's scratch number becomes its ordinal among them
// (every live object counts, only selected ones while SelectedOnly is set), 0 for atoms left out.
void ExportObjectsNumber();
// The format name of a row of the export list when a writer has it, or null (the metafile row,
// the TEST row and a row beyond the list).
const char* ExportFormatName(int row);

// 0 when written, 1 when not (and every later character is refused too).
int ExportCharPut(char c);
// -2 starts ObjectToRecord again at the first record; 0.
int ExportSeek(int n);
// 0 with the next character of CommentBuffer, -1 at its end.
int CommentCharGet(char* c);
// The text and CR LF: 0, or 1 when a character could not be written.
int ExportLineWrite(const char* text);
// The length characters of text and CR LF, as above.
int ExportLineWrite(const char* text, size_t length);
// The length characters of text without a line end (a line written in parts): 0, or 1.
int ExportTextWrite(const char* text, size_t length);
// The next line of the comment (without its line end; a CR is dropped), at most n characters; a
// longer line loses the character after the n-th. 0.
int CommentLineRead(char* line, int n);

// A target in memory for tests and benchmarks: what the writers put out is collected, and is all
// in text once ExportTargetClose has run. The drawing comment is served again from its start.
void ExportTargetMemory(std::string* text);
void ExportTargetClose();
