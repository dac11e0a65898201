// Lining up the selected molecules (and other selected objects) in a row or a column: edge to
// edge with a fixed gap or with their reference points on a fixed step, on a chosen reference
// point, optionally keeping one coordinate; and the undo of the last alignment, which a second
// undo applies again. While it runs every object that takes part carries its molecule number
// (1 to 126) in its RegionBits; afterwards all region bits are marked stale.
#pragma once
#include <cstdint>

struct AlignParameterSet {
  float AlignDistance;     // mm between neighbouring molecules (distance mode)
  float AlignGridStep;     // mm between reference points (grid mode)
  int16_t AlignDirection;  // 0 a row, 1 a column
  int16_t AlignRow;        // reference row: 1 top, 2 middle, 3 bottom
  int16_t AlignColumn;     // reference column: 1 left, 2 centre, 3 right
  int16_t AlignKeepY;      // no y moves
  int16_t AlignKeepX;      // no x moves
  int16_t AlignMode;       // 0 distance, 1 grid
};
// Kept while the program runs, never written to a settings file.
extern AlignParameterSet AlignParameters;
// The built-in values: 10 mm, 20 mm, a row, middle and centre, nothing kept, distance mode.
extern const AlignParameterSet AlignParametersDefault;

enum { AlignMoleculesMax = 126 };
// The last alignment: the molecule numbers in row or column order (positions 1 to AlignCount)
// and each molecule's offset (x, y mm).
extern uint16_t AlignOrder[AlignMoleculesMax + 1];
extern float AlignOffsets[AlignMoleculesMax + 1][2];
extern uint16_t AlignCount;

// mode 1 aligns the selected objects and returns the number of molecules found; mode 0 undoes the
// last alignment (or redoes it): it moves exactly the records that alignment moved, whatever is
// selected by then, and returns its number of molecules; 0 (nothing moved) when there is none, or
// when one of its records is no longer in the drawing.
int AlignMolecules(int mode);
