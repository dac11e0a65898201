// The export driver, its target and the comment reader.
#include "files/exchange/export_driver.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "core/app_state.h"
#include "files/document_state.h"
#include "files/exchange/clipboard.h"
#include "files/exchange/exchange_formats.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/import_driver.h"
#include "files/exchange/line_fields.h"
#include "files/file_names.h"
#include "files/progress.h"
#include "files/file_targets.h"
#include "core/memory.h"
#include "model/object_buffer.h"
#include "core/message_ids.h"
#include "core/messages.h"

namespace {

// A molecule file of some hundred atoms fits the target's buffer whole: one write a file, one
// append to a string.
enum { TargetBlock = 65536 };
char TargetBuffer[TargetBlock];   // kept apart from the state, which is reset for every export

// The target: a file or a string written through TargetBuffer, or a clipboard block grown by
// halves.
struct TargetState {
  HFILE File = HFILE_ERROR;
  size_t Buffered = 0;
  HGLOBAL Clip = nullptr;
  size_t ClipLength = 0;
  size_t ClipCapacity = 0;
  std::string* Memory = nullptr;
  bool Failed = false;
};
TargetState Target;
size_t CommentPosition = 0;

HWND Owner() { return GetFocus(); }

// What TargetBuffer holds goes to the file or the string.
bool TargetFlush() {
  TargetState& t = Target;
  if (!t.Buffered) return !t.Failed;
  if (t.Memory) t.Memory->append(TargetBuffer, t.Buffered);
  else if (_lwrite(t.File, TargetBuffer, (UINT)t.Buffered) != (UINT)t.Buffered) t.Failed = true;
  t.Buffered = 0;
  return !t.Failed;
}

// Tells why the writer did not write its export whole, where nobody has said so yet: a stop asked
// for with the S key and a refusal the writer has explained say nothing more; a character that
// could not be written is told by the target.
void ExportNotWrittenTell(int r) {
  switch (r) {
    case ExchangeOk:
    case ExchangeAborted:
    case ExportRefused:
    case ExportWriteFailed: break;
    case ExchangeNoMemory: MsgBoxId(Owner(), TitleStringId, MsgOutOfMemory); break;
    default: {
      char text[StringLimit + 16];
      if (!StringLoad(MsgFilterError, text)) text[0] = 0;
      snprintf(text + strlen(text), sizeof text - strlen(text), " %d", r);
      MsgBoxText(Owner(), TitleStringId, text);
      break;
    }
  }
}

}  // namespace

// Every live object counts; an atom keeps its ordinal in its scratch number. Atoms that are not
// exported keep 0, which no delivered atom has, so that bonds to them are left out.
void ExportObjectsNumber() {
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type == ObjAtom) RecWrite(i).Atom.AtomScratch = 0;
  uint16_t n = 0;
  auto selected = [](int i) { return i >= 1 && i <= ObjectBuffer.Count && (Rec(i).ObjectFlags & FlagSelected); };
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    ObjectRecord& r = RecWrite(i);
    if (!IsLive(r)) continue;
    if (FileSelection.SelectedOnly) {
      if (!selected(i)) continue;
      if (r.Type == ObjBond && (!selected(r.Bond.Atom1) || !selected(r.Bond.Atom2))) continue;
    }
    ++n;
    if (r.Type == ObjAtom) r.Atom.AtomScratch = n;
  }
}

const char* ExportFormatName(int row) {
  const ExchangeFormat* format = ExchangeListFormat(ExportList, row);
  return format && format->Writer ? format->Name : nullptr;
}

void ExportTargetMemory(std::string* text) {
  Target = TargetState{};
  Target.Memory = text;
  CommentPosition = 0;
}

void ExportTargetClose() {
  if (Target.Memory) TargetFlush();
  Target = TargetState{};
}

int ExportCharPut(char c) {
  TargetState& t = Target;
  if (t.Failed) return 1;
  if (t.Memory || t.File != HFILE_ERROR) {
    if (t.Buffered == TargetBlock && !TargetFlush()) return 1;
    TargetBuffer[t.Buffered++] = c;
    return 0;
  }
  if (!t.Clip) {
    t.Failed = true;
    return 1;
  }
  if (t.ClipLength + 2 > t.ClipCapacity) {
    size_t grown = t.ClipCapacity * 2;
    if (grown < t.ClipLength + 2) grown = t.ClipLength + 2;
    if (grown < 256) grown = 256;
    HGLOBAL moved = MemReAlloc(t.Clip, grown, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!moved) {
      MsgBoxId(Owner(), TitleStringId, MsgClipboardWriteFailed);
      t.Failed = true;
      return 1;
    }
    t.Clip = moved;
    t.ClipCapacity = grown;
  }
  char* text = (char*)MemLock(t.Clip);
  if (!text) {
    MsgBoxId(Owner(), TitleStringId, MsgClipboardOpenFailed);
    t.Failed = true;
    return 1;
  }
  text[t.ClipLength++] = c;
  text[t.ClipLength] = 0;
  GlobalUnlock(t.Clip);
  return 0;
}

