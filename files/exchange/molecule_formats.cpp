// Helpers the SYBYL, MOL2, Alchemy and HyperChem readers and writers share.
#include "files/exchange/molecule_formats.h"
#include <cstdio>
#include <cstring>
#include "files/exchange/element_table.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/export_driver.h"
#include "files/exchange/molecule_exchange.h"

namespace molecule_format {

namespace {
const float FloatMax = 3.4028235e38f;
}

void TypeSymbol(const char* type, int mode, char* symbol) {
  char name[8];
  StrCopy(name, 7, type);   // the lookup writes at most a row's name
  // Copied afresh after a failed lookup, so the symbol comes from type whatever the lookup left in
  // name.
  if (ElementTypeLookup(mode, name, 0) < 0) StrCopy(name, sizeof name, type);
  StrCopy(symbol, sizeof ImportAtom{}.Symbol, name);
}

int CommentLinesWrite(char prefix) {
  char text[ExchangeLineSize + 2];
  for (;;) {
    text[0] = prefix;
    CommentLineRead(text + 1, ExchangeLineSize);
    // The test skips text[0], which holds prefix even when no comment came back.
    if (!text[1]) return 0;
    if (ExportLineWrite(text)) return ExportWriteFailed;
  }
}

// ExportFieldsFit relies on this order: it holds 0 to 2 to the place's reach and 3 to the
// charge's. With CentreX 4, an atom at x 6 gives 2; z stays uncentred.
void CentredNumbers(const ImportAtom& a, float* v) {
  v[0] = a.X - ExchangeState.CentreX;
  v[1] = a.Y - ExchangeState.CentreY;
  v[2] = a.Z;
  v[3] = a.ChargeValue;
}

int TablesBuild() {
  ExchangeState.ZKeepMin = -FloatMax;
  ExchangeState.ZKeepMax = FloatMax;
  return ImportMoleculeBuild();
}

int MoleculesBuild(std::vector<ImportMolecule>& molecules, std::vector<int>& left, bool rest_left) {
  // Sifting comes first because ImportMoleculesTake weighs the ordinals in left when it chooses
  // its message.
  ImportMoleculesSift(molecules, left);
  ExchangeState.ZKeepMin = -FloatMax;
  ExchangeState.ZKeepMax = FloatMax;
  return ImportMoleculesTake(molecules, left, rest_left);
}

}  // namespace molecule_format
