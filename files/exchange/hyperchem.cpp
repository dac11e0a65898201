// The HyperChem reader and writer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "files/exchange/exchange_tables.h"
#include "files/exchange/export_driver.h"
#include "files/exchange/import_driver.h"
#include "files/exchange/line_fields.h"
#include "files/exchange/molecule_exchange.h"
#include "files/exchange/molecule_formats.h"
#include "model/object_buffer.h"
#include "model/object_record.h"

using namespace molecule_format;

namespace {

const float FloatMax = 3.4028235e38f;
// The depth the fixed view keeps on either side of the drawing plane.
const float ViewDepth = 15.0f;

struct Neighbour {
  int Own, Other, Code;   // atom ids within the molecule
};

// The atom records of one "mol" block, by id, with the neighbours they list.
struct Block {
  std::vector<ImportAtom> Atoms;   // index = id; Symbol[0] == 0 for ids not seen
  std::vector<char> Seen;
  std::vector<char> Short;   // by id: the line reader cut the record's line within its neighbours
  std::vector<Neighbour> Neighbours;
  std::vector<int> ListFirst;   // by id: where the record's pairs begin among Neighbours (-1 none)
  int Records = 0;
  bool Damaged = false;   // a record of it could not be read
  bool Opened = false, Ended = false;   // its "mol" and its "endmol" record were read
};

// The characters of a line the line reader keeps: a line that long may have been cut.
const size_t LineKept = 253;

// An atom record's x, y, z and charge (CentredNumbers), each as wide as its number.
const int FreeWidths[4] = {0, 0, 0, 0};

int BondCode(const char* letter) {
  switch (letter[1] ? 0 : letter[0]) {
    case 'd': case 'D': return ExchangeDouble;
    case 't': case 'T': return ExchangeTriple;
    case 'a': case 'A': return ExchangeAromatic;
    default: return ExchangeSingle;
  }
}

// Empties a block for the next, keeping the room its lists took.
void BlockClear(Block& b) {
  b.Atoms.clear();
  b.Seen.clear();
  b.Short.clear();
  b.Neighbours.clear();
  b.ListFirst.clear();
  b.Records = 0;
  b.Damaged = b.Opened = b.Ended = false;
}

// The block being read, kept from one import to the next with the room its lists took: a file of
// one small molecule would otherwise spend more time growing them than reading it.
Block Reading;

// The reader's molecules, those it left out as damaged, and whether one was left for the record
// limit (it and every block after it are then not stored). Kept from one import to the next.
std::vector<ImportMolecule> Molecules;
std::vector<int> MoleculesLeft;
bool MoleculesRest = false;

// The pairs of ids listed only at the higher id where the lower one's list was cut (kept from one
// block to the next).
std::vector<uint32_t> PairsHigher;
uint32_t PairOf(int a, int b) { return a < b ? (uint32_t)a << 16 | (uint32_t)b : (uint32_t)b << 16 | (uint32_t)a; }

// Moves a finished block, the ordinal-th of the file, into the tables: it stands between its
// "mol" and "endmol" records, its ids run 1 .. records, its neighbours name atoms of the block
// (one that names the atom itself makes a bond the molecule's check refuses). Each pair listed at
// the lower id becomes one bond; a pair listed at the higher id alone becomes none, unless the line
// reader cut the lower id's record within its neighbours (the writer writes lines longer than the
// reader takes for an atom of many bonds). A pair listed at both ids with two bond letters is
// damage. A block that is damaged is left out; one without atoms brings nothing.
int BlockStore(Block& b, int ordinal) {
  ExchangeStateRecord& s = ExchangeState;
  const int n = b.Records;
  // No id above the records, and no atom outside a block.
  bool sound = !b.Damaged && (int)b.Seen.size() == n + 1 && b.Opened && b.Ended;
  std::vector<uint32_t>& higher = PairsHigher;
  higher.clear();
  int lower = 0;   // pairs listed at the lower id
  for (const Neighbour& e : b.Neighbours) {
    sound = sound && e.Other >= 1 && e.Other <= n;
    lower += e.Own < e.Other;
  }
  // A pair listed at the higher id is looked for in the lower id's own list (a few pairs).
  for (const Neighbour& e : b.Neighbours) {
    if (e.Own <= e.Other || !sound) continue;
    const int first = b.ListFirst[e.Other];
    const Neighbour* listed = nullptr;
    for (int k = first; k >= 0 && k < (int)b.Neighbours.size() && b.Neighbours[k].Own == e.Other; ++k)
      if (b.Neighbours[k].Other == e.Own) {
        listed = &b.Neighbours[k];
        break;
      }
    if (listed) {
      if (listed->Code != e.Code) sound = false;
    } else if (b.Short[e.Other]) {
      higher.push_back(PairOf(e.Own, e.Other));
    }
  }
  std::sort(higher.begin(), higher.end());
  higher.erase(std::unique(higher.begin(), higher.end()), higher.end());
  const int bonds = lower + (int)higher.size();
  if ((!n && !b.Damaged) || MoleculesRest) {
    BlockClear(b);
    return ExchangeOk;
  }
  if (!sound) {
    MoleculesLeft.push_back(ordinal);
    BlockClear(b);
    return ExchangeOk;
  }
  const int base = s.AtomCount;
  // A molecule that would take the drawing past its record limit is left, with the rest.
  if (!Molecules.empty() && (int64_t)ObjectBuffer.Count + base + n + s.BondCount + bonds + 2 > ObjBufMaxRequest) {
    MoleculesRest = true;
    BlockClear(b);
    return ExchangeOk;
  }
  if (n > ExchangeRowLimit - base) return ExchangeNoMemory;
  Molecules.push_back({base + 1, s.BondCount + 1, ordinal, true});
  if (!PImportAtomsAlloc(base + n)) return ExchangeNoMemory;
  for (int id = 1; id <= n; ++id) s.AtomTable[base + id] = b.Atoms[id];
  s.AtomCount = base + n;
  for (const Neighbour& e : b.Neighbours) {
    if (e.Own > e.Other) {
      // Listed at the higher id alone: a bond, once.
      const auto at = std::lower_bound(higher.begin(), higher.end(), PairOf(e.Own, e.Other));
      if (at == higher.end() || *at != PairOf(e.Own, e.Other)) continue;
      higher.erase(at);
    }
    if (!PImportBondsAlloc(s.BondCount + 1)) return ExchangeNoMemory;
    ImportBond& bond = s.BondTable[++s.BondCount];
    bond = ImportBond{};
    bond.Atom1 = (uint16_t)(base + std::min(e.Own, e.Other));
    bond.Atom2 = (uint16_t)(base + std::max(e.Own, e.Other));
    bond.Type = e.Code;
  }
  BlockClear(b);
  return ExchangeOk;
}

int AtomRecord(const char* line, Block& b) {
  // "atom", the id, the name passed over, the symbol, the type and flags passed over, the charge,
  // x, y and z, each a number, then the count of neighbours and their pairs of id and bond letter.
  int id = 0, k = 0;
  char symbol[ExchangeLineSize] = "";
  float charge = 0, x = 0, y = 0, z = 0;
  const char* p = line;
  if (!WordSkip(p) || WordInteger(p, &id) != FieldTaken || !WordSkip(p) ||
      WordText(p, symbol, sizeof symbol) != FieldTaken || !WordSkip(p) || !WordSkip(p) ||
      WordNumber(p, &charge) != FieldTaken || WordNumber(p, &x) != FieldTaken || WordNumber(p, &y) != FieldTaken ||
      WordNumber(p, &z) != FieldTaken || WordInteger(p, &k) < 0 || k < 0)
    return ExchangeFormatError;
  if (id < 1 || id > ExchangeRowLimit) return ExchangeFormatError;
  if ((int)b.Seen.size() <= id) {
    b.Seen.resize(id + 1, 0);
    b.Short.resize(id + 1, 0);
    b.Atoms.resize(id + 1);
    b.ListFirst.resize(id + 1, -1);
  }
  if (b.Seen[id]) return ExchangeFormatError;
  b.Seen[id] = 1;
  ++b.Records;
  ImportAtom& a = b.Atoms[id];
  a = ImportAtom{};
  StrCopy(a.Symbol, sizeof a.Symbol, symbol);
  a.X = x;
  a.Y = y;
  a.Z = z;
  a.ChargeValue = charge;
  // The count is the list's: a record that lists fewer or more pairs is damaged. Only a line the
  // line reader cut may end within its list; it keeps the whole pairs it lists.
  const bool cut = TextLength(line) >= LineKept;
  b.ListFirst[id] = (int)b.Neighbours.size();
  for (int e = 0; e < k; ++e) {
    int other = 0;
    char letter[8] = "";
    const int r = WordInteger(p, &other);
    const int l = r == FieldTaken ? WordText(p, letter, sizeof letter) : r;
    if (l == FieldDamaged || (l == FieldAbsent && !cut)) return ExchangeFormatError;
    if (l == FieldAbsent) {
      b.Short[id] = 1;
      return ExchangeOk;
    }
    b.Neighbours.push_back(Neighbour{id, other, BondCode(letter)});
  }
  return WordSkip(p) ? ExchangeFormatError : ExchangeOk;
}

// "view": two numbers skipped, A and B, then the rotation rows and the translation. false when
// a number is missing or is none.
bool ViewRecord(const char* line, float view[4][3], float* a, float* b) {
  float skipped = 0, va = 0, vb = 0, m[4][3];
  const char* p = line;
  if (!WordSkip(p) || WordNumber(p, &skipped) != FieldTaken || WordNumber(p, &skipped) != FieldTaken ||
      WordNumber(p, &va) != FieldTaken || WordNumber(p, &vb) != FieldTaken)
    return false;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      if (WordNumber(p, &m[r][c]) != FieldTaken) return false;
  memcpy(view, m, sizeof m);
  *a = va;
  *b = vb;
  return true;
}

// The writer's lists, kept from one export to the next.
struct WriterLists {
  struct Neighbour {
    int Other, Type;   // atom row, drawing bond type
  };
  std::vector<int> NeighbourFirst, MemberFirst, Members, Next;
  std::vector<Neighbour> Neighbours;
};
WriterLists Lists;

char BondLetter(int drawing_type) {
  switch (drawing_type) {
    case BondDouble:
    case BondAsymDouble: return 'd';
    case BondTriple: return 't';
    case BondAromatic: return 'a';
    default: return 's';
  }
}

}  // namespace

