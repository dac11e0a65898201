// Molecule files of several molecules with a damaged one among them, brought in with Importieren
// and by a drop: every molecule the reader can take comes in as from the file without the damaged
// one, which is left out whole and told once; a molecule without atoms brings nothing and is no
// fault. A bond from an atom to itself or a pair bonded twice is such damage, and so is a place
// past the reach; the SD layout places every record that stands within it; one import says one
// thing, the first it met in the file.
#include <windows.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include "core/command_ids.h"
#include "files/exchange/import_driver.h"
#include "model/object_buffer.h"
#include "model/object_record.h"
#include "model/parameter_sets.h"
#include "tests/files/peer_fixture.h"
#include "tests/shell/molecule_import_fixture.h"

namespace {

using MoleculeDamageTest = MoleculeImportTest;

enum { RowMolfile = 0, RowHyperChem = 1, RowAlchemy = 3, RowSybyl = 4, RowSybyl2 = 5, RowTest = 6 };

// An atom of a molecule: symbol and place in Angstrom (as the file writes the numbers).
struct Atom {
  std::string Symbol, X, Y, Z;
};
using Bonds = std::vector<std::pair<int, int>>;

std::string Number(double v) {
  char text[32];
  snprintf(text, sizeof text, "%.4f", v);
  return text;
}

// A chain of n carbons as a toolkit places it, from x0 on.
std::vector<Atom> ChainAtoms(int n, double x0 = 0) {
  std::vector<Atom> atoms;
  for (int i = 0; i < n; ++i) atoms.push_back({"C", Number(x0 + 1.299 * i), Number(i % 2 ? 0.75 : 0.0), Number(0)});
  return atoms;
}
Bonds ChainBonds(int n) {
  Bonds bonds;
  for (int i = 1; i < n; ++i) bonds.push_back({i, i + 1});
  return bonds;
}

// One record of an SD file: its atom count as given (-1: as many as the atoms).
std::string SdRecord(const std::vector<Atom>& atoms, const Bonds& bonds, int count = -1) {
  char line[160];
  std::string text = "Molekuel\r\n  Probe\r\n\r\n";
  snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\r\n", count < 0 ? (int)atoms.size() : count,
           (int)bonds.size());
  text += line;
  for (const Atom& a : atoms) {
    snprintf(line, sizeof line, "%10s%10s%10s %-3s 0  0  0  0  0  0  0  0  0  0  0  0\r\n", a.X.c_str(), a.Y.c_str(),
             a.Z.c_str(), a.Symbol.c_str());
    text += line;
  }
  for (const auto& b : bonds) {
    snprintf(line, sizeof line, "%3d%3d  1  0\r\n", b.first, b.second);
    text += line;
  }
  return text + "M  END\r\n$$$$\r\n";
}

std::string Mol2Molecule(const std::vector<Atom>& atoms, const Bonds& bonds, int count = -1) {
  std::string text = "@<TRIPOS>MOLECULE\r\nMolekuel\r\n" +
                     std::to_string(count < 0 ? (int)atoms.size() : count) + " " + std::to_string(bonds.size()) +
                     " 1 0 0\r\nSMALL\r\nNO_CHARGES\r\n\r\n\r\n@<TRIPOS>ATOM\r\n";
  for (size_t i = 0; i < atoms.size(); ++i)
    text += std::to_string(i + 1) + " " + atoms[i].Symbol + std::to_string(i + 1) + " " + atoms[i].X + " " + atoms[i].Y +
            " " + atoms[i].Z + " " + (atoms[i].Symbol == "H" ? "H" : atoms[i].Symbol + ".3") + "\r\n";
  text += "@<TRIPOS>BOND\r\n";
  for (size_t j = 0; j < bonds.size(); ++j)
    text += std::to_string(j + 1) + " " + std::to_string(bonds[j].first) + " " + std::to_string(bonds[j].second) + " 1\r\n";
  return text;
}

// A "mol" block: each bond listed at both of its atoms; ids as given (0: the atom's place).
std::string HinMolecule(const std::vector<Atom>& atoms, const Bonds& bonds, const std::vector<int>& ids = {}) {
  std::string text = "mol 1\r\n";
  for (size_t i = 0; i < atoms.size(); ++i) {
    std::string neighbours;
    int count = 0;
    for (const auto& b : bonds)
      for (int side = 0; side < 2; ++side)
        if ((side ? b.second : b.first) == (int)i + 1) {
          neighbours += " " + std::to_string(side ? b.first : b.second) + " s";
          ++count;
        }
    const int id = i < ids.size() && ids[i] ? ids[i] : (int)i + 1;
    text += "atom " + std::to_string(id) + " - " + atoms[i].Symbol + " ** - 0 " + atoms[i].X + " " + atoms[i].Y + " " +
            atoms[i].Z + " " + std::to_string(count) + neighbours + "\r\n";
  }
  return text + "endmol 1\r\n";
}

std::string AlchemyMolecule(const std::vector<Atom>& atoms, const Bonds& bonds, const std::string& charge = "0.0000") {
  char line[160];
  snprintf(line, sizeof line, "%5d ATOMS, %5d BONDS,     0 CHARGES\r\n", (int)atoms.size(), (int)bonds.size());
  std::string text = line;
  for (size_t i = 0; i < atoms.size(); ++i) {
    snprintf(line, sizeof line, "%5d %-4s %9s%9s%9s     0.0000 %10s\r\n", (int)i + 1, (atoms[i].Symbol + "3").c_str(),
             atoms[i].X.c_str(), atoms[i].Y.c_str(), atoms[i].Z.c_str(), i == 1 ? charge.c_str() : "0.0000");
    text += line;
  }
  for (size_t j = 0; j < bonds.size(); ++j) {
    snprintf(line, sizeof line, "%5d %5d %5d  SINGLE\r\n", (int)j + 1, bonds[j].first, bonds[j].second);
    text += line;
  }
  return text;
}

const char* Extension(int row) {
  return row == RowMolfile ? "sdf" : row == RowHyperChem ? "hin" : row == RowSybyl2 ? "ml2" : "alc";
}

std::string Molecule(int row, const std::vector<Atom>& atoms, const Bonds& bonds, int count = -1) {
  if (row == RowMolfile) return SdRecord(atoms, bonds, count);
  if (row == RowSybyl2) return Mol2Molecule(atoms, bonds, count);
  return HinMolecule(atoms, bonds);
}

const char Nul[] = {'\0'};
const std::string NulByte(Nul, 1);

// C-C-O, the oxygen's place and the bonds as given.
std::vector<Atom> Cco(const std::string& x = "3.0000", const std::string& y = "0.0000", const std::string& z = "0.0000") {
  return {{"C", "0.0000", "0.0000", "0.0000"}, {"C", "1.5000", "0.0000", "0.0000"}, {"O", x, y, z}};
}

}  // namespace

