// MOLfiles and SD files as the format defines them and its writers write them, brought in with
// Importieren, from the clipboard and by a drop: the blocks the counts line announces, the lines
// "S  SKP" passes over, the property lines the program does not read, data items of a record
// without "M  END", lines between records and a number one character wider than its columns all
// come in; a tab in a line of columns, a mass number below 1, a bond line whose columns a byte
// moved and a last record that is no record are damage, told once, the other records coming in.
// SYBYL MOL and Alchemy read their lines of columns alike.
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "core/command_ids.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "tests/shell/molecule_import_fixture.h"

namespace {

using MolfileConventionsTest = MoleculeImportTest;

enum { RowMolfile = 0, RowAlchemy = 3, RowSybyl = 4, RowSybyl2 = 5 };

struct Atom {
  const char* Symbol;
  std::string X, Y, Z;
  const char* Rest = " 0  0";   // the mass difference and charge code
};

std::string Number(double v) {
  char text[32];
  snprintf(text, sizeof text, "%.4f", v);
  return text;
}

std::vector<Atom> Chain(int n) {
  std::vector<Atom> atoms;
  for (int i = 0; i < n; ++i) atoms.push_back({"C", Number(1.299 * i), Number(i % 2 ? 0.75 : 0.0), "0.0000"});
  return atoms;
}

// C-C-O.
std::vector<Atom> Cco() {
  return {{"C", "0.0000", "0.0000", "0.0000"}, {"C", "1.5000", "0.0000", "0.0000"}, {"O", "23.0000", "0.5000", "0.0000"}};
}

// The lines of a molecule's atoms and bonds (a chain's), as writers write them ("%10s" each
// coordinate: a wider one pushes the rest on).
std::string AtomLines(const std::vector<Atom>& atoms) {
  std::string text;
  char line[160];
  for (const Atom& a : atoms) {
    snprintf(line, sizeof line, "%10s%10s%10s %-3s%s  0  0  0  0  0  0  0  0  0  0\r\n", a.X.c_str(), a.Y.c_str(),
             a.Z.c_str(), a.Symbol, a.Rest);
    text += line;
  }
  return text;
}
std::string BondLines(int atoms) {
  std::string text;
  char line[64];
  for (int i = 1; i < atoms; ++i) {
    snprintf(line, sizeof line, "%3d%3d  1  0  0  0  0\r\n", i, i + 1);
    text += line;
  }
  return text;
}

// A record: header, counts (atom lists and stext entries as given), atoms, bonds, then after
// what follows the bonds "M  END" and "$$$$" (either left out when empty).
std::string Record(const std::vector<Atom>& atoms, const std::string& after_bonds = "", int lists = 0, int texts = 0,
                   const char* end = "M  END\r\n", const char* close = "$$$$\r\n") {
  char counts[96];
  snprintf(counts, sizeof counts, "%3d%3d%3d  0  0%3d  0  0  0  0999 V2000\r\n", (int)atoms.size(),
           (int)atoms.size() - 1, lists, texts);
  return std::string("Molekuel\r\n  Probe     3D\r\n\r\n") + counts + AtomLines(atoms) + BondLines((int)atoms.size()) +
         after_bonds + end + close;
}

// The atoms of a drawing, for a failure's message.
std::string Shown(const Drawn& d) {
  std::string text;
  char atom[128];
  for (const DrawnAtom& a : d.Atoms) {
    snprintf(atom, sizeof atom, "%s %.6g %.6g %.6g; ", a.Label.c_str(), a.X, a.Y, a.Z);
    text += atom;
  }
  return text + std::to_string(d.Bonds.size()) + " bonds";
}

}  // namespace

