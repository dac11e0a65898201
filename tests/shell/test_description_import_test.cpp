// TEST descriptions brought in with Importieren and by a drop: a number of a statement that is not
// wholly a number (text, a decimal comma, a control character among its digits) leaves out the
// compound's molecule it stands in, or the text or point it belongs to; everything else comes in,
// and the import says the format error once after it.
#include <windows.h>
#include <cmath>
#include <string>
#include <vector>
#include "model/object_buffer.h"
#include "tests/shell/molecule_import_fixture.h"

namespace {

using TestDescriptionImportTest = MoleculeImportTest;

enum { RowTest = 6 };

// Ethane and butane, each a compound of its own.
const std::string Ethane = "COMPOUND;\r\nATOM 1 0 0 \"C\";\r\nATOM 2 36 0 \"C\";\r\nBOND 1 2;\r\n";
const std::string Butane = "COMPOUND;\r\nATOM 1 0 72 \"C\";\r\nATOM 2 36 90 \"C\";\r\nATOM 3 72 72 \"C\";\r\n"
                           "ATOM 4 108 90 \"C\";\r\nBOND 1 2;\r\nBOND 2 3 doublebond 0 0 0 0 0 0 0;\r\nBOND 3 4;\r\n";
const std::string Label = "TEXT 0 200 \"Probe\";\r\n";

// A text of the drawing: its label, place and character height.
struct DrawnText {
  std::string Label;
  float X, Y, Height;
};
std::vector<DrawnText> Texts() {
  std::vector<DrawnText> texts;
  BuffersLock();
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (IsLive(r) && r.Type == ObjText)
      texts.push_back({RecLabel(r), r.Text.OriginX, r.Text.OriginY, std::fabs(r.Matrix[3])});
  }
  BuffersUnlock();
  return texts;
}

}  // namespace

