// The drawing object record: one fixed 64-byte record per object, a common header and a body whose
// layout depends on the object type. Every subsystem reads and writes these fields directly, and the
// drawing file stores them byte for byte, so the layout below is fixed: packed, little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

// Object type numbers.
enum ObjectType : uint8_t {
  ObjEmpty = 0,
  ObjLine = 1,
  ObjFrame = 2,
  ObjArrow = 3,
  ObjText = 4,
  ObjCircle = 5,
  ObjBezier = 6,
  ObjFileObject = 7,   // old drawing files only
  ObjAnchor = 8,
  ObjArcArrow = 9,
  ObjBezierArrow = 10,
  ObjBond = 11,
  ObjAtom = 12,
  ObjPlainBond = 13,   // drawing files only
  ObjAromaticCircle = 14,
  ObjMarker = 15,      // temporary reference marker, never written
};

// ObjectFlags bits: the four flags and the twelve RegionBits (bit row x 3 + column).
enum : uint16_t {
  FlagSelected = 0x8000,
  FlagSavedSelection = 0x4000,
  FlagActive = 0x2000,
  FlagGroupExpansion = 0x1000,
  RegionBitsMask = 0x0FFF,
  NewObjectFlags = 0x0FFF,   // a new record touches every cell until its regions are computed
};

// Colours that are not palette entries.
enum : uint8_t { ColorInvisible = 177, ColorNone = 254 };

// Bond types.
enum BondKind : uint8_t {
  BondSingle = 0, BondBroken = 1, BondDouble = 2, BondAsymDouble = 3, BondTriple = 4,
  BondThick = 5, BondWedge = 6, BondHashedWedge = 7, BondThickHashed = 8, BondZigzag = 9,
  BondWavy = 10, BondAromatic = 11, BondInvisible = 12,
  BondDragAsymDouble = 13, BondDragAromatic = 14,   // temporary forms while an atom is dragged
};

#pragma pack(push, 1)

struct LineBody {          // type 1
  float OriginX, OriginY;  // start point
  float Length;            // along the local x axis
  uint16_t DashWord;
};

struct FrameBody {         // type 2
  float OriginX, OriginY;  // first corner
  float FrameWidth, FrameHeight;
  uint16_t DashWord;
  uint8_t FillColor;       // 177 = no fill
  uint8_t FrameSpare;
  float FrameSpareValue;
};

struct ArrowBody {         // type 3
  float OriginX, OriginY;  // start of the shaft
  float Length;
  uint8_t HeadStyle;       // 0..14
  uint16_t DashWord;
  float HeadWidth, HeadLength, ShaftWidth;   // local units
};

struct TextBody {          // type 4 text and type 12 atom (the atom continues the text body)
  float OriginX, OriginY;  // reference point of the label; for atoms the atom's position
  uint16_t LabelOffset;    // into the TextBuffer
  uint8_t FontIndex1, FontIndex2;
  uint8_t Italic1, Italic2;
  uint16_t Weight1, Weight2;
  uint16_t Font2HeightPercent, Font2WidthPercent;
  uint8_t Proportional;
  uint8_t Kerning;
  uint8_t IndexSizePercent;
  uint8_t SuperShiftPercent, SubShiftPercent;
  uint16_t AtomScratch;    // atoms: working number of single operations
  uint8_t ClearancePercent;
  uint8_t AromaticFlag;
  float Z;                 // atoms: depth in mm
};

struct CircleBody {        // type 5 circle or arc
  float OriginX, OriginY;  // centre
  float Radius;
  int16_t StartAngle, EndAngle;   // 0.0002 rad; equal = full circle
  uint8_t Direction;
  uint16_t DashWord;
  uint8_t Step;            // 1 centre, 2 radius dragged, 3 complete
  uint8_t FillColor;
  uint8_t CircleSpare;
};

struct ArcArrowBody {      // type 9: the circle body with a head
  float OriginX, OriginY;
  float Radius;
  int16_t StartAngle, EndAngle;
  uint8_t Direction;
  uint16_t DashWord;
  uint8_t Step;
  uint8_t HeadType;        // 0..8
  float HeadWidth, HeadLength;
};

struct AromaticCircleBody {   // type 14
  float OriginX, OriginY;
  float Radius;            // 1.0; the matrix carries the radius
  int16_t StartAngle, EndAngle;
  uint8_t Direction;
  uint16_t DashWord;
  uint8_t Step;            // created with 3
  float Z;                 // mean z of the ring atoms
  uint8_t SizePercent;
  uint16_t RingAtoms[7];   // ring order; a shorter list ends with 0
};

struct BezierBody {        // type 6: no origin, the points take its place
  float PointX[4];
  float PointY[4];
  uint16_t DashWord;
  uint8_t PointsPlaced;    // 4 = complete
  uint8_t FillColor;
  uint8_t BezierSpare;
};

