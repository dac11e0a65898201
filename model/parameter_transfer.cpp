// Apply and take of parameters between the current sets and the object records.
#include "model/parameter_transfer.h"
#include "core/app_state.h"
#include <cmath>
#include <cstring>
#include "core/messages.h"
#include "model/geometry.h"
#include "model/model_ops_links.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/record_finite.h"

const int32_t ParameterGroupSizes[5] = {10, 5, 15, 10, 40};

ParameterSelection CommandSelection = {};
ParameterSelection TemplateSelection = {};
ParameterSelection WorkSelection = {};

// Entries with a meaning.
enum {
  EntryLineWidth = 0, EntryEnds = 1, EntryColor = 2, EntryDashSpacing = 3, EntryLineType = 4,
  EntryHiddenSpacing = 5, EntryFillColor = 6,
  EntryArrowWidth = 10, EntryArrowLength = 11, EntryArrowShaft = 12,
  EntryDashing = 15, EntryDouble = 16, EntryTriple = 17, EntryThick = 18, EntryWedge = 19,
  EntryHatch = 20, EntryHatching = 21, EntryWaves = 22, EntryWaveLength = 23,
  EntryAtomBond = 24, EntryAromCircle = 25,
  EntryAtomFonts = 30, EntryTextFonts = 31, EntryFontSize = 32, EntryStretch = 33,
  EntryDirection = 34, EntryProportional = 35, EntryKerning = 36, EntryIndexHeight = 37,
  EntryShiftSuper = 38, EntryShiftSub = 39,
};

// Which bond set field fills which width of which bond type (the same table in both directions).
struct BondWidthRule {
  uint8_t BondType;
  uint8_t Entry;
  uint8_t Width;   // 1 BondWidth1, 2 BondWidth2
  float BondParameterSet::*Field;
};
static const BondWidthRule BondWidthRules[] = {
    {BondBroken, EntryDashing, 1, &BondParameterSet::Dashing},
    {BondDouble, EntryDouble, 1, &BondParameterSet::Double},
    {BondAsymDouble, EntryDouble, 1, &BondParameterSet::Double},
    {BondTriple, EntryTriple, 1, &BondParameterSet::Triple},
    {BondThick, EntryThick, 1, &BondParameterSet::Thick},
    {BondWedge, EntryWedge, 1, &BondParameterSet::Wedge},
    {BondHashedWedge, EntryWedge, 1, &BondParameterSet::Wedge},
    {BondHashedWedge, EntryHatch, 2, &BondParameterSet::Hatch},
    {BondThickHashed, EntryHatching, 1, &BondParameterSet::Hatching},
    {BondThickHashed, EntryHatch, 2, &BondParameterSet::Hatch},
    {BondZigzag, EntryWaves, 1, &BondParameterSet::Waves},
    {BondZigzag, EntryWaveLength, 2, &BondParameterSet::WaveLength},
    {BondWavy, EntryWaves, 1, &BondParameterSet::Waves},
    {BondWavy, EntryWaveLength, 2, &BondParameterSet::WaveLength},
    {BondAromatic, EntryDouble, 1, &BondParameterSet::Double},
    {BondAromatic, EntryDashing, 2, &BondParameterSet::Dashing},
};

static const BondWidthRule* BondRule(uint8_t bond_type, int entry) {
  for (const BondWidthRule& rule : BondWidthRules)
    if (rule.BondType == bond_type && rule.Entry == entry) return &rule;
  return nullptr;
}

static float& BondWidth(ObjectRecord& r, const BondWidthRule& rule) {
  return rule.Width == 1 ? r.Bond.BondWidth1 : r.Bond.BondWidth2;
}

// The dash word of the types that have one, or null.
static uint16_t* DashWordOf(ObjectRecord& r) {
  switch (r.Type) {
    case ObjLine: return &r.Line.DashWord;
    case ObjFrame: return &r.Frame.DashWord;
    case ObjArrow: return &r.Arrow.DashWord;
    case ObjCircle: return &r.Circle.DashWord;
    case ObjBezier: return &r.Bezier.DashWord;
    case ObjArcArrow: return &r.ArcArrow.DashWord;
    case ObjBezierArrow: return &r.BezierArrow.DashWord;
    case ObjAromaticCircle: return &r.Aromatic.DashWord;
    default: return nullptr;
  }
}

