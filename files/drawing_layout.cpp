// Payload layouts of the native drawing stream, as lists of record fields in stream order. Every
// list starts where the stream does; the static checks below hold the lengths the format fixes.
#include "files/drawing_layout.h"
#include "model/object_record.h"
#include <cstddef>
#include <cstring>

int DrawingMagicVersion(const uint8_t magic[5]) {
  static const char* const magics[] = {"#!6x", "#!5x", "#!4x", "#!3x", "#!2x"};
  for (int i = 0; i < 5; ++i)
    if (memcmp(magic, magics[i], 5) == 0) return 6 - i;
  return 0;
}

#define AT(field) (uint8_t)offsetof(ObjectRecord, field)

// The placement block that most payloads start with: the matrix m0..m3, then origin x and y.
#define PLACEMENT {AT(Matrix), 16, FieldPlain}, {AT(Raw), 8, FieldPlain}

static constexpr PayloadField LineFields[] = {PLACEMENT, {AT(Line.Length), 6, FieldPlain}};

// Width, height and DashWord; version 6 adds the fill and the two frame fields after it.
static constexpr PayloadField FrameFields[] = {
    PLACEMENT, {AT(Frame.FrameWidth), 10, FieldPlain}, {AT(Frame.FillColor), 6, FieldPlain}};

// Length, head style, DashWord, head width, head length and shaft lie in stream order.
static constexpr PayloadField ArrowFields[] = {PLACEMENT, {AT(Arrow.Length), 19, FieldPlain}};

static constexpr PayloadField TextFields[] = {
    PLACEMENT,
    {AT(Text.LabelOffset), 2, FieldLabel},
    {AT(Text.FontIndex1), 1, FieldFace},
    {AT(Text.FontIndex2), 1, FieldFace},
    {AT(Text.Proportional), 3, FieldPlain},   // proportional, kerning, index size
    {AT(Text.Italic1), 10, FieldPlain},       // italics, weights, font-2 height and width
    {AT(Text.SuperShiftPercent), 2, FieldPlain},
};

static constexpr PayloadField AtomFields[] = {
    PLACEMENT,
    {AT(Atom.LabelOffset), 2, FieldLabel},
    {AT(Atom.FontIndex1), 1, FieldFace},
    {AT(Atom.FontIndex2), 1, FieldFace},
    {AT(Atom.Proportional), 3, FieldPlain},
    {AT(Atom.ClearancePercent), 1, FieldPlain},
    {AT(Atom.Italic1), 10, FieldPlain},
    {AT(Atom.SuperShiftPercent), 2, FieldPlain},
    {AT(Atom.AromaticFlag), 5, FieldPlain},   // aromatic mark, z
};

// Radius, angles, direction and DashWord; the construction step is not stored.
static constexpr PayloadField CircleFields[] = {
    PLACEMENT, {AT(Circle.Radius), 11, FieldPlain}, {AT(Circle.FillColor), 2, FieldPlain}};

static constexpr PayloadField BezierFields[] = {
    {AT(Bezier.PointX), 34, FieldPlain},   // four x, four y, DashWord
    {AT(Bezier.FillColor), 2, FieldPlain}};

static constexpr PayloadField AnchorFields[] = {{AT(Anchor.OriginX), 8, FieldPlain}};

static constexpr PayloadField ArcArrowFields[] = {
    PLACEMENT, {AT(ArcArrow.Radius), 11, FieldPlain}, {AT(ArcArrow.HeadType), 9, FieldPlain}};

static constexpr PayloadField BezierArrowFields[] = {
    {AT(Matrix), 16, FieldPlain},
    {AT(BezierArrow.PointX), 34, FieldPlain},
    {AT(BezierArrow.ArrowHeadWord), 1, FieldHeadType},
    {AT(BezierArrow.ArrowHeadWord), 4, FieldHeadWidth},
    {AT(BezierArrow.ArrowHeadWord), 4, FieldHeadLength},
};

static constexpr PayloadField BondFields[] = {
    {AT(Bond.Atom1), 2, FieldAtom}, {AT(Bond.Atom2), 2, FieldAtom}, {AT(Bond.BondType), 9, FieldPlain}};

static constexpr PayloadField PlainBondFields[] = {{AT(Bond.Atom1), 2, FieldAtom}, {AT(Bond.Atom2), 2, FieldAtom}};

static constexpr PayloadField AromaticFields[] = {
    PLACEMENT,
    {AT(Aromatic.Radius), 11, FieldPlain},
    {AT(Aromatic.Z), 5, FieldPlain},   // z, size
    {AT(Aromatic.RingAtoms), 14, FieldRing},
};

#undef PLACEMENT
#undef AT

template <size_t N>
static constexpr uint8_t FieldBytes(const PayloadField (&fields)[N], size_t count = N) {
  size_t sum = 0;
  for (size_t i = 0; i < count && i < N; ++i) sum += fields[i].Bytes;
  return (uint8_t)sum;
}

#define LAYOUT(fields, v5count) {fields, sizeof fields / sizeof fields[0], v5count, FieldBytes(fields), FieldBytes(fields, v5count)}
#define ALL(fields) LAYOUT(fields, sizeof fields / sizeof fields[0])

static constexpr PayloadLayout Layouts[15] = {
    {},
    ALL(LineFields),
    LAYOUT(FrameFields, 3),
    ALL(ArrowFields),
    ALL(TextFields),
    LAYOUT(CircleFields, 3),
    LAYOUT(BezierFields, 1),
    {},
    ALL(AnchorFields),
    ALL(ArcArrowFields),
    ALL(BezierArrowFields),
    ALL(BondFields),
    ALL(AtomFields),
    ALL(PlainBondFields),
    ALL(AromaticFields),
};
#undef ALL
#undef LAYOUT

// The payload lengths of the format, versions 6 and 5.
static_assert(Layouts[ObjLine].Bytes == 30 && Layouts[ObjFrame].Bytes == 40 && Layouts[ObjFrame].Version5Bytes == 34,
              "line and frame payloads");
static_assert(Layouts[ObjArrow].Bytes == 43 && Layouts[ObjText].Bytes == 43, "arrow and text payloads");
static_assert(Layouts[ObjCircle].Bytes == 37 && Layouts[ObjCircle].Version5Bytes == 35, "circle payload");
static_assert(Layouts[ObjBezier].Bytes == 36 && Layouts[ObjBezier].Version5Bytes == 34, "Bezier payload");
static_assert(Layouts[ObjAnchor].Bytes == 8 && Layouts[ObjArcArrow].Bytes == 44 && Layouts[ObjBezierArrow].Bytes == 59,
              "anchor and arrow payloads");
static_assert(Layouts[ObjBond].Bytes == 13 && Layouts[ObjAtom].Bytes == 49 && Layouts[ObjPlainBond].Bytes == 4 &&
                  Layouts[ObjAromaticCircle].Bytes == 54,
              "chemistry payloads");
static_assert(Layouts[ObjAtom].Bytes <= PayloadMaxBytes && Layouts[ObjBezierArrow].Bytes <= PayloadMaxBytes,
              "payload scratch");

enum { FileObjectBytes = 54 };

const PayloadLayout* PayloadLayoutOf(int file_type) {
  if (file_type < 1 || file_type > 14 || !Layouts[file_type].Fields) return nullptr;
  return &Layouts[file_type];
}

int PayloadBytes(int file_type, int version) {
  if (file_type == ObjFileObject) return FileObjectBytes;
  const PayloadLayout* layout = PayloadLayoutOf(file_type);
  if (!layout) return 0;
  return version == 5 ? layout->Version5Bytes : layout->Bytes;
}
