// Importing and exporting foreign files: HP-GL plots and TEST descriptions of growing size read
// from a file, and molecule build and collection of growing size (the corpus of molecules beside
// Open Babel: bench_molecule_corpus.cpp).
#include "bench/bench.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "core/tool_state.h"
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


// A file in the run's own folder.
std::string TempFile(const char* name) { return BenchScratchDir() + "\\" + name; }

void FileWrite(const std::string& path, const std::string& text) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD done = 0;
  WriteFile(h, text.data(), (DWORD)text.size(), &done, nullptr);
  CloseHandle(h);
}

}  // namespace

// Whether every import of a row took its file.
static bool AllImported = true;

// Imports a plot of the given number of strokes from a file; seconds, objects created.
static double HpglImportOnce(int strokes, int* objects) {
  std::string plot = "IN;SP1;PU0,0;";
  char pair[64];
  for (int i = 0; i < strokes; ++i) {
    snprintf(pair, sizeof pair, "PD%d,%d;\n", (i * 37) % 8000, (i * 53) % 6000);
    plot += pair;
  }
  const std::string path = TempFile("qv_bench_plot.hpg");
  FileWrite(path, plot);
  ExchangeBenchStart();
  FileSelection = FileSelectionRecord{};
  lstrcpynA(FileSelection.FullPath, path.c_str(), sizeof FileSelection.FullPath);
  const double t0 = BenchNow();
  const int taken = ImportRun("HPGL");
  const double seconds = BenchNow() - t0;
  *objects = ObjectBuffer.Count;
  AllImported = AllImported && taken == 1 && *objects >= strokes;
  ExchangeBenchEnd();
  DeleteFileA(path.c_str());
  return seconds;
}

QV_BENCH(HpglImport) {
  int objects = 0;
  HpglImportOnce(1000, &objects);   // warm-up
  double first = 0;
  // A run of 1,000 strokes takes about a millisecond: the median of several runs is reported.
  for (int strokes : {1000, 10000}) {
    std::vector<double> per_object;
    for (int run = 0; run < (strokes == 1000 ? 21 : 7); ++run) {
      const double seconds = HpglImportOnce(strokes, &objects);
      per_object.push_back(objects ? seconds / objects : 0);
    }
    std::sort(per_object.begin(), per_object.end());
    const double median = per_object[per_object.size() / 2];
    BenchReport("HpglImport (median)", strokes, objects, median * objects);
    BenchCheck(AllImported, "HpglImport: a plot was refused or brought fewer objects than strokes");
    AllImported = true;
    if (!first) first = median;
    else printf("HpglImport: time per object at %d strokes is %.2fx that at 1000 (goal: within 1.3x)\n", strokes,
                median / first);
  }
}

// Imports a TEST description of the given number of statements (texts, points of open paths,
// atoms and bonds in turn) from a file; seconds, objects created.
static double TestImportOnce(int statements, int* objects) {
  std::string text;
  char statement[96];
  for (int i = 0; i < statements; ++i) {
    switch (i % 4) {
      case 0: snprintf(statement, sizeof statement, "TEXT %d %d \"H\\o3 2\\o0 O\";\n", i % 500, i / 500); break;
      case 1: snprintf(statement, sizeof statement, "SHAPE OPEN;POINT %d 0;\n", i % 500); break;
      case 2: snprintf(statement, sizeof statement, "ATOM %d %d %d \"C\";\n", i, i % 500, i / 500); break;
      default:   // the atom just read and the one before it; the first atom has none
        if (i == 3) snprintf(statement, sizeof statement, "FONT;\n");
        else snprintf(statement, sizeof statement, "BOND %d %d doublebond 0 0 0 0 0 0 0;\n", i - 1, i - 5);
        break;
    }
    text += statement;
  }
  const std::string path = TempFile("qv_bench_test.tst");
  FileWrite(path, text);
  ExchangeBenchStart();
  FileSelection = FileSelectionRecord{};
  lstrcpynA(FileSelection.FullPath, path.c_str(), sizeof FileSelection.FullPath);
  const double t0 = BenchNow();
  const int taken = ImportRun("TEST");
  const double seconds = BenchNow() - t0;
  *objects = ObjectBuffer.Count;
  AllImported = AllImported && taken == 1 && *objects >= statements / 2;
  ExchangeBenchEnd();
  DeleteFileA(path.c_str());
  return seconds;
}

