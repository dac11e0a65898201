// Open Babel and RDKit read what the program writes: the same elements, bond orders, formal
// charges and isotopes; corpus files imported and written again give the canonical SMILES of the
// original.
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

// Base names only: the test adds the folder and ".sdf" for the original, and ".mol" for the
// export.
const char* const CorpusFiles[] = {"10gs_vww", "1aeg_4ap", "1aeo_2ap", "1aqx_gtd", "1cci_dmi", "1d0x_mnq",
                                   "1g9b_bab", "1gsq_gdn", "1gw1_nin", "1kmm_ham", "1l4g_ncn", "1rfn_pbz",
                                   "5qcb_bhv"};   // 105 atoms: bond lines such as "  1100"

// What a peer saw in one file: atoms "symbol charge isotope", bonds "a b order", SMILES.
struct PeerView {
  std::vector<std::string> Atoms, Bonds;
  std::string Smiles;
};

// Passes all files to one run of the script and opens a new view at each "file" line. The result
// has the order of the paths, so callers can pair them by index.
std::vector<PeerView> RdkitRead(const std::vector<std::string>& unix_paths) {
  std::string command = "/usr/bin/python3 " + ExchangeTest::UnixPath(ExchangeTest::DataPath("rdkit_read.py"));
  for (const std::string& p : unix_paths) command += " " + p;
  std::istringstream out(ExchangeTest::Peer(command));
  std::vector<PeerView> views;
  std::string line;
  while (std::getline(out, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Anything before the first "file" line is skipped by the next branch, so back() is never
    // called on an empty list.
    if (line.rfind("file ", 0) == 0) views.emplace_back();
    else if (views.empty()) continue;
    else if (line.rfind("atom ", 0) == 0) views.back().Atoms.push_back(line.substr(5));
    else if (line.rfind("bond ", 0) == 0) views.back().Bonds.push_back(line.substr(5));
    else if (line.rfind("smiles ", 0) == 0) views.back().Smiles = line.substr(7);
  }
  return views;
}

// Open Babel's canonical SMILES of a MOLfile (the first word of its output), empty when it read
// nothing.
std::string ObabelSmiles(const std::string& unix_path) {
  const std::string out = ExchangeTest::Peer("/usr/bin/obabel -imol " + unix_path + " -ocan");
  // The conversion message comes in the same text as the SMILES. Without this check the first word
  // of an error message would pass for a result.
  if (out.find("1 molecule converted") == std::string::npos) return "";
  std::istringstream in(out);
  std::string word;
  in >> word;
  return word;
}

// Open Babel writing the file again as a MOLfile: atoms "symbol charge isotope" and bonds.
PeerView ObabelRead(const std::string& unix_path) {
  // Takes the MOLfile apart by its fixed columns. On a failed conversion it returns an empty view,
  // which then fails the caller's comparison; Smiles stays empty in any case.
  PeerView v;
  const std::string out = ExchangeTest::Peer("/usr/bin/obabel -imol " + unix_path + " -omol");
  std::istringstream in(out);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (lines.size() < 4 || out.find("1 molecule converted") == std::string::npos) return v;
  size_t first = 0;
  while (first < lines.size() && lines[first].find("V2000") == std::string::npos) ++first;
  if (first == lines.size()) return v;
  // The counts are columns of three characters and may touch: "105106" is 105 atoms and 106 bonds,
  // which reading word by word would merge.
  const int atoms = atoi(lines[first].substr(0, 3).c_str()), bonds = atoi(lines[first].substr(3, 3).c_str());
  std::vector<int> charge(atoms + 1, 0), isotope(atoms + 1, 0);
  std::vector<std::string> symbol(atoms + 1);
  for (int i = 1; i <= atoms; ++i) {
    // Three coordinates of ten characters each come before the symbol.
    std::istringstream a(lines[first + i].substr(30));
    a >> symbol[i];
  }
  for (int j = 1; j <= bonds; ++j) {
    const std::string& b = lines[first + atoms + j];
    // Columns again: "  1100" joins atoms 1 and 100. The ".0" brings the order into the form of
    // the RDKit script, so one expected list serves both peers.
    v.Bonds.push_back(std::to_string(atoi(b.substr(0, 3).c_str())) + " " + std::to_string(atoi(b.substr(3, 3).c_str())) +
                      " " + std::to_string(atoi(b.substr(6, 3).c_str())) + ".0");
  }
  // The property lines start after the counts line, the atoms and the bonds. They come later than
  // the symbols, so the atom texts are put together only at the end.
  for (size_t k = first + atoms + bonds + 1; k < lines.size(); ++k) {
    const std::string& p = lines[k];
    if (p.rfind("M  CHG", 0) != 0 && p.rfind("M  ISO", 0) != 0) continue;
    std::istringstream e(p.substr(6));
    int n = 0;
    e >> n;
    // Each entry is an atom and its value: "M  CHG  2   1   1   3  -1" gives atom 1 the charge 1
    // and atom 3 the charge -1.
    for (int i = 0; i < n; ++i) {
      int atom = 0, value = 0;
      e >> atom >> value;
      // Keeps an atom number from the file from indexing outside the vectors; an entry cut short
      // leaves 0 here and is skipped too.
      if (atom < 1 || atom > atoms) continue;
      (p[3] == 'C' ? charge : isotope)[atom] = value;
    }
  }
  for (int i = 1; i <= atoms; ++i)
    v.Atoms.push_back(symbol[i] + " " + std::to_string(charge[i]) + " " + std::to_string(isotope[i]));
  return v;
}

class MolfilePeersTest : public ExchangeTest {
 protected:
  TempFolder folder_;
  void SetUp() override {
    ExchangeTest::SetUp();
    ImportExportParameters.Charge = 1;
  }
  // Exports whatever the object buffer holds at the moment, so the drawing must be built or
  // imported before the call.
  std::string Export(const std::string& name) {
    snprintf(FileSelection.Directory, sizeof FileSelection.Directory, "%s\\", folder_.Path().c_str());
    snprintf(FileSelection.FileName, sizeof FileSelection.FileName, "%s", name.c_str());
    EXPECT_EQ(1, ExportRun("MDLMol"));
    return UnixPath(folder_.File(name));
  }
  // What the exported drawing holds, as the peers should see it.
  static PeerView Expected(const std::vector<std::string>& atoms, const std::vector<std::string>& bonds) {
    return PeerView{atoms, bonds, ""};
  }
};

}  // namespace

