// The drawing writer: the whole drawing (or its selected part) as a version-6 stream to a file,
// the memory block of the clipboard and OLE data, or a snapshot slot. Files are written to a
// temporary file beside the target, which replaces the target only after every write and the
// close succeeded, so a failed save never costs the drawing that was on disk.
#include "files/drawing_file.h"
#include "files/file_targets.h"
#include "files/document_state.h"
#include "files/drawing_layout.h"
#include "files/drawing_stream.h"
#include "files/file_names.h"
#include "files/file_targets.h"
#include "files/progress.h"
#include "core/memory.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/record_finite.h"
#include "files/settings_format.h"
#include "files/snapshots.h"
#include "render/atoms_aromatic.h"
#include "render/font_table.h"
#include "core/app_state.h"
#include "core/cursors.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/seams.h"
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <vector>

static uint32_t SystemClock() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER t;
  t.LowPart = now.dwLowDateTime;
  t.HighPart = now.dwHighDateTime;
  // FILETIME counts 100 ns steps from 1601; 11644473600 seconds lie between 1601 and 1970.
  return (uint32_t)(t.QuadPart / 10000000ULL - 11644473600ULL);
}

uint32_t (*DrawingClock)() = SystemClock;
int (*DrawingFileWriteFilter)(int requested) = nullptr;

namespace {

bool IsFileTarget(int target) { return target == StreamFileChosen || target == StreamFileKnown; }

// The byte sink of one writing pass. File output is gathered into large writes; every write is
// checked, and the first short one ends the pass.
struct Output {
  HFILE File = HFILE_ERROR;
  int Target = 0;
  int Write = 0;
  uint32_t* Size = nullptr;
  bool Failed = false;
  bool Buffered = false;
  enum { BufferBytes = 32768 };
  uint8_t Buffer[BufferBytes];
  int Fill = 0;