// Ethane, a text, a damaged C-C-O and butane: ethane, the text and butane come in exactly as from
// the file without C-C-O, which is left out whole, with one format error; so when the damaged
// molecule comes first in a dropped file. Of a file that holds only the damaged molecule nothing
// comes in, with one format error, and the drawing stays as it was.
TEST_F(TestDescriptionImportTest, ADamagedNumberLeavesItsMoleculeOutWholeAndTheOthersComeIn) {
  struct Damage {
    const char* Name;
    std::string Atom2, Atom3, Bonds;   // the statements of C-C-O, one of them damaged
  } damages[] = {
      {"a coordinate holding text", "ATOM 2 36 144 \"C\";", "ATOM 3 abc 144 \"O\";", "BOND 1 2;BOND 2 3;"},
      {"a y holding text", "ATOM 2 36 144 \"C\";", "ATOM 3 72 y \"O\";", "BOND 1 2;BOND 2 3;"},
      {"a decimal comma", "ATOM 2 36,5 144 \"C\";", "ATOM 3 72 144 \"O\";", "BOND 1 2;BOND 2 3;"},
      {"a control byte inside a number", "ATOM 2 36 144 \"C\";", "ATOM 3 62\x13" "6126 144 \"O\";", "BOND 1 2;BOND 2 3;"},
      {"a control byte after a number", "ATOM 2 36 144\x01 \"C\";", "ATOM 3 72 144 \"O\";", "BOND 1 2;BOND 2 3;"},
      {"digits after the number", "ATOM 2 36 144 \"C\";", "ATOM 3 72 144.5.5 \"O\";", "BOND 1 2;BOND 2 3;"},
      {"an atom number that is no integer", "ATOM 2.0 36 144 \"C\";", "ATOM 3 72 144 \"O\";", "BOND 1 2;BOND 2 3;"},
      {"a bond's atom field that is no integer", "ATOM 2 36 144 \"C\";", "ATOM 3 72 144 \"O\";", "BOND 1 2;BOND 2 3x;"},
      {"a bond's first atom field with a comma", "ATOM 2 36 144 \"C\";", "ATOM 3 72 144 \"O\";", "BOND 1,0 2;BOND 2 3;"},
      {"a bond's number with a decimal comma", "ATOM 2 36 144 \"C\";", "ATOM 3 72 144 \"O\";",
       "BOND 1 2;BOND 2 3 doublebond 0 0 0 0,5 0 0 0;"},
      {"a bond's flag that is no integer", "ATOM 2 36 144 \"C\";", "ATOM 3 72 144 \"O\";",
       "BOND 1 2;BOND 2 3 insidebond 0 0 0 0 0 0 1.0;"},
      {"a control byte in a bond's word", "ATOM 2 36 144 \"C\";", "ATOM 3 72 144 \"O\";",
       "BOND 1 2;BOND 2 3 double\x02" "bond 0 0 0 0 0 0 0;"},
      {"a label's size with a decimal comma", "ATOM 2 36 144 \"C\";", "ATOM 3 72 144 \"\\s1,5 O\";", "BOND 1 2;BOND 2 3;"},
      {"an atom beyond the drawing's reach", "ATOM 2 36 144 \"C\";", "ATOM 3 72 1e9 \"O\";", "BOND 1 2;BOND 2 3;"},
      {"an atom past the float range", "ATOM 2 1e39 144 \"C\";", "ATOM 3 72 144 \"O\";", "BOND 1 2;BOND 2 3;"},
      {"a bond from an atom to itself", "ATOM 2 36 144 \"C\";", "ATOM 3 72 144 \"O\";", "BOND 1 2;BOND 2 3;BOND 2 2;"},
      {"a pair bonded twice", "ATOM 2 36 144 \"C\";", "ATOM 3 72 144 \"O\";", "BOND 1 2;BOND 2 3;BOND 3 2 doublebond 0 0 0 0 0 0 0;"},
      {"a bond to an atom the compound has not read", "ATOM 2 36 144 \"C\";", "ATOM 3 72 144 \"O\";", "BOND 1 2;BOND 2 3;BOND 3 9;"},
      {"a label size beyond the reach", "ATOM 2 36 144 \"C\";", "ATOM 3 72 144 \"\\s1e7 O\";", "BOND 1 2;BOND 2 3;"},
      {"a label's offset with a control byte", "ATOM 2 36 144 \"C\";", "ATOM 3 72 144 \"O\\o1\x13" "2 H\";",
       "BOND 1 2;BOND 2 3;"},
      // Statements whose keyword is not known: the molecule around them goes, what follows comes in.
      {"a misspelt ATOM", "ATOM 2 36 144 \"C\";", "ATMO 3 72 144 \"O\";", "BOND 1 2;BOND 2 3;"},
      {"a misspelt BOND", "ATOM 2 36 144 \"C\";", "ATOM 3 72 144 \"O\";", "BOND 1 2;BNOD 2 3;"},
      {"a misspelt statement among the atoms", "ATOM 2 36 144 \"C\";", "ATMO 3 72 144 \"O\";ATOM 4 72 160 \"N\";",
       "BOND 1 2;BOND 2 4;"},
      {"a misspelt statement after the bonds", "ATOM 2 36 144 \"C\";", "ATOM 3 72 144 \"O\";", "BOND 1 2;BOND 2 3;RIGN;"},
      {"a letter left over right after a statement's ;", "ATOM 2 36 144 \"C\";x" "ATOM 3 72 144 \"O\";", "",
       "BOND 1 2;BOND 2 3;"},
      // Labels that are not taken whole are not cut to shorter ones.
      {"a label longer than a statement holds", "ATOM 2 36 144 \"C\";", "ATOM 3 72 144 \"O" + std::string(242, 'H') + "\";",
       "BOND 1 2;BOND 2 3;"},
      {"a label whose markup is longer than a label holds", "ATOM 2 36 144 \"C\";",
       "ATOM 3 72 144 \"\\FN 0 0 C" + std::string(150, '2') + "\";", "BOND 1 2;BOND 2 3;"},
      // A quote without its pair takes nothing after its statement along.
      {"a label that lost its opening quote", "ATOM 2 36 144 \"C\";", "ATOM 3 72 144 O\";", "BOND 1 2;BOND 2 3;"},
      {"a label that lost its closing quote", "ATOM 2 36 144 \"C\";", "ATOM 3 72 144 \"O;", "BOND 1 2;BOND 2 3;"},
  };
  const std::vector<std::string> told = {FormatErrorText}, silent;
  Import("gut.tst", Ethane + Label + Butane, RowTest);
  const Drawn good = Drawing();
  ASSERT_EQ(6u, good.Atoms.size());
  ASSERT_EQ(4u, good.Bonds.size());
  ASSERT_EQ(1u, Texts().size());
  ASSERT_EQ(silent, Said());
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.Name);
    const std::string cco = "COMPOUND;\r\nATOM 1 0 144 \"C\";\r\n" + d.Atom2 + "\r\n" + d.Atom3 + "\r\n" + d.Bonds + "\r\n";
    Import("kaputt.tst", Ethane + Label + cco + Butane, RowTest);
    EXPECT_TRUE(Drawing() == good);
    EXPECT_EQ(1u, Texts().size());
    EXPECT_EQ(told, Said());
    New();
    FilesDrop(Frame, {folder_.Write("zuerst.tst", cco + Ethane + Label + Butane)}, {300, 200});
    EXPECT_EQ(6u, Drawing().Atoms.size());
    EXPECT_EQ(4u, Drawing().Bonds.size());
    EXPECT_EQ(told, Said());
    Import("gut.tst", Ethane, RowTest);
    const Drawn before = Drawing();
    Import("allein.tst", cco, RowTest);
    EXPECT_TRUE(Drawing() == before);
    EXPECT_EQ(told, Said());
  }
  // The same C-C-O whole comes in with it.
  Import("ganz.tst", Ethane + Label + "COMPOUND;ATOM 1 0 144 \"C\";ATOM 2 36 144 \"C\";ATOM 3 72 144 \"O\";BOND 1 2;BOND 2 3;" + Butane,
         RowTest);
  EXPECT_EQ(9u, Drawing().Atoms.size());
  EXPECT_EQ(silent, Said());
}

