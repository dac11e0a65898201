// Drawings of versions 2, 3 and 4, which the program reads but never writes: a fixed header, the
// labels and the objects one after the other. Versions 2 and 3 name their fonts by the old font
// codes; version 2 drawings come from the older program generation, whose y axis pointed up, and
// every object of theirs is turned over. File objects (older polylines) become lines in every
// version.
#include "files/drawing_file.h"
#include "core/messages.h"
#include "files/document_state.h"
#include "files/drawing_input.h"
#include "files/drawing_layout.h"
#include "files/drawing_stream.h"
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/font_table.h"
#include "render/view.h"
#include <algorithm>
#include <cmath>
#include <cstring>

AtomTemplateRecord AtomTemplate = {};

// ---- old font codes ----------------------------------------------------------------------------

struct OldFace {
  uint8_t PitchAndFamily;
  const char* Name;
};

static const OldFace OldFaces[8] = {
    {0x33, "Modern"},      {0x13, "Roman"}, {0x43, "Script"},          {0x11, "Symbol"},
    {0x36, "Courier New"}, {0x27, "Arial"}, {0x17, "Times New Roman"}, {0x07, "WingDings"},
};

// Face in the low digit, 0x10 bold, 0x20 italic.
static const uint8_t OldCodes[52] = {
    0x00, 0x00, 0x00, 0x20, 0x01, 0x21, 0x11, 0x31, 0x02, 0x22, 0x03, 0x23, 0x01, 0x01, 0x01, 0x01,
    0x03, 0x06, 0x26, 0x16, 0x36, 0x05, 0x25, 0x15, 0x35, 0x04, 0x24, 0x14, 0x34, 0x03, 0x05, 0x25,
    0x15, 0x35, 0x06, 0x26, 0x16, 0x36, 0x05, 0x25, 0x15, 0x35, 0x06, 0x26, 0x16, 0x36, 0x06, 0x26,
    0x16, 0x36, 0x16, 0x07,
};

// A code past the table reads as code 0.
static int OldCode(uint8_t code) { return code < sizeof OldCodes ? code : 0; }

struct OldFont {
  uint8_t Face;
  uint8_t Italic;
  uint16_t Weight;
};

static OldFont OldFontOf(int code) {
  const uint8_t entry = OldCodes[code];
  const OldFace& face = OldFaces[entry & 7];
  FontFaceRecord record = {};
  record.PitchAndFamily = face.PitchAndFamily;
  lstrcpynA(record.FaceName, face.Name, sizeof record.FaceName);
  const int index = FontTableFindOrAdd(&record);
  // A face the table cannot take falls back to the first face, as for the face list of newer files.
  return {(uint8_t)(index < 0 ? 0 : index), (uint8_t)(entry & 0x20 ? 1 : 0), (uint16_t)(entry & 0x10 ? 700 : 400)};
}

// ---- payloads of versions 2 and 3 --------------------------------------------------------------

static float F32At(const uint8_t* p) {
  float v;
  memcpy(&v, p, 4);
  return v;
}
static uint16_t U16At(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }

int OlderPayloadBytes(int file_type, int version) {
  if (version == 2 || version == 3) {
    switch (file_type) {
      case ObjText: return 31;
      case ObjAtom: return 32;
      case ObjCircle: return 39;
      case ObjArcArrow: return 48;
      case ObjAromaticCircle: return 54;
    }
  }
  // Everything else has the lengths of version 5.
  return PayloadBytes(file_type, 5);
}

// Matrix, origin, radius, angles in radians, direction and DashWord: 39 bytes.
static void OldCircleTake(ObjectRecord& r, const uint8_t* p) {
  memcpy(r.Matrix, p, 16);
  memcpy(r.Raw, p + 16, 8);
  r.Circle.Radius = F32At(p + 24);
  r.Circle.StartAngle = (int16_t)AngleToUnits(F32At(p + 28));
  r.Circle.EndAngle = (int16_t)AngleToUnits(F32At(p + 32));
  r.Circle.Direction = p[36];
  r.Circle.DashWord = U16At(p + 37);
}