// Ethane, a damaged molecule and butane, in the three formats of several molecules: ethane and
// butane come in exactly as from the file without the damaged one, with one format error; a
// molecule without atoms is no fault and says nothing. Nothing comes in of a single molecule that
// has such a bond.
TEST_F(MoleculeDamageTest, ADamagedMoleculeIsLeftOutWholeAndTheOthersComeIn) {
  struct Damage {
    const char* Name;
    std::function<std::string(int row)> Text;
    bool Told;
  } damages[] = {
      {"a bond from an atom to itself", [](int row) { return Molecule(row, Cco(), {{1, 2}, {3, 3}}); }, true},
      {"the same bond twice", [](int row) { return Molecule(row, Cco(), {{1, 2}, {2, 3}, {3, 2}}); }, true},
      {"the same bond twice among many",
       [](int row) {
         Bonds bonds = ChainBonds(40);
         bonds.push_back({40, 39});
         return Molecule(row, ChainAtoms(40), bonds);
       },
       true},
      {"a bond to atom 9 of 3", [](int row) { return Molecule(row, Cco(), {{1, 2}, {2, 9}}); }, true},
      {"a coordinate that is no number", [](int row) { return Molecule(row, Cco("nan"), {{1, 2}, {2, 3}}); }, true},
      {"a place past the reach", [](int row) { return Molecule(row, Cco("3.0", "0.0", "1.0e38"), {{1, 2}, {2, 3}}); },
       true},
      {"one atom too many in the count",
       [](int row) {
         if (row == RowHyperChem) return HinMolecule(Cco(), {{1, 2}, {2, 3}}, {1, 2, 4});
         return Molecule(row, Cco(), {{1, 2}, {2, 3}}, 4);
       },
       true},
      {"no atoms",
       [](int row) {
         if (row == RowHyperChem) return std::string("mol 2\r\nendmol 2\r\n");
         return Molecule(row, {}, {});
       },
       false},
  };
  const std::vector<std::string> told = {FormatErrorText}, silent;
  for (int row : {RowMolfile, RowSybyl2, RowHyperChem}) {
    SCOPED_TRACE(row);
    const std::string ethane = Molecule(row, ChainAtoms(2), ChainBonds(2)), butane = Molecule(row, ChainAtoms(4), ChainBonds(4));
    const std::string name = std::string("gut.") + Extension(row);
    Import(name, ethane + butane, row);
    const Drawn good = Drawing();
    ASSERT_EQ(6u, good.Atoms.size());
    ASSERT_EQ(4u, good.Bonds.size());
    ASSERT_EQ(silent, Said());
    for (const Damage& d : damages) {
      SCOPED_TRACE(d.Name);
      const std::string kaputt = std::string("kaputt.") + Extension(row);
      ImportedAsGood(kaputt, ethane + d.Text(row) + butane, ethane + butane, row, d.Told ? told : silent);
      // And with the damaged molecule first.
      ImportedAsGood(kaputt, d.Text(row) + ethane + butane, ethane + butane, row, d.Told ? told : silent);
    }
  }
  // A MOL2 molecule without bonds that counts one atom too many ends where the next one's section
  // line stands; a HyperChem block with an id twice is damaged as a whole.
  const std::string mol2_ethane = Mol2Molecule(ChainAtoms(2), ChainBonds(2)), mol2_butane = Mol2Molecule(ChainAtoms(4), ChainBonds(4));
  Import("gut.ml2", mol2_ethane + mol2_butane, RowSybyl2);
  const Drawn mol2_good = Drawing();
  Said();
  std::string no_bonds = Mol2Molecule(Cco(), {}, 4);
  no_bonds = no_bonds.substr(0, no_bonds.find("@<TRIPOS>BOND"));
  Import("ohne.ml2", mol2_ethane + no_bonds + mol2_butane, RowSybyl2);
  EXPECT_TRUE(Drawing() == mol2_good);
  EXPECT_EQ(told, Said());
  const std::string hin_ethane = HinMolecule(ChainAtoms(2), ChainBonds(2)), hin_butane = HinMolecule(ChainAtoms(4), ChainBonds(4));
  Import("gut.hin", hin_ethane + hin_butane, RowHyperChem);
  const Drawn hin_good = Drawing();
  Said();
  Import("doppelt.hin", hin_ethane + HinMolecule(Cco(), {}, {1, 2, 2}) + hin_butane, RowHyperChem);
  EXPECT_TRUE(Drawing() == hin_good);
  EXPECT_EQ(told, Said());
  // One molecule with such a bond, in every format that holds one: nothing, one format error.
  for (const Bonds& bonds : {Bonds{{1, 2}, {3, 3}}, Bonds{{1, 2}, {2, 3}, {2, 1}}}) {
    Import("gut.sdf", SdRecord(ChainAtoms(2), ChainBonds(2)), RowMolfile);
    const Drawn before = Drawing();
    ASSERT_EQ(2u, before.Atoms.size());
    for (int row : {RowMolfile, RowSybyl2, RowHyperChem, RowAlchemy}) {
      SCOPED_TRACE(row);
      const std::string text = row == RowAlchemy ? AlchemyMolecule(Cco(), bonds) : Molecule(row, Cco(), bonds);
      Import("eins.mol", text, row);
      EXPECT_TRUE(Drawing() == before);
      EXPECT_EQ(told, Said());
      ImportClipboard(text, row);
      EXPECT_TRUE(Drawing() == before);
      EXPECT_EQ(told, Said());
    }
  }
  // SYBYL MOL: a bond from an atom to itself.
  Import("eins.mol", "   2\r\n   1   1   0.0000   0.0000   0.0000C\r\n   2   1   1.5000   0.0000   0.0000C\r\n   2\r\n"
                     "   1   1   2            1\r\n   2   2   2            1\r\n", RowSybyl);
  EXPECT_EQ(2u, Drawing().Atoms.size());
  EXPECT_EQ(told, Said());
}

