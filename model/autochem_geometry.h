// The spatial geometries of AutoChem: the candidate positions of a new atom bonded to an atom, an
// ideal geometry (linear, trigonal, tetrahedral, octahedral, or each bond inverted) laid onto the
// atom's existing bonds and turned about their mean axis by a torsion angle; and the rigid frame
// mapping applied to the marked atoms, with which the join mode moves a molecule.
#pragma once
#include <cstdint>

enum : int {
  CompassPlanar = 0, CompassLinear = 1, CompassTrigonal = 2, CompassTetrahedral = 3,
  CompassOctahedral = 4, CompassInverting = 5,
};
enum { AutoChemPlacesMax = 6 };

// Candidates for a new atom bonded to the atom at (x, y, z) (atom 0: a free point without bonds)
// at the bond length, for the compass type (0 counts as linear) and the torsion angle (radians).
// Writes up to six points into out and their number into *count; 0 for a type outside 0..5 or a
// length that is not a positive finite number. Invisible bonds do not count, nor bonds past the
// sixth.
void NewAtomPlace3D(float x, float y, float z, uint16_t atom, int type, float length, float torsion, int* count,
                    float out[][3]);
// PointFrameMap on every live atom with the active mark, each taken through the change of the
// caller's step and then redrawn in every screen cell.
class RecordsChange;
void ActiveAtomsFrameMap(RecordsChange& change, const float p[3], const float a[3], const float q[3], const float o[3], const float m[3],
                         const float r[3]);
