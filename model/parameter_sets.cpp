// The built-in parameter sets, the current sets and their file copies, the change flags, the table
// of settings keys and the loose settings kept beside the sets.
#include "model/parameter_sets.h"
#include <cstring>
#include "model/record_finite.h"

// Gives the program its parameter sets with start values and lets other code handle them alike, by
// a group bit or a mask of such bits. One table row per set ties together its size, change flag,
// working copy, shadow, defaults and field list; lookup, copying and flag clearing go through that
// table. At start the defaults of seven sets are copied to the shadows and from there to the
// working copies; later, whole sets can be copied either way between the two. The field lists give
// key, place, form and range of single values. The loose settings stand outside the table and are
// reset on their own.
static_assert(ParameterReach == 2 * DrawingReach, "a set's reals reach as far as a record's sizes");

namespace {

// The record starts all zero, so fields not set here, such as the width, leave the choice to
// Windows. A negative height asks for a character height of 13 units rather than a cell height.
LOGFONTA LogFontMake(LONG weight, const char* face) {
  LOGFONTA f = {};
  f.lfHeight = -13;
  f.lfWeight = weight;
  f.lfCharSet = 1;             // DEFAULT_CHARSET
  f.lfOutPrecision = 4;        // OUT_TT_PRECIS
  f.lfPitchAndFamily = 2;      // VARIABLE_PITCH
  // Copying one byte less than the field leaves the last byte zero, so a name that is too long is
  // cut but still terminated.
  std::strncpy(f.lfFaceName, face, sizeof f.lfFaceName - 1);
  return f;
}

FontFaceRecord FaceMake(const char* face) {
  FontFaceRecord r = {};
  r.PitchAndFamily = 2;
  std::strncpy(r.FaceName, face, sizeof r.FaceName - 1);
  return r;
}

const float TenPointMm = 3.5277f;   // 10 pt in mm, the built-in character size

FontParameterSet FontDefaultMake() {
  FontParameterSet s = {};
  std::memcpy(s.Tag, "/F/", 4);
  s.LogFontAtom1 = LogFontMake(700, "Arial");
  s.LogFontAtom2 = LogFontMake(700, "Chemistry");
  s.LogFontText1 = LogFontMake(400, "Arial");
  s.LogFontText2 = LogFontMake(400, "Chemistry");
  s.FontNameAtom1 = FaceMake("Arial");
  s.FontNameAtom2 = FaceMake("Chemistry");
  s.FontNameText1 = FaceMake("Arial");
  s.FontNameText2 = FaceMake("Chemistry");
  // Roles run in the order atom 1, atom 2, text 1, text 2, so role < 2 picks the atoms' weight of
  // 700. This matches the weights given to the LOGFONT records above.
  for (int role = 0; role < 4; ++role) {
    s.FaceIndex[role] = 1;
    s.Height[role] = TenPointMm;
    s.Width[role] = TenPointMm;
    s.Weight[role] = role < 2 ? 700 : 400;
    s.Italic[role] = 0;
  }
  for (int kind = 0; kind < 2; ++kind) {
    s.Direction[kind] = 0.0f;
    s.WidthRelation[kind] = 100;
    s.Proportional[kind] = 1;
    s.Kerning[kind] = 0;
    s.IndexHeight[kind] = 66;
    s.ShiftSuper[kind] = 50;
    s.ShiftSub[kind] = 50;
  }
  return s;
}

SystemParameterSet SystemDefaultMake() {
  SystemParameterSet s = {};
  std::memcpy(s.Tag, "/S/", 4);
  s.InfoLine = 1;
  s.Beep = 1;
  s.Unit = UnitMillimetre;
  s.AutoPhi = 3.141593f / 4.0f;
  s.Auto_like_Grid = 0;
  s.AutoDistance = 8.0f;
  s.Atom_like_Text = 0;
  s.SubstituteString = 0;
  s.PostScriptUnclipped = 0;
  s.AutoMode_at_Start = 1;
  s.Keep_PolyMode = 0;
  s.Auto_ShiftMode = 10;
  s.RadiusFactor = 1.0f;
  s.FontSize = 14;
  std::strcpy(s.FontName, "Arial");
  return s;
}

}  // namespace

