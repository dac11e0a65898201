// The corpus ligands imported and exported in each molecule format beside Open Babel doing the
// same, program and peer alternating in one run, several repetitions, medians. Import reads files
// as a user's import does (ImportRun) and Open Babel reads the same files (-onul); export writes
// files as a user's export does (ExportRun, into a folder of the run's own) and Open Babel
// converts the corpus into one file per molecule (-m). From memory and into memory show what the
// readers and writers cost without files. Open Babel has no old SYBYL MOL format: SYBYL MOL is
// compared with its nearest kin, Open Babel reading and writing MOL2.
#include "bench/bench.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "core/seams.h"
#include "files/document_state.h"
#include "files/files_links.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/export_driver.h"
#include "files/exchange/import_driver.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/view.h"

namespace {

enum { Repetitions = 3 };

struct FormatRow {
  const char* Bench;    // the benchmark's name
  const char* Format;   // the program's format name
  const char* Ext;      // file extension
  const char* Babel;    // Open Babel's format code for the same files
};

void Start() {
  ExchangeBenchStart();
  ImportExportParameters.Charge = 1;
  FileSelection = FileSelectionRecord{};
}

std::vector<std::string> FilesIn(const std::string& folder, const char* pattern) {
  std::vector<std::string> files;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "\\" + pattern).c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return files;
  do files.push_back(folder + "\\" + found.cFileName);
  while (FindNextFileA(h, &found));
  FindClose(h);
  std::sort(files.begin(), files.end());
  return files;
}

