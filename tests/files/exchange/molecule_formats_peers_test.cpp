// Open Babel and RDKit read the MOL2, Alchemy and HyperChem files the program writes; files that
// Open Babel writes from corpus ligands import with the atoms and bonds of the original.
#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>
#include "files/document_state.h"
#include "files/exchange/export_driver.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/import_driver.h"
#include "model/parameter_sets.h"
#include "tests/files/exchange/exchange_fixture.h"
#include "tests/files/temp_folder.h"

namespace {

// What Open Babel read, written again as MOL2: atoms "element charge" (the element of the atom
// type, the partial charge with one decimal) and bonds "a b type", numbered through all molecules of the file.
struct PeerView {
  std::vector<std::string> Atoms, Bonds;
  int Molecules = 0;
};

// Walks the peer's output line by line, with the last section header deciding how a line is read.
// Lines in sections other than ATOM and BOND match neither branch and drop out.
PeerView ObabelRead(const char* format, const std::string& unix_path) {
  PeerView v;
  std::istringstream out(ExchangeTest::Peer(std::string("/usr/bin/obabel -i") + format + " " + unix_path + " -omol2"));
  std::string line, section;
  int base = 0, count = 0;
  while (std::getline(out, line)) {
    // A carriage return left by getline would end up in the section name, and "MOLECULE\r" would
    // match nothing.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("@<TRIPOS>", 0) == 0) {
      section = line.substr(9);
      if (section == "MOLECULE") {
        ++v.Molecules;
        // MOL2 numbers the atoms of each molecule from 1, so the atoms counted so far are the
        // offset for its bonds. After a first molecule of six atoms, its bond "1 2" becomes "7 8".
        base = count;
      }
      continue;
    }
    std::istringstream f(line);
    if (section == "ATOM") {
      std::string id, name, x, y, z, type, sub, subname;
      double charge = 0;
      // A line with fewer than nine fields or without a numeric charge is neither stored nor
      // counted.
      if (!(f >> id >> name >> x >> y >> z >> type >> sub >> subname >> charge)) continue;
      char text[32];
      snprintf(text, sizeof text, " %.1f", charge);
      // "N.4" with the charge 1 becomes "N 1.0"; a type without a dot is kept whole, because
      // substr then runs to its end.
      v.Atoms.push_back(type.substr(0, type.find('.')) + text);
      ++count;
    } else if (section == "BOND") {
      int id = 0, a1 = 0, a2 = 0;
      std::string type;
      if (f >> id >> a1 >> a2 >> type) v.Bonds.push_back(std::to_string(base + a1) + " " + std::to_string(base + a2) + " " + type);
    }
  }
  return v;
}

// Each test gets a folder of its own, in which the program and Open Babel exchange their files.
class MoleculePeersTest : public ExchangeTest {
 protected:
  TempFolder folder_;
  void SetUp() override {
    ExchangeTest::SetUp();
    ImportExportParameters.Charge = 1;
  }
  // Hands the target over through the global FileSelection, runs the real export and returns the
  // path in the form the peers' command lines take. It uses EXPECT because ASSERT can't stand in a
  // function that returns a value.
  std::string Export(const char* format, const std::string& name) {
    snprintf(FileSelection.Directory, sizeof FileSelection.Directory, "%s\\", folder_.Path().c_str());
    snprintf(FileSelection.FileName, sizeof FileSelection.FileName, "%s", name.c_str());
    EXPECT_EQ(1, ExportRun(format));
    return UnixPath(folder_.File(name));
  }
  // Element symbols of the atoms (charges taken off) and the bonds as sorted atom pairs.
  static std::vector<std::string> Elements() {
    std::vector<std::string> symbols;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      if (Rec(i).Type != ObjAtom) continue;
      std::string label = RecLabel(Rec(i));
      // "N^+" gives "N"; without a "^" the label stays whole. An empty label stands for carbon,
      // hence the "C" below.
      label = label.substr(0, label.find('^'));
      symbols.push_back(label.empty() ? "C" : label);
    }
    return symbols;
  }
  static std::vector<std::string> Pairs() {
    // Bonds name their atoms by record number, and the records mix atoms with bonds. The ordinal
    // counts atoms only; the extra element is there because records are numbered from 1.
    std::vector<int> ordinal(ObjectBuffer.Count + 1, 0);
    int n = 0;
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjAtom) ordinal[i] = ++n;
    std::vector<std::string> pairs;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      if (Rec(i).Type != ObjBond) continue;
      const int a = ordinal[Rec(i).Bond.Atom1], b = ordinal[Rec(i).Bond.Atom2];
      // The smaller number comes first, so it doesn't matter from which end a file lists a bond.
      // Bond types are left out, so Pairs compares connectivity only.
      pairs.push_back(std::to_string(std::min(a, b)) + " " + std::to_string(std::max(a, b)));
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  }
};

}  // namespace

