// The whole corpus through every molecule reader and writer, kept byte for byte: each ligand is
// read as a MOLfile, the drawing written in the five molecule formats, and each text read back
// into an emptied drawing. A digest of the drawings (records and labels) and of the texts is
// compared with those the checkout carries (bench/corpus/exchange_digests.txt); a faster reader or
// writer must leave every one of them as it was. With QV_BENCH_DIGESTS_WRITE set the digests of
// this build are written there instead.
#include "bench/bench.h"
#include <windows.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "core/seams.h"
#include "files/document_state.h"
#include "files/files_links.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/export_driver.h"
#include "files/exchange/import_driver.h"
#include "files/exchange/mdl_molfile.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/view.h"

namespace {

void WINAPI FixedClock(SYSTEMTIME* t) {
  *t = SYSTEMTIME{};
  t->wYear = 2001;
  t->wMonth = 2;
  t->wDay = 3;
  t->wHour = 4;
  t->wMinute = 5;
}

uint64_t Digest(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
  const unsigned char* p = (const unsigned char*)data;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

std::string Hex(uint64_t h) {
  char text[20];
  snprintf(text, sizeof text, "%016llx", (unsigned long long)h);
  return text;
}

}  // namespace

QV_BENCH(ExchangeCorpusCheck) {
  const std::string folder = BenchCorpusDir();
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "\\*.sdf").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) {
    BenchCheck(false, ("ExchangeCorpusCheck: no corpus at " + folder).c_str());
    return;
  }
  do names.push_back(found.cFileName);
  while (FindNextFileA(h, &found));
  FindClose(h);
  MolfileClock = FixedClock;
  ExchangeBenchStart();
  ImportExportParameters.Charge = 1;
  FileSelection = FileSelectionRecord{};
  static const char* const formats[] = {"MDLMol", "SYBYL", "SYBYL2", "ALCHEMY", "HyperChem"};
  // One line per corpus file: the name, then the digests of the drawing read, and for each format
  // the text written and the drawing read back from it, each with the reader's and writer's result.
  std::string lines;
  const double t0 = BenchNow();
  for (const std::string& name : names) {
    const std::string text = BenchFileText(folder + "\\" + name);
    std::string line = name;
    // Each digest is taken after its import has run: the operands of one expression are not
    // evaluated in a set order, so the import and the digest are steps of their own.
    auto read = [&line](const char* format, const std::string& source) {
      const int r = BenchImportMemory(format, source);
      line += " " + std::to_string(r) + ":" + Hex(BenchDrawingDigest());
    };
    read("MDLMol", text);
    std::vector<std::string> written;
    for (const char* format : formats) {
      BenchImportMemory("MDLMol", text);
      std::string out;
      const int r = BenchExportMemory(format, &out);
      line += " " + std::to_string(r) + ":" + Hex(Digest(out.data(), out.size()));
      written.push_back(out);
    }
    for (size_t f = 0; f < written.size(); ++f) read(formats[f], written[f]);
    lines += line + "\n";
  }
  const double seconds = BenchNow() - t0;
  ExchangeBenchEnd();
  MolfileClock = GetLocalTime;
  const std::string digests = folder + "\\..\\exchange_digests.txt";
  char wanted[8];
  if (GetEnvironmentVariableA("QV_BENCH_DIGESTS_WRITE", wanted, sizeof wanted)) {
    HANDLE out = CreateFileA(digests.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD done = 0;
    WriteFile(out, lines.data(), (DWORD)lines.size(), &done, nullptr);
    CloseHandle(out);
    printf("ExchangeCorpusCheck: digests of %d files written to %s\n", (int)names.size(), digests.c_str());
    return;
  }
  // Lines by file name, so that the order the folder lists them in does not matter.
  auto by_name = [](const std::string& all) {
    std::map<std::string, std::string> m;
    size_t at = 0;
    while (at < all.size()) {
      size_t end = all.find('\n', at);
      if (end == std::string::npos) end = all.size();
      const std::string line = all.substr(at, end - at);
      const size_t cut = line.find(' ');
      if (cut != std::string::npos) m[line.substr(0, cut)] = line;
      at = end + 1;
    }
    return m;
  };
  const std::map<std::string, std::string> old = by_name(BenchFileText(digests)), now = by_name(lines);
  int same = 0, differing = 0;
  for (const auto& entry : now) {
    const auto o = old.find(entry.first);
    if (o != old.end() && o->second == entry.second) {
      ++same;
      continue;
    }
    ++differing;
    if (differing <= 10)
      printf("ExchangeCorpusCheck: differs: %s\n  was %s\n", entry.second.c_str(),
             o == old.end() ? "(none)" : o->second.c_str());
  }
  printf("ExchangeCorpusCheck: %d of %d files read and written as before, %d differ, %d digests missing "
         "(%.2f s)\n",
         same, (int)now.size(), differing, (int)(old.size() < now.size() ? now.size() - old.size() : 0), seconds);
  BenchCheck(differing == 0 && same == (int)old.size() && same > 0,
             "ExchangeCorpusCheck: the readers and writers do not give what the digests hold");
}
