// SD files brought in with Importieren and by a drop: every record comes in, each molecule beside
// the others, as Open Babel reads the file; a file past the drawing's record limit brings the
// records that fit and says so once.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>
#include "core/command_ids.h"
#include "files/document_state.h"
#include "files/file_dialog_state.h"
#include "files/selection_from_path.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "tests/files/peer_fixture.h"
#include "tests/files/temp_folder.h"
#include "tests/shell/molecule_import_fixture.h"
#include "tests/support/value_kept.h"

namespace {

struct AtomAt {
  float X, Y;
};

class SdImportTest : public MoleculeImportTest {
 protected:
  // The places of the live atoms, in creation order, and the number of live bonds.
  std::vector<AtomAt> Atoms(int* bonds = nullptr) {
    std::vector<AtomAt> atoms;
    const Drawn d = Drawing();
    for (const DrawnAtom& a : d.Atoms) atoms.push_back({a.X, a.Y});
    if (bonds) *bonds = (int)d.Bonds.size();
    return atoms;
  }
};

// The fragments of Open Babel's canonical SMILES of a file, one per molecule, sorted.
std::vector<std::string> Fragments(const std::string& said) {
  std::vector<std::string> parts;
  std::istringstream lines(said);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("converted") != std::string::npos) continue;
    std::istringstream smiles(line.substr(0, line.find_first_of(" \t\r")));
    for (std::string part; std::getline(smiles, part, '.');)
      if (!part.empty()) parts.push_back(part);
  }
  std::sort(parts.begin(), parts.end());
  return parts;
}

}  // namespace

// Ethane, propane and butane, as RDKit writes them into one SD file with a data item each, come
// in whole and side by side; exported as a MOLfile they are the file's three molecules for Open Babel.
TEST_F(SdImportTest, EveryRecordComesInBesideTheOthers) {
  const std::string original = std::string(QV_TEST_DATA) + "\\..\\files\\exchange\\rdkit_alkanes.sdf";
  const std::string text = TempFolder::Read(original);
  ASSERT_FALSE(text.empty());
  Command(CmdImport, folder_.Write("alkane.sdf", text), 0);   // "MDL MOLfile(*.mol;*.sdf)"
  int bonds = 0;
  const std::vector<AtomAt> atoms = Atoms(&bonds);
  ASSERT_EQ(2u + 3u + 4u, atoms.size());
  EXPECT_EQ(1 + 2 + 3, bonds);
  for (auto& b : UiFake.Boxes) ADD_FAILURE() << b.Text;
  // The molecules' boxes, by the atoms of each record in turn: no two meet.
  struct Box {
    float XMin, XMax, YMin, YMax;
  };
  std::vector<Box> boxes;
  size_t at = 0;
  for (size_t n : {2u, 3u, 4u}) {
    Box b = {1e30f, -1e30f, 1e30f, -1e30f};
    for (size_t k = at; k < at + n; ++k) {
      b.XMin = std::min(b.XMin, atoms[k].X), b.XMax = std::max(b.XMax, atoms[k].X);
      b.YMin = std::min(b.YMin, atoms[k].Y), b.YMax = std::max(b.YMax, atoms[k].Y);
    }
    boxes.push_back(b);
    at += n;
  }
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t k = i + 1; k < boxes.size(); ++k)
      EXPECT_TRUE(boxes[i].XMax < boxes[k].XMin || boxes[k].XMax < boxes[i].XMin || boxes[i].YMax < boxes[k].YMin ||
                  boxes[k].YMax < boxes[i].YMin)
          << "molecules " << i + 1 << " and " << k + 1 << " meet";
  const std::string written = folder_.File("zurueck.mol");
  Command(CmdExport, written, 1);   // MDL MOLfile
  ASSERT_FALSE(TempFolder::Read(written).empty());
  const std::vector<std::string> want = Fragments(PeerRun("/usr/bin/obabel -isdf " + PeerUnixPath(original) + " -ocan"));
  ASSERT_EQ((std::vector<std::string>{"CC", "CCC", "CCCC"}), want);
  EXPECT_EQ(want, Fragments(PeerRun("/usr/bin/obabel -imol " + PeerUnixPath(written) + " -ocan")));
  for (auto& b : UiFake.Boxes) ADD_FAILURE() << b.Text;
}

