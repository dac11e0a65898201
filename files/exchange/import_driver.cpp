// The import driver, its source and the line reader.
#include "files/exchange/import_driver.h"
#include "files/exchange/clipboard.h"
#include <cstdio>
#include <cstring>
#include <emmintrin.h>
#include "core/app_state.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "files/comment_preview.h"
#include "files/document_state.h"
#include "files/exchange/exchange_formats.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/hpgl_reader.h"
#include "files/exchange/text_start.h"
#include "files/progress.h"
#include "model/object_buffer.h"
#include "model/record_finite.h"
#include "model/record_init.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/prompt_ids.h"

ImportExportParameterSet ExchangeParameters = {};

namespace {

enum { SourceBlock = ImportSourceBlock };

// The source: a file read in blocks, or a block of memory (the clipboard text).
struct SourceState {
  HFILE File = HFILE_ERROR;
  const char* Memory = nullptr;   // start of the text, null for a file
  size_t MemorySize = 0;
  size_t Position = 0;            // next character, from the start of the source
  char Block[SourceBlock];
  size_t BlockStart = 0;          // source position of Block[0]
  size_t BlockLength = 0;
  bool FileEnded = false;
  // Where the file's own pointer stands after the last read, -1 when not known: a block that
  // follows the one before needs no seek.
  long FilePointer = -1;
  bool Failed = false;            // a read or seek of the file failed: the source ended there
};
SourceState Source;

HWND Owner() { return GetFocus(); }

void ResultReport(int r) {
  char text[160];
  switch (r) {
    case ExchangeOk:
    case ExchangeAborted:
    case ExchangeFull:   // the object buffer has said so, once
      break;
    // A source that was read whole but ended before the reader had what it needed is no file of
    // the format; the access error is for a file that could not be read.
    case ExchangeEnded:
    case ExchangeFormatError: MsgBoxId(Owner(), TitleStringId, MsgExternalFormatError); break;
    case ExchangeSkipped: MsgBoxId(Owner(), TitleStringId, MsgHpglCommandsSkipped); break;
    default:
      if (!StringLoad(MsgFilterError, text)) text[0] = 0;
      snprintf(text + strlen(text), sizeof text - strlen(text), " %d", r);
      MsgBoxText(Owner(), TitleStringId, text);
      break;
  }
}

}  // namespace

const char* ImportFormatName(int row) {
  const ExchangeFormat* format = ExchangeListFormat(ImportList, row);
  return format ? format->Name : nullptr;
}

int ImportRowForExtension(const char* ext) {
  if (!ext) return -1;
  for (int row = 0; const ExchangeFormat* format = ExchangeListFormat(ImportList, row); ++row)
    if (lstrcmpiA(format->Extension, ext) == 0) return row;
  return -1;
}

void ImportSourceMemory(const char* data, size_t size) {
  Source.Failed = false;
  Source.File = HFILE_ERROR;
  Source.Memory = data;
  Source.MemorySize = data ? size : 0;
  Source.Position = 0;
}

void ImportSourceFileSet(HFILE file) {
  Source.Memory = nullptr;
  Source.MemorySize = 0;
  Source.File = file;
  Source.Position = 0;
  Source.BlockStart = 0;
  Source.BlockLength = 0;
  Source.FileEnded = false;
  Source.FilePointer = -1;
  Source.Failed = false;
}

HFILE ImportSourceFile() { return Source.File; }

UINT(WINAPI* ImportFileRead)(HFILE file, LPVOID buffer, UINT size) = _lread;

bool ImportSourceFailed() { return Source.Failed; }

size_t ImportSourcePosition() { return Source.Position; }

void ImportSourcePositionSet(size_t position) { Source.Position = position; }

const char* ImportSourceSpan(size_t from, size_t to) {
  const SourceState& s = Source;
  if (s.Memory) return from <= to && to <= s.MemorySize ? s.Memory + from : nullptr;
  if (s.File != HFILE_ERROR && from >= s.BlockStart && from <= to && to <= s.BlockStart + s.BlockLength)
    return s.Block + (from - s.BlockStart);
  return nullptr;
}

int ImportColumnLineRead(char* line, bool* tab) {
  const int r = ImportTokenRead(line);
  *tab = r == 0 && ImportTokenTabbed();
  return r;
}

void ImportSourceClose() {
  Source.Memory = nullptr;
  Source.MemorySize = 0;
  Source.File = HFILE_ERROR;
  Source.Position = 0;
  Source.BlockLength = 0;
}

bool AbortCheckDue = true;
// The key's own state costs nothing to read; a look into the message queue for a key pressed and
// released in between is a call into the window server, made at most every QueueLookGap ms (the
// key message stays queued for the next look). Back-to-back imports of many small molecules
// would otherwise spend more time looking than reading.
enum { QueueLookGap = 50 };
DWORD LastQueueLook = 0;
bool QueueLooked = false;

