// Where the native drawing reader and writer get their bytes from and put them to: files, the
// memory block of the clipboard and OLE data, or the snapshot slots of the drawing model.
#pragma once
#include <windows.h>
#include <cstdint>

enum DrawingStream {
  StreamFileChosen = 1,    // read FileSelection.FullPath / write Directory + FileName after asking
  StreamFileHandle = 2,    // read only: a file the caller opened
  StreamFileKnown = 3,     // write only: the known name, without the overwrite question
  StreamUndo = 4,          // snapshot slot 4
  StreamMemory = 5,        // the block at StreamPointer (clipboard, OLE native data)
  StreamLibrary = 6,       // snapshot slot 6
  StreamKept = 7,          // snapshot slot 7
};

// The locked memory block of code 5; reading and writing copy at StreamPointer and advance it.
// StreamEnd is the first byte past the block: nothing is copied beyond it.
extern uint8_t* StreamPointer;
extern uint8_t* StreamEnd;
extern HGLOBAL StreamBlock;

// Locks block as the code-5 stream (pointer at its start, end at its platform size); 1, or 0 when
// it cannot be locked. StreamBlockUnlock releases it and clears pointer and end.
int StreamBlockLock(HGLOBAL block);
void StreamBlockUnlock();

// Copies up to n bytes from the source of code into buffer. Returns the bytes obtained: _lread's
// result for files (fewer at the end, -1 on an error), n for memory, fewer when the block ends
// first; -1 for a code that cannot be read.
int StreamRead(HFILE file, void* buffer, int n, int code);
// Adds n to *size and, when write is not 0, writes the n bytes to the target of code. Returns n
// for the measuring pass and for memory, _lwrite's result for files; fewer than n when a memory
// block ends first and -1 for a code that cannot be written.
int StreamWrite(HFILE file, const void* buffer, int n, int code, int write, uint32_t* size);

// The block for a drawing of measured bytes: movable, zero-filled and shareable, 16 bytes longer
// (they stay zero). Null after message 933 when memory is short.
HGLOBAL DrawingBlockAlloc(uint32_t measured);
