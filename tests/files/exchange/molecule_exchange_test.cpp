// The import filter, the build of atoms and bonds from the tables and the collection of the
// drawing's atoms and bonds into them.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "files/document_state.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/export_driver.h"
#include "files/exchange/import_driver.h"
#include "files/exchange/molecule_exchange.h"
#include "model/parameter_sets.h"
#include "tests/files/exchange/exchange_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

// Works on the exchange tables directly, without a file or a drawing. Rows count from 1 and row 0
// is not used. A test appends atoms and bonds, sets ExchangeParameters, runs the filter or the
// build, and reads the result back from the tables or from the object buffer.
class TablesTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    ASSERT_TRUE(PImportAtomsAlloc(0) && PImportBondsAlloc(0));
    ExchangeState.AtomCount = ExchangeState.BondCount = ExchangeState.ObjectCount = 0;
    // The range spans every finite float, so no atom falls to its z unless a test narrows it.
    ExchangeState.ZKeepMin = -3.4028235e38f;
    ExchangeState.ZKeepMax = 3.4028235e38f;
    // This is a copy. A test that changes ImportExportParameters afterwards must copy it again, as
    // PointOptionsOfTheBuild does; the others set ExchangeParameters itself.
    ExchangeParameters = ImportExportParameters;
    ExchangeRefs = {&FontParameters, &BondParameters, &GraphicParameters};
  }
  // Undoes SetUp in reverse: the tables first, the base fixture last.
  void TearDown() override {
    PImportAtomsAlloc(-1);
    PImportBondsAlloc(-1);
    ExchangeTest::TearDown();
  }
  // Appends one row and returns its number, which is what Bond takes as an end. Charge, isotope
  // and radical start at zero; a test sets them through AtomTable afterwards.
  static int Atom(const char* symbol, float x = 0, float y = 0, float z = 0) {
    const int i = ExchangeState.AtomCount + 1;
    // The row is reached through the pointer this call returns, so no pointer from an earlier
    // append is relied on.
    ImportAtom& a = PImportAtomsAlloc(i)[i];
    // Tests set the count back to 0 and append again, so a row may hold old values. Clearing it
    // keeps an earlier charge or z out of the new atom.
    a = ImportAtom{};
    strcpy(a.Symbol, symbol);
    a.X = x, a.Y = y, a.Z = z;
    ExchangeState.AtomCount = i;
    return i;
  }
  // The ends are atom rows. In a call such as Bond(c, Atom("H")) the argument appends the hydrogen
  // first, so its row exists before the bond names it.
  static int Bond(int a1, int a2, int type = ExchangeSingle) {
    const int j = ExchangeState.BondCount + 1;
    ImportBond& b = PImportBondsAlloc(j)[j];
    b = ImportBond{(uint16_t)a1, (uint16_t)a2, type, 0};
    ExchangeState.BondCount = j;
    return j;
  }
  // Lists the kept rows in table order, so a comparison checks the order of the survivors as well
  // as which they are.
  static std::vector<std::string> Symbols() {
    std::vector<std::string> s;
    for (int i = 1; i <= ExchangeState.AtomCount; ++i) s.push_back(ExchangeState.AtomTable[i].Symbol);
    return s;
  }
  // The ends come back in stored order: a bond entered as hydrogen to oxygen reads {3, 2}, not {2,
  // 3}.
  static std::vector<std::pair<int, int>> Bonds() {
    std::vector<std::pair<int, int>> b;
    for (int j = 1; j <= ExchangeState.BondCount; ++j)
      b.push_back({ExchangeState.BondTable[j].Atom1, ExchangeState.BondTable[j].Atom2});
    return b;
  }
};

using Pairs = std::vector<std::pair<int, int>>;
using Texts = std::vector<std::string>;

}  // namespace