TEST_F(MoleculePeersTest, OpenBabelAndRdkitReadTheExports) {
  // An ammonium ketone alkoxide, and an isocyanide beside it whose atoms alternate with it in the
  // drawing.
  const int n = AtomAt(0, 0, "N^+"), cn = AtomAt(0, 40, "C^-");
  // Records are created in turn for the two molecules. A file sorted by molecule therefore
  // renumbers them: the isocyanide, atoms 2 and 4 of the drawing, becomes 7 and 8.
  const int c1 = AtomAt(12, 0, ""), nn = AtomAt(12, 40, "N^+");
  const int c2 = AtomAt(24, 0, ""), o1 = AtomAt(36, 0, "O"), c3 = AtomAt(24, 12, "");
  const int o2 = AtomAt(24, 24, "O^-");
  BondOf(n, c1, BondSingle);
  // A wedge carries no order of its own in these files; this bond and the hashed one below are
  // expected as type 1.
  BondOf(c1, c2, BondWedge);
  BondOf(c2, o1, BondDouble);
  BondOf(c2, c3, BondSingle);
  BondOf(c3, o2, BondHashedWedge);
  BondOf(cn, nn, BondTriple);
  struct Case {
    const char* format;
    const char* peer_format;
    const char* file;
    std::vector<std::string> atoms, bonds;
    int molecules;
  } cases[] = {
      // By molecule, with the charges as partial charges.
      {"SYBYL2", "mol2", "peers.ml2", {"N 1.0", "C 0.0", "C 0.0", "O 0.0", "C 0.0", "O -1.0", "C -1.0", "N 1.0"},
       {"1 2 1", "2 3 1", "3 4 2", "3 5 1", "5 6 1", "7 8 3"}, 2},
      {"HyperChem", "hin", "peers.hin", {"N 1.0", "C 0.0", "C 0.0", "O 0.0", "C 0.0", "O -1.0", "C -1.0", "N 1.0"},
       {"1 2 1", "2 3 1", "3 4 2", "3 5 1", "5 6 1", "7 8 3"}, 2},
      // In drawing order; Open Babel's Alchemy reader takes no charges (it computes its own).
      {"ALCHEMY", "alc", "peers.alc", {"N", "C", "C", "N", "C", "O", "C", "O"},
       {"1 3 1", "3 5 1", "5 6 2", "5 7 1", "7 8 1", "2 4 3"}, 1},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.format);
    PeerView v = ObabelRead(c.peer_format, Export(c.format, c.file));
    // Only the Alchemy case has one molecule. Its computed charges are cut off at the blank, so
    // that just the element is compared.
    if (c.molecules == 1)
      for (std::string& a : v.Atoms) a = a.substr(0, a.find(' '));
    EXPECT_EQ(c.atoms, v.Atoms);
    EXPECT_EQ(c.bonds, v.Bonds);
    EXPECT_EQ(c.molecules, v.Molecules);
  }
  // RDKit reads the first molecule of the MOL2 file.
  const std::string command = "/usr/bin/python3 " + UnixPath(DataPath("rdkit_read.py")) + " " + UnixPath(folder_.File("peers.ml2"));
  // The first case of the loop has left peers.ml2 in the folder, so this must come after it.
  const std::string out = Peer(command);
  for (const char* line : {"atom N", "atom O", "bond 1 2 1.0", "bond 3 4 2.0", "bond 5 6 1.0"})
    EXPECT_NE(std::string::npos, out.find(line)) << line << "\n" << out;
  EXPECT_EQ(std::string::npos, out.find("refused")) << out;
  // The first molecule ends at atom 6; a bond 7 8 would mean that the second was read too.
  EXPECT_EQ(std::string::npos, out.find("bond 7 8")) << out;
}

