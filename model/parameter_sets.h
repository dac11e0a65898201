// The eight parameter sets: what the user presets about new objects, output, the screen and the
// exchange formats. Each set is a packed record whose layout is also the byte form that drawing
// files carry, so every offset below is fixed. Each set exists three times: the built-in default
// (a constant), the current set that everything reads and the dialogs write, and the file copy in
// ParameterShadows through which settings and drawing files travel. Also here: the five change
// flags, the group mask bits, the field table with the settings keys, and the loose settings that
// the settings file keeps beside the sets.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// A face in font-table form: pitch-and-family byte, then a NUL-terminated face name.
struct FontFaceRecord {
  uint8_t PitchAndFamily;
  char FaceName[32];
};

// Colours in the sets are platform COLORREFs: red, green, blue, 0.
typedef uint32_t RgbColor;

struct GraphicParameterSet {   // "/G/"
  char Tag[4];
  float LineWidth;             // mm; key "Line width"
  int16_t Ends;                // 0 round, 1 square
  int16_t LineType;            // 0 solid, 1 dashed, 2 dotted, 3 dash-dot
  float DashSpacing;           // mm
  uint8_t ColorNumber;         // palette index of the line colour
  uint8_t ColorRgb[3];         // carried along, written by nothing; no key
  float ArrowWidth, ArrowLength, ArrowShaft;   // mm
  float HiddenSpacing;         // clearance around foreground objects, mm
  uint8_t FillColor;           // palette index, 177 = no fill
  float RoundRad;              // mm; stored, taken by no object
};

struct BondParameterSet {      // "/B/"; all lengths in mm
  char Tag[4];
  float Dashing;               // types 1 and 12, and the second width of type 11
  float Double;                // types 2, 3, 11
  float Triple;                // type 4
  float Thick;                 // type 5
  float Wedge;                 // types 6, 7
  float Hatch;                 // hatch spacing, types 7 and 8 (second width)
  float Hatching;              // width of type 8
  float Waves;                 // width of types 9, 10
  float WaveLength;            // key "Wave length"; types 9, 10 (second width)
  float AtomBond;              // key "Atom<->bond": bond-end clearance at labels, %
  float AromCircle;            // key "Arom. Circle": aromatic circle size, % of the inner radius
};

// Font roles index the arrays of four: 0 atom font 1, 1 atom font 2, 2 text font 1, 3 text font 2.
// Label kinds index the arrays of two: 0 atoms, 1 texts. Font 1 of kind k is role 2k.
enum { FontRoleAtom1 = 0, FontRoleAtom2 = 1, FontRoleText1 = 2, FontRoleText2 = 3 };
enum { LabelKindAtom = 0, LabelKindText = 1 };

struct FontParameterSet {      // "/F/"
  char Tag[4];
  union {                      // the font dialog's last choice per role
    struct { LOGFONTA LogFontAtom1, LogFontAtom2, LogFontText1, LogFontText2; };
    LOGFONTA LogFont[4];
  };
  union {                      // the face of each role
    struct { FontFaceRecord FontNameAtom1, FontNameAtom2, FontNameText1, FontNameText2; };
    FontFaceRecord FontName[4];
  };
  uint8_t FaceIndex[4];        // FontTable index per role; derived from FontName, no key
  float Height[4];             // mm per role
  float Width[4];              // mm per role
  int16_t Weight[4];           // platform weights
  uint8_t Italic[4];
  float Direction[2];          // per kind, radians, (360 - shown degrees) x pi / 180
  uint8_t WidthRelation[2];    // key "Width Relation": stretch in %, 1..255
  int16_t Proportional[2];     // 1 proportional, 0 fixed spacing
  uint8_t Kerning[2];          // %
  uint8_t IndexHeight[2];      // key "Index Height": sub- and superscript size, %
  uint8_t ShiftSuper[2];       // key "Shift Super", %
  uint8_t ShiftSub[2];         // key "Shift Sub", %
};

struct PrintParameterSet {     // "/D/"
  char Tag[4];
  int16_t XPosition;           // key "x-Position": 1 left, 2 centre, 3 right
  int16_t YPosition;           // key "y-Position": 1 top, 2 middle, 3 bottom
  float XShift, YShift;        // keys "x-Shift", "y-Shift", mm
  float Faktor;                // enlargement of the printout
  int16_t ScaleLineWidths;     // 1 widths grow with Faktor; no key
  int16_t SelectedOnly;        // no key; cleared whenever the print options open
  int16_t Colored;
  int16_t Backgroundtyp;       // 0 none, 1 whole sheet, 2 drawing area
  RgbColor ShadowColor;
  RgbColor HighlightColor;
  int16_t BackgroundColors[2]; // key "Background Colors": palette indices of the gradient ends
  int16_t Shadow, Highlight;
  float ShadowShift;           // mm
  int16_t Portrait;
  uint8_t Reserved[2];
};

