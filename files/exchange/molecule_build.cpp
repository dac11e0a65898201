// Molecule to drawing: atom and bond objects from the exchange tables.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <climits>
#include <initializer_list>
#include <string>
#include <vector>
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/string_ids.h"
#include "core/prompt_ids.h"
#include "files/exchange/exchange_record.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/hpgl_reader.h"
#include "files/exchange/import_driver.h"
#include "files/exchange/molecule_exchange.h"
#include "files/progress.h"
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/record_finite.h"

namespace {

enum { ChargeMarksLimit = 20 };
const double TwoPi = 6.283185307179586;

// text after the label, as much as fits with the label's end.
void Append(char* label, size_t size, const char* text) {
  size_t n = strlen(label);
  while (*text && n + 1 < size) label[n++] = *text++;
  if (n < size) label[n] = 0;
}

// The magnitude of a charge: the whole part of |charge| + 0.5 (a charge the build takes is within
// ImportChargeReach).
int ChargeMarks(float charge) {
  const double m = std::fabs((double)charge) + 0.5;
  if (!(m < ImportChargeReach + 1.0)) return (int)ImportChargeReach;
  return (int)m;
}

int BondTypeFor(int code) {
  const ImportExportParameterSet& p = ExchangeParameters;
  switch (code) {
    case ExchangeDouble: return p.d_to_s ? BondSingle : BondDouble;
    case ExchangeTriple: return p.t_to_s ? BondSingle : BondTriple;
    case ExchangeAromatic: return p.a_to_s ? BondSingle : BondAromatic;
    case ExchangeWedge: return BondWedge;
    case ExchangeWavy: return BondWavy;
    case ExchangeHashedWedge: return BondHashedWedge;
    default: return BondSingle;
  }
}

double Direction(const ImportAtom& from, const ImportAtom& to) {
  double a = SafeAtan2(to.Y - from.Y, to.X - from.X);
  if (a < 0) a += TwoPi;
  return a;
}

// Whether the direction from centre to q lies at most half a turn counterclockwise of the one
// from centre to p. Unless the two are within a billionth of a radian of one line, where the
// angles decide, the sign of their cross product tells, without two arc tangents.
bool TurnsLeft(const ImportAtom& centre, const ImportAtom& p, const ImportAtom& q) {
  const float x1 = p.X - centre.X, y1 = p.Y - centre.Y, x2 = q.X - centre.X, y2 = q.Y - centre.Y;
  const double cross = (double)x1 * y2 - (double)y1 * x2;
  const double lengths = ((double)x1 * x1 + (double)y1 * y1) * ((double)x2 * x2 + (double)y2 * y2);
  if (cross * cross > 1e-18 * lengths) return cross > 0;
  const double a1 = Direction(centre, p), a2 = Direction(centre, q);
  double d = a2 - a1;
  if (d < 0) d += TwoPi;
  return d <= 3.141592653589793;
}

// Aromatic bonds that meet at an atom with exactly two of them follow each other through it.
void AromaticBondsOrient() {
  ImportAtom* atoms = ExchangeState.AtomTable;
  ImportBond* bonds = ExchangeState.BondTable;
  const int n = ExchangeState.AtomCount, m = ExchangeState.BondCount;
  for (int i = 1; i <= n; ++i) atoms[i].Flags = 0;
  for (int b = 1; b <= m; ++b) {
    if (bonds[b].Type != ExchangeAromatic) continue;
    for (int end : {bonds[b].Atom1, bonds[b].Atom2}) {
      ImportAtom& a = atoms[end];
      ++a.Flags;
      if (a.Flags == 1) a.Number = (uint16_t)b;
      else if (a.Flags == 2) a.Number2 = (uint16_t)b;
    }
  }
  for (int i = 1; i <= n; ++i) {
    if (atoms[i].Flags != 2) continue;
    ImportBond& first = bonds[atoms[i].Number];
    ImportBond& second = bonds[atoms[i].Number2];
    const int p = first.Atom1 == i ? first.Atom2 : first.Atom1;
    const int q = second.Atom1 == i ? second.Atom2 : second.Atom1;
    if (TurnsLeft(atoms[i], atoms[p], atoms[q])) {
      first.Atom1 = (uint16_t)p, first.Atom2 = (uint16_t)i;
      second.Atom1 = (uint16_t)i, second.Atom2 = (uint16_t)q;
    } else {
      first.Atom1 = (uint16_t)i, first.Atom2 = (uint16_t)p;
      second.Atom1 = (uint16_t)q, second.Atom2 = (uint16_t)i;
    }
  }
}

}  // namespace