// Each convention beside ethane and butane, and alone: the file comes in as the same file without
// what the convention adds, from Importieren, the clipboard and a drop, and nothing is said.
TEST_F(MolfileConventionsTest, WhatTheFormatDefinesAndWritersAddComesIn) {
  const std::string ethane = Record(Chain(2)), butane = Record(Chain(4));
  const std::string cco = Record(Cco());
  struct Row {
    const char* Name;
    std::string Plain, With;   // the record without and with what the row adds
  } rows[] = {
      {"an atom-list block and its property line", cco,
       Record(Cco(), "  3 F    3   6   7  15\r\nM  ALS   3  3 F C   N   P   \r\n", 1)},
      {"an stext block whose text has a bond line's shape", cco,
       Record(Cco(), "    1.0000    2.0000\r\n  1  2  1  0\r\n", 0, 1)},
      {"\"S  SKP\" and the lines it passes over", cco, Record(Cco(), "S  SKP  2\r\n  1  3  1  0\r\nfrei\r\n")},
      {"property lines the program does not read", cco,
       Record(Cco(),
              "M  STY  1   1 SUP\r\nM  SAL   1  1   3\r\nM  SMT   1 OH\r\nA    3\r\n  1  2  1\r\nV    3 Wert\r\n"
              "G    3  1\r\nOMe\r\nM  APO  1   3   1\r\nM  REG 42\r\n")},
      {"data items after the bonds without \"M  END\"", cco,
       Record(Cco(), ">  <NAME>\r\nEthanol\r\n\r\n>  <ZAHL>\r\n  1  2  1  0\r\n\r\n", 0, 0, "")},
      {"a charge, then data items without \"M  END\"", Record(Cco(), "M  CHG  1   3  -1\r\n"),
       Record(Cco(), "M  CHG  1   3  -1\r\n>  <NAME>\r\nEthanolat\r\n\r\n", 0, 0, "")},
      {"a tab between a property line's words", Record(Cco(), "M  CHG  1   3  -1\r\n"),
       Record(Cco(), "M  CHG  1\t  3  -1\r\n")},
      {"\"M  END\" among the header lines", cco, Replaced(cco, "\r\n\r\n", "\r\nM  END\r\n")},
      {"a blank line before a record with a blank name", Replaced(cco, "Molekuel\r\n", "\r\n"),
       "\r\n" + Replaced(cco, "Molekuel\r\n", "\r\n")},
      {"blank lines before a record", cco, "\r\n\r\n\r\n\r\n\r\n" + cco},
      {"a comment before a record", cco, "# aus der Sammlung\r\n" + cco},
      {"an end mark before a record", cco, "\x1A\r\n" + cco},
      {"an end mark after a record", cco, cco + "\x1A"},
      {"a record without its \"$$$$\"", cco, Record(Cco(), "", 0, 0, "M  END\r\n", "")},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    for (int alone = 0; alone < 2; ++alone) {
      SCOPED_TRACE(alone ? "alone" : "between ethane and butane");
      const std::string plain = alone ? r.Plain : ethane + r.Plain + butane;
      // (A record without its "$$$$" is the last.)
      const std::string with = alone ? r.With : r.With.find("$$$$") == std::string::npos ? ethane + butane + r.With
                                                                                           : ethane + r.With + butane;
      const std::string plain_file = alone ? plain : r.With.find("$$$$") == std::string::npos ? ethane + butane + r.Plain : plain;
      EXPECT_LE(3u, ImportedAsGood("mit.sdf", with, plain_file, RowMolfile, {}).Atoms.size());
    }
  }
}