// The molecule left out takes its bonds to the compound's earlier atoms with it. A later statement
// of the same compound that names one of its atoms finds no atom there, not the object that now
// takes its place; the earlier molecules stay, and a later one bonds to them.
TEST_F(TestDescriptionImportTest, AnAtomOfAMoleculeLeftOutNamesNoAtomForLaterBonds) {
  Import("spaeter.tst",
         "COMPOUND;ATOM 1 0 0 \"N\";ATOM 2 36 0 \"C\";TEXT 0 100 \"a\";"
         "ATOM 3 0 50 \"O\";ATOM 4 1,5 50 \"S\";BOND 1 2;TEXT 0 120 \"b\";"
         "ATOM 5 72 50 \"P\";BOND 3 5;BOND 4 5;BOND 2 3;BOND 2 5;",
         RowTest);
  const Drawn d = Drawing();
  ASSERT_EQ(3u, d.Atoms.size());
  EXPECT_EQ("N", d.Atoms[0].Label);
  EXPECT_EQ("C", d.Atoms[1].Label);
  EXPECT_EQ("P", d.Atoms[2].Label);
  EXPECT_EQ((std::vector<DrawnBond>{{1, 2, 0}}), d.Bonds);
  EXPECT_EQ(2u, Texts().size());
  EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
}