TEST_F(TablesTest, TheFilterDropsHydrogensAsTheOptionsSay) {
  // Methanol with its hydrogens, a lone H, an H-H pair, a D and an h.
  const int c = Atom("C"), o = Atom("O");
  Bond(c, o);
  for (int k = 0; k < 3; ++k) Bond(c, Atom("H"));
  // The hydrogen is the first end here and the second end in the bonds to carbon, so the filter
  // has to look at both ends.
  Bond(Atom("H"), o);
  Atom("H");
  const int h1 = Atom("H"), h2 = Atom("H");
  Bond(h1, h2);
  Bond(c, Atom("D"));
  Bond(c, Atom("h"));
  // Only hydrogens on carbon go. Rows 3 to 5 drop out, so the oxygen's hydrogen moves from row 6
  // to 3, the lone H from 7 to 4 and the pair from 8 and 9 to 5 and 6. D and h hang on the same
  // carbon and stay, as neither is spelled H.
  ExchangeParameters.H_C = 0;
  ExchangeParameters.H_Hetero = 1;
  ImportAtomsFilter();
  EXPECT_EQ((Texts{"C", "O", "H", "H", "H", "H", "D", "h"}), Symbols());
  EXPECT_EQ((Pairs{{1, 2}, {3, 2}, {5, 6}, {1, 7}, {1, 8}}), Bonds());
  // After the filter each atom's Number is its new row.
  for (int i = 1; i <= ExchangeState.AtomCount; ++i) EXPECT_EQ(i, ExchangeState.AtomTable[i].Number);
  // The second pass runs on the tables the first one left. It takes the hydrogen on oxygen, while
  // the lone H and the H-H pair remain with both options off, having no heavier neighbour.
  ExchangeParameters.H_Hetero = 0;
  ImportAtomsFilter();
  EXPECT_EQ((Texts{"C", "O", "H", "H", "H", "D", "h"}), Symbols());
  EXPECT_EQ((Pairs{{1, 2}, {4, 5}, {1, 6}, {1, 7}}), Bonds());
}

// The molecules' first rows follow their atoms: a molecule that loses its first atoms begins at
// its next kept one, one that loses every atom begins where the next begins.
TEST_F(TablesTest, TheFilterMovesTheMoleculesFirstRowsWithTheirAtoms) {
  const int c1 = Atom("C");
  Bond(c1, Atom("H"));                 // rows 1, 2
  const int h = Atom("H"), c2 = Atom("C");
  Bond(h, c2);                         // rows 3, 4: the second molecule begins with its hydrogen
  // C++ leaves open which argument is evaluated first, so either atom may get row 5. The expected
  // result holds both ways: one carbon remains, and the molecule begins with it.
  Bond(Atom("C"), Atom("H"));          // rows 5, 6
  const int h3 = Atom("H"), c3 = Atom("C");   // rows 7, 8
  Bond(c3, h3);
  ExchangeParameters.H_C = 0;
  ExchangeParameters.H_Hetero = 1;
  // The last entry is one past the last atom, 8 + 1, and closes the fourth molecule. Rows 1, 4, 5
  // and 8 are kept and become 1 to 4, so start 3 moves to the kept row 4 and ends as 2, start 7
  // ends as 4, and the closing 9 becomes 5.
  int first[] = {1, 3, 5, 7, 9};
  ImportAtomsFilter(first, 5);
  EXPECT_EQ((Texts{"C", "C", "C", "C"}), Symbols());
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), std::vector<int>(first, first + 5));
  // Every atom of a molecule dropped: it begins where the next does.
  ExchangeState.AtomCount = ExchangeState.BondCount = 0;
  Atom("C");
  const int lone = Atom("H"), carbon = Atom("C");
  Bond(lone, carbon);
  // H_C is still 0 from the first half. The hydrogen itself lies at z 0, inside this range, but it
  // is bonded to a carbon.
  ExchangeState.ZKeepMin = -1;
  ExchangeState.ZKeepMax = 1;
  ExchangeState.AtomTable[carbon].Z = 5;   // outside the kept range, and its hydrogen with it
  // Two molecules, row 1 and rows 2 to 3, with 4 as the closing entry. Only row 1 survives, so the
  // second start and the end both become 2 and the second molecule is an empty span.
  int two[] = {1, 2, 4};
  ImportAtomsFilter(two, 3);
  EXPECT_EQ((Texts{"C"}), Symbols());
  EXPECT_EQ((std::vector<int>{1, 2, 2}), std::vector<int>(two, two + 3));
}

