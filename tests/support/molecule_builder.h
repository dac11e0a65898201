// Building molecules record by record for tests and benchmarks: atoms, bonds and aromatic circles
// initialised from the current parameter sets as the canvas tools make them. The buffers must be
// created and locked.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/record_init.h"

// A record of the type appended after the last one, initialised as a new object; 0 when full.
inline int MolRecordAdd(uint16_t type, int bond_type = 0) {
  if (!ObjBufEnsure((uint16_t)(ObjectBuffer.Count + 3), 0)) return 0;
  const int i = ObjectBuffer.Count + 1;
  Rec(i) = ObjectRecord{};
  ToolState.CurrentTool = type;
  ToolState.CurrentBondType = bond_type;
  ObjectParamsSet((uint16_t)i, ParamsNewRecord);
  Rec(i).ObjectFlags = 0;
  ObjectBuffer.Count = (uint16_t)i;
  return i;
}

inline int MolAtom(float x, float y, const char* label = "", float z = 0.0f) {
  const int i = MolRecordAdd(ObjAtom);
  if (!i) return 0;
  ObjectRecord& r = Rec(i);
  r.Atom.OriginX = x;
  r.Atom.OriginY = y;
  r.Atom.Z = z;
  r.Atom.LabelOffset = TextBuffer.Used;
  TextBufAppend(label, 0);
  return i;
}

inline int MolBond(int a1, int a2, int bond_type = BondSingle) {
  const int i = MolRecordAdd(ObjBond, bond_type);
  if (!i) return 0;
  Rec(i).Bond.Atom1 = (uint16_t)a1;
  Rec(i).Bond.Atom2 = (uint16_t)a2;
  Rec(i).Bond.Recompute = 1;
  return i;
}

// n atoms on a circle of radius r about (cx, cy), the first at angle start (radians, y downward),
// going the other way round with clockwise false. Returns the atoms in ring order.
inline std::vector<int> MolRingAtoms(int n, float cx, float cy, float r, float start = 0.0f, bool clockwise = true) {
  std::vector<int> atoms;
  for (int k = 0; k < n; ++k) {
    float a = start + (clockwise ? 1.0f : -1.0f) * 6.2831853f * k / n;
    atoms.push_back(MolAtom(cx + r * std::cos(a), cy + r * std::sin(a)));
  }
  return atoms;
}

// Bonds around the ring atoms (the last back to the first); types[k % size] is the type of the
// bond from atom k to atom k + 1. Returns the bonds in ring order.
inline std::vector<int> MolRingBonds(const std::vector<int>& atoms, const std::vector<int>& types) {
  std::vector<int> bonds;
  const size_t n = atoms.size();
  for (size_t k = 0; k < n; ++k) bonds.push_back(MolBond(atoms[k], atoms[(k + 1) % n], types[k % types.size()]));
  return bonds;
}

// An aromatic circle over the ring atoms (at most seven), created with step 3.
inline int MolAromaticCircle(const std::vector<int>& atoms) {
  const int i = MolRecordAdd(ObjAromaticCircle);
  if (!i) return 0;
  ObjectRecord& r = Rec(i);
  r.Aromatic.Radius = 1.0f;
  r.Aromatic.Step = 3;
  for (size_t k = 0; k < atoms.size() && k < 7; ++k) r.Aromatic.RingAtoms[k] = (uint16_t)atoms[k];
  return i;
}
