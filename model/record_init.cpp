// Record initialisation from the current parameter sets.
#include "model/record_init.h"
#include <cmath>
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"

namespace {

// The font block of texts (kind 1, roles 2 and 3) and atoms (kind 0, roles 0 and 1).
void FontBlockSet(ObjectRecord& r, int kind) {
  const FontParameterSet& f = FontParameters;
  // The two faces of a label sit side by side in the per-role arrays, so face, width, height,
  // weight and italic are read at r1 and r2, while direction, kerning, proportional and the index
  // percentages exist once per kind and are read at kind.
  int r1 = 2 * kind, r2 = r1 + 1;
  TextBody& t = r.Text;
  t.FontIndex1 = f.FaceIndex[r1];
  t.FontIndex2 = f.FaceIndex[r2];
  float d = f.Direction[kind], w = f.Width[r1], h = f.Height[r1];
  // Atoms ignore the direction unless Atom_like_Text is set. A zero direction also takes the plain
  // branch, which stores exact zeros; the rotated formula would give Matrix[2] as -0.0.
  bool upright = d == 0.0f || (kind == LabelKindAtom && SystemParameters.Atom_like_Text == 0);
  if (upright) {
    r.Matrix[0] = w;
    r.Matrix[1] = 0.0f;
    r.Matrix[2] = 0.0f;
    r.Matrix[3] = h;
  } else {
    // Matrix[0..1] is the width axis and Matrix[2..3] the height axis, both turned by d in
    // radians. Their lengths stay w and h, so the font size can be recovered from a turned label:
    // w 10, h 12 and a quarter turn give about (0, 10, -12, 0).
    r.Matrix[0] = w * std::cos(d);
    r.Matrix[1] = w * std::sin(d);
    r.Matrix[2] = -h * std::sin(d);
    r.Matrix[3] = h * std::cos(d);
  }
  t.Weight1 = (uint16_t)f.Weight[r1];
  t.Weight2 = (uint16_t)f.Weight[r2];
  t.Italic1 = f.Italic[r1];
  t.Italic2 = f.Italic[r2];
  // The matrix carries only the first face's size, so the second face is kept relative to it and
  // scales along when the matrix changes.
  t.Font2HeightPercent = PercentOf(f.Height[r2], f.Height[r1]);
  t.Font2WidthPercent = PercentOf(f.Width[r2], f.Width[r1]);
  t.Proportional = (uint8_t)f.Proportional[kind];
  t.Kerning = f.Kerning[kind];
  t.IndexSizePercent = f.IndexHeight[kind];
  t.SuperShiftPercent = f.ShiftSuper[kind];
  t.SubShiftPercent = f.ShiftSub[kind];
}

// The type and widths are taken again on every call, but the ends and Recompute are reset only for
// a fresh record, so refreshing or re-typing keeps the bond's place. BondWidth2 is written in four
// of the branches; in the others a bond that isn't fresh keeps its earlier value.
void BondSet(ObjectRecord& r, bool fresh) {
  BondBody& b = r.Bond;
  if (fresh) {
    // While constructing, an Atom1 already in the record survives a direct call with mode 2;
    // ObjectRecordStart has cleared it by then.
    if (!ToolState.Constructing) b.Atom1 = 0;
    b.Recompute = 1;
    b.StartX = b.StartY = b.EndX = b.EndY = 0.0f;
    b.BondWidth1 = b.BondWidth2 = 0.0f;
  }
  const BondParameterSet& p = BondParameters;
  b.BondType = (uint8_t)ToolState.CurrentBondType;
  switch (b.BondType) {
    case BondSingle: b.BondWidth1 = 0.0f; break;
    case BondBroken: case BondInvisible: b.BondWidth1 = p.Dashing; break;
    case BondDouble: case BondAsymDouble: b.BondWidth1 = p.Double; break;
    case BondTriple: b.BondWidth1 = p.Triple; break;
    case BondThick: b.BondWidth1 = p.Thick; break;
    case BondWedge: b.BondWidth1 = p.Wedge; break;
    case BondHashedWedge: b.BondWidth1 = p.Wedge; b.BondWidth2 = p.Hatch; break;
    case BondThickHashed: b.BondWidth1 = p.Hatching; b.BondWidth2 = p.Hatch; break;
    case BondZigzag: case BondWavy: b.BondWidth1 = p.Waves; b.BondWidth2 = p.WaveLength; break;
    case BondAromatic: b.BondWidth1 = p.Double; b.BondWidth2 = p.Dashing; break;
    default: break;   // the temporary forms keep their widths
  }
}

// The circle fields shared by circles and aromatic circles.
void CircleSet(ObjectRecord& r, bool fresh, uint16_t dash) {
  if (fresh) {
    r.Circle.Step = ToolState.ConstructionStep;
    // For an aromatic circle these two bytes lie in its Z, which placing the circle sets.
    r.Circle.FillColor = GraphicParameters.FillColor;
    r.Circle.CircleSpare = 0;
  }
  r.Circle.DashWord = dash;
}

}  // namespace