TEST_F(TablesTest, TheFilterKeepsTheZRangeAndDropsWhatIsNotFinite) {
  ExchangeState.ZKeepMin = -15;
  ExchangeState.ZKeepMax = 15;
  // The limits are inclusive: z 15 stays and 15.5 goes. The nitrogen has a z within the range and
  // falls to its x, which is not a number.
  const int a = Atom("C", 0, 0, 15), b = Atom("C", 0, 0, 15.5f), c = Atom("N", NAN), d = Atom("O", 1, 1, 0);
  // Charges are checked like coordinates; this atom's position is finite and inside the range.
  ExchangeState.AtomTable[d].ChargeValue = INFINITY;
  const int e = Atom("S");
  // Each of these bonds but a to e has a dropped end and goes with it. The sulphur, row 5, becomes
  // row 2, so the remaining bond reads {1, 2}.
  Bond(a, b);
  Bond(a, c);
  Bond(a, e);
  Bond(d, e);
  ImportAtomsFilter();
  EXPECT_EQ((Texts{"C", "S"}), Symbols());
  EXPECT_EQ((Pairs{{1, 2}}), Bonds());
  // Nothing marked, nothing counted: the tables stay.
  ExchangeState.AtomCount = ExchangeState.BondCount = 0;
  ImportAtomsFilter();
  EXPECT_EQ(0, ExchangeState.AtomCount);
}

// Each isotope digit gets its own ^ and the first letter of the symbol then stands between two &,
// so chlorine 37 gives ^3^7&C&l. A charge is written as one ^ and sign per unit, rounded to whole
// units: 0.4 gives nothing and 0.5 one plus. Radical 1 is a colon, 2 is ^^ and 3 is ^^^^.
TEST_F(TablesTest, LabelsOfTheBuild) {
  struct Case {
    const char* symbol;
    int isotope;
    float charge;
    int radical;
    bool charge_on;
    const char* label;
  } cases[] = {
      {"C", 13, 0, 0, true, "^1^3&C&"}, {"Cl", 37, 0, 0, true, "^3^7&C&l"}, {"O", 0, -2, 0, true, "O^-^-"},
      {"O", 0, -2, 0, false, "O"},      {"O", 0, 0.4f, 0, true, "O"},       {"O", 0, 0.5f, 0, true, "O^+"},
      {"C", 0, 0, 2, true, "C^^"},      {"C", 0, 0, 1, true, "C:"},          {"C", 0, 0, 3, true, "C^^^^"},
      {"N", 0, 1, 0, true, "N^+"},      {"I", 131, 0, 0, true, "^1^3^1&I&"},
  };
  char label[256];
  for (const Case& c : cases) {
    const int i = Atom(c.symbol);
    ExchangeState.AtomTable[i].Isotope = (int16_t)c.isotope;
    ExchangeState.AtomTable[i].ChargeValue = c.charge;
    ExchangeState.AtomTable[i].Radical = (int8_t)c.radical;
    AtomLabelBuild(i, c.charge_on, label, sizeof label);
    EXPECT_STREQ(c.label, label) << c.symbol << " " << c.charge;
  }
  // A charge beyond all reason is capped and fits.
  const int big = Atom("N");
  // As every unit of charge costs two characters, writing this one out in full would run far past
  // the 256 of the buffer.
  ExchangeState.AtomTable[big].ChargeValue = 1e30f;
  AtomLabelBuild(big, true, label, sizeof label);
  EXPECT_LT(strlen(label), 100u);
}

TEST_F(TablesTest, PointOptionsOfTheBuild) {
  // Set in the global parameters and then copied, so that both hold the same options when the
  // build runs.
  ImportExportParameters.Charge = 1;
  ImportExportParameters.C_to_Point = 1;
  ImportExportParameters.He_to_Point = 1;
  ExchangeParameters = ImportExportParameters;
  const int c = Atom("C", 0, 0), o = Atom("O", 1, 0), n = Atom("N", 2, 0), c13 = Atom("C", 3, 0);
  Atom("C", 9, 9);   // isolated: keeps its label
  // A charge keeps the label of a bonded atom, here N^+. The isotope set on the next line does
  // not: the carbon 13 still becomes a bare point.
  ExchangeState.AtomTable[n].ChargeValue = 1;
  ExchangeState.AtomTable[c13].Isotope = 13;
  Bond(c, o);
  Bond(o, n, ExchangeDouble);
  Bond(n, c13, 5);   // an unknown code becomes single
  ASSERT_EQ(0, ImportMoleculeBuild());
  // Five atoms and three bonds. The atoms come first and keep their table order, so records 1 to 5
  // are the atoms and 6 to 8 the bonds.
  ASSERT_EQ(8, ObjectBuffer.Count);
  EXPECT_EQ((Texts{"", "", "N^+", "", "C"}), (Texts{Label(1), Label(2), Label(3), Label(4), Label(5)}));
  EXPECT_EQ(BondSingle, Rec(6).Bond.BondType);
  EXPECT_EQ(BondDouble, Rec(7).Bond.BondType);
  EXPECT_EQ(BondSingle, Rec(8).Bond.BondType);
  EXPECT_EQ(8, ExchangeState.ObjectCount);
  // Positions in millimetres, y mirrored against the canvas.
  EXPECT_FLOAT_EQ(12, Rec(2).Atom.OriginX);
  EXPECT_FLOAT_EQ(DrawY(0), Rec(2).Atom.OriginY);
}