  bool Direct(const void* data, int n) {
    int allowed = n;
    if (Buffered && Write && DrawingFileWriteFilter) allowed = DrawingFileWriteFilter(n);
    if (allowed < 0) allowed = 0;
    if (allowed > n) allowed = n;
    int done = StreamWrite(File, data, allowed, Target, Write, Size);
    if (allowed < n) *Size += (uint32_t)(n - allowed);
    if (done != n) Failed = true;
    return !Failed;
  }
  bool Flush() {
    if (!Fill || Failed) return !Failed;
    int n = Fill;
    Fill = 0;
    return Direct(Buffer, n);
  }
  bool Put(const void* data, int n) {
    if (Failed) return false;
    if (!Buffered) return Direct(data, n);
    const uint8_t* p = (const uint8_t*)data;
    while (n > 0) {
      int room = BufferBytes - Fill;
      int take = n < room ? n : room;
      memcpy(Buffer + Fill, p, take);
      Fill += take;
      p += take;
      n -= take;
      if (Fill == BufferBytes && !Flush()) return false;
    }
    return true;
  }
  bool U16(uint32_t v) {
    uint8_t b[2] = {(uint8_t)v, (uint8_t)(v >> 8)};
    return Put(b, 2);
  }
  bool U32(uint32_t v) {
    uint8_t b[4] = {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
    return Put(b, 4);
  }
};

// The file type of a record: plain bonds (type 0) have a short form of their own.
int FileTypeOf(const ObjectRecord& r) {
  if (r.Type == ObjBond && r.Bond.BondType == BondSingle) return ObjPlainBond;
  return r.Type;
}

// Where the label of a text or atom record lies in the used TextBuffer: its first byte and the
// end of its string (the zero byte, or the used size when the string runs to it). An offset
// outside the used text names the empty string that closes the last label.
struct LabelPlace {
  uint32_t Start, End;
};
const char* UsedText() { return TextBuffer.Text ? TextBuffer.Text : ""; }
uint32_t UsedSize() { return TextBuffer.Text ? TextBuffer.Used : 0; }
LabelPlace PlaceOf(const ObjectRecord& r) {
  const char* text = UsedText();
  const uint32_t used = UsedSize();
  uint32_t start = r.Text.LabelOffset;
  if (start >= used) start = used && !text[used - 1] ? used - 1 : used;
  return {start, start + (uint32_t)strnlen(text + start, used - start)};
}

// An atom that is written: a live atom record (selected, when only selected objects go out).
bool AtomWritten(uint32_t index, bool only_selected) {
  if (index == 0 || index > ObjectBuffer.Count) return false;
  const ObjectRecord& a = Rec((int)index);
  return a.Type == ObjAtom && a.DeletionGeneration == 0 && (!only_selected || (a.ObjectFlags & FlagSelected));
}

// Whether record r goes into the stream. Bonds and aromatic circles go only with all their atoms,
// so that every ordinal they carry names a written atom.
bool ObjectWritten(const ObjectRecord& r, bool only_selected) {
  if (!IsLive(r) || r.Type == ObjFileObject || !PayloadLayoutOf(FileTypeOf(r))) return false;
  if (only_selected && !(r.ObjectFlags & FlagSelected)) return false;
  if (r.Type == ObjBond) return AtomWritten(r.Bond.Atom1, only_selected) && AtomWritten(r.Bond.Atom2, only_selected);
  if (r.Type == ObjAromaticCircle)
    for (int j = 0; j < 7 && r.Aromatic.RingAtoms[j]; ++j)
      if (!AtomWritten(r.Aromatic.RingAtoms[j], only_selected)) return false;
  return true;
}

// Records that no payload form can carry (the temporary reference marker) are left out.
bool HasNoFileForm(const ObjectRecord& r) {
  return IsLive(r) && (r.Type == ObjFileObject || !PayloadLayoutOf(FileTypeOf(r)));
}

uint16_t OrdinalOf(uint16_t atom) { return Rec(atom).Atom.AtomScratch; }

bool PayloadPut(Output& out, const ObjectRecord& r, uint16_t label_offset) {
  const PayloadLayout* layout = PayloadLayoutOf(FileTypeOf(r));
  uint8_t bytes[PayloadMaxBytes];
  int at = 0;
  const uint8_t* record = (const uint8_t*)&r;
  uint32_t head = r.BezierArrow.ArrowHeadWord;
  for (int i = 0; i < layout->FieldCount; ++i) {
    const PayloadField& f = layout->Fields[i];
    uint8_t* to = bytes + at;
    switch (f.Kind) {
      case FieldPlain:
      case FieldFace:
        memcpy(to, record + f.RecordOffset, f.Bytes);
        break;
      case FieldLabel:
        to[0] = (uint8_t)label_offset;
        to[1] = (uint8_t)(label_offset >> 8);
        break;
      case FieldAtom: {
        uint16_t atom;
        memcpy(&atom, record + f.RecordOffset, 2);
        uint16_t ordinal = OrdinalOf(atom);
        memcpy(to, &ordinal, 2);
        break;
      }
      case FieldRing: {
        bool ended = false;
        for (int j = 0; j < 7; ++j) {
          uint16_t atom = r.Aromatic.RingAtoms[j];
          if (!atom) ended = true;
          uint16_t ordinal = ended ? 0 : OrdinalOf(atom);
          memcpy(to + 2 * j, &ordinal, 2);
        }
        break;
      }
      case FieldHeadType:
        to[0] = (uint8_t)(head >> 28);
        break;
      case FieldHeadWidth: {
        float width = (float)((head >> 14) & 0x3FFF) * 0.01f;
        memcpy(to, &width, 4);
        break;
      }
      case FieldHeadLength: {
        float length = (float)(head & 0x3FFF) * 0.01f;
        memcpy(to, &length, 4);
        break;
      }
    }
    at += f.Bytes;
  }
  return out.Put(bytes, at);
}

// "/c/": the saved comment, refreshed from the current one, with its zero byte; no bytes at all
// when its block cannot be locked.
bool CommentPut(Output& out) {
  CommentSave();
  out.Put("/c/", 3);
  const char* text = SavedComment ? (const char*)MemLock(SavedComment) : nullptr;
  if (!text) return out.U16(0);
  size_t n = strnlen(text, GlobalSize(SavedComment));
  if (n > 0xFFFE) n = 0xFFFE;
  bool ok = out.U16((uint32_t)n + 1) && out.Put(text, (int)n) && out.Put("", 1);
  GlobalUnlock(SavedComment);
  return ok;
}

bool FacesPut(Output& out) {
  int count = FontCount < 0 ? 0 : (FontCount > FontTableLimit ? FontTableLimit : FontCount);
  if (!out.Put("/f/", 3) || !out.U16((uint32_t)count)) return false;
  for (int i = 0; i < count; ++i) {
    FontFaceRecord face;
    if (!FontTableGet(i, &face)) return false;
    // The name is written with zeros behind it, whatever the table entry kept after its end.
    size_t length = strnlen(face.FaceName, sizeof face.FaceName);
    memset(face.FaceName + length, 0, sizeof face.FaceName - length);
    if (!out.Put(&face, sizeof face)) return false;
  }
  return true;
}

// The four sets travel through their file copies: current set into the copy, the copy out.
bool SetsPut(Output& out) {
  ParameterShadows.FontParameters = FontParameters;
  ParameterShadows.BondParameters = BondParameters;
  ParameterShadows.GraphicParameters = GraphicParameters;
  ParameterShadows.PrintParameters = PrintParameters;
  struct { const char* Tag; const void* Set; uint16_t Bytes; } sets[] = {
      {"/F/", &ParameterShadows.FontParameters, sizeof(FontParameterSet)},
      {"/B/", &ParameterShadows.BondParameters, sizeof(BondParameterSet)},
      {"/G/", &ParameterShadows.GraphicParameters, sizeof(GraphicParameterSet)},
      {"/D/", &ParameterShadows.PrintParameters, sizeof(PrintParameterSet)},
  };
  for (auto& s : sets)
    if (!out.Put(s.Tag, 3) || !out.U16(s.Bytes) || !out.Put(s.Set, s.Bytes)) return false;
  return true;
}

// The file offset of each written text's and atom's label, by record index, from the label pass
// for the object pass.
std::vector<uint16_t> LabelFileOffsets;

// "/t/": the labels of the written texts and atoms; each written atom keeps its ordinal in its
// scratch word for the bonds and circles of the object pass. Every string of the TextBuffer that
// written records name goes out once, in the order of the first record that names it, and each
// record points into it: records that share a string (the labels that did not fit the full
// buffer share one empty string) share it in the file too, so the labels never take more bytes
// than the used text, and every drawing held fits the 16-bit length. A drawing whose strings are
// all its own is written label by label in object order, as always.
bool LabelsPut(Output& out, bool only_selected, uint32_t* written) {
  enum : uint32_t { Unwritten = 0xFFFFFFFFu };
  const int count = ObjectBuffer.Count;
  const uint32_t used = UsedSize();
  // By the end of a string: the earliest start any written record names in it, and where the
  // string goes in the file.
  static std::vector<uint32_t> first, placed;
  first.assign(used + 1, Unwritten);
  placed.assign(used + 1, Unwritten);
  LabelFileOffsets.assign((size_t)count + 1, 0);
  for (int i = 1; i <= count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsLabelled(r) || !ObjectWritten(r, only_selected)) continue;
    const LabelPlace p = PlaceOf(r);
    first[p.End] = std::min(first[p.End], p.Start);
  }
  uint32_t total = 0;
  for (uint32_t end = 0; end <= used; ++end)
    if (first[end] != Unwritten) total += end - first[end] + 1;
  // The strings do not overlap, so this holds whenever the used text ends with its zero byte.
  if (total > 0xFFFF) return false;
  if (!out.Put("/t/", 3) || !out.U16(total)) return false;
  uint32_t ordinal = 0, at = 0;
  for (int i = 1; i <= count; ++i) {
    ObjectRecord& r = RecWrite(i);
    if (!ObjectWritten(r, only_selected)) continue;
    ++ordinal;
    if (r.Type == ObjAtom) r.Atom.AtomScratch = (uint16_t)ordinal;
    if (!IsLabelled(r)) continue;
    const LabelPlace p = PlaceOf(r);
    const uint32_t from = first[p.End];
    if (placed[p.End] == Unwritten) {
      placed[p.End] = at;
      if (!out.Put(UsedText() + from, (int)(p.End - from)) || !out.Put("", 1)) return false;
      at += p.End - from + 1;
    }
    LabelFileOffsets[(size_t)i] = (uint16_t)(placed[p.End] + (p.Start - from));
  }
  *written = ordinal;
  return true;
}

bool ObjectsPut(Output& out, bool only_selected, uint32_t written, bool keep_selection, bool progress) {
  if (!out.Put("/g/", 3) || !out.U16(written)) return false;
  if (progress) ProgressStep(0);
  const int count = ObjectBuffer.Count;
  for (int i = 1; i <= count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!ObjectWritten(r, only_selected)) continue;
    if (progress) ProgressStep(1);
    uint8_t header[ObjectHeaderBytes];
    header[0] = (uint8_t)FileTypeOf(r);
    if (keep_selection && (r.ObjectFlags & FlagSelected)) header[0] |= FileTypeSelectedBit;
    header[1] = r.Color;
    memcpy(header + 2, &r.WidthWord, 2);
    header[4] = r.ForegroundLevel;
    header[5] = r.Group;
    if (!out.Put(header, sizeof header) || !PayloadPut(out, r, LabelFileOffsets[(size_t)i])) return false;
  }
  return true;
}