// Values are matched to members by position, so a member added or moved in the struct needs the
// same change here. The compiler objects only where a value does not fit the type it lands on.
const GraphicParameterSet GraphicParametersDefault = {
    {'/', 'G', '/', 0}, 0.4f, 1, 0, 2.0f, 0, {0, 0, 0}, 1.5f, 3.0f, 1.0f, 0.4f, 177, 0.0f};

const BondParameterSet BondParametersDefault = {
    {'/', 'B', '/', 0}, 2.0f, 1.2f, 2.0f, 1.2f, 1.2f, 1.0f, 1.0f, 1.0f, 1.0f, 80.0f, 70.0f};

// Filled by a function call, unlike the sets written out as lists. Definitions in one file are
// initialised from top to bottom, so FontParameters, which copies this set, has to stand further
// down.
const FontParameterSet FontParametersDefault = FontDefaultMake();

const PrintParameterSet PrintParametersDefault = {
    {'/', 'D', '/', 0}, 2, 2, 0.0f, 0.0f, 1.0f, 1, 0, 1, 0, RGB(0, 0, 0), RGB(255, 255, 255),
    {161, 164}, 0, 0, 0.3f, 1, {0, 0}};

const SystemParameterSet SystemParametersDefault = SystemDefaultMake();

const GridParameterSet GridParametersDefault = {
    {'/', 'R', '/', 0}, {0, 1}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {8.0f, 8.0f}, {0.0, 0.0}, {0.0, 0.0}};

const ColorParameterSet ColorParametersDefault = {
    {'/', 'C', '/', 0},
    RGB(177, 177, 177), RGB(0, 0, 0), RGB(0, 255, 0), RGB(255, 0, 255), RGB(255, 0, 0),
    RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 64, 128), RGB(0, 0, 128), RGB(255, 255, 255),
    RGB(0, 255, 255),
    3.657f, 3.657f, 1, 1};

const ImportExportParameterSet ImportExportParametersAtStart = {
    {'/', 'H', '/', 0}, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 12.0f, 0, 0, 0, 0, 2, 1,
    {50, 200, 50, 200, 50, 200, 100, 100},
    {255, 0, 8, 64, 38, 120, 148, 148, 24}};

// The working sets start as copies of the built-in values, so they hold usable numbers even before
// ParameterSetsInit runs.
GraphicParameterSet GraphicParameters = GraphicParametersDefault;
BondParameterSet BondParameters = BondParametersDefault;
FontParameterSet FontParameters = FontParametersDefault;
PrintParameterSet PrintParameters = PrintParametersDefault;
SystemParameterSet SystemParameters = SystemParametersDefault;
GridParameterSet GridParameters = GridParametersDefault;
ColorParameterSet ColorParameters = ColorParametersDefault;
ImportExportParameterSet ImportExportParameters = ImportExportParametersAtStart;
GridParameterSet PreviousGrid = GridParametersDefault;

// All zero until filled. ParameterSetsInit leaves the import and export shadow out, so something
// such as ParametersToShadows must fill it before ParametersFromShadows is called with that bit;
// otherwise the working set is overwritten with zeros, tag included.
ParameterShadowSets ParameterShadows = {};

// Shared by the graphic, bond and font sets, so it cannot tell which of the three changed.
// SystemParamsChanged is shared in the same way by the system and colour sets.
int16_t DrawingParamsChanged = 0;
int16_t PrintParamsChanged = 0;
int16_t SystemParamsChanged = 0;
int16_t GridParamsChanged = 0;
int16_t ImportExportParamsChanged = 0;