// The build has to turn ring bonds around where needed, so that the aromatic ones follow one
// another in a single direction whatever direction the table gave them.
TEST_F(TablesTest, BondOptionsAndAnAromaticRingAsOneClockwiseCycle) {
  ExchangeParameters.d_to_s = 1;
  ExchangeParameters.Ang_to_mm = 0;   // taken as 12
  std::vector<int> ring;
  // Six corners at steps of 60 degrees, 1.0471976 radians, counterclockwise with y upward. Corner
  // k gets row k + 1.
  for (int k = 0; k < 6; ++k) ring.push_back(Atom("C", std::cos(k * 1.0471976f), std::sin(k * 1.0471976f)));
  // Bonds given in a jumble of directions.
  Bond(ring[1], ring[0], ExchangeAromatic);
  Bond(ring[1], ring[2], ExchangeAromatic);
  Bond(ring[3], ring[2], ExchangeAromatic);
  Bond(ring[3], ring[4], ExchangeAromatic);
  Bond(ring[5], ring[4], ExchangeAromatic);
  Bond(ring[0], ring[5], ExchangeAromatic);
  const int o = Atom("O", 2, 0);
  Bond(ring[0], o, ExchangeDouble);
  Bond(ring[3], Atom("N", -2, 0), ExchangeWedge);
  ASSERT_EQ(0, ImportMoleculeBuild());
  // Clockwise with y upward means decreasing angle: each bond runs from atom k to atom k - 1.
  const int first_bond = 9;
  std::vector<std::pair<int, int>> cycle;
  for (int j = 0; j < 6; ++j) cycle.push_back({Rec(first_bond + j).Bond.Atom1, Rec(first_bond + j).Bond.Atom2});
  for (auto& e : cycle) {
    const int from = e.first - 1, to = e.second - 1;
    // Corners count from 0 here, so stepping back by one is adding 5 modulo 6. From corner 0 this
    // gives 5, a bond from record 1 to record 6.
    EXPECT_EQ((from + 5) % 6, to) << e.first << "->" << e.second;
    EXPECT_EQ(BondAromatic, Rec(first_bond).Bond.BondType);
  }
  EXPECT_EQ(BondSingle, Rec(first_bond + 6).Bond.BondType);   // the double bond, d_to_s set
  EXPECT_EQ(BondWedge, Rec(first_bond + 7).Bond.BondType);
  // The oxygen lies at x 2, and 2 times the assumed 12 is 24.
  EXPECT_FLOAT_EQ(24, Rec(o).Atom.OriginX);
}

TEST_F(TablesTest, AnAbortStopsBeforeAnyBondAndAFullBufferBuildsNothing) {
  // A chain of 150 atoms: from the second on, each is bonded to the row before it, since atom is k
  // + 1.
  for (int k = 0; k < 150; ++k) {
    const int atom = Atom("C", (float)k);
    if (k) Bond(atom, k);
  }
  // The key is held down before the build starts, and it is released again before the second build
  // so that this one can only end for lack of room.
  UiFakeKey('S', true);
  ExchangeAbortCheckNext();
  EXPECT_EQ(ExchangeAborted, ImportMoleculeBuild());
  UiFakeKey('S', false);
  // The build may have placed some atoms before it stopped. That is allowed; a bond among them is
  // not.
  for (int i = 1; i <= ObjectBuffer.Count; ++i) EXPECT_EQ(ObjAtom, Rec(i).Type);
  // Ten free records cannot take 150 atoms and their 149 bonds. The count must come back
  // unchanged, so the build may not fill the room that is left.
  ObjectBuffer.Count = ObjBufMaxRequest - 10;
  ExchangeState.AtomCount = 150;
  EXPECT_EQ(ExchangeFull, ImportMoleculeBuild());
  EXPECT_EQ(ObjBufMaxRequest - 10, ObjectBuffer.Count);
  // The raised count covers records that were never written, so it is taken back before the
  // fixture is torn down.
  ObjectBuffer.Count = 0;
}