// Statements led by blanks, tabs, line ends or bytes above 0x7F (indented lines, a compound written
// on one line, a tab, a no-break space or a doubled ";" after a statement, a byte-order mark) come
// in as the same statements without them, and nothing is said; so when dropped.
TEST_F(TestDescriptionImportTest, StatementsLedByBlanksComeInAsWithout) {
  const std::string plain = Ethane + Label + Butane;
  Import("gut.tst", plain, RowTest);
  const Drawn good = Drawing();
  ASSERT_EQ(6u, good.Atoms.size());
  ASSERT_EQ(1u, Texts().size());
  ASSERT_TRUE(Said().empty());
  struct Case {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"indented lines",
       "COMPOUND;\r\n  ATOM 1 0 0 \"C\";\r\n\tATOM 2 36 0 \"C\";\r\n  \t BOND 1 2;\r\n  " + Label + Butane},
      {"a compound on one line",
       "COMPOUND; ATOM 1 0 0 \"C\"; ATOM 2 36 0 \"C\"; BOND 1 2;\r\n" + Label +
           "COMPOUND; ATOM 1 0 72 \"C\"; ATOM 2 36 90 \"C\"; ATOM 3 72 72 \"C\"; ATOM 4 108 90 \"C\"; BOND 1 2; "
           "BOND 2 3 doublebond 0 0 0 0 0 0 0; BOND 3 4;"},
      {"a tab right after a statement's ;",
       "COMPOUND;\tATOM 1 0 0 \"C\";\tATOM 2 36 0 \"C\";\tBOND 1 2;\t" + Label + Butane},
      {"no-break spaces right after a statement's ;, in code page 1252 and in UTF-8",
       "COMPOUND;\xa0" "ATOM 1 0 0 \"C\";\xc2\xa0" "ATOM 2 36 0 \"C\";\xa0" "BOND 1 2;\r\n" + Label + Butane},
      {"a byte-order mark before the first statement", "\xef\xbb\xbf" + Ethane + Label + Butane},
      {"blank lines and a doubled ;", "\r\n\r\nCOMPOUND;;\r\nATOM 1 0 0 \"C\";\r\n\r\nATOM 2 36 0 \"C\";;\r\nBOND 1 2;\r\n\r\n" +
                                           Label + Butane},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Import("eingerueckt.tst", c.Text, RowTest);
    EXPECT_TRUE(Drawing() == good);
    ASSERT_EQ(1u, Texts().size());
    EXPECT_EQ("Probe", Texts()[0].Label);
    EXPECT_TRUE(Said().empty());
    New();
    FilesDrop(Frame, {folder_.Write("eingerueckt.tst", c.Text)}, {300, 200});
    EXPECT_EQ(6u, Drawing().Atoms.size());
    EXPECT_EQ(4u, Drawing().Bonds.size());
    EXPECT_EQ(1u, Texts().size());
    EXPECT_TRUE(Said().empty());
  }
}

// A text or a point of a path whose number is not wholly one is left out, with one format error;
// the statements around it come in as they stand, with the character size the damaged text's
// escapes would have changed kept as it was. A shape whose word holds a control character starts
// an open path.
TEST_F(TestDescriptionImportTest, ADamagedTextOrPointIsLeftOutAndTheRestComesIn) {
  Import("text.tst", "TEXT 0 0 \"a\";TEXT 72 0 \"b\";", RowTest);
  const std::vector<DrawnText> two = Texts();
  ASSERT_EQ(2u, two.size());
  Said();
  struct Case {
    const char* Name;
    std::string Middle;
  } texts[] = {
      {"an x holding text", "TEXT x0 0 \"\\s40 m\";"},
      {"a decimal comma", "TEXT 1,5 0 \"\\s40 m\";"},
      {"a control byte between digits", "TEXT 1\x13" "5 0 \"\\s40 m\";"},
      {"a size with a decimal comma", "TEXT 0 0 \"\\s40 x\\s4,5 m\";"},
      {"a size with a control byte", "TEXT 0 0 \"\\s4\x13" "0 m\";"},
      {"a size after a control byte", "TEXT 0 0 \"\\s\x13" "40 m\";"},
      {"a y past the float range", "TEXT 0 1e39 \"\\s40 m\";"},
      {"a misspelt keyword", "TXET 0 0 \"\\s40 m\";"},
      {"a text longer than a statement holds", "TEXT 0 0 \"\\s40 " + std::string(240, 'm') + "\";"},
  };
  for (const Case& c : texts) {
    SCOPED_TRACE(c.Name);
    Import("text.tst", "TEXT 0 0 \"a\";" + c.Middle + "TEXT 72 0 \"b\";", RowTest);
    const std::vector<DrawnText> t = Texts();
    ASSERT_EQ(2u, t.size());
    for (size_t k = 0; k < 2; ++k) {
      EXPECT_EQ(two[k].Label, t[k].Label);
      EXPECT_EQ(two[k].X, t[k].X);
      EXPECT_EQ(two[k].Height, t[k].Height);
    }
    EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
  }
  // The open path's damaged point: the path runs from the point before it to the point after.
  Import("pfad.tst", "SHAPE OPEN;POINT 0 0;POINT 72 0,5;POINT 72 72;", RowTest);
  EXPECT_EQ(1, Live(ObjLine));
  EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
  Import("pfad.tst", "SHAPE CLOSED;POINT 0 0 0 0 10 0;POINT 20 10 30\x01 10 40 10;POINT 50 0 60 0 70 0;TEXT 0 0 \"t\";",
         RowTest);
  EXPECT_EQ(2, Live(ObjBezier));
  EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
  Import("pfad.tst", "SHAPE CLO\x01SED;POINT 0 0 0 0 10 0;POINT 20 10 30 10 40 10;POINT 50 0 60 0 70 0;TEXT 0 0 \"t\";",
         RowTest);
  EXPECT_EQ(2, Live(ObjBezier));
  EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
  // Nothing but a damaged text: nothing comes in, one format error. Beside a text beyond the
  // drawing's reach nothing comes in either, and only that is said.
  Import("text.tst", "TEXT 0 0 \"a\";", RowTest);
  Said();
  Import("nichts.tst", "TEXT 1,5 0 \"m\";", RowTest);
  EXPECT_EQ(1u, Texts().size());
  EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
  Import("weit.tst", "TEXT 0 0 \"m\";TEXT 1,5 0 \"m\";TEXT 9000000 0 \"m\";", RowTest);
  ASSERT_EQ(1u, Texts().size());
  EXPECT_EQ("a", Texts()[0].Label);
  EXPECT_EQ(std::vector<std::string>{"Wert liegt au\xdf" "erhalb zul\xe4ssiger Grenzen: \n (-1000000 <-> 1000000) mm"}, Said());
}

