// Selecting and deselecting objects by operation id, with the redraw of what changed.
#include "model/selection.h"
#include <cmath>
#include <cstring>
#include <optional>
#include "core/command_ids.h"
#include "core/tool_state.h"
#include "core/cursors.h"
#include "model/atom_bond_index.h"
#include "model/model_ops_links.h"
#include "model/object_buffer.h"
#include "core/app_state.h"

namespace {

// Width and height of a label's main font: the lengths of the two local axes.
void FontSize(const ObjectRecord& r, float* w, float* h) {
  *w = std::sqrt(r.Matrix[0] * r.Matrix[0] + r.Matrix[1] * r.Matrix[1]);
  *h = std::sqrt(r.Matrix[2] * r.Matrix[2] + r.Matrix[3] * r.Matrix[3]);
}

// The difference is measured against the sum, so the tolerance is about 4 percent of the size: 10
// and 10.4 match (0.0196), 10 and 10.5 do not (0.0244). The small addend keeps two zero sizes from
// dividing zero by zero.
bool SameSize(float a, float b) { return std::fabs(a - b) / (a + b + 0.000001f) <= 0.02f; }

const char* Label(const ObjectRecord& r) {
  return RecLabel(r);
}

// The values of the reference object that the comparing operations read.
struct Reference {
  // Set only for the comparing operations; Width and Height are filled just for the font size pair
  // and Symbol just for the symbol pair, and are zero or null otherwise.
  const ObjectRecord* Record;
  float Width, Height;
  const char* Symbol;
};

// What the operation makes of one live record's selected flag (bit 15 of the result) and of its
// saved-selection and active marks (the whole new flags word).
uint16_t Apply(uint16_t op, ObjectRecord& r, const Reference& ref) {
  uint16_t f = r.ObjectFlags;
  const uint16_t sel = FlagSelected;
  // A record that fails the condition keeps its flag, so these operations add to or take from the
  // present selection instead of replacing it.
  auto set_if = [&](bool c, bool select) {
    if (c) f = select ? (uint16_t)(f | sel) : (uint16_t)(f & ~sel);
  };
  if (op >= ActivateTypeFirst && op <= ActivateTypeLast) {
    set_if(r.Type == op - CmdSelectTypeFirst, true);
    return f;
  }
  if (op >= ActivateUntypeFirst && op <= ActivateUntypeLast) {
    set_if(r.Type == op - CmdDeselectTypeFirst, false);
    return f;
  }
  switch (op) {
    case ActivateForeground: set_if(r.ForegroundLevel != 0, true); break;
    case ActivateAll: case ActivateFromIndex: case ActivateObject: f |= sel; break;
    case ActivateDeselectAll: case DeactivateObject: f &= (uint16_t)~sel; break;
    case ActivateInvert: f ^= sel; break;
    case ActivateSaveSelection:
      // The saved mark is overwritten both ways, and the selection itself stays as it is, so
      // Activate counts no change and redraws nothing.
      f = (uint16_t)((f & ~FlagSavedSelection) | ((f & sel) ? FlagSavedSelection : 0));
      break;
    case ActivateLoadSelection: {
      // Both bits are read before either is cleared, because loading exchanges them: a selected,
      // unsaved object ends up deselected and saved, and loading again brings the former selection
      // back.
      const bool was = (f & sel) != 0, saved = (f & FlagSavedSelection) != 0;
      f = (uint16_t)(f & ~(sel | FlagSavedSelection));
      if (saved) f |= sel;
      if (was) f |= FlagSavedSelection;
      break;
    }
    case ActivateGroup: case DeactivateGroup:
      set_if(r.Group == ref.Record->Group, op == ActivateGroup);
      break;
    case ActivateMarked: case DeactivateMarked:
      set_if((f & FlagActive) != 0, op == ActivateMarked);
      // The mark is used up whether or not it was set, so repeating the operation finds nothing
      // marked.
      f &= (uint16_t)~FlagActive;
      break;
    case ActivateColor: case DeactivateColor:
      set_if(r.Color == ref.Record->Color, op == ActivateColor);
      break;
    case ActivateWidth: case DeactivateWidth:
      // Bit 15 is masked out, so records that differ only there count as equally wide.
      set_if((r.WidthWord & 0x7FFF) == (ref.Record->WidthWord & 0x7FFF), op == ActivateWidth);
      break;
    case ActivateFontSize: case DeactivateFontSize:
      if (IsLabelled(r)) {
        float w, h;
        FontSize(r, &w, &h);
        set_if(SameSize(w, ref.Width) && SameSize(h, ref.Height), op == ActivateFontSize);
      }
      break;
    case ActivateSymbol: case DeactivateSymbol:
      set_if(r.Type == ObjAtom && strcmp(Label(r), ref.Symbol) == 0, op == ActivateSymbol);
      break;
    default: break;
  }
  return f;
}

// These operations compare with a reference object, so that index does not narrow the range. The
// second test relies on the ids from ActivateColor to DeactivateSymbol being contiguous; an id
// added between them would be treated as comparing too.
bool WalksAll(uint16_t op) {
  return op == ActivateGroup || op == DeactivateGroup || (op >= ActivateColor && op <= DeactivateSymbol);
}

}  // namespace