// Every "mol" block the reader can take comes in; one it cannot take (an atom record it cannot
// read or whose neighbour count is not its list's, an id twice or above the records, a neighbour
// outside the block or the atom itself, a pair listed with two bond letters, no "endmol", a
// coordinate that is no number or past the reach, a pair bonded twice) is left out whole and told
// once after the others, and so is one that reaches beyond the view's depth; one without atoms
// brings nothing. A file without atom records is none.
int ImportHyperChem() {
  ExchangeStateRecord& s = ExchangeState;
  char* line = s.ExchangeLine;
  s.AtomCount = s.BondCount = 0;
  // Without a view record the atoms stay as they are and every z is kept.
  float view[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
  s.ZKeepMin = -FloatMax;
  s.ZKeepMax = FloatMax;
  Block& block = Reading;
  BlockClear(block);
  int records = 0, ordinal = 0;
  bool view_damaged = false;   // the last view record could not be read
  Molecules.clear();
  MoleculesLeft.clear();
  MoleculesRest = false;
  while (ImportTokenRead(line) == 0) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    if (_strnicmp(line, "mol", 3) == 0) {
      // What is stored here ended without an "endmol" (a block) or stood outside a block (atoms
      // before the first "mol" or after an "endmol"): damaged either way, when it has atoms.
      const int r = BlockStore(block, ordinal++);
      if (r) return r;
      block.Opened = true;
    } else if (_strnicmp(line, "endmol", 6) == 0) {
      block.Ended = true;
      const int r = BlockStore(block, ordinal++);
      if (r) return r;
    } else if (_strnicmp(line, "atom", 4) == 0) {
      if (AtomRecord(line, block) != ExchangeOk) block.Damaged = true;
      ++records;
    } else if (_strnicmp(line, "view", 4) == 0) {
      float a = 0, b = 0;
      view_damaged = !ViewRecord(line, view, &a, &b);
      if (!view_damaged) {
        s.ZKeepMin = -a - b - view[3][2];
        s.ZKeepMax = -a + b - view[3][2];
      }
    }
  }
  const int r = BlockStore(block, ordinal);
  if (r) return r;
  if (!records) return ExchangeFormatError;
  for (int i = 1; i <= s.AtomCount; ++i) {
    ImportAtom& a = s.AtomTable[i];
    const float x = a.X, y = a.Y, z = a.Z;
    a.X = x * view[0][0] + y * view[1][0] + z * view[2][0];
    a.Y = x * view[0][1] + y * view[1][1] + z * view[2][1];
    a.Z = x * view[0][2] + y * view[1][2] + z * view[2][2];
  }
  // The view shows a molecule whole or not at all: one with an atom beyond its depth (or whose
  // depth is no number) is left out, as a damaged one is, and a view that cannot be read turns
  // and shows none. The places the view gives are checked with the rest of each molecule.
  bool all = true;
  for (size_t m = 0; m < Molecules.size(); ++m) {
    Molecules[m].Kept = !view_damaged;
    const int end = m + 1 < Molecules.size() ? Molecules[m + 1].Atom : s.AtomCount + 1;
    for (int i = Molecules[m].Atom; i < end && Molecules[m].Kept; ++i)
      Molecules[m].Kept = s.AtomTable[i].Z >= s.ZKeepMin && s.AtomTable[i].Z <= s.ZKeepMax;
    all = all && Molecules[m].Kept;
  }
  if (!all) ImportMoleculesCompact(Molecules, MoleculesLeft);
  ImportMoleculesSift(Molecules, MoleculesLeft);
  return ImportMoleculesTake(Molecules, MoleculesLeft, MoleculesRest);
}

