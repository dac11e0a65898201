// Drawing to molecule: the exchange tables filled from the drawing's atoms and bonds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include "files/exchange/element_table.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/prompt_ids.h"
#include "core/string_ids.h"
#include "files/exchange/exchange_record.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/import_driver.h"
#include "files/exchange/line_fields.h"
#include "files/exchange/molecule_exchange.h"
#include "files/progress.h"
#include "model/object_record.h"

namespace {

const float FloatMax = 3.4028235e38f;

void RemoveAll(char* s, const char* part, int* count = nullptr) {
  while (FStrRemove(s, part))
    if (count) ++*count;
}

// Whether text holds one of the characters of set (a label is a few characters: the runtime's
// strpbrk would cost more than the look).
bool Holds(const char* text, const char* set) {
  for (; *text; ++text)
    for (const char* c = set; *c; ++c)
      if (*text == *c) return true;
  return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsSign(char c) { return c == '-' || c == '+'; }

// A superscript number directly before a charge sign is that charge's magnitude, wherever the
// label goes on: "SO_4^2^-" is sulphate with -2, "Fe^3^+Cl_3" iron with +3. So is one directly
// after its sign, also wherever the label goes on ("Ca^+^2", calcium with +2, "Fe^+^3Cl_3" iron
// with +3). Such a number is taken out of the text with its sign, and the charges they make are
// returned. A number that stands right before an element symbol (^1^3C, H_2^1^8O) stays for the
// isotope; any other (after the symbol with no sign beside it, "O^1^8" or "Fe^2+Cl") goes too,
// for it is no mass number either.
int ChargeNumbersTake(char* text) {
  int charge = 0;
  int sign_at = -1;   // where the superscript sign just before position i begins, or -1
  for (int i = 0; text[i];) {
    if (text[i] != '^' || !text[i + 1]) {
      sign_at = -1;
      ++i;
      continue;
    }
    if (!IsDigit(text[i + 1])) {
      sign_at = IsSign(text[i + 1]) ? i : -1;
      i += 2;
      continue;
    }
    // A number past the charges a label carries stays past them, however long it is: no writer
    // then takes it for a smaller one.
    int end = i, number = 0;
    while (text[end] == '^' && IsDigit(text[end + 1])) {
      if (number <= (int)ImportChargeReach) number = number * 10 + (text[end + 1] - '0');
      end += 2;
    }
    const bool sign_after = text[end] == '^' && IsSign(text[end + 1]);
    if (!sign_after && sign_at < 0 && IsLetter(text[end])) {
      sign_at = -1;
      i = end;
      continue;
    }
    int from = i, to = end;
    if (sign_after) {
      charge += text[end + 1] == '-' ? -number : number;
      to = end + 2;
    } else if (sign_at >= 0) {
      charge += text[sign_at + 1] == '-' ? -number : number;
      from = sign_at;
    }
    memmove(text + from, text + to, strlen(text + to) + 1);
    sign_at = -1;
    i = from;
  }
  return charge;
}

// Whether the text is a symbol of the element table.
bool IsElement(const char* text) {
  char name[8];
  StrCopy(name, sizeof name, text);
  return ElementTypeLookup(3, name, 0) >= 0;
}

int BondOrder(int type) {
  switch (type) {
    case BondDouble:
    case BondAsymDouble: return 2;
    case BondTriple: return 3;
    case BondAromatic: return 4;
    default: return 1;
  }
}

uint32_t PairKey(uint32_t a, uint32_t b) { return a < b ? a << 16 | b : b << 16 | a; }

// The collection's working lists, kept from one export to the next: a drawing's molecules are
// collected again and again (every clipboard copy), and their memory would be asked for anew.
struct CollectLists {
  std::vector<uint16_t> RowOf;      // atom row of each delivered ordinal (0: none)
  std::vector<uint32_t> Aromatic;   // the pairs of AromaticPairs
  std::vector<int> First, Next, Other, BondOf, Queue;
  std::vector<uint64_t> Pairs;   // BondsSingle's pair keys with their rows
  std::vector<char> Drop;
};
CollectLists Lists;

// Whether the last collection left out a bond from an atom to itself or a second bond between two
// atoms, which no format carries.
bool BondsLeftOut = false;

// Leaves out every bond from an atom to itself and every bond between two atoms that an earlier
// bond of the table already joins, keeping the order of the others.
void BondsSingle() {
  ExchangeStateRecord& s = ExchangeState;
  ImportBond* bonds = s.BondTable;
  std::vector<uint64_t>& keys = Lists.Pairs;
  keys.clear();
  bool self = false;
  for (int j = 1; j <= s.BondCount; ++j) {
    self = self || bonds[j].Atom1 == bonds[j].Atom2;
    keys.push_back((uint64_t)PairKey(bonds[j].Atom1, bonds[j].Atom2) << 32 | (uint32_t)j);
  }
  std::sort(keys.begin(), keys.end());
  bool twice = false;
  for (size_t k = 1; k < keys.size() && !twice; ++k) twice = keys[k] >> 32 == keys[k - 1] >> 32;
  if (!self && !twice) return;
  BondsLeftOut = true;
  std::vector<char>& drop = Lists.Drop;
  drop.assign((size_t)s.BondCount + 1, 0);
  for (size_t k = 0; k < keys.size(); ++k) {
    const int j = (int)(uint32_t)keys[k];
    drop[j] = (k && keys[k] >> 32 == keys[k - 1] >> 32) || bonds[j].Atom1 == bonds[j].Atom2;
  }
  int kept = 0;
  for (int j = 1; j <= s.BondCount; ++j)
    if (!drop[j]) bonds[++kept] = bonds[j];
  s.BondCount = kept;
}

// The axis (0 x, 1 y, 2 z) of the first coordinate of the last collection that was no finite
// number in Angstrom, or -1: the filter leaves such an atom out of the tables.
int NotFiniteAxis = -1;

// Every pair of exported atoms that lie in the ring of one aromatic circle, sorted: a single bond
// drawn between them is an aromatic bond for the other programs, which know no circles.
void AromaticPairs(std::vector<uint32_t>& pairs) {
  pairs.clear();
  uint16_t cursor = 0, ring[7];
  for (int n; (n = AromaticRingNext(&cursor, ring)) >= 0;)
    for (int i = 0; i < n; ++i)
      for (int k = i + 1; k < n; ++k)
        if (ring[i] && ring[k] && ring[i] != ring[k]) pairs.push_back(PairKey(ring[i], ring[k]));
  std::sort(pairs.begin(), pairs.end());
}

// The answers of ExportTypeLookup, replaced in turn.
struct TypeAnswer {
  int Mode;
  int32_t Order;
  char Symbol[sizeof ImportAtom{}.Symbol];
  int32_t Result;
  char Name[8];
};
enum { TypeAnswerCount = 16 };
TypeAnswer TypeAnswers[TypeAnswerCount];
int TypeAnswersKept = 0, TypeAnswerNext = 0;

bool SameSymbol(const char* a, const char* b) {
  for (size_t k = 0; k < sizeof ImportAtom{}.Symbol; ++k) {
    if (a[k] != b[k]) return false;
    if (!a[k]) return true;
  }
  return true;
}

}  // namespace

int32_t ExportTypeLookup(int mode, const ImportAtom& atom, char* name) {
  for (int k = 0; k < TypeAnswersKept; ++k) {
    const TypeAnswer& t = TypeAnswers[k];
    if (t.Mode == mode && t.Order == atom.Flags && SameSymbol(t.Symbol, atom.Symbol)) {
      memcpy(name, t.Name, sizeof t.Name);
      return t.Result;
    }
  }
  StrCopy(name, 8, atom.Symbol);
  const int32_t result = ElementTypeLookup(mode, name, atom.Flags);
  if (result < 0) StrCopy(name, 8, atom.Symbol);
  TypeAnswer& t = TypeAnswers[TypeAnswerNext];
  TypeAnswerNext = (TypeAnswerNext + 1) % TypeAnswerCount;
  if (TypeAnswersKept < TypeAnswerCount) ++TypeAnswersKept;
  t.Mode = mode;
  t.Order = atom.Flags;
  StrCopy(t.Symbol, sizeof t.Symbol, atom.Symbol);
  t.Result = result;
  memcpy(t.Name, name, sizeof t.Name);
  return result;
}

void AtomLabelRead(const char* label, int row) {
  ImportAtom& a = ExchangeState.AtomTable[row];
  char text[DescriptionLabelSize];
  StrCopy(text, sizeof text, label[0] ? label : "C");
  // A plain symbol, as most labels are, carries no markup to take apart.
  if (Holds(text, "@&$^:")) {
    RemoveAll(text, "@");
    RemoveAll(text, "&");
    RemoveAll(text, "$");
    a.ChargeValue += (float)ChargeNumbersTake(text);
    int minus = 0, plus = 0;
    RemoveAll(text, "^-", &minus);
    RemoveAll(text, "^+", &plus);
    a.ChargeValue += (float)(plus - minus);
    int found = 0;
    RemoveAll(text, "^^^^", &found);
    if (found) a.Radical = 3;
    found = 0;
    RemoveAll(text, "^^", &found);
    if (found) a.Radical = 2;
    found = 0;
    RemoveAll(text, ":", &found);
    if (found) a.Radical = 1;
    // Isotope: every remaining "^" with the character after it; the digits among them in order.
    {
      char kept[DescriptionLabelSize];
      int k = 0, mass = 0;
      bool digits = false;
      for (int i = 0; text[i]; ++i) {
        if (text[i] != '^') {
          kept[k++] = text[i];
          continue;
        }
        const char next = text[i + 1];
        if (!next) break;
        if (next >= '0' && next <= '9' && mass < 100000) {
          mass = mass * 10 + (next - '0');
          digits = true;
        }
        ++i;
      }
      kept[k] = 0;
      strcpy(text, kept);
      // A mass number past what the row holds stays past every format's (the MOLfile's 999), whose
      // writer leaves it out with its message.
      if (digits) a.Isotope = (int16_t)(mass > 32767 ? 32767 : mass);
    }
  }
  // Hydrogens and their counts go; a leading symbol that begins with H (He, Hf, Hg, Ho) stays.
  if (strcmp(text, "H") != 0 && Holds(text, "H")) {
    int start = 0;
    if (text[0] == 'H' && text[1] >= 'a' && text[1] <= 'z') {
      const char two[3] = {text[0], text[1], 0};
      if (IsElement(two)) start = 2;
    }
    char kept[DescriptionLabelSize];
    int k = 0;
    for (int i = 0; i < start; ++i) kept[k++] = text[i];
    for (int i = start; text[i];) {
      if (text[i] != 'H') {
        kept[k++] = text[i++];
        continue;
      }
      ++i;
      while (text[i] == '_') i += text[i + 1] ? 2 : 1;
    }
    kept[k] = 0;
    strcpy(text, kept);
  }
  // The element: the whole text, else its first two characters, else its first one.
  char symbol[DescriptionLabelSize];
  StrCopy(symbol, sizeof symbol, text);
  bool known = IsElement(symbol);
  if (!known && strlen(symbol) > 2) {
    symbol[2] = 0;
    known = IsElement(symbol);
  }
  if (!known && strlen(symbol) > 1) {
    symbol[1] = 0;
    known = IsElement(symbol);
  }
  if (!known) StrCopy(symbol, sizeof symbol, ExchangeParameters.Unknown_to_C ? "C" : text);
  StrCopy(a.Symbol, sizeof a.Symbol, symbol);
}

int ExportCollect() {
  ExchangeStateRecord& s = ExchangeState;
  s.XMin = s.YMin = s.ZMin = FloatMax;
  s.XMax = s.YMax = s.ZMax = -FloatMax;
  s.AtomCount = s.BondCount = 0;
  NotFiniteAxis = -1;
  BondsLeftOut = false;
  ProgressStep(0);
  InfoLineMessage(PromptCollecting);
  const ImportExportParameterSet& p = ExchangeParameters;
  const float scale = p.Ang_to_mm > 0 && std::isfinite(p.Ang_to_mm) ? p.Ang_to_mm : 12.0f;
  // Atom row of each delivered ordinal (0: none), so that bonds find their atoms at once.
  std::vector<uint16_t>& row_of = Lists.RowOf;
  row_of.assign(1, 0);
  ObjectDescription& d = Description;
  // The tables take kinds, places, labels and bonds: the objects' parameter sets are not asked for.
  ParameterSetRefs no_sets = {};
  while (ObjectToRecord(&d, &no_sets) == 0) {
    ++s.ObjectCount;
    if (ExchangeStepAborted()) return ExchangeAborted;
    row_of.push_back(0);
    if (d.Kind == ObjAtom) {
      const int i = s.AtomCount + 1;
      if (!PImportAtomsAlloc(i)) return ExchangeNoMemory;
      ImportAtom& a = s.AtomTable[i];
      a = ImportAtom{};
      a.Number = (uint16_t)s.ObjectCount;
      const float x = d.X1 / scale, y = d.Y1 / scale, z = d.X2 / scale;
      a.X = x;
      a.Y = y;
      a.Z = z;
      s.AtomCount = i;
      if (NotFiniteAxis < 0 && !(std::isfinite(x) && std::isfinite(y) && std::isfinite(z)))
        NotFiniteAxis = !std::isfinite(x) ? 0 : !std::isfinite(y) ? 1 : 2;
      // As fmin and fmax take them (a call each here): a coordinate that is not a number, or
      // equal to the bound so far, leaves the bound.
      if (x < s.XMin) s.XMin = x;
      if (x > s.XMax) s.XMax = x;
      if (y < s.YMin) s.YMin = y;
      if (y > s.YMax) s.YMax = y;
      if (z < s.ZMin) s.ZMin = z;
      if (z > s.ZMax) s.ZMax = z;
      AtomLabelRead(d.Label, i);
      row_of.back() = (uint16_t)i;
    } else if (d.Kind == ObjBond) {
      const int j = s.BondCount + 1;
      if (!PImportBondsAlloc(j)) return ExchangeNoMemory;
      ImportBond& b = s.BondTable[j];
      b = ImportBond{};
      b.Atom1 = d.Atom1;
      b.Atom2 = d.Atom2;
      b.Type = d.BondType;
      s.BondCount = j;
    }
  }
  if (s.AtomCount) {
    s.CentreX = (float)(((double)s.XMax - s.XMin) / 2 + s.XMin);
    s.CentreY = (float)(((double)s.YMax - s.YMin) / 2 + s.YMin);
    s.CentreZ = (float)(((double)s.ZMax - s.ZMin) / 2 + s.ZMin);
  } else {
    s.CentreX = s.CentreY = s.CentreZ = 0;
  }
  ProgressStep(0);
  InfoLineMessage(PromptRenumbering);
  std::vector<uint32_t>& aromatic = Lists.Aromatic;
  AromaticPairs(aromatic);
  // Ordinals to atom rows; a bond whose atom was not delivered has no row and is left out.
  int kept = 0;
  for (int j = 1; j <= s.BondCount; ++j) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    ImportBond b = s.BondTable[j];
    if (b.Type == BondSingle && std::binary_search(aromatic.begin(), aromatic.end(), PairKey(b.Atom1, b.Atom2)))
      b.Type = BondAromatic;
    const uint16_t r1 = b.Atom1 < row_of.size() ? row_of[b.Atom1] : 0;
    const uint16_t r2 = b.Atom2 < row_of.size() ? row_of[b.Atom2] : 0;
    if (!r1 || !r2) continue;
    b.Atom1 = r1;
    b.Atom2 = r2;
    s.BondTable[++kept] = b;
  }
  s.BondCount = kept;
  s.ZKeepMin = -FloatMax;
  s.ZKeepMax = FloatMax;
  ImportAtomsFilter();
  BondsSingle();
  ImportAtom* atoms = s.AtomTable;
  ImportBond* bonds = s.BondTable;
  const bool flat = std::fabs((double)s.ZMax - s.ZMin) < 0.01 || s.AtomCount == 0;
  for (int i = 1; i <= s.AtomCount; ++i) atoms[i].Flags = 0;
  for (int j = 1; j <= s.BondCount; ++j) {
    const ImportBond& b = bonds[j];
    const int order = BondOrder(b.Type);
    if (atoms[b.Atom1].Flags < order) atoms[b.Atom1].Flags = order;
    if (atoms[b.Atom2].Flags < order) atoms[b.Atom2].Flags = order;
    if (flat && b.Type == BondWedge) atoms[b.Atom2].Z += 1.0f;
    if (flat && b.Type == BondHashedWedge) atoms[b.Atom2].Z -= 1.0f;
  }
  ProgressStep(0);
  InfoLineMessage(PromptFindingMolecules);
  // Molecules: each unnumbered atom in row order starts one, which spreads over the bonds.
  // The lists as plain arrays: the walk's stores into the tables do not make the compiler fetch
  // the lists' places again. Every edge's entries are written before they are read.
  Lists.First.assign(s.AtomCount + 1, 0);
  Lists.Next.resize(2 * (size_t)s.BondCount + 1);
  Lists.Other.resize(2 * (size_t)s.BondCount + 1);
  Lists.BondOf.resize(2 * (size_t)s.BondCount + 1);
  Lists.Queue.resize((size_t)s.AtomCount + 1);
  int* const first = Lists.First.data();
  int* const next = Lists.Next.data();
  int* const other = Lists.Other.data();
  int* const bond_of = Lists.BondOf.data();
  int* const queue = Lists.Queue.data();   // every atom is queued once at most
  int edges = 0;
  for (int j = 1; j <= s.BondCount; ++j) {
    bonds[j].Flags = 0;
    for (int side = 0; side < 2; ++side) {
      const int from = side ? bonds[j].Atom2 : bonds[j].Atom1, to = side ? bonds[j].Atom1 : bonds[j].Atom2;
      ++edges;
      other[edges] = to;
      bond_of[edges] = j;
      next[edges] = first[from];
      first[from] = edges;
    }
  }
  for (int i = 1; i <= s.AtomCount; ++i) atoms[i].Number = 0;
  s.MoleculeCount = 0;
  for (int i = 1; i <= s.AtomCount; ++i) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    if (atoms[i].Number) continue;
    const int molecule = ++s.MoleculeCount;
    atoms[i].Number = (uint16_t)molecule;
    int head = 0, tail = 0;
    queue[tail++] = i;
    while (head < tail)
      for (int e = first[queue[head++]]; e; e = next[e]) {
        bonds[bond_of[e]].Flags = molecule;
        const int to = other[e];
        if (!atoms[to].Number) {
          atoms[to].Number = (uint16_t)molecule;
          queue[tail++] = to;
        }
      }
  }
  ProgressStep(0);
  InfoLineMessage(PromptWriting);
  return ExchangeOk;
}

