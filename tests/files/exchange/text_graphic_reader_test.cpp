// The TEST description reader: statements, texts with their escapes and markup, paths of lines
// and curves, compounds of atoms and bonds, and damaged descriptions.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "files/exchange/exchange_tables.h"
#include "files/exchange/hpgl_reader.h"
#include "files/exchange/import_driver.h"
#include "files/exchange/text_graphic_reader.h"
#include "model/parameter_sets.h"
#include "tests/files/exchange/exchange_fixture.h"
#include "tests/files/exchange/guarded_block.h"

namespace {

using TestReaderTest = ExchangeTest;

int Read(const std::string& text) {
  DWORD took = 0;
  return ExchangeTest::ImportGuarded("TEST", text, &took);
}

std::vector<int> Types() {
  std::vector<int> types;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) types.push_back(Rec(i).Type);
  return types;
}

TEST_F(TestReaderTest, StatementsOfTheDescription) {
  const float h = TestCanvasHeight;
  struct Case {
    const char* name;
    const char* input;
    std::vector<int> types;
    std::vector<std::string> labels;   // of the labelled objects, in order
  } cases[] = {
      {"a text", "TEXT 72 144 \"abc\";", {ObjText}, {"abc"}},
      {"formula escape", "TEXT 0 0 \"\\FN 0 0 SO4-2\";", {ObjText}, {"SO_4^-^2"}},
      {"offset escapes", "TEXT 0 0 \"H\\o3 2\\o0 O\";", {ObjText}, {"H_2O"}},
      {"unknown escape", "TEXT 0 0 \"a\\qb\";", {ObjText}, {"a~qb"}},
      {"raised offset and the other escapes", "text 0 0 \"x\\o-1 +\\o0 y\\n\\I\\U\\B\\f3 z\\x1 \\y2 \\l w\\FF v\";",
       {ObjText}, {"x^+yzwv"}},
      {"closed path of three curves",
       "SHAPE CLOSED;POINT 0 0 0 0 10 0;POINT 20 10 30 10 40 10;POINT 50 0 60 0 70 0;TEXT 0 0 \"t\";",
       {ObjBezier, ObjBezier, ObjBezier, ObjText}, {"t"}},
      {"closed path closed at the end", "SHAPE closed;POINT 0 0 0 0 10 0;POINT 20 10 30 10 40 10;",
       {ObjBezier, ObjBezier}, {}},
      {"open path of two lines", "SHAPE OPEN;POINT 0 0;POINT 72 0;POINT 72 72;", {ObjLine, ObjLine}, {}},
      {"compound with a double bond",
       "COMPOUND;ATOM 1 0 0 \"C\";ATOM 2 72 0 \"O\";BOND 1 2 doublebond 0 0 0 0 0 0 0;",
       {ObjAtom, ObjAtom, ObjBond}, {"C", "O"}},
      {"a short BOND is single", "COMPOUND;ATOM 1 0 0 \"C\";ATOM 2 72 0 \"O\";BOND 1 2;",
       {ObjAtom, ObjAtom, ObjBond}, {"C", "O"}},
      {"statements led by a blank or an indent", "TEXT 0 0 \"a\"; TEXT 0 0 \"b\";\r\n \t TEXT 0 0 \"c\";",
       {ObjText, ObjText, ObjText}, {"a", "b", "c"}},
      {"a semicolon inside quotes", "TEXT 0 0 \"a;b\";", {ObjText}, {"a;b"}},
      {"a semicolon before a word that a keyword begins, or before a blank and a keyword",
       "TEXT 0 0 \"a;Textbaustein; Atom\";", {ObjText}, {"a;Textbaustein; Atom"}},
      {"accepted statements without effect",
       "FONT 1 \"Arial\";COLOR 1 2 3;LINEWIDTH 2;RECTANGLE 1;BRACE;BRACKET;PARENTHESES;OVAL;ARROW 1 2;RING;BEGIN;"
       "END;;",
       {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(0, Read(c.input));
    EXPECT_EQ(c.types, Types());
    std::vector<std::string> labels;
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjText || Rec(i).Type == ObjAtom) labels.push_back(Label(i));
    EXPECT_EQ(c.labels, labels);
    EXPECT_TRUE(BoxTexts().empty());
  }
  // An unfinished POINT at the end keeps the path open, and the cut statement is told.
  EXPECT_EQ(0, Read("SHAPE CLOSED;POINT 0 0 0 0 10 0;POINT 20 10 30 10 40 10;POINT 5"));
  EXPECT_EQ(std::vector<int>{ObjBezier}, Types());
  EXPECT_EQ(1u, BoxTexts().size());
  // Positions: points to millimetres, y downward.
  Read("TEXT 72 144 \"abc\";");
  EXPECT_NEAR(25.4016f, Rec(1).Text.OriginX, 1e-3);
  EXPECT_NEAR(DrawY(-50.8032f), Rec(1).Text.OriginY, 1e-3);
  // The closing curve runs from the first point to the last, with their control points.
  Read("SHAPE CLOSED;POINT 0 0 0 0 10 0;POINT 20 10 30 10 40 10;POINT 50 0 60 0 70 0;END;");
  ASSERT_EQ(3, ObjectBuffer.Count);
  const ObjectRecord& close = Rec(3);
  EXPECT_NEAR(0, close.Bezier.PointX[0], 1e-4);
  EXPECT_NEAR(0, close.Bezier.PointX[1], 1e-4);   // incoming control point of the start
  EXPECT_NEAR(70 * 0.3528f, close.Bezier.PointX[2], 1e-3);   // outgoing control point of the last
  EXPECT_NEAR(60 * 0.3528f, close.Bezier.PointX[3], 1e-3);
  EXPECT_NEAR(h, close.Bezier.PointY[3], 1e-3);
  // The two lines of the open path.
  Read("SHAPE OPEN;POINT 0 0;POINT 72 0;POINT 72 72;");
  EXPECT_NEAR(25.4016f, Rec(1).Line.Length, 1e-3);
  EXPECT_NEAR(25.4016f, Rec(2).Line.OriginX, 1e-3);
  // Bonds: the double bond between the records, insidebond with flag 1 turned round.
  Read("COMPOUND;ATOM 1 0 0 \"C\";ATOM 2 72 0 \"O\";ATOM 3 0 72 \"N\";BOND 1 2 doublebond 0 0 0 0 0 0 0;BOND 1 3;");
  EXPECT_EQ(BondDouble, Rec(4).Bond.BondType);
  EXPECT_EQ(1, Rec(4).Bond.Atom1);
  EXPECT_EQ(2, Rec(4).Bond.Atom2);
  EXPECT_EQ(BondSingle, Rec(5).Bond.BondType);
  // A bond to an atom the compound has not read (none numbered 1 since the last COMPOUND, none
  // numbered 9 at all) leaves its molecule out; the molecule before it stays, and it is told once.
  EXPECT_EQ(0, Read("COMPOUND;ATOM 1 0 0 \"C\";ATOM 2 72 0 \"O\";COMPOUND;ATOM 3 0 72 \"N\";BOND 1 3;"));
  EXPECT_EQ((std::vector<int>{ObjAtom, ObjAtom}), Types());
  EXPECT_EQ(1u, BoxTexts().size());
  EXPECT_EQ(ExchangeFormatError, Read("COMPOUND;ATOM 5 0 0 \"C\";ATOM 6 72 0 \"O\";BOND 5 9;"));
  EXPECT_EQ(0, ObjectBuffer.Count);
  Read("COMPOUND;ATOM 5 0 0 \"C\";ATOM 6 72 0 \"O\";BOND 5 6 insidebond 0 0 0 0 0 0 1;");
  EXPECT_EQ(BondAsymDouble, Rec(3).Bond.BondType);
  EXPECT_EQ(2, Rec(3).Bond.Atom1);
  EXPECT_EQ(1, Rec(3).Bond.Atom2);
  EXPECT_EQ(3, ExchangeState.ObjectCount);
}

TEST_F(TestReaderTest, TheCharacterSizeCarriesFromStatementToStatement) {
  Read("TEXT 0 0 \"\\s10 a\";TEXT 0 0 \"b\";ATOM 1 0 0 \"C\";");
  ASSERT_EQ(3, ObjectBuffer.Count);
  EXPECT_NEAR(3.528f, PlotterState.CharHeight, 1e-4);
  EXPECT_NEAR(3.528f, PlotterState.CharWidth, 1e-4);
  EXPECT_EQ("a", Label(1));
  // Both texts and the atom got the same size.
  EXPECT_NEAR(Rec(1).Matrix[3], Rec(2).Matrix[3], 1e-5);
  EXPECT_NEAR(std::fabs(Rec(1).Matrix[3]), std::fabs(Rec(3).Matrix[3]), 1e-5);
}

TEST_F(TestReaderTest, StatementsAreReadToTheirSemicolonAndCut) {
  ImportSourceMemory("  a\tb\r\n\"x;y\";z", 16);
  char line[ExchangeLineSize];
  EXPECT_EQ(0, ImportStatementRead(line));
  EXPECT_STREQ("a b  \"x;y\";", line);   // the indent passed over, the line end separating as blanks
  EXPECT_EQ(-1, ImportStatementRead(line));
  EXPECT_STREQ("z", line);
  ImportSourceClose();
  // Control characters before a statement are passed over; within it they stay, but for line ends
  // inside the quotes.
  ImportSourceMemory("\x01\r\n\x0cPOINT 1\x13" "2\r\n3 \"a\r\nb\x7f\";", 25);
  EXPECT_EQ(0, ImportStatementRead(line));
  EXPECT_STREQ("POINT 1\x13" "2  3 \"ab\x7f\";", line);
  ImportSourceClose();
  const std::string long_statement = "TEXT 0 0 \"" + std::string(1000, 'A') + "\";TEXT 0 0 \"b\";";
  ImportSourceMemory(long_statement.data(), long_statement.size());
  EXPECT_EQ(0, ImportStatementRead(line));
  EXPECT_EQ(255u, strlen(line));
  ImportSourceClose();
  // A statement longer than the line keeps is not cut to a shorter text: it is left out, and told.
  EXPECT_EQ(0, Read(long_statement));
  EXPECT_EQ(1, ObjectBuffer.Count);
  EXPECT_EQ("b", Label(1));
  EXPECT_EQ(1u, BoxTexts().size());
}

// The reading stops where the buffer is full; what it read before the molecule it was in stays,
// and of that molecule nothing does.
TEST_F(TestReaderTest, AFullObjectBufferStopsTheReadingKeepingWhatItReadBeforeTheMolecule) {
  ASSERT_NE(0, ObjBufEnsure(ObjBufMaxRequest, 0));
  ObjectBuffer.Count = ObjBufMaxRequest - 2;
  EXPECT_EQ(ExchangeFull,
            ImportText("TEST", "TEXT 0 0 \"x\";COMPOUND;ATOM 1 0 0 \"C\";ATOM 2 9 0 \"O\";BOND 1 2;TEXT 0 0 \"y\";"));
  EXPECT_EQ(ObjBufMaxRequest - 1, ObjectBuffer.Count);   // the text; the atom made is taken out again
  EXPECT_EQ(ObjText, Rec(ObjBufMaxRequest - 1).Type);
  EXPECT_EQ(1, ExchangeState.ObjectCount);
  EXPECT_EQ(1u, BoxTexts().size());
}

// Cut statements, unbalanced quotes, escapes without their numbers, long texts and markup that
// doubles a text: no crash, no read past the block, nothing but the reader's results and at most
// its one message.
TEST_F(TestReaderTest, DamagedDescriptionsAreReadWithinTheirBlock) {
  const std::vector<std::string> fixtures = {
      "COMPOUND;ATOM 1 0 0 \"C\";ATOM 2 72 0 \"O\";BOND 1 2 doublebond 0 0 0 0 0 0 0;BOND 2 1 insidebond 0 0 0 0 0 0 1;",
      "SHAPE CLOSED;POINT 0 0 0 0 10 0;POINT 20 10 30 10 40 10;SHAPE OPEN;POINT 1 2;POINT 3 4;TEXT 1 1 \"\\FN 0 0 SO4-2\";",
      "TEXT 0 0 \"H\\o3 2\\o0 O \\s12 x\\FF \\l\";"};
  const std::vector<std::string> pieces = {
      "\"", "\\", "\\o", "\\s", "\\FN", "\\FN 1", "\\f", "\\o-", "\\s1e30 ", "\\s-1e30 ", ";", "POINT",
      "\"" + std::string(1000, '4') + "\"", "\\FN 0 0 " + std::string(300, '4') + "-", "BOND 1 9;", "ATOM 9 1e39 0;",
      std::string(300, ';')};
  Mutator m(20261218);
  DWORD slowest = 0;
  for (int run = 0; run < 2000; ++run) {
    const std::string input = m.Mutate(fixtures[run % fixtures.size()], pieces);
    DWORD took = 0;
    const int r = ImportGuarded("TEST", input, &took);
    slowest = std::max(slowest, took);
    // A number that is not wholly one leaves its statement or molecule out: told once after what
    // came in, or, when nothing did, the format error for the driver to tell.
    ASSERT_TRUE(r == 0 || (r == ExchangeFormatError && ObjectBuffer.Count == 0)) << "run " << run << ": " << r;
    ASSERT_LE(UiFake.Boxes.size(), r == 0 ? 1u : 0u) << "run " << run;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      const ObjectRecord& o = Rec(i);
      if (o.Type == ObjText || o.Type == ObjAtom) {
        ASSERT_LE(strlen(RecLabel(o)), 255u) << run;
      }
      if (o.Type == ObjBond) {
        ASSERT_EQ(ObjAtom, Rec(o.Bond.Atom1).Type) << run;
        ASSERT_EQ(ObjAtom, Rec(o.Bond.Atom2).Type) << run;
      }
    }
  }
  EXPECT_LT(slowest, 2000u);
}

}  // namespace