// What the reader would take back: every written record lies within the reach of a drawing (a
// file that holds any other would not open again). Otherwise the refusal is told with the bounds
// of the reach, whatever was told before, and false. The sets are written as the program holds
// them: every command, dialog and driver that writes one keeps it to what the reader takes.
bool DrawingReadable(bool only_selected) {
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (ObjectWritten(r, only_selected) && !RecordFinite(r)) {
      CoordinatesRefusalRearm();
      CoordinatesRefused();
      return false;
    }
  }
  return true;
}

// An aromatic circle follows its ring atoms whenever it is drawn. A step that moves the atoms
// moves the circle with them, to within the rounding of the move; the next drawing of it fits it
// to the atoms again. What is written is the circle as a drawing of it shows, whether or not it
// was drawn since: a file, a copy or an undo point of the same drawing holds the same bytes, and
// Rückgängig brings back what was written before.
void CirclesFitted() {
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (r.Type == ObjAromaticCircle && !r.DeletionGeneration) UpdateAromaticCircle(i);
  }
}

bool StreamPut(Output& out, int target, bool only_selected, bool to_file) {
  static const uint8_t magic[5] = {'#', '!', '6', 'x', 0};
  uint32_t written = 0;
  if (!out.Put(magic, 5) || !CommentPut(out)) return false;
  if (!out.Put("/T/", 3) || !out.U32(DrawingClock())) return false;
  if (!FacesPut(out) || !SetsPut(out)) return false;
  if (!LabelsPut(out, only_selected, &written)) return false;
  bool keep_selection = target == StreamUndo || target == StreamKept;
  if (!ObjectsPut(out, only_selected, written, keep_selection, to_file)) return false;
  if (to_file) {
    ProgressStep(2);
    if (BetaTestMode) BusyLetterShow(-7);
  }
  return out.Put("/e/", 3) && out.Flush();
}

}  // namespace