// The fill colour of frames, circles (not aromatic circles) and Bezier curves, or null.
static uint8_t* FillColorOf(ObjectRecord& r) {
  switch (r.Type) {
    case ObjFrame: return &r.Frame.FillColor;
    case ObjCircle: return &r.Circle.FillColor;
    case ObjBezier: return &r.Bezier.FillColor;
    default: return nullptr;
  }
}

// Head width and length of arrows and arc arrows (local units), or null.
static float* HeadWidthOf(ObjectRecord& r) {
  return r.Type == ObjArrow ? &r.Arrow.HeadWidth : r.Type == ObjArcArrow ? &r.ArcArrow.HeadWidth : nullptr;
}
static float* HeadLengthOf(ObjectRecord& r) {
  return r.Type == ObjArrow ? &r.Arrow.HeadLength : r.Type == ObjArcArrow ? &r.ArcArrow.HeadLength : nullptr;
}
static bool HasBroadShaft(const ObjectRecord& r) {
  return r.Type == ObjArrow && r.Arrow.HeadStyle >= 9 && r.Arrow.HeadStyle <= 13;
}

// Lengths on the drawing of a local value along the x axis (M0, M1) and the y axis (M2, M3).
static float AlongX(const ObjectRecord& r, float v) {
  return std::sqrt((r.Matrix[0] * v) * (r.Matrix[0] * v) + (r.Matrix[1] * v) * (r.Matrix[1] * v) + 0.000001f);
}
static float AlongY(const ObjectRecord& r, float v) {
  return std::sqrt((r.Matrix[2] * v) * (r.Matrix[2] * v) + (r.Matrix[3] * v) * (r.Matrix[3] * v) + 0.000001f);
}
static float AxisX(const ObjectRecord& r) { return std::sqrt(r.Matrix[0] * r.Matrix[0] + r.Matrix[1] * r.Matrix[1]); }
static float AxisY(const ObjectRecord& r) { return std::sqrt(r.Matrix[2] * r.Matrix[2] + r.Matrix[3] * r.Matrix[3]); }

// Label kind of a text or atom record: 0 atoms, 1 texts.
static int LabelKind(const ObjectRecord& r) { return r.Type == ObjAtom ? LabelKindAtom : LabelKindText; }

// Integer part of v + 0.5 as the record's percent and byte fields take it.
static int Rounded(float v) { return (int)(v + 0.5f); }

void ParamGroupsSelect(ParameterSelection* selection, const char* groups) {
  int entry = 0;
  for (int g = 0; g < 4; ++g) {
    const uint8_t chosen = groups && groups[g] == '1' ? 1 : 0;
    for (int n = 0; n < ParameterGroupSizes[g]; ++n) selection->Entry[entry++] = chosen;
    if (groups && !groups[g]) groups = nullptr;   // a short string chooses nothing further
  }
}

// ---- Apply ----

static void ApplyCommon(ObjectRecord& r, int entry) {
  const GraphicParameterSet& g = GraphicParameters;
  switch (entry) {
    case EntryLineWidth:
      r.WidthWord = (uint16_t)((r.WidthWord & 0x8000) | (Rounded(g.LineWidth * 100.0f) & 0x7FFF));
      break;
    case EntryEnds:
      r.WidthWord = (uint16_t)((r.WidthWord & 0x7FFF) | (g.Ends ? 0x8000 : 0));
      break;
    case EntryColor:
      r.Color = g.ColorNumber;
      break;
    case EntryHiddenSpacing:
      if (r.ForegroundLevel) r.ForegroundLevel = (uint8_t)(Rounded(g.HiddenSpacing * 10.0f) + 1);
      break;
    default:
      break;
  }
}