QV_BENCH(TestImport) {
  int objects = 0;
  TestImportOnce(1000, &objects);   // warm-up
  double first = 0;
  for (int statements : {1000, 10000}) {
    std::vector<double> per_statement;
    for (int run = 0; run < (statements == 1000 ? 21 : 7); ++run)
      per_statement.push_back(TestImportOnce(statements, &objects) / statements);
    std::sort(per_statement.begin(), per_statement.end());
    const double median = per_statement[per_statement.size() / 2];
    BenchReport("TestImport (median)", statements, objects, median * statements);
    BenchCheck(AllImported, "TestImport: a description was refused or brought fewer objects than its statements");
    AllImported = true;
    if (!first) first = median;
    else printf("TestImport: time per statement at %d is %.2fx that at 1000 (goal: within 1.3x)\n", statements,
                median / first);
  }
}

// Molecule build and collection of growing size.
QV_BENCH(MoleculeBuildCollect) {
  double first_build = 0, first_collect = 0;
  for (int atoms : {1000, 1000, 10000}) {
    ExchangeBenchStart();
    PImportAtomsAlloc(0);
    PImportBondsAlloc(0);
    ExchangeState.AtomCount = ExchangeState.BondCount = ExchangeState.ObjectCount = 0;
    ExchangeState.ZKeepMin = -3.4e38f;
    ExchangeState.ZKeepMax = 3.4e38f;
    ExchangeParameters = ImportExportParameters;
    ExchangeRefs = {&FontParameters, &BondParameters, &GraphicParameters};
    for (int i = 1; i <= atoms; ++i) {
      ImportAtom& a = PImportAtomsAlloc(i)[i];
      a = ImportAtom{};
      strcpy(a.Symbol, i % 7 ? "C" : "N");
      a.X = (float)(i % 100) * 1.5f;
      a.Y = (float)(i / 100) * 1.5f;
      ExchangeState.AtomCount = i;
      if (i > 1) {
        ImportBond& b = PImportBondsAlloc(i - 1)[i - 1];
        b = ImportBond{(uint16_t)(i - 1), (uint16_t)i, i % 3 ? ExchangeSingle : ExchangeDouble, 0};
        ExchangeState.BondCount = i - 1;
      }
    }
    double t0 = BenchNow();
    ImportMoleculeBuild();
    const double build = BenchNow() - t0;
    PImportAtomsAlloc(-1);
    PImportBondsAlloc(-1);
    BenchReport("MoleculeBuild", atoms, atoms, build);
    int built_atoms = 0, built_bonds = 0;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      built_atoms += Rec(i).Type == ObjAtom;
      built_bonds += Rec(i).Type == ObjBond;
    }
    BenchCheck(built_atoms == atoms && built_bonds == atoms - 1, "MoleculeBuild: not every atom and bond was made");
    PImportAtomsAlloc(0);
    PImportBondsAlloc(0);
    ExchangeState.AtomCount = ExchangeState.BondCount = ExchangeState.ObjectCount = 0;
    ExportObjectsNumber();
    ExportCursor = 0;
    t0 = BenchNow();
    ExportCollect();
    const double collect = BenchNow() - t0;
    BenchCheck(ExchangeState.AtomCount == atoms && ExchangeState.BondCount == atoms - 1,
               "ExportCollect: not every atom and bond was collected");
    PImportAtomsAlloc(-1);
    PImportBondsAlloc(-1);
    BenchReport("ExportCollect", atoms, atoms, collect);
    if (!first_build || atoms == 1000) {   // the first size warms up
      first_build = build / atoms;
      first_collect = collect / atoms;
    } else {
      printf("MoleculeBuildCollect: per atom at %d atoms, build %.2fx and collection %.2fx those at 1000 (goal: "
             "within 1.3x)\n",
             atoms, build / atoms / first_build, collect / atoms / first_collect);
    }
    ExchangeBenchEnd();
  }
}

