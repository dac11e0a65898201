// The SYBYL MOL reader and writer.
#include <cstdio>
#include <cstring>
#include "files/exchange/element_table.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/export_driver.h"
#include "files/exchange/import_driver.h"
#include "files/exchange/line_fields.h"
#include "files/exchange/molecule_exchange.h"
#include "files/exchange/molecule_formats.h"
#include "model/object_record.h"
#include "core/message_ids.h"
#include "core/messages.h"

using namespace molecule_format;

namespace {

// The four-column count and number fields.
enum { FieldLimit = 9999 };

// The file's bond types 1 to 3 keep their order, 5 is aromatic; 4 and every other type single.
int BondCode(int type) {
  if (type >= 1 && type <= 3) return type;
  return type == 5 ? ExchangeAromatic : ExchangeSingle;
}

int SybylBondType(int drawing_type) {
  switch (drawing_type) {
    case BondDouble:
    case BondAsymDouble: return 2;
    case BondTriple: return 3;
    case BondAromatic: return 5;
    default: return 1;
  }
}

// The atom line's x, y and z (the first three of CentredNumbers), each in nine columns (9-17,
// 18-26, 27-35): a wider number would run into the field after it.
const int PlaceWidths[3] = {9, 9, 9};
enum { PlaceDecimals = 4 };

// The columns the lines are read by, each field from its own: a count line's count (1-4); an atom
// line's number (1-4), type code (5-8), x, y and z (9-35) and the symbol after them; a bond
// line's number (1-4), atoms (5-8 and 9-12) and type, right-aligned after blanks (13-25). A
// coordinate that a writer's "%9.4f" gave ten characters takes the column after its nine, and
// what follows it stands one column further on.
enum { SymbolColumn = 35 };

bool CountField(const char* line, int* count) {
  return ColumnInteger(line, LineLength(line, 4), 0, 4, count) == FieldTaken;
}

// The fields of an atom line, and where the text after z begins.
bool AtomFields(const char* line, int* code, float* x, float* y, float* z, size_t* after) {
  const size_t n = LineLength(line, SymbolColumn + 3);
  int number = 0;
  if (ColumnInteger(line, n, 0, 4, &number) != FieldTaken || ColumnInteger(line, n, 4, 4, code) != FieldTaken)
    return false;
  float* const place[3] = {x, y, z};
  return ColumnPlace(line, n, 8, PlaceWidths[0], PlaceDecimals, place, after);
}

bool BondFields(const char* line, int* a1, int* a2, int* type) {
  const size_t n = LineLength(line, 25);
  int number = 0;
  return ColumnInteger(line, n, 0, 4, &number) == FieldTaken && ColumnInteger(line, n, 4, 4, a1) == FieldTaken &&
         ColumnInteger(line, n, 8, 4, a2) == FieldTaken && ColumnInteger(line, n, 12, 13, type) == FieldTaken;
}

}  // namespace

int ImportSybylMol() {
  ExchangeStateRecord& s = ExchangeState;
  char* line = s.ExchangeLine;
  s.AtomCount = s.BondCount = 0;
  // Every line is one of columns: a tab stands in none of them.
  bool tab = false;
  if (ImportColumnLineRead(line, &tab) != 0) return ExchangeEnded;
  int atoms = 0;
  if (tab || !CountField(line, &atoms) || atoms <= 0) return ExchangeFormatError;
  for (int i = 1; i <= atoms; ++i) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    if (ImportColumnLineRead(line, &tab) != 0) return ExchangeEnded;
    int code = 0;
    float x = 0, y = 0, z = 0;
    size_t symbol_at = 0;
    if (tab || !AtomFields(line, &code, &x, &y, &z, &symbol_at) || code == 0) return ExchangeFormatError;
    if (!PImportAtomsAlloc(i)) return ExchangeNoMemory;
    ImportAtom& a = s.AtomTable[i];
    a = ImportAtom{};
    char name[8] = "";
    // A code the table lacks: the symbol that follows z, as the program writes it; without one
    // the atom has no element.
    if (ElementTypeLookup(8, name, code) < 0) {
      const char* after = line + LineLength(line, symbol_at);
      if (WordText(after, name, 6) != FieldTaken) return ExchangeFormatError;
    }
    StrCopy(a.Symbol, sizeof a.Symbol, name);
    a.X = x;
    a.Y = y;
    a.Z = z;
    s.AtomCount = i;
  }
  if (ImportColumnLineRead(line, &tab) != 0) return ExchangeEnded;
  int bonds = 0;
  if (tab || !CountField(line, &bonds) || bonds < 0) return ExchangeFormatError;
  for (int j = 1; j <= bonds; ++j) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    if (ImportColumnLineRead(line, &tab) != 0) return ExchangeEnded;
    int a1 = 0, a2 = 0, type = 0;
    if (tab || !BondFields(line, &a1, &a2, &type)) return ExchangeFormatError;
    if (const int r = ImportBondStore(j, a1, a2, atoms, BondCode(type))) return r;
  }
  return TablesBuild();
}

int ExportSybylMol() {
  const int collected = ExportCollect();
  if (collected != 0) return collected;
  const ExchangeStateRecord& s = ExchangeState;
  // Wider numbers would run into the next field and the file would not read back.
  if (s.AtomCount > FieldLimit || s.BondCount > FieldLimit) {
    MsgBoxRangeInt(GetFocus(), TitleStringId, MsgValueOutOfRange, 0, FieldLimit);
    return ExportRefused;
  }
  if (!ExportFieldsFit(3, PlaceWidths, PlaceDecimals, CentredNumbers)) return ExportRefused;
  char comment[48], line[ExchangeLineSize];
  LineBuild out;
  CommentLineRead(comment, 34);
  comment[34] = 0;
  StrPad(comment, ' ', 34);
  snprintf(line, sizeof line, "%4d MOL          %s0", s.AtomCount, comment);
  if (ExportLineWrite(line)) return ExportWriteFailed;
  for (int i = 1; i <= s.AtomCount; ++i) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    const ImportAtom& a = s.AtomTable[i];
    char name[8];
    const int code = ExportTypeLookup(7, a, name);
    LineStart(out);
    LineInt(out, i, 4);
    LineInt(out, code, 4);
    float place[4];
    CentredNumbers(a, place);
    for (int k = 0; k < 3; ++k) LineFixed(out, place[k], PlaceWidths[k], PlaceDecimals);
    LineText(out, a.Symbol);
    if (ExportLineWrite(out.Text, out.Length)) return ExportWriteFailed;
  }
  snprintf(line, sizeof line, "%4d MOL", s.BondCount);
  if (ExportLineWrite(line)) return ExportWriteFailed;
  for (int j = 1; j <= s.BondCount; ++j) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    const ImportBond& b = s.BondTable[j];
    LineStart(out);
    LineInt(out, j, 4);
    LineInt(out, b.Atom1, 4);
    LineInt(out, b.Atom2, 4);
    static const char blanks[] = "         ";
    LineText(out, blanks, sizeof blanks - 1);
    LineInt(out, SybylBondType(b.Type), 4);
    if (ExportLineWrite(out.Text, out.Length)) return ExportWriteFailed;
  }
  return ExportLineWrite("   0 MOL") ? (int)ExportWriteFailed : (int)ExchangeOk;
}
