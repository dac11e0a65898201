// Importing and exporting foreign files: HP-GL plots and TEST descriptions of growing size read
// from a file, MOLfiles of the corpus beside Open Babel, and molecule build and collection of
// growing size.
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

// A box in a benchmark would wait for a person: it is printed and answered Yes.
int BoxPrinted(HWND, const char* text, const char*, UINT) {
  printf("box: %s\n", text);
  return IDYES;
}

void ExchangeBenchStart() {
  UiSeams.Box = BoxPrinted;
  ParameterSetsInit();
  ImportExportParameters = ImportExportParametersAtStart;
  FilesLinksInstall();
  CanvasView.ClientHeightMm = 200;
  CommentBufferCreate();
  BuffersCreate();
  BuffersLock();
}

void ExchangeBenchEnd() {
  BuffersFree();
  CommentBufferFree();
}

std::string TempFile(const char* name) {
  char folder[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  return std::string(folder) + name;
}

void FileWrite(const std::string& path, const std::string& text) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD done = 0;
  WriteFile(h, text.data(), (DWORD)text.size(), &done, nullptr);
  CloseHandle(h);
}

}  // namespace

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
  ImportRun("HPGL");
  const double seconds = BenchNow() - t0;
  *objects = ObjectBuffer.Count;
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
      default: snprintf(statement, sizeof statement, "BOND %d %d doublebond 0 0 0 0 0 0 0;\n", i - 1, i - 5); break;
    }
    text += statement;
  }
  const std::string path = TempFile("qv_bench_test.tst");
  FileWrite(path, text);
  ExchangeBenchStart();
  FileSelection = FileSelectionRecord{};
  lstrcpynA(FileSelection.FullPath, path.c_str(), sizeof FileSelection.FullPath);
  const double t0 = BenchNow();
  ImportRun("TEST");
  const double seconds = BenchNow() - t0;
  *objects = ObjectBuffer.Count;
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
    if (!first) first = median;
    else printf("TestImport: time per statement at %d is %.2fx that at 1000 (goal: within 1.3x)\n", statements,
                median / first);
  }
}

// Molecules: the corpus ligands read one by one into an emptied drawing and written again, beside
// Open Babel reading and converting the same files in the same run; build and collection of
// molecules of growing size.
namespace {

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  WIN32_FIND_DATAA found;
  const std::string folder = BenchCorpusDir();
  HANDLE h = FindFirstFileA((folder + "\\*.sdf").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return files;
  do files.push_back(folder + "\\" + found.cFileName);
  while (FindNextFileA(h, &found));
  FindClose(h);
  return files;
}

}  // namespace

QV_BENCH(MolfileCorpus) {
  const std::vector<std::string> files = CorpusFiles();
  if (files.empty()) {
    printf("MolfileCorpus: no corpus at %s\n", BenchCorpusDir().c_str());
    return;
  }
  ExchangeBenchStart();
  ImportExportParameters.Charge = 1;
  FileSelection = FileSelectionRecord{};
  const std::string target_folder = TempFile("");
  double import_seconds = 0, export_seconds = 0;
  int imported = 0;
  for (const std::string& f : files) {
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    lstrcpynA(FileSelection.FullPath, f.c_str(), sizeof FileSelection.FullPath);
    double t0 = BenchNow();
    ImportRun("MDLMol");
    import_seconds += BenchNow() - t0;
    if (ObjectBuffer.Count) ++imported;
    else printf("not imported: %s\n", f.c_str());
    lstrcpynA(FileSelection.Directory, target_folder.c_str(), sizeof FileSelection.Directory);
    lstrcpynA(FileSelection.FileName, "qv_bench_export.mol", sizeof FileSelection.FileName);
    DeleteFileA((target_folder + "qv_bench_export.mol").c_str());   // no question before replacing
    t0 = BenchNow();
    ExportRun("MDLMol");
    export_seconds += BenchNow() - t0;
  }
  DeleteFileA((target_folder + "qv_bench_export.mol").c_str());
  // Opening and reading the files alone: the floor the platform sets under a file import.
  double open_seconds = 0;
  for (const std::string& f : files) {
    char block[4096];
    const double t0 = BenchNow();
    HFILE file = _lopen(f.c_str(), OF_READ);
    while (_lread(file, block, sizeof block) == sizeof block) {}
    _lclose(file);
    open_seconds += BenchNow() - t0;
  }
  // The same files from memory: what reading and building cost without opening files.
  std::vector<std::string> texts;
  for (const std::string& f : files) texts.push_back(BenchFileText(f));
  double memory_seconds = 0;
  for (const std::string& text : texts) {
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    const double t0 = BenchNow();
    FormatNameSet("MDLMol");
    ImportSourceMemory(text.data(), text.size());
    const ParameterSetRefs refs = {&FontParameters, &BondParameters, &GraphicParameters};
    ImportByFormat(&ImportExportParameters, &refs);
    ImportSourceClose();
    memory_seconds += BenchNow() - t0;
  }
  // Writing from the drawing into memory: what collecting and formatting cost without files.
  double memory_export_seconds = 0;
  std::string out;
  for (const std::string& text : texts) {
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    FormatNameSet("MDLMol");
    ImportSourceMemory(text.data(), text.size());
    const ParameterSetRefs refs = {&FontParameters, &BondParameters, &GraphicParameters};
    ImportByFormat(&ImportExportParameters, &refs);
    ImportSourceClose();
    const double t0 = BenchNow();
    out.clear();
    ExportTargetMemory(&out);
    FormatNameSet("MDLMol");
    ExportObjectsNumber();
    ExportCursor = 0;
    ExportByFormat(&ImportExportParameters, &refs);
    ExportTargetClose();
    memory_export_seconds += BenchNow() - t0;
  }
  ExchangeBenchEnd();
  const std::string glob = UnixOf(BenchCorpusDir()) + "/*.sdf";
  const double babel_read = ShellTimed("/usr/bin/obabel -isdf " + glob + " -onul");
  const double babel_write = ShellTimed("/usr/bin/obabel -isdf " + glob + " -omol -O /tmp/qv_bench_babel.mol");
  const double n = (double)files.size();
  printf("MolfileCorpus: %d of %d files imported\n", imported, (int)files.size());
  printf("MolfileCorpus import: %8.0f molecules/s; Open Babel -onul %8.0f molecules/s; ratio %.2f (goal 2)\n",
         n / import_seconds, n / babel_read, babel_read / import_seconds);
  printf("MolfileCorpus opening and reading the files alone: %8.0f files/s\n", n / open_seconds);
  printf("MolfileCorpus import from memory: %8.0f molecules/s\n", n / memory_seconds);
  printf("MolfileCorpus export: %8.0f molecules/s; Open Babel -omol %8.0f molecules/s; ratio %.2f (goal 2)\n",
         n / export_seconds, n / babel_write, babel_write / export_seconds);
  printf("MolfileCorpus export into memory: %8.0f molecules/s\n", n / memory_export_seconds);
}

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
    PImportAtomsAlloc(0);
    PImportBondsAlloc(0);
    ExchangeState.AtomCount = ExchangeState.BondCount = ExchangeState.ObjectCount = 0;
    ExportObjectsNumber();
    ExportCursor = 0;
    t0 = BenchNow();
    ExportCollect();
    const double collect = BenchNow() - t0;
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