// The reverse of the label build, for labels typed by hand as well. The first element other than
// hydrogen names the atom, so H_2N gives N, while H alone stays H and HgCl_2 is read as Hg.
// Subscripts do not count. Only superscripts carry a charge: Fe^2+Cl_3 has a plain plus and gives
// 0, Fe^+2Cl_3 a plain 2 and gives 1.
TEST_F(TablesTest, LabelReading) {
  struct Case {
    const char* label;
    // With 1, an empty label or one that names no element is read as carbon; with 0, R stays R.
    int unknown_to_c;
    const char* symbol;
    float charge;
    // When two radical marks follow each other the first decides: C:^^ gives 1. In C^^^2^+ the
    // first two carets are the radical and the rest is a charge of 2.
    int radical, isotope;
  } cases[] = {
      {"CH_3", 1, "C", 0, 0, 0},      {"H_2N", 1, "N", 0, 0, 0},       {"NH_4^+", 1, "N", 1, 0, 0},
      {"O^-^-", 1, "O", -2, 0, 0},    {"^1^3&C&", 1, "C", 0, 0, 13},   {"^3^7&C&l", 1, "Cl", 0, 0, 37},
      {"C^^", 1, "C", 0, 2, 0},       {"", 1, "C", 0, 0, 0},           {"R", 1, "C", 0, 0, 0},
      {"R", 0, "R", 0, 0, 0},         {"He", 1, "He", 0, 0, 0},        {"HgCl_2", 1, "Hg", 0, 0, 0},
      {"Ho^+^+^+", 1, "Ho", 3, 0, 0}, {"H", 1, "H", 0, 0, 0},          {"^1^3^1&I&", 1, "I", 0, 0, 131},
      {"C:^^", 1, "C", 0, 1, 0},      {"@Na@^+", 1, "Na", 1, 0, 0},    {"OH", 1, "O", 0, 0, 0},
      // A superscript number after the symbol is the magnitude of the charge beside it, or nothing.
      {"SO_4^2^-", 1, "S", -2, 0, 0}, {"Fe^3^+", 1, "Fe", 3, 0, 0},    {"Ca^+^2", 1, "Ca", 2, 0, 0},
      {"S^-", 1, "S", -1, 0, 0},      {"PO_4^1^0^-", 1, "P", -10, 0, 0}, {"O^1^8", 1, "O", 0, 0, 0},
      {"^1^8&O&^2^-", 1, "O", -2, 0, 18}, {"H_2^1^8O", 1, "O", 0, 0, 18}, {"C^^^2^+", 1, "C", 2, 2, 0},
      // A number before a charge sign is the charge's also where more of the label follows.
      {"O^2^-H", 1, "O", -2, 0, 0},   {"Fe^3^+Cl_3", 1, "Fe", 3, 0, 0}, {"Cu^2^+Cl", 1, "Cu", 2, 0, 0},
      // So is one directly after the sign; only digits right before an element symbol are a mass.
      {"Fe^+^3Cl_3", 1, "Fe", 3, 0, 0}, {"O^-^2H", 1, "O", -2, 0, 0},  {"Cu^+^2Cl", 1, "Cu", 2, 0, 0},
      {"Fe^+^3(CN)_6", 1, "Fe", 3, 0, 0}, {"Ca^+^2^", 1, "Ca", 2, 0, 0}, {"Fe^2+Cl_3", 1, "Fe", 0, 0, 0},
      {"Fe^+2Cl_3", 1, "Fe", 1, 0, 0}, {"^1^3CH_3^+", 1, "C", 1, 0, 13}, {"^1^5N^+^2O", 1, "N", 2, 0, 15},
      {"O^1^8H", 1, "O", 0, 0, 18},
  };
  for (const Case& c : cases) {
    ExchangeParameters.Unknown_to_C = (int16_t)c.unknown_to_c;
    // Every case gets a new, cleared row, so a charge or isotope from the case before cannot pass
    // for a result.
    const int i = Atom("");
    AtomLabelRead(c.label, i);
    const ImportAtom& a = ExchangeState.AtomTable[i];
    EXPECT_STREQ(c.symbol, a.Symbol) << c.label;
    EXPECT_EQ(c.charge, a.ChargeValue) << c.label;
    EXPECT_EQ(c.radical, a.Radical) << c.label;
    EXPECT_EQ(c.isotope, a.Isotope) << c.label;
  }
}