namespace {

// Serves fonts, names, colours and strings, to which no number range applies, so the limits stay
// 0. In all four macros n counts elements, not bytes.
#define PF(set, member, key, form, n) {key, (uint16_t)offsetof(set, member), form, n, 0, 0, 0, 0}
#define PR(set, member, key, form, n, lower, upper) {key, (uint16_t)offsetof(set, member), form, n, lower, upper, 0, 0}
#define PZ(set, member, key, form, n, lower, upper) {key, (uint16_t)offsetof(set, member), form, n, lower, upper, 1, 0}
// Only the first elements, as many as bounded says, keep to the range; ParameterIntegerHeld lets
// the later ones take any value their form holds.
#define PB(set, member, key, form, n, lower, upper, bounded) \
  {key, (uint16_t)offsetof(set, member), form, n, lower, upper, 0, bounded}

// The ranges a settings file may give the fields (the reals of the sets that drawings carry are
// read by the drawings' rule instead; their ranges here are their dialogs'). Lengths of the
// graphic and bond dialogs: 0.01 to 100 mm; the print offsets +-1000 mm, the print factor 0.01 to 100; the angle of the automatic
// bonds 0.000001 to 90 degrees, stored in radians as its dialog turns it; the directions as their
// dialogs store them; the calibration what measuring a rectangle of a few hundred pixels as 1 to
// 1000 mm can give (0.1 to 1000 pixels per mm), or 0 for the display's own. Sizes and positions
// that no dialog bounds keep within the reach of a drawing. The integers: switches 0 or 1, the
// choices of their radio buttons, palette indices (176 entries, bytes for the graphic colours),
// the font dialog's weights and percentages, the 3D effects' percentages 1 to 999; the border of
// the automatic scrolling up to 1000 mm and the shell font's height up to 200 pixels, where no
// dialog sets them. A right click on a ring-size button makes Keep_PolyMode 2 (the ring size kept
// until another button); AutoMode_at_Start 1 to 3 also place the compass (left, middle, right).
// Persp_XY, Bondtyp_to_z and the last two percentages of Persp_Werte are carried, read by
// nothing: they take any value of their form and come back as they were.
// The integers of the graphic, font and print sets take whatever their form holds (the italic
// switches any byte): the writer of every earlier build wrote these sets into drawings as it held
// them, every value of each field among them, and a drawing that opened with its sets then opens
// with them now; what it brought into a set loads again from a settings file (a palette index
// past the palette reads its last entry).
constexpr double Coordinate = DrawingReach, Size = 2.0 * DrawingReach;
// As limits these two admit each 16-bit integer, so a row using them refuses nothing its field can
// store.
constexpr double Word = -32768, WordMax = 32767;
// The float is about 6.28318548, slightly more than 2 pi at 6.28318531. With the exact value as
// the limit, a full turn held in a float would be refused.
constexpr double Turn = 6.2831855f;   // 2 pi as the dialogs' floats hold it
// The numerator is 3.141593f widened to double, the same rounded pi that AutoPhi starts from. 90
// degrees then comes to about 1.57079649; a limit from exact pi, 1.57079633, would refuse the
// largest angle stored that way.
constexpr double DegreeStored = 3.1415929794311523 / 180.0;

// A key is the field's name in the settings and may differ from the member, as "Line width" does
// from LineWidth. Changing a key therefore changes which stored settings are recognised, while
// renaming a member does not.
const ParameterField GraphicFields[] = {
    PR(GraphicParameterSet, LineWidth, "Line width", FormFloatArray, 1, 0.01, 100),
    PR(GraphicParameterSet, Ends, "Ends", FormInt16Array, 1, Word, WordMax),
    PR(GraphicParameterSet, LineType, "LineType", FormInt16Array, 1, Word, WordMax),
    PR(GraphicParameterSet, DashSpacing, "DashSpacing", FormFloatArray, 1, 0, 100),
    PR(GraphicParameterSet, ColorNumber, "ColorNumber", FormByteArray, 1, 0, 255),
    PR(GraphicParameterSet, ArrowWidth, "ArrowWidth", FormFloatArray, 1, 0.01, 100),
    PR(GraphicParameterSet, ArrowLength, "ArrowLength", FormFloatArray, 1, 0.01, 100),
    PR(GraphicParameterSet, ArrowShaft, "ArrowShaft", FormFloatArray, 1, 0.01, 100),
    PR(GraphicParameterSet, HiddenSpacing, "HiddenSpacing", FormFloatArray, 1, 0.01, 25),
    PR(GraphicParameterSet, FillColor, "FillColor", FormByteArray, 1, 0, 255),
    PR(GraphicParameterSet, RoundRad, "RoundRad", FormFloatArray, 1, 0, Size),
};

const ParameterField BondFields[] = {
    PR(BondParameterSet, Dashing, "Dashing", FormFloatArray, 1, 0.01, 100),
    PR(BondParameterSet, Double, "Double", FormFloatArray, 1, 0.01, 100),
    PR(BondParameterSet, Triple, "Triple", FormFloatArray, 1, 0.01, 100),
    PR(BondParameterSet, Thick, "Thick", FormFloatArray, 1, 0.01, 100),
    PR(BondParameterSet, Wedge, "Wedge", FormFloatArray, 1, 0.01, 100),
    PR(BondParameterSet, Hatch, "Hatch", FormFloatArray, 1, 0.01, 100),
    PR(BondParameterSet, Hatching, "Hatching", FormFloatArray, 1, 0.01, 100),
    PR(BondParameterSet, Waves, "Waves", FormFloatArray, 1, 0.01, 100),
    PR(BondParameterSet, WaveLength, "Wave length", FormFloatArray, 1, 0.01, 100),
    PR(BondParameterSet, AtomBond, "Atom<->bond", FormFloatArray, 1, 0, 200),
    PR(BondParameterSet, AromCircle, "Arom. Circle", FormFloatArray, 1, 0, 200),
};

// FaceIndex is set by FontDefaultMake but has no row, so it has no key here and travels only when
// the whole set is copied. Fields with four elements are indexed by role, as in FontDefaultMake.
const ParameterField FontFields[] = {
    PF(FontParameterSet, LogFontAtom1, "LogFontAtom1", FormLogFont, 1),
    PF(FontParameterSet, LogFontAtom2, "LogFontAtom2", FormLogFont, 1),
    PF(FontParameterSet, LogFontText1, "LogFontText1", FormLogFont, 1),
    PF(FontParameterSet, LogFontText2, "LogFontText2", FormLogFont, 1),
    PF(FontParameterSet, FontNameAtom1, "FontNameAtom1", FormFontName, 1),
    PF(FontParameterSet, FontNameAtom2, "FontNameAtom2", FormFontName, 1),
    PF(FontParameterSet, FontNameText1, "FontNameText1", FormFontName, 1),
    PF(FontParameterSet, FontNameText2, "FontNameText2", FormFontName, 1),
    PR(FontParameterSet, Height, "Height", FormFloatArray, 4, 0, Size),
    PR(FontParameterSet, Width, "Width", FormFloatArray, 4, 0, Size),
    PR(FontParameterSet, Weight, "Weight", FormInt16Array, 4, Word, WordMax),
    PR(FontParameterSet, Italic, "Italic", FormByteArray, 4, 0, 255),
    PR(FontParameterSet, Direction, "Direction", FormFloatArray, 2, 0, Turn),
    PR(FontParameterSet, WidthRelation, "Width Relation", FormByteArray, 2, 1, 255),
    PR(FontParameterSet, Proportional, "Proportional", FormInt16Array, 2, Word, WordMax),
    PR(FontParameterSet, Kerning, "Kerning", FormByteArray, 2, 0, 255),
    PR(FontParameterSet, IndexHeight, "Index Height", FormByteArray, 2, 0, 255),
    PR(FontParameterSet, ShiftSuper, "Shift Super", FormByteArray, 2, 0, 255),
    PR(FontParameterSet, ShiftSub, "Shift Sub", FormByteArray, 2, 0, 255),
};

const ParameterField PrintFields[] = {
    PR(PrintParameterSet, XPosition, "x-Position", FormInt16Array, 1, Word, WordMax),
    PR(PrintParameterSet, YPosition, "y-Position", FormInt16Array, 1, Word, WordMax),
    PR(PrintParameterSet, XShift, "x-Shift", FormFloatArray, 1, -PrintShiftLimit, PrintShiftLimit),
    PR(PrintParameterSet, YShift, "y-Shift", FormFloatArray, 1, -PrintShiftLimit, PrintShiftLimit),
    PR(PrintParameterSet, Faktor, "Faktor", FormFloatArray, 1, 0.01, 100),
    PR(PrintParameterSet, Colored, "Colored", FormInt16Array, 1, Word, WordMax),
    PR(PrintParameterSet, Backgroundtyp, "Backgroundtyp", FormInt16Array, 1, Word, WordMax),
    PF(PrintParameterSet, ShadowColor, "ShadowColor", FormColor, 1),
    PF(PrintParameterSet, HighlightColor, "HighlightColor", FormColor, 1),
    PR(PrintParameterSet, BackgroundColors, "Background Colors", FormInt16Array, 2, Word, WordMax),
    PR(PrintParameterSet, Shadow, "Shadow", FormInt16Array, 1, Word, WordMax),
    PR(PrintParameterSet, Highlight, "Highlight", FormInt16Array, 1, Word, WordMax),
    PR(PrintParameterSet, ShadowShift, "ShadowShift", FormFloatArray, 1, -100, 100),
    PR(PrintParameterSet, Portrait, "Portrait", FormInt16Array, 1, Word, WordMax),
};

// PostScriptUnclipped has a default but no row, so it too travels only with the whole set. The
// lower limit of AutoPhi is small but above zero, which keeps an angle of 0 out of its range.
const ParameterField SystemFields[] = {
    PR(SystemParameterSet, InfoLine, "InfoLine", FormInt16Array, 1, 0, 1),
    PR(SystemParameterSet, Beep, "Beep", FormInt16Array, 1, 0, 1),
    PR(SystemParameterSet, Unit, "Unit", FormInt16Array, 1, 0, 2),
    PR(SystemParameterSet, AutoPhi, "AutoPhi", FormFloatArray, 1, 0.000001 * DegreeStored, 90 * DegreeStored),
    PR(SystemParameterSet, Auto_like_Grid, "Auto_like_Grid", FormInt16Array, 1, 0, 1),
    PR(SystemParameterSet, AutoDistance, "AutoDistance", FormFloatArray, 1, 0.1, 1000),
    PR(SystemParameterSet, Atom_like_Text, "Atom_like_Text", FormInt16Array, 1, 0, 1),
    PR(SystemParameterSet, SubstituteString, "SubstituteString", FormInt16Array, 1, 0, 1),
    PR(SystemParameterSet, AutoMode_at_Start, "AutoMode_at_Start", FormInt16Array, 1, 0, 3),
    PR(SystemParameterSet, Keep_PolyMode, "Keep_PolyMode", FormInt16Array, 1, 0, 2),
    PR(SystemParameterSet, Auto_ShiftMode, "Auto_ShiftMode", FormInt16Array, 1, 0, 1000),
    PR(SystemParameterSet, RadiusFactor, "RadiusFactor", FormFloatArray, 1, 0, Size),
    PR(SystemParameterSet, FontSize, "FontSize", FormInt16Array, 1, -200, 200),
    PF(SystemParameterSet, FontName, "FontName", FormString, 1),
};

// Each row holds two elements, and Direction is the one field in these tables stored as doubles.
// Its second element lies 8 bytes after the first, where that of PointDistance lies 4 bytes after.
const ParameterField GridFields[] = {
    PR(GridParameterSet, Typ, "Typ", FormInt16Array, 2, 0, 2),
    PR(GridParameterSet, X0Position, "x-0-position", FormFloatArray, 2, -Coordinate, Coordinate),
    PR(GridParameterSet, Y0Position, "y-0-position", FormFloatArray, 2, -Coordinate, Coordinate),
    PR(GridParameterSet, PointDistance, "PointDistance", FormFloatArray, 2, 0, 1000),
    PR(GridParameterSet, Direction, "Direction", FormDoubleArray, 2, -Turn, Turn),
};

const ParameterField ColorFields[] = {
    PF(ColorParameterSet, DrawBackground, "DrawBackground", FormColor, 1),
    PF(ColorParameterSet, DrawGraphik, "DrawGraphik", FormColor, 1),
    PF(ColorParameterSet, DrawRubberInv, "DrawRubberInv", FormColor, 1),
    PF(ColorParameterSet, DrawRubber, "DrawRubber", FormColor, 1),
    PF(ColorParameterSet, DrawActivate, "DrawActivate", FormColor, 1),
    PF(ColorParameterSet, DrawRaster, "DrawRaster", FormColor, 1),
    PF(ColorParameterSet, DrawLineal, "DrawLineal", FormColor, 1),
    PF(ColorParameterSet, MenuBackground, "MenuBackground", FormColor, 1),
    PF(ColorParameterSet, InfoBackground, "InfoBackground", FormColor, 1),
    PF(ColorParameterSet, InfoText, "InfoText", FormColor, 1),
    PF(ColorParameterSet, DlgBackground, "DlgBackground", FormColor, 1),
    PZ(ColorParameterSet, X_Calibration, "X_Calibration", FormFloatArray, 1, 0.1, 1000),
    PZ(ColorParameterSet, Y_Calibration, "Y_Calibration", FormFloatArray, 1, 0.1, 1000),
    PR(ColorParameterSet, Own_Dialog_BkGr, "Own_Dialog_BkGr", FormInt16Array, 1, 0, 1),
    PR(ColorParameterSet, Own_Control_BkGr, "Own_Control_BkGr", FormInt16Array, 1, 0, 1),
};

const ParameterField ImportExportFields[] = {
    PR(ImportExportParameterSet, H_C, "H_C", FormInt16Array, 1, 0, 1),
    PR(ImportExportParameterSet, H_Hetero, "H_Hetero", FormInt16Array, 1, 0, 1),
    PR(ImportExportParameterSet, Charge, "Charge", FormInt16Array, 1, 0, 1),
    PR(ImportExportParameterSet, Unknown_to_C, "Unknown_to_C", FormInt16Array, 1, 0, 1),
    PR(ImportExportParameterSet, C_to_Point, "C_to_Point", FormInt16Array, 1, 0, 1),
    PR(ImportExportParameterSet, H_to_Point, "H_to_Point", FormInt16Array, 1, 0, 1),
    PR(ImportExportParameterSet, He_to_Point, "He_to_Point", FormInt16Array, 1, 0, 1),
    PR(ImportExportParameterSet, d_to_s, "d_to_s", FormInt16Array, 1, 0, 1),
    PR(ImportExportParameterSet, t_to_s, "t_to_s", FormInt16Array, 1, 0, 1),
    PR(ImportExportParameterSet, a_to_s, "a_to_s", FormInt16Array, 1, 0, 1),
    PR(ImportExportParameterSet, Ang_to_mm, "Ang_to_mm", FormFloatArray, 1, 1e-06, 100),
    PR(ImportExportParameterSet, Persp_SS, "Persp_SS", FormInt16Array, 1, 0, 1),
    PR(ImportExportParameterSet, Persp_BG, "Persp_BG", FormInt16Array, 1, 0, 1),
    PR(ImportExportParameterSet, Persp_BP, "Persp_BP", FormInt16Array, 1, 0, 1),
    PR(ImportExportParameterSet, Persp_XY, "Persp_XY", FormInt16Array, 1, Word, WordMax),
    PR(ImportExportParameterSet, Persp_H, "Persp_H", FormInt16Array, 1, 0, 3),
    PR(ImportExportParameterSet, Bondtyp_to_z, "Bondtyp_to_z", FormInt16Array, 1, Word, WordMax),
    PB(ImportExportParameterSet, Persp_Werte, "Persp_Werte", FormInt16Array, 8, 1, 999, 6),
    PR(ImportExportParameterSet, HPGL_ColorTable, "HPGL_ColorTable", FormInt16Array, 9, 0, 255),
};

#undef PF
#undef PR
#undef PZ
#undef PB

// Takes the row count from the array's type, so adding a row to a field table needs no second
// edit, and a plain pointer does not compile. The uint8_t result limits a table to 255 rows.
template <size_t N>
constexpr uint8_t CountOf(const ParameterField (&)[N]) { return (uint8_t)N; }

}  // namespace

