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
#include "tests/shell/frame_fixture.h"
#include "tests/support/value_kept.h"

int CancelFileDialog(int, const char*);

namespace {

// The path the next file dialog is left with, as the dialog leaves its choice.
std::string Chosen;
int ChosenAnswer(int, const char*) { return FileSelectionSet(Chosen.c_str(), nullptr); }

struct AtomAt {
  float X, Y;
};

class SdImportTest : public FrameTest {
 protected:
  TempFolder folder_;
  FileSelectionRecord selection_ = {};   // the choices of the dialogs, put back afterwards
  void SetUp() override {
    FrameTest::SetUp();
    selection_ = FileSelection;
    ShowWindow(Frame, SW_SHOWNOACTIVATE);
    FileDialogAnswer = ChosenAnswer;
    UiFake.Boxes.clear();   // what the frame's creation had to say
  }
  void TearDown() override {
    FileDialogAnswer = CancelFileDialog;
    Chosen.clear();
    FrameTest::TearDown();
    FileSelection = selection_;
  }
  // The menu command with the file the dialog gives back.
  void Command(uint16_t id, const std::string& path, int format_row) {
    Chosen = path;
    if (id == CmdImport) FileSelection.ImportFormat = (uint16_t)format_row;
    else FileSelection.ExportFormat = (uint16_t)format_row;
    SendMessageA(Frame, WM_COMMAND, id, 0);
  }
  // The places of the live atoms, in creation order, and the number of live bonds.
  std::vector<AtomAt> Atoms(int* bonds = nullptr) {
    BuffersLock();
    std::vector<AtomAt> atoms;
    int n = 0;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      if (!IsLive(Rec(i))) continue;
      if (Rec(i).Type == ObjAtom) atoms.push_back({Rec(i).Atom.OriginX, Rec(i).Atom.OriginY});
      n += Rec(i).Type == ObjBond;
    }
    BuffersUnlock();
    if (bonds) *bonds = n;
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