// What the reader took before its fields were read whole it takes still: the short and long forms
// of POINT and BOND, a type word without its numbers, missing numbers, blanks before the ";", a
// number up to the text's quote, escapes whose number the next character follows, control
// characters before a statement and within a text. A line end between a statement's words
// separates them as a blank.
TEST_F(TestDescriptionImportTest, TheStatementsOptionalFieldsReadAsBefore) {
  Import("formen.tst",
         "COMPOUND;\r\nATOM 1 0 0 \"C\";ATOM\r\n2 72\r\n0 \"O\" ;ATOM 3 0 72\"N\";ATOM 4 0;ATOM 5 -7.2e1 +72.0 \"S\";\r\n"
         "BOND 1 2 doublebond;BOND 1 3 triplebond 0 0;BOND 3 4 ;BOND 2 5 insidebond 0 0 0 0 0 0 1;\r\n"
         "BOND 4 5 zigzagbond 0 0 0 0 0 0 0 9 9;\r\n"
         "SHAPE OPEN;POINT 0 0;POINT 72;POINT 72 72 ;SHAPE CLOSED;POINT 0 0 0 0 10 0;POINT 20 10 30;\r\n"
         "TEXT 72 144 \"\\s10x\\o1 a\\o0 \\FN 1 2 SO4-2\";TEXT \"b\";\x0c"
         "TEXT 0 0 \"a\x01" "b\r\nc" + std::string(1, '\0') + "d\";",
         RowTest);
  const float k = 0.3528f;
  const Drawn d = Drawing();
  ASSERT_EQ(5u, d.Atoms.size());
  const float y0 = d.Atoms[0].Y;
  const float places[5][2] = {{0, 0}, {72, 0}, {0, 72}, {0, 0}, {-72, 72}};   // the drawing's y runs downward too
  const char* labels[5] = {"C", "O", "N", "", "S"};
  for (int a = 0; a < 5; ++a) {
    SCOPED_TRACE(a);
    EXPECT_EQ(labels[a], d.Atoms[a].Label);
    EXPECT_NEAR(k * places[a][0], d.Atoms[a].X - d.Atoms[0].X, 1e-3);
    EXPECT_NEAR(k * places[a][1], d.Atoms[a].Y - y0, 1e-3);
  }
  EXPECT_EQ((std::vector<DrawnBond>{{0, 1, 0}, {0, 2, 0}, {2, 3, 0}, {4, 1, 3}, {3, 4, 10}}), d.Bonds);
  EXPECT_EQ(2, Live(ObjLine));
  EXPECT_EQ(2, Live(ObjBezier));   // the curve, and the one that closes the path
  const std::vector<DrawnText> t = Texts();
  ASSERT_EQ(3u, t.size());
  EXPECT_EQ("_aSO_4^-^2", t[0].Label);
  EXPECT_EQ("b", t[1].Label);
  EXPECT_EQ("abcd", t[2].Label);   // no control character is a character of a text
  EXPECT_EQ(t[0].Height, t[1].Height);   // the size of the first carries to the second
  EXPECT_TRUE(Said().empty());
}