int ExportSeek(int n) {
  if (n == -2) ExportCursor = 0;
  return 0;
}

int CommentCharGet(char* c) {
  if (!CommentBuffer.Handle) return -1;
  const char* text = (const char*)GlobalLock(CommentBuffer.Handle);
  if (!text) return -1;
  const size_t size = GlobalSize(CommentBuffer.Handle);
  const char got = CommentPosition < size ? text[CommentPosition] : 0;
  GlobalUnlock(CommentBuffer.Handle);
  if (!got) return -1;
  *c = got;
  ++CommentPosition;
  return 0;
}

// n characters at once into a string or a file; a clipboard text takes them one at a time.
static int TextPut(const char* text, size_t n) {
  TargetState& t = Target;
  if (t.Failed) return 1;
  if (!t.Memory && t.File == HFILE_ERROR) {
    for (size_t k = 0; k < n; ++k)
      if (ExportCharPut(text[k])) return 1;
    return 0;
  }
  while (n) {
    if (t.Buffered == TargetBlock && !TargetFlush()) return 1;
    const size_t part = n < TargetBlock - t.Buffered ? n : TargetBlock - t.Buffered;
    TextCopy(TargetBuffer + t.Buffered, text, part);
    t.Buffered += part;
    text += part;
    n -= part;
  }
  return 0;
}

int ExportLineWrite(const char* text, size_t length) {
  TargetState& t = Target;
  // The line and its end fit the buffer of a file or a string: the common case, at once.
  if (!t.Failed && (t.Memory || t.File != HFILE_ERROR) && length + 2 <= TargetBlock - t.Buffered) {
    char* to = TargetBuffer + t.Buffered;
    TextCopy(to, text, length);
    to[length] = '\r';
    to[length + 1] = '\n';
    t.Buffered += length + 2;
    return 0;
  }
  return TextPut(text, length) || TextPut("\r\n", 2) ? 1 : 0;
}

int ExportTextWrite(const char* text, size_t length) { return TextPut(text, length); }

int ExportLineWrite(const char* text) { return ExportLineWrite(text, TextLength(text)); }

int CommentLineRead(char* line, int n) {
  int stored = 0;
  line[0] = 0;
  // The block is locked once for the line, not for each character.
  if (!CommentBuffer.Handle) return 0;
  const char* text = (const char*)GlobalLock(CommentBuffer.Handle);
  if (!text) return 0;
  const size_t size = GlobalSize(CommentBuffer.Handle);
  while (CommentPosition < size && text[CommentPosition]) {
    const char c = text[CommentPosition++];
    if (c == '\n') break;
    // The comment's lines end in CR LF; a CR inside a written line would end it for some readers.
    if (c == '\r') continue;
    if (stored >= n) break;
    line[stored++] = c;
  }
  line[stored] = 0;
  GlobalUnlock(CommentBuffer.Handle);
  return 0;
}

int ExportByFormat(const ImportExportParameterSet* parameters, const ParameterSetRefs* refs) {
  ExchangeParameters = *parameters;
  ExchangeRefs = *refs;
  ProgressStep(0);
  int r = ExchangeOk;
  if (!PImportAtomsAlloc(0) || !PImportBondsAlloc(0)) r = ExchangeNoMemory;
  ExchangeState.AtomCount = ExchangeState.BondCount = 0;
  ExchangeState.ObjectCount = 0;
  if (r == ExchangeOk) {
    const ExchangeFormat* format = ExchangeFormatNamed(ExchangeState.FormatName);
    r = format && format->Writer ? format->Writer() : ExchangeNoFormat;
  }
  PImportAtomsAlloc(-1);
  PImportBondsAlloc(-1);
  ExchangeState.AtomCount = ExchangeState.BondCount = 0;
  return r;
}