using CollectTest = ExchangeTest;

namespace {

// Runs the collecting half of an export on the current drawing. The objects are numbered first and
// the cursor is set to the start before ExportCollect walks them. The parameters are copied on
// each call, so tests set options in ImportExportParameters beforehand. The caller releases the
// tables with -1 at its end.
int Collect() {
  PImportAtomsAlloc(0);
  PImportBondsAlloc(0);
  ExchangeState.AtomCount = ExchangeState.BondCount = ExchangeState.ObjectCount = 0;
  ExchangeParameters = ImportExportParameters;
  ExchangeRefs = {&FontParameters, &BondParameters, &GraphicParameters};
  ExportObjectsNumber();
  ExportCursor = 0;
  return ExportCollect();
}

}  // namespace

TEST_F(CollectTest, OrdinalsMoleculesAndTheHighestBondOrder) {
  const int a = AtomAt(0, 0, "C");
  // This takes record 2, so the oxygen is record 3 but must become atom row 2, and the bonds must
  // name the rows and not the records.
  TestRecordAppend(ObjLine);   // a graphic object between the atoms: a gap in the ordinals
  const int b = AtomAt(24, 0, "O");
  const int c = AtomAt(48, 0, "N");
  const int lone = AtomAt(96, 96, "Na^+");
  const int d = AtomAt(0, 48, "S"), e = AtomAt(24, 48, "");
  BondOf(a, b, BondDouble);
  BondOf(b, c, BondAromatic);
  BondOf(d, e, BondTriple);
  ASSERT_EQ(0, Collect());
  const ExchangeStateRecord& s = ExchangeState;
  ASSERT_EQ(6, s.AtomCount);
  ASSERT_EQ(3, s.BondCount);
  // Six atoms, three bonds and the line: this counts all objects, also the one that enters no
  // table.
  EXPECT_EQ(10, s.ObjectCount);
  EXPECT_EQ(3, s.MoleculeCount);
  // Entry 0 is a filler, as rows start at 1. In the collected table an atom's Number is its
  // molecule: rows 1 to 3 hang together, row 4 stands alone, rows 5 and 6 are a pair.
  const int molecule[] = {0, 1, 1, 1, 2, 3, 3};
  // An atom's Flags hold the highest order among its bonds, with aromatic counted as 4. The oxygen
  // has a double and an aromatic bond and gets 4; the unbonded sodium gets 0.
  const int order[] = {0, 2, 4, 4, 0, 3, 3};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(molecule[i], s.AtomTable[i].Number) << i;
    EXPECT_EQ(order[i], s.AtomTable[i].Flags) << i;
  }
  EXPECT_EQ((Pairs{{1, 2}, {2, 3}, {5, 6}}), (Pairs{{s.BondTable[1].Atom1, s.BondTable[1].Atom2},
                                                    {s.BondTable[2].Atom1, s.BondTable[2].Atom2},
                                                    {s.BondTable[3].Atom1, s.BondTable[3].Atom2}}));
  // A bond's Flags hold the number of its molecule, not an order.
  EXPECT_EQ(1, s.BondTable[2].Flags);
  EXPECT_EQ(3, s.BondTable[3].Flags);
  EXPECT_FLOAT_EQ(1, s.AtomTable[4].ChargeValue);
  // The last atom was drawn with an empty label, which is read as carbon.
  EXPECT_STREQ("C", s.AtomTable[6].Symbol);
  // Millimetres to Angstrom, y upward, and the centre of the atoms' box.
  EXPECT_FLOAT_EQ(2, s.AtomTable[2].X);
  EXPECT_FLOAT_EQ((TestCanvasHeight - 48) / 12.0f, s.AtomTable[5].Y);
  // The atoms reach from 0 to 96 mm, which is 0 to 8 Angstrom, so the middle is 4.
  EXPECT_FLOAT_EQ(4, s.CentreX);
  (void)lone;
  PImportAtomsAlloc(-1);
  PImportBondsAlloc(-1);
}