void FileWrite(const std::string& path, const std::string& text) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD done = 0;
  WriteFile(h, text.data(), (DWORD)text.size(), &done, nullptr);
  CloseHandle(h);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void CorpusRun(const FormatRow& row) {
  const std::string corpus = BenchCorpusDir();
  const std::vector<std::string> sdf = FilesIn(corpus, "*.sdf");
  if (sdf.empty()) {
    BenchCheck(false, (std::string(row.Bench) + ": no corpus at " + corpus).c_str());
    return;
  }
  std::vector<std::string> corpus_texts;
  for (const std::string& f : sdf) corpus_texts.push_back(BenchFileText(f));
  const std::string scratch = BenchScratchDir() + "\\" + row.Ext;
  BenchScratchClear(scratch);
  const std::string in = scratch + "\\in", out = scratch + "\\out", each_out = scratch + "\\each",
                    peer_out = scratch + "\\peer";
  BenchScratchClear(in);
  const std::string sdf_glob = UnixOf(corpus) + "/*.sdf";
  const bool own_inputs = strcmp(row.Format, "SYBYL") == 0;
  Start();
  // The files both read: the corpus itself, Open Babel's conversion of it, or (for SYBYL MOL,
  // which Open Babel cannot write) the program's own, with Open Babel reading its MOL2 files.
  std::vector<std::string> inputs;
  std::string peer_inputs;
  if (strcmp(row.Format, "MDLMol") == 0) {
    inputs = sdf;
    peer_inputs = "-isdf " + sdf_glob;
  } else if (own_inputs) {
    std::string text;
    for (size_t k = 0; k < corpus_texts.size(); ++k) {
      BenchImportMemory("MDLMol", corpus_texts[k]);
      BenchExportMemory(row.Format, &text);
      FileWrite(in + "\\l" + std::to_string(k + 1) + "." + row.Ext, text);
    }
    inputs = FilesIn(in, (std::string("*.") + row.Ext).c_str());
    const std::string kin = scratch + "\\kin";
    BenchScratchClear(kin);
    ShellTimed("/usr/bin/obabel -isdf " + sdf_glob + " -omol2 -m -O " + UnixOf(kin) + "/l.mol2");
    peer_inputs = "-imol2 " + UnixOf(kin) + "/*.mol2";
  } else {
    ShellTimed("/usr/bin/obabel -isdf " + sdf_glob + " -o" + row.Babel + " -m -O " + UnixOf(in) + "/l." + row.Ext);
    inputs = FilesIn(in, (std::string("*.") + row.Ext).c_str());
    peer_inputs = std::string("-i") + row.Babel + " " + UnixOf(in) + "/*." + row.Ext;
  }
  if (inputs.empty()) {
    BenchCheck(false, (std::string(row.Bench) + ": no input files in " + in).c_str());
    ExchangeBenchEnd();
    return;
  }
  std::vector<std::string> input_texts;
  for (const std::string& f : inputs) input_texts.push_back(BenchFileText(f));
  const std::string peer_format = own_inputs ? "mol2" : row.Babel;
  const std::string peer_in = strcmp(row.Format, "MDLMol") == 0 ? "sdf" : peer_format;
  const std::string peer_read = "/usr/bin/obabel " + peer_inputs + " -onul";
  const std::string peer_write =
      "/usr/bin/obabel -isdf " + sdf_glob + " -o" + peer_format + " -m -O " + UnixOf(peer_out) + "/l." + peer_format;
  const double n_in = (double)inputs.size(), n = (double)sdf.size();
  std::vector<double> reads, peer_reads, memory_reads, writes, separate_writes, peer_writes, memory_writes, opens;
  int imported = 0;
  // What each step made: every file read whole (a result of 1 and objects), every text read and
  // written, every export a file, and Open Babel started and writing a file per molecule.
  bool all_read = true, memory_read = true, all_written = true, memory_written = true, peer_ran = true;
  std::string text;
  for (int rep = 0; rep < Repetitions; ++rep) {
    // Opening and reading the files alone, right before the import reads them: the floor the
    // platform sets under a file import. Its calls into the Wine server cost several times more
    // when other work lies between them, or after a pause, than in a tight loop after the peer ran.
    double seconds = 0;
    for (const std::string& f : inputs) {
      char block[4096];
      const double t0 = BenchNow();
      HFILE file = _lopen(f.c_str(), OF_READ);
      while (_lread(file, block, sizeof block) == sizeof block) {}
      _lclose(file);
      seconds += BenchNow() - t0;
    }
    opens.push_back(seconds);
    // Import from files.
    seconds = 0;
    imported = 0;
    for (const std::string& f : inputs) {
      ObjectBuffer.Count = 0;
      TextBuffer.Used = 0;
      lstrcpynA(FileSelection.FullPath, f.c_str(), sizeof FileSelection.FullPath);
      const double t0 = BenchNow();
      const int r = ImportRun(row.Format);
      seconds += BenchNow() - t0;
      if (r == 1 && ObjectBuffer.Count) ++imported;
    }
    all_read = all_read && imported == (int)inputs.size();
    reads.push_back(seconds);
    peer_reads.push_back(ShellTimed(peer_read));
    peer_ran = peer_ran && peer_reads.back() >= 0;
    // Import from memory.
    seconds = 0;
    for (const std::string& t : input_texts) {
      const double t0 = BenchNow();
      const int r = BenchImportMemory(row.Format, t);
      seconds += BenchNow() - t0;
      memory_read = memory_read && r == 0 && ObjectBuffer.Count;
    }
    memory_reads.push_back(seconds);
    // Export to files: each molecule replaces one target in a folder of its own (removed first,
    // so that no question is asked), and each molecule to a file of its own in another folder
    // like Open Babel's -m. They are kept apart because under Wine a name not there yet costs a
    // look at every name in its folder: the single target would pay for the other row's files.
    BenchScratchClear(out);
    BenchScratchClear(each_out);
    const std::string target = std::string("export.") + row.Ext;
    double separate = 0;
    seconds = 0;
    for (size_t k = 0; k < corpus_texts.size(); ++k) {
      BenchImportMemory("MDLMol", corpus_texts[k]);
      lstrcpynA(FileSelection.Directory, out.c_str(), sizeof FileSelection.Directory);
      lstrcpynA(FileSelection.FileName, target.c_str(), sizeof FileSelection.FileName);
      DeleteFileA((out + "\\" + target).c_str());
      double t0 = BenchNow();
      all_written = ExportRun(row.Format) == 1 && all_written;
      seconds += BenchNow() - t0;
      const std::string own = "m" + std::to_string(k + 1) + "." + row.Ext;
      lstrcpynA(FileSelection.Directory, each_out.c_str(), sizeof FileSelection.Directory);
      lstrcpynA(FileSelection.FileName, own.c_str(), sizeof FileSelection.FileName);
      t0 = BenchNow();
      all_written = ExportRun(row.Format) == 1 && all_written;
      separate += BenchNow() - t0;
    }
    all_written = all_written && FilesIn(each_out, (std::string("*.") + row.Ext).c_str()).size() == corpus_texts.size();
    writes.push_back(seconds);
    separate_writes.push_back(separate);
    BenchScratchClear(out);
    BenchScratchClear(each_out);
    BenchScratchClear(peer_out);
    peer_writes.push_back(ShellTimed(peer_write));
    peer_ran = peer_ran && peer_writes.back() >= 0 &&
               FilesIn(peer_out, ("*." + peer_format).c_str()).size() == corpus_texts.size();
    BenchScratchClear(peer_out);
    // Export into memory.
    seconds = 0;
    for (const std::string& t : corpus_texts) {
      BenchImportMemory("MDLMol", t);
      const double t0 = BenchNow();
      const int r = BenchExportMemory(row.Format, &text);
      seconds += BenchNow() - t0;
      memory_written = memory_written && r == 0 && !text.empty();
    }
    memory_writes.push_back(seconds);
  }
  ExchangeBenchEnd();
  BenchScratchClear(scratch);
  const double read = Median(reads), peer_read_s = Median(peer_reads), write = Median(writes),
               peer_write_s = Median(peer_writes);
  const std::string peer_name = own_inputs ? " (Open Babel has no SYBYL MOL; its MOL2)" : "";
  printf("%s: %d of %d files imported; medians of %d alternating runs%s\n", row.Bench, imported, (int)inputs.size(),
         Repetitions, peer_name.c_str());
  printf("%s import from files: %8.0f molecules/s; Open Babel -i%s -onul %8.0f molecules/s; ratio %.2f (goal 2)\n",
         row.Bench, n_in / read, peer_in.c_str(), n_in / peer_read_s, peer_read_s / read);
  printf("%s opening and reading the files alone: %8.0f files/s\n", row.Bench, n_in / Median(opens));
  printf("%s import from memory: %8.0f molecules/s%s\n", row.Bench, n_in / Median(memory_reads),
         strcmp(row.Format, "MDLMol") == 0 ? " (goal 30000)" : "");
  printf("%s export to files: %8.0f molecules/s; Open Babel -o%s -m %8.0f molecules/s; ratio %.2f (goal 2)\n",
         row.Bench, n / write, peer_format.c_str(), n / peer_write_s, peer_write_s / write);
  printf("%s export to a new file per molecule: %8.0f molecules/s; ratio %.2f\n", row.Bench,
         n / Median(separate_writes), peer_write_s / Median(separate_writes));
  printf("%s export into memory: %8.0f molecules/s%s\n", row.Bench, n / Median(memory_writes),
         strcmp(row.Format, "MDLMol") == 0 ? " (goal 30000)" : "");
  fflush(stdout);
  const std::string name = row.Bench;
  BenchCheck(all_read, (name + ": not every file was imported").c_str());
  BenchCheck(memory_read, (name + ": not every text was read from memory").c_str());
  BenchCheck(all_written, (name + ": not every export wrote its file").c_str());
  BenchCheck(memory_written, (name + ": not every molecule was written into memory").c_str());
  BenchCheck(peer_ran, (name + ": Open Babel did not run or did not write a file per molecule").c_str());
}

const FormatRow Rows[] = {
    {"MolfileCorpus", "MDLMol", "mol", "mol"},     {"Mol2Corpus", "SYBYL2", "mol2", "mol2"},
    {"SybylMolCorpus", "SYBYL", "mol", "mol2"},    {"AlchemyCorpus", "ALCHEMY", "alc", "alc"},
    {"HyperChemCorpus", "HyperChem", "hin", "hin"},
};

}  // namespace

QV_BENCH(MolfileCorpus) { CorpusRun(Rows[0]); }
QV_BENCH(Mol2Corpus) { CorpusRun(Rows[1]); }
QV_BENCH(SybylMolCorpus) { CorpusRun(Rows[2]); }
QV_BENCH(AlchemyCorpus) { CorpusRun(Rows[3]); }
QV_BENCH(HyperChemCorpus) { CorpusRun(Rows[4]); }