// Current, Shadow and Default of a row must be the same struct that Size measures, because whole
// sets are copied between them with memcpy through untyped pointers. Group bits must differ, since
// ParameterSetFor returns the first match. Eight separate bits use up a uint8_t mask, so a ninth
// set would need wider masks as well as a larger table.
const ParameterSetInfo ParameterSetTable[8] = {
    {"/G/", sizeof(GraphicParameterSet), "GraphicParameters", ParamGroupGraphic, &DrawingParamsChanged,
     &GraphicParameters, &ParameterShadows.GraphicParameters, &GraphicParametersDefault, GraphicFields,
     CountOf(GraphicFields)},
    {"/B/", sizeof(BondParameterSet), "BondParameters", ParamGroupBond, &DrawingParamsChanged, &BondParameters,
     &ParameterShadows.BondParameters, &BondParametersDefault, BondFields, CountOf(BondFields)},
    {"/F/", sizeof(FontParameterSet), "FontParameters", ParamGroupFont, &DrawingParamsChanged, &FontParameters,
     &ParameterShadows.FontParameters, &FontParametersDefault, FontFields, CountOf(FontFields)},
    {"/D/", sizeof(PrintParameterSet), "PrintParameters", ParamGroupPrint, &PrintParamsChanged, &PrintParameters,
     &ParameterShadows.PrintParameters, &PrintParametersDefault, PrintFields, CountOf(PrintFields)},
    {"/S/", sizeof(SystemParameterSet), "SystemParameters", ParamGroupSystem, &SystemParamsChanged,
     &SystemParameters, &ParameterShadows.SystemParameters, &SystemParametersDefault, SystemFields,
     CountOf(SystemFields)},
    {"/C/", sizeof(ColorParameterSet), "ColorParameters", ParamGroupColor, &SystemParamsChanged,
     &ColorParameters, &ParameterShadows.ColorParameters, &ColorParametersDefault, ColorFields,
     CountOf(ColorFields)},
    {"/R/", sizeof(GridParameterSet), "GridParameters", ParamGroupGrid, &GridParamsChanged, &GridParameters,
     &ParameterShadows.GridParameters, &GridParametersDefault, GridFields, CountOf(GridFields)},
    {"/H/", sizeof(ImportExportParameterSet), "Import/ExportParameters", ParamGroupImportExport,
     &ImportExportParamsChanged, &ImportExportParameters, &ParameterShadows.ImportExportParameters,
     &ImportExportParametersAtStart, ImportExportFields, CountOf(ImportExportFields)},
};