enum { UnitMillimetre = 0, UnitInch = 1, UnitPoint = 2 };

struct SystemParameterSet {    // "/S/"
  char Tag[4];
  int16_t InfoLine;
  int16_t Beep;
  int16_t Unit;                // UnitMillimetre, UnitInch, UnitPoint
  float AutoPhi;               // radians
  int16_t Auto_like_Grid;
  float AutoDistance;          // mm
  int16_t Atom_like_Text;
  int16_t SubstituteString;
  int16_t PostScriptUnclipped; // no key
  uint8_t Reserved[2];
  int16_t AutoMode_at_Start;
  int16_t Keep_PolyMode;
  int16_t Auto_ShiftMode;      // mm of the autoscroll border zone
  float RadiusFactor;
  int16_t FontSize;            // pixels, the shell's own font
  char FontName[32];
};

struct GridParameterSet {      // "/R/"; arrays by grid number 0 and 1
  char Tag[4];
  int16_t Typ[2];              // 0 orthogonal, 1 hexagonal edge on top, 2 corner on top
  float X0Position[2];         // key "x-0-position", mm
  float Y0Position[2];         // key "y-0-position", mm
  float ZOrigin[2];            // mm; no key
  float PointDistance[2];      // mm
  double Direction[2];         // radians, 0 to 2 pi
  double DirectionOffset[2];   // 30 degrees for Typ 2, else 0; no key
};

struct ColorParameterSet {     // "/C/"
  char Tag[4];
  RgbColor DrawBackground, DrawGraphik, DrawRubberInv, DrawRubber, DrawActivate, DrawRaster,
      DrawLineal, MenuBackground, InfoBackground, InfoText, DlgBackground;
  float X_Calibration;         // screen pixels per mm; 0 = take the display's at the next reset
  float Y_Calibration;
  int16_t Own_Dialog_BkGr;
  int16_t Own_Control_BkGr;
};

struct ImportExportParameterSet {   // "/H/" (the drawing-file section is "/O/")
  char Tag[4];
  int16_t H_C, H_Hetero, Charge, Unknown_to_C, C_to_Point, H_to_Point, He_to_Point;
  int16_t d_to_s, t_to_s, a_to_s;
  float Ang_to_mm;             // mm per Angstrom
  int16_t Persp_SS, Persp_BG, Persp_BP, Persp_XY, Persp_H, Bondtyp_to_z;
  int16_t Persp_Werte[8];      // far/near percentages: line width, character size, bond width
  int16_t HPGL_ColorTable[9];  // palette index (low byte) of HP-GL pens 0..8
};

#pragma pack(pop)

static_assert(sizeof(LOGFONTA) == 60, "the embedded platform font description");
static_assert(sizeof(FontFaceRecord) == 33, "face record");
static_assert(sizeof(GraphicParameterSet) == 41 && offsetof(GraphicParameterSet, ColorRgb) == 0x11 &&
                  offsetof(GraphicParameterSet, FillColor) == 0x24 && offsetof(GraphicParameterSet, RoundRad) == 0x25,
              "graphic set");
static_assert(sizeof(BondParameterSet) == 48 && offsetof(BondParameterSet, AromCircle) == 0x2C, "bond set");
static_assert(sizeof(FontParameterSet) == 446 && offsetof(FontParameterSet, LogFontText2) == 0xB8 &&
                  offsetof(FontParameterSet, FontNameAtom1) == 0xF4 && offsetof(FontParameterSet, FontNameText2) == 0x157 &&
                  offsetof(FontParameterSet, FaceIndex) == 0x178 && offsetof(FontParameterSet, Height) == 0x17C &&
                  offsetof(FontParameterSet, Weight) == 0x19C && offsetof(FontParameterSet, Direction) == 0x1A8 &&
                  offsetof(FontParameterSet, Proportional) == 0x1B2 && offsetof(FontParameterSet, ShiftSub) == 0x1BC,
              "font set");
static_assert(sizeof(PrintParameterSet) == 52 && offsetof(PrintParameterSet, ShadowColor) == 0x1C &&
                  offsetof(PrintParameterSet, BackgroundColors) == 0x24 && offsetof(PrintParameterSet, ShadowShift) == 0x2C &&
                  offsetof(PrintParameterSet, Portrait) == 0x30,
              "print set");