int OlderPayloadTake(DrawingInput& in, ObjectRecord& r, int file_type, const uint8_t* p) {
  if (in.Version != 2 && in.Version != 3) return -1;
  switch (file_type) {
    case ObjText:
    case ObjAtom: {
      memcpy(r.Matrix, p, 16);
      memcpy(r.Raw, p + 16, 8);
      const uint16_t offset = U16At(p + 24);
      if (offset >= in.LabelLength) return 0;
      TextBody& t = r.Text;
      t.LabelOffset = (uint16_t)(offset + in.TextBase);
      const int code1 = OldCode(p[26]), code2 = OldCode(p[27]);
      const OldFont f1 = OldFontOf(code1), f2 = OldFontOf(code2);
      t.FontIndex1 = f1.Face;
      t.Italic1 = f1.Italic;
      t.Weight1 = f1.Weight;
      t.FontIndex2 = f2.Face;
      t.Italic2 = f2.Italic;
      t.Weight2 = f2.Weight;
      t.Proportional = p[28];
      t.Kerning = p[29];
      t.IndexSizePercent = p[30];
      t.Font2HeightPercent = t.Font2WidthPercent = 100;
      t.SuperShiftPercent = t.SubShiftPercent = 50;
      // These codes were the narrow cuts of their faces.
      if (code1 >= 38 && code1 <= 41) {
        r.Matrix[0] *= 0.82f;
        r.Matrix[1] *= 0.82f;
      }
      if (file_type == ObjAtom) {
        // The old clearance scale; a result past the byte's range is held at its top.
        t.ClearancePercent = (uint8_t)std::min(255.0, std::floor(p[31] * 1.1163));
        t.Z = 0;
      }
      return 1;
    }
    case ObjCircle:
      OldCircleTake(r, p);
      return 1;
    case ObjArcArrow:
      if (!in.KeepArcArrows) {
        r = ObjectRecord{};
        return 1;
      }
      OldCircleTake(r, p);   // the circle fields lie alike up to the DashWord
      r.ArcArrow.HeadType = p[39];
      r.ArcArrow.HeadWidth = F32At(p + 40);
      r.ArcArrow.HeadLength = F32At(p + 44);
      return 1;
    case ObjAromaticCircle:
      OldCircleTake(r, p);
      // Size and depth are not stored: the current circle size, depth 0.
      r.Aromatic.Z = 0;
      r.Aromatic.SizePercent = (uint8_t)std::clamp(std::floor(BondParameters.AromCircle + 0.5f), 0.0f, 255.0f);
      memcpy(r.Aromatic.RingAtoms, p + 40, sizeof r.Aromatic.RingAtoms);
      return 1;
  }
  return -1;
}

// ---- file objects ------------------------------------------------------------------------------

int FileObjectLines(int at, const uint8_t* payload) {
  const ObjectRecord proto = Rec(at);
  const uint16_t dash = (uint16_t)((int32_t)(GraphicParameters.DashSpacing * 100.0f) + GraphicParameters.LineType * 16384);
  int lines = 0;
  // Six flags, a zero ends them; flag j of value 1 draws from point j to point j + 1. The payload
  // holds six points, so the last flag has no segment to draw.
  for (int j = 0; j < 5 && payload[j]; ++j) {
    if (payload[j] != 1) continue;
    const float x0 = F32At(payload + 6 + 8 * j), y0 = F32At(payload + 10 + 8 * j);
    const float x1 = F32At(payload + 14 + 8 * j), y1 = F32At(payload + 18 + 8 * j);
    const double length = std::hypot((double)x1 - x0, (double)y1 - y0);
    if (!(length > 0.000001)) continue;
    ObjectRecord& r = RecWrite(at + lines);
    r = proto;
    r.Type = ObjLine;
    memset(r.Raw, 0, sizeof r.Raw);
    r.Line.OriginX = x0;
    r.Line.OriginY = y0;
    r.Line.Length = (float)length;
    r.Line.DashWord = dash;
    const double a = SafeAtan2(y1 - y0, x1 - x0);
    r.Matrix[0] = (float)std::cos(a);
    r.Matrix[1] = (float)std::sin(a);
    r.Matrix[2] = -r.Matrix[1];
    r.Matrix[3] = r.Matrix[0];
    ++lines;
  }
  if (!lines) RecWrite(at) = ObjectRecord{};
  return lines;
}

// ---- the atom template and the version-2 conversion -------------------------------------------

void AtomTemplateReset() {
  const FontParameterSet& f = FontParameters;
  const float w = f.Width[FontRoleText1], h = f.Height[FontRoleText1], d = f.Direction[LabelKindText];
  AtomTemplate.Matrix[0] = w * std::cos(d);
  AtomTemplate.Matrix[1] = w * std::sin(d);
  AtomTemplate.Matrix[2] = -h * std::sin(d);
  AtomTemplate.Matrix[3] = h * std::cos(d);
  AtomTemplate.FontIndex1 = AtomTemplate.FontIndex2 = 1;
  AtomTemplate.Proportional = (uint8_t)f.Proportional[LabelKindText];
  AtomTemplate.Kerning = f.Kerning[LabelKindText];
  AtomTemplate.IndexSizePercent = f.IndexHeight[LabelKindText];
  AtomTemplate.ClearancePercent = (uint8_t)std::clamp(std::floor(BondParameters.AtomBond), 0.0f, 255.0f);
}

