// The exchange record: every object an import creates and every object an export reads passes
// through one ObjectDescription and the three parameter blocks that ParameterSetRefs names.
// Descriptions are in millimetres with y growing upward; the drawing's y is the canvas's client
// height minus the description's y. Angles are radians, counter-clockwise with y upward.
#pragma once
#include <cstdint>
#include "model/parameter_sets.h"

enum { DescriptionLabelSize = 256 };

struct ObjectDescription {
  uint16_t Kind;           // object type
  float X1, Y1;
  float X2, Y2;            // atom: X2 is z
  float X3, Y3;
  float X4, Y4;            // circle: start and end angle
  uint16_t Atom1;          // bond: ordinal of atom 1; arrow: arrow style + 1
  uint16_t Atom2;
  uint16_t BondType;
  uint16_t Foreground;
  char Label[DescriptionLabelSize];
};
extern ObjectDescription Description;

struct ParameterSetRefs {
  FontParameterSet* FontSet;
  BondParameterSet* BondSet;
  GraphicParameterSet* GraphicSet;
};
extern ParameterSetRefs ExchangeRefs;

// The last record ObjectToRecord examined; 0 before the first call.
extern uint16_t ExportCursor;
// The object count before the current import: bond ordinals count from the record after it.
extern uint16_t ImportBase;

// Creates one object after the last record: 0 when created (an over-long or unstorable label is
// stored empty; a description whose geometry is not finite creates nothing), 1 when the object
// buffer has no room. The buffers must be locked.
int ObjectFromRecord(ObjectDescription* d, ParameterSetRefs* refs);
// Delivers the next live object after ExportCursor (only selected ones while
// FileSelection.SelectedOnly is set) and its parameters into the blocks: 0, or -1 at the end.
// With refs naming no block, the parameters are not taken at all (the current sets stay as they
// are), for a caller that needs the descriptions alone.
int ObjectToRecord(ObjectDescription* d, ParameterSetRefs* refs);
// The ring atoms of the next live aromatic circle after *cursor (0 starts at the first record), as
// the export ordinals of their atoms (0 for an atom that is not exported), in ring order; their
// count (up to 7), or -1 after the last circle. Selection plays no part: the circle says how the
// bonds between its atoms are meant, whichever of them are exported.
int AromaticRingNext(uint16_t* cursor, uint16_t ordinals[7]);