// Compares for equality, so it needs exactly one group's bit; a mask joining two groups matches no
// row and gives nullptr.
const ParameterSetInfo* ParameterSetFor(uint8_t group_bit) {
  for (const ParameterSetInfo& info : ParameterSetTable)
    if (info.GroupBit == group_bit) return &info;
  return nullptr;
}

// Clearing one group also clears the others that share its flag: a mask with only the bond bit
// resets DrawingParamsChanged for the graphic and font sets too.
void ParamsChangedClear(uint8_t group_mask) {
  for (const ParameterSetInfo& info : ParameterSetTable)
    if (group_mask & info.GroupBit) *info.ChangeFlag = 0;
}

// The grid's flag does not count, so a changed grid alone gives 0. The result is 0 or 1, not a
// flag's own value.
int ParamsChangedForExit() {
  return DrawingParamsChanged || PrintParamsChanged || SystemParamsChanged || ImportExportParamsChanged;
}

// Drops whatever the shadows and working copies of seven sets held. The change flags are not
// touched; a caller that wants them clear must also call ParamsChangedClear.
void ParameterSetsInit() {
  // The order start-up has always used; the import and export set is left as it started.
  static const uint8_t order[] = {ParamGroupGraphic, ParamGroupBond, ParamGroupColor, ParamGroupFont,
                                  ParamGroupPrint, ParamGroupSystem, ParamGroupGrid};
  for (uint8_t bit : order) {
    // Used without a null test, so each bit in order must have its row in ParameterSetTable.
    const ParameterSetInfo* info = ParameterSetFor(bit);
    std::memcpy(info->Shadow, info->Default, info->Size);
    std::memcpy(info->Current, info->Shadow, info->Size);
  }
  // Has to follow the loop, so that it copies the grid after its reset.
  PreviousGrid = GridParameters;
}