static_assert(sizeof(SystemParameterSet) == 72 && offsetof(SystemParameterSet, AutoPhi) == 0x0A &&
                  offsetof(SystemParameterSet, AutoDistance) == 0x10 && offsetof(SystemParameterSet, AutoMode_at_Start) == 0x1C &&
                  offsetof(SystemParameterSet, RadiusFactor) == 0x22 && offsetof(SystemParameterSet, FontName) == 0x28,
              "system set");
static_assert(sizeof(GridParameterSet) == 72 && offsetof(GridParameterSet, PointDistance) == 0x20 &&
                  offsetof(GridParameterSet, Direction) == 0x28 && offsetof(GridParameterSet, DirectionOffset) == 0x38,
              "grid set");
static_assert(sizeof(ColorParameterSet) == 60 && offsetof(ColorParameterSet, DlgBackground) == 0x2C &&
                  offsetof(ColorParameterSet, X_Calibration) == 0x30 && offsetof(ColorParameterSet, Own_Control_BkGr) == 0x3A,
              "colour set");
static_assert(sizeof(ImportExportParameterSet) == 74 && offsetof(ImportExportParameterSet, Ang_to_mm) == 0x18 &&
                  offsetof(ImportExportParameterSet, Persp_Werte) == 0x28 &&
                  offsetof(ImportExportParameterSet, HPGL_ColorTable) == 0x38,
              "import and export set");

// The current sets.
extern GraphicParameterSet GraphicParameters;
extern BondParameterSet BondParameters;
extern FontParameterSet FontParameters;
extern PrintParameterSet PrintParameters;
extern SystemParameterSet SystemParameters;
extern GridParameterSet GridParameters;
extern ColorParameterSet ColorParameters;
extern ImportExportParameterSet ImportExportParameters;
// The grids as they were before the last grid positioning or orientation tool started.
extern GridParameterSet PreviousGrid;

// The built-in defaults. The import and export set has none: its current set starts with
// ImportExportParametersAtStart and its file copy starts zero-filled.
extern const GraphicParameterSet GraphicParametersDefault;
extern const BondParameterSet BondParametersDefault;
extern const FontParameterSet FontParametersDefault;
extern const PrintParameterSet PrintParametersDefault;
extern const SystemParameterSet SystemParametersDefault;
extern const GridParameterSet GridParametersDefault;
extern const ColorParameterSet ColorParametersDefault;
extern const ImportExportParameterSet ImportExportParametersAtStart;

// The file copies through which settings files and drawing files are read and written.
struct ParameterShadowSets {
  FontParameterSet FontParameters;
  BondParameterSet BondParameters;
  GraphicParameterSet GraphicParameters;
  PrintParameterSet PrintParameters;
  SystemParameterSet SystemParameters;
  ColorParameterSet ColorParameters;
  GridParameterSet GridParameters;
  ImportExportParameterSet ImportExportParameters;
};
extern ParameterShadowSets ParameterShadows;

// Parameter groups of a settings operation.
enum : uint8_t {
  ParamGroupGraphic = 0x01,
  ParamGroupBond = 0x02,
  ParamGroupFont = 0x04,
  ParamGroupPrint = 0x08,
  ParamGroupSystem = 0x10,
  ParamGroupColor = 0x20,
  ParamGroupGrid = 0x40,
  ParamGroupImportExport = 0x80,
  ParamGroupsAll = 0xFF,
};

// Unsaved changes of settings (not of the drawing).
extern int16_t DrawingParamsChanged;       // graphic, bond and font sets
extern int16_t PrintParamsChanged;
extern int16_t SystemParamsChanged;        // system and screen-colour sets
extern int16_t GridParamsChanged;
extern int16_t ImportExportParamsChanged;

// Clears the change flags of the groups in the mask (0x01, 0x02 and 0x04 share one flag, as do
// 0x10 and 0x20).
void ParamsChangedClear(uint8_t group_mask);
// 1 while a flag other than GridParamsChanged is set: the exit query then offers to save settings.
int ParamsChangedForExit();

// Value forms of the settings keys (how the settings file writes a field).
enum ParamForm : uint8_t {
  FormInt16Array, FormByteArray, FormFloatArray, FormDoubleArray, FormColor, FormString,
  FormLogFont, FormFontName,
};

