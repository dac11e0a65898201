// The substitution table's block and its files.
#include "files/substitution_file.h"
#include <algorithm>
#include <cstring>
#include <string>
#include "core/memory.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "files/file_names.h"
#include "files/file_targets.h"
#include "render/labels.h"

namespace {

// A zero-filled block of length + 3 bytes holding the text; null after 954.
HGLOBAL BlockMake(const char* text, size_t length) {
  // The text limit of 65532 bytes plus 3 makes the largest block 65535 bytes, which still fits a
  // 16-bit size.
  HGLOBAL block = MemAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length + 3);
  char* p = block ? (char*)MemLock(block) : nullptr;
  if (!p) {
    if (block) GlobalFree(block);
    MsgBoxId(GetFocus(), TitleStringId, MsgOutOfMemory);
    return nullptr;
  }
  // The block comes zero-filled, so the NUL behind the text is there without being written; an
  // empty text leaves a block of three zero bytes.
  if (length) std::memcpy(p, text, length);
  GlobalUnlock(block);
  return block;
}

// When the lead text cannot be loaded, the box shows the name alone.
void FileError(const char* name) {
  std::string text;
  char message[StringLimit + 1];
  if (StringLoad(MsgOpenFailed, message)) text = message;
  text += name;
  MsgBoxText(GetFocus(), TitleStringId, text.c_str());
}

}  // namespace

int SubstTableSet(const char* text, size_t length) {
  if (length > SubstFileMaxBytes) return 0;
  HGLOBAL block = BlockMake(text, length);
  if (!block) return 0;
  // The text has been copied by now, so giving up the old block cannot disturb it. Length is
  // changed together with the handle because the readers below bound themselves by it.
  if (SubstitutionTable.Handle) GlobalFree(SubstitutionTable.Handle);
  SubstitutionTable.Handle = block;
  SubstitutionTable.Length = (uint16_t)length;
  return 1;
}

void SubstTableText(char* text, size_t capacity) {
  if (!capacity) return;
  // Set first, so that the early returns below leave an empty string.
  text[0] = 0;
  if (!SubstitutionTable.Handle || !SubstitutionTable.Length) return;
  const char* p = (const char*)MemLock(SubstitutionTable.Handle);
  if (!p) return;
  // Stops at the first NUL, at Length or at the block's real size, whichever comes first.
  // SubstFileSave goes by Length instead and also writes what follows a NUL.
  size_t n = strnlen(p, std::min<size_t>(SubstitutionTable.Length, GlobalSize(SubstitutionTable.Handle)));
  // Longer text is cut to fit: with capacity 10, nine characters and the NUL are stored.
  if (n >= capacity) n = capacity - 1;
  std::memcpy(text, p, n);
  text[n] = 0;
  GlobalUnlock(SubstitutionTable.Handle);
}

int32_t SubstFileLoad(HANDLE file) {
  if (file == INVALID_HANDLE_VALUE || !file) return -1;
  LARGE_INTEGER size = {};
  int32_t result = -1;
  if (GetFileSizeEx(file, &size) && size.QuadPart <= SubstFileMaxBytes) {
    std::string text((size_t)size.QuadPart, '\0');
    DWORD read = 0;
    // An empty file skips the read and becomes a table of length 0, with result 0 rather than -1.
    // A read that delivers fewer bytes than the size counts as a failure.
    if (text.empty() || (ReadFile(file, &text[0], (DWORD)text.size(), &read, nullptr) && read == text.size())) {
      if (SubstTableSet(text.data(), text.size())) result = (int32_t)text.size();
    }
  }
  CloseHandle(file);
  return result;
}

int SubstFileSave(const char* directory, char* name) {
  if (FileOverwriteQuery(directory, name, 1) == 0) return 0;
  // An empty directory becomes ".", which also keeps back() below from being called on an empty
  // string.
  std::string folder = directory[0] ? directory : ".";
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  const std::string target = folder + name;
  char temporary[MAX_PATH] = "";
  HFILE file = TemporaryCreate(target.c_str(), temporary);
  if (file == HFILE_ERROR) {
    FileError(name);
    return 0;
  }
  bool ok = true;
  // Without a table the length is 0 and an empty file is saved.
  size_t length = SubstitutionTable.Handle ? SubstitutionTable.Length : 0;
  if (length) {
    const char* p = (const char*)MemLock(SubstitutionTable.Handle);
    if (length > GlobalSize(SubstitutionTable.Handle)) length = GlobalSize(SubstitutionTable.Handle);
    ok = p && _lwrite(file, p, (UINT)length) == (UINT)length;
    if (p) GlobalUnlock(SubstitutionTable.Handle);
  }
  // Called even after a failed write, since it takes over the open file and is told the outcome;
  // the trailing ok keeps the earlier failure whatever it answers.
  ok = TemporaryFinish(file, temporary, target.c_str(), ok) == 0 && ok;
  if (!ok) {
    DeleteFileA(temporary);
    FileError(name);
  }
  return ok ? 1 : 0;
}