TEST_F(MolfilePeersTest, BothPeersReadTheExportAsTheSameMolecule) {
  // The labels carry hydrogens, charges and isotopes as markup, and the file must hold them as
  // data: "NH_4^+" becomes N with charge 1, "^1^3&C&" becomes C with isotope 13.
  const int n = AtomAt(0, 0, "NH_4^+"), c = AtomAt(12, 0, "");
  const int o = AtomAt(24, 0, "O^-"), c13 = AtomAt(12, 12, "^1^3&C&"), cl = AtomAt(36, 0, "^3^7&C&l");
  const int hg = AtomAt(48, 0, "Hg^+^+"), c2 = AtomAt(0, 24, "CH_2"), n2 = AtomAt(12, 24, "N");
  BondOf(n, c, BondSingle);
  BondOf(c, o, BondSingle);
  BondOf(c, c13, BondDouble);
  BondOf(c13, c2, BondSingle);
  BondOf(c2, n2, BondTriple);
  BondOf(o, cl, BondWedge);
  (void)hg;
  // Atoms are expected in drawing order, which makes the second carbon with the triple bond atom
  // 7. The mercury has two "^+", hence the charge 2, and no bond; the wedge counts as order 1.
  const PeerView want = Expected({"N 1 0", "C 0 0", "O -1 0", "C 0 13", "Cl 0 37", "Hg 2 0", "C 0 0", "N 0 0"},
                                 {"1 2 1.0", "2 3 1.0", "2 4 2.0", "4 7 1.0", "7 8 3.0", "3 5 1.0"});
  const std::string path = Export("peers.mol");
  PeerView babel = ObabelRead(path);
  EXPECT_EQ(want.Atoms, babel.Atoms);
  // Open Babel writes the bonds in an order of its own.
  std::vector<std::string> sorted = want.Bonds;
  std::sort(sorted.begin(), sorted.end());
  std::sort(babel.Bonds.begin(), babel.Bonds.end());
  EXPECT_EQ(sorted, babel.Bonds);
  const auto rdkit = RdkitRead({path});
  // Must hold before rdkit[0] is used, since the list is empty when the script printed no "file"
  // line.
  ASSERT_EQ(1u, rdkit.size());
  EXPECT_EQ(want.Atoms, rdkit[0].Atoms);
  EXPECT_EQ(want.Bonds, rdkit[0].Bonds);
}

TEST_F(MolfilePeersTest, CorpusFilesGoThroughTheDrawingAndKeepTheirMolecule) {
  std::vector<std::string> originals, exports;
  for (const char* name : CorpusFiles) {
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    const std::string original = DataPath(std::string("corpus\\") + name + ".sdf");
    ASSERT_EQ(0, ImportText("MDLMol", TempFolder::Read(original))) << name;
    ASSERT_GT(ObjectBuffer.Count, 0) << name;
    originals.push_back(UnixPath(original));
    // Has to run before the next round clears the buffer.
    exports.push_back(Export(std::string(name) + ".mol"));
    const std::string want = ObabelSmiles(originals.back());
    // Two failed conversions would both give an empty string and compare as equal.
    ASSERT_FALSE(want.empty()) << name;
    EXPECT_EQ(want, ObabelSmiles(exports.back())) << name;
  }
  std::vector<std::string> all = originals;
  // Originals first, then exports in the same order: with 13 files, original 0 is compared with
  // view 13.
  all.insert(all.end(), exports.begin(), exports.end());
  const auto rdkit = RdkitRead(all);
  ASSERT_EQ(all.size(), rdkit.size());
  for (size_t k = 0; k < originals.size(); ++k) {
    // Guards the two comparisons below, which would also hold if RDKit had read neither file.
    EXPECT_FALSE(rdkit[k + originals.size()].Atoms.empty()) << exports[k];
    EXPECT_EQ(rdkit[k].Smiles, rdkit[k + originals.size()].Smiles) << exports[k];
    EXPECT_EQ(rdkit[k].Atoms, rdkit[k + originals.size()].Atoms) << exports[k];
  }
}