int FDrawingWrite(int target, uint16_t only_selected, uint16_t write, uint32_t* size) {
  Trace("->-> FDrawingWrite");
  *size = 0;
  if (!IsFileTarget(target) && target != StreamUndo && target != StreamMemory && target != StreamLibrary &&
      target != StreamKept)
    return 0;
  const bool to_file = IsFileTarget(target) && write;
  CirclesFitted();
  char path[2 * MAX_PATH] = "", temporary[MAX_PATH] = "";
  HFILE file = HFILE_ERROR;
  if (to_file && !DrawingReadable(only_selected != 0)) {
    // Written, it would be a drawing that does not open again: the file on disk stays as it is.
    FileSelection.SelectedOnly = 0;
    return 0;
  }
  if (to_file) {
    if (target == StreamFileChosen && FileOverwriteQuery(FileSelection.Directory, FileSelection.FileName, 1) == 0)
      return 0;
    TargetPath(path, sizeof path);
    file = TemporaryCreate(path, temporary);   // refuses a read-only drawing
    if (file == HFILE_ERROR) {
      OpenErrorShow(path);
      FileSelection.SelectedOnly = 0;
      return 0;
    }
    if (BetaTestMode) BusyLetterShow(7);
  }
  HCURSOR previous = CursorSwitch(WaitCursor);

  static Output out;   // 32 KB of gathering buffer: kept off the stack
  out = Output{};
  out.File = file;
  out.Target = target;
  out.Write = write;
  out.Size = size;
  out.Buffered = to_file;

  bool written = StreamPut(out, target, only_selected != 0, to_file);
  bool marker_left_out = false;
  for (int i = 1; write && i <= ObjectBuffer.Count && !marker_left_out; ++i) marker_left_out = HasNoFileForm(Rec(i));
  if (marker_left_out) MsgBoxId(ShellWindows.Canvas, TitleStringId, MsgUnknownGraphicObject);

  bool ok = written;
  if (to_file) {
    const int finished = TemporaryFinish(file, temporary, path, ok);
    if (finished == 1) ok = false;
    if (!ok) {
      WriteErrorShow(path);
    } else if (finished == 2) {
      // The target cannot be replaced (locked by another program): it stays as it was.
      ok = false;
      OpenErrorShow(path);
    }
    if (!ok) DeleteFileA(temporary);
  }
  CursorSwitch(previous);
  CursorSwitch(nullptr);
  FileSelection.SelectedOnly = 0;
  // Only a drawing on disk is saved: copies to the clipboard, OLE data and snapshots leave the
  // document changed. Embedded and linked drawings are kept by the container, which the OLE
  // commands tell themselves.
  if (ok && to_file && !AppState.Embedded) FDirtySet(0);
  Trace("<-<- FDrawingWrite");
  return ok ? 1 : 0;
}