// Chains of 999 carbons, one to a record, more than the drawing's record limit takes: dropped on
// the window, the records that fit come in whole, after one message of the full object buffer.
// The carbons come as points (the option "Symbole -> Punktatome: C"), so that their labels do not
// fill the text buffer first.
TEST_F(SdImportTest, AFilePastTheRecordLimitBringsTheRecordsThatFitWithOneMessage) {
  const ValueKept<int16_t> kept(ImportExportParameters.C_to_Point);
  ImportExportParameters.C_to_Point = 1;
  const int chain = 999, records = 40;
  std::string record = "Kette\r\n\r\n\r\n";
  char line[96];
  snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\r\n", chain, chain - 1);
  record += line;
  for (int i = 0; i < chain; ++i) {
    snprintf(line, sizeof line, "%10.4f%10.4f%10.4f C   0  0  0  0  0  0  0  0  0  0  0  0\r\n", 1.3 * i, 0.75 * (i % 2), 0.0);
    record += line;
  }
  for (int i = 1; i < chain; ++i) {
    snprintf(line, sizeof line, "%3d%3d  1  0\r\n", i, i + 1);
    record += line;
  }
  record += "M  END\r\n$$$$\r\n";
  std::string file;
  for (int r = 0; r < records; ++r) file += record;
  FilesDrop(Frame, {folder_.Write("ketten.sdf", file)}, {300, 200});
  int bonds = 0;
  const size_t atoms = Atoms(&bonds).size();
  const int fit = (ObjBufMaxRequest - 2) / (2 * chain - 1);
  EXPECT_EQ((size_t)(fit * chain), atoms);
  EXPECT_EQ(fit * (chain - 1), bonds);
  std::string said;
  for (auto& b : UiFake.Boxes) said += b.Text + "\n";
  ASSERT_EQ(1u, UiFake.Boxes.size()) << said;
  EXPECT_EQ("Nicht genügend Speicher für Grafikpuffer", UiFake.Boxes[0].Text);
}

namespace {

// A record of an SD file: the atom lines (x, y and z as their ten-column fields hold them), the
// bonds, the property lines.
struct SdAtom {
  std::string X, Y, Z, Symbol;
};

std::string Field(double v) {
  char text[16];
  snprintf(text, sizeof text, "%10.4f", v);
  return text;
}

std::string SdRecord(const std::string& name, const std::vector<SdAtom>& atoms,
                     const std::vector<std::pair<int, int>>& bonds, const std::vector<std::string>& properties = {}) {
  char line[128];
  std::string text = name + "\r\n  Probe\r\n\r\n";
  snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\r\n", (int)atoms.size(), (int)bonds.size());
  text += line;
  for (const SdAtom& a : atoms) {
    snprintf(line, sizeof line, "%10s%10s%10s %-3s 0  0  0  0  0  0  0  0  0  0  0  0\r\n", a.X.c_str(), a.Y.c_str(),
             a.Z.c_str(), a.Symbol.c_str());
    text += line;
  }
  for (const auto& b : bonds) {
    snprintf(line, sizeof line, "%3d%3d  1  0\r\n", b.first, b.second);
    text += line;
  }
  for (const std::string& p : properties) text += p + "\r\n";
  return text + "M  END\r\n> <Name>\r\n" + name + "\r\n\r\n$$$$\r\n";
}

// A chain of n atoms of one element, as a toolkit places it.
std::string SdChain(const std::string& name, int n, const std::string& symbol = "C") {
  std::vector<SdAtom> atoms;
  std::vector<std::pair<int, int>> bonds;
  for (int i = 0; i < n; ++i) {
    atoms.push_back({Field(1.299 * i), Field(i % 2 ? 0.75 : 0.0), Field(0), symbol});
    if (i) bonds.push_back({i, i + 1});
  }
  return SdRecord(name, atoms, bonds);
}

// Two atoms with their bond, the second atom's fields as given.
std::string SdPair(const std::string& x, const std::string& y, const std::string& z) {
  return SdRecord("Paar", {{Field(0), Field(0), Field(0), "C"}, {x, y, z, "O"}}, {{1, 2}});
}

}  // namespace

