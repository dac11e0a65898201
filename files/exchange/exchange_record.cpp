// Object creation from an exchange description and the delivery of objects as descriptions.
#include "files/exchange/exchange_record.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "core/gdi_objects.h"
#include "core/messages.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/parameter_transfer.h"
#include "model/record_init.h"
#include "render/labels.h"
#include "render/view.h"

ObjectDescription Description = {};
ParameterSetRefs ExchangeRefs = {};
uint16_t ExportCursor = 0;
uint16_t ImportBase = 0;

namespace {

const double TwoPi = 6.283185307179586;

bool Finite(float v) { return std::isfinite(v); }

// The points a kind reads must be finite, or the object could be neither drawn nor zoomed to.
bool GeometryFinite(const ObjectDescription& d) {
  switch (d.Kind) {
    case ObjLine:
    case ObjArrow:
      return Finite(d.X1) && Finite(d.Y1) && Finite(d.X2) && Finite(d.Y2) && Finite(std::hypot(d.X2 - d.X1, d.Y2 - d.Y1));
    case ObjText:
    case ObjAnchor:
      return Finite(d.X1) && Finite(d.Y1);
    case ObjAtom:
      return Finite(d.X1) && Finite(d.Y1) && Finite(d.X2);
    case ObjCircle:
    case ObjAromaticCircle:
      return Finite(d.X1) && Finite(d.Y1) && Finite(std::hypot(d.X2, d.Y2)) && Finite(std::hypot(d.X3, d.Y3)) &&
             Finite(d.X4) && Finite(d.Y4);
    case ObjBezier:
      return Finite(d.X1) && Finite(d.Y1) && Finite(d.X2) && Finite(d.Y2) && Finite(d.X3) && Finite(d.Y3) &&
             Finite(d.X4) && Finite(d.Y4);
    default:
      return true;
  }
}

// The angle of a description in record units, mirrored, reduced to one turn and made positive.
int16_t MirroredAngle(float radians) {
  double a = std::fmod(-(double)radians, TwoPi);
  int32_t units = AngleToUnits((float)a);
  if (units < 0) units += AngleToUnits((float)TwoPi);
  return (int16_t)units;
}

uint8_t ForegroundLevelOf(const ObjectDescription& d) {
  if (!d.Foreground) return 0;
  return (uint8_t)((int32_t)(GraphicParameters.HiddenSpacing * 10.0f) + 1);
}

void LabelStore(uint16_t index, const char* label) {
  char text[DescriptionLabelSize];
  memcpy(text, label, sizeof text - 1);
  text[sizeof text - 1] = 0;
  // A label that does not fit is stored empty; the object stays, so later ordinals stay right.
  if (!TextBufLabelSet(index, text)) InfoLineSignal(0);
}

void SetsTake(const ParameterSetRefs* refs) {
  if (refs->FontSet && refs->FontSet != &FontParameters) memmove(&FontParameters, refs->FontSet, sizeof FontParameters);
  if (refs->BondSet && refs->BondSet != &BondParameters) memmove(&BondParameters, refs->BondSet, sizeof BondParameters);
  if (refs->GraphicSet && refs->GraphicSet != &GraphicParameters)
    memmove(&GraphicParameters, refs->GraphicSet, sizeof GraphicParameters);
}

void SetsGive(ParameterSetRefs* refs) {
  if (refs->FontSet && refs->FontSet != &FontParameters) memmove(refs->FontSet, &FontParameters, sizeof FontParameters);
  if (refs->BondSet && refs->BondSet != &BondParameters) memmove(refs->BondSet, &BondParameters, sizeof BondParameters);
  if (refs->GraphicSet && refs->GraphicSet != &GraphicParameters)
    memmove(refs->GraphicSet, &GraphicParameters, sizeof GraphicParameters);
}

// The export ordinal of a bond's atom; 0 for an index that names no atom.
uint16_t AtomOrdinal(uint16_t atom) {
  if (atom == 0 || atom > ObjectBuffer.Count || Rec(atom).Type != ObjAtom) return 0;
  return Rec(atom).Atom.AtomScratch;
}

bool Selected(int index) { return (Rec(index).ObjectFlags & FlagSelected) != 0; }

bool AtomSelected(uint16_t atom) { return atom && atom <= ObjectBuffer.Count && Selected(atom); }

// Room for the next record and the slot after it. The buffer grows by half its count at a time,
// so that an import of many objects does not copy the buffer every few hundred records; the
// spare kept is the one ObjBufEnsure asks for the record being added, so that the limit check
// after this finds the room there and does not grow the buffer by its small step itself.
bool RoomEnsure() {
  const uint32_t next = (uint32_t)ObjectBuffer.Count + 1;
  if (ObjBufCapacity() > next + 200) return true;
  uint32_t wanted = next + std::max<uint32_t>(next / 2, 200);
  if (wanted > ObjBufMaxRequest) wanted = ObjBufMaxRequest;
  return ObjBufEnsure((uint16_t)wanted, 0) != 0;
}

// Room for one more record: while the buffer keeps its spare records beyond it, one look at the
// block's size answers what growing it and the record limit would.
bool RoomForOne() {
  const uint32_t next = (uint32_t)ObjectBuffer.Count + 1;
  if (next <= ObjBufMaxRequest && ObjBufCapacity() > next + 200) return true;
  return RoomEnsure() && ObjBufRoomFor(1);
}

}  // namespace