void ExchangeAbortCheckNext() { AbortCheckDue = true; }

int ExchangeStepAborted() {
  // Mostly a step that neither shows its count (every hundredth does) nor looks for the key.
  if (!AbortCheckDue && Progress.Steps < 99) {
    ++Progress.Total;
    ++Progress.Steps;
    return 0;
  }
  ProgressStep(1);
  if (!AbortCheckDue && Progress.Steps != 0) return 0;
  AbortCheckDue = false;
  if (KeyStateAsync('S') & 0x8000) return 1;
  const DWORD now = ClockTicks();
  if (QueueLooked && now - LastQueueLook < (DWORD)QueueLookGap) return 0;
  QueueLooked = true;
  LastQueueLook = now;
  return FUserAbort();
}

int ImportCharGet(char* c) {
  SourceState& s = Source;
  if (s.Memory) {
    if (s.Position >= s.MemorySize || s.Memory[s.Position] == 0) return -1;
    *c = s.Memory[s.Position++];
    return 0;
  }
  if (s.File == HFILE_ERROR) return -1;
  if (s.Position < s.BlockStart || s.Position >= s.BlockStart + s.BlockLength) {
    if (s.Position == s.BlockStart + s.BlockLength && s.FileEnded) return -1;
    if (s.FilePointer != (long)s.Position) {
      s.FilePointer = -1;
      if (_llseek(s.File, (LONG)s.Position, FILE_BEGIN) != (LONG)s.Position) {
        s.Failed = true;
        return -1;
      }
    }
    UINT n = ImportFileRead(s.File, s.Block, SourceBlock);
    if (n == (UINT)HFILE_ERROR) {
      s.Failed = true;
      n = 0;
    }
    s.FilePointer = n ? (long)(s.Position + n) : -1;
    s.BlockStart = s.Position;
    s.BlockLength = n;
    s.FileEnded = n < SourceBlock;
    if (n == 0) return -1;
  }
  *c = s.Block[s.Position - s.BlockStart];
  ++s.Position;
  return 0;
}

int ImportSeek(int n) {
  switch (n) {
    case 0: return 0;
    case 1: ++Source.Position; return 0;
    case -1:
      if (Source.Position) --Source.Position;
      return 0;
    case -2:
      Source.Position = 0;
      // A block that holds the start serves it again without positioning the file.
      if (Source.Memory || Source.File == HFILE_ERROR || (Source.BlockStart == 0 && Source.BlockLength)) return 0;
      Source.FilePointer = -1;
      if (_llseek(Source.File, 0, FILE_BEGIN) != 0) {
        Source.Failed = true;
        return 1;
      }
      Source.FilePointer = 0;
      return 0;
    default:
      return -2;
  }
}

// The length of the line ImportTokenRead gave last, whether a character of it was turned into
// another, and whether one of them was a tab.
size_t TokenLength = 0;
bool TokenTurned = false, TokenTab = false;

size_t ImportTokenLength() { return TokenLength; }

bool ImportTokenAsRead() { return !TokenTurned; }

bool ImportTokenTabbed() { return TokenTab; }