namespace {

// "(lower <-> upper)" of a field: the whole numbers that fit it, or every finite float for a
// field as wide as its number; a place (reach set) no further out than the reader takes it.
void FieldBoundsSay(int width, int decimals, bool reach) {
  const int most = (int)ImportReachNow();
  if (width <= 0) {
    if (reach)
      MsgBoxRangeInt(GetFocus(), TitleStringId, MsgValueOutOfRange, -most, most);
    else
      MsgBoxRangeFloat(GetFocus(), TitleStringId, MsgValueOutOfRange, -FloatMax, FloatMax, 0);
    return;
  }
  int upper = 0, lower = 0;
  for (int k = width - decimals - (decimals > 0); k > 0; --k) upper = upper * 10 + 9;
  for (int k = width - decimals - (decimals > 0) - 1; k > 0; --k) lower = lower * 10 + 9;
  if (reach) {
    upper = std::min(upper, most);
    lower = std::min(lower, most);
  }
  MsgBoxRangeInt(GetFocus(), TitleStringId, MsgValueOutOfRange, -lower, upper);
}

}  // namespace

// The first three numbers of every format are the atom's place: written no further out than the
// readers take a place (ImportReachNow), so that every file written reads back as written. The
// fourth, where a format has one, is the charge: no further out than a label carries one
// (ImportChargeReach), which is also what the readers take.
bool ExportFieldsFit(int count, const int* widths, int decimals, void (*values)(const ImportAtom& atom, float* out)) {
  const ExchangeStateRecord& s = ExchangeState;
  int failed = NotFiniteAxis >= 0 && NotFiniteAxis < count ? NotFiniteAxis : -1;
  const float reach = ImportReachNow();
  bool charge = false;   // the charge, not its field, failed
  float v[8];
  for (int i = 1; failed < 0 && i <= s.AtomCount; ++i) {
    values(s.AtomTable[i], v);
    for (int k = 0; k < count && failed < 0; ++k) {
      if (k < 3 && !(std::fabs(v[k]) <= reach)) failed = k;
      else if (widths[k] > 0 ? !FixedFits(v[k], widths[k], decimals) : !std::isfinite(v[k])) failed = k;
      else if (k == 3 && !(std::fabs(v[k]) < ImportChargeReach + 0.5f)) charge = true, failed = k;
    }
  }
  if (charge) {
    MsgBoxRangeInt(GetFocus(), TitleStringId, MsgValueOutOfRange, -(int)ImportChargeReach, (int)ImportChargeReach);
    return false;
  }
  if (failed < 0) {
    // One bond between two different atoms: the bounds of the bonds a pair of atoms may have.
    if (BondsLeftOut) MsgBoxRangeInt(GetFocus(), TitleStringId, MsgValueOutOfRange, 0, 1);
    return true;
  }
  FieldBoundsSay(widths[failed], decimals, failed < 3);
  return false;
}

bool ExportBondsLeftOut() { return BondsLeftOut; }