uint16_t Activate(HDC dc, const View* view, uint16_t reference, uint16_t operation, int draw) {
  if (operation == ActivateNone) return 0;
  const int count = ObjectBuffer.Count;
  int first = reference, last = reference;
  if (reference == 0 || WalksAll(operation)) {
    first = 1;
    last = count;
  } else if (operation == ActivateFromIndex) {
    last = count;
  }
  // A reference beyond the count leaves first above last, so the loop does not run and the result
  // is 0: with reference 12 and count 10 the range is 12 to 10.
  if (last > count) last = count;

  Reference ref = {};
  const bool comparing = WalksAll(operation);
  if (comparing) {
    // Apply reads through ref.Record without a test, so a missing or deleted reference must end
    // the call here.
    if (reference < 1 || reference > count || !IsLive(Rec(reference))) return 0;
    ref.Record = &Rec(reference);
    // Group 0 is what new records carry, so comparing with it would match every ungrouped object.
    if ((operation == ActivateGroup || operation == DeactivateGroup) && ref.Record->Group == 0) return 0;
    if (operation == ActivateFontSize || operation == DeactivateFontSize) {
      if (!IsLabelled(*ref.Record)) return 0;
      FontSize(*ref.Record, &ref.Width, &ref.Height);
    }
    if (operation == ActivateSymbol || operation == DeactivateSymbol) {
      if (ref.Record->Type != ObjAtom) return 0;
      ref.Symbol = Label(*ref.Record);
    }
  }

  // Counts slots, deleted ones included: a range of 200 shows no wait cursor, one of 201 does.
  const bool wait = last - first + 1 > 200;
  // The cursor is put back only after the loop, so a return added in between would have to restore
  // it.
  HCURSOR previous = wait ? CursorSwitch(WaitCursor) : nullptr;
  // Drawing a bond looks up the bonds at its atoms; over many objects the index answers that.
  std::optional<AtomBondIndexScope> bond_index;
  if (draw && wait) bond_index.emplace();
  uint16_t changed = 0;
  for (int i = first; i <= last; ++i) {
    ObjectRecord& r = RecWrite(i);
    if (!IsLive(r)) continue;
    const uint16_t before = r.ObjectFlags;
    const uint16_t after = Apply(operation, r, ref);
    // Stored before the test for a change, since the saved and active marks can change while the
    // selected bit does not.
    r.ObjectFlags = after;
    if (!((before ^ after) & FlagSelected)) continue;
    ++changed;
    if (!draw) continue;
    if (r.Type == ObjAtom && !(after & FlagSelected)) {
      // Erase the selected appearance first; the surroundings it covered are redrawn later.
      r.ObjectFlags |= FlagSelected;
      OpsDrawObject(dc, i, view, 1);
      // The real flags must be back before the second drawing, or the atom would stay selected.
      r.ObjectFlags = after;
      BackgroundRedrawIndex = ObjectBuffer.Count;
    }
    // The region bits count only for indices up to RegionBitsValidTo and outside point move mode;
    // otherwise the object is drawn regardless. Skipping affects the drawing alone, as flag and
    // count are already updated.
    const bool off_screen = i <= RegionBitsValidTo && !ToolState.PointMoveMode && (r.ObjectFlags & RegionBitsMask) == 0;
    if (!off_screen) OpsDrawObject(dc, i, view, 2);
  }
  if (wait) CursorSwitch(previous);
  return changed;
}
