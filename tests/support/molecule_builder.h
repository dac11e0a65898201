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
// The record under construction moves behind it, as after every step of the program that adds
// records: a press of a drawing tool then builds there and not over a record made here.
inline int MolRecordAdd(uint16_t type, int bond_type = 0) {
  if (!ObjBufEnsure((uint16_t)(ObjectBuffer.Count + 3), 0)) return 0;
  const int i = ObjectBuffer.Count + 1;
  RecWrite(i) = ObjectRecord{};
  ToolState.CurrentTool = type;
  ToolState.CurrentBondType = bond_type;
  ObjectParamsSet((uint16_t)i, ParamsNewRecord);
  RecFlags(i) = 0;
  ObjectBuffer.Count = (uint16_t)i;
  ToolState.ConstructionIndex = (uint16_t)(i + 1);
  RecWrite(i + 1) = ObjectRecord{};
  ObjectParamsSet((uint16_t)(i + 1), ParamsNewRecord);
  return i;
}

// An atom with neither a label nor a bond is nothing the program keeps: the end of every
// construction (Esc, a command) and every undo point drop it. A drawing of such atoms alone
// empties at the first Esc after a press; give them a label, or bonds, to keep them.

inline int MolAtom(float x, float y, const char* label = "", float z = 0.0f) {
  const int i = MolRecordAdd(ObjAtom);
  if (!i) return 0;
  ObjectRecord& r = RecWrite(i);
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
  RecWrite(i).Bond.Atom1 = (uint16_t)a1;
  RecWrite(i).Bond.Atom2 = (uint16_t)a2;
  RecWrite(i).Bond.Recompute = 1;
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
  ObjectRecord& r = RecWrite(i);
  r.Aromatic.Radius = 1.0f;
  r.Aromatic.Step = 3;
  for (size_t k = 0; k < atoms.size() && k < 7; ++k) r.Aromatic.RingAtoms[k] = (uint16_t)atoms[k];
  return i;
}

// Three fused hexagons in a row with alternating asymmetric double and aromatic bonds and a chain
// of six atoms ending in a labelled atom: 20 atoms and 24 bonds, as the benchmarks build them.
struct MolStrip {
  std::vector<int> Top, Bottom, Upper, Lower;   // the rows of ring atoms and the tips between them
};
inline MolStrip MolStripAdd(float x, float y) {
  const float r = 1.5f, h = r * std::cos(0.5235988f);
  MolStrip s;
  for (int k = 0; k <= 3; ++k) {
    s.Top.push_back(MolAtom(x + 2 * h * k, y - r));
    s.Bottom.push_back(MolAtom(x + 2 * h * k, y + r));
  }
  for (int k = 0; k < 3; ++k) {
    s.Upper.push_back(MolAtom(x + h + 2 * h * k, y - 2 * r));
    s.Lower.push_back(MolAtom(x + h + 2 * h * k, y + 2 * r));
  }
  for (int k = 0; k <= 3; ++k) MolBond(s.Top[k], s.Bottom[k], k % 2 ? BondAsymDouble : BondSingle);
  for (int k = 0; k < 3; ++k) {
    MolBond(s.Top[k], s.Upper[k], BondAsymDouble);
    MolBond(s.Upper[k], s.Top[k + 1]);
    MolBond(s.Bottom[k], s.Lower[k], BondAromatic);
    MolBond(s.Lower[k], s.Bottom[k + 1]);
  }
  int prev = s.Bottom[3];
  for (int k = 1; k <= 6; ++k) {
    int a = MolAtom(x + 6 * h + 1.3f * k, y + r + (k % 2) * 0.75f, k == 6 ? "CH_3" : "");
    MolBond(prev, a, k == 3 ? BondAsymDouble : k == 5 ? BondWedge : BondSingle);
    prev = a;
  }
  return s;
}
