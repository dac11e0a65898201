// The drawing reader: a stream of version 5 or 6 (the older versions through their own reader)
// from a file, the memory block or a snapshot slot, appended after the objects and labels present. Every count and length taken from the stream is
// held against what is really there and against the buffers it fills: a stream that ends inside a
// section or names what it does not hold is refused (or, for references between objects,
// repaired) with a message, and nothing of a refused section becomes part of the drawing.
#include "files/drawing_file.h"
#include "core/app_state.h"
#include "files/comment_preview.h"
#include "files/document_state.h"
#include "files/drawing_input.h"
#include "files/drawing_layout.h"
#include "files/drawing_stream.h"
#include "files/file_names.h"
#include "files/progress.h"
#include "files/parameter_set_check.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/record_finite.h"
#include "render/font_table.h"
#include "core/cursors.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

uint32_t DrawingTimeStamp = 0;
uint16_t CommentLineCount = 0;

// ---- bytes -----------------------------------------------------------------------------------

static bool IsFileSource(int source) { return source == StreamFileChosen || source == StreamFileHandle; }
// The undo slot and the kept drawing: what the program itself wrote from the drawing in its window.
// Its records are taken back as they were written, whatever they hold.
static bool IsOwnSnapshot(int source) { return source == StreamUndo || source == StreamKept; }

int InputRead(DrawingInput& in, void* buffer, int n) {
  uint8_t* to = (uint8_t*)buffer;
  if (!in.Chunk) {
    int got = StreamRead(in.File, to, n, in.Source);
    return got < 0 ? 0 : got;
  }
  int done = 0;
  while (done < n) {
    if (in.ChunkAt == in.ChunkFill) {
      if (in.SourceEnded) break;
      int got = StreamRead(in.File, in.Chunk, DrawingInput::ChunkBytes, in.Source);
      in.ChunkAt = 0;
      in.ChunkFill = got < 0 ? 0 : got;
      if (in.ChunkFill < DrawingInput::ChunkBytes) in.SourceEnded = true;
      if (!in.ChunkFill) break;
    }
    int take = std::min(n - done, in.ChunkFill - in.ChunkAt);
    memcpy(to + done, in.Chunk + in.ChunkAt, take);
    in.ChunkAt += take;
    done += take;
  }
  return done;
}

bool InputExact(DrawingInput& in, void* buffer, int n) { return InputRead(in, buffer, n) == n; }

bool InputU16(DrawingInput& in, uint16_t* value) {
  uint8_t b[2];
  if (!InputExact(in, b, 2)) return false;
  *value = (uint16_t)(b[0] | b[1] << 8);
  return true;
}

bool InputSkip(DrawingInput& in, uint32_t n) {
  uint8_t scratch[512];
  while (n) {
    int take = (int)std::min<uint32_t>(n, sizeof scratch);
    if (!InputExact(in, scratch, take)) return false;
    n -= take;
  }
  return true;
}

// A stream that is cut short or names what it does not hold. A stream damaged in several places is
// told so once: the first damage found says why the read fails or drops an object.
int InputDamaged(DrawingInput& in, int message) {
  if (!in.DamageTold) MsgBoxId(ShellWindows.Canvas, TitleStringId, message);
  in.DamageTold = true;
  return 0;
}

// ---- comment, time, faces ----------------------------------------------------------------------

int CommentSectionRead(DrawingInput& in) {
  uint16_t n;
  if (!InputU16(in, &n)) return InputDamaged(in);
  std::vector<char> text(n + 1u, 0);
  if (!InputExact(in, text.data(), n)) return InputDamaged(in);
  // The header keeps 254 characters; the comment buffer of a file read gets the whole text.
  lstrcpynA(FileHeaderBlock.Comment, text.data(), sizeof FileHeaderBlock.Comment);
  if (IsFileSource(in.Source)) {
    CommentBufferSet(text.data());
    const char* c = text.data();
    CommentLineCount = *c ? (uint16_t)(std::count(c, c + strlen(c), '\n') + 1) : 0;
  }
  return 1;
}