void AtomLabelBuild(int row, bool with_charge, char* label, size_t size) {
  const ImportAtom& a = ExchangeState.AtomTable[row];
  label[0] = 0;
  if (a.Isotope) {
    char digits[8];
    snprintf(digits, sizeof digits, "%d", (int)a.Isotope);
    for (const char* d = digits; *d; ++d) {
      const char mark[3] = {'^', *d, 0};
      Append(label, size, mark);
    }
  }
  if (a.Symbol[0]) {
    if (!label[0]) {
      Append(label, size, a.Symbol);
    } else {
      const char first[4] = {'&', a.Symbol[0], '&', 0};
      Append(label, size, first);
      Append(label, size, a.Symbol + 1);
    }
  }
  // A charge of up to ChargeMarksLimit as that many signs, a larger one as its number before
  // one sign.
  const int m = with_charge ? ChargeMarks(a.ChargeValue) : 0;
  const char* sign = a.ChargeValue > 0 ? "^+" : "^-";
  if (m > ChargeMarksLimit) {
    char digits[8];
    snprintf(digits, sizeof digits, "%d", m);
    for (const char* d = digits; *d; ++d) {
      const char mark[3] = {'^', *d, 0};
      Append(label, size, mark);
    }
    Append(label, size, sign);
  } else {
    for (int k = 0; k < m; ++k) Append(label, size, sign);
  }
  switch (a.Radical) {
    case 1: Append(label, size, ":"); break;
    case 2: Append(label, size, "^^"); break;
    case 3: Append(label, size, "^^^^"); break;
    default: break;
  }
}

namespace {

// The labels of the atoms as the build makes them, one after the other, each with its zero byte:
// atom i's at LabelStart[i]. Kept from one import to the next, with room for one more label.
std::vector<char> Labels;
std::vector<uint32_t> LabelStart;

std::vector<int> MoleculeFirst;   // the first rows the build takes, kept from one import to the next

// The label of atom i, with the options that turn bonded atoms into points.
void LabelFinal(int i, char* label, size_t size) {
  const ImportAtom& a = ExchangeState.AtomTable[i];
  const ImportExportParameterSet& p = ExchangeParameters;
  AtomLabelBuild(i, p.Charge != 0, label, size);
  if (a.Flags & 2) return;
  const int marks = p.Charge ? ChargeMarks(a.ChargeValue) : 0;
  if (p.C_to_Point && strcmp(label, "C") == 0) label[0] = 0;
  if (p.H_to_Point && strcmp(label, "H") == 0) label[0] = 0;
  if (p.He_to_Point && strcmp(label, "C") != 0 && strcmp(label, "H") != 0 && a.Radical == 0 && marks == 0) label[0] = 0;
}

}  // namespace

