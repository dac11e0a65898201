// The SYBYL MOL2 reader and writer.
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

const char* const MoleculeSection = "@<TRIPOS>MOLECULE";
const char* const AtomSection = "@<TRIPOS>ATOM";
const char* const BondSection = "@<TRIPOS>BOND";

// Whether an atom type begins as a number does.
bool NumberLike(const char* type) {
  return (type[0] >= '0' && type[0] <= '9') || type[0] == '-' || type[0] == '+' || type[0] == '.';
}

// The kinds of line the reader tells apart: a section line it reads, another section line, a
// molecule's section line that is damaged (a blank before it, a letter lost, added or changed: the
// molecule it begins is damaged, not passed over) and any other line.
enum LineKind { LineOther = 0, LineMolecule, LineAtom, LineBond, LineSection, LineMoleculeDamaged };

// Whether the length characters at text are name, in any letter case.
bool NameIs(const char* text, size_t length, const char* name) {
  return length == strlen(name) && _strnicmp(text, name, length) == 0;
}

// Whether the length characters at text are name with one letter lost, added or changed, in any
// letter case.
bool NameNear(const char* text, size_t length, const char* name) {
  const size_t n = strlen(name);
  if (length + 1 < n || length > n + 1) return false;
  size_t i = 0;
  while (i < length && i < n && (text[i] | 0x20) == (name[i] | 0x20)) ++i;
  const char* t = text + i;
  const char* m = name + i;
  const size_t tl = length - i, ml = n - i;
  if (tl == ml) return tl && NameIs(t + 1, tl - 1, m + 1);
  return tl > ml ? NameIs(t + 1, tl - 1, m) : NameIs(t, tl, m + 1);
}

// What kind of line a line is. Section lines are read in any letter case; trailing blanks are no
// part of them.
int LineKindOf(const char* line) {
  // Most lines are no section line: their first character that is no blank tells.
  const char* at = line;
  while (*at == ' ') ++at;
  if (*at != '@') return LineOther;
  size_t n = strlen(at);
  while (n && at[n - 1] == ' ') --n;
  if (NameIs(at, n, MoleculeSection)) return at == line ? LineMolecule : LineMoleculeDamaged;
  if (NameNear(at, n, MoleculeSection)) return LineMoleculeDamaged;
  if (at != line) return LineOther;
  if (NameIs(at, n, AtomSection)) return LineAtom;
  if (NameIs(at, n, BondSection)) return LineBond;
  return LineSection;
}

bool MoleculeKind(int kind) { return kind == LineMolecule || kind == LineMoleculeDamaged; }

// Whether a line is a comment: its first character that is no blank is "#" (the program's own
// writer's comment, the name headers of files written the SYBYL way, docking programs' headers
// and scores). Comments are passed over wherever they stand.
bool CommentIs(const char* line) {
  while (*line == ' ') ++line;
  return *line == '#';
}

// The next line that is no comment: 0, or -1 at the end of the source.
int LineRead(char* line) {
  int r;
  while ((r = ImportTokenRead(line)) == 0 && CommentIs(line)) {
  }
  return r;
}

// Reads lines up to a section line of the kind wanted or a molecule's: its kind, or 0 at the end
// of the source.
int SectionFind(char* line, int wanted) {
  while (ImportTokenRead(line) == 0) {
    const int kind = LineKindOf(line);
    if (kind == wanted || MoleculeKind(kind)) return kind;
  }
  return 0;
}

// An atom line's fields: the id, the name passed over, x, y and z, each a number, and the type.
bool AtomFields(const char* line, int* id, float* x, float* y, float* z, char* type) {
  const char* at = line;
  return WordInteger(at, id) == FieldTaken && WordSkip(at) && WordNumber(at, x) == FieldTaken &&
         WordNumber(at, y) == FieldTaken && WordNumber(at, z) == FieldTaken &&
         WordText(at, type, ExchangeLineSize) == FieldTaken;
}

// A bond line's fields: its number, its atoms and its type (which may be left out).
bool BondFields(const char* line, int* a1, int* a2, char* type) {
  int number = 0;
  const char* at = line;
  return WordInteger(at, &number) == FieldTaken && WordInteger(at, a1) == FieldTaken &&
         WordInteger(at, a2) == FieldTaken && WordText(at, type, ExchangeLineSize) >= 0;
}

bool AtomShaped(const char* line) {
  int id;
  float x, y, z;
  char type[ExchangeLineSize];
  return AtomFields(line, &id, &x, &y, &z, type);
}
bool BondShaped(const char* line) {
  int a1, a2;
  char type[ExchangeLineSize];
  return BondFields(line, &a1, &a2, type);
}