int FaceSectionRead(DrawingInput& in) {
  uint16_t count;
  if (!InputU16(in, &count)) return InputDamaged(in);
  uint8_t map[256] = {};
  for (uint32_t i = 0; i < count; ++i) {
    FontFaceRecord face;
    if (!InputExact(in, &face, sizeof face)) return InputDamaged(in);
    // Object face numbers are bytes: faces past 255 can be named by nothing and are passed over.
    if (i >= 256) continue;
    face.FaceName[sizeof face.FaceName - 1] = 0;
    int index = FontTableFindOrAdd(&face);
    // A face the table cannot take falls back to the first face of the table.
    map[i] = (uint8_t)(index < 0 ? 0 : index);
  }
  memcpy(in.FaceMap, map, sizeof map);
  in.FaceCount = (uint16_t)std::min<uint32_t>(count, 256);
  return 1;
}

// ---- parameter sets ----------------------------------------------------------------------------

struct SetSection {
  char Letter;
  void* Shadow;
  void* Current;
  uint16_t Bytes;
  uint8_t ClearedGroup;   // change flag cleared on adoption; 0 none
  uint8_t GroupBit;       // the set's group, whose keyed reals are checked
};

static const SetSection* SetSectionOf(char letter) {
  static const SetSection sections[] = {
      {'F', &ParameterShadows.FontParameters, &FontParameters, sizeof(FontParameterSet), 0, ParamGroupFont},
      {'B', &ParameterShadows.BondParameters, &BondParameters, sizeof(BondParameterSet), ParamGroupGraphic,
       ParamGroupBond},
      {'G', &ParameterShadows.GraphicParameters, &GraphicParameters, sizeof(GraphicParameterSet), ParamGroupGraphic,
       ParamGroupGraphic},
      {'D', &ParameterShadows.PrintParameters, &PrintParameters, sizeof(PrintParameterSet), ParamGroupPrint,
       ParamGroupPrint},
      {'S', &ParameterShadows.SystemParameters, &SystemParameters, sizeof(SystemParameterSet), ParamGroupSystem,
       ParamGroupSystem},
      {'R', &ParameterShadows.GridParameters, &GridParameters, sizeof(GridParameterSet), ParamGroupGrid, ParamGroupGrid},
      {'O', &ParameterShadows.ImportExportParameters, &ImportExportParameters, sizeof(ImportExportParameterSet), 0,
       ParamGroupImportExport},
  };
  for (const SetSection& s : sections)
    if (s.Letter == letter) return &s;
  return nullptr;
}

// Face names that reach the program as texts end inside their fields, whatever the stream held.
static void SetTextsTerminate(char letter) {
  if (letter == 'F') {
    FontParameterSet& f = ParameterShadows.FontParameters;
    for (int r = 0; r < 4; ++r) {
      f.LogFont[r].lfFaceName[LF_FACESIZE - 1] = 0;
      f.FontName[r].FaceName[sizeof f.FontName[r].FaceName - 1] = 0;
    }
  } else if (letter == 'S') {
    ParameterShadows.SystemParameters.FontName[sizeof ParameterShadows.SystemParameters.FontName - 1] = 0;
  }
}

// A set section: up to the set's size into its file copy (the rest of a longer section is passed
// over), then into the current set when adoption is asked for. Every real is taken as it stands
// while the program can use it, whatever the set's dialog allows, and every integer the settings
// reader takes; a set holding one that it cannot use (not finite, beyond the reach) or an integer
// that a settings file could not give back (a stretch of 0 %, a grid type 3) is left out: its
// file copy and the current set stay
// as they were, the read goes on, and the reader names the set once it is done. That holds for
// every source, the undo slot and the kept drawing too (the program holds no such set).
static int SetSectionRead(DrawingInput& in, const SetSection& s) {
  uint16_t n;
  if (!InputU16(in, &n)) return InputDamaged(in);
  uint8_t bytes[sizeof(FontParameterSet)];
  uint16_t take = std::min<uint16_t>(n, s.Bytes);
  if (!InputExact(in, bytes, take) || !InputSkip(in, n - take)) return InputDamaged(in);
  if (!n) return 1;
  uint8_t kept[sizeof(FontParameterSet)];
  memcpy(kept, s.Shadow, s.Bytes);
  memcpy(s.Shadow, bytes, take);
  SetTextsTerminate(s.Letter);
  if (s.Letter == 'G' && in.Version == 5) {
    // Version 5 knew neither fills nor rounded corners.
    ParameterShadows.GraphicParameters.FillColor = ColorInvisible;
    ParameterShadows.GraphicParameters.RoundRad = 0;
  }
  if (!ParameterSetHeld(s.GroupBit, s.Shadow)) {
    memcpy(s.Shadow, kept, s.Bytes);
    in.SetsLeftOut |= s.GroupBit;
    return 1;
  }
  if (!in.Adopt || (s.Letter == 'F' && in.Version != 6)) return 1;
  memcpy(s.Current, s.Shadow, s.Bytes);
  if (s.Letter == 'F') FontParametersFaceIndexDerive(&FontParameters);
  if (s.ClearedGroup) ParamsChangedClear(s.ClearedGroup);
  return 1;
}