int ObjectFromRecord(ObjectDescription* d, ParameterSetRefs* refs) {
  if (!RoomForOne()) return 1;
  if (!GeometryFinite(*d)) return 0;
  const float h = CanvasView.ClientHeightMm;
  ToolState.ConstructionStep = 1;
  FDirtySet(1);
  const uint16_t index = ++ObjectBuffer.Count;
  ToolState.CurrentTool = d->Kind;
  SetsTake(refs);
  if (d->Kind == ObjArrow) ToolState.CurrentArrowStyle = d->Atom1 - 1;
  if (d->Kind == ObjBond) ToolState.CurrentBondType = d->BondType;
  ObjectParamsSet(index, ParamsNewRecord);
  ObjectRecord& r = RecWrite(index);
  r.ForegroundLevel = ForegroundLevelOf(*d);
  switch (d->Kind) {
    case ObjLine:
    case ObjArrow: {
      r.Line.OriginX = d->X1;
      r.Line.OriginY = h - d->Y1;
      const float dx = d->X2 - d->X1, dy = (h - d->Y2) - (h - d->Y1);
      const float length = std::hypot(dx, dy);
      const float a = (float)SafeAtan2(dy, dx);
      if (d->Kind == ObjLine) r.Line.Length = length;
      else r.Arrow.Length = length;
      r.Matrix[0] = std::cos(a);
      r.Matrix[1] = std::sin(a);
      r.Matrix[2] = -std::sin(a);
      r.Matrix[3] = std::cos(a);
      break;
    }
    case ObjText:
      r.Text.OriginX = d->X1;
      r.Text.OriginY = h - d->Y1;
      LabelStore(index, d->Label);
      break;
    case ObjCircle:
    case ObjAromaticCircle:
      r.Circle.OriginX = d->X1;
      r.Circle.OriginY = h - d->Y1;
      r.Circle.Radius = 1.0f;
      r.Matrix[0] = std::hypot(d->X2, d->Y2);
      r.Matrix[1] = 0.0f;
      r.Matrix[2] = 0.0f;
      r.Matrix[3] = std::hypot(d->X3, d->Y3);
      r.Circle.StartAngle = MirroredAngle(d->X4);
      r.Circle.EndAngle = MirroredAngle(d->Y4);
      // The renderer runs an arc of direction 2 from the end angle up to the start angle in the
      // drawing's frame: the mirror image of the description's counter-clockwise run.
      r.Circle.Direction = 2;
      r.Circle.Step = 3;
      break;
    case ObjBezier:
      r.Bezier.PointX[0] = d->X1;
      r.Bezier.PointX[1] = d->X2;
      r.Bezier.PointX[2] = d->X3;
      r.Bezier.PointX[3] = d->X4;
      r.Bezier.PointY[0] = h - d->Y1;
      r.Bezier.PointY[1] = h - d->Y2;
      r.Bezier.PointY[2] = h - d->Y3;
      r.Bezier.PointY[3] = h - d->Y4;
      r.Bezier.PointsPlaced = 4;
      break;
    case ObjAnchor:
      r.Anchor.OriginX = d->X1;
      r.Anchor.OriginY = h - d->Y1;
      break;
    case ObjBond:
      ObjectParamsSet(index, ParamsNewRecord);
      RecWrite(index).ForegroundLevel = ForegroundLevelOf(*d);
      RecWrite(index).Bond.Atom1 = (uint16_t)(d->Atom1 + ImportBase);
      RecWrite(index).Bond.Atom2 = (uint16_t)(d->Atom2 + ImportBase);
      break;
    case ObjAtom:
      r.Atom.OriginX = d->X1;
      r.Atom.OriginY = h - d->Y1;
      r.Atom.Z = d->X2;
      LabelStore(index, d->Label);
      break;
    case ObjFrame:
    case ObjFileObject:
    case ObjArcArrow:
    case ObjBezierArrow:
      break;
    default:
      InfoLineSignal(0);
      break;
  }
  return 0;
}

int AromaticRingNext(uint16_t* cursor, uint16_t ordinals[7]) {
  while (*cursor < ObjectBuffer.Count) {
    const ObjectRecord& r = Rec(++*cursor);
    if (r.Type != ObjAromaticCircle || r.DeletionGeneration != 0) continue;
    int n = 0;
    while (n < 7 && r.Aromatic.RingAtoms[n]) {
      ordinals[n] = AtomOrdinal(r.Aromatic.RingAtoms[n]);
      ++n;
    }
    return n;
  }
  return -1;
}

