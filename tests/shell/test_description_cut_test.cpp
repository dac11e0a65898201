// TEST descriptions whose end cuts a statement or a quoted text, brought in with Importieren, by a
// drop and from the clipboard: the cut statement is not run, the molecule it stands in is left out
// whole, the format error is said once, and what came before it comes in as from the file without
// it. A text that lost its opening quote runs to the end of the file and is such a cut text.
#include <windows.h>
#include <string>
#include <utility>
#include <vector>
#include "model/object_buffer.h"
#include "tests/shell/molecule_import_fixture.h"

namespace {

using TestDescriptionCutTest = MoleculeImportTest;

enum { RowTest = 6 };

const std::string Ethane = "COMPOUND;\r\nATOM 1 0 0 \"C\";\r\nATOM 2 36 0 \"C\";\r\nBOND 1 2;\r\n";
const std::string Label = "TEXT 0 200 \"Probe\";\r\n";
const std::string Butane = "COMPOUND;\r\nATOM 1 0 72 \"C\";\r\nATOM 2 36 90 \"C\";\r\nATOM 3 72 72 \"C\";\r\n"
                           "ATOM 4 108 90 \"C\";\r\nBOND 1 2;\r\nBOND 2 3 doublebond 0 0 0 0 0 0 0;\r\nBOND 3 4;\r\n";

}  // namespace

TEST_F(TestDescriptionCutTest, AStatementTheEndCutsLeavesItsMoleculeOutAndIsToldOnce) {
  const std::string cco = "COMPOUND;\r\nATOM 1 0 144 \"C\";\r\nATOM 2 36 144 \"C\";\r\n";
  const std::string bonds = "BOND 1 2;\r\nBOND 2 3;\r\n";
  struct Cut {
    const char* Name;
    std::string Text;   // what ends the file
    bool InStep = false;   // the damage ends before the file does: what follows comes in
  } cuts[] = {
      {"a last BOND without its ;", cco + "ATOM 3 72 144 \"O\";\r\nBOND 1 2;\r\nBOND 2 3\r\n"},
      {"a last misspelt BOND without its ;", cco + "ATOM 3 72 144 \"O\";\r\nBOND 1 2;\r\nBNOD 2 3\r\n"},
      {"a last BOND cut after its keyword", cco + "ATOM 3 72 144 \"O\";\r\nBOND 1 2;\r\nBOND"},
      {"a last ATOM whose label lost its closing quote", cco + "ATOM 3 72 144 \"O;\r\n", true},
      {"a last ATOM without its ;", cco + "ATOM 3 72 144 \"O\"\r\n"},
      // A quote without its pair ends its statement at the ";" after it: what follows comes in.
      {"a label that lost its opening quote, with the bonds after it", cco + "ATOM 3 72 144 O\";\r\n" + bonds, true},
      // Two quotes lost: the reading falls back into step after the second.
      {"a label that lost both its quotes", cco + "ATOM 3 72 144 O;\r\n" + bonds, true},
      {"a label's opening quote lost, then a text's closing quote",
       cco + "ATOM 3 72 144 O\";\r\n" + bonds + "TEXT 0 300 \"Ende;\r\n", true},
      {"two opening quotes lost", cco + "ATOM 3 72 144 O\";\r\n" + bonds + "TEXT 0 300 Ende\";\r\n", true},
      {"a label's closing quote lost, then a text's opening quote",
       cco + "ATOM 3 72 144 \"O;\r\n" + bonds + "TEXT 0 300 Ende\";\r\n", true},
      {"two closing quotes lost", cco + "ATOM 3 72 144 \"O;\r\n" + bonds + "TEXT 0 300 \"Ende;\r\n", true},
      {"a text's closing quote lost, then the opening quote of the next molecule's label",
       "TEXT 0 300 \"Ende;\r\n" + cco + "ATOM 3 72 144 O\";\r\nATOM 4 108 144 \"N\";\r\n", true},
      {"a label that stands before the atom's y", cco + "ATOM 3 72 \"O\" 144;\r\n" + bonds, true},
  };
  const std::vector<std::string> told = {FormatErrorText}, silent;
  for (const Cut& c : cuts) {
    SCOPED_TRACE(c.Name);
    // Last after two molecules and a text, after one, and alone.
    // Last after two molecules and a text, after one, and alone; where the damage ends before the
    // file, also with butane after it.
    std::vector<std::pair<std::string, std::string>> places;
    for (const std::string& before : {Ethane + Label + Butane, Ethane, std::string()}) {
      places.push_back({before, std::string()});
      if (c.InStep) places.push_back({before, Butane});
    }
    for (const auto& [before, after] : places) {
      SCOPED_TRACE(before.size());
      SCOPED_TRACE(after.size());
      // What came before, as the file without the cut molecule brings it (with a last compound of
      // its own that the molecule would have been a part of, which brings nothing).
      const std::string whole = before + "COMPOUND;" + after;
      const std::string damaged = before + c.Text + after;
      if ((before + after).empty()) Import("vorher.tst", Ethane, RowTest);
      else Import("ohne.tst", whole, RowTest);
      const Drawn without = Drawing();
      const int texts = Live(ObjText);
      Said();
      Import("kaputt.tst", damaged, RowTest);
      EXPECT_TRUE(Drawing() == without);
      EXPECT_EQ(texts, Live(ObjText));
      EXPECT_EQ(told, Said());
      ImportClipboard(damaged, RowTest);
      EXPECT_TRUE(Drawing() == without);
      EXPECT_EQ(texts, Live(ObjText));
      EXPECT_EQ(told, Said());
      if ((before + after).empty()) continue;
      New();
      FilesDrop(Frame, {folder_.Write("ohne.tst", whole)}, {300, 200});
      const Drawn dropped = Drawing();
      New();
      FilesDrop(Frame, {folder_.Write("kaputt.tst", damaged)}, {300, 200});
      EXPECT_TRUE(Drawing() == dropped);
      EXPECT_EQ(told, Said());
    }
  }
  // Blanks, line ends and control characters after the last statement cut nothing.
  Import("gut.tst", Ethane + Label + Butane, RowTest);
  const Drawn good = Drawing();
  ASSERT_EQ(6u, good.Atoms.size());
  ASSERT_EQ(silent, Said());
  for (const std::string& end : {std::string("\r\n\r\n"), std::string("   \r\n \t"), std::string("\x1a")}) {
    Import("ende.tst", Ethane + Label + Butane + end, RowTest);
    EXPECT_TRUE(Drawing() == good);
    EXPECT_EQ(silent, Said());
  }
}

// A cut text or point leaves out only itself: the molecules before it come in, with one format
// error; the closed path before a cut text is closed, a path whose last point is cut is not.
TEST_F(TestDescriptionCutTest, ACutTextOrPointLeavesOutOnlyItself) {
  Import("gut.tst", Ethane + Butane, RowTest);
  const Drawn good = Drawing();
  Said();
  Import("text.tst", Ethane + Butane + "TEXT 0 300 \"Ende\"", RowTest);
  EXPECT_TRUE(Drawing() == good);
  EXPECT_EQ(0, Live(ObjText));
  EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
  const std::string path = "SHAPE CLOSED;POINT 0 0 0 0 10 0;POINT 20 10 30 10 40 10;POINT 50 0 60 0 70 0;";
  Import("pfad.tst", path + "TEXT 0 0 \"t", RowTest);
  EXPECT_EQ(3, Live(ObjBezier));
  EXPECT_EQ(0, Live(ObjText));
  EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
  Import("pfad.tst", path + "POINT 80 0 90", RowTest);
  EXPECT_EQ(2, Live(ObjBezier));
  EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
}