// The one message of a read that left sets out, naming them as Optionen auswählen does.
static void SetsLeftOutTell(uint8_t groups) {
  static const struct {
    uint8_t Group;
    const char* Name;
  } names[] = {{ParamGroupGraphic, "Grafikparameter"}, {ParamGroupBond, "Bindungsparameter"},
               {ParamGroupFont, "Fontparameter"},     {ParamGroupPrint, "Druckoptionen"},
               {ParamGroupSystem, "Systemoptionen"},  {ParamGroupGrid, "Rasterparameter"},
               {ParamGroupImportExport, "Importoptionen"}};
  char lead[StringLimit + 1];
  if (!StringLoad(MsgDrawingSetsLeftOut, lead)) lead[0] = 0;
  std::string text = lead;
  const char* separator = "";
  for (const auto& n : names)
    if (groups & n.Group) {
      text = text + separator + n.Name;
      separator = ", ";
    }
  MsgBoxText(ShellWindows.Canvas, TitleStringId, text.c_str());
}

// ---- labels and objects ------------------------------------------------------------------------

// A record that holds a number that is not finite is a damaged object (931); one beyond the
// reach of a drawing is refused with the bounds of a coordinate. Either is told once a read.
static bool RecordTaken(DrawingInput& in, const ObjectRecord& r) {
  const RecordReachState state = RecordReach(r);
  if (state == RecordHeld) return true;
  if (state == RecordNotFinite) return InputDamaged(in) != 0;
  if (!in.DamageTold) {
    CoordinatesRefusalRearm();
    CoordinatesRefused();
  }
  in.DamageTold = true;
  return false;
}

int LabelSectionRead(DrawingInput& in) {
  uint16_t n;
  if (!InputU16(in, &n)) return InputDamaged(in);
  // One label block per drawing: the objects already read refer to the first one.
  if (in.LabelsRead) return InputSkip(in, n) ? 1 : InputDamaged(in);
  const uint16_t used = TextBuffer.Used;
  // Room for the block and the zero byte that may have to close it, as far as 16-bit offsets
  // reach: a block that the writer made of a full text buffer reads back into an empty one.
  const uint32_t block_end = (uint32_t)in.TextBase + n;
  const uint32_t end = block_end < 0xFFFF ? block_end + 1 : block_end;
  if (end > used && !TextBufAppend(nullptr, (int)(end - used))) {
    TextBuffer.Used = used;
    return 0;
  }
  if (!TextBuffer.Text || GlobalSize(TextBuffer.Handle) < end) return InputDamaged(in);
  char* block = TextBuffer.Text + in.TextBase;
  if (!InputExact(in, block, n)) return InputDamaged(in);
  in.LabelLength = n;
  in.LabelBytes = n;
  if (n && block[n - 1] != 0) {
    // A last label without its zero byte is closed here instead of running into what follows;
    // at the very end of the text its last byte closes it.
    if (block_end < end) {
      block[n] = 0;
      in.LabelBytes = n + 1u;
    } else {
      block[n - 1] = 0;
    }
  }
  in.LabelsRead = true;
  return 1;
}

