// The table of exchange formats: the import row a dropped file's name finds, and the rows the
// dialogs list with their patterns.
#include <gtest/gtest.h>
#include <string>
#include "files/exchange/exchange_formats.h"

TEST(ExchangeFormats, APathFindsTheFirstImportRowWhosePatternEndsIt) {
  // Letter case does not count (LIGAND.SDF, zwei.Mol2), and a row may have several patterns, as
  // row 5 has. A bare ".mol" finds nothing because a name must precede the ending, and "benzolmol"
  // fails for want of the dot.
  const struct {
    const char* Path;
    int Row;
  } cases[] = {
      {"C:\\Daten\\benzol.mol", 0}, {"LIGAND.SDF", 0}, {"a.hin", 1},   {"plot.HPG", 2},    {"zwei.ml2", 5},
      {"zwei.Mol2", 5},             {"bild.tst", 6},   {".mol", -1},   {"benzol.qvz", -1}, {"benzolmol", -1},
      {"", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(c.Row, ImportRowForPath(c.Path));
  }
  EXPECT_EQ(-1, ImportRowForPath(nullptr));
}

TEST(ExchangeFormats, TheListsKeepTheirRowsAndPatterns) {
  // Row numbers differ between the lists: MDLMol is row 0 for import but row 1 for export, where
  // the nameless *.wmf row comes first. Patterns depend on the list too, since *.sdf is offered
  // only for import.
  const struct {
    ExchangeList List;
    int Row;
    const char* Name;
    const char* Patterns;
  } cases[] = {
      {ImportList, 0, "MDLMol", "*.mol;*.sdf"}, {ImportList, 2, "HPGL", "*.hpg"},   {ImportList, 5, "SYBYL2", "*.ml2;*.mol2"},
      {ImportList, 6, "TEST", "*.tst"},         {ExportList, 0, nullptr, "*.wmf"}, {ExportList, 1, "MDLMol", "*.mol"},
      {ExportList, 5, "SYBYL2", "*.ml2"},       {ExportList, 6, "TEST", "*.tst"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Row);
    const ExchangeFormat* format = ExchangeListFormat(c.List, c.Row);
    ASSERT_NE(nullptr, format);
    // A null name is compared as "-", because a std::string must not be built from a null pointer.
    EXPECT_EQ(std::string(c.Name ? c.Name : "-"), std::string(format->Name ? format->Name : "-"));
    char patterns[32];
    ExchangePatterns(*format, c.List, patterns, sizeof patterns);
    EXPECT_STREQ(c.Patterns, patterns);
    if (c.Name) {
      // The same pointer is expected, not just an equal name: both lookups must lead to one table
      // entry.
      EXPECT_EQ(format, ExchangeFormatNamed(c.Name));
    }
  }
  EXPECT_EQ(nullptr, ExchangeListFormat(ImportList, 7));
  EXPECT_EQ(nullptr, ExchangeListFormat(ExportList, 7));
  EXPECT_EQ(nullptr, ExchangeListFormat(ImportList, -1));
  EXPECT_EQ(nullptr, ExchangeFormatNamed("mdlmol"));   // names are compared exactly
}
