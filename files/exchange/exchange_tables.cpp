// The exchange tables and their helpers.
#include "files/exchange/exchange_tables.h"
#include <cstring>
#include "core/memory.h"

ExchangeStateRecord ExchangeState = {};

namespace {

// One growable table: created with TableFirstRows zero-filled rows, grown with spare rows so that
// adding rows one at a time does not copy the table each time. A freed table of the first size
// is kept locked as the next one's block: one import or export after another would otherwise
// allocate, lock, unlock and free two blocks each.
enum { TableFirstRows = 64 };

struct KeptBlock {
  HGLOBAL Block;
  void* Table;
};

void* TableAlloc(HGLOBAL* block, void** table, uint32_t* rows, int32_t n, size_t row_size, KeptBlock* kept) {
  if (n < 0) {
    if (*block && *rows == TableFirstRows && *table && !kept->Block) {
      kept->Block = *block;
      kept->Table = *table;
    } else if (*block) {
      GlobalUnlock(*block);
      GlobalFree(*block);
    }
    *block = nullptr;
    *table = nullptr;
    *rows = 0;
    return nullptr;
  }
  if (n == 0) {
    // Room for a small molecule from the start: most files hold one, and growing the block would
    // cost each of them a reallocation and two lock calls more.
    TableAlloc(block, table, rows, -1, row_size, kept);
    if (kept->Block) {
      *block = kept->Block;
      *table = kept->Table;
      *kept = KeptBlock{};
      memset(*table, 0, TableFirstRows * row_size);
      *rows = TableFirstRows;
      return *table;
    }
    *block = MemAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, TableFirstRows * row_size);
    if (!*block) return nullptr;
    *table = GlobalLock(*block);
    *rows = *table ? TableFirstRows : 0;
    return *table;
  }
  if (n > ExchangeRowLimit || !*block) return nullptr;
  const uint32_t wanted = (uint32_t)n + 1;
  if (wanted <= *rows) return *table;
  uint32_t grown = *rows * 2;
  if (grown < wanted) grown = wanted;
  if (grown < 64) grown = 64;
  if (grown > ExchangeRowLimit + 1) grown = ExchangeRowLimit + 1;
  GlobalUnlock(*block);
  HGLOBAL moved = MemReAlloc(*block, grown * row_size, GMEM_MOVEABLE);
  if (moved) *block = moved;
  *table = GlobalLock(*block);
  if (!moved || !*table) return nullptr;
  *rows = grown;
  return *table;
}

KeptBlock KeptAtoms, KeptBonds;

}  // namespace

ImportAtom* PImportAtomsAlloc(int32_t n) {
  ExchangeStateRecord& s = ExchangeState;
  void* table = s.AtomTable;
  void* p = TableAlloc(&s.AtomBlock, &table, &s.AtomRows, n, sizeof(ImportAtom), &KeptAtoms);
  s.AtomTable = (ImportAtom*)table;
  return (ImportAtom*)p;
}

ImportBond* PImportBondsAlloc(int32_t n) {
  ExchangeStateRecord& s = ExchangeState;
  void* table = s.BondTable;
  void* p = TableAlloc(&s.BondBlock, &table, &s.BondRows, n, sizeof(ImportBond), &KeptBonds);
  s.BondTable = (ImportBond*)table;
  return (ImportBond*)p;
}

int ImportBondStore(int j, int a1, int a2, int atoms, int32_t type) {
  if (a1 < 1 || a1 > atoms || a2 < 1 || a2 > atoms) return ExchangeFormatError;
  if (!PImportBondsAlloc(j)) return ExchangeNoMemory;
  ExchangeStateRecord& s = ExchangeState;
  ImportBond& b = s.BondTable[j];
  b = ImportBond{};
  b.Atom1 = (uint16_t)a1;
  b.Atom2 = (uint16_t)a2;
  b.Type = type;
  s.BondCount = j;
  return ExchangeOk;
}

int FormatNameSet(const char* name) {
  if (!name || strlen(name) >= FormatNameSize) return 1;
  strcpy(ExchangeState.FormatName, name);
  return 0;
}

int FStrRemove(char* s, const char* part) {
  const size_t n = strlen(part);
  if (!n) return 0;
  char* at = strstr(s, part);
  if (!at) return 0;
  memmove(at, at + n, strlen(at + n) + 1);
  return 1;
}

void StrPad(char* s, char c, int width) {
  int n = (int)strlen(s);
  while (n < width) s[n++] = c;
  s[n] = 0;
}

void StrCopy(char* to, size_t size, const char* from) {
  size_t n = 0;
  while (n + 1 < size && from[n]) {
    to[n] = from[n];
    ++n;
  }
  to[n] = 0;
}

void StrPrependChar(char* s, char c) {
  size_t n = strnlen(s, 255);
  memmove(s + 1, s, n);
  s[0] = c;
  s[n + 1] = 0;
}