// Tests an integer, passed as a double, for element k of a field. The free tail comes first, so
// the range never reaches it: Persp_Werte has Bounded 6, so element 6 may be -5, while element 5
// must lie from 1 to 999. A Bounded of 0 puts the range on all elements. Not a number fails every
// comparison and gives false.
bool ParameterIntegerHeld(const ParameterField& f, int k, double v) {
  if (f.Bounded && k >= f.Bounded) return f.Form == FormByteArray ? v >= 0 && v <= 255 : v >= Word && v <= WordMax;
  if (f.ZeroToo && v == 0) return true;
  return v >= f.Lower && v <= f.Upper;
}

// Widens a float to double, which is exact. Any form other than FormFloatArray is read as 8-byte
// doubles, so callers must pick out the real fields first, as ParameterSetUsableKeep does, and
// keep k below f.Count.
double ParameterRealAt(const ParameterField& f, const void* set, int k) {
  const uint8_t* at = static_cast<const uint8_t*>(set) + f.Offset;
  if (f.Form == FormFloatArray) {
    float v;
    // Copying the bytes works whatever the alignment of the address, which reading through a cast
    // pointer would not guarantee.
    std::memcpy(&v, at + 4 * k, 4);
    return v;
  }
  double v;
  std::memcpy(&v, at + 8 * k, 8);
  return v;
}

