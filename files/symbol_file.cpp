// The long-symbol list and its files.
#include "files/symbol_file.h"
#include "core/cursors.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "files/document_state.h"
#include "files/file_targets.h"
#include <cstdio>
#include <cstring>
#include <vector>

// Keeps the symbols as strings packed one behind the other in a fixed block, edits them there and
// carries them to and from files. No offsets are stored, so counting bytes or finding an entry
// walks the block from its start, and an edit must leave the strings without gaps and Highest in
// step with them. Saving stamps the shared file header and writes list and header to a temporary
// file that then takes the target's place. Reading parses into scratch storage first and replaces
// the list after success. Both clear SymbolsChangedFlag when they succeed; the edits do not touch
// it.
SymbolListState SymbolList = {{}, -1};
int (*SymbolFileWriteFilter)(int requested) = nullptr;

namespace {

const uint8_t Magic[5] = {'#', '!', '6', 'x', 0};
// Together these give 77 + 254 = 331, the SymbolHeaderMax that Parse accepts.
enum { HeaderFixedBytes = 77, CommentMax = 254 };
// A symbol file with its most entries: magic, length, header, index and 255 entries of 257.
enum : size_t { SymbolFileMaxBytes = 5 + 2 + SymbolHeaderMax + 2 + (size_t)SymbolMaxEntries * 257 };

void MessageWithName(HWND owner, int id, const char* name) {
  char lead[StringLimit + 1];
  if (!StringLoad(id, lead)) lead[0] = 0;
  char text[StringLimit + MAX_PATH + 1];
  snprintf(text, sizeof text, "%s%s", lead, name);
  MsgBoxText(owner, TitleStringId, text);
}

bool Put(HFILE file, const void* data, size_t n) {
  // _lwrite with a count of 0 would set the file's end at the current position instead of doing
  // nothing.
  if (n == 0) return true;
  const UINT allowed = SymbolFileWriteFilter ? (UINT)SymbolFileWriteFilter((int)n) : (UINT)n;
  // Compared with the full n, so a write shortened by the filter counts as failed just like one
  // cut by a full disk.
  return _lwrite(file, (LPCCH)data, allowed) == (UINT)n;
}

bool ListWrite(HFILE file) {
  FileHeaderRecord& h = FileHeaderBlock;
  // Bounds the strlen below to 254, and with it the header length to 331.
  h.Comment[CommentMax] = 0;
  // The comment's NUL is not counted: a comment of 10 characters gives 87. Parse clears the header
  // before filling it, which supplies the NUL again.
  const uint16_t length = (uint16_t)(HeaderFixedBytes + strlen(h.Comment));
  const int16_t highest = SymbolList.Highest;
  bool ok = Put(file, Magic, sizeof Magic) && Put(file, &length, 2) && Put(file, &h, length) && Put(file, &highest, 2);
  for (int i = 0; ok && i < SymbolListCount(); ++i) {
    const char* s = SymbolListEntry(i);
    // The count includes the NUL, so "Cl" is stored as 3 followed by three bytes.
    const uint16_t n = (uint16_t)(strlen(s) + 1);
    ok = Put(file, &n, 2) && Put(file, s, n);
  }
  return ok;
}

// The whole file, at most one byte more than the largest valid file (enough to see it is longer).
bool FileBytes(const char* path, std::vector<uint8_t>* bytes) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bytes->resize(SymbolFileMaxBytes + 1);
  DWORD got = 0;
  const BOOL ok = ReadFile(file, bytes->data(), (DWORD)bytes->size(), &got, nullptr);
  CloseHandle(file);
  // A failed read leaves no bytes and returns false, which SymbolFileRead answers with 0 and no
  // message, as for a file that does not open.
  bytes->resize(ok ? got : 0);
  return ok != 0;
}

// Checks the file's bytes against every bound; on success the strings, the count and the header.
bool Parse(const std::vector<uint8_t>& b, char* block, int16_t* highest, FileHeaderRecord* header) {
  size_t p = sizeof Magic;
  auto take = [&](void* out, size_t n) {
    // The first test must come before the subtraction: sizes are unsigned, and in a file shorter
    // than the magic p already lies past the end, so the difference would wrap to a huge value.
    if (p > b.size() || b.size() - p < n) return false;
    memcpy(out, b.data() + p, n);
    p += n;
    return true;
  };
  uint16_t length = 0;
  if (!take(&length, 2) || length > SymbolHeaderMax) return false;
  memset(header, 0, sizeof *header);
  if (!take(header, length)) return false;
  int16_t h = 0;
  // An index of -1 is an empty list and the loop below does not run; 254 is the highest, for 255
  // entries.
  if (!take(&h, 2) || h < -1 || h >= SymbolMaxEntries) return false;
  size_t total = 0;
  for (int i = 0; i <= h; ++i) {
    uint16_t n = 0;
    if (!take(&n, 2) || n < 1 || n > SymbolMaxLength + 1) return false;
    // Keeps the block's last byte free, the same limit as in SymbolListAppend: the entries may
    // fill 2047 of the 2048 bytes.
    if (total + n > SymbolBlockBytes - 1 || b.size() - p < n) return false;
    const uint8_t* s = b.data() + p;
    // The symbol ends with its NUL and holds no other: the block's strings must stay in step.
    if (s[n - 1] != 0 || memchr(s, 0, n - 1)) return false;
    memcpy(block + total, s, n);
    total += n;
    p += n;
  }
  *highest = h;
  // Header texts from a file are terminated whatever the file held.
  header->Identification[39] = header->CreationDate[8] = header->CreationTime[8] = 0;
  header->ChangeDate[8] = header->ChangeTime[8] = header->Comment[CommentMax] = 0;
  return true;
}

}  // namespace