static void ApplyFontEntry(ObjectRecord& r, int entry) {
  FontParameterSet& f = FontParameters;
  TextBody& t = r.Text;
  const int k = LabelKind(r), r1 = 2 * k, r2 = 2 * k + 1;
  float* m = r.Matrix;
  switch (entry) {
    case EntryAtomFonts:
    case EntryTextFonts:
      if (entry != (k == LabelKindAtom ? EntryAtomFonts : EntryTextFonts)) break;
      t.FontIndex1 = f.FaceIndex[r1];
      t.FontIndex2 = f.FaceIndex[r2];
      t.Weight1 = (uint16_t)f.Weight[r1];
      t.Weight2 = (uint16_t)f.Weight[r2];
      t.Italic1 = f.Italic[r1];
      t.Italic2 = f.Italic[r2];
      break;
    case EntryFontSize: {
      // A degenerate axis has no direction to scale along and is left as it is.
      const float x = AxisX(r), y = AxisY(r);
      if (y > 0) {
        m[2] *= f.Height[r1] / y;
        m[3] *= f.Height[r1] / y;
      }
      if (x > 0) {
        m[0] *= f.Width[r1] / x;
        m[1] *= f.Width[r1] / x;
      }
      t.Font2HeightPercent = PercentOf(f.Height[r2], f.Height[r1]);
      t.Font2WidthPercent = PercentOf(f.Width[r2], f.Width[r1]);
      break;
    }
    case EntryStretch: {
      const float x = AxisX(r), y = AxisY(r);
      if (x > 0) {
        const float s = f.WidthRelation[k] * y * 0.01f / x;
        m[0] *= s;
        m[1] *= s;
      }
      t.Font2WidthPercent = (uint16_t)Rounded(f.WidthRelation[k] * t.Font2HeightPercent * 0.01f);
      break;
    }
    case EntryDirection: {
      if (f.Direction[k] == FullTurn) f.Direction[k] = 0;
      const float a = (float)SafeAtan2(m[1], m[0]);
      const float turn = FullTurn - a + f.Direction[k];
      const float c = std::cos(turn), s = std::sin(turn);
      const float m0 = c * m[0] - s * m[1], m1 = s * m[0] + c * m[1];
      const float m2 = c * m[2] - s * m[3], m3 = s * m[2] + c * m[3];
      m[0] = m0;
      m[1] = m1;
      m[2] = m2;
      m[3] = m3;
      break;
    }
    case EntryProportional: t.Proportional = (uint8_t)(f.Proportional[k] & 0xFF); break;
    case EntryKerning: t.Kerning = f.Kerning[k]; break;
    case EntryIndexHeight: t.IndexSizePercent = f.IndexHeight[k]; break;
    case EntryShiftSuper: t.SuperShiftPercent = f.ShiftSuper[k]; break;
    case EntryShiftSub: t.SubShiftPercent = f.ShiftSub[k]; break;
    default: break;
  }
}

static void ApplyTypeEntry(ObjectRecord& r, int entry) {
  const GraphicParameterSet& g = GraphicParameters;
  const BondParameterSet& b = BondParameters;
  if (uint16_t* dash = DashWordOf(r)) {
    if (entry == EntryDashSpacing) *dash = (uint16_t)((*dash & 0xC000) | (DashWordMake(g.DashSpacing, 0) & 0x3FFF));
    if (entry == EntryLineType) *dash = (uint16_t)((*dash & 0x3FFF) | ((g.LineType & 3) << 14));
  }
  if (entry == EntryFillColor)
    if (uint8_t* fill = FillColorOf(r)) *fill = g.FillColor;
  switch (r.Type) {
    case ObjArrow:
    case ObjArcArrow:
      if (entry == EntryArrowWidth) *HeadWidthOf(r) *= g.ArrowWidth / AlongY(r, *HeadWidthOf(r));
      if (entry == EntryArrowLength) *HeadLengthOf(r) *= g.ArrowLength / AlongX(r, *HeadLengthOf(r));
      if (entry == EntryArrowShaft && HasBroadShaft(r)) r.Arrow.ShaftWidth *= g.ArrowShaft / AlongY(r, r.Arrow.ShaftWidth);
      break;
    case ObjBezierArrow: {
      uint32_t& head = r.BezierArrow.ArrowHeadWord;
      if (entry == EntryArrowWidth) head = (head & ~(0x3FFFu << 14)) | (((uint32_t)(int)(g.ArrowWidth * 100.0f) & 0x3FFF) << 14);
      if (entry == EntryArrowLength) head = (head & ~0x3FFFu) | ((uint32_t)(int)(g.ArrowLength * 100.0f) & 0x3FFF);
      break;
    }
    case ObjBond:
      if (const BondWidthRule* rule = BondRule(r.Bond.BondType, entry)) BondWidth(r, *rule) = b.*(rule->Field);
      break;
    case ObjAtom:
      if (entry == EntryAtomBond) r.Atom.ClearancePercent = (uint8_t)(int)std::floor(b.AtomBond);
      ApplyFontEntry(r, entry);
      break;
    case ObjText:
      ApplyFontEntry(r, entry);
      break;
    case ObjAromaticCircle:
      if (entry == EntryAromCircle) r.Aromatic.SizePercent = (uint8_t)(int)std::floor(b.AromCircle + 0.5f);
      break;
    default:
      break;
  }
}

