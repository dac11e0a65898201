// AutoChem placement: the end atom of a bond drawn from an atom goes to a chemically preferred
// position at the AutoChem bond length: in the plane by fixed angle tables and bisector rules for
// the start atom's bonds, or in space by the compass's ideal geometry and torsion angle. While a
// bond is drawn the candidate positions are shown as thin lines from the start atom.
#pragma once
#include <cstdint>

struct View;

// Entry 0 is the centre (start) atom, entries 1..Count the candidate positions (x, y, z mm) in the
// order in which they were made.
struct AutoChemCandidateList {
  float Points[15][3];
  int32_t Count;
};
extern AutoChemCandidateList AutoChemCandidates;

enum : int {
  AutoChemSnapPoint = 0,   // moves point to the chosen candidate: 0 none, 1 placed, 2 on a branch
  AutoChemShow = 1,        // makes and draws the candidates
  AutoChemShowReset = 2,   // the same after setting the torsion angle to 0
  AutoChemErase = 3,       // draws the listed candidates in the background colour; empties the list
  AutoChemCompute = 4,     // makes the list without drawing, also while AutoChem is off
};

// index: the record under construction (a bond, whose first atom is the centre) or an atom (the
// centre itself). point may be null for the operations other than 0. See the enum for results;
// 3D shows return the candidate count, a 3D compute 4, a 2D show or compute 1 or 0.
int AutoChemSnap(float point[3], uint16_t index, int operation, const View* view);
// The plane rules around the centre atom (operation 3 never reaches them).
int16_t AutoChemSnap2D(float point[3], uint16_t centre, int operation, const View* view);
// The unsigned angle between two directions in [0, 2 pi), folded once as written.
float AngleDifference(float a, float b);