// Puts back reals in the working set that ParameterValueUsable refuses. The argument before must
// point to a full copy of the same set from ahead of the change, since the same offsets are read
// from it; its values are not tested. Elements are restored one by one: if only element 2 of
// Height is refused, the 4 bytes at Offset + 8 come from the old copy and the other three heights
// stay new.
void ParameterSetUsableKeep(uint8_t group_bit, const void* before) {
  const ParameterSetInfo* info = ParameterSetFor(group_bit);
  if (!info) return;
  uint8_t* set = static_cast<uint8_t*>(info->Current);
  const uint8_t* old = static_cast<const uint8_t*>(before);
  for (int i = 0; i < info->FieldCount; ++i) {
    const ParameterField& f = info->Fields[i];
    if (f.Form != FormFloatArray && f.Form != FormDoubleArray) continue;
    const size_t size = f.Form == FormFloatArray ? 4 : 8;
    for (int k = 0; k < f.Count; ++k)
      if (!ParameterValueUsable(ParameterRealAt(f, set, k)))
        std::memcpy(set + f.Offset + size * k, old + f.Offset + size * k, size);
  }
}

// Copies whole sets, so fields without a key are saved as well. The change flags stay as they are.
void ParametersToShadows(uint8_t group_mask) {
  for (const ParameterSetInfo& info : ParameterSetTable)
    if (group_mask & info.GroupBit) std::memcpy(info.Shadow, info.Current, info.Size);
}

