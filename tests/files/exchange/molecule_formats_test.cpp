// The SYBYL MOL, MOL2, Alchemy and HyperChem readers and writers: golden exports of one drawing,
// what each reads back, and tables of the readers' edge cases.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "files/document_state.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/export_driver.h"
#include "files/exchange/import_driver.h"
#include "model/parameter_sets.h"
#include "tests/files/exchange/exchange_fixture.h"
#include "tests/files/temp_folder.h"

namespace {

// Writes the bytes unchanged, so the CR LF line ends of an export survive, and replaces a file
// left by an earlier run.
void FileWrite(const std::string& path, const std::string& text) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD done = 0;
  WriteFile(h, text.data(), (DWORD)text.size(), &done, nullptr);
  CloseHandle(h);
}

// Name selects the writer. Golden names both the expected file among the test data and the copy
// written to the artefacts folder.
struct Format {
  const char* Name;
  const char* Golden;
};
const Format Formats[] = {
    {"SYBYL", "golden_export.sybyl.mol"},
    {"SYBYL2", "golden_export.ml2"},
    {"ALCHEMY", "golden_export.alc"},
    {"HyperChem", "golden_export.hin"},
};

// Holds the drawing and the views of it that the tests compare. Labels and Bonds keep the order of
// the records, for tables that fix it; Points and SortedBonds drop order and position, for
// comparing a drawing with its read-back.
class MoleculeFormatsTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    ImportExportParameters.Charge = 1;
    // The tests expect the unknown symbol "Xx" to come back as it was written, not as carbon.
    ImportExportParameters.Unknown_to_C = 0;
  }
  // Two molecules whose atoms alternate in the drawing, an isolated carbon and a sodium ion;
  // charges and every bond class.
  static void DrawingBuild() {
    // The row at y 40 is the second molecule. Its four atoms are the 2nd, 4th, 6th and 10th
    // created, so a writer that groups by molecule has to renumber atoms and bonds.
    const int c1 = AtomAt(0, 0, ""), n1 = AtomAt(0, 40, "N");
    const int c2 = AtomAt(12, 0, ""), c5 = AtomAt(12, 40, "");
    // The one atom that is given a depth here, so the z column of a golden file isn't the same
    // throughout.
    const int o = AtomAt(24, 0, "O"), xx = AtomAt(24, 40, "Xx", 2.5f);
    const int c3 = AtomAt(0, 12, ""), n3 = AtomAt(0, 24, "N");
    const int np = AtomAt(24, 12, "N^+"), om = AtomAt(36, 40, "O^-");
    AtomAt(48, 0, "");
    AtomAt(48, 24, "Na^+");
    BondOf(c1, c2, BondAromatic);
    BondOf(c2, o, BondDouble);
    BondOf(c1, c3, BondSingle);
    BondOf(c3, n3, BondTriple);
    BondOf(c2, np, BondWedge);
    BondOf(n1, c5, BondAromatic);
    BondOf(c5, xx, BondHashedWedge);
    BondOf(xx, om, BondAsymDouble);
    // Closes a ring of four in the second molecule: N, C, Xx, O and back to N.
    BondOf(n1, om, BondWavy);
  }
  // Gives the labels as stored, so charges show as "O^-" and a carbon drawn without a label as an
  // empty string.
  static std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjAtom) labels.push_back(Label(i));
    return labels;
  }
  // Bonds as "atom1 atom2 type" by the ordinals of their atoms among the atoms.
  static std::vector<std::string> Bonds() {
    // Maps record numbers to atom ordinals, since bonds refer to records and the expected lists
    // count atoms only.
    std::vector<int> ordinal(ObjectBuffer.Count + 1, 0);
    int n = 0;
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjAtom) ordinal[i] = ++n;
    std::vector<std::string> bonds;
    // The two atoms stay in the order the record holds, so "4 3 0" and "3 4 0" are different
    // results. The type is the program's own number: in the tables below, single reads as 0,
    // double as 2, triple as 4 and aromatic as 11.
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjBond)
        bonds.push_back(std::to_string(ordinal[Rec(i).Bond.Atom1]) + " " + std::to_string(ordinal[Rec(i).Bond.Atom2]) +
                        " " + std::to_string(Rec(i).Bond.BondType));
    return bonds;
  }
  // Each atom as "label x y", x and y from the corner of the atoms' box in tenths of a mm;
  // charges taken off the labels unless kept.
  static std::vector<std::string> Points(bool charges) {
    // Starts above any real coordinate, so the first atom sets the corner. Without atoms the
    // values are never used and the list is empty.
    float x0 = 1e30f, y0 = 1e30f;
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjAtom) {
        // An import needn't put the drawing where it was before; measuring from the corner removes
        // any shift.
        x0 = std::min(x0, Rec(i).Atom.OriginX);
        y0 = std::min(y0, Rec(i).Atom.OriginY);
      }
    std::vector<std::string> points;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      if (Rec(i).Type != ObjAtom) continue;
      std::string label = Label(i).empty() ? "C" : Label(i);
      // Removes each mark wherever it occurs, two characters at a time: "N^-^-" becomes "N". With
      // charges true the inner condition fails at once and the label stays as it is.
      for (const char* charge : {"^+", "^-"})
        for (size_t at; !charges && (at = label.find(charge)) != std::string::npos;) label.erase(at, 2);
      char text[64];
      // An atom 12 mm to the right of the corner gives 120. As the corner is the minimum, no
      // difference is negative and a "-0" can't arise.
      snprintf(text, sizeof text, " %.0f %.0f", (Rec(i).Atom.OriginX - x0) * 10, (Rec(i).Atom.OriginY - y0) * 10);
      points.push_back(label + text);
    }
    // Sorting makes the comparison independent of the order in which a writer lists the atoms.
    std::sort(points.begin(), points.end());
    return points;
  }
  // Bonds as "symbol symbol type", sorted.
  static std::vector<std::string> SortedBonds() {
    std::vector<std::string> bonds;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      if (Rec(i).Type != ObjBond) continue;
      // Only the first letter is used: "N^+" gives "N" and "Xx" gives "X". The appended "C"
      // supplies the letter for an empty label, which is a carbon.
      std::string a = (Label(Rec(i).Bond.Atom1) + "C").substr(0, 1), b = (Label(Rec(i).Bond.Atom2) + "C").substr(0, 1);
      // Puts the pair in alphabetical order, so the direction of a bond doesn't count.
      if (b < a) std::swap(a, b);
      int type = Rec(i).Bond.BondType;
      // The same reduction runs on the drawing and on its read-back, so both sides lose the stereo
      // classes and can be compared.
      if (type == BondWedge || type == BondHashedWedge || type == BondWavy) type = BondSingle;
      if (type == BondAsymDouble) type = BondDouble;
      bonds.push_back(a + " " + b + " " + std::to_string(type));
    }
    std::sort(bonds.begin(), bonds.end());
    return bonds;
  }
  // Sets back the object count and the text buffer only; a comment set for the drawing stays.
  static void Clear() {
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
  }
};

}  // namespace