namespace {

// The atoms of each record of a drawing made of chains side by side, by the records' sizes.
std::vector<Drawn> Molecules(const Drawn& d, const std::vector<int>& sizes) {
  std::vector<Drawn> out;
  size_t at = 0;
  for (int n : sizes) {
    Drawn m;
    for (int k = 0; k < n && at < d.Atoms.size(); ++k) m.Atoms.push_back(d.Atoms[at++]);
    out.push_back(m);
  }
  return out;
}

// Whether two molecules have one shape: the same distances from their first atom, to 0.02
// Angstrom (a float keeps a place within the reach to a hundredth, and the drawing's millimetres
// add their own rounding).
bool SameShape(const Drawn& a, const std::vector<Atom>& file, float mm_per_angstrom) {
  if (a.Atoms.size() != file.size()) return false;
  for (size_t k = 1; k < file.size(); ++k) {
    const double fx = (std::stod(file[k].X) - std::stod(file[0].X)) * mm_per_angstrom;
    const double fy = (std::stod(file[k].Y) - std::stod(file[0].Y)) * mm_per_angstrom;
    // The drawing's y runs downwards.
    const double tolerance = 0.02 * mm_per_angstrom;
    if (std::fabs(a.Atoms[k].X - a.Atoms[0].X - fx) > tolerance ||
        std::fabs(-(a.Atoms[k].Y - a.Atoms[0].Y) - fy) > tolerance)
      return false;
  }
  return true;
}

// Whether the boxes of two molecules' atoms meet.
bool Meet(const Drawn& a, const Drawn& b) {
  auto box = [](const Drawn& m, float* v) {
    v[0] = v[2] = 1e30f, v[1] = v[3] = -1e30f;
    for (const DrawnAtom& atom : m.Atoms) {
      v[0] = std::min(v[0], atom.X), v[1] = std::max(v[1], atom.X);
      v[2] = std::min(v[2], atom.Y), v[3] = std::max(v[3], atom.Y);
    }
  };
  float p[4], q[4];
  box(a, p);
  box(b, q);
  return !(p[1] < q[0] || q[1] < p[0] || p[3] < q[2] || q[3] < p[2]);
}

}  // namespace