int ExportHyperChem() {
  const int collected = ExportCollect();
  if (collected != 0) return collected;
  ExchangeStateRecord& s = ExchangeState;
  if (!ExportFieldsFit(4, FreeWidths, 6, CentredNumbers)) return ExportRefused;
  if (CommentLinesWrite(';')) return ExportWriteFailed;
  // The view keeps -depth .. depth: wide enough for every exported atom.
  float deepest = 0;
  for (int i = 1; i <= s.AtomCount; ++i) deepest = std::max(deepest, std::fabs(s.AtomTable[i].Z));
  char line[2 * ExchangeLineSize];   // an atom line's numbers may be wide
  LineBuild out;
  if (deepest <= ViewDepth) snprintf(line, sizeof line, "view 40 0.2164502 40 15 1 0 0 0 1 0 0 0 1 0 0 -40");
  else snprintf(line, sizeof line, "view 40 0.2164502 40 %.0f 1 0 0 0 1 0 0 0 1 0 0 -40", std::ceil(deepest) + 1);
  if (ExportLineWrite(line)) return ExportWriteFailed;
  // Neighbours of each atom in bond table order: Neighbours[NeighbourFirst[i] .. [i + 1]).
  WriterLists& w = Lists;
  w.NeighbourFirst.assign(s.AtomCount + 2, 0);
  for (int j = 1; j <= s.BondCount; ++j) {
    ++w.NeighbourFirst[s.BondTable[j].Atom1 + 1];
    ++w.NeighbourFirst[s.BondTable[j].Atom2 + 1];
  }
  for (int i = 1; i <= s.AtomCount + 1; ++i) w.NeighbourFirst[i] += w.NeighbourFirst[i - 1];
  w.Neighbours.resize(2 * (size_t)s.BondCount);
  w.Next.assign(w.NeighbourFirst.begin(), w.NeighbourFirst.end());
  for (int j = 1; j <= s.BondCount; ++j) {
    const ImportBond& b = s.BondTable[j];
    w.Neighbours[w.Next[b.Atom1]++] = {b.Atom2, b.Type};
    w.Neighbours[w.Next[b.Atom2]++] = {b.Atom1, b.Type};
  }
  // The atoms of each molecule in row order, MemberFirst as above; numbers within the molecule.
  w.MemberFirst.assign(s.MoleculeCount + 2, 0);
  for (int i = 1; i <= s.AtomCount; ++i) {
    ImportAtom& a = s.AtomTable[i];
    if (a.Number > s.MoleculeCount) continue;
    a.Number2 = (uint16_t)++w.MemberFirst[a.Number + 1];
  }
  for (int m = 1; m <= s.MoleculeCount + 1; ++m) w.MemberFirst[m] += w.MemberFirst[m - 1];
  w.Members.resize(w.MemberFirst[s.MoleculeCount + 1]);
  w.Next.assign(w.MemberFirst.begin(), w.MemberFirst.end());
  for (int i = 1; i <= s.AtomCount; ++i)
    if (s.AtomTable[i].Number <= s.MoleculeCount) w.Members[w.Next[s.AtomTable[i].Number]++] = i;
  for (int m = 1; m <= s.MoleculeCount; ++m) {
    LineStart(out);
    LineText(out, "mol ");
    LineInt(out, m, 0);
    if (ExportLineWrite(out.Text, out.Length)) return ExportWriteFailed;
    for (int k = w.MemberFirst[m]; k < w.MemberFirst[m + 1]; ++k) {
      if (ExchangeStepAborted()) return ExchangeAborted;
      const int i = w.Members[k];
      const ImportAtom& a = s.AtomTable[i];
      LineStart(out);
      LineText(out, "atom ");
      LineInt(out, a.Number2, 0);
      LineText(out, " - ");
      LineText(out, a.Symbol);
      LineText(out, " ** - ");
      float numbers[4];
      CentredNumbers(a, numbers);
      for (float v : {numbers[3], numbers[0], numbers[1], numbers[2]}) {
        LineFixed(out, v, 0, 6);
        LineChar(out, ' ');
      }
      LineInt(out, w.NeighbourFirst[i + 1] - w.NeighbourFirst[i], 0);
      LineChar(out, ' ');
      // The neighbours follow in the line's parts: a long list does not fit one LineBuild.
      if (ExportTextWrite(out.Text, out.Length)) return ExportWriteFailed;
      LineStart(out);
      for (int e = w.NeighbourFirst[i]; e < w.NeighbourFirst[i + 1]; ++e) {
        if (out.Length > LineBuildSize - 16) {
          if (ExportTextWrite(out.Text, out.Length)) return ExportWriteFailed;
          LineStart(out);
        }
        LineInt(out, s.AtomTable[w.Neighbours[e].Other].Number2, 0);
        LineChar(out, ' ');
        LineChar(out, BondLetter(w.Neighbours[e].Type));
        LineChar(out, ' ');
      }
      if (ExportLineWrite(out.Text, out.Length)) return ExportWriteFailed;
    }
    LineStart(out);
    LineText(out, "endmol ");
    LineInt(out, m, 0);
    if (ExportLineWrite(out.Text, out.Length)) return ExportWriteFailed;
  }
  return ExchangeOk;
}