// Fills record r from the payload of its file type, field by field.
static int PayloadTake(DrawingInput& in, ObjectRecord& r, const PayloadLayout* layout, const uint8_t* bytes) {
  uint8_t* record = (uint8_t*)&r;
  // Versions 2 to 4 end their payloads where version 5 does.
  const int fields = in.Version <= 5 ? layout->Version5FieldCount : layout->FieldCount;
  int at = 0;
  float head_width = 0, head_length = 0;
  uint32_t head_type = 0;
  for (int i = 0; i < fields; ++i) {
    const PayloadField& f = layout->Fields[i];
    const uint8_t* from = bytes + at;
    at += f.Bytes;
    switch (f.Kind) {
      case FieldPlain:
      case FieldAtom:   // ordinals for now; the section's bond check turns them into indices
      case FieldRing:
        memcpy(record + f.RecordOffset, from, f.Bytes);
        break;
      case FieldLabel: {
        uint16_t offset = (uint16_t)(from[0] | from[1] << 8);
        // Offsets at or past the end of the label block name no label.
        if (offset >= in.LabelLength) return 0;
        offset = (uint16_t)(offset + in.TextBase);
        memcpy(record + f.RecordOffset, &offset, 2);
        break;
      }
      case FieldFace:
        record[f.RecordOffset] = from[0] < in.FaceCount ? in.FaceMap[from[0]] : 0;
        break;
      case FieldHeadType:
        head_type = from[0] & 15u;
        break;
      case FieldHeadWidth:
        memcpy(&head_width, from, 4);
        break;
      case FieldHeadLength:
        memcpy(&head_length, from, 4);
        break;
    }
  }
  if (r.Type == ObjBezierArrow) {
    // Width and length in hundredths, 14 bits each; what does not fit is clamped, not spilled
    // into the neighbouring bits.
    auto hundredths = [](float v) -> uint32_t {
      double x = std::nearbyint((double)v * 100.0);
      return !(x > 0) ? 0u : x > 16383 ? 16383u : (uint32_t)x;
    };
    r.BezierArrow.ArrowHeadWord = head_type << 28 | hundredths(head_width) << 14 | hundredths(head_length);
  }
  return 1;
}

// The fields the stream does not carry, as a read record starts with them.
static void RecordComplete(DrawingInput& in, ObjectRecord& r, int file_type) {
  if (r.Type == ObjEmpty) return;   // a record the read emptied
  switch (file_type) {
    case ObjText:
    case ObjAtom:
      if (std::fabs(r.Matrix[1]) < 0.0001f) r.Matrix[1] = 0;
      if (std::fabs(r.Matrix[2]) < 0.0001f) r.Matrix[2] = 0;
      break;
    case ObjFrame:
      if (in.Version <= 5) r.Frame.FillColor = ColorInvisible;
      break;
    case ObjCircle:
      if (in.Version <= 5) r.Circle.FillColor = ColorInvisible;
      r.Circle.Step = 3;
      break;
    case ObjBezier:
      if (in.Version <= 5) r.Bezier.FillColor = ColorInvisible;
      r.Bezier.PointsPlaced = 4;
      break;
    case ObjBezierArrow:
      r.BezierArrow.PointsPlaced = 4;
      break;
    case ObjArcArrow:
      r.ArcArrow.Step = 3;
      break;
    case ObjAromaticCircle:
      r.Aromatic.Step = 3;
      break;
    case ObjPlainBond:
      r.Type = ObjBond;
      r.Bond.BondType = BondSingle;
      [[fallthrough]];
    case ObjBond:
      // The geometry is computed afresh from the atoms.
      r.Bond.Recompute = 1;
      break;
  }
}


// An ordinal of the section turned into the record index of the atom it became; 0 when it names
// no atom of the section. made holds the record of each ordinal (a file object can become no
// record or several, so ordinals and records part after the first one).
static uint16_t AtomOfSection(const std::vector<uint16_t>& made, uint32_t ordinal) {
  if (ordinal == 0 || ordinal >= made.size()) return 0;
  const uint16_t index = made[ordinal];
  return index && Rec(index).Type == ObjAtom ? index : 0;
}

// Bonds and aromatic circles whose atoms are not atoms of the section become empty records; the
// first one shows message 931 (unless the read told its damage before) and the read goes on.
static void ReferencesResolve(DrawingInput& in, const std::vector<uint16_t>& made, uint32_t records) {
  for (uint32_t i = 1; i <= records; ++i) {
    ObjectRecord& r = RecWrite((int)(in.Base + i));
    bool broken = false;
    if (r.Type == ObjBond) {
      uint16_t a1 = AtomOfSection(made, r.Bond.Atom1), a2 = AtomOfSection(made, r.Bond.Atom2);
      broken = !a1 || !a2;
      r.Bond.Atom1 = a1;
      r.Bond.Atom2 = a2;
    } else if (r.Type == ObjAromaticCircle) {
      bool ended = false;
      for (int j = 0; j < 7; ++j) {
        uint16_t ordinal = r.Aromatic.RingAtoms[j];
        if (!ordinal) ended = true;
        if (ended) {
          r.Aromatic.RingAtoms[j] = 0;
          continue;
        }
        uint16_t atom = AtomOfSection(made, ordinal);
        if (!atom) broken = true;
        r.Aromatic.RingAtoms[j] = atom;
      }
    }
    if (!broken) continue;
    r = ObjectRecord{};
    InputDamaged(in);
  }
}