int ImportTokenRead(char* line) {
  SourceState& s = Source;
  int stored = 0;
  size_t count = 0;   // characters taken so far
  // Carriage returns, NULs and end marks read but not yet stored: the line's end when a line feed
  // or the source's end follows them, else bytes of the line; a carriage return among them ends
  // the line there when no line feed follows (returned: its place in the source).
  int pending = 0;
  size_t returned = SIZE_MAX;
  bool start = true;   // nothing of the line read yet
  line[0] = 0;
  TokenTurned = TokenTab = false;
  for (;;) {
    // The characters at hand: the rest of the memory block, or of the file's block.
    const char* run = nullptr;
    size_t n = 0;
    if (s.Memory) {
      if (s.Position < s.MemorySize) run = s.Memory + s.Position, n = s.MemorySize - s.Position;
    } else if (s.File != HFILE_ERROR && s.Position >= s.BlockStart && s.Position < s.BlockStart + s.BlockLength) {
      run = s.Block + (s.Position - s.BlockStart), n = s.BlockStart + s.BlockLength - s.Position;
    }
    if (!n) {
      // The end of the source, or the next block of the file to read.
      char c;
      if (ImportCharGet(&c) != 0) {
        TokenLength = (size_t)stored;
        return count ? 0 : -1;
      }
      --s.Position;
      continue;
    }
    if (start) {
      start = false;
      if (TextStartByte((unsigned char)run[0]) && TextStartPass()) continue;
    }
    // A line longer than the buffer keeps its first 253 characters; the rest is passed over.
    // Printable characters are the rule and take one test; the others end the line or the text,
    // become a blank (a tab) or are held back (what may be part of the line's end). Any other
    // control character is kept, and so is a NUL or end mark within the line (a NUL as 0x01,
    // which ends no text), so that a field it falls into is read as damaged and two digits around
    // it are not read as one number.
    size_t k = 0;
    // Sixteen characters at a time while the line has room for them: those before the first byte
    // below 32 or 127 among them are taken at once, and that byte goes to the loops below (the
    // bytes stored past it are written over or lie past the line's end).
    while (!pending && k + 16 <= n && stored + 16 <= 253) {
      const __m128i w = _mm_loadu_si128((const __m128i*)(run + k));
      const __m128i low = _mm_cmplt_epi8(_mm_xor_si128(w, _mm_set1_epi8((char)0x80)), _mm_set1_epi8((char)(32 ^ 0x80)));
      const unsigned other = (unsigned)_mm_movemask_epi8(_mm_or_si128(low, _mm_cmpeq_epi8(w, _mm_set1_epi8(127))));
      _mm_storeu_si128((__m128i*)(line + stored), w);
      const unsigned taken = other ? (unsigned)__builtin_ctz(other) : 16u;
      stored += (int)taken;
      k += taken;
      if (other) break;
    }
    // Four printable characters at a time while the line has room for them: a byte below 32 or
    // 127 among them sends them one by one.
    while (!pending && k + 4 <= n && stored + 4 <= 253) {
      uint32_t w;
      memcpy(&w, run + k, 4);
      const uint32_t low = (w - 0x20202020u) & ~w & 0x80808080u;
      const uint32_t del = w ^ 0x7F7F7F7Fu;
      if (low | ((del - 0x01010101u) & ~del & 0x80808080u)) break;
      memcpy(line + stored, &w, 4);
      stored += 4;
      k += 4;
    }
    for (; k < n; ++k) {
      const unsigned char u = (unsigned char)run[k];
      const TextByteKind kind = TextByteOf(u);
      if (kind == TextByteLine && returned != SIZE_MAX) {
        // A carriage return without a line feed after it ended the line.
        s.Position = returned + 1;
        line[stored] = 0;
        TokenLength = (size_t)stored;
        return 0;
      }
      if (kind == TextByteLine) {
        TokenTab = TokenTab || u == '\t';
        TokenTurned = TokenTurned || pending || TokenTab;
        for (; pending; --pending)   // what was held back stands within the line
          if (stored < 253) line[stored++] = '\x01';
        if (stored < 253) line[stored++] = u == '\t' ? ' ' : (char)u;
        continue;
      }
      if (kind == TextByteFeed) {
        s.Position += k + 1;
        line[stored] = 0;
        TokenLength = (size_t)stored;
        return 0;
      }
      if (u == 0 && s.Memory) {   // a NUL ends a text in memory
        s.Position += k;
        line[stored] = 0;
        TokenLength = (size_t)stored;
        return count + k ? 0 : -1;
      }
      if (kind == TextByteReturn && returned == SIZE_MAX) returned = s.Position + k;
      ++pending;
    }
    count += n;
    s.Position += n;
    line[stored] = 0;
  }
}

int CommentCharAppend(char c) {
  if (CommentBuffer.Length >= 255) return 0;
  if (!CommentBuffer.Handle) return 1;
  HGLOBAL grown = GlobalReAlloc(CommentBuffer.Handle, CommentBuffer.Length + 256, GMEM_MOVEABLE | GMEM_ZEROINIT);
  if (!grown) return 1;
  CommentBuffer.Handle = grown;
  char* text = (char*)GlobalLock(grown);
  if (!text) return 1;
  text[CommentBuffer.Length++] = c;
  GlobalUnlock(grown);
  return 0;
}

int ImportByFormat(const ImportExportParameterSet* parameters, const ParameterSetRefs* refs) {
  ExchangeParameters = *parameters;
  ExchangeRefs = *refs;
  ProgressStep(0);
  InfoLineMessage(PromptReadingObjects);
  int r = ExchangeOk;
  if (!PImportAtomsAlloc(0) || !PImportBondsAlloc(0)) r = ExchangeNoMemory;
  ExchangeState.AtomCount = ExchangeState.BondCount = 0;
  ExchangeState.ObjectCount = 0;
  if (r == ExchangeOk) {
    ImportSeek(-2);
    const ExchangeFormat* format = ExchangeFormatNamed(ExchangeState.FormatName);
    r = format && format->Reader ? format->Reader() : ExchangeNoFormat;
  }
  PImportAtomsAlloc(-1);
  PImportBondsAlloc(-1);
  ExchangeState.AtomCount = ExchangeState.BondCount = 0;
  return r;
}