namespace {

std::vector<uint32_t> BondPairs;   // the sound check's table, kept from one molecule to the next

uint32_t PairKey(uint32_t a, uint32_t b) { return a < b ? a << 16 | b : b << 16 | a; }

// Makes the molecules whose rows begin at first[0 .. molecules - 1] (first[molecules] the row
// after the last; first is changed to the filtered rows), their bonds stored in their order: the
// molecules that fit whole into the object and text buffers are made, the first that does not
// fit and those after it are not. Says nothing of the limits: *stop is then the message that
// tells the limit met first (923 or 933), else 0, and *built the number of molecules made.
int MoleculesMake(int* first, int molecules, int* built, int* stop) {
  *built = 0;
  *stop = 0;
  ExchangeStateRecord& s = ExchangeState;
  ImportAtomsFilter(first, molecules + 1);
  ImportAtom* atoms = s.AtomTable;
  ImportBond* bonds = s.BondTable;
  const int n = s.AtomCount, m = s.BondCount;
  for (int i = 1; i <= n; ++i) atoms[i].Number = 0;
  for (int b = 1; b <= m; ++b) {
    ++atoms[bonds[b].Atom1].Number;
    ++atoms[bonds[b].Atom2].Number;
  }
  for (int i = 1; i <= n; ++i)
    if (atoms[i].Number == 0) atoms[i].Flags |= 2;
  if (ExchangeRefs.FontSet) {
    PlotterState.CharWidth = ExchangeRefs.FontSet->Width[0];
    PlotterState.CharHeight = ExchangeRefs.FontSet->Height[0];
  }
  ProgressStep(0);
  InfoLineMessage(PromptAddingObjects);
  ObjectDescription& d = Description;
  // No label is longer than a description's: when the text buffer takes that much for every atom,
  // each label is made as its atom is. Otherwise the labels are made first, to see which molecules
  // they fit in with.
  const bool labels_fit = (uint64_t)TextBuffer.Used + (uint64_t)n * sizeof d.Label < TextBufLimit;
  LabelStart.resize((size_t)n + 2);
  uint32_t used = 0;
  for (int i = 1; i <= n && !labels_fit; ++i) {
    // Each label is made where it stays.
    if (Labels.size() < used + sizeof d.Label) Labels.resize(std::max(2 * Labels.size(), used + sizeof d.Label));
    char* label = Labels.data() + used;
    LabelFinal(i, label, sizeof d.Label);
    LabelStart[i] = used;
    used += (uint32_t)strlen(label) + 1;
  }
  LabelStart[n + 1] = used;
  // The molecules that fit whole, in their order: each takes its atoms' and bonds' records and its
  // labels' bytes. A molecule comes in with every atom's label or not at all, and nothing after it.
  // The bonds of each molecule follow those of the one before, as the readers store them.
  uint32_t records = ObjectBuffer.Count, text = TextBuffer.Used;
  int fit = 0, bond_end = 1;
  for (; fit < molecules; ++fit) {
    const int atom_end = first[fit + 1];
    int b = bond_end;
    while (b <= m && std::min(bonds[b].Atom1, bonds[b].Atom2) < atom_end) ++b;
    const uint32_t objects = (uint32_t)(atom_end - first[fit]) + (uint32_t)(b - bond_end);
    if (records + objects + 2 > ObjBufMaxRequest) {
      *stop = MsgGraphicMemory;
      break;
    }
    if (!labels_fit) {
      const uint32_t bytes = LabelStart[atom_end] - LabelStart[first[fit]];
      // The last label of the molecule needs only room for itself once the others are in.
      const uint32_t last = atom_end > first[fit] ? LabelStart[atom_end] - LabelStart[atom_end - 1] : 0;
      if (bytes && (!TextBufFits(text, bytes) || !TextBufFits(text + bytes - last, last))) {
        *stop = MsgTextBufferFull;
        break;
      }
      text += bytes;
    }
    records += objects;
    bond_end = b;
  }
  s.AtomCount = fit ? first[fit] - 1 : 0;
  s.BondCount = bond_end - 1;
  const int made_atoms = s.AtomCount, made_bonds = s.BondCount;
  if (!fit) return ExchangeOk;
  // Room for every object at once; a molecule the buffer cannot take creates nothing.
  if (!ObjBufRoomFor((uint32_t)(made_atoms + made_bonds + 2))) return ExchangeFull;
  const ImportExportParameterSet& p = ExchangeParameters;
  const float scale = p.Ang_to_mm > 0 && std::isfinite(p.Ang_to_mm) ? p.Ang_to_mm : 12.0f;
  for (int i = 1; i <= made_atoms; ++i) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    const ImportAtom& a = atoms[i];
    d.Kind = ObjAtom;
    d.Atom1 = (uint16_t)i;
    d.X1 = a.X * scale;
    d.Y1 = a.Y * scale;
    d.X2 = a.Z * scale;
    d.Foreground = (a.Flags & 4) ? 1 : 0;
    if (labels_fit) LabelFinal(i, d.Label, sizeof d.Label);
    else memcpy(d.Label, Labels.data() + LabelStart[i], LabelStart[i + 1] - LabelStart[i]);
    const uint16_t before = ObjectBuffer.Count;
    if (ObjectFromRecord(&d, &ExchangeRefs) != 0) return ExchangeNoMemory;
    // An atom beyond the drawing's range is not made; the bonds would then find the wrong atoms.
    if (ObjectBuffer.Count != before + 1) return ExchangeFormatError;
    ++s.ObjectCount;
  }
  AromaticBondsOrient();
  for (int b = 1; b <= made_bonds; ++b) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    d.Kind = ObjBond;
    d.Atom1 = bonds[b].Atom1;
    d.Atom2 = bonds[b].Atom2;
    d.BondType = (uint16_t)BondTypeFor(bonds[b].Type);
    d.Foreground = (bonds[b].Flags & 4) ? 1 : 0;
    if (ObjectFromRecord(&d, &ExchangeRefs) != 0) return ExchangeNoMemory;
    ++s.ObjectCount;
  }
  *built = fit;
  return ExchangeOk;
}