int ObjectToRecord(ObjectDescription* d, ParameterSetRefs* refs) {
  const float h = CanvasView.ClientHeightMm;
  for (;;) {
    const uint16_t seen = ExportCursor++;
    if (seen >= ObjectBuffer.Count) return -1;
    const int i = ExportCursor;
    const ObjectRecord& r = Rec(i);
    if (r.Type == ObjEmpty || r.DeletionGeneration != 0) continue;
    if (FileSelection.SelectedOnly && !Selected(i)) continue;
    if (r.Type == ObjBond && FileSelection.SelectedOnly && (!AtomSelected(r.Bond.Atom1) || !AtomSelected(r.Bond.Atom2))) continue;
    if (refs->FontSet || refs->BondSet || refs->GraphicSet) {
      ParameterSelection all;
      ParamGroupsSelect(&all, "1111");
      ParametersTake(&all, (uint16_t)i);
      SetsGive(refs);
    }
    const ObjectRecord& o = Rec(i);
    const float* m = o.Matrix;
    d->Foreground = o.ForegroundLevel;
    d->Kind = o.Type;
    switch (o.Type) {
      case ObjLine:
      case ObjArrow: {
        const float ox = o.Line.OriginX, oy = o.Line.OriginY;
        const float length = o.Type == ObjLine ? o.Line.Length : o.Arrow.Length;
        d->X1 = ox;
        d->Y1 = h - oy;
        d->X2 = ox + m[0] * length;
        d->Y2 = h - (oy + m[1] * length);
        d->Atom1 = 0;
        if (o.Type == ObjArrow) {
          d->Kind = ObjLine;
          d->Atom1 = (uint16_t)(o.Arrow.HeadStyle + 1);
          if (refs->GraphicSet) {
            const float hw = o.Arrow.HeadWidth, hl = o.Arrow.HeadLength, s = o.Arrow.ShaftWidth;
            refs->GraphicSet->ArrowWidth = std::sqrt((m[2] * hw) * (m[2] * hw) + (m[3] * hw) * (m[3] * hw) + 0.000001f);
            refs->GraphicSet->ArrowLength = std::sqrt((m[0] * hl) * (m[0] * hl) + (m[1] * hl) * (m[1] * hl) + 0.000001f);
            refs->GraphicSet->ArrowShaft = std::sqrt((m[2] * s) * (m[2] * s) + (m[3] * s) * (m[3] * s) + 0.000001f);
          }
        }
        break;
      }
      case ObjFrame: {
        const float w = o.Frame.FrameWidth, fh = o.Frame.FrameHeight;
        d->X1 = o.Frame.OriginX;
        d->Y1 = h - o.Frame.OriginY;
        d->X2 = m[0] * w;
        d->Y2 = -(m[1] * w);
        d->X3 = m[2] * fh;
        d->Y3 = -(m[3] * fh);
        break;
      }
      case ObjText:
      case ObjAtom: {
        const float ox = o.Text.OriginX, oy = o.Text.OriginY;
        d->X1 = ox;
        d->Y1 = h - oy;
        const char* label = RecLabel(o);
        // Cut to the description's room; the bytes after the NUL are not cleared.
        const size_t n = strnlen(label, sizeof d->Label - 1);
        memcpy(d->Label, label, n);
        d->Label[n] = 0;
        if (o.Type == ObjAtom) d->X2 = o.Atom.Z;
        float box[4] = {};
        HDC dc = ShellGdiObjects.CanvasDC;
        if (dc && MeasureLabel(dc, &CanvasView, i, box, 0, 0)) {
          d->X3 = ox + m[0] * box[0] + m[2] * box[1];
          d->Y3 = h - (oy + m[1] * box[0] + m[3] * box[1]);
        } else {
          d->X3 = d->X1;
          d->Y3 = d->Y1;
        }
        break;
      }
      case ObjBezier:
        d->X1 = o.Bezier.PointX[0];
        d->X2 = o.Bezier.PointX[1];
        d->X3 = o.Bezier.PointX[2];
        d->X4 = o.Bezier.PointX[3];
        d->Y1 = h - o.Bezier.PointY[0];
        d->Y2 = h - o.Bezier.PointY[1];
        d->Y3 = h - o.Bezier.PointY[2];
        d->Y4 = h - o.Bezier.PointY[3];
        break;
      case ObjAnchor:
        d->X1 = o.Anchor.OriginX;
        d->Y1 = h - o.Anchor.OriginY;
        break;
      case ObjBond:
        d->Atom1 = AtomOrdinal(o.Bond.Atom1);
        d->Atom2 = AtomOrdinal(o.Bond.Atom2);
        d->BondType = o.Bond.BondType;
        d->X1 = o.Bond.StartX;
        d->Y1 = o.Bond.StartY;
        d->X2 = o.Bond.EndX;
        d->Y2 = o.Bond.EndY;
        break;
      case ObjCircle:
      case ObjFileObject:
      case ObjArcArrow:
      case ObjBezierArrow:
      case ObjAromaticCircle:
        break;
      default:
        InfoLineSignal(0);
        break;
    }
    return 0;
  }
}
