// Alchemy files whose counts disagree with their lines, brought in with Importieren and from the
// clipboard: a bond line after the counted ones, an atom line more or fewer than counted, and a
// bond line fewer than counted each refuse the molecule with one format error, and the drawing
// stays as it was; lines of another kind after the bonds are passed over.
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "tests/shell/molecule_import_fixture.h"

namespace {

using AlchemyCountsTest = MoleculeImportTest;

enum { RowAlchemy = 3 };

std::string Head(int atoms, int bonds) {
  char line[64];
  snprintf(line, sizeof line, "%5d ATOMS, %5d BONDS,     0 CHARGES\r\n", atoms, bonds);
  return line;
}
const std::string Atoms = "    1 C3       0.0000   0.0000   0.0000     0.0000     0.0000\r\n"
                          "    2 C3       1.5000   0.0000   0.0000     0.0000     0.0000\r\n"
                          "    3 O3       3.0000   0.0000   0.0000     0.0000     0.0000\r\n";
const std::string Bonds = "    1     1     2  SINGLE\r\n    2     2     3  DOUBLE\r\n";

}  // namespace

TEST_F(AlchemyCountsTest, ACountThatIsNotItsLinesRefusesTheMoleculeWithOneMessage) {
  Import("gut.alc", Head(3, 2) + Atoms + Bonds + "Ende der Datei\r\n\r\n", RowAlchemy);
  const Drawn good = Drawing();
  ASSERT_EQ(3u, good.Atoms.size());
  ASSERT_EQ(2u, good.Bonds.size());
  ASSERT_TRUE(Said().empty());
  struct Case {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"a bond count below its lines", Head(3, 1) + Atoms + Bonds},
      {"a bond count of 0 over two bond lines", Head(3, 0) + Atoms + Bonds},
      {"a bond count above its lines", Head(3, 3) + Atoms + Bonds},
      {"an atom count below its lines", Head(2, 2) + Atoms + Bonds},
      {"an atom count above its lines", Head(4, 2) + Atoms + Bonds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Import("ethan.alc", Head(2, 1) + Atoms.substr(0, Atoms.find("    3 ")) + "    1     1     2  SINGLE\r\n", RowAlchemy);
    const Drawn before = Drawing();
    ASSERT_EQ(2u, before.Atoms.size());
    ASSERT_TRUE(Said().empty());
    Import("kaputt.alc", c.Text, RowAlchemy);
    EXPECT_TRUE(Drawing() == before);
    EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
    ImportClipboard(c.Text, RowAlchemy);
    EXPECT_TRUE(Drawing() == before);
    EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
  }
}