static bool IsCommonEntry(int entry) {
  return entry == EntryLineWidth || entry == EntryEnds || entry == EntryColor || entry == EntryHiddenSpacing;
}

bool ParametersApply(const ParameterSelection* selection, uint16_t selected_only) {
  int first = -1, last = -1;
  for (int e = 0; e < ParameterSelectionEntries; ++e) {
    if (!selection->Entry[e]) continue;
    if (first < 0) first = e;
    last = e;
  }
  if (first < 0) return true;
  // A set's value can lie within what a set holds and still give a record past the reach (a head
  // width along a stretched matrix, a font height on a label drawn large): such an apply is
  // refused whole, as every other step that writes records is.
  RecordsChange change(RecordsChange::Tallied);
  bool atoms = false;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& seen = Rec(i);
    if (!IsLive(seen)) continue;
    if (selected_only && !(seen.ObjectFlags & FlagSelected)) continue;
    change.Alter((uint16_t)i, [&](ObjectRecord& r) {
      for (int e = first; e <= last; ++e)
        if (selection->Entry[e] && IsCommonEntry(e)) ApplyCommon(r, e);
      for (int e = first; e <= last; ++e)
        if (selection->Entry[e] && !IsCommonEntry(e)) ApplyTypeEntry(r, e);
      if (r.Type == ObjBond) r.Bond.Recompute = 1;
      if (r.Type == ObjAtom) atoms = true;
    });
  }
  if (!change.Holds()) {
    CoordinatesRefused();
    return false;
  }
  OpsDirtySet(1);
  // Label sizes may have changed under every bond end.
  if (atoms) BondsRecomputeSet(1);
  // Sizes, widths and heads changed: every object's screen cells are computed afresh.
  RegionBitsValidTo = 0;
  return true;
}

// ---- Take ----

// Fills the LOGFONT of one font role from font n (1 or 2) of a text or atom record.
static int TakeFace(const ObjectRecord& r, int n) {
  FontParameterSet& f = FontParameters;
  const TextBody& t = r.Text;
  const int role = 2 * LabelKind(r) + n - 1;
  const uint8_t index = n == 1 ? t.FontIndex1 : t.FontIndex2;
  FontFaceRecord face;
  const int found = OpsFontFace(index, &face);
  if (found == 0) return 0;
  LOGFONTA& lf = f.LogFont[role];
  f.FaceIndex[role] = index;
  if (found > 0) {
    memcpy(lf.lfFaceName, face.FaceName, sizeof lf.lfFaceName);
    lf.lfFaceName[sizeof lf.lfFaceName - 1] = 0;
    lf.lfPitchAndFamily = face.PitchAndFamily;
  }
  float h = AxisY(r), w = AxisX(r);
  if (n == 2) {
    h = h * t.Font2HeightPercent / 100.0f;
    w = w * t.Font2WidthPercent / 100.0f;
  }
  // Pixels of a 96 dpi screen per mm.
  lf.lfHeight = -Rounded(h * 3.77f);
  lf.lfWidth = (h > 0 && Rounded(w / h * 100.0f) == 100) ? 0 : -Rounded(w * 3.77f);
  lf.lfWeight = n == 1 ? t.Weight1 : t.Weight2;
  lf.lfItalic = n == 1 ? t.Italic1 : t.Italic2;
  return 1;
}