// A coordinate that a writer's "%10.4f" (or SYBYL MOL's "%9.4f") gives one character more than
// its columns, its last digit in the column after them: the number is read whole, as a MOL2 file
// of the same molecule gives it, and the fields after it one column further on; a letter there is
// a symbol out of place, and damage.
TEST_F(MolfileConventionsTest, ANumberOneCharacterWiderThanItsColumnsIsReadWhole) {
  struct Row {
    const char* Name;
    int Format;
    std::string Text;
    std::string X, Y, Z;   // the oxygen's place, as MOL2 gives it
  } rows[] = {
      {"z", RowMolfile, Record({{"C", "0.0000", "0.0000", "0.0000"}, {"C", "1.5000", "0.0000", "0.0000"},
                                {"O", "2.0000", "0.5000", "-15355.5894", " 0  3"}}),
       "2.0000", "0.5000", "-15355.5894"},
      {"x", RowMolfile, Record({{"C", "0.0000", "0.0000", "0.0000"}, {"C", "1.5000", "0.0000", "0.0000"},
                                {"O", "-15355.5894", "0.5000", "-1.2500", " 0  3"}}),
       "-15355.5894", "0.5000", "-1.2500"},
      {"y", RowMolfile, Record({{"C", "0.0000", "0.0000", "0.0000"}, {"C", "1.5000", "0.0000", "0.0000"},
                                {"O", "2.0000", "-15355.5894", "-1.2500", " 0  3"}}),
       "2.0000", "-15355.5894", "-1.2500"},
      {"SYBYL MOL z", RowSybyl,
       "   3 MOL          Probe                             0\r\n   1   1   0.0000   0.0000   0.0000C\r\n"
       "   2   1   1.5000   0.0000   0.0000C\r\n   3   8   2.0000   0.5000-1234.5678O\r\n   2 MOL\r\n"
       "   1   1   2            1\r\n   2   2   3            1\r\n   0 MOL\r\n",
       "2.0000", "0.5000", "-1234.5678"},
      {"SYBYL MOL x", RowSybyl,
       "   3 MOL          Probe                             0\r\n   1   1   0.0000   0.0000   0.0000C\r\n"
       "   2   1   1.5000   0.0000   0.0000C\r\n   3   8-1234.5678   0.5000  -1.2500O\r\n   2 MOL\r\n"
       "   1   1   2            1\r\n   2   2   3            1\r\n   0 MOL\r\n",
       "-1234.5678", "0.5000", "-1.2500"},
      {"SYBYL MOL z in all nine columns", RowSybyl,
       "   3 MOL          Probe                             0\r\n   1   1   0.0000   0.0000   0.0000C\r\n"
       "   2   1   1.5000   0.0000   0.0000C\r\n   3   8   2.0000   0.5000-123.4567O\r\n   2 MOL\r\n"
       "   1   1   2            1\r\n   2   2   3            1\r\n   0 MOL\r\n",
       "2.0000", "0.5000", "-123.4567"},
      {"SYBYL MOL z's last column", RowSybyl,
       "   3 MOL          Probe                             0\r\n   1   1   0.0000   0.0000   0.0000C\r\n"
       "   2   1   1.5000   0.0000   0.0000C\r\n   3   8   2.0000   0.5000   1.2345O\r\n   2 MOL\r\n"
       "   1   1   2            1\r\n   2   2   3            1\r\n   0 MOL\r\n",
       "2.0000", "0.5000", "1.2345"},
  };
  ImportExportParameters.Charge = 1;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    const bool charged = r.Format == RowMolfile;
    const std::string mol2 = std::string("@<TRIPOS>MOLECULE\r\nProbe\r\n3 2\r\nSMALL\r\nNO_CHARGES") +
                             "\r\n\r\n@<TRIPOS>ATOM\r\n1 C1 0.0000 0.0000 0.0000 C.3 1 M 0\r\n"
                             "2 C2 1.5000 0.0000 0.0000 C.3 1 M 0\r\n3 O3 " +
                             r.X + " " + r.Y + " " + r.Z + " O.3 1 M 0" +
                             "\r\n@<TRIPOS>BOND\r\n1 1 2 1\r\n2 2 3 1\r\n";
    Import("probe.ml2", mol2, RowSybyl2);
    Drawn good = Drawing();
    ASSERT_EQ(3u, good.Atoms.size());
    ASSERT_TRUE(Said().empty());
    // (MOL2's charges are not read: the MOLfile's charge code, in its column one further on, is.)
    if (charged) good.Atoms[2].Label = "O^+";
    const char* name = r.Format == RowMolfile ? "breit.sdf" : "breit.mol";
    Import(name, r.Text, r.Format);
    EXPECT_TRUE(Drawing() == good) << Shown(Drawing()) << " against " << Shown(good);
    EXPECT_TRUE(Said().empty());
    ImportClipboard(r.Text, r.Format);
    EXPECT_TRUE(Drawing() == good);
    EXPECT_TRUE(Said().empty());
  }
  // A letter in the column after z: a symbol out of place.
  const std::string ethane = Record(Chain(2)), butane = Record(Chain(4));
  Import("gut.sdf", ethane + butane, RowMolfile);
  const Drawn good = Drawing();
  Said();
  const std::string bad = Replaced(Record(Cco()), "    0.0000 O  ", "   -0.0000O   ");
  Import("kaputt.sdf", ethane + bad + butane, RowMolfile);
  EXPECT_TRUE(Drawing() == good);
  EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
}

