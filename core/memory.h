// Global memory blocks and the swap file of the drawing model, reached through one place so that
// tests can make an allocation, a resize, a lock or the temporary file fail on purpose.
#pragma once
#include <windows.h>

HGLOBAL MemAlloc(UINT flags, SIZE_T bytes);
HGLOBAL MemReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
// Resizes MemReAlloc has been asked for so far: a block's size learnt before is stale once the
// count moves (a movable block keeps its handle when it is resized).
unsigned MemReAllocCount();
void* MemLock(HGLOBAL block);

// Opens a new uniquely named temporary file with the given prefix in the platform's temporary
// directory; fills name (MAX_PATH) and returns the handle, or INVALID_HANDLE_VALUE.
HANDLE TempFileCreate(const char* prefix, char* name);
// Writes or reads count bytes; returns the number of bytes really moved.
DWORD TempFileWrite(HANDLE file, const void* data, DWORD count);
DWORD TempFileRead(HANDLE file, void* data, DWORD count);
void TempFileRemove(HANDLE file, const char* name);

// Failure injection for tests; all null in the program. A filter that returns false makes the call
// fail; the write filter returns how many of the requested bytes may be written.
struct MemFaultHooks {
  bool (*Alloc)(SIZE_T bytes);
  bool (*ReAlloc)(SIZE_T bytes);
  bool (*Lock)(HGLOBAL block);
  bool (*TempOpen)();
  DWORD (*TempWrite)(DWORD requested);
};
extern MemFaultHooks MemFaultLinks;
// As the write filter, for reads of the temporary file (null in the program).
extern DWORD (*TempReadFault)(DWORD requested);

// Releases every lock of a movable block (nested locks taken elsewhere too).
void MemUnlockAll(HGLOBAL block);