// The lines after a section's counted lines up to the next section line: its kind, 0 at the end
// of the source, or -1 for a line of the counted lines' shape (one the count leaves out, which
// damages the molecule). Other lines there are passed over.
int CountedEnd(char* line, bool (*shaped)(const char*)) {
  while (LineRead(line) == 0) {
    if (const int kind = LineKindOf(line)) return kind;
    if (shaped(line)) return -1;
  }
  return 0;
}

int BondCode(const char* type) {
  if (strcmp(type, "1") == 0) return ExchangeSingle;
  if (strcmp(type, "2") == 0) return ExchangeDouble;
  if (strcmp(type, "3") == 0) return ExchangeTriple;
  if (_stricmp(type, "ar") == 0) return ExchangeAromatic;
  return ExchangeSingle;
}

const char* BondText(int drawing_type) {
  switch (drawing_type) {
    case BondDouble:
    case BondAsymDouble: return "2";
    case BondTriple: return "3";
    case BondAromatic: return "ar";
    default: return "1";
  }
}

// The writer's lists, kept from one export to the next.
struct WriterLists {
  std::vector<int> AtomFirst, AtomRows, BondFirst, BondRows, Next;
};
WriterLists Lists;

// The rows of each molecule in table order: rows[first[m] .. first[m + 1]).
void ByMolecule(int count, int molecules, int (*molecule_of)(int), std::vector<int>& first, std::vector<int>& rows) {
  first.assign(molecules + 2, 0);
  for (int i = 1; i <= count; ++i) ++first[molecule_of(i) + 1];
  for (int m = 1; m <= molecules + 1; ++m) first[m] += first[m - 1];
  rows.assign(count, 0);
  std::vector<int>& next = Lists.Next;
  next.assign(first.begin(), first.end());
  for (int i = 1; i <= count; ++i) rows[next[molecule_of(i)]++] = i;
}

// An atom line's x, y, z and charge (CentredNumbers), each as wide as its number.
const int FreeWidths[4] = {0, 0, 0, 0};

int AtomMolecule(int i) { return ExchangeState.AtomTable[i].Number; }
int BondMolecule(int j) { return ExchangeState.BondTable[j].Flags; }

}  // namespace