// The process's memory: what it holds now and the most it held, in MB.
struct MemoryNow {
  double Private = 0, Peak = 0;
};
static MemoryNow MemoryRead() {
  struct Counters {   // PROCESS_MEMORY_COUNTERS_EX
    DWORD cb, PageFaultCount;
    SIZE_T PeakWorkingSetSize, WorkingSetSize, QuotaPeakPagedPoolUsage, QuotaPagedPoolUsage,
        QuotaPeakNonPagedPoolUsage, QuotaNonPagedPoolUsage, PagefileUsage, PeakPagefileUsage, PrivateUsage;
  } c = {};
  c.cb = sizeof c;
  typedef BOOL(WINAPI * Read)(HANDLE, void*, DWORD);
  const Read read = (Read)(void*)GetProcAddress(GetModuleHandleA("kernel32.dll"), "K32GetProcessMemoryInfo");
  MemoryNow m;
  if (read && read(GetCurrentProcess(), &c, sizeof c)) {
    m.Private = c.PagefileUsage / 1048576.0;
    m.Peak = c.PeakPagefileUsage / 1048576.0;
  }
  return m;
}

// An SD file of one record at the cap (its header and counts, 30,000 atoms, which the text buffer
// takes, and lines of properties after them up to the lines of a record of as many atoms and
// bonds as a drawing takes with the most lines of properties, "M  END" the last), imported from a file: the time of the first
// import and of later ones, and the process's memory before, at its peak and after (run it alone,
// "scripts/bench.sh SdRecordAtCap", for the peak to be this row's).
QV_BENCH(SdRecordAtCap) {
  const int atoms = 30000, after = ObjBufMaxRequest + 4096 - atoms;
  std::string text = "Kappe\r\n\r\n\r\n";
  char counts[64];
  snprintf(counts, sizeof counts, "%5d  0  0  0  0  0  0  0  0  0999 V2000\r\n", atoms);
  text += counts;
  for (int i = 0; i < atoms; ++i) text += "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n";
  for (int p = 0; p < after - 1; ++p) text += "M  CHG  1   1   0\r\n";
  text += "M  END\r\n$$$$\r\n";
  const std::string path = TempFile("qv_bench_cap.sdf");
  FileWrite(path, text);
  text.clear();
  text.shrink_to_fit();
  const MemoryNow before = MemoryRead();
  for (int run = 0; run < 4; ++run) {
    ExchangeBenchStart();
    ImportExportParameters.C_to_Point = 1;
    FileSelection = FileSelectionRecord{};
    lstrcpynA(FileSelection.FullPath, path.c_str(), sizeof FileSelection.FullPath);
    const double t0 = BenchNow();
    const int taken = ImportRun("MDLMol");
    const double seconds = BenchNow() - t0;
    const int objects = ObjectBuffer.Count;
    BenchCheck(taken == 1 && objects >= atoms, "SdRecordAtCap: the record was refused or brought fewer atoms");
    ExchangeBenchEnd();
    const MemoryNow now = MemoryRead();
    BenchReport(run ? "SdRecordAtCap (again)" : "SdRecordAtCap (first)", atoms, objects, seconds);
    printf("SdRecordAtCap: memory before %.1f MB, peak %.1f MB, after the import %.1f MB\n", before.Private, now.Peak,
           now.Private);
  }
  DeleteFileA(path.c_str());
}