int ImportRun(const char* format_name) {
  if (FormatNameSet(format_name) != 0) return 0;
  ExchangeAbortCheckNext();
  HGLOBAL clip = nullptr;
  const char* clip_text = nullptr;
  const bool from_clipboard = FileSelection.ClipboardImport != 0;
  bool run = true;
  bool imported = false;
  if (!from_clipboard) {
    HFILE file = _lopen(FileSelection.FullPath, OF_READ);
    if (file == HFILE_ERROR) {
      MsgBoxId(Owner(), TitleStringId, MsgExternalAccessFailed);
      return 0;
    }
    ImportSourceFileSet(file);
  } else {
    if (!ClipboardApi.Open(AppState.MainWindow)) {
      MsgBoxId(Owner(), TitleStringId, MsgClipboardOpenFailed);
      return 0;
    }
    clip = GetClipboardData(CF_TEXT);
    if (!clip) {
      MsgBoxId(Owner(), TitleStringId, MsgExternalAccessFailed);
      run = false;
    } else if (!(clip_text = (const char*)GlobalLock(clip))) {
      MsgBoxId(Owner(), TitleStringId, MsgGraphicMemory);
      run = false;
    } else {
      ImportSourceMemory(clip_text, GlobalSize(clip));
    }
  }
  if (run) {
    const FontParameterSet font = FontParameters;
    const BondParameterSet bond = BondParameters;
    const GraphicParameterSet graphic = GraphicParameters;
    const uint16_t tool = ToolState.CurrentTool;
    const int32_t bond_type = ToolState.CurrentBondType, arrow_style = ToolState.CurrentArrowStyle;
    const uint16_t count = ObjectBuffer.Count;
    const uint16_t text_used = TextBuffer.Used;
    const PlotterStateRecord plotter = PlotterState;
    ImportBase = count;
    ProgressStep(0);
    const ParameterSetRefs refs = {&FontParameters, &BondParameters, &GraphicParameters};
    int r = ImportByFormat(&ImportExportParameters, &refs);
    // Whatever the reader made of a file that could not be read whole, it is not the file.
    if (Source.Failed && r != ExchangeAborted) {
      MsgBoxId(Owner(), TitleStringId, MsgExternalAccessFailed);
      r = ExchangeEnded;
    } else {
      ResultReport(r);
    }
    // A reading stopped by the full object buffer keeps what it read, as one with skipped
    // commands does; one that stopped before its first object has imported nothing. Nor has a
    // reading that found nothing to make (an empty file, a text without one plot command): the
    // reader had no complaint, so the user is told here that the file held nothing to import.
    const bool added = ObjectBuffer.Count > count;
    if (r == ExchangeOk && !added) MsgBoxId(Owner(), TitleStringId, MsgExternalFormatError);
    imported = added && (r == ExchangeOk || r == ExchangeSkipped || r == ExchangeFull);
    if (imported && !RecordsInReach(count + 1)) {
      // What was read would reach beyond the drawing (a plot's or a description's places, or a
      // molecule scaled to mm): none of it is taken.
      CoordinatesRefusalRearm();
      CoordinatesRefused();
      imported = false;
    }
    if (!imported) {
      ObjectBuffer.Count = count;
      TextBuffer.Used = text_used;
      // Nor does a reading that brought nothing move the plotter's pen: the next plot starts
      // where the last one taken left it, not beyond the drawing.
      PlotterState = plotter;
    }
    // The foreign file's description becomes the comment only of a drawing the import replaces.
    if (!FileSelection.InsertIntoDrawing && FileKindFromText(CurrentFileKind) == KindExchange)
      FileCommentRead(Source.File);
    FontParameters = font;
    BondParameters = bond;
    GraphicParameters = graphic;
    ToolState.CurrentTool = tool;
    ToolState.CurrentBondType = bond_type;
    ToolState.CurrentArrowStyle = arrow_style;
    ToolState.ConstructionIndex = ToolState.ConstructionCheckpoint = (uint16_t)(ObjectBuffer.Count + 1);
    ObjectParamsSet((uint16_t)(ObjectBuffer.Count + 1), ParamsNewRecord);
  }
  if (!from_clipboard) {
    _lclose(Source.File);
    ImportSourceClose();
    return imported ? 1 : 0;
  }
  if (clip_text) GlobalUnlock(clip);
  ImportSourceClose();
  if (!ClipboardApi.Close()) {
    MsgBoxId(Owner(), TitleStringId, MsgClipboardCloseFailed);
    return 0;
  }
  if (!imported) return 0;
  if (!FileSelection.InsertIntoDrawing) FileSelection.FileTitle[0] = 0;
  return 1;
}