// Records that stand within the reach come in, wherever the layout would have put them, each with
// its shape; only a record that itself passes the reach is left out (its z too), in a file of one
// record as well. The files are dropped on an empty drawing, which keeps the view as it is. A
// record ends where "$$$$" stands: an empty or blank record between two others
// takes nothing of the next.
TEST_F(MoleculeDamageTest, TheSdLayoutPlacesEveryRecordThatStandsWithinTheReach) {
  const float mm = ImportExportParameters.Ang_to_mm;
  const std::vector<Atom> tall = {{"C", "0.0000", "0.0000", "0.0000"}, {"O", "0.0000", "-65535.000", "0.0000"}};
  std::vector<Atom> far_right = ChainAtoms(2, 65530);
  struct Case {
    const char* Name;
    std::vector<std::vector<Atom>> Records;
    std::vector<int> Kept;   // the records that come in
    bool Told;
  } cases[] = {
      {"a second record 65,535 Angstrom tall", {ChainAtoms(2), tall, ChainAtoms(3), ChainAtoms(4), ChainAtoms(5)},
       {0, 1, 2, 3, 4}, false},
      {"a first record at x = 65,530", {far_right, ChainAtoms(3), ChainAtoms(4), ChainAtoms(2)}, {0, 1, 2, 3}, false},
      {"records wider together than the reach",
       {{{"C", "-60000.000", "0.0000", "0.0000"}, {"C", "60000.0000", "0.0000", "0.0000"}},
        {{"C", "-60000.000", "5.0000", "0.0000"}, {"C", "60000.0000", "5.0000", "0.0000"}}, ChainAtoms(3)},
       {0, 1, 2}, false},
      {"an atom 1e9 Angstrom away", {ChainAtoms(2), Cco("1000000000"), ChainAtoms(3)}, {0, 2}, true},
      {"only an atom 1e9 Angstrom away", {Cco("1000000000")}, {}, true},
      {"z = 1.0e38", {ChainAtoms(2), Cco("3.0", "0.0", "1.0e38"), ChainAtoms(3)}, {0, 2}, true},
      {"only z = 1.0e38", {Cco("3.0", "0.0", "1.0e38")}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string text;
    for (const auto& r : c.Records) text += SdRecord(r, ChainBonds((int)r.size()));
    New();
    FilesDrop(Frame, {folder_.Write("lage.sdf", text)}, {300, 200});
    const Drawn d = Drawing();
    std::vector<int> sizes;
    for (int k : c.Kept) sizes.push_back((int)c.Records[k].size());
    const std::vector<Drawn> molecules = Molecules(d, sizes);
    size_t atoms = 0;
    for (int n : sizes) atoms += n;
    EXPECT_EQ(atoms, d.Atoms.size());
    for (size_t m = 0; m < molecules.size(); ++m)
      EXPECT_TRUE(SameShape(molecules[m], c.Records[c.Kept[m]], mm)) << m;
    for (const DrawnAtom& a : d.Atoms) EXPECT_TRUE(std::fabs(a.X) <= 65536.01 * mm) << a.X;
    // Side by side: no two molecules' boxes meet.
    for (size_t i = 0; i < molecules.size(); ++i)
      for (size_t k = i + 1; k < molecules.size(); ++k) EXPECT_FALSE(Meet(molecules[i], molecules[k])) << i << " " << k;
    EXPECT_EQ(c.Told ? std::vector<std::string>{FormatErrorText} : std::vector<std::string>{}, Said());
  }
  // Where "$$$$" stands a record ends: a blank record, a doubled "$$$$", or one whose atoms end there.
  const std::string ethane = SdRecord(ChainAtoms(2), ChainBonds(2)), propane = SdRecord(ChainAtoms(3), ChainBonds(3)),
                    butane = SdRecord(ChainAtoms(4), ChainBonds(4));
  Import("ohne.sdf", ethane + propane + butane, RowMolfile);
  const Drawn without = Drawing();
  ASSERT_EQ(9u, without.Atoms.size());
  EXPECT_TRUE(Said().empty());
  for (const std::string& between : {std::string("\r\n$$$$\r\n"), std::string("$$$$\r\n"), std::string("\r\n\r\n$$$$\r\n")}) {
    Import("leer.sdf", ethane + between + propane + butane, RowMolfile);
    EXPECT_TRUE(Drawing() == without);
    EXPECT_TRUE(Said().empty());
  }
  // "$$$$" among a record's properties ends it there: the record comes in, and so does the next.
  Import("eigenschaften.sdf", Replaced(ethane, "M  END\r\n", "M  RAD  1   1   0\r\n") + propane + butane, RowMolfile);
  EXPECT_TRUE(Drawing() == without);
  EXPECT_TRUE(Said().empty());
  const std::string short_atoms = SdRecord(ChainAtoms(3), {}, 5);
  Import("kurz.sdf", ethane + short_atoms + propane + butane, RowMolfile);
  EXPECT_TRUE(Drawing() == without);
  EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
}

// At the largest factor of mm per Angstrom a record well within 65,536 Angstrom can lie beyond the
// drawing's reach: that record alone is left out, with the format error, in an SD file, MOL2 and
// HyperChem alike; the others come in, within the drawing's reach.
TEST_F(MoleculeDamageTest, AtALargeFactorOnlyTheRecordsBeyondTheDrawingsReachAreLeftOut) {
  const float factor = ImportExportParameters.Ang_to_mm;
  ImportExportParameters.Ang_to_mm = 100.0f;   // the dialog's largest: the drawing reaches 10,000 Angstrom
  for (int row : {RowMolfile, RowSybyl2, RowHyperChem}) {
    SCOPED_TRACE(row);
    const std::string text = Molecule(row, ChainAtoms(2), ChainBonds(2)) +
                             Molecule(row, ChainAtoms(2, 30000), ChainBonds(2)) +
                             Molecule(row, ChainAtoms(3), ChainBonds(3));
    Import(row == RowMolfile ? "gross.sdf" : row == RowSybyl2 ? "gross.ml2" : "gross.hin", text, row);
    const Drawn d = Drawing();
    EXPECT_EQ(5u, d.Atoms.size());
    for (const DrawnAtom& a : d.Atoms) EXPECT_TRUE(std::fabs(a.X) <= 1.0e6 && std::fabs(a.Y) <= 1.0e6) << a.X << " " << a.Y;
    EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
  }
  ImportExportParameters.Ang_to_mm = factor;
}

namespace {

const char* const TextFullText = "Kein Platz im Textpuffer!";
const char* const RecordsFullText = "Nicht genügend Speicher für Grafikpuffer";

// n chains of length carbons in a format of several molecules.
std::string Chains(int row, int n, int length) {
  const std::string one = Molecule(row, ChainAtoms(length), ChainBonds(length));
  std::string text;
  text.reserve(one.size() * n);
  for (int m = 0; m < n; ++m) text += one;
  return text;
}

// A HyperChem block of n atoms without bonds, each with the charge given.
std::string ChargedAtoms(int n, int charge) {
  std::string text = "mol 1\r\n";
  for (int i = 1; i <= n; ++i)
    text += "atom " + std::to_string(i) + " - C ** - " + std::to_string(charge) + " " + Number(1.5 * i) + " 0 0 0\r\n";
  return text + "endmol 1\r\n";
}

}  // namespace

// What each guard of the import keeps, one row each, through Importieren as the user takes it:
// the atoms that come in, whether each has its label, and what the import says.
TEST_F(MoleculeDamageTest, EveryGuardOfTheImportHoldsItsCase) {
  const std::string ethane = SdRecord(ChainAtoms(2), ChainBonds(2)), butane = SdRecord(ChainAtoms(4), ChainBonds(4));
  const std::string self_bond = SdRecord(Cco(), {{1, 2}, {3, 3}});
  Import("ohne.sdf", ethane + butane, RowMolfile);
  const Drawn without = Drawing();
  ASSERT_EQ(6u, without.Atoms.size());
  Said();
  const float mm = ImportExportParameters.Ang_to_mm;
  std::string wide;
  for (const char* y : {"0.0000", "5.0000"})
    wide += SdRecord({{"C", "-60000.000", y, "0.0000"}, {"C", "60000.0000", y, "0.0000"}}, {{1, 2}});
  std::string alchemy_long;   // 33,000 carbons in a chain: more records than the drawing holds
  {
    std::vector<Atom> atoms;
    for (int i = 0; i < 33000; ++i) atoms.push_back({"C", Number(0.001 * i), "0.0000", "0.0000"});
    alchemy_long = AlchemyMolecule(atoms, ChainBonds(33000));
  }
  // 8,000 methanes: 72,000 records as the file has them, 8,000 once their hydrogens are left out.
  std::string methanes;
  {
    std::vector<Atom> atoms = {{"C", "0.0000", "0.0000", "0.0000"}};
    for (const char* p : {"0.6", "-0.6"}) atoms.push_back({"H", p, p, p}), atoms.push_back({"H", p, p[0] == '-' ? "0.6" : "-0.6", p});
    const std::string one = Mol2Molecule(atoms, {{1, 2}, {1, 3}, {1, 4}, {1, 5}});
    for (int m = 0; m < 8000; ++m) methanes += one;
  }
  // A record of more atoms than a drawing takes, its counts as words; one whose property lines
  // run past what any record the drawing takes has, without their "M  END".
  std::string huge = "Riese\r\n\r\n\r\n70000 0  0  0  0  0  0  0  0  0999 V2000\r\n";
  for (int i = 0; i < 70000; ++i) huge += "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n";
  huge += "M  END\r\n";
  std::string endless = SdRecord(ChainAtoms(2), ChainBonds(2));
  {
    std::string charges;
    for (int i = 0; i < 70000; ++i) charges += "M  CHG  1   1   1\r\n";
    endless = Replaced(endless, "M  END\r\n", charges);
  }
  // Texts that leave the text buffer 1,710 bytes, then a molecule of 1,000 labelled atoms.
  std::string test_texts, test_molecule = "COMPOUND;";
  for (int i = 0; i < 290; ++i) test_texts += "TEXT 0 0 \"" + std::string(200, 't') + "\";";
  for (int i = 1; i <= 1000; ++i) test_molecule += "ATOM " + std::to_string(i) + " " + std::to_string(i) + " 0 \"N\";";
  struct Row {
    const char* Guard;
    int Format;
    std::string Name;   // a file name, or a path as given
    std::string Text;   // written into the file; empty: the file is a link to one that opens but cannot be read
    bool Points;        // "Symbole -> Punktatome: C"
    size_t Atoms;
    std::vector<std::string> Said;
    std::function<bool(const Drawn&)> Holds;
    bool Dropped = false;   // dropped on the window (which keeps the view), else Importieren
    bool NoHydrogensOnCarbon = false;   // "Wasserstoff an C" off: hydrogens on carbon left out
  } rows[] = {
      {"the charge in the build's finite check", RowAlchemy, "ladung.alc", AlchemyMolecule(Cco(), ChainBonds(3), "nan"),
       false, 0, {FormatErrorText}, nullptr},
      {"a source whose reading fails", RowMolfile, "lesefehler.sdf", "", false, 0, {AccessErrorText}, nullptr},
      {"the record limit in the build", RowAlchemy, "lang.alc", alchemy_long, false, 0, {RecordsFullText}, nullptr},
      {"the last label's room in the build", RowHyperChem, "geladen.hin", ChargedAtoms(1430, 20), false, 0,
       {TextFullText}, nullptr},
      {"text after the last record", RowMolfile, "danach.sdf", ethane + butane + "Ende\r\nder\r\nListe\r\nvon\r\nheute\r\n",
       false, 6, {FormatErrorText}, [&](const Drawn& d) { return d == without; }},
      {"the reach where the layout puts a record", RowMolfile, "breit.sdf", wide + SdRecord(ChainAtoms(3), ChainBonds(3)),
       false, 7, {},
       [&](const Drawn& d) {
         for (const DrawnAtom& a : d.Atoms)
           if (!(std::fabs(a.X) <= 65536.01 * mm)) return false;
         return true;
       },
       true},
      {"the layout of the sound records only", RowMolfile, "mitte.sdf", ethane + self_bond + butane, false, 6,
       {FormatErrorText}, [&](const Drawn& d) { return d == without; }},
      {"a damaged record after the place where the import stopped", RowMolfile, "voll.sdf",
       Chains(RowMolfile, 620, 50) + self_bond, false, 600 * 50, {TextFullText}, nullptr},
      {"a first record of more atoms than the drawing takes", RowMolfile, "riese.sdf", huge + ethane, false, 0,
       {RecordsFullText}, nullptr},
      {"a record's lines past what a record the drawing takes has", RowMolfile, "lang.sdf", ethane + endless + butane,
       false, 6, {FormatErrorText}, [&](const Drawn& d) { return d == without; }},
      {"a damaged record before it", RowMolfile, "voll.sdf", self_bond + Chains(RowMolfile, 620, 50), false, 600 * 50,
       {FormatErrorText}, nullptr},
      {"a TEST molecule past the full text buffer", 6, "voll.tst", test_texts + test_molecule, false, 0, {TextFullText},
       nullptr},
      {"the record limit of MOL2", RowSybyl2, "ketten.ml2", Chains(RowSybyl2, 70, 999), true,
       (size_t)(ObjBufMaxRequest - 2) / 1997 * 999, {RecordsFullText}, nullptr},
      {"the record limit of MOL2 before the hydrogens go", RowSybyl2, "methan.ml2", methanes, false,
       (size_t)(ObjBufMaxRequest - 2) / 9, {RecordsFullText}, nullptr, false, true},
      {"the record limit of HyperChem", RowHyperChem, "ketten.hin", Chains(RowHyperChem, 70, 999), true,
       (size_t)(ObjBufMaxRequest - 2) / 1997 * 999, {RecordsFullText}, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Guard);
    ImportExportParameters.C_to_Point = r.Points ? 1 : 0;
    ImportExportParameters.Charge = 1;
    ImportExportParameters.H_C = r.NoHydrogensOnCarbon ? 0 : 1;
    New();
    Said();
    const std::string path = folder_.File(r.Name);
    // The process's own memory opens, and its first page cannot be read.
    if (r.Text.empty()) PeerRun("/bin/ln -sf /proc/self/mem " + PeerUnixPath(path));
    else folder_.Write(r.Name, r.Text);
    if (r.Dropped) FilesDrop(Frame, {path}, {300, 200});
    else Command(CmdImport, path, r.Format);
    const Drawn d = Drawing();
    EXPECT_EQ(r.Atoms, d.Atoms.size());
    size_t labelled = 0;
    for (const DrawnAtom& a : d.Atoms) labelled += !a.Label.empty();
    EXPECT_EQ(r.Points ? 0 : d.Atoms.size(), labelled);
    EXPECT_EQ(r.Said, Said());
    if (r.Holds) {
      EXPECT_TRUE(r.Holds(d));
    }
  }
}

// A HyperChem atom with more neighbours than its line's first 253 characters list (a carbon with
// sixty, as the writer writes it): each neighbour lists the bond back, and every bond comes in.
TEST_F(MoleculeDamageTest, AHyperChemAtomWhoseLineIsLongerThanTheLineReaderTakesKeepsEveryBond) {
  const int n = 60;
  std::string text = "mol 1\r\natom 1 - C ** - 0 0 0 0 " + std::to_string(n);
  for (int k = 2; k <= n + 1; ++k) text += " " + std::to_string(k) + " s";
  text += "\r\n";
  ASSERT_GT(text.size(), 260u);
  for (int k = 2; k <= n + 1; ++k)
    text += "atom " + std::to_string(k) + " - C ** - 0 " + Number(10 * std::cos(k * 0.1)) + " " +
            Number(10 * std::sin(k * 0.1)) + " 0 1 1 s\r\n";
  text += "endmol 1\r\n";
  Import("stern.hin", text, RowHyperChem);
  const Drawn d = Drawing();
  EXPECT_EQ((size_t)n + 1, d.Atoms.size());
  EXPECT_EQ((size_t)n, d.Bonds.size());
  EXPECT_TRUE(Said().empty());
}

// A damaged molecule of each reader, first, in the middle and last beside ethane and butane, from
// Importieren, the clipboard and a drop: ethane and butane come in as from the file without it,
// with one format error. Whatever a byte that is no line end damages (a NUL or a carriage return
// within a number, as 0x13 does), whatever stands where the format keeps a blank, a field of only
// a sign, a blank symbol, a count that is no count of the lines that follow, a property that is
// none, a "$$$$" within a record's lines, a charge past the float range.
TEST_F(MoleculeDamageTest, EachDamageIsLeftOutFirstInTheMiddleAndLastBesideGoodOnes) {
  const std::vector<std::string> told = {FormatErrorText}, silent;
  const std::string sd_cco = SdRecord(Cco(), {{1, 2}, {2, 3}});
  const std::string mol2_cco = Mol2Molecule(Cco(), {{1, 2}, {2, 3}});
  const std::string hin_cco = HinMolecule(Cco(), {{1, 2}, {2, 3}});
  std::string mol2_chain = Mol2Molecule(ChainAtoms(25), ChainBonds(25));
  struct Row {
    const char* Name;
    int Format;
    std::string Text;
  } rows[] = {
      {"a NUL within x", RowMolfile, Replaced(sd_cco, "1.5000", "1" + NulByte + "5000")},
      {"a carriage return within x", RowMolfile, Replaced(sd_cco, "1.5000", "1\r5000")},
      {"a NUL within x", RowSybyl2, Replaced(mol2_cco, "1.5000", "1" + NulByte + "5000")},
      {"a carriage return within x", RowSybyl2, Replaced(mol2_cco, "1.5000", "1\r5000")},
      {"a NUL between a bond's atoms", RowSybyl2, Replaced(mol2_chain, "\r\n2 2 3 1", "\r\n2 2" + NulByte + "3 1")},
      {"a NUL within x", RowHyperChem, Replaced(hin_cco, "1.5000", "1" + NulByte + "5000")},
      {"a carriage return within x", RowHyperChem, Replaced(hin_cco, "1.5000", "1\r5000")},
      {"the symbol in the blank column", RowMolfile, Replaced(sd_cco, "0.0000 O  ", "0.0000O   ")},
      {"a symbol from the blank column on", RowMolfile, Replaced(sd_cco, "0.0000 O  ", "0.0000Cl  ")},
      {"a blank symbol", RowMolfile, Replaced(sd_cco, "0.0000 O  ", "0.0000    ")},
      {"an atom count of only a sign", RowMolfile, Replaced(sd_cco, "  3  2  0", "  +  2  0")},
      {"a bond count of only a sign", RowMolfile, Replaced(sd_cco, "  3  2  0", "  3  -  0")},
      {"a bond type of only a sign", RowMolfile, Replaced(sd_cco, "  2  3  1  0", "  2  3  +  0")},
      {"no atoms counted over atom lines", RowMolfile, Replaced(sd_cco, "  3  2  0", "  0  2  0")},
      {"no atoms or bonds counted over atom lines", RowMolfile, Replaced(sd_cco, "  3  2  0", "  0  0  0")},
      {"bonds counted without atoms", RowMolfile, Replaced(SdRecord({}, {}), "  0  0  0", "  0  2  0")},
      {"a bond line past the bonds' count", RowMolfile, Replaced(sd_cco, "  3  2  0", "  3  1  0")},
      {"no atoms counted over an atom section", RowSybyl2, Replaced(mol2_cco, "\r\n3 2 1", "\r\n0 0 1")},
      {"bonds counted without atoms", RowSybyl2, Replaced(Mol2Molecule({}, {}), "\r\n0 0 1", "\r\n0 2 1")},
      {"an atom line past the atoms' count", RowSybyl2,
       Replaced(Mol2Molecule(Cco(), {{1, 2}}), "\r\n3 1 1", "\r\n2 1 1")},
      {"a bond line past the bonds' count", RowSybyl2, Replaced(mol2_cco, "\r\n3 2 1", "\r\n3 1 1")},
      {"a type that is a number", RowSybyl2, Replaced(mol2_cco, "0.0000 C.3\r\n", "0.0000 0.0000\r\n")},
      {"a type that starts with a sign", RowSybyl2, Replaced(mol2_cco, "0.0000 O.3\r\n", "0.0000 -1.2340\r\n")},
      {"a damaged bond count", RowSybyl2, Replaced(mol2_cco, "\r\n3 2 1", "\r\n3 2x 1")},
      {"a blank before the section line", RowSybyl2, " " + mol2_cco},
      {"a letter lost in the section line", RowSybyl2, Replaced(mol2_cco, "MOLECULE", "MOLECLE")},
      {"an atom line past the atoms' count after a comment", RowSybyl2,
       Replaced(Replaced(Mol2Molecule(Cco(), {{1, 2}}), "\r\n3 1 1", "\r\n2 1 1"), "\r\n3 O3", "\r\n# Kommentar\r\n3 O3")},
      {"a bond line past the bonds' count after a score line", RowSybyl2,
       Replaced(Replaced(mol2_cco, "\r\n3 2 1", "\r\n3 1 1"), "\r\n2 2 3 1", "\r\nEnergie: -7.5\r\n2 2 3 1")},
      {"a mass number past what an atom holds", RowMolfile, Replaced(sd_cco, "M  END", "M  ISO  1   3 32768\r\nM  END")},
      {"a mass number without its atom", RowMolfile, Replaced(sd_cco, "M  END", "M  ISO  1   11000\r\nM  END")},
      {"a radical that is none", RowMolfile, Replaced(sd_cco, "M  END", "M  RAD  1   3   9\r\nM  END")},
      {"a NUL after a charge entry", RowMolfile,
       Replaced(sd_cco, "M  END", "M  CHG  2   1   1" + NulByte + "  3   1\r\nM  END")},
      {"a damaged property count", RowMolfile, Replaced(sd_cco, "M  END", "M  CHG  x   3   1\r\nM  END")},
      {"\"$$$$\" among the atoms", RowMolfile, Replaced(sd_cco, "    3.0000", "$$$$\r\n    3.0000")},
      {"\"$$$$\" among the bonds", RowMolfile, Replaced(sd_cco, "  2  3  1  0", "$$$$\r\n  2  3  1  0")},
      {"a short record with text", RowMolfile, "Nur\r\nText\r\n$$$$\r\n"},
      {"a charge past the float range", RowHyperChem, Replaced(hin_cco, "atom 3 - O ** - 0", "atom 3 - O ** - 1e39")},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.Name) + " " + std::to_string(r.Format));
    const std::string ethane = Molecule(r.Format, ChainAtoms(2), ChainBonds(2));
    const std::string butane = Molecule(r.Format, ChainAtoms(4), ChainBonds(4));
    const std::string name = std::string("kaputt.") + Extension(r.Format);
    for (int at = 0; at < 3; ++at) {
      SCOPED_TRACE(at == 0 ? "first" : at == 1 ? "in the middle" : "last");
      const std::string text = at == 0 ? r.Text + ethane + butane : at == 1 ? ethane + r.Text + butane : ethane + butane + r.Text;
      ImportedAsGood(name, text, ethane + butane, r.Format, told);
    }
  }
}