struct BezierArrowBody {   // type 10
  float PointX[4];
  float PointY[4];
  uint16_t DashWord;
  uint8_t PointsPlaced;
  uint32_t ArrowHeadWord;
};

struct AnchorBody {        // type 8
  float OriginX, OriginY;
};

struct BondBody {          // type 11
  float StartX, StartY;    // relative to atom 1
  float EndX, EndY;        // relative to atom 2; absolute while Atom2 is 0
  uint16_t Atom1, Atom2;
  uint8_t BondType;
  float BondWidth1, BondWidth2;
  uint16_t ChainMark;
  uint16_t Recompute;
  uint16_t Visited;
  uint16_t InnerRef1, InnerRef2;
};

struct MarkerBody {        // type 15
  float P1X, P1Y;
  float P2X, P2Y;
  uint16_t MarkerKind;     // bit 0 horizontal, bit 1 vertical, bit 2 through both points
  uint16_t MarkerFlag;
};

struct ObjectRecord {
  uint8_t Type;
  uint8_t Color;           // PaletteIndex; 177 = invisible
  uint16_t WidthWord;      // bits 0-14 width in 1/100 mm, bit 15 square ends
  uint8_t ForegroundLevel; // n >= 1: foreground object with a halo of (n - 1) / 10 mm
  uint16_t ObjectFlags;
  uint8_t Group;           // 1..255, 0 = none
  uint8_t DeletionGeneration;   // 0 live; 1..16 deleted; type 0: the type before the purge
  float Matrix[4];         // M0, M1 local x axis; M2, M3 local y axis
  union {
    uint8_t Raw[39];
    LineBody Line;
    FrameBody Frame;
    ArrowBody Arrow;
    TextBody Text;
    TextBody Atom;
    CircleBody Circle;
    ArcArrowBody ArcArrow;
    AromaticCircleBody Aromatic;
    BezierBody Bezier;
    BezierArrowBody BezierArrow;
    AnchorBody Anchor;
    BondBody Bond;
    MarkerBody Marker;
  };
};

#pragma pack(pop)

static_assert(sizeof(ObjectRecord) == 64, "object records are 64 bytes");
static_assert(offsetof(ObjectRecord, ObjectFlags) == 5 && offsetof(ObjectRecord, Group) == 7 &&
              offsetof(ObjectRecord, DeletionGeneration) == 8 && offsetof(ObjectRecord, Matrix) == 9 &&
              offsetof(ObjectRecord, Raw) == 25, "record header layout");
static_assert(sizeof(LineBody) == 14 && sizeof(FrameBody) == 24 && sizeof(ArrowBody) == 27, "graphic bodies");
static_assert(sizeof(TextBody) == 35 && offsetof(TextBody, AtomScratch) == 27 && offsetof(TextBody, Z) == 31,
              "text and atom body");
static_assert(sizeof(CircleBody) == 22 && sizeof(ArcArrowBody) == 29 && sizeof(AromaticCircleBody) == 39,
              "circle bodies");
static_assert(sizeof(BezierBody) == 37 && sizeof(BezierArrowBody) == 39, "Bezier bodies");
static_assert(sizeof(BondBody) == 39 && offsetof(BondBody, Atom1) == 16 && offsetof(BondBody, BondType) == 20 &&
              offsetof(BondBody, InnerRef2) == 37, "bond body");

// 8-character names of the buffer listing, indexed by type: six characters padded with blanks and
// two NUL bytes; row 0 is all NUL.
extern const char ObjectTypeNames[16][8];

// A record is live when it is not an empty slot and not deleted.
inline bool IsLive(const ObjectRecord& r) { return r.Type != ObjEmpty && r.DeletionGeneration == 0; }
inline bool IsLabelled(const ObjectRecord& r) { return r.Type == ObjText || r.Type == ObjAtom; }

// Field conversions shared by every writer of the record fields.
uint16_t WidthWordFromWidth(float width_mm, bool square_ends);
float WidthFromWidthWord(uint16_t width_word);
bool WidthWordSquareEnds(uint16_t width_word);
uint16_t DashWordMake(float spacing_mm, int line_type);
int DashWordLineType(uint16_t dash_word);       // 0 solid, 1 dashed, 2 dotted, 3 dash-dot
float DashWordSpacing(uint16_t dash_word);
bool DashWordBroken(uint16_t dash_word);
uint32_t ArrowHeadWordMake(int arrow_style, float head_width, float head_length);
int ArrowHeadType(uint32_t head_word);
float ArrowHeadWidth(uint32_t head_word);
float ArrowHeadLength(uint32_t head_word);
int32_t AngleToUnits(float radians);     // callers keep the low 16 bits
float AngleFromUnits(int32_t units);    // the 16-bit field sign-extended
uint16_t PercentOf(float part, float whole);     // integer part of part / whole x 100 + 0.5