// Labels of the read are in the TextBuffer before its used length takes them in.
static bool LabelNonEmpty(const ObjectRecord& r) {
  return TextBuffer.Text && TextBuffer.Handle && r.Text.LabelOffset < GlobalSize(TextBuffer.Handle) &&
         TextBuffer.Text[r.Text.LabelOffset];
}

void AtomTemplateTake(int index) {
  const ObjectRecord& r = Rec(index);
  if (r.Type != ObjAtom || !LabelNonEmpty(r)) return;
  memcpy(AtomTemplate.Matrix, r.Matrix, sizeof AtomTemplate.Matrix);
  AtomTemplate.FontIndex1 = r.Atom.FontIndex1;
  AtomTemplate.FontIndex2 = r.Atom.FontIndex2;
  AtomTemplate.Proportional = r.Atom.Proportional;
  AtomTemplate.Kerning = r.Atom.Kerning;
  AtomTemplate.IndexSizePercent = r.Atom.IndexSizePercent;
  AtomTemplate.ClearancePercent = r.Atom.ClearancePercent;
}

int ObjectConvertV2(int index, View* view) {
  ObjectRecord& r = RecWrite(index);
  const float h = (view ? view : &CanvasView)->ClientHeightMm;
  switch (r.Type) {
    case ObjBond: return 1;
    case ObjLine:
    case ObjFrame:
    case ObjArrow:
    case ObjText:
    case ObjCircle:
    case ObjAromaticCircle:
    case ObjAtom: break;
    default: return 0;
  }
  r.Matrix[1] = -r.Matrix[1];
  r.Matrix[3] = -r.Matrix[3];
  float* origin_y = &r.Line.OriginY;   // every converted body starts with its origin
  const bool label = r.Type == ObjText || (r.Type == ObjAtom && LabelNonEmpty(r));
  if (label) {
    r.Matrix[2] = -r.Matrix[2];
    r.Matrix[3] = -r.Matrix[3];
  } else if (r.Type == ObjAtom) {
    TextBody& t = r.Atom;
    memcpy(r.Matrix, AtomTemplate.Matrix, sizeof r.Matrix);
    t.FontIndex1 = AtomTemplate.FontIndex1;
    t.FontIndex2 = AtomTemplate.FontIndex2;
    t.Proportional = AtomTemplate.Proportional;
    t.Kerning = AtomTemplate.Kerning;
    t.IndexSizePercent = AtomTemplate.IndexSizePercent;
    t.ClearancePercent = AtomTemplate.ClearancePercent;
  }
  *origin_y = h - *origin_y;
  if (r.Type == ObjCircle) r.Circle.Step = 3;
  if (r.Type == ObjAromaticCircle) r.Aromatic.Step = 3;
  return 1;
}

// ---- the headers -------------------------------------------------------------------------------

// Versions 2 and 3 carry the whole header block; a longer block than the program keeps is passed
// over beyond its end.
static int HeaderBlockRead(DrawingInput& in) {
  uint16_t n;
  if (!InputU16(in, &n)) return InputDamaged(in);
  FileHeaderRecord header = {};
  const uint16_t take = std::min<uint16_t>(n, sizeof header);
  if (!InputExact(in, &header, take) || !InputSkip(in, n - take)) return InputDamaged(in);
  header.Identification[sizeof header.Identification - 1] = 0;
  header.CreationDate[sizeof header.CreationDate - 1] = 0;
  header.CreationTime[sizeof header.CreationTime - 1] = 0;
  header.ChangeDate[sizeof header.ChangeDate - 1] = 0;
  header.ChangeTime[sizeof header.ChangeTime - 1] = 0;
  header.Comment[sizeof header.Comment - 1] = 0;
  FileHeaderBlock = header;
  if (in.Source == StreamFileChosen || in.Source == StreamFileHandle) {
    CommentBufferSet(header.Comment);
    const char* c = header.Comment;
    CommentLineCount = *c ? (uint16_t)(std::count(c, c + strlen(c), '\n') + 1) : 0;
  }
  return 1;
}

int DrawingReadOlder(DrawingInput& in) {
  if (in.Version == 4) {
    if (!CommentSectionRead(in)) return 0;
    if (!InputSkip(in, 8)) return InputDamaged(in);
    if (!FaceSectionRead(in)) return 0;
  } else {
    if (!HeaderBlockRead(in)) return 0;
    uint8_t switches[8];   // keep switch, a byte and three words that are not used
    if (!InputExact(in, switches, sizeof switches)) return InputDamaged(in);
    in.KeepArcArrows = switches[0] != 0;
  }
  return LabelSectionRead(in) && ObjectSectionRead(in) ? 1 : 0;
}