// Says the limit the build met: 923 or 933.
void LimitSay(int stop) {
  if (stop == MsgTextBufferFull) TextBufFullSay();
  else if (stop) MsgBoxId(GetFocus(), TitleStringId, MsgGraphicMemory);
}

}  // namespace

float ImportReachNow() {
  const ImportExportParameterSet& p = ExchangeParameters;
  const float scale = p.Ang_to_mm > 0 && std::isfinite(p.Ang_to_mm) ? p.Ang_to_mm : 12.0f;
  return std::min(ImportReach, DrawingReach / scale);
}

bool ImportMoleculeSound(int atom_from, int atom_to, int bond_from, int bond_to) {
  const ImportAtom* atoms = ExchangeState.AtomTable;
  const float reach = ImportReachNow();
  for (int i = atom_from; i < atom_to; ++i) {
    const ImportAtom& a = atoms[i];
    // Not a number compares false, so it fails the reach as well.
    if (!(std::fabs(a.X) <= reach && std::fabs(a.Y) <= reach && std::fabs(a.Z) <= reach))
      return false;
    if (!(std::fabs(a.ChargeValue) < ImportChargeReach + 0.5f)) return false;   // not a number fails too
  }
  if (bond_to <= bond_from) return true;
  const ImportBond* bonds = ExchangeState.BondTable;
  // The pairs go into a table of at least twice as many places as there are bonds, each at the
  // place its key's hash names or the next free one after it: a pair met twice finds itself
  // there. No key is 0 (a bond joins two different atoms, the larger at least 1), which marks a
  // free place.
  int bits = 4;
  while ((1 << bits) < 2 * (bond_to - bond_from)) ++bits;
  const uint32_t mask = (1u << bits) - 1;
  std::vector<uint32_t>& places = BondPairs;
  places.assign((size_t)mask + 1, 0);
  for (int j = bond_from; j < bond_to; ++j) {
    const int a1 = bonds[j].Atom1, a2 = bonds[j].Atom2;
    if (a1 == a2 || a1 < atom_from || a1 >= atom_to || a2 < atom_from || a2 >= atom_to) return false;
    const uint32_t key = PairKey((uint32_t)a1, (uint32_t)a2);
    uint32_t at = (key * 0x9E3779B1u) >> (32 - bits);
    for (; places[at]; at = (at + 1) & mask)
      if (places[at] == key) return false;
    places[at] = key;
  }
  return true;
}

