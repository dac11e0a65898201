// The shared file records, the working comment block and the changed state of the document.
#include "files/document_state.h"
#include "core/memory.h"
#include "core/app_state.h"
#include "core/messages.h"
#include <cstdio>
#include <cstring>
#include <ctime>

// Defines the records shared by the file commands and dialogs, and the functions that keep the
// less simple ones consistent. The comment functions work on one movable memory block:
// CommentBufferCreate has to succeed before CommentBufferSet can store anything, and until then
// CommentBufferGet yields an empty text. FDirtySet moves the container's dirty flag and the
// drawing's changed flag together, and FileHeaderStamp fills the fixed-width header fields.
FileSelectionRecord FileSelection = {};
FileHeaderRecord FileHeaderBlock = {};
FileHeaderRecord FileHeaderCopies[HeaderCopyCount] = {};
FileKindMemory FileKinds[FileKindCount] = {};
char ExchangeDirectory[FileTextLength] = "";
char CurrentFileKind[4] = "qvz";
CommentBufferState CommentBuffer = {};
uint16_t DrawingVersion = 0;
uint16_t DrawingChangedFlag = 0;
uint16_t SymbolsChangedFlag = 0;
int16_t AlignDialogOpen = 0;
HWND AlignDialogWindow = nullptr;

// Only written, never compared: older readers skip it.
const char FileHeaderIdentification[40] = "Qorvanta           (c) 1995 Qorvanta AG";
// The second condition catches a text that is too short, which the array would silently pad with
// NULs.
static_assert(sizeof(FileHeaderIdentification) == 40 &&
              sizeof("Qorvanta           (c) 1995 Qorvanta AG") == 40, "39 characters and a NUL");

void FileHeaderStamp(FileHeaderRecord* header, int creation) {
  time_t now = time(nullptr);
  // Copied at once, because localtime returns a pointer to storage that later calls overwrite.
  struct tm local = *localtime(&now);
  char date[16], clock[16];
  snprintf(date, sizeof date, "%02d/%02d/%02d", local.tm_mon + 1, local.tm_mday, local.tm_year % 100);
  snprintf(clock, sizeof clock, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  if (creation) {
    memcpy(header->Identification, FileHeaderIdentification, sizeof header->Identification);
    // Nine bytes are the eight characters and the NUL. 7 March 2005 has tm_mon 2 and tm_year 105,
    // which gives "03/07/05".
    memcpy(header->CreationDate, date, 9);
    memcpy(header->CreationTime, clock, 9);
  } else {
    memcpy(header->ChangeDate, date, 9);
    memcpy(header->ChangeTime, clock, 9);
  }
}

int FileKindFromText(const char* kind) {
  // The order must follow enum FileKind, since the position is returned as the kind: "KAT" matches
  // at 2, KindCatalog.
  static const char* const texts[FileKindCount] = {"qvz", "lib", "kat", "tpl", "ini", "sym", "sub", "iex"};
  if (!kind) return -1;
  for (int i = 0; i < FileKindCount; ++i)
    if (lstrcmpiA(kind, texts[i]) == 0) return i;
  return -1;
}

int CommentBufferCreate() {
  // A repeated call keeps the existing block and its text.
  if (CommentBuffer.Handle) return 1;
  CommentBuffer.Handle = MemAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2);
  CommentBuffer.Length = 0;
  return CommentBuffer.Handle ? 1 : 0;
}

void CommentBufferFree() {
  if (CommentBuffer.Handle) GlobalFree(CommentBuffer.Handle);
  CommentBuffer.Handle = nullptr;
  CommentBuffer.Length = 0;
}

void CommentBufferSet(const char* text) {
  if (!text) text = "";
  size_t length = strlen(text);
  if (!CommentBuffer.Handle) return;
  // Two bytes more than the text, so "abc" asks for 5. The handle is replaced only after success;
  // otherwise the old block and text stay in use.
  HGLOBAL resized = MemReAlloc(CommentBuffer.Handle, length + 2, GMEM_MOVEABLE | GMEM_ZEROINIT);
  if (!resized) return;
  CommentBuffer.Handle = resized;
  char* block = (char*)MemLock(resized);
  if (!block) return;
  memcpy(block, text, length + 1);
  GlobalUnlock(resized);
  CommentBuffer.Length = (int32_t)length;
}

int CommentBufferGet(char* buffer, size_t size) {
  // With size 0 there is not even room for the NUL written next.
  if (!size) return 0;
  buffer[0] = 0;
  if (!CommentBuffer.Handle) return 0;
  const char* block = (const char*)MemLock(CommentBuffer.Handle);
  if (!block) return 0;
  size_t room = GlobalSize(CommentBuffer.Handle);
  // The search stops at the end of the block, even if no NUL is found. A longer text is then cut:
  // "abcdef" into 4 bytes gives "abc" and the NUL.
  size_t n = strnlen(block, room);
  if (n >= size) n = size - 1;
  memcpy(buffer, block, n);
  buffer[n] = 0;
  GlobalUnlock(CommentBuffer.Handle);
  return 1;
}

uint16_t FDirtySet(uint16_t state) {
  Trace("->-> FDirtySet");
  uint16_t before = AppState.Dirty;
  // While the window is hidden or ShowLock is set, neither flag changes; the caller still gets the
  // current dirty flag.
  if (AppState.MainWindow && IsWindowVisible(AppState.MainWindow) && !AppState.ShowLock) {
    AppState.Dirty = state ? 1 : 0;
    // Compared with exactly 1 and 0: a state of 2 sets Dirty to 1 but leaves DrawingChangedFlag as
    // it was.
    if (state == 1) DrawingChangedFlag = 2;
    else if (state == 0) DrawingChangedFlag = 0;
    // SendMessageA returns only after the dialog has handled the close, and this happens for
    // either state.
    if (AlignDialogOpen == 1 && AlignDialogWindow) SendMessageA(AlignDialogWindow, WM_CLOSE, 0, 0);
  }
  Trace("<-<- FDirtySet");
  return before;
}
