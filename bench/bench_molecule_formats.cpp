// The SYBYL MOL, MOL2, Alchemy and HyperChem writers and readers at 1,000 and 10,000 atoms (SYBYL
// MOL 9,999, the most its fields hold) in
// molecules of ten (per-molecule numbering and neighbour lists must stay linear). Each write must
// succeed and each read must bring back every atom and bond that was written, with no message.
#include "bench/bench.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "files/document_state.h"
#include "files/files_links.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/export_driver.h"
#include "files/exchange/import_driver.h"
#include "files/exchange/molecule_exchange.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/view.h"
#include "core/seams.h"

namespace {


// The result holds the addresses of the global parameter sets, so a later change to those sets
// shows through it.
const ParameterSetRefs Refs() { return {&FontParameters, &BondParameters, &GraphicParameters}; }

// A drawing of chains of ten atoms with every bond order.
void DrawingMake(int atoms) {
  // Emptying both buffers first leaves only this drawing's records to be counted later.
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  PImportAtomsAlloc(0);
  PImportBondsAlloc(0);
  ExchangeState.AtomCount = ExchangeState.BondCount = ExchangeState.ObjectCount = 0;
  // These limits span nearly the whole range of a float, so no ordinary value falls outside them.
  ExchangeState.ZKeepMin = -3.4e38f;
  ExchangeState.ZKeepMax = 3.4e38f;
  ExchangeParameters = ImportExportParameters;
  ExchangeRefs = Refs();
  for (int i = 1; i <= atoms; ++i) {
    // Elements count from 1, and each is reached through the pointer the call has just returned,
    // not one kept from an earlier step.
    ImportAtom& a = PImportAtomsAlloc(i)[i];
    a = ImportAtom{};
    strcpy(a.Symbol, i % 7 ? "C" : "N");
    // A hundred atoms to a row, 1.5 apart: atom 250 lands at x = 75, y = 3.
    a.X = (float)(i % 100) * 1.5f;
    a.Y = (float)(i / 100) * 1.5f;
    ExchangeState.AtomCount = i;
    // Atoms 1, 11, 21 and so on start a chain and get no bond to the atom before, so 1,000 atoms
    // make 900 bonds.
    if (i % 10 != 1) {
      const int j = ExchangeState.BondCount + 1;
      ImportBond& b = PImportBondsAlloc(j)[j];
      // The bond is double when its second atom's number divides by 3: 2-3 is double, 3-4 and 4-5
      // are single. No atom therefore carries two double bonds.
      b = ImportBond{(uint16_t)(i - 1), (uint16_t)i, i % 3 ? ExchangeSingle : ExchangeDouble, 0};
      ExchangeState.BondCount = j;
    }
  }
  ImportMoleculeBuild();
  PImportAtomsAlloc(-1);
  PImportBondsAlloc(-1);
}

// The drawing's atoms and bonds.
struct Counts {
  int Atoms = 0, Bonds = 0;
  // Equality rests on the two totals alone; elements, bond orders and positions are not compared.
  bool operator==(const Counts& o) const { return Atoms == o.Atoms && Bonds == o.Bonds; }
};
Counts DrawingCounts() {
  Counts c;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    c.Atoms += Rec(i).Type == ObjAtom;
    c.Bonds += Rec(i).Type == ObjBond;
  }
  return c;
}

// The time covers choosing the format, numbering the objects and closing the target as well as the
// writing itself. The writer's result goes out through the pointer, where 0 counts as success.
double ExportTimed(const char* format, std::string* out, int* result) {
  const ParameterSetRefs refs = Refs();
  const double t0 = BenchNow();
  out->clear();
  ExportTargetMemory(out);
  FormatNameSet(format);
  ExportObjectsNumber();
  ExportCursor = 0;
  *result = ExportByFormat(&ImportExportParameters, &refs);
  ExportTargetClose();
  return BenchNow() - t0;
}

// The drawing is emptied before the clock starts, so the atoms and bonds counted afterwards come
// from the text alone.
double ImportTimed(const char* format, const std::string& text, int* result) {
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  const ParameterSetRefs refs = Refs();
  const double t0 = BenchNow();
  FormatNameSet(format);
  ImportSourceMemory(text.data(), text.size());
  ImportBase = 0;
  *result = ImportByFormat(&ImportExportParameters, &refs);
  ImportSourceClose();
  return BenchNow() - t0;
}

}  // namespace

QV_BENCH(MoleculeFormatsScale) {
  for (const char* format : {"SYBYL", "SYBYL2", "ALCHEMY", "HyperChem"}) {
    double first_write = 0, first_read = 0;
    const int large = strcmp(format, "SYBYL") == 0 ? 9999 : 10000;
    // The second pass at 1000 overwrites the figures of the first, so the large size is compared
    // with a warmed-up run.
    for (int atoms : {1000, 1000, large}) {
      ExchangeBenchStart();
      // Must come before DrawingMake, which copies these parameters into ExchangeParameters.
      ImportExportParameters.Charge = 1;
      DrawingMake(atoms);
      std::string text;
      std::vector<double> writes, reads;
      bool written = true, read_back = true;
      for (int run = 0; run < (atoms == 1000 ? 9 : 3); ++run) {
        // The import at the end of each run replaces the drawing, so it is built again, outside
        // the timed calls.
        DrawingMake(atoms);
        const Counts made = DrawingCounts();
        int wrote = 0, got = 0;
        writes.push_back(ExportTimed(format, &text, &wrote));
        written = written && wrote == 0 && !text.empty();
        reads.push_back(ImportTimed(format, text, &got));
        read_back = read_back && got == 0 && DrawingCounts() == made;
      }
      std::sort(writes.begin(), writes.end());
      std::sort(reads.begin(), reads.end());
      // With nine runs this takes the fifth fastest, with three the second.
      const double write = writes[writes.size() / 2], read = reads[reads.size() / 2];
      const std::string name = std::string(format) + " (median)";
      BenchReport((name + " write").c_str(), atoms, atoms, write, (double)text.size());
      BenchReport((name + " read").c_str(), atoms, atoms, read, (double)text.size());
      BenchCheck(written, (name + ": the writer refused the drawing or wrote nothing").c_str());
      BenchCheck(read_back,
                 (name + ": the reader refused its own text or did not bring back every atom and bond").c_str());
      if (atoms == 1000) {   // the first size warms up
        first_write = write / atoms;
        first_read = read / atoms;
      } else {
        // For example, 2 ms at 1,000 atoms and 24 ms at 10,000 are 2.0 and 2.4 microseconds per
        // atom, printed as 1.20x.
        printf("%s: per atom at %d atoms, write %.2fx and read %.2fx those at 1000 (goal: within 1.3x)\n", format,
               atoms, write / atoms / first_write, read / atoms / first_read);
      }
      ExchangeBenchEnd();
    }
  }
}