// Alchemy (one molecule) and TEST: a NUL or a carriage return within a number refuses the molecule
// with one format error, from Importieren, the clipboard (the carriage return) and a drop (TEST);
// the drawing stays.
TEST_F(MoleculeDamageTest, AByteThatIsNoLineEndDamagesTheNumberItStandsIn) {
  const std::vector<std::string> told = {FormatErrorText};
  const std::string test_cco = "COMPOUND;\r\nATOM 1 0 144 \"C\";\r\nATOM 2 36 144 \"C\";\r\nATOM 3 72 144 \"O\";\r\n"
                               "BOND 1 2;\r\nBOND 2 3;\r\n";
  struct Row {
    int Format;
    std::string Good, Number;
  } rows[] = {
      {RowAlchemy, AlchemyMolecule(Cco(), {{1, 2}, {2, 3}}), "1.5000"},
      {6, test_cco, "36"},
  };
  for (const Row& r : rows) {
    for (const std::string& byte : {NulByte, std::string("\r")}) {
      SCOPED_TRACE(std::to_string(r.Format) + (byte == "\r" ? " CR" : " NUL"));
      const std::string bad = Replaced(r.Good, r.Number, r.Number.substr(0, 1) + byte + r.Number.substr(1));
      const char* name = r.Format == RowAlchemy ? "eins.alc" : "eins.tst";
      Import(name, r.Good, r.Format);
      const Drawn before = Drawing();
      ASSERT_EQ(3u, before.Atoms.size());
      EXPECT_TRUE(Said().empty());
      Import(name, bad, r.Format);
      EXPECT_TRUE(Drawing() == before);
      EXPECT_EQ(told, Said());
      if (byte == "\r") {
        ImportClipboard(bad, r.Format);
        EXPECT_TRUE(Drawing() == before);
        EXPECT_EQ(told, Said());
      }
      // A dropped ".mol" is a MOLfile: an Alchemy file is not dropped.
      if (r.Format == RowAlchemy) continue;
      FilesDrop(Frame, {folder_.Write(name, bad)}, {300, 200});
      EXPECT_TRUE(Drawing() == before);
      EXPECT_EQ(told, Said());
    }
  }
}