// Takes one entry from a record when the record carries it; 1 when taken, 0 when not carried,
// -1 when taking must stop.
static int TakeEntry(ObjectRecord& r, int entry) {
  GraphicParameterSet& g = GraphicParameters;
  BondParameterSet& b = BondParameters;
  FontParameterSet& f = FontParameters;
  switch (entry) {
    case EntryLineWidth: g.LineWidth = (r.WidthWord & 0x7FFF) * 0.01f; return 1;
    case EntryEnds: g.Ends = (r.WidthWord & 0x8000) ? 1 : 0; return 1;
    case EntryColor: g.ColorNumber = r.Color; return 1;
    case EntryHiddenSpacing:
      if (!r.ForegroundLevel) return 0;
      g.HiddenSpacing = (r.ForegroundLevel - 1) * 0.1f;
      return 1;
    case EntryDashSpacing:
    case EntryLineType: {
      const uint16_t* dash = DashWordOf(r);
      if (!dash) return 0;
      if (entry == EntryDashSpacing) g.DashSpacing = (*dash & 0x3FFF) * 0.01f;
      else g.LineType = (int16_t)(*dash >> 14);
      return 1;
    }
    case EntryFillColor: {
      const uint8_t* fill = FillColorOf(r);
      if (!fill) return 0;
      g.FillColor = *fill;
      return 1;
    }
    case EntryArrowWidth:
    case EntryArrowLength:
      if (r.Type == ObjBezierArrow) {
        const uint32_t head = r.BezierArrow.ArrowHeadWord;
        if (entry == EntryArrowWidth) g.ArrowWidth = ((head >> 14) & 0x3FFF) * 0.01f;
        else g.ArrowLength = (head & 0x3FFF) * 0.01f;
        return 1;
      }
      if (!HeadWidthOf(r)) return 0;
      if (entry == EntryArrowWidth) g.ArrowWidth = AlongY(r, *HeadWidthOf(r));
      else g.ArrowLength = AlongX(r, *HeadLengthOf(r));
      return 1;
    case EntryArrowShaft:
      if (!HasBroadShaft(r)) return 0;
      g.ArrowShaft = AlongY(r, r.Arrow.ShaftWidth);
      return 1;
    case EntryAtomBond:
      if (r.Type != ObjAtom) return 0;
      b.AtomBond = r.Atom.ClearancePercent;
      return 1;
    case EntryAromCircle:
      if (r.Type != ObjAromaticCircle) return 0;
      b.AromCircle = r.Aromatic.SizePercent;
      return 1;
    default:
      break;
  }
  if (entry >= EntryDashing && entry <= EntryWaveLength) {
    if (r.Type != ObjBond) return 0;
    const BondWidthRule* rule = BondRule(r.Bond.BondType, entry);
    if (!rule) return 0;
    b.*(rule->Field) = BondWidth(r, *rule);
    return 1;
  }
  if (entry < EntryAtomFonts || !IsLabelled(r)) return 0;
  const TextBody& t = r.Text;
  const int k = LabelKind(r), r1 = 2 * k, r2 = 2 * k + 1;
  switch (entry) {
    case EntryAtomFonts:
    case EntryTextFonts:
      if (entry != (k == LabelKindAtom ? EntryAtomFonts : EntryTextFonts)) return 0;
      if (!TakeFace(r, 1) || !TakeFace(r, 2)) {
        InfoLineSignal(0);
        return -1;
      }
      return 1;
    case EntryFontSize:
      f.Height[r1] = AxisY(r);
      f.Height[r2] = t.Font2HeightPercent * f.Height[r1] * 0.01f;
      f.Width[r1] = AxisX(r);
      f.Width[r2] = t.Font2WidthPercent * f.Width[r1] * 0.01f;
      return 1;
    case EntryStretch: {
      const float y = AxisY(r);
      // The set holds a stretch of 1 to 255 percent.
      const int stretch = y > 0 ? Rounded(AxisX(r) / y * 100.0f) : 100;
      f.WidthRelation[k] = (uint8_t)(stretch < 1 ? 1 : stretch > 255 ? 255 : stretch);
      return 1;
    }
    case EntryDirection: {
      // The set keeps directions in 0 .. 2 pi.
      float a = (float)SafeAtan2(r.Matrix[1], r.Matrix[0]);
      if (a < 0) a += FullTurn;
      f.Direction[k] = a;
      return 1;
    }
    case EntryProportional: f.Proportional[k] = t.Proportional; return 1;
    case EntryKerning: f.Kerning[k] = t.Kerning; return 1;
    case EntryIndexHeight: f.IndexHeight[k] = t.IndexSizePercent; return 1;
    case EntryShiftSuper: f.ShiftSuper[k] = t.SuperShiftPercent; return 1;
    case EntryShiftSub: f.ShiftSub[k] = t.SubShiftPercent; return 1;
    default: return 0;
  }
}