// One keyed field of a set: its settings key, byte offset in the set, form and value count, and
// for the numeric forms the range of its values that a settings file may give it: what its dialog
// or command can produce (a length in mm, an angle as stored, a switch 0 or 1), or for a field that
// none bounds, what keeps every computation with it working. ZeroToo: 0 is taken besides the
// range (a calibration of 0 stands for the display's own). Bounded: how many of the values the
// range bounds, the first ones (0: all of them); the others take whatever their form holds.
// The reals of the sets that drawings carry are read by the drawings' rule instead (any real the
// program can use, files/parameter_set_check.h): their ranges here are their dialogs'.
struct ParameterField {
  const char* Key;
  uint16_t Offset;
  ParamForm Form;
  uint8_t Count;
  double Lower, Upper;
  uint8_t ZeroToo;
  uint8_t Bounded;
};
// The range of the print offsets (x-Shift, y-Shift), mm: the print dialog's, and where the print
// layout's alignments place a drawing at most.
constexpr float PrintShiftLimit = 1000.0f;
// The reach of a set's real in a drawing, whatever its dialog allows: twice the reach of a
// drawing (model/record_finite.h), the largest size or span a record holds. Every length, factor,
// percentage and angle within it keeps every computation that uses it finite.
constexpr float ParameterReach = 2.0e6f;
// Whether a real of a set is one the program can use: finite and within ParameterReach (a NaN is
// not). The drawing reader takes every set whose keyed reals are all usable, as they stand.
inline bool ParameterValueUsable(double v) { return v >= -ParameterReach && v <= ParameterReach; }
// Value k of a real field (float or double) of a set's bytes.
double ParameterRealAt(const ParameterField& f, const void* set, int k);
// Whether the integer v is one that value k of the integer field f may hold: within the field's
// range (0 besides it where ZeroToo), or for a value past the Bounded ones, what its form holds.
// The one rule for the integers of the sets: the settings reader takes by it, and the drawing
// reader takes a set only when every keyed integer is held.
bool ParameterIntegerHeld(const ParameterField& f, int k, double v);

// One set: tag, size, settings section, group bit, its change flag and its three copies, and its
// keyed fields in layout order (fields without a key are absent).
struct ParameterSetInfo {
  const char* Tag;
  uint16_t Size;
  const char* Section;
  uint8_t GroupBit;
  int16_t* ChangeFlag;
  void* Current;
  void* Shadow;
  const void* Default;         // ImportExportParametersAtStart for the import and export set
  const ParameterField* Fields;
  uint8_t FieldCount;
};
// In the order of the group bits: graphic, bond, font, print, system, colour, grid, import/export.
extern const ParameterSetInfo ParameterSetTable[8];
// The entry for one group bit, or null.
const ParameterSetInfo* ParameterSetFor(uint8_t group_bit);

// Start-up: each built-in default into its file copy and from there into the current set (graphic,
// bond, colour, font, print, system, grid), then the current grids into PreviousGrid.
void ParameterSetsInit();
// Puts back into the current set of the group every keyed real that is not usable
// (ParameterValueUsable) from before, a copy of that set made before a command wrote it: what a
// command takes into a set stays what a drawing carrying it can open with.
void ParameterSetUsableKeep(uint8_t group_bit, const void* before);
// Whole-set byte copies by group mask: current sets into their file copies, and back.
void ParametersToShadows(uint8_t group_mask);
void ParametersFromShadows(uint8_t group_mask);

// The factors and names of the display units are the dialog helpers' (UnitFactors, UnitNames).

// Settings kept beside the sets in [SystemParameters]: plain program globals.
extern float RotationFactor;         // factor of the rotation tools
extern float RotationHotSpot;        // angle window of the rotation snapping, degrees
extern int16_t RotationSkips;        // pointer moves a snapped rotation angle is held
extern float DepthCueing[4];         // percentages of the screen shade lists
extern int16_t Flag1;                // grid-based hot-spot size of the canvas hit test
extern int16_t SkipRegistration;     // 1: no warning when the OLE server is not registered
extern int16_t BigGridPoints;        // grid points as 2 x 2 pixels
extern int16_t FileBuffer;           // read from settings files only
extern uint8_t FontDescription[5];   // charset, out precision, clip precision, quality, pitch
extern uint16_t FontDescriptionRead; // set once a settings file held FontDescription, never cleared

// [TestParameters], read only. Beta_TestMode is BetaTestMode of core/app_state.h.
struct TestParameterValues {
  int16_t Perspective;               // the EFFECTS dialog offers perspective only when non-zero
  int16_t Beta_LL_active;
};
extern TestParameterValues TestParameters;

// Resets the loose settings above to their built-in values.
void LooseSettingsInit();