// The z values are set, not added up along the chain: the hashed wedge starts at an atom raised to
// 1, and its far end still gets -1 and not 0.
TEST_F(CollectTest, FlatWedgesLiftOrLowerTheirFarAtom) {
  const int a = AtomAt(0, 0, "C"), b = AtomAt(24, 0, "O"), c = AtomAt(48, 0, "N");
  BondOf(a, b, BondWedge);
  BondOf(b, c, BondHashedWedge);
  ASSERT_EQ(0, Collect());
  EXPECT_FLOAT_EQ(0, ExchangeState.AtomTable[1].Z);
  EXPECT_FLOAT_EQ(1, ExchangeState.AtomTable[2].Z);
  EXPECT_FLOAT_EQ(-1, ExchangeState.AtomTable[3].Z);
  // A drawing with depth keeps its z.
  RecWrite(c).Atom.Z = 1.2f;   // 0.1 Angstrom
  ASSERT_EQ(0, Collect());
  // One atom off the plane is enough to switch the lifting off for the whole drawing, so the wedge
  // no longer raises the oxygen.
  EXPECT_FLOAT_EQ(0, ExchangeState.AtomTable[2].Z);
  EXPECT_NEAR(0.1f, ExchangeState.AtomTable[3].Z, 1e-6);
  PImportAtomsAlloc(-1);
  PImportBondsAlloc(-1);
}

TEST_F(CollectTest, OnlySelectedAndBondsToAtomsThatAreNotExported) {
  const int a = AtomAt(0, 0, "C"), b = AtomAt(24, 0, "O"), c = AtomAt(48, 0, "N"), d = AtomAt(72, 0, "S");
  const int ab = BondOf(a, b, BondSingle), bc = BondOf(b, c, BondSingle);
  BondOf(c, d, BondDouble);
  RecWrite(d).DeletionGeneration = 1;   // deleted: its bond must not reach the writer
  ASSERT_EQ(0, Collect());
  EXPECT_EQ(3, ExchangeState.AtomCount);
  EXPECT_EQ(2, ExchangeState.BondCount);
  // The bond to the nitrogen is selected but the nitrogen is not. The bond must stay out, because
  // a writer would have no row for its second end.
  for (int i : {a, b, ab, bc}) RecFlags(i) |= FlagSelected;
  FileSelection.SelectedOnly = 1;
  ASSERT_EQ(0, Collect());
  EXPECT_EQ(2, ExchangeState.AtomCount);
  EXPECT_EQ(1, ExchangeState.BondCount);
  // Nothing selected: empty tables, centre 0.
  for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) &= (uint16_t)~FlagSelected;
  // Without atoms there is no box to take a middle from, so the centre must be a plain 0.
  ASSERT_EQ(0, Collect());
  EXPECT_EQ(0, ExchangeState.AtomCount);
  EXPECT_EQ(0, ExchangeState.MoleculeCount);
  EXPECT_EQ(0, ExchangeState.CentreX);
  // The selection setting is global and outlives the call, so it is put back.
  FileSelection.SelectedOnly = 0;
  PImportAtomsAlloc(-1);
  PImportBondsAlloc(-1);
}

// The filter runs as part of the collection and renumbers the rows. With the hydrogen of row 2
// gone, the oxygen moves from 3 to 2 and its own hydrogen from 4 to 3, so the last bond reads 2 to
// 3.
TEST_F(CollectTest, HydrogensOnCarbonGoWhenTheOptionSaysSo) {
  const int c = AtomAt(0, 0, "C"), h = AtomAt(12, 0, "H"), o = AtomAt(0, 12, "O"), h2 = AtomAt(0, 24, "H");
  BondOf(c, h, BondSingle);
  BondOf(c, o, BondSingle);
  BondOf(o, h2, BondSingle);
  ImportExportParameters.H_C = 0;
  ASSERT_EQ(0, Collect());
  EXPECT_EQ(3, ExchangeState.AtomCount);
  EXPECT_STREQ("O", ExchangeState.AtomTable[2].Symbol);
  EXPECT_EQ(2, ExchangeState.BondCount);
  EXPECT_EQ(2, ExchangeState.BondTable[2].Atom1);
  EXPECT_EQ(3, ExchangeState.BondTable[2].Atom2);
  PImportAtomsAlloc(-1);
  PImportBondsAlloc(-1);
}