int ObjectSectionRead(DrawingInput& in) {
  uint16_t k;
  if (!InputU16(in, &k)) return InputDamaged(in);
  uint32_t room = (uint32_t)in.Base + k;
  if (!ObjBufRoomFor(room > ObjectBuffer.Count ? room - ObjectBuffer.Count : 0)) return 0;
  const bool progress = in.Source == StreamFileChosen;
  if (progress) ProgressStep(0);
  std::vector<uint16_t> made(k + 1u, 0);   // ordinal -> the record it became, 0 none
  uint32_t at = (uint32_t)in.Base + 1;     // the next record
  for (uint32_t i = 1; i <= k; ++i) {
    if (progress) ProgressStep(1);
    uint8_t header[ObjectHeaderBytes];
    if (!InputExact(in, header, sizeof header)) return InputDamaged(in);
    ObjectRecord& r = RecWrite((int)at);
    r = ObjectRecord{};
    int file_type = header[0];
    if ((in.Source == StreamUndo || in.Source == StreamKept) && (file_type & FileTypeSelectedBit)) {
      file_type &= ~FileTypeSelectedBit;
      r.ObjectFlags = FlagSelected;
    }
    const int length = in.Version >= 5 ? PayloadBytes(file_type, in.Version) : OlderPayloadBytes(file_type, in.Version);
    if (!length) return InputDamaged(in, MsgUnknownGraphicObject);
    r.Type = (uint8_t)file_type;
    r.Color = header[1];
    memcpy(&r.WidthWord, header + 2, 2);
    r.ForegroundLevel = header[4];
    r.Group = header[5];
    uint8_t payload[PayloadMaxBytes];
    if (!InputExact(in, payload, length)) return InputDamaged(in);
    int lines = 1;
    if (file_type == ObjFileObject) {
      // Up to five lines in place of one record: room for them and for the objects still to come.
      const uint32_t wanted = at + 5 + (k - i);
      if (wanted > room) {
        if (!ObjBufRoomFor(wanted > ObjectBuffer.Count ? wanted - ObjectBuffer.Count : 0)) return 0;
        room = wanted;
      }
      lines = FileObjectLines((int)at, payload);
    } else {
      const int older = OlderPayloadTake(in, r, file_type, payload);
      const PayloadLayout* layout = PayloadLayoutOf(file_type);
      if (!older || (older < 0 && layout && !PayloadTake(in, r, layout, payload))) return InputDamaged(in);
      RecordComplete(in, r, file_type);
    }
    for (int j = 0; j < lines; ++j) {
      if (in.Version == 2 && !ObjectConvertV2((int)at + j, in.Target)) return InputDamaged(in, MsgDosConversionDamaged);
      if (!IsOwnSnapshot(in.Source) && !RecordTaken(in, Rec((int)at + j))) return 0;
      AtomTemplateTake((int)at + j);
    }
    if (lines) made[i] = (uint16_t)at;
    at += lines;
  }
  const uint32_t last = at - 1;
  ReferencesResolve(in, made, last - in.Base);
  if (progress) ProgressStep(2);
  if (in.LabelsRead && !in.LabelsCommitted) {
    TextBuffer.Used = (uint16_t)std::max<uint32_t>(TextBuffer.Used, in.TextBase + in.LabelBytes);
    in.LabelsCommitted = true;
  }
  ObjectBuffer.Count = (uint16_t)std::max<uint32_t>(ObjectBuffer.Count, last);
  // Records read over slots below the watermark carry no screen cells of their own yet.
  RegionBitsValidTo = std::min<uint16_t>(RegionBitsValidTo, in.Base);
  // A further object section appends after this one, its ordinals counted from its own start.
  in.Base = (uint16_t)last;
  return 1;
}

// ---- the stream --------------------------------------------------------------------------------

static int SectionsRead(DrawingInput& in) {
  for (;;) {
    char tag[3];
    if (InputRead(in, tag, 3) < 3) return 1;   // the data ends: as good as "/e/"
    // Three bytes that are not a slash, a letter and a slash are an unknown tag like any other.
    const char letter = tag[0] == '/' && tag[2] == '/' ? tag[1] : 0;
    int ok = 1;
    switch (letter) {
      case 'c': ok = CommentSectionRead(in); break;
      case 'T': {
        uint8_t b[4];
        if (!InputExact(in, b, 4)) return InputDamaged(in);
        DrawingTimeStamp = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
        break;
      }
      case 'f': ok = FaceSectionRead(in); break;
      case 't': ok = LabelSectionRead(in); break;
      case 'g':
      case 'b': ok = ObjectSectionRead(in); break;
      case 'e': return 1;
      default: {
        const SetSection* set = letter ? SetSectionOf(letter) : nullptr;
        if (set) {
          ok = SetSectionRead(in, *set);
        } else {
          uint16_t n;
          ok = InputU16(in, &n) && InputSkip(in, n) ? 1 : InputDamaged(in);
        }
      }
    }
    if (!ok) return 0;
  }
}