void ImportMoleculesCompact(std::vector<ImportMolecule>& molecules, std::vector<int>& left) {
  ExchangeStateRecord& s = ExchangeState;
  int atom_to = 1, bond_to = 1;
  size_t kept = 0;
  const size_t count = molecules.size();
  for (size_t r = 0; r < count; ++r) {
    const ImportMolecule molecule = molecules[r];
    const int atom_end = r + 1 < count ? molecules[r + 1].Atom : s.AtomCount + 1;
    const int bond_end = r + 1 < count ? molecules[r + 1].Bond : s.BondCount + 1;
    if (!molecule.Kept) {
      left.push_back(molecule.Ordinal);
      continue;
    }
    const int shift = molecule.Atom - atom_to;
    molecules[kept++] = {atom_to, bond_to, molecule.Ordinal, true};
    if (!shift && molecule.Bond == bond_to) {
      atom_to = atom_end;
      bond_to = bond_end;
      continue;
    }
    for (int i = molecule.Atom; i < atom_end; ++i) s.AtomTable[atom_to++] = s.AtomTable[i];
    for (int j = molecule.Bond; j < bond_end; ++j) {
      ImportBond bond = s.BondTable[j];
      bond.Atom1 = (uint16_t)(bond.Atom1 - shift);
      bond.Atom2 = (uint16_t)(bond.Atom2 - shift);
      s.BondTable[bond_to++] = bond;
    }
  }
  s.AtomCount = atom_to - 1;
  s.BondCount = bond_to - 1;
  molecules.resize(kept);
}

void ImportMoleculesSift(std::vector<ImportMolecule>& molecules, std::vector<int>& left) {
  const ExchangeStateRecord& s = ExchangeState;
  const size_t count = molecules.size();
  bool all = true;
  for (size_t r = 0; r < count; ++r) {
    const int atom_end = r + 1 < count ? molecules[r + 1].Atom : s.AtomCount + 1;
    const int bond_end = r + 1 < count ? molecules[r + 1].Bond : s.BondCount + 1;
    molecules[r].Kept = ImportMoleculeSound(molecules[r].Atom, atom_end, molecules[r].Bond, bond_end);
    all = all && molecules[r].Kept;
  }
  if (!all) ImportMoleculesCompact(molecules, left);
}

int ImportMoleculesTake(std::vector<ImportMolecule>& molecules, const std::vector<int>& left, bool rest_left) {
  // A source that failed to read gave the reader less than the file holds.
  if (ImportSourceFailed()) return ExchangeEnded;
  if (molecules.empty()) return left.empty() ? (int)ExchangeOk : (int)ExchangeFormatError;
  std::vector<int>& first = MoleculeFirst;
  first.clear();
  for (const ImportMolecule& molecule : molecules) first.push_back(molecule.Atom);
  first.push_back(ExchangeState.AtomCount + 1);
  int built = 0, stop = 0;
  const int r = MoleculesMake(first.data(), (int)molecules.size(), &built, &stop);
  if (r != ExchangeOk) return r;
  if (!stop && rest_left) stop = MsgGraphicMemory;
  // One import says one thing: the first it met in the file. A molecule left out before the place
  // where the import stopped is told; one after it is not.
  const int stop_at = built < (int)molecules.size() ? molecules[built].Ordinal : INT_MAX;
  bool damaged = false;
  for (int ordinal : left) damaged = damaged || ordinal < stop_at;
  if (damaged) MsgBoxId(GetFocus(), TitleStringId, MsgExternalFormatError);
  else LimitSay(stop);
  return stop ? (int)ExchangeFull : (int)ExchangeOk;
}

int ImportMoleculeBuild() {
  if (ImportSourceFailed()) return ExchangeEnded;
  ExchangeStateRecord& s = ExchangeState;
  // A coordinate or charge that is no number, a place past the reach or a bond the molecule cannot
  // have is damage, not an atom or bond to leave out in silence.
  if (!ImportMoleculeSound(1, s.AtomCount + 1, 1, s.BondCount + 1)) return ExchangeFormatError;
  int first[2] = {1, s.AtomCount + 1};
  int built = 0, stop = 0;
  const int r = MoleculesMake(first, 1, &built, &stop);
  if (r != ExchangeOk) return r;
  LimitSay(stop);
  return stop ? (int)ExchangeFull : (int)ExchangeOk;
}
