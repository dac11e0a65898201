// Global memory and the temporary swap file, with the failure hooks used by the tests.
#include "core/memory.h"

// Wraps the global memory and temporary file calls so that each wrapper first asks its hook, if
// one is set, and then calls the system. An injected failure looks to the caller like a real one:
// null, an invalid handle or a short count.
MemFaultHooks MemFaultLinks = {};

HGLOBAL MemAlloc(UINT flags, SIZE_T bytes) {
  if (MemFaultLinks.Alloc && !MemFaultLinks.Alloc(bytes)) return nullptr;
  return GlobalAlloc(flags, bytes);
}

static unsigned ReAllocs = 0;

unsigned MemReAllocCount() { return ReAllocs; }

HGLOBAL MemReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags) {
  // Counted before the hook and the call, so failed resizes move the count too.
  ++ReAllocs;
  if (MemFaultLinks.ReAlloc && !MemFaultLinks.ReAlloc(bytes)) return nullptr;
  return GlobalReAlloc(block, bytes, flags);
}

void* MemLock(HGLOBAL block) {
  if (MemFaultLinks.Lock && !MemFaultLinks.Lock(block)) return nullptr;
  return GlobalLock(block);
}

HANDLE TempFileCreate(const char* prefix, char* name) {
  if (MemFaultLinks.TempOpen && !MemFaultLinks.TempOpen()) return INVALID_HANDLE_VALUE;
  char dir[MAX_PATH];
  DWORD n = GetTempPathA(sizeof dir, dir);
  // A result of sizeof dir or more is the length needed, with no usable path in dir.
  if (n == 0 || n >= sizeof dir) return INVALID_HANDLE_VALUE;
  if (GetTempFileNameA(dir, prefix, 0, name) == 0) return INVALID_HANDLE_VALUE;
  HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_TEMPORARY, nullptr);
  // GetTempFileNameA with 0 has already created an empty file under this name, which would
  // otherwise stay behind.
  if (h == INVALID_HANDLE_VALUE) DeleteFileA(name);
  return h;
}

DWORD TempFileWrite(HANDLE file, const void* data, DWORD count) {
  if (MemFaultLinks.TempWrite) count = MemFaultLinks.TempWrite(count);
  DWORD done = 0;
  if (count && !WriteFile(file, data, count, &done, nullptr)) return 0;
  return done;
}

DWORD (*TempReadFault)(DWORD requested) = nullptr;

DWORD TempFileRead(HANDLE file, void* data, DWORD count) {
  if (TempReadFault) count = TempReadFault(count);
  DWORD done = 0;
  // Zero means either a failure or the end of the file.
  if (!ReadFile(file, data, count, &done, nullptr)) return 0;
  return done;
}

void TempFileRemove(HANDLE file, const char* name) {
  // Closed first, because the file was opened without sharing and could not be deleted while open.
  CloseHandle(file);
  DeleteFileA(name);
}

void MemUnlockAll(HGLOBAL block) {
  if (!block) return;
  // The lock count is at most 255; the bound keeps a fixed block from looping.
  for (int i = 0; i < 256 && (GlobalFlags(block) & GMEM_LOCKCOUNT) != 0; ++i) GlobalUnlock(block);
}