// Ethane, butane, ethane and propane with one more record among them that the reader cannot take
// (or that holds no atoms), first or second in the file: the others come in exactly as from the
// file without it, and the import says once that the file has a fault; a record without atoms is
// no fault. A coordinate that is no number (text, decimal commas, blanks, a control character
// among its digits), a charge that is none, or a place that no drawing holds, is such a fault.
TEST_F(SdImportTest, ARecordThatCannotBeTakenIsLeftOutAndTheOthersComeInAsWithoutIt) {
  const std::string ethane = SdChain("Ethan", 2), butane = SdChain("Butan", 4), propane = SdChain("Propan", 3);
  const std::string v3000 =
      "V3000\r\n  Probe\r\n\r\n  0  0  0     0  0            999 V3000\r\nM  V30 BEGIN CTAB\r\n"
      "M  V30 COUNTS 2 1 0 0 0\r\nM  V30 BEGIN ATOM\r\nM  V30 1 C 0 0 0 0\r\nM  V30 2 O 1.5 0 0 0\r\n"
      "M  V30 END ATOM\r\nM  V30 BEGIN BOND\r\nM  V30 1 1 1 2\r\nM  V30 END BOND\r\nM  V30 END CTAB\r\nM  END\r\n$$$$\r\n";
  const std::string empty = "Leer\r\n  Probe\r\n\r\n  0  0  0  0  0  0  0  0  0  0999 V2000\r\nM  END\r\n$$$$\r\n";
  struct Case {
    const char* Name;
    std::string Record;
    bool Told;
  } cases[] = {
      {"ohne Atome", empty, false},
      {"V3000", v3000, true},
      {"Ladung ausserhalb", SdRecord("Ladung", {{Field(0), Field(0), Field(0), "N"}}, {}, {"M  CHG  1   2   1"}), true},
      {"Bindung ausserhalb", SdRecord("Bindung", {{Field(0), Field(0), Field(0), "N"}}, {{1, 2}}), true},
      {"nan in x", SdPair("       nan", Field(0), Field(0)), true},
      {"inf in y", SdPair(Field(1.5), "       inf", Field(0)), true},
      {"-inf in z", SdPair(Field(1.5), Field(0), "      -inf"), true},
      {"Dezimalkommas", SdPair("    3,0000", "    0,7500", "    0,0000"), true},
      {"Text in y", SdPair(Field(1.5), "       abc", Field(0)), true},
      {"z leer", SdPair(Field(1.5), Field(0), "          "), true},
      {"Steuerzeichen in x", SdPair("   6\x13" "1.500", Field(0), Field(0)), true},
      {"Ladung ohne Zahl", SdRecord("Ladung", {{Field(0), Field(0), Field(0), "N"}}, {}, {"M  CHG  1   1  +x"}), true},
      {"1.0e39 in x", SdPair("    1.0e39", Field(0), Field(0)), true},
      {"63.1E60 in y", SdPair(Field(1.5), "   63.1E60", Field(0)), true},
      {"3.0e38 in x", SdPair("    3.0e38", Field(0), Field(0)), true},
      {"1e9 entfernt", SdPair("1000000000", Field(0), Field(0)), true},
  };
  const std::string rest = butane + ethane + propane;
  Import("ohne.sdf", ethane + rest, 0);
  const Drawn without = Drawing();
  ASSERT_EQ(2u + 4u + 2u + 3u, without.Atoms.size());
  ASSERT_EQ(1u + 3u + 1u + 2u, without.Bonds.size());
  EXPECT_TRUE(Said().empty());
  Import("ohne_erstes.sdf", rest, 0);
  const Drawn without_first = Drawing();
  EXPECT_TRUE(Said().empty());
  const std::vector<std::string> told = {FormatErrorText}, silent;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Import("mit.sdf", ethane + c.Record + rest, 0);
    EXPECT_TRUE(Drawing() == without);
    EXPECT_EQ(c.Told ? told : silent, Said());
    Import("mit_erstem.sdf", c.Record + rest, 0);
    EXPECT_TRUE(Drawing() == without_first);
    EXPECT_EQ(c.Told ? told : silent, Said());
  }
  // The last record broken off in its atoms is left out, and so are lines of text after the last
  // record, which make a record that is none; blank lines after it are no record.
  const std::string cut = SdChain("Abgebrochen", 3).substr(0, 160);
  Import("abgebrochen.sdf", ethane + rest + cut, 0);
  EXPECT_TRUE(Drawing() == without);
  EXPECT_EQ(told, Said());
  for (const std::string& after : {std::string("Ende der Liste\r\n"), std::string("\r\n\r\n\r\n"), std::string("\r\n")}) {
    Import("danach.sdf", ethane + rest + after, 0);
    EXPECT_TRUE(Drawing() == without);
    EXPECT_EQ(after[0] == '\r' ? silent : told, Said());
  }
  // A file none of whose records can be taken changes nothing.
  Import("nichts.sdf", SdPair("       nan", Field(0), Field(0)) + v3000 + empty, 0);
  EXPECT_TRUE(Drawing() == without);
  EXPECT_EQ(told, Said());
}