// Damage in a record of an SD file, first, in the middle and last beside ethane and butane, from
// Importieren, the clipboard and a drop: ethane and butane come in as from the file without it,
// with one format error.
TEST_F(MolfileConventionsTest, DamageInARecordIsToldAndTheOthersComeIn) {
  const std::vector<std::string> told = {FormatErrorText};
  const std::string cco = Record(Cco());
  struct Row {
    const char* Name;
    std::string Text;
  } rows[] = {
      {"a mass difference that makes a mass number of 0", Replaced(cco, " O   0  0", " H  -1  0")},
      {"a mass difference that makes a mass number below 0", Replaced(cco, " O   0  0", " H  -3  0")},
      {"charge code 8", Replaced(cco, " O   0  0", " O   0  8")},
      {"charge code 99", Replaced(cco, " O   0  0", " O   0 99")},
      {"charge code 999", Replaced(cco, " O   0  0", " O   0999")},
      {"a negative charge code", Replaced(cco, " O   0  0", " O   0 -1")},
      {"a tab for a digit of x", Replaced(cco, "   23.0000", "   \t3.0000")},
      {"a tab for the sign of x", Replaced(cco, "   23.0000", "  \t23.0000")},
      {"a tab in the column after z", Replaced(cco, "    0.0000 O  ", "    0.0000\tO  ")},
      {"a tab between a bond's atoms", Replaced(cco, "  2  3  1  0", "  2\t 3  1  0")},
      {"a tab in the counts line", Replaced(cco, "  3  2  0", "  3\t 2  0")},
      {"a bond line moved by an inserted byte", Replaced(cco, "  2  3  1  0", "   2  3  1  0")},
      {"a bond line moved by a lost byte", Replaced(cco, "  2  3  1  0", "  2 3  1  0")},
      {"a counts line short of the bond count", Replaced(Replaced(cco, "  3  2  0  0  0  0  0  0  0  0999 V2000", "  3"),
                                                          "  1  2  1  0  0  0  0\r\n  2  3  1  0  0  0  0\r\n", "")},
      {"a bond line past the bonds' count after the blocks", Replaced(cco, "M  END", "  1  3  1  0\r\nM  END")},
      {"a property count that is none after \"S  SKP\"", Replaced(cco, "M  END", "S  SKP  x\r\nM  END")},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    const std::string ethane = Record(Chain(2)), butane = Record(Chain(4));
    for (int at = 0; at < 3; ++at) {
      SCOPED_TRACE(at == 0 ? "first" : at == 1 ? "in the middle" : "last");
      const std::string text = at == 0 ? r.Text + ethane + butane : at == 1 ? ethane + r.Text + butane : ethane + butane + r.Text;
      EXPECT_EQ(6u, ImportedAsGood("kaputt.sdf", text, ethane + butane, RowMolfile, told).Atoms.size());
    }
  }
}

// The last record of an SD file without its "$$$$" that is no record (its counts line none, or
// the file ending within its header lines) is told; the records before it come in.
TEST_F(MolfileConventionsTest, ALastRecordThatIsNoRecordIsTold) {
  const std::string ethane = Record(Chain(2)), butane = Record(Chain(4));
  for (const std::string& last : {std::string("Name\r\n  Programm\r\n\r\nkeine Zahlen\r\n    0.0000"),
                                  std::string("Name\r\n  Programm\r\n"), std::string("Name")}) {
    SCOPED_TRACE(last);
    const Drawn good = ImportedAsGood("rest.sdf", ethane + butane + last, ethane + butane, RowMolfile, {FormatErrorText});
    EXPECT_EQ(6u, good.Atoms.size());
  }
}

// A tab in a line of columns of SYBYL MOL and Alchemy (one molecule each): the molecule is refused
// with one format error, the drawing stays; the same file with the digit or blank the tab took the
// place of comes in.
TEST_F(MolfileConventionsTest, ATabInALineOfColumnsIsDamageInSybylMolAndAlchemy) {
  const std::string sybyl = "   3 MOL          Probe                             0\r\n   1   1   0.0000   0.0000   0.0000C\r\n"
                            "   2   1   1.5000   0.0000   0.0000C\r\n   3   8  23.0000   0.5000   0.0000O\r\n   2 MOL\r\n"
                            "   1   1   2            1\r\n   2   2   3            1\r\n   0 MOL\r\n";
  const std::string alchemy = "    3 ATOMS,     2 BONDS,     0 CHARGES\r\n"
                              "    1 C3     0.0000   0.0000   0.0000     0.0000\r\n"
                              "    2 C3     1.5000   0.0000   0.0000     0.0000\r\n"
                              "    3 O3    23.0000   0.5000   0.0000     0.0000\r\n"
                              "    1     1     2  SINGLE\r\n    2     2     3  SINGLE\r\n";
  struct Row {
    int Format;
    const char* Name;
    std::string Good, From, To;
  } rows[] = {
      {RowSybyl, "tab.mol", sybyl, "  23.0000", "  \t3.0000"},
      {RowSybyl, "tab.mol", sybyl, "   3 MOL", "\t  3 MOL"},
      {RowSybyl, "tab.mol", sybyl, "   1   1   2", "   1\t  1   2"},
      {RowSybyl, "tab.mol", sybyl, "   2 MOL", "\t  2 MOL"},
      {RowAlchemy, "tab.alc", alchemy, "   23.0000", "   \t3.0000"},
      {RowAlchemy, "tab.alc", alchemy, "    1     1     2", "    1\t    1     2"},
      {RowAlchemy, "tab.alc", alchemy, "    3 ATOMS", "\t   3 ATOMS"},
  };
  const std::vector<std::string> told = {FormatErrorText};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name + std::string(" ") + r.To);
    EXPECT_EQ(3u, ImportedAsGood(r.Name, Replaced(r.Good, r.From, r.To), r.Good, r.Format, told).Atoms.size());
  }
}