// The parameter sets, their file copies and their change flags as they were before a read: a read
// that fails puts them back, so a damaged drawing changes none of the settings (the current sets
// change only when the read adopts those of the file).
namespace {
struct ParameterSetsKept {
  std::vector<uint8_t> Bytes[8], Shadows[8];
  int16_t Changed[8];
};

void ParameterSetsKeep(ParameterSetsKept& kept) {
  for (int i = 0; i < 8; ++i) {
    const ParameterSetInfo& info = ParameterSetTable[i];
    const uint8_t* current = static_cast<const uint8_t*>(info.Current);
    const uint8_t* shadow = static_cast<const uint8_t*>(info.Shadow);
    kept.Bytes[i].assign(current, current + info.Size);
    kept.Shadows[i].assign(shadow, shadow + info.Size);
    kept.Changed[i] = info.ChangeFlag ? *info.ChangeFlag : 0;
  }
}

void ParameterSetsPutBack(const ParameterSetsKept& kept, bool adopted) {
  for (int i = 0; i < 8; ++i) {
    const ParameterSetInfo& info = ParameterSetTable[i];
    memcpy(info.Shadow, kept.Shadows[i].data(), info.Size);
    if (!adopted) continue;
    memcpy(info.Current, kept.Bytes[i].data(), info.Size);
    if (info.ChangeFlag) *info.ChangeFlag = kept.Changed[i];
  }
}
}  // namespace

int FDrawingRead(HFILE file, uint16_t base, uint16_t text_base, View* view, int source, uint16_t adopt) {
  Trace("->-> FDrawingRead");
  if (!IsFileSource(source) && source != StreamUndo && source != StreamMemory && source != StreamLibrary &&
      source != StreamKept)
    return 0;
  if (source == StreamFileChosen) {
    char path[FileTextLength];
    lstrcpynA(path, FileSelection.FullPath, sizeof path);
    file = FileOpenInDir("", path, OF_READ);
    // The writer saves into folders deeper than OpenFile's 127 characters; such a drawing is
    // opened by its full name.
    if (file == HFILE_ERROR && strlen(path) >= OFS_MAXPATHNAME) file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) return 0;
  }
  static uint8_t chunk[DrawingInput::ChunkBytes];
  DrawingInput in;
  in.File = file;
  in.Source = source;
  in.Base = base;
  in.TextBase = text_base;
  in.Adopt = adopt;
  in.Target = view;
  if (IsFileSource(source)) in.Chunk = chunk;

  DrawingTimeStamp = 0;
  uint8_t magic[5] = {};
  in.Version = InputExact(in, magic, 5) ? DrawingMagicVersion(magic) : 0;
  if (!in.Version) {
    if (source == StreamFileChosen) _lclose(file);
    Trace("<-<- FDrawingRead");
    return 0;
  }
  DrawingVersion = (uint16_t)in.Version;
  if (IsFileSource(source) && BetaTestMode) BusyLetterShow(6);
  HCURSOR previous = CursorSwitch(WaitCursor);

  const uint16_t count = ObjectBuffer.Count, used = TextBuffer.Used;
  const int32_t faces = FontCount;
  ParameterSetsKept kept;
  ParameterSetsKeep(kept);
  AtomTemplateReset();
  int ok = in.Version >= 5 ? SectionsRead(in) : DrawingReadOlder(in);
  if (!ok) {
    ObjectBuffer.Count = count;
    TextBuffer.Used = used;
    ParameterSetsPutBack(kept, adopt != 0);
    // The faces the stream named are added behind those the drawing had; nothing that stays
    // names them.
    if (FontCount > faces) FontCount = faces;
  }

  if (ok && in.SetsLeftOut) SetsLeftOutTell(in.SetsLeftOut);

  if (IsFileSource(source)) {
    FileCommentRead(file);
    if (source == StreamFileChosen) _lclose(file);
    if (BetaTestMode) BusyLetterShow(-6);
  }
  CursorSwitch(previous);
  Trace("<-<- FDrawingRead");
  return ok;
}