// A charge past 20 comes in as the file gives it, in the label as its number beside its sign
// ("Ladungen" ticked), from an SD file's "M  CHG", HyperChem and Alchemy, and Exportieren writes
// it again as that number in HyperChem, MOL2 and Alchemy; a charge past what a label carries
// (9999) is damage: the molecule is left out with one format error.
TEST_F(MoleculeDamageTest, ChargesPastTwentyAreCarriedAndPastALabelsReachRefused) {
  ImportExportParameters.Charge = 1;
  struct Row {
    int Format;
    std::string Text;
    std::string Label;   // of the oxygen
  } rows[] = {
      {RowMolfile, Replaced(SdRecord(Cco(), {{1, 2}, {2, 3}}), "M  END", "M  CHG  1   3  99\r\nM  END"), "O^9^9^+"},
      {RowMolfile, Replaced(SdRecord(Cco(), {{1, 2}, {2, 3}}), "M  END", "M  CHG  1   3 -99\r\nM  END"), "O^9^9^-"},
      {RowMolfile, Replaced(SdRecord(Cco(), {{1, 2}, {2, 3}}), "M  END", "M  CHG  1   3 999\r\nM  END"), "O^9^9^9^+"},
      {RowHyperChem, Replaced(HinMolecule(Cco(), {{1, 2}, {2, 3}}), "atom 3 - O ** - 0", "atom 3 - O ** - 1000"),
       "O^1^0^0^0^+"},
      {RowHyperChem, Replaced(HinMolecule(Cco(), {{1, 2}, {2, 3}}), "atom 3 - O ** - 0", "atom 3 - O ** - 21"),
       "O^2^1^+"},
      {RowHyperChem, Replaced(HinMolecule(Cco(), {{1, 2}, {2, 3}}), "atom 3 - O ** - 0", "atom 3 - O ** - 20"),
       "O" + [] {
         std::string marks;
         for (int k = 0; k < 20; ++k) marks += "^+";
         return marks;
       }()},
      {RowAlchemy, AlchemyMolecule({{"C", "0.0000", "0.0000", "0.0000"}, {"O", "1.5000", "0.0000", "0.0000"}}, {{1, 2}},
                                   "99.0000"),
       "O^9^9^+"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Label);
    Import(std::string("geladen.") + Extension(r.Format), r.Text, r.Format);
    EXPECT_TRUE(Said().empty());
    const Drawn d = Drawing();
    ASSERT_LE(2u, d.Atoms.size());
    const std::string label = r.Format == RowAlchemy ? d.Atoms[1].Label : d.Atoms[2].Label;
    EXPECT_EQ(r.Label, label);
  }
  // Exported again: the charge as the number it is.
  Import("geladen.sdf", rows[0].Text, RowMolfile);
  Said();
  struct Out {
    int Row;
    const char* Name;
    const char* Charge;
  } outs[] = {{2, "aus.hin", " 99.000000 "}, {5, "aus.ml2", " 99.000000"}, {3, "aus.alc", "99.0000"}};
  for (const Out& o : outs) {
    SCOPED_TRACE(o.Name);
    Command(CmdExport, folder_.File(o.Name), o.Row);
    EXPECT_TRUE(Said().empty());
    EXPECT_NE(std::string::npos, TempFolder::Read(folder_.File(o.Name)).find(o.Charge)) << TempFolder::Read(folder_.File(o.Name));
  }
  // Past a label's reach, beside ethane and butane: those come in, with one format error.
  const std::string ethane = HinMolecule(ChainAtoms(2), ChainBonds(2)), butane = HinMolecule(ChainAtoms(4), ChainBonds(4));
  Import("gut.hin", ethane + butane, RowHyperChem);
  const Drawn good = Drawing();
  Said();
  for (const char* charge : {"10000", "-10000", "1e30"}) {
    SCOPED_TRACE(charge);
    Import("zuviel.hin",
           ethane + Replaced(HinMolecule(Cco(), {{1, 2}, {2, 3}}), "atom 3 - O ** - 0", std::string("atom 3 - O ** - ") + charge) +
               butane,
           RowHyperChem);
    EXPECT_TRUE(Drawing() == good);
    EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
  }
}