TEST_F(MoleculeFormatsTest, GoldenExports) {
  for (const Format& f : Formats) {
    SCOPED_TRACE(f.Name);
    // DrawingBuild adds to the buffer, so without this the second format would export the drawing
    // twice.
    Clear();
    // Umlauts, a long first line and a second line make the golden files cover how each writer
    // fits a comment into its format.
    CommentBufferSet("Testmolekül mit einem langen Kommentar über 34 Zeichen\r\nzweite Zeile");
    DrawingBuild();
    std::string text;
    ASSERT_EQ(0, ExportText(f.Name, &text));
    // Written before the comparison, so the new output is at hand when the next line fails.
    FileWrite(std::string(QV_ARTEFACTS) + "\\" + f.Golden, text);   // for a person to compare
    EXPECT_EQ(DataRead(f.Golden), text);
  }
}

TEST_F(MoleculeFormatsTest, ExportsReadBackWithTheirAtomsAndBonds) {
  // What each format carries: SYBYL MOL and MOL2 read no charges.
  struct Case {
    const char* format;
    bool charges;
  } cases[] = {{"SYBYL", false}, {"SYBYL2", false}, {"ALCHEMY", true}, {"HyperChem", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Clear();
    DrawingBuild();
    // Must be taken before the export is read back, because Clear discards the drawing it
    // describes.
    const std::vector<std::string> want = Points(c.charges), want_bonds = SortedBonds();
    std::string text;
    ASSERT_EQ(0, ExportText(c.format, &text));
    Clear();
    ASSERT_EQ(0, ImportText(c.format, text));
    // The read-back is always taken with its charges. For the formats that read none the expected
    // labels have theirs removed, so a charge turning up there fails as well.
    EXPECT_EQ(want, Points(true));
    // Wedges, hashes and wavy bonds become single, the asymmetric double double.
    EXPECT_EQ(want_bonds, SortedBonds());
  }
}

namespace {

// One reader case: the text, the result, and when it is 0 the atoms ("label x y" in the
// drawing's mm from the first atom) or just the labels, and the bonds by atom ordinals.
struct ReadCase {
  const char* note;
  std::string text;
  // What ImportText must return. In the tables below 0 is an accepted text, 1 one that ends before
  // the announced atoms or bonds, and 2 one that is refused or holds no molecule.
  int result;
  std::vector<std::string> labels;
  std::vector<std::string> bonds;
};

}  // namespace

class MoleculeReadersTest : public MoleculeFormatsTest {
 protected:
  // Runs a table against one reader. A wrong result ends the whole table, since ASSERT returns
  // from Run; wrong labels or bonds are reported and the next case goes on.
  void Run(const char* format, const std::vector<ReadCase>& cases) {
    for (const ReadCase& c : cases) {
      SCOPED_TRACE(std::string(format) + ": " + c.note);
      Clear();
      ASSERT_EQ(c.result, ImportText(format, c.text));
      if (c.result) {
        // A refused text must leave nothing behind, not even the atoms read before the bad line.
        EXPECT_EQ(0, ObjectBuffer.Count);
        continue;
      }
      EXPECT_EQ(c.labels, Labels());
      EXPECT_EQ(c.bonds, Bonds());
    }
  }
};

TEST_F(MoleculeReadersTest, Mol2) {
  // Ends before the line of counts, so that each case can announce its own numbers of atoms and
  // bonds.
  const std::string head = "@<TRIPOS>MOLECULE\nname\n";
  // A complete molecule that cases put before or after a doubtful one, to show that reading goes
  // on correctly. It gives C, O, N with the bonds "1 2 2" and "2 3 11".
  const std::string three = head + "3 2\nSMALL\n@<TRIPOS>ATOM\n1 C1 0 0 0 C.3\n2 O2 1 0 0 O.2\n3 N3 2 0 0 N.ar\n"
                                   "@<TRIPOS>BOND\n1 1 2 2\n2 2 3 ar\n";
  // Ids count within their molecule: in the first case the second "1 2 2" comes out as "4 5 2".
  // Atoms are stored by id, so lines with the ids 3, 1, 2 still give C, O, N. A bond to an atom
  // that doesn't exist costs only its own molecule, and the text is refused when no other is left.
  // Surplus lines give 2, lines missing at the end give 1.
  Run("SYBYL2",
      {
          {"two molecules follow each other", three + three, 0, {"C", "O", "N", "C", "O", "N"},
           {"1 2 2", "2 3 11", "4 5 2", "5 6 11"}},
          {"sections in any case, trailing blanks, bond AR, other types single",
           "@<tripos>molecule  \nx\n2 1\n@<Tripos>Atom \n1 a 0 0 0 c.AR\n2 b 1 0 0 Xx\n@<TRIPOS>BOND\t\n1 1 2 AR\n"
           "@<TRIPOS>MOLECULE\nx\n2 1\n@<TRIPOS>ATOM\n1 a 0 0 0 C\n2 b 1 0 0 Cl\n@<TRIPOS>BOND\n1 2 1 am\n",
           0, {"C", "Xx", "C", "Cl"}, {"1 2 11", "4 3 0"}},
          {"ids in any order name their atoms", head + "3 2\n@<TRIPOS>ATOM\n3 N 2 0 0 N\n1 C 0 0 0 C\n2 O 1 0 0 O\n"
                                                  "@<TRIPOS>BOND\n1 1 2 1\n2 2 3 3\n",
           0, {"C", "O", "N"}, {"1 2 0", "2 3 4"}},
          {"a molecule without a bond section", head + "1 0\n@<TRIPOS>ATOM\n1 Na 0 0 0 Na\n" + three, 0,
           {"Na", "C", "O", "N"}, {"2 3 2", "3 4 11"}},
          {"no molecule", "# nur ein Kommentar\n@<TRIPOS>ATOM\n1 C 0 0 0 C\n", 2, {}, {}},
          {"no atoms announced: nothing, and no error", head + "0 0\n", 0, {}, {}},
          {"only the atom count: the bonds the section lists",
           head + "3\nSMALL\n@<TRIPOS>ATOM\n1 C1 0 0 0 C.3\n2 O2 1 0 0 O.2\n3 N3 2 0 0 N.ar\n@<TRIPOS>BOND\n1 1 2 2\n"
                  "2 2 3 ar\n\n@<TRIPOS>SUBSTRUCTURE\n" + three,
           0, {"C", "O", "N", "C", "O", "N"}, {"1 2 2", "2 3 11", "4 5 2", "5 6 11"}},
          {"only the atom count, and the source ends", head + "3\n", 1, {}, {}},
          {"no atoms counted over an atom section that lists them",
           head + "0 0\n@<TRIPOS>ATOM\n1 C1 0 0 0 C.3\n", 2, {}, {}},
          {"more atom lines than counted", head + "1 0\n@<TRIPOS>ATOM\n1 C1 0 0 0 C.3\n2 C2 1 0 0 C.3\n", 2, {}, {}},
          {"more bond lines than counted",
           head + "3 1\n@<TRIPOS>ATOM\n1 C1 0 0 0 C.3\n2 C2 1 0 0 C.3\n3 C3 2 0 0 C.3\n@<TRIPOS>BOND\n1 1 2 1\n2 2 3 1\n",
           2, {}, {}},
          {"a type that is a number", head + "1 0\n@<TRIPOS>ATOM\n1 C1 1.5 0.0 0.0000 0.0000 C.3\n", 2, {}, {}},
          {"no type", head + "1 0\n@<TRIPOS>ATOM\n1 C1 1.5 0.0 0.0\n", 2, {}, {}},
          {"a repeated id", head + "2 0\n@<TRIPOS>ATOM\n1 C 0 0 0 C\n1 C 1 0 0 C\n", 2, {}, {}},
          {"an id beyond the molecule", head + "2 0\n@<TRIPOS>ATOM\n1 C 0 0 0 C\n3 C 1 0 0 C\n", 2, {}, {}},
          {"a huge id", head + "2 0\n@<TRIPOS>ATOM\n1 C 0 0 0 C\n99999999 C 1 0 0 C\n", 2, {}, {}},
          {"a molecule with a bond beyond it is left out", three + head + "1 1\n@<TRIPOS>ATOM\n1 C 0 0 0 C\n@<TRIPOS>BOND\n1 1 2 1\n",
           0, {"C", "O", "N"}, {"1 2 2", "2 3 11"}},
          {"a bond beyond the only molecule", head + "1 1\n@<TRIPOS>ATOM\n1 C 0 0 0 C\n@<TRIPOS>BOND\n1 1 2 1\n", 2, {},
           {}},
          {"the source ends in the atoms", head + "3 0\n@<TRIPOS>ATOM\n1 C 0 0 0 C\n", 1, {}, {}},
          {"the source ends in the bonds", head + "1 2\n@<TRIPOS>ATOM\n1 C 0 0 0 C\n@<TRIPOS>BOND\n", 1, {}, {}},
      });
}

TEST_F(MoleculeReadersTest, HyperChem) {
  // After the type come charge, x, y, z, the number of neighbours and then an id and a bond letter
  // for each. The charge of -0.5 is already enough for "O^-".
  const std::string pair = "mol 1\natom 1 - C ** - 0 0 0 0 1 2 s\natom 2 - O ** - -0.5 1 0 0 1 1 s\nendmol 1\n";
  // A bond is taken from the list of its lower-numbered atom. Listed at both ends it is made once,
  // and in the second case the "t" that only atom 3 lists gives no bond. The view with the range
  // 15 drops the atom at z 20 and keeps the one at -14; without a view even z 500 stays. A symbol
  // is cut to five characters.
  Run("HyperChem",
      {
          {"neighbours listed twice give one bond; charges", pair + pair, 0, {"C", "O^-", "C", "O^-"},
           {"1 2 0", "3 4 0"}},
          {"listed at the lower number only, or at the higher only",
           "mol 1\natom 1 - C ** - 0 0 0 0 1 2 d\natom 2 - C ** - 0 1 0 0 0\natom 3 - N ** - 0 2 0 0 1 2 t\n", 0,
           {"C", "C", "N"}, {"1 2 2"}},
          {"ids in any order", "mol 1\natom 2 - O ** - 0 1 0 0 1 1 a\natom 1 - C ** - 0 0 0 0 1 2 a\n", 0, {"C", "O"},
           {"1 2 11"}},
          {"without a view every z is kept", "mol 1\natom 1 - C ** - 0 0 0 500 0\n", 0, {"C"}, {}},
          {"the view's range drops atoms",
           "view 40 0.2164502 40 15 1 0 0 0 1 0 0 0 1 0 0 -40\nmol 1\natom 1 - C ** - 0 0 0 20 0\n"
           "atom 2 - N ** - 0 0 0 -14 0\n",
           0, {"N"}, {}},
          {"a long symbol is cut", "mol 1\natom 1 - Carbonium ** - 0 0 0 0 0\n", 0, {"Carbo"}, {}},
          {"no atom", ";nur Kommentar\nview 40 0.2 40 15 1 0 0 0 1 0 0 0 1 0 0 -40\n", 2, {}, {}},
          {"a repeated id", "mol 1\natom 1 - C ** - 0 0 0 0 0\natom 1 - C ** - 0 0 0 0 0\n", 2, {}, {}},
          {"a gap in the ids", "mol 1\natom 1 - C ** - 0 0 0 0 0\natom 3 - C ** - 0 0 0 0 0\n", 2, {}, {}},
          {"a huge id", "mol 1\natom 99999999 - C ** - 0 0 0 0 0\n", 2, {}, {}},
          {"a neighbour outside the molecule leaves it out",
           "mol 1\natom 1 - C ** - 0 0 0 0 1 2 s\nmol 2\natom 1 - N ** - 0 0 0 0 0\n", 0, {"N"}, {}},
          {"a neighbour outside the only molecule", "mol 1\natom 1 - C ** - 0 0 0 0 1 2 s\n", 2, {}, {}},
      });
}

TEST_F(MoleculeReadersTest, HyperChemViewTurnsTheMoleculeBeforeOrAfterTheAtoms) {
  const std::string atoms = "mol 1\natom 1 - C ** - 0 0 0 0 1 2 s\natom 2 - N ** - 0 1 0 0 1 1 s\n";
  // The nine numbers after 15 are the rotation, row by row: a quarter turn about z, which leaves
  // the depth alone.
  const std::string view = "view 40 0.2164502 40 15 0 1 0 -1 0 0 0 0 1 0 0 -40\n";
  // The view applies to the whole file, so it must have the same effect when it follows the atoms.
  for (const std::string& text : {view + atoms, atoms + view}) {
    Clear();
    ASSERT_EQ(0, ImportText("HyperChem", text));
    // (1, 0) turned by a quarter about z is (0, 1): the nitrogen now lies above the carbon.
    ASSERT_EQ(3, ObjectBuffer.Count);
    EXPECT_NEAR(Rec(2).Atom.OriginX, Rec(1).Atom.OriginX, 0.01);
    // Drawing coordinates grow downwards, so "above" is a negative difference. The length of one
    // Angstrom comes out as Ang_to_mm.
    EXPECT_NEAR(Rec(2).Atom.OriginY - Rec(1).Atom.OriginY, -ImportExportParameters.Ang_to_mm, 0.01);
  }
}

TEST_F(MoleculeReadersTest, Alchemy) {
  // Announces three atoms and two bonds; the cases that use it supply fewer lines when they test
  // an early end.
  const std::string head = "    3 ATOMS,     2 BONDS,     0 CHARGES\n";
  // The type is reduced to a symbol: "car" gives C, "NPL3" gives N, and the unknown "Oxygen99" is
  // cut to "Oxyge". The last column is the charge, so -2 gives "N^-^-", and a line without it is
  // accepted as uncharged. Bond words are read in any case; AMIDE and the unknown QUAD become
  // single.
  Run("ALCHEMY",
      {
          {"charges, lower case, long types, AMIDE",
           head + "    1 car      0.0000   0.0000   0.0000     0.0000     1.0000\n"
                  "    2 NPL3     1.0000   0.0000   0.0000     0.0000    -2.0000\n"
                  "    3 Oxygen99 2.0000   0.0000   0.0000\n"
                  "    1     1     2  AMIDE\n    2     2     3  double\n",
           0, {"C^+", "N^-^-", "Oxyge"}, {"1 2 0", "2 3 2"}},
          {"bond words", "    4 ATOMS,     3 BONDS\n    1 C3 0 0 0 0 0\n    2 C3 1 0 0 0 0\n    3 C3 2 0 0 0 0\n"
                         "    4 C3 3 0 0 0 0\n    1     1     2  TRIPLE\n    2     2     3  Aromatic\n    3     4     3  QUAD\n",
           0, {"C", "C", "C", "C"}, {"1 2 4", "2 3 11", "4 3 0"}},
          {"one count", "    3 ATOMS\n", 2, {}, {}},
          {"no atoms", "    0 ATOMS,     0 BONDS\n", 2, {}, {}},
          {"a bond beyond the atoms", "    1 ATOMS,     1 BONDS\n    1 C3 0 0 0 0 0\n    1     1     2  SINGLE\n", 2,
           {}, {}},
          {"the source ends in the atoms", head + "    1 C3 0 0 0 0 0\n", 1, {}, {}},
          {"the source ends in the bonds", head + "    1 C3 0 0 0 0 0\n    2 C3 0 0 0 0 0\n    3 C3 0 0 0 0 0\n", 1,
           {}, {}},
      });
}

TEST_F(MoleculeReadersTest, SybylMol) {
  // A code in the table needs no symbol: code 1 gives C on its own. The codes 77 and -1 take "Fe"
  // and "Xx", which follow z without a blank. Bond types 1, 2, 3 and 5 become 0, 2, 4 and 11,
  // while 4 and the unknown 11 become single, 0.
  Run("SYBYL",
      {
          {"bond types 4 and 5; a code the table lacks takes the symbol after z",
           "   3 MOL          comment                           0\n"
           "   1  77   0.0000   0.0000   0.0000Fe\n   2   3   1.0000   0.0000   0.0000C\n"
           "   3  -1   2.0000   0.0000   0.0000Xx\n   2 MOL\n   1   1   2            4\n   2   2   3            5\n"
           "   0 MOL\n",
           0, {"Fe", "C", "Xx"}, {"1 2 0", "2 3 11"}},
          {"bond types 1 to 3 and others",
           "   5\n   1   1   0.0000   0.0000   0.0000\n   2   1   1.0000   0.0000   0.0000\n"
           "   3   1   2.0000   0.0000   0.0000\n   4   1   3.0000   0.0000   0.0000\n   5   1   4.0000   0.0000   0.0000\n"
           "   4\n   1   1   2            1\n   2   2   3            2\n   3   3   4            3\n   4   4   5           11\n",
           0, {"C", "C", "C", "C", "C"}, {"1 2 0", "2 3 2", "3 4 4", "4 5 0"}},
          {"type code 0", "   1\n   1   0   0.0000   0.0000   0.0000C\n   0\n", 2, {}, {}},
          {"two coordinates", "   1\n   1   1   0.0000   0.0000\n   0\n", 2, {}, {}},
          {"no atom count", "MOL\n", 2, {}, {}},
          {"no bond count", "   1\n   1   1   0.0000   0.0000   0.0000C\nMOL\n", 2, {}, {}},
          {"a bond beyond the atoms", "   1\n   1   1   0.0000   0.0000   0.0000C\n   1\n   1   1   2            1\n",
           2, {}, {}},
          {"the source ends in the atoms", "   2\n   1   1   0.0000   0.0000   0.0000C\n", 1, {}, {}},
          {"the source ends in the bonds", "   1\n   1   1   0.0000   0.0000   0.0000C\n   1\n", 1, {}, {}},
      });
}

TEST_F(MoleculeFormatsTest, HyperChemViewCoversDeepAtomsAndLongLinesAreWhole) {
  // All within 15 Angstrom: the fixed view. Deeper: a view that keeps every atom.
  const float mm = ImportExportParameters.Ang_to_mm;
  // Depths are stored in mm, so the Angstrom value is multiplied; 14.9 lies just inside the fixed
  // range of 15.
  AtomAt(0, 0, "C", 14.9f * mm);
  std::string text;
  ASSERT_EQ(0, ExportText("HyperChem", &text));
  // Position 0 means that the view is the very first line of the file.
  EXPECT_EQ(0u, text.find("view 40 0.2164502 40 15 1 0 0 0 1 0 0 0 1 0 0 -40\r\n"));
  Clear();
  const int centre = AtomAt(0, 0, "C", -20.2f * mm);
  // Each nitrogen is created before its bond, so atoms and bonds alternate in the buffer. The file
  // must number atoms only, which makes the last neighbour 61.
  for (int k = 0; k < 60; ++k) BondOf(centre, AtomAt(12.0f * (k + 1), 20, "N", 30.5f * mm), BondSingle);
  ASSERT_EQ(0, ExportText("HyperChem", &text));
  EXPECT_EQ(0u, text.find("view 40 0.2164502 40 32 1 0 0 0 1 0 0 0 1 0 0 -40\r\n"));
  const size_t line = text.find("atom 1 ");
  ASSERT_NE(std::string::npos, line);
  const std::string first = text.substr(line, text.find("\r\n", line) - line);
  // Makes sure the line is long enough to matter before its end is checked.
  EXPECT_GT(first.size(), 256u);
  EXPECT_EQ(" 61 s ", first.substr(first.size() - 6));
  Clear();
  ASSERT_EQ(0, ImportText("HyperChem", text));
  // The reader drops atoms outside the view's range, so all 61 coming back shows that the range of
  // 32 takes in both -20.2 and 30.5.
  EXPECT_EQ(61, (int)Labels().size());
}

TEST_F(MoleculeFormatsTest, HyperChemNeighbourListsLongerThanALineBuildAreWhole) {
  // 150 neighbours of every bond class: some 900 characters in one atom line, in bond order.
  const int centre = AtomAt(0, 0, "C");
  const int types[] = {BondSingle, BondDouble, BondTriple, BondAromatic, BondWedge};
  // Runs parallel to types: the letter at an index is what the bond class there must be written
  // as. The wedge shares the "s" of the single bond.
  const char letters[] = {'s', 'd', 't', 'a', 's'};
  std::string neighbours;
  for (int k = 0; k < 150; ++k) {
    BondOf(centre, AtomAt(12.0f * (k + 1), 20, "N"), types[k % 5]);
    // The centre is atom 1, so the neighbour made in round k is atom k + 2. The list starts "2 s 3
    // d 4 t 5 a 6 s 7 s".
    neighbours += std::to_string(k + 2) + " " + letters[k % 5] + " ";
  }
  std::string text;
  ASSERT_EQ(0, ExportText("HyperChem", &text));
  const size_t line = text.find("atom 1 ");
  ASSERT_NE(std::string::npos, line);
  const std::string first = text.substr(line, text.find("\r\n", line) - line);
  // The number of neighbours stands directly before the list, so a wrong count fails along with a
  // cut or reordered list.
  const std::string tail = " 150 " + neighbours;
  // Needed before the subtraction below, which would wrap around for a shorter line and make
  // substr throw.
  ASSERT_GT(first.size(), tail.size());
  EXPECT_EQ(tail, first.substr(first.size() - tail.size()));
  EXPECT_EQ(0u, first.find("atom 1 - C ** - 0.000000 "));
  // Each neighbour lists the centre once.
  EXPECT_NE(std::string::npos, text.find("atom 151 - N ** - 0.000000 "));
  // Atom 151 is the last one, made in round 149 with a wedge (149 % 5 is 4). Its list is one
  // neighbour, atom 1, "s", and then the molecule ends.
  EXPECT_NE(std::string::npos, text.find(" 1 1 s \r\nendmol 1\r\n"));
}

TEST_F(MoleculeFormatsTest, WithoutACommentNoCommentLines) {
  AtomAt(0, 0, "C");
  struct Case {
    const char* format;
    const char* begins;
  } cases[] = {{"SYBYL2", "@<TRIPOS>MOLECULE\r\n"},
               {"HyperChem", "view "},
               {"SYBYL", "   1 MOL                                            0\r\n"},
               {"ALCHEMY", "    1 ATOMS,     0 BONDS,     0 CHARGES, \r\n"}};
  // The formats share the one drawing and no comment is set, so each file has to begin directly
  // with its own header.
  for (const Case& c : cases) {
    std::string text;
    ASSERT_EQ(0, ExportText(c.format, &text));
    EXPECT_EQ(0u, text.find(c.begins)) << c.format << "\n" << text;
  }
}

TEST_F(MoleculeFormatsTest, SybylMolRefusesMoreAtomsThanItsFieldsHold) {
  ObjectBuffer.Count = 0;
  // The number columns of this format are four characters wide, as in "   1"; 10000 is the first
  // count that needs five.
  for (int k = 0; k < 10000; ++k) AtomAt((float)(k % 100), (float)(k / 100), "C");
  std::string text;
  EXPECT_EQ(-2, ExportText("SYBYL", &text));
  // The refusal comes with one message box and leaves no partial text.
  EXPECT_TRUE(text.empty());
  ASSERT_EQ(1u, BoxTexts().size());
  // Takes the last atom off, which gives the largest number that four digits hold. The drawing has
  // no bonds, so after the import the object count is also the number of atoms.
  ObjectBuffer.Count = 9999;
  ASSERT_EQ(0, ExportText("SYBYL", &text));
  Clear();
  ASSERT_EQ(0, ImportText("SYBYL", text));
  EXPECT_EQ(9999, ObjectBuffer.Count);
}