void ObjectRecordStart(uint16_t index) {
  RecWrite(index) = ObjectRecord{};
  ObjectParamsSet(index, ParamsNewRecord);
}

// Fills the common fields first, then the block belonging to the record's type. Except for a new
// record the type is read from the slot, so the slot must already hold a valid object.
void ObjectParamsSet(uint16_t index, uint16_t mode) {
  ObjectRecord& r = RecWrite(index);
  const GraphicParameterSet& g = GraphicParameters;
  bool fresh = mode == ParamsNewRecord;
  if (mode != ParamsRetypeBond) {
    r.Color = g.ColorNumber;
    r.WidthWord = WidthWordFromWidth(g.LineWidth, g.Ends == 1);
  }
  if (fresh) {
    // Must come before the switch below, which picks the block to fill by r.Type.
    r.Type = (uint8_t)ToolState.CurrentTool;
    r.ObjectFlags = NewObjectFlags;
    r.Group = 0;
    r.DeletionGeneration = 0;
    r.ForegroundLevel = 0;
    // Identity by default; for texts and atoms FontBlockSet replaces it with the font axes.
    r.Matrix[0] = 1.0f;
    r.Matrix[1] = 0.0f;
    r.Matrix[2] = 0.0f;
    r.Matrix[3] = 1.0f;
  }
  uint16_t dash = DashWordMake(g.DashSpacing, g.LineType);
  int style = ToolState.CurrentArrowStyle;
  switch (r.Type) {
    case ObjLine:
      r.Line.DashWord = dash;
      break;
    case ObjFrame:
      // A refresh leaves the size and fill colour alone, so changing the line style does not
      // collapse a frame being drawn.
      if (fresh) {
        r.Frame.FrameWidth = r.Frame.FrameHeight = r.Frame.FrameSpareValue = 0.0f;
        r.Frame.FillColor = g.FillColor;
        r.Frame.FrameSpare = 0;
      }
      r.Frame.DashWord = dash;
      break;
    case ObjArrow:
      r.Arrow.HeadStyle = (uint8_t)style;
      r.Arrow.DashWord = dash;
      if (fresh) r.Arrow.Length = 0.0f;
      r.Arrow.HeadWidth = g.ArrowWidth;
      r.Arrow.HeadLength = g.ArrowLength;
      r.Arrow.ShaftWidth = g.ArrowShaft;
      break;
    case ObjText:
      FontBlockSet(r, LabelKindText);
      break;
    case ObjCircle:
      CircleSet(r, fresh, dash);
      break;
    case ObjBezier:
      r.Bezier.DashWord = dash;
      if (fresh) {
        r.Bezier.PointsPlaced = ToolState.ConstructionStep;
        r.Bezier.FillColor = g.FillColor;
        r.Bezier.BezierSpare = 0;
      }
      break;
    case ObjArcArrow:
      r.ArcArrow.DashWord = dash;
      r.ArcArrow.HeadWidth = g.ArrowWidth;
      r.ArcArrow.HeadLength = g.ArrowLength;
      r.ArcArrow.Step = ToolState.ConstructionStep;
      // Style 15 becomes head type 0 and style 17 becomes 2.
      r.ArcArrow.HeadType = (uint8_t)(style - 15);
      break;
    case ObjBezierArrow:
      r.BezierArrow.DashWord = dash;
      r.BezierArrow.ArrowHeadWord = ArrowHeadWordMake(style, g.ArrowWidth, g.ArrowLength);
      r.BezierArrow.PointsPlaced = ToolState.ConstructionStep;
      break;
    case ObjBond:
      BondSet(r, fresh);
      break;
    case ObjAtom:
      FontBlockSet(r, LabelKindAtom);
      r.Atom.Z = ToolState.CurrentAtomDepth;
      // This percentage is cut down, whereas the aromatic circle's is rounded: 12.7 gives 12 here
      // and 13 there.
      r.Atom.ClearancePercent = (uint8_t)(int)std::floor(BondParameters.AtomBond);
      r.Atom.AromaticFlag = ToolState.RingSize ? (uint8_t)ToolState.AromaticCircleOption : 0;
      break;
    case ObjAromaticCircle:
      r.Aromatic.SizePercent = (uint8_t)(int)(BondParameters.AromCircle + 0.5f);
      CircleSet(r, fresh, dash);
      break;
    default:
      break;   // file objects, anchors, plain bonds, markers
  }
}
