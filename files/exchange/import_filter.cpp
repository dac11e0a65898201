// The import filter of the exchange tables.
#include <cmath>
#include <cstring>
#include "files/exchange/exchange_tables.h"
#include "files/exchange/import_driver.h"
#include "files/exchange/molecule_exchange.h"

void ImportAtomsFilter(int* first, int count) {
  ExchangeStateRecord& s = ExchangeState;
  ImportAtom* atoms = s.AtomTable;
  ImportBond* bonds = s.BondTable;
  if (!atoms || !bonds) return;
  const int n = s.AtomCount, m = s.BondCount;
  auto mark = [&](int i) { atoms[i].Flags |= 1; };
  for (int i = 1; i <= n; ++i) {
    const ImportAtom& a = atoms[i];
    // Not a number compares false both ways, so it is dropped with the out-of-range ones.
    if (!(a.Z >= s.ZKeepMin && a.Z <= s.ZKeepMax)) mark(i);
    // An atom nobody could draw or zoom to.
    if (!std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(a.Z) || !std::isfinite(a.ChargeValue)) mark(i);
  }
  auto is = [&](int i, const char* symbol) { return strcmp(atoms[i].Symbol, symbol) == 0; };
  auto valid = [&](int i) { return i >= 1 && i <= n; };
  if (ExchangeParameters.H_C == 0)
    for (int b = 1; b <= m; ++b) {
      const int a1 = bonds[b].Atom1, a2 = bonds[b].Atom2;
      if (!valid(a1) || !valid(a2)) continue;
      if (is(a1, "H") && is(a2, "C")) mark(a1);
      if (is(a2, "H") && is(a1, "C")) mark(a2);
    }
  if (ExchangeParameters.H_Hetero == 0)
    for (int b = 1; b <= m; ++b) {
      const int a1 = bonds[b].Atom1, a2 = bonds[b].Atom2;
      if (!valid(a1) || !valid(a2)) continue;
      if (is(a1, "H") && !is(a2, "C") && !is(a2, "H")) mark(a1);
      if (is(a2, "H") && !is(a1, "C") && !is(a1, "H")) mark(a2);
    }
  int d = 0, k = 0;
  for (int i = 1; i <= n + 1; ++i) {
    // A molecule's first row becomes the new row of its first kept atom, or of the next kept one.
    for (; k < count && first[k] <= i; ++k) first[k] = first[k] - d;
    if (i > n) break;
    if (atoms[i].Flags & 1) ++d;
    else atoms[i].Number = (uint16_t)(i - d);
  }
  for (; k < count; ++k) first[k] -= d;
  int e = 0;
  for (int b = 1; b <= m; ++b) {
    const int a1 = bonds[b].Atom1, a2 = bonds[b].Atom2;
    if (!valid(a1) || !valid(a2) || (atoms[a1].Flags & 1) || (atoms[a2].Flags & 1)) {
      ++e;
      continue;
    }
    ImportBond kept = bonds[b];
    kept.Atom1 = atoms[a1].Number;
    kept.Atom2 = atoms[a2].Number;
    bonds[b - e] = kept;
  }
  s.BondCount = m - e;
  for (int i = 1; i <= n; ++i)
    if (!(atoms[i].Flags & 1) && atoms[i].Number != i) atoms[atoms[i].Number] = atoms[i];
  s.AtomCount = n - d;
}
