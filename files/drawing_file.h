// The native drawing format (qvz, version 6), the one serialisation of a drawing: files, the
// private clipboard format, OLE native data and the snapshots all hold these bytes. FDrawingWrite
// turns the buffers, the font table, four parameter sets and the comment into the stream;
// FDrawingRead appends a stream's objects and labels after those present. The writer is in
// drawing_write.cpp, the reader in drawing_read.cpp and that of versions 2 to 4 in
// drawing_read_older.cpp.
#pragma once
#include <windows.h>
#include <cstdint>

struct View;

// Writes the drawing in version 6 to target (a DrawingStream code: 1 file with the overwrite
// question, 3 file without it, 4, 6, 7 snapshot slots, 5 the memory block at StreamPointer).
// only_selected writes the selected objects (and only bonds and aromatic circles whose atoms are
// all written). write 0 only measures: nothing is opened or touched, and *size receives the byte
// count that the writing pass produces. A file is written beside the target and replaces it only
// when every write and the close succeeded. Returns 1 or 0.
int FDrawingWrite(int target, uint16_t only_selected, uint16_t write, uint32_t* size);

// Reads a drawing (version 5 or 6; versions 2 to 4 through the older-version reader) from source
// (1 FileSelection.FullPath, 2 the open file, 4, 6, 7 snapshot slots, 5 the memory block) and
// appends its objects from record base + 1 on and its labels at text_base of the TextBuffer;
// adopt takes the stored parameter sets into the current sets. view turns version-2 coordinates.
// Returns 1, or 0 with the object count and the TextBuffer's used length unchanged.
int FDrawingRead(HFILE file, uint16_t base, uint16_t text_base, View* view, int source, uint16_t adopt);

// What an atom without a label of a version-2 drawing takes: set from the current font and bond
// parameters at the start of every read, then from each atom read with a label.
struct AtomTemplateRecord {
  float Matrix[4];
  uint8_t FontIndex1, FontIndex2;
  uint8_t Proportional, Kerning, IndexSizePercent, ClearancePercent;
};
extern AtomTemplateRecord AtomTemplate;
void AtomTemplateReset();
// Takes record index into the template when it is an atom with a non-empty label.
void AtomTemplateTake(int index);
// Converts record index of a version-2 drawing in place (the old generation's y axis pointed up)
// with the client height of view (the canvas's when null); 1, or 0 for a type it cannot convert.
int ObjectConvertV2(int index, View* view);

// Seconds since 1970-01-01 00:00 UTC from the "/T/" section of the last read; 0 without one.
extern uint32_t DrawingTimeStamp;
// Lines of the comment of the last file read: line feeds + 1, 0 for an empty comment.
extern uint16_t CommentLineCount;

// The clock the writer stamps drawings with (seconds since 1970 UTC). Tests replace it so that
// written files are byte for byte reproducible.
extern uint32_t (*DrawingClock)();

// Tests: when set, asked before every write to a file how many of the requested bytes the
// platform may take; fewer makes that write short.
extern int (*DrawingFileWriteFilter)(int requested);