int ExportRun(const char* format_name) {
  if (FormatNameSet(format_name) != 0) return 0;
  ExchangeAbortCheckNext();
  const bool to_clipboard = FileSelection.ClipboardExport != 0;
  char path[2 * MAX_PATH] = "", temporary[MAX_PATH] = "";
  Target = TargetState{};
  bool replacing = false;
  if (!to_clipboard) {
    // A target that does not exist yet is made new and written itself: nothing is there to keep,
    // and making it tells that it was not there. One that exists is asked about and written
    // beside, to be replaced when the whole new file is written.
    TargetPath(path, sizeof path);
    bool exists = false;
    Target.File = TargetCreateNew(path, &exists);
    if (Target.File == HFILE_ERROR && exists) {
      // A folder of that name is not asked about; it cannot be replaced, which is then told.
      const DWORD attributes = GetFileAttributesA(path);
      const bool file = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
      if (file && FileOverwriteAsk(path) == 0) return 0;
      replacing = true;
      Target.File = TemporaryCreate(path, temporary);
    }
    if (Target.File == HFILE_ERROR) {
      OpenErrorShow(FileSelection.FileName);
      return 0;
    }
  } else {
    if (!ClipboardApi.Open(AppState.MainWindow)) {
      MsgBoxId(Owner(), TitleStringId, MsgClipboardOpenFailed);
      return 0;
    }
    Target.Clip = MemAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 1);
    if (!Target.Clip) {
      MsgBoxId(Owner(), TitleStringId, MsgClipboardWriteFailed);
      ClipboardApi.Close();
      return 0;
    }
    Target.ClipCapacity = 1;
  }
  const FontParameterSet font = FontParameters;
  const BondParameterSet bond = BondParameters;
  const GraphicParameterSet graphic = GraphicParameters;
  const ParameterSetRefs refs = {&FontParameters, &BondParameters, &GraphicParameters};
  ExportCursor = 0;
  CommentPosition = 0;
  ProgressStep(0);
  ExportObjectsNumber();
  int r = ExportByFormat(&ImportExportParameters, &refs);
  FontParameters = font;
  BondParameters = bond;
  GraphicParameters = graphic;
  if (!to_clipboard) {
    bool whole = r == ExchangeOk && TargetFlush();
    // The old file stays as it was unless the whole new one is written; a new target that was
    // not written whole is removed.
    const int finished = replacing ? TemporaryFinish(Target.File, temporary, path, whole)
                                   : TargetNewFinish(Target.File, path, whole);
    Target = TargetState{};
    if (finished == 1 && r == ExchangeOk) r = ExportWriteFailed;
    if (whole && finished == 2) {
      OpenErrorShow(path);
      r = ExportRefused;
    }
    if (!whole || finished != 0) {
      if (replacing) DeleteFileA(temporary);
      if (r == ExchangeOk || r == ExportWriteFailed) WriteErrorShow(path);
      else ExportNotWrittenTell(r);
      return 0;
    }
    return 1;
  }
  // An export to the clipboard that was not written whole leaves on it what it held.
  const bool whole = r == ExchangeOk && !Target.Failed;
  if (!whole) {
    if (!Target.Failed) ExportNotWrittenTell(r);   // a failure of the block has been shown
    GlobalFree(Target.Clip);
    Target = TargetState{};
    if (!ClipboardApi.Close()) MsgBoxId(Owner(), TitleStringId, MsgClipboardCloseFailed);
    return 0;
  }
  // The clipboard is emptied only now, when the whole text is there to put on it.
  bool handed = ClipboardApi.Empty() != 0;
  if (!handed) {
    MsgBoxId(Owner(), TitleStringId, MsgClipboardEmptyFailed);
  } else {
    // The block is cut to the text and its NUL and belongs to the clipboard from here on.
    HGLOBAL block = GlobalReAlloc(Target.Clip, Target.ClipLength + 1, GMEM_MOVEABLE);
    if (block) Target.Clip = block;
    handed = ClipboardApi.Set(CF_TEXT, Target.Clip) != nullptr;
    if (!handed) MsgBoxId(Owner(), TitleStringId, MsgClipboardWriteFailed);
  }
  if (!handed) GlobalFree(Target.Clip);
  Target = TargetState{};
  if (!ClipboardApi.Close()) {
    MsgBoxId(Owner(), TitleStringId, MsgClipboardCloseFailed);
    return 0;
  }
  // Only an export that was written whole counts as done: a refused or failed one leaves the
  // export's file name and the caption as they were.
  return handed ? 1 : 0;
}