// Files as other programs write them: a byte-order mark before the first line (a MOL2 file of
// several molecules and of one, an SD file, a HyperChem file) is passed over, and every molecule
// comes in; a MOL2 counts line that gives only the atom count (the format's bond count is
// optional) reads the bonds its bond section lists.
TEST_F(MoleculeDamageTest, FilesOtherProgramsWriteComeInWhole) {
  const std::string mark = "\xEF\xBB\xBF";
  for (int row : {RowSybyl2, RowMolfile, RowHyperChem}) {
    SCOPED_TRACE(row);
    const std::string ethane = Molecule(row, ChainAtoms(2), ChainBonds(2)), butane = Molecule(row, ChainAtoms(4), ChainBonds(4));
    for (const std::string& text : {ethane + butane, ethane}) {
      Import(std::string("ohne.") + Extension(row), text, row);
      const Drawn without = Drawing();
      ASSERT_LE(2u, without.Atoms.size());
      EXPECT_TRUE(Said().empty());
      Import(std::string("mit.") + Extension(row), mark + text, row);
      EXPECT_TRUE(Drawing() == without);
      EXPECT_TRUE(Said().empty());
      ImportClipboard(mark + text, row);
      EXPECT_TRUE(Drawing() == without);
      EXPECT_TRUE(Said().empty());
    }
  }
  const std::string mol2 = Mol2Molecule(ChainAtoms(4), ChainBonds(4));
  Import("zaehler.ml2", mol2, RowSybyl2);
  const Drawn counted = Drawing();
  ASSERT_EQ(3u, counted.Bonds.size());
  Said();
  Import("atome.ml2", Replaced(mol2, "\r\n4 3 1 0 0\r\n", "\r\n4\r\n"), RowSybyl2);
  EXPECT_TRUE(Drawing() == counted);
  EXPECT_TRUE(Said().empty());
}

namespace {

// text with each of its line ends CR LF replaced by the ends given, in turn.
std::string LineEnds(const std::string& text, const std::vector<std::string>& ends) {
  std::string out;
  size_t k = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text.compare(at, 2, "\r\n") == 0) {
      out += ends[k++ % ends.size()];
      ++at;
    } else {
      out += text[at];
    }
  }
  return out;
}

}  // namespace