namespace {

// The reader's molecules and those it left out, kept from one import to the next.
std::vector<ImportMolecule> Molecules;
std::vector<int> MoleculesLeft;

// The next line of a molecule's header, atoms or bonds (comments passed over, but for the name
// line, which is the name whatever it holds): 0; ExchangeEnded at the end of the source; the
// format error for a section line, which a molecule of that many lines would not reach (*next set
// to its kind when it is the next molecule's).
int MoleculeLineRead(char* line, int* next, bool comments = true) {
  if ((comments ? LineRead(line) : ImportTokenRead(line)) != 0) return ExchangeEnded;
  const int kind = LineKindOf(line);
  if (kind == LineOther) return ExchangeOk;
  if (MoleculeKind(kind)) *next = kind;
  return ExchangeFormatError;
}

// One molecule from the line after its section line on, its atoms and bonds after the rows the
// tables hold: 0; 3 for a molecule without atoms (it brings nothing); 4 when it would take the
// drawing past its record limit (nothing read of it); the format error, ExchangeEnded, 97 or 99.
// *next: the kind of the line last read when it is the next molecule's section line.
int MoleculeRead(char* line, int* rows, int* next) {
  ExchangeStateRecord& s = ExchangeState;
  for (int k = 0; k < 2; ++k)
    if (const int r = MoleculeLineRead(line, next, k == 1)) return r;
  // The atom count, and the bond count the format lets a file leave out (the bond section then
  // holds as many as it lists).
  int n = 0, b = 0;
  const char* counts = line;
  if (WordInteger(counts, &n) != FieldTaken || n < 0) return ExchangeFormatError;
  const int bond_count = WordInteger(counts, &b);
  if (bond_count == FieldDamaged || b < 0) return ExchangeFormatError;
  const bool counted = bond_count == FieldTaken;
  // A molecule without atoms brings nothing; one that counts none over an atom section that lists
  // atoms, or counts bonds, is damaged.
  if (n == 0) {
    if (b) return ExchangeFormatError;
    const int section = SectionFind(line, LineAtom);
    if (section != LineAtom) {
      *next = section;
      return ExchangeSkipped;
    }
    const int end = CountedEnd(line, AtomShaped);
    if (end < 0) return ExchangeFormatError;
    if (MoleculeKind(end)) *next = end;
    return ExchangeSkipped;
  }
  // A molecule that would take the drawing past its record limit is left, with the rest.
  if (s.AtomCount && (int64_t)ObjectBuffer.Count + s.AtomCount + n + s.BondCount + b + 2 > ObjBufMaxRequest)
    return ExchangeFull;
  const int base = s.AtomCount;
  const int section = SectionFind(line, LineAtom);
  if (section != LineAtom) {
    *next = section;
    return section ? (int)ExchangeFormatError : (int)ExchangeEnded;
  }
  // Atoms go to the rows of their ids, which must name each atom of the molecule once. The list
  // keeps its room from one molecule and file to the next.
  static std::vector<char> seen;
  seen.clear();
  char type[ExchangeLineSize];
  for (int k = 0; k < n; ++k) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    if (const int r = MoleculeLineRead(line, next)) return r;
    int id = 0;
    float x = 0, y = 0, z = 0;
    if (!AtomFields(line, &id, &x, &y, &z, type)) return ExchangeFormatError;
    if (id < 1 || id > n || id > ExchangeRowLimit - base) return ExchangeFormatError;
    if ((int)seen.size() <= id) seen.resize(id + 1, 0);
    if (seen[id]) return ExchangeFormatError;
    seen[id] = 1;
    const int row = base + id;
    if (row > *rows) {
      if (!PImportAtomsAlloc(row)) return ExchangeNoMemory;
      *rows = row;
    }
    // A type that is a number (a coordinate moved into it) names no atom: the line is damaged.
    if (NumberLike(type)) return ExchangeFormatError;
    ImportAtom& a = s.AtomTable[row];
    a = ImportAtom{};
    TypeSymbol(type, 2, a.Symbol);
    a.X = x;
    a.Y = y;
    a.Z = z;
  }
  s.AtomCount = base + n;
  // The atoms end with their count: an atom line after it is one the count leaves out.
  int found = CountedEnd(line, AtomShaped);
  if (found < 0) return ExchangeFormatError;
  if (!found) return b ? (int)ExchangeEnded : (int)ExchangeOk;
  // A molecule without bonds may lack its bond section: the next molecule begins there.
  if (found != LineBond && !MoleculeKind(found)) found = SectionFind(line, LineBond);
  if (found != LineBond) {
    *next = found;
    if (b == 0) return ExchangeOk;
    return found ? (int)ExchangeFormatError : (int)ExchangeEnded;
  }
  for (int k = 0; !counted || k < b; ++k) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    if (!counted) {
      // Without a count the bonds end where the section or the source ends.
      if (LineRead(line) != 0) break;
      if (const int kind = LineKindOf(line)) {
        if (MoleculeKind(kind)) *next = kind;
        break;
      }
      const char* blank = line;
      if (!WordSkip(blank)) continue;
    } else if (const int r = MoleculeLineRead(line, next)) {
      return r;
    }
    int a1 = 0, a2 = 0;
    if (!BondFields(line, &a1, &a2, type)) return ExchangeFormatError;
    if (a1 < 1 || a1 > n || a2 < 1 || a2 > n) return ExchangeFormatError;
    if (!PImportBondsAlloc(s.BondCount + 1)) return ExchangeNoMemory;
    ImportBond& bond = s.BondTable[++s.BondCount];
    bond = ImportBond{};
    bond.Atom1 = (uint16_t)(base + a1);
    bond.Atom2 = (uint16_t)(base + a2);
    bond.Type = BondCode(type);
  }
  // Counted bonds end with their count too.
  if (counted) {
    const int end = CountedEnd(line, BondShaped);
    if (end < 0) return ExchangeFormatError;
    if (MoleculeKind(end)) *next = end;
  }
  return ExchangeOk;
}

}  // namespace

// Every molecule of the file that the reader can take comes in; one it cannot take (a line it
// cannot read, an atom or bond outside it, fewer or more lines than it counts, a coordinate that
// is no number or past the reach, a bond it cannot have) is left out whole and told once after the
// others; one without atoms brings nothing. A molecule ends where the next one's section line stands.
int ImportSybylMol2() {
  ExchangeStateRecord& s = ExchangeState;
  char* line = s.ExchangeLine;
  s.AtomCount = s.BondCount = 0;
  int rows = 0;                  // atom rows the table holds
  int next = 0;                  // the kind of the line just read when it is a molecule's section line
  bool full = false;             // a molecule was left for the record limit
  bool any = false;              // a molecule's section line was found
  int refusal = ExchangeOk;      // why the last molecule left out could not be taken
  std::vector<ImportMolecule>& molecules = Molecules;
  std::vector<int>& left = MoleculesLeft;
  molecules.clear();
  left.clear();
  for (int ordinal = 0;; ++ordinal) {
    const int section = next ? next : SectionFind(line, LineMolecule);
    if (!section) break;
    any = true;
    next = 0;
    // A molecule whose section line is damaged is left out with its lines, up to the next one's.
    if (section == LineMoleculeDamaged) {
      left.push_back(ordinal);
      refusal = ExchangeFormatError;
      continue;
    }
    const int atom_base = s.AtomCount, bond_base = s.BondCount;
    const int r = MoleculeRead(line, &rows, &next);
    if (r == ExchangeAborted || r == ExchangeNoMemory) return r;
    if (r == ExchangeFull) {
      full = true;
      break;
    }
    if (r == ExchangeSkipped) continue;
    if (r != ExchangeOk) {
      s.AtomCount = atom_base;
      s.BondCount = bond_base;
      left.push_back(ordinal);
      refusal = r;
      if (r == ExchangeEnded) break;
      continue;
    }
    molecules.push_back({atom_base + 1, bond_base + 1, ordinal, true});
  }
  if (!any) return ExchangeFormatError;
  if (molecules.empty()) return refusal;
  return MoleculesBuild(molecules, left, full);
}