int SymbolListCount() { return SymbolList.Highest + 1; }

int SymbolListBytes() {
  size_t total = 0;
  // The running total is also the offset of the next string: "C" and "Na" give 2, then 5.
  for (int i = 0; i < SymbolListCount(); ++i) total += strlen(SymbolList.Block + total) + 1;
  return (int)total;
}

// The result points into the block, so an append, removal or clearing can change what it shows;
// copy the text if it must outlast an edit.
const char* SymbolListEntry(int i) {
  if (i < 0 || i >= SymbolListCount()) return "";
  const char* s = SymbolList.Block;
  while (i-- > 0) s += strlen(s) + 1;
  return s;
}

void SymbolListClear() {
  SymbolList.Highest = -1;
  memset(SymbolList.Block, 0, sizeof SymbolList.Block);
}

int SymbolListAppend(const char* text) {
  // A null text is treated like an empty one and refused.
  const size_t n = text ? strlen(text) : 0;
  if (n == 0 || n > SymbolMaxLength || SymbolListCount() >= SymbolMaxEntries) return 0;
  const size_t used = (size_t)SymbolListBytes();
  // Room is needed for n + 1 bytes below the last one: with 2040 bytes used, 6 characters still
  // fit and 7 do not.
  if (used + n >= SymbolBlockBytes - 1) return 0;
  memcpy(SymbolList.Block + used, text, n + 1);
  ++SymbolList.Highest;
  return 1;
}

int SymbolListRemove(const char* text) {
  size_t offset = 0;
  // Measured before anything moves, since it marks where the tail ends.
  const size_t used = (size_t)SymbolListBytes();
  for (int i = 0; i < SymbolListCount(); ++i) {
    const char* s = SymbolList.Block + offset;
    const size_t n = strlen(s) + 1;
    if (strcmp(s, text) == 0) {
      // Closes the gap with the strings behind the entry. Removing "Na" from "C", "Na", "O" (7
      // bytes) moves the last 2 bytes to offset 2 and clears the 3 bytes from offset 4.
      memmove(SymbolList.Block + offset, SymbolList.Block + offset + n, used - offset - n);
      memset(SymbolList.Block + used - n, 0, n);
      --SymbolList.Highest;
      return 1;
    }
    offset += n;
  }
  return 0;
}

int SymbolFileSave(HWND owner) {
  char path[MAX_PATH];
  TargetPath(path, sizeof path);
  if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
    // A target that does not exist yet gets this stamp in addition to the one below; an existing
    // file gets the second alone, and after a No neither is made.
    FileHeaderStamp(&FileHeaderBlock, 1);
  } else {
    char lead[StringLimit + 1];
    if (!StringLoad(MsgOverwriteFile, lead)) lead[0] = 0;
    char text[StringLimit + MAX_PATH + 1];
    snprintf(text, sizeof text, "%s%s", lead, path);
    if (AskText(owner, TitleStringId, text, MB_YESNO) != IDYES) return 0;
  }
  FileHeaderStamp(&FileHeaderBlock, 0);
  char temporary[MAX_PATH];
  HFILE file = TemporaryCreate(path, temporary);
  if (file == HFILE_ERROR) {
    MessageWithName(owner, MsgOpenFailed, path);
    return 0;
  }
  HCURSOR old = CursorSwitch(WaitCursor);
  bool ok = ListWrite(file);
  ok = TemporaryFinish(file, temporary, path, ok) == 0 && ok;
  // Switched back before a failure is reported, so the box does not appear under the wait cursor.
  CursorSwitch(old);
  if (!ok) {
    DeleteFileA(temporary);
    MessageWithName(owner, MsgOpenFailed, path);
    return 0;
  }
  SymbolsChangedFlag = 0;
  return 1;
}

int SymbolFileRead(const char* path) {
  std::vector<uint8_t> bytes;
  if (!FileBytes(path, &bytes)) return 0;
  static char block[SymbolBlockBytes];
  // The static block still holds the strings of the previous call.
  memset(block, 0, sizeof block);
  int16_t highest = -1;
  FileHeaderRecord header;
  if (!Parse(bytes, block, &highest, &header)) {
    MessageWithName(GetFocus(), MsgOpenFailed, path);
    return -1;
  }
  // Nothing can fail from here on, so list, index and header copy change together.
  memcpy(SymbolList.Block, block, sizeof block);
  SymbolList.Highest = highest;
  FileHeaderCopies[HeaderOfSymbols] = header;
  SymbolsChangedFlag = 0;
  return 1;
}