// A record at the SD cap: as many lines as a record of as many atoms and bonds as a drawing takes
// and the most lines of blocks and properties after them has (here 30,000 atoms, which the text
// buffer takes, and property lines up to the cap) comes in whole; one line more leaves it out with
// the format error, the records around it coming in.
TEST_F(MolfileConventionsTest, ARecordAtTheCapComesInAndOnePastItIsTold) {
  const int atoms = 30000, cap = 4 + ObjBufMaxRequest + 4096;
  std::string lines;
  for (int i = 0; i < atoms; ++i) lines += "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n";
  std::string properties;
  // Header and counts, the atoms, and the lines after them up to the cap, "M  END" the last.
  for (int p = 0; p < cap - 4 - atoms - 1; ++p) properties += "M  CHG  1   1   0\r\n";
  char counts[64];
  snprintf(counts, sizeof counts, "%5d  0  0  0  0  0  0  0  0  0999 V2000\r\n", atoms);
  const std::string capped = std::string("Kappe\r\n\r\n\r\n") + counts + lines + properties + "M  END\r\n$$$$\r\n";
  ImportExportParameters.C_to_Point = 1;
  Import("kappe.sdf", capped, RowMolfile);
  EXPECT_EQ(atoms, Live(ObjAtom));
  EXPECT_EQ(std::vector<std::string>{}, Said());
  const std::string ethane = Record(Chain(2)), butane = Record(Chain(4));
  Import("gut.sdf", ethane + butane, RowMolfile);
  const Drawn good = Drawing();
  Said();
  const std::string past = Replaced(capped, "M  END", "M  CHG  1   1   0\r\nM  END");
  Import("darueber.sdf", ethane + past + butane, RowMolfile);
  EXPECT_TRUE(Drawing() == good);
  EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
}

// The atom block's charge code (3 +1, 2 +2, 1 +3, 5 -1, 6 -2, 7 -3, 4 a radical) and an
// "M  CHG" entry, each read on its own: the label shows the charge ("Ladungen" ticked); an
// "M  CHG" past what a label carries (9,999) leaves the record out with the format error, the
// records around it coming in, and one at that bound comes in.
TEST_F(MolfileConventionsTest, TheChargeCodeAndTheChargeEntriesAreEachRead) {
  ImportExportParameters.Charge = 1;
  struct Row {
    const char* Code;         // the oxygen's mass difference and charge code
    const char* Properties;   // lines before "M  END"
    std::string Label;        // of the oxygen; empty: the record is left out
  } rows[] = {
      {" 0  3", "", "O^+"},
      {" 0  2", "", "O^+^+"},
      {" 0  1", "", "O^+^+^+"},
      {" 0  5", "", "O^-"},
      {" 0  6", "", "O^-^-"},
      {" 0  7", "", "O^-^-^-"},
      {" 0  0", "M  CHG  1   3   2\r\n", "O^+^+"},
      {" 0  5", "M  CHG  1   3   2\r\n", "O^+^+"},
      {" 0  0", "M  CHG  1   3 -9999\r\n", "O^9^9^9^9^-"},
      {" 0  0", "M  CHG  1   3 10000\r\n", ""},
      {" 0  0", "M  CHG  1   3 -10000\r\n", ""},
  };
  const std::string ethane = Record(Chain(2)), butane = Record(Chain(4));
  Import("gut.sdf", ethane + butane, RowMolfile);
  const Drawn good = Drawing();
  Said();
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.Code) + " " + r.Properties);
    std::vector<Atom> atoms = Cco();
    atoms[2].Rest = r.Code;
    const std::string record = Record(atoms, r.Properties);
    if (r.Label.empty()) {
      Import("geladen.sdf", ethane + record + butane, RowMolfile);
      EXPECT_TRUE(Drawing() == good);
      EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
      continue;
    }
    Import("geladen.sdf", record, RowMolfile);
    EXPECT_TRUE(Said().empty());
    const Drawn d = Drawing();
    ASSERT_EQ(3u, d.Atoms.size());
    EXPECT_EQ(r.Label, d.Atoms[2].Label);
  }
}