int ExportSybylMol2() {
  const int collected = ExportCollect();
  if (collected != 0) return collected;
  ExchangeStateRecord& s = ExchangeState;
  if (!ExportFieldsFit(4, FreeWidths, 6, CentredNumbers)) return ExportRefused;
  if (CommentLinesWrite('#')) return ExportWriteFailed;
  std::vector<int>& atom_first = Lists.AtomFirst;
  std::vector<int>& atom_rows = Lists.AtomRows;
  std::vector<int>& bond_first = Lists.BondFirst;
  std::vector<int>& bond_rows = Lists.BondRows;
  ByMolecule(s.AtomCount, s.MoleculeCount, AtomMolecule, atom_first, atom_rows);
  ByMolecule(s.BondCount, s.MoleculeCount, BondMolecule, bond_first, bond_rows);
  LineBuild out;
  for (int m = 1; m <= s.MoleculeCount; ++m) {
    const int atoms = atom_first[m + 1] - atom_first[m], bonds = bond_first[m + 1] - bond_first[m];
    LineStart(out);
    LineInt(out, atoms, 0);
    LineChar(out, ' ');
    LineInt(out, bonds, 0);
    LineText(out, " 1 0 0");
    if (ExportLineWrite(MoleculeSection) || ExportLineWrite("******") || ExportLineWrite(out.Text, out.Length))
      return ExportWriteFailed;
    for (const char* text : {"SMALL", "NO_CHARGES", " ", " ", AtomSection})
      if (ExportLineWrite(text)) return ExportWriteFailed;
    for (int k = 0; k < atoms; ++k) {
      if (ExchangeStepAborted()) return ExchangeAborted;
      const int i = atom_rows[atom_first[m] + k];
      ImportAtom& a = s.AtomTable[i];
      a.Number2 = (uint16_t)(k + 1);
      char type[8];
      ExportTypeLookup(6, a, type);
      // A type that is a number is what a split coordinate leaves, which the reader refuses: a
      // symbol of digits (a label that names no element, kept as it is) leaves as a dummy atom.
      if (NumberLike(type)) StrCopy(type, sizeof type, "Du");
      LineStart(out);
      LineInt(out, k + 1, 0);
      LineChar(out, ' ');
      LineText(out, a.Symbol);
      LineInt(out, k + 1, 0);
      float numbers[4];
      CentredNumbers(a, numbers);
      for (int n = 0; n < 3; ++n) {
        LineChar(out, ' ');
        LineFixed(out, numbers[n], 0, 6);
      }
      LineChar(out, ' ');
      LineText(out, type);
      LineText(out, " 1 <1> ");
      LineFixed(out, numbers[3], 0, 6);
      if (ExportLineWrite(out.Text, out.Length)) return ExportWriteFailed;
    }
    if (ExportLineWrite(BondSection)) return ExportWriteFailed;
    for (int k = 0; k < bonds; ++k) {
      if (ExchangeStepAborted()) return ExchangeAborted;
      const ImportBond& b = s.BondTable[bond_rows[bond_first[m] + k]];
      LineStart(out);
      for (int v : {k + 1, (int)s.AtomTable[b.Atom1].Number2, (int)s.AtomTable[b.Atom2].Number2}) {
        LineInt(out, v, 0);
        LineChar(out, ' ');
      }
      LineText(out, BondText(b.Type));
      if (ExportLineWrite(out.Text, out.Length)) return ExportWriteFailed;
    }
    if (ExportLineWrite("@<TRIPOS>SUBSTRUCTURE") || ExportLineWrite("1  ****    2   TEMP    0 **** **** 0 ROOT"))
      return ExportWriteFailed;
  }
  return ExchangeOk;
}