// False for an entry that TakeEntry would not take from the record, whatever it holds: entries
// no record carries, and those of bonds, atoms, aromatic circles or labelled objects on others.
// Passing them by spares a call per entry for every object an export delivers.
static bool MayCarry(const ObjectRecord& r, int entry) {
  if ((entry > EntryFillColor && entry < EntryArrowWidth) || (entry > EntryArrowShaft && entry < EntryDashing) ||
      (entry > EntryAromCircle && entry < EntryAtomFonts))
    return false;
  if (entry >= EntryDashing && entry <= EntryWaveLength) return r.Type == ObjBond;
  if (entry == EntryAtomBond) return r.Type == ObjAtom;
  if (entry == EntryAromCircle) return r.Type == ObjAromaticCircle;
  if (entry >= EntryAtomFonts) return IsLabelled(r);
  return true;
}

// The entries of the selection taken from the records into the current sets.
static void EntriesTake(const ParameterSelection* selection, uint16_t object_index) {
  // The entries still wanted, in order; each record takes what it carries and leaves the rest.
  int wanted[ParameterSelectionEntries];
  int n = 0;
  for (int e = 0; e < ParameterSelectionEntries; ++e)
    if (object_index || selection->Entry[e]) wanted[n++] = e;
  if (!n) return;
  const int count = ObjectBuffer.Count;
  const int first = object_index ? object_index : 1;
  const int last = object_index ? (object_index <= count ? object_index : 0) : count;
  for (int i = first; i <= last && n; ++i) {
    ObjectRecord& r = RecWrite(i);
    if (!IsLive(r)) continue;
    if (!object_index && !(r.ObjectFlags & FlagSelected)) continue;
    if (r.Type == ObjBond) r.Bond.Recompute = 1;
    int left = 0;
    for (int k = 0; k < n; ++k) {
      const int taken = MayCarry(r, wanted[k]) ? TakeEntry(r, wanted[k]) : 0;
      if (taken < 0) return;
      if (!taken) wanted[left++] = wanted[k];
    }
    n = left;
  }
}

void ParametersTake(const ParameterSelection* selection, uint16_t object_index) {
  // A record within the reach can still give a length beyond it (a head along a stretched
  // matrix, a second font a hundred times the first): such a value is not taken, the set keeps
  // the one it had, so that every drawing saved with the sets opens with them again.
  const GraphicParameterSet graphic = GraphicParameters;
  const BondParameterSet bond = BondParameters;
  const FontParameterSet font = FontParameters;
  EntriesTake(selection, object_index);
  ParameterSetUsableKeep(ParamGroupGraphic, &graphic);
  ParameterSetUsableKeep(ParamGroupBond, &bond);
  ParameterSetUsableKeep(ParamGroupFont, &font);
}