// The program's own reading of the SDF file is the reference. Open Babel converts the same file to
// each format, and the import of that must give the same elements in the same order and the same
// pairs.
TEST_F(MoleculePeersTest, CorpusLigandsWrittenByOpenBabelImport) {
  const char* const corpus[] = {"10gs_vww", "1aeg_4ap", "1d0x_mnq", "1kmm_ham", "1l4g_ncn", "5qcb_bhv"};
  struct Case {
    const char* format;
    const char* peer_format;
  } cases[] = {{"SYBYL2", "mol2"}, {"ALCHEMY", "alc"}, {"HyperChem", "hin"}};
  for (const char* name : corpus) {
    const std::string original = DataPath(std::string("corpus\\") + name + ".sdf");
    // Elements and Pairs walk every record up to Count, so whatever the previous ligand left must
    // be gone first.
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    ASSERT_EQ(0, ImportText("MDLMol", TempFolder::Read(original))) << name;
    const std::vector<std::string> elements = Elements(), pairs = Pairs();
    // An empty reference would agree with an import that brought nothing.
    ASSERT_FALSE(elements.empty());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + " " + c.format);
      // Open Babel writes beryllium to Alchemy files as the type "0".
      if (strcmp(name, "1d0x_mnq") == 0 && strcmp(c.format, "ALCHEMY") == 0) continue;
      const std::string converted = folder_.File(std::string(name) + "." + c.peer_format);
      const std::string said =
          Peer("/usr/bin/obabel -isdf " + UnixPath(original) + " -o" + c.peer_format + " -O " + UnixPath(converted));
      // Stops here when the peer failed, so that a missing or empty file isn't taken for an error
      // of the reader.
      ASSERT_NE(std::string::npos, said.find("1 molecule converted")) << said;
      ObjectBuffer.Count = 0;
      TextBuffer.Used = 0;
      ASSERT_EQ(0, ImportText(c.format, TempFolder::Read(converted)));
      EXPECT_EQ(elements, Elements());
      EXPECT_EQ(pairs, Pairs());
    }
  }
}

TEST_F(MoleculePeersTest, CorpusLigandExportsReadBackHereAndInOpenBabel) {
  // Most ligands lie deeper than 15 Angstrom: the HyperChem view must keep them all.
  for (const char* name : {"10gs_vww", "1kmm_ham"}) {
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    ASSERT_EQ(0, ImportText("MDLMol", DataRead(std::string("corpus\\") + name + ".sdf")));
    const std::vector<std::string> elements = Elements(), pairs = Pairs();
    struct Case {
      const char* format;
      const char* peer_format;
      // The extension may differ from the peer's name for the format ("ml2" and "mol2"), since
      // ObabelRead names the format on the command line.
      const char* extension;
    } cases[] = {{"SYBYL2", "mol2", "ml2"}, {"ALCHEMY", "alc", "alc"}, {"HyperChem", "hin", "hin"}};
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + " " + c.format);
      ObjectBuffer.Count = 0;
      TextBuffer.Used = 0;
      // The ligand is read afresh for each format, because the read-back at the end of the
      // previous round has replaced the drawing.
      ASSERT_EQ(0, ImportText("MDLMol", DataRead(std::string("corpus\\") + name + ".sdf")));
      const std::string path = Export(c.format, std::string(name) + "." + c.extension);
      const PeerView v = ObabelRead(c.peer_format, path);
      // With the peer only the numbers of atoms and bonds are compared; elements and pairs are
      // checked on the program's own read-back below.
      EXPECT_EQ(elements.size(), v.Atoms.size());
      EXPECT_EQ(pairs.size(), v.Bonds.size());
      ObjectBuffer.Count = 0;
      TextBuffer.Used = 0;
      ASSERT_EQ(0, ImportText(c.format, TempFolder::Read(folder_.File(std::string(name) + "." + c.extension))));
      EXPECT_EQ(elements, Elements());
      EXPECT_EQ(pairs, Pairs());
    }
  }
}