// Overwrites the chosen working sets, so values not yet copied to the shadows are lost. The
// shadows must have been filled before, and the change flags again stay as they are.
void ParametersFromShadows(uint8_t group_mask) {
  for (const ParameterSetInfo& info : ParameterSetTable)
    if (group_mask & info.GroupBit) std::memcpy(info.Current, info.Shadow, info.Size);
}


// The start values from here on are repeated in LooseSettingsInit; change both together, or a
// reset will give other values than a fresh start.
float RotationFactor = 4.0f;
float RotationHotSpot = 1.5f;
int16_t RotationSkips = 4;
float DepthCueing[4] = {70.0f, 50.0f, 50.0f, 50.0f};
int16_t Flag1 = 0;
int16_t SkipRegistration = 1;
int16_t BigGridPoints = 0;
int16_t FileBuffer = 64;
uint8_t FontDescription[5] = {1, 0, 0, 0, 2};
uint16_t FontDescriptionRead = 0;
TestParameterValues TestParameters = {0, 0};

// None of these settings belongs to a parameter set, so neither ParameterSetsInit nor the shadow
// functions reset them; a full reset needs this call as well.
void LooseSettingsInit() {
  RotationFactor = 4.0f;
  RotationHotSpot = 1.5f;
  RotationSkips = 4;
  DepthCueing[0] = 70.0f;
  DepthCueing[1] = DepthCueing[2] = DepthCueing[3] = 50.0f;
  Flag1 = 0;
  SkipRegistration = 1;
  BigGridPoints = 0;
  FileBuffer = 64;
  static const uint8_t description[5] = {1, 0, 0, 0, 2};
  std::memcpy(FontDescription, description, sizeof FontDescription);
  FontDescriptionRead = 0;
  TestParameters = {0, 0};
}
