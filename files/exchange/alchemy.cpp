// The Alchemy reader and writer.
#include <cstdio>
#include <cstring>
#include "files/exchange/exchange_tables.h"
#include "files/exchange/export_driver.h"
#include "files/exchange/import_driver.h"
#include "files/exchange/line_fields.h"
#include "files/exchange/molecule_exchange.h"
#include "files/exchange/molecule_formats.h"
#include "model/object_record.h"

using namespace molecule_format;

namespace {

int BondCode(const char* word) {
  if (_stricmp(word, "SINGLE") == 0) return ExchangeSingle;
  if (_stricmp(word, "DOUBLE") == 0) return ExchangeDouble;
  if (_stricmp(word, "TRIPLE") == 0) return ExchangeTriple;
  if (_stricmp(word, "AROMATIC") == 0) return ExchangeAromatic;
  if (_stricmp(word, "AMIDE") == 0) return 5;   // built as a single bond
  return ExchangeSingle;
}

const char* BondWord(int drawing_type) {
  switch (drawing_type) {
    case BondDouble:
    case BondAsymDouble: return "DOUBLE";
    case BondTriple: return "TRIPLE";
    case BondAromatic: return "AROMATIC";
    default: return "SINGLE";
  }
}

// The atom line's x, y, z and charge (CentredNumbers), each in nine columns. Other programs split
// the line at its blanks, so y and z, which follow the number before them directly, keep a blank
// of their columns: eight characters at most; x and the charge stand after blanks of their own.
const int NumberWidths[4] = {9, 8, 8, 9};
enum { NumberDecimals = 4, NumberColumns = 9 };

// An atom line's words: its number, its type, x, y and z, each a number, then the zero field and
// the charge, which other programs may leave out.
bool AtomFields(const char* line, char* type, float* x, float* y, float* z, float* charge) {
  const char* at = line;
  int number = 0;
  float zero = 0;
  if (WordInteger(at, &number) != FieldTaken || WordText(at, type, ExchangeLineSize) != FieldTaken ||
      WordNumber(at, x) != FieldTaken || WordNumber(at, y) != FieldTaken || WordNumber(at, z) != FieldTaken)
    return false;
  const int r = WordNumber(at, &zero);
  return r == FieldAbsent || (r == FieldTaken && WordNumber(at, charge) >= 0);
}

}  // namespace

int ImportAlchemy() {
  ExchangeStateRecord& s = ExchangeState;
  char* line = s.ExchangeLine;
  s.AtomCount = s.BondCount = 0;
  // The counts, atom and bond lines stand in their columns, as writers write them: a tab stands in
  // none of them (read as a blank, it would lose the digit or sign it took the place of).
  bool tab = false;
  if (ImportColumnLineRead(line, &tab) != 0) return ExchangeEnded;
  int atoms = 0, bonds = 0;
  const char* at = line;
  if (tab || WordInteger(at, &atoms) != FieldTaken || !WordSkip(at) || WordInteger(at, &bonds) != FieldTaken || atoms <= 0 ||
      bonds < 0)
    return ExchangeFormatError;
  char text[ExchangeLineSize];
  for (int i = 1; i <= atoms; ++i) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    if (ImportColumnLineRead(line, &tab) != 0) return ExchangeEnded;
    float x = 0, y = 0, z = 0, charge = 0;
    if (tab || !AtomFields(line, text, &x, &y, &z, &charge)) return ExchangeFormatError;
    if (!PImportAtomsAlloc(i)) return ExchangeNoMemory;
    ImportAtom& a = s.AtomTable[i];
    a = ImportAtom{};
    TypeSymbol(text, 1, a.Symbol);
    a.X = x;
    a.Y = y;
    a.Z = z;
    a.ChargeValue = charge;
    s.AtomCount = i;
  }
  for (int j = 1; j <= bonds; ++j) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    if (ImportColumnLineRead(line, &tab) != 0) return ExchangeEnded;
    int number = 0, a1 = 0, a2 = 0;
    const char* at = line;
    if (tab || WordInteger(at, &number) != FieldTaken || WordInteger(at, &a1) != FieldTaken ||
        WordInteger(at, &a2) != FieldTaken || WordText(at, text, ExchangeLineSize) < 0)
      return ExchangeFormatError;
    if (const int r = ImportBondStore(j, a1, a2, atoms, BondCode(text))) return r;
  }
  // A bond line after those counted: the count is below its lines, and the molecule is damaged
  // rather than short of a bond. Other lines after the bonds are passed over.
  while (ImportTokenRead(line) == 0) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    int number = 0;
    const char* at = line;
    if (WordInteger(at, &number) == FieldTaken && WordInteger(at, &number) == FieldTaken &&
        WordInteger(at, &number) == FieldTaken)
      return ExchangeFormatError;
  }
  return TablesBuild();
}

int ExportAlchemy() {
  const int collected = ExportCollect();
  if (collected != 0) return collected;
  const ExchangeStateRecord& s = ExchangeState;
  if (!ExportFieldsFit(4, NumberWidths, NumberDecimals, CentredNumbers)) return ExportRefused;
  char comment[40], line[ExchangeLineSize];
  LineBuild out;
  CommentLineRead(comment, 32);
  snprintf(line, sizeof line, "%5d ATOMS, %5d BONDS,     0 CHARGES, %s", s.AtomCount, s.BondCount, comment);
  if (ExportLineWrite(line)) return ExportWriteFailed;
  for (int i = 1; i <= s.AtomCount; ++i) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    const ImportAtom& a = s.AtomTable[i];
    char type[16];
    ExportTypeLookup(5, a, type);
    StrPad(type, ' ', 4);
    LineStart(out);
    LineInt(out, i, 5);
    LineChar(out, ' ');
    LineText(out, type);
    LineChar(out, ' ');
    float v[4];
    CentredNumbers(a, v);
    for (int k = 0; k < 3; ++k) LineFixed(out, v[k], NumberColumns, NumberDecimals);
    static const char zero_column[] = "     0.0000  ";
    LineText(out, zero_column, sizeof zero_column - 1);
    LineFixed(out, v[3], NumberColumns, NumberDecimals);
    if (ExportLineWrite(out.Text, out.Length)) return ExportWriteFailed;
  }
  for (int j = 1; j <= s.BondCount; ++j) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    const ImportBond& b = s.BondTable[j];
    LineStart(out);
    LineInt(out, j, 5);
    LineChar(out, ' ');
    LineInt(out, b.Atom1, 5);
    LineChar(out, ' ');
    LineInt(out, b.Atom2, 5);
    LineText(out, "  ");
    LineText(out, BondWord(b.Type));
    if (ExportLineWrite(out.Text, out.Length)) return ExportWriteFailed;
  }
  return ExchangeOk;
}