TEST_F(CollectTest, SingleBondsInTheRingOfAnAromaticCircleLeaveAsAromaticBonds) {
  // A hexagon with a double bond and a wedge in its ring, an exocyclic single bond and a circle;
  // beside it a pentagon whose circle was deleted. with_circle false draws the hexagon's single
  // ring bonds as aromatic bonds and deletes its circle: every writer must write both alike.
  auto draw = [](bool with_circle) {
    // Each drawing starts in an empty buffer, so record numbers begin at 1 again and can be relied
    // on below.
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    std::vector<int> ring, five;
    for (int k = 0; k < 6; ++k)
      ring.push_back(AtomAt(50 + 14 * std::cos(k * 1.0471976f), 50 + 14 * std::sin(k * 1.0471976f), ""));
    const int ring_types[6] = {BondSingle, BondDouble, BondSingle, BondWedge, BondSingle, BondSingle};
    for (int k = 0; k < 6; ++k) {
      // Only single bonds change. The double bond and the wedge stay as they are in both drawings,
      // because the circle does not turn them aromatic either.
      const int type = ring_types[k] == BondSingle && !with_circle ? BondAromatic : ring_types[k];
      BondOf(ring[k], ring[(k + 1) % 6], type);
    }
    BondOf(ring[0], AtomAt(80, 50, "OH"), BondSingle);
    const int circle = MolAromaticCircle(ring);
    // The circle is drawn in either case and then marked deleted, so both drawings have the same
    // records with the same numbers.
    if (!with_circle) RecWrite(circle).DeletionGeneration = 1;
    for (int k = 0; k < 5; ++k)
      five.push_back(AtomAt(120 + 12 * std::cos(k * 1.2566371f), 50 + 12 * std::sin(k * 1.2566371f), k ? "" : "N"));
    for (int k = 0; k < 5; ++k) BondOf(five[k], five[(k + 1) % 5], BondSingle);
    RecWrite(MolAromaticCircle(five)).DeletionGeneration = 1;
  };
  draw(true);
  ASSERT_EQ(0, Collect());
  const ExchangeStateRecord& s = ExchangeState;
  // Six ring bonds, the one to OH and five in the pentagon.
  ASSERT_EQ(12, s.BondCount);
  // The seventh bond stays single although one of its ends is in the circled ring: both ends have
  // to be. The pentagon's five stay single because a deleted circle does not count.
  const int types[12] = {BondAromatic, BondDouble, BondAromatic, BondWedge, BondAromatic, BondAromatic,
                         BondSingle,   BondSingle, BondSingle,   BondSingle, BondSingle,  BondSingle};
  for (int j = 1; j <= 12; ++j) EXPECT_EQ(types[j - 1], s.BondTable[j].Type) << "bond " << j;
  // Every corner of the hexagon touches at least one bond that became aromatic, so all six get 4,
  // including the ends of the double bond and of the wedge.
  const int order[13] = {0, 4, 4, 4, 4, 4, 4, 1, 1, 1, 1, 1, 1};
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(order[i], s.AtomTable[i].Flags) << "atom " << i;
  // Exporting the selected ring alone: the circle need not be selected to count.
  for (int i = 1; i <= 12; ++i) RecFlags(i) |= FlagSelected;   // its atoms and bonds
  FileSelection.SelectedOnly = 1;
  ASSERT_EQ(0, Collect());
  EXPECT_EQ(6, s.AtomCount);
  ASSERT_EQ(6, s.BondCount);
  EXPECT_EQ(BondAromatic, s.BondTable[1].Type);
  EXPECT_EQ(4, s.AtomTable[1].Flags);
  FileSelection.SelectedOnly = 0;
  // The texts are compared whole, so any difference in types, orders or counts shows up.
  for (const char* format : {"MDLMol", "SYBYL", "SYBYL2", "ALCHEMY", "HyperChem"}) {
    SCOPED_TRACE(format);
    std::string circled, aromatic;
    draw(true);
    ASSERT_EQ(0, ExportText(format, &circled));
    draw(false);
    ASSERT_EQ(0, ExportText(format, &aromatic));
    EXPECT_EQ(aromatic, circled);
    // Equal texts alone could also mean that the ring was lost in both, so here the aromatic
    // carbon type must really appear.
    if (strcmp(format, "SYBYL2") == 0) {
      EXPECT_NE(std::string::npos, circled.find(" C.ar ")) << circled;
    }
  }
  PImportAtomsAlloc(-1);
  PImportBondsAlloc(-1);
}
