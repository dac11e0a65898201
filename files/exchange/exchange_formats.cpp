// The table of exchange formats and its look-ups by name and by dialog row.
#include "files/exchange/exchange_formats.h"
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "files/exchange/foreign_descriptions.h"
#include "files/exchange/hpgl_reader.h"
#include "files/exchange/mdl_molfile.h"
#include "files/exchange/molecule_formats.h"
#include "files/exchange/text_graphic_reader.h"

namespace {

// SD files (.sdf) are MOLfiles one after the other, and .mol2 is the usual ending of MOL2 files.
// Rows 0, 3 and 4 of the import list share "mol": a dropped .mol file is read as a MOLfile. The
// TEST row is listed in neither dialog (only a dropped .tst file reaches its reader) and has no
// writer.
constexpr ExchangeFormat Formats[] = {
    // name, display name, extension, import patterns, import row, export row, comment field,
    // reader, writer, description reader
    {nullptr, "WMF Files  ", "wmf", nullptr, -1, 0, false, nullptr, nullptr, nullptr},
    {"MDLMol", "MDL MOLfile", "mol", "*.mol;*.sdf", 0, 1, true, ImportMdlMol, ExportMdlMol, MdlMolCommentRead},
    {"HyperChem", "HyperChem  ", "hin", nullptr, 1, 2, true, ImportHyperChem, ExportHyperChem, HyperChemCommentRead},
    {"HPGL", "HPGL       ", "hpg", nullptr, 2, -1, false, ImportHpgl, nullptr, HpglCommentRead},
    {"ALCHEMY", "ALCHEMY    ", "mol", nullptr, 3, 3, true, ImportAlchemy, ExportAlchemy, AlchemyCommentRead},
    {"SYBYL", "SYBYL MOL  ", "mol", nullptr, 4, 4, true, ImportSybylMol, ExportSybylMol, SybylCommentRead},
    {"SYBYL2", "SYBYL MOL2 ", "ml2", "*.ml2;*.mol2", 5, 5, true, ImportSybylMol2, ExportSybylMol2, Sybyl2CommentRead},
    {"TEST", nullptr, "tst", nullptr, 6, 6, true, ImportTest, nullptr, TestCommentRead},
};

constexpr int RowOf(const ExchangeFormat& f, ExchangeList list) { return list == ImportList ? f.ImportRow : f.ExportRow; }

// Whether the rows of the list are 0, 1, 2 ... each taken by one format, the offered ones first.
constexpr bool ListNumbered(ExchangeList list) {
  int rows = 0;
  for (const ExchangeFormat& f : Formats)
    if (RowOf(f, list) >= 0) ++rows;
  bool offered = true;
  for (int row = 0; row < rows; ++row) {
    const ExchangeFormat* at = nullptr;
    for (const ExchangeFormat& f : Formats)
      if (RowOf(f, list) == row) {
        if (at) return false;
        at = &f;
      }
    if (!at || (at->DisplayName && !offered)) return false;
    offered = at->DisplayName != nullptr;
  }
  return rows > 0;
}
static_assert(ListNumbered(ImportList) && ListNumbered(ExportList),
              "each list numbers its rows 0, 1, 2 ..., one format a row, the offered rows first");

constexpr bool SameName(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}
// The drivers choose by name: each named format once; every reader and writer has a name, and
// is reached through its list.
constexpr bool NamesServeTheDrivers() {
  for (const ExchangeFormat& f : Formats) {
    if ((f.Reader && (!f.Name || f.ImportRow < 0)) || (f.Writer && (!f.Name || f.ExportRow < 0))) return false;
    if (f.ImportRow >= 0 && !f.Name) return false;
    for (const ExchangeFormat& g : Formats)
      if (&f != &g && f.Name && g.Name && SameName(f.Name, g.Name)) return false;
  }
  return true;
}
static_assert(NamesServeTheDrivers(), "every format name once, and every reader and writer named and listed");

}  // namespace

const ExchangeFormat* ExchangeListFormat(ExchangeList list, int row) {
  if (row < 0) return nullptr;
  for (const ExchangeFormat& f : Formats)
    if (RowOf(f, list) == row) return &f;
  return nullptr;
}

const ExchangeFormat* ExchangeFormatNamed(const char* name) {
  if (!name) return nullptr;
  for (const ExchangeFormat& f : Formats)
    if (f.Name && strcmp(f.Name, name) == 0) return &f;
  return nullptr;
}

void ExchangePatterns(const ExchangeFormat& format, ExchangeList list, char* text, size_t size) {
  if (list == ImportList && format.ImportPatterns) snprintf(text, size, "%s", format.ImportPatterns);
  else snprintf(text, size, "*.%s", format.Extension);
}

int ImportRowForPath(const char* path) {
  if (!path) return -1;
  const size_t n = strlen(path);
  for (int row = 0; const ExchangeFormat* f = ExchangeListFormat(ImportList, row); ++row) {
    char text[64];
    ExchangePatterns(*f, ImportList, text, sizeof text);
    const std::string patterns = text;
    for (size_t at = 0; at < patterns.size();) {
      size_t end = patterns.find(';', at);
      if (end == std::string::npos) end = patterns.size();
      // "*.sdf" matches a path that ends in ".sdf".
      const std::string ending = patterns.substr(at + 1, end - at - 1);
      if (n > ending.size() && lstrcmpiA(path + n - ending.size(), ending.c_str()) == 0) return row;
      at = end + 1;
    }
  }
  return -1;
}