// What the format, the system or other writers put before, between, after and within molecules
// is passed over wherever it stands, and every molecule comes in as from the file without it, from
// Importieren, the clipboard and a drop, without a word: line ends of a carriage return alone or
// mixed, a byte-order mark at the start of the file and of each part of files joined into one, a
// DOS end mark (Ctrl+Z) after the last line or where a part ends, blank lines between molecules;
// MOL2's comment lines (the SYBYL way's name headers, docking programs' headers, a comment at the
// end or among the atoms and bonds) and lines between molecules that are no atom or bond line;
// HyperChem's comments.
TEST_F(MoleculeDamageTest, WhatOtherWritersPutAroundAndWithinMoleculesIsPassedOver) {
  const std::string mark = "\xEF\xBB\xBF", end = "\x1A";
  using Text = std::function<std::string(const std::string& first, const std::string& second)>;
  struct Row {
    const char* Name;
    std::vector<int> Formats;
    Text Joined;
  } rows[] = {
      {"carriage returns alone", {RowSybyl2, RowMolfile, RowHyperChem},
       [](const std::string& a, const std::string& b) { return LineEnds(a + b, {"\r"}); }},
      {"mixed line ends", {RowSybyl2, RowMolfile, RowHyperChem},
       [](const std::string& a, const std::string& b) { return LineEnds(a + b, {"\r", "\n", "\r\n", "\r\r\n"}); }},
      {"a mark before each part", {RowSybyl2, RowMolfile, RowHyperChem},
       [&](const std::string& a, const std::string& b) { return mark + a + mark + b; }},
      {"a file saved twice with its mark", {RowSybyl2, RowMolfile, RowHyperChem},
       [&](const std::string& a, const std::string& b) { return mark + mark + a + b; }},
      {"end marks where the parts end, a mark where one begins", {RowSybyl2, RowMolfile, RowHyperChem},
       [&](const std::string& a, const std::string& b) { return a + end + mark + b + end; }},
      {"an end mark after the last line without its end", {RowSybyl2, RowMolfile, RowHyperChem},
       [&](const std::string& a, const std::string& b) { return a + b.substr(0, b.size() - 2) + end; }},
      {"blank lines between and after", {RowSybyl2, RowHyperChem},
       [](const std::string& a, const std::string& b) { return "\r\n" + a + "\r\n\r\n" + b + "\r\n \r\n"; }},
      {"a comment between", {RowSybyl2},
       [](const std::string& a, const std::string& b) { return a + "# Kommentar\r\n" + b; }},
      {"the name headers of files written the SYBYL way", {RowSybyl2},
       [](const std::string& a, const std::string& b) {
         return "#\tName: ethan\r\n" + a + "#\tName: butan\r\n#\tCreating user name: qv\r\n\r\n" + b;
       }},
      {"docking programs' headers and scores", {RowSybyl2},
       [](const std::string& a, const std::string& b) {
         return "##########                 Name:    ethan\r\n##########  Grid Score:   -7.5\r\n\r\n" + a +
                "##########                 Name:    butan\r\nScore: -6.125 (kcal/mol)\r\n" + b;
       }},
      {"a comment at the end", {RowSybyl2}, [](const std::string& a, const std::string& b) { return a + b + "# Ende\r\n"; }},
      {"a comment at the end without its line end", {RowSybyl2},
       [](const std::string& a, const std::string& b) { return a + b + "# Ende"; }},
      {"comments among the atoms and bonds", {RowSybyl2},
       [](const std::string& a, const std::string& b) {
         return Replaced(Replaced(a, "\r\n2 C2", "\r\n  # zwei\r\n2 C2"), "@<TRIPOS>BOND\r\n", "@<TRIPOS>BOND\r\n# Bindungen\r\n") + b;
       }},
      {"comments between and within", {RowHyperChem},
       [](const std::string& a, const std::string& b) {
         return "; Kommentar\r\n" + a + "; zwischen\r\n" + Replaced(b, "atom 2", "; innen\r\natom 2");
       }},
  };
  for (const Row& r : rows) {
    for (int row : r.Formats) {
      SCOPED_TRACE(std::string(r.Name) + " " + std::to_string(row));
      const std::string ethane = Molecule(row, ChainAtoms(2), ChainBonds(2)), butane = Molecule(row, ChainAtoms(4), ChainBonds(4));
      ImportedAsGood(std::string("andere.") + Extension(row), r.Joined(ethane, butane), ethane + butane, row, {});
    }
  }
  // A file of one molecule: Alchemy and SYBYL MOL, with the line ends and marks of the others.
  const std::string alchemy = AlchemyMolecule(Cco(), {{1, 2}, {2, 3}});
  const std::string sybyl = "   3\r\n   1   1   0.0000   0.0000   0.0000C\r\n   2   1   1.5000   0.0000   0.0000C\r\n"
                            "   3   8   3.0000   0.0000   0.0000O\r\n   2\r\n   1   1   2            1\r\n"
                            "   2   2   3            1\r\n";
  for (int row : {RowAlchemy, RowSybyl}) {
    SCOPED_TRACE(row);
    const std::string& good = row == RowAlchemy ? alchemy : sybyl;
    for (const std::string& text : {LineEnds(good, {"\r"}), LineEnds(good, {"\n", "\r"}), mark + good, good + end,
                                    good.substr(0, good.size() - 2) + end, good + "\r\n\r\n"}) {
      SCOPED_TRACE(text);
      ImportedAsGood("eins.mol", text, good, row, {});
    }
  }
  // A TEST description saved with a mark, or with carriage returns alone: its first statement is
  // read, a text as a compound or an atom; a NUL or an end mark right before a line's end is none
  // of the statement.
  const std::string compound = "COMPOUND;\r\nATOM 1 0 144 \"C\";\r\nATOM 2 36 144 \"C\";\r\nATOM 3 72 144 \"O\";\r\n"
                               "BOND 1 2;\r\nBOND 2 3;\r\n";
  const std::string atoms = compound.substr(compound.find("ATOM"));
  for (const std::string& good : {compound, atoms}) {
    for (const auto& [text, as] : std::vector<std::pair<std::string, std::string>>{
             {mark + good, good},
             {LineEnds(good, {"\r"}), good},
             {mark + good + end + mark + good, good + good},
             // A statement over two lines, a NUL or an end mark before the first one's end.
             {Replaced(good, "ATOM 2 36 144", std::string("ATOM 2 36\0\r\n144", 15)), good},
             {Replaced(good, "ATOM 2 36 144", "ATOM 2 36\x1A\n144"), good}}) {
      SCOPED_TRACE(text);
      ImportedAsGood("mit.tst", text, as, RowTest, {});
    }
  }
  const std::string titled = "TEXT 0 0 \"Titel\";\r\n" + compound;
  ImportedAsGood("titel.tst", mark + titled, titled, RowTest, {});
  EXPECT_EQ(1, Live(ObjText));
}

// A file whose read fails partway (its second block) brings nothing of what its first block held:
// the import says that the file could not be read, and the drawing stays as it was.
int FileReads = 0;
UINT WINAPI SecondReadFails(HFILE file, LPVOID buffer, UINT size) {
  return ++FileReads >= 2 ? (UINT)HFILE_ERROR : _lread(file, buffer, size);
}

TEST_F(MoleculeDamageTest, AFileWhoseReadFailsPartwayBringsNothing) {
  std::string text;
  while (text.size() < 2 * ImportSourceBlock) text += SdRecord(ChainAtoms(2), ChainBonds(2));
  New();
  Said();
  const std::string path = folder_.File("abgebrochen.sdf");
  folder_.Write("abgebrochen.sdf", text);
  FileReads = 0;
  ImportFileRead = SecondReadFails;
  Command(CmdImport, path, RowMolfile);
  ImportFileRead = _lread;
  EXPECT_GE(FileReads, 2);
  EXPECT_TRUE(Drawing().Atoms.empty());
  EXPECT_EQ(std::vector<std::string>{AccessErrorText}, Said());
}
