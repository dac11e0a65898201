/*
 * Drives molecule import and export through the real frame window with the file dialog replaced by
 * a canned answer, then reads back the drawing and the message boxes for comparison. A command
 * stores path, format row and clipboard flag first, because the dialog hook picks them up while
 * SendMessageA is still running. Boxes pile up in UiFake until Said() takes them, so a test calls
 * it after each step whose messages it checks.
 */
#include "tests/shell/molecule_import_fixture.h"
#include <gtest/gtest.h>
#include <cstring>
#include "core/command_ids.h"
#include "files/document_state.h"
#include "files/selection_from_path.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "tests/support/clipboard_text.h"

int CancelFileDialog(int, const char*);

const char* const FormatErrorText = "Formatfehler bei externer Datei (evtl. falscher Dateityp?)";
const char* const AccessErrorText = "Fehler bei Zugriff auf externe Datei/Clipboard!";

// Changes the first occurrence only. A missing pattern fails the test but still returns the text
// unchanged, so the caller runs on.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no " << from;
    return text;
  }
  return text.replace(at, from.size(), to);
}

namespace {

// The path the next file dialog is left with, as the dialog leaves its choice.
std::string Chosen;
bool ChosenClipboard = false;
// Returns 0 when the path is not accepted, leaving the flags below untouched. The clipboard flag
// is set for the direction asked for only: with save nonzero, ClipboardImport stays 0.
int ChosenAnswer(int save, const char*) {
  if (!FileSelectionSet(Chosen.c_str(), nullptr)) return 0;
  FileSelection.InsertIntoDrawing = 0;
  FileSelection.ClipboardImport = !save && ChosenClipboard ? 1 : 0;
  FileSelection.ClipboardExport = save && ChosenClipboard ? 1 : 0;
  return 1;
}

ImportExportParameterSet OptionsBefore;

}  // namespace

void MoleculeImportTest::SetUp() {
  FrameTest::SetUp();
  selection_ = FileSelection;
  OptionsBefore = ImportExportParameters;
  ShowWindow(Frame, SW_SHOWNOACTIVATE);
  FileDialogAnswer = ChosenAnswer;
  UiFake.Boxes.clear();   // what the frame's creation had to say
}

// FileSelection and the options are put back after the base teardown, so changes made during it
// are undone too.
void MoleculeImportTest::TearDown() {
  FileDialogAnswer = CancelFileDialog;
  Chosen.clear();
  ChosenClipboard = false;
  FrameTest::TearDown();
  FileSelection = selection_;
  ImportExportParameters = OptionsBefore;
}

void MoleculeImportTest::Command(uint16_t id, const std::string& path, int format_row, bool clipboard) {
  CommandAnswered(id, path, format_row, clipboard, {IDNO});   // not saved first, when asked
}

// Any id other than CmdImport sets the export row. The answers are dropped afterwards so that an
// unused one cannot answer a later question.
void MoleculeImportTest::CommandAnswered(uint16_t id, const std::string& path, int format_row, bool clipboard,
                                         std::deque<int> answers) {
  Chosen = path;
  ChosenClipboard = clipboard;
  if (id == CmdImport) FileSelection.ImportFormat = (uint16_t)format_row;
  else FileSelection.ExportFormat = (uint16_t)format_row;
  UiFake.Answers = std::move(answers);
  SendMessageA(Frame, WM_COMMAND, id, 0);
  UiFake.Answers.clear();
  FileSelection.ClipboardImport = FileSelection.ClipboardExport = 0;
}

void MoleculeImportTest::Import(const std::string& name, const std::string& text, int format_row) {
  Command(CmdImport, folder_.Write(name, text), format_row);
}

void MoleculeImportTest::ImportClipboard(const std::string& text, int format_row) {
  if (!ClipboardTextPut(text)) {
    ADD_FAILURE() << "clipboard";
    return;
  }
  Command(CmdImport, folder_.File("clipboard.mol"), format_row, true);
}

// The name needs a dot, since its suffix is reused for the good file: "x.hin" gives "gut.hin".
// Dropped files are compared with the dropped good file, not with the imported one.
Drawn MoleculeImportTest::ImportedAsGood(const std::string& name, const std::string& text, const std::string& good,
                                         int format_row, const std::vector<std::string>& said) {
  const std::string good_name = "gut" + name.substr(name.rfind('.'));
  Import(good_name, good, format_row);
  const Drawn imported = Drawing();
  EXPECT_FALSE(imported.Atoms.empty());
  EXPECT_EQ(std::vector<std::string>{}, Said()) << "the good file";
  Import(name, text, format_row);
  EXPECT_TRUE(Drawing() == imported);
  EXPECT_EQ(said, Said());
  // Clipboard text ends at its first NUL, so such a text would arrive cut short.
  if (text.find('\0') == std::string::npos) {
    ImportClipboard(text, format_row);
    EXPECT_TRUE(Drawing() == imported);
    EXPECT_EQ(said, Said());
  }
  // A dropped ".mol" is a MOLfile: Alchemy and SYBYL MOL (rows 3 and 4) are not dropped.
  if (format_row == 3 || format_row == 4) return imported;
  New();
  FilesDrop(Frame, {folder_.Write(good_name, good)}, {300, 200});
  const Drawn dropped = Drawing();
  EXPECT_EQ(std::vector<std::string>{}, Said()) << "the good file dropped";
  New();
  FilesDrop(Frame, {folder_.Write(name, text)}, {300, 200});
  EXPECT_TRUE(Drawing() == dropped);
  EXPECT_EQ(said, Said());
  return imported;
}

void MoleculeImportTest::New() {
  UiFake.Answers = {IDNO};
  SendMessageA(Frame, WM_COMMAND, CmdNew, 0);
  UiFake.Answers.clear();
}

// Bonds get indexes into Atoms instead of record numbers, so drawings compare equal wherever their
// records lie. With atoms in records 1 and 3 and a bond in 2, the bond becomes 0 to 1; an end that
// is no live atom becomes -1.
Drawn MoleculeImportTest::Drawing() {
  BuffersLock();
  Drawn d;
  std::vector<int> atom_at(ObjectBuffer.Count + 2, -1);
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsLive(r) || r.Type != ObjAtom) continue;
    atom_at[i] = (int)d.Atoms.size();
    d.Atoms.push_back({RecLabel(r), r.Atom.OriginX, r.Atom.OriginY, r.Atom.Z});
  }
  // A second pass, as a bond's record may come before its atoms'.
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsLive(r) || r.Type != ObjBond) continue;
    const int a1 = r.Bond.Atom1 <= ObjectBuffer.Count ? atom_at[r.Bond.Atom1] : -1;
    const int a2 = r.Bond.Atom2 <= ObjectBuffer.Count ? atom_at[r.Bond.Atom2] : -1;
    d.Bonds.push_back({a1, a2, r.Bond.BondType});
  }
  BuffersUnlock();
  return d;
}

int MoleculeImportTest::Live(int type) {
  int n = 0;
  BuffersLock();
  for (int i = 1; i <= ObjectBuffer.Count; ++i) n += IsLive(Rec(i)) && Rec(i).Type == type;
  BuffersUnlock();
  return n;
}

// Yes/No/Cancel questions are left out but cleared with the rest; the mask ignores icon and button
// bits.
std::vector<std::string> MoleculeImportTest::Said() {
  std::vector<std::string> said;
  for (const ShownBox& b : UiFake.Boxes)
    if ((b.Style & MB_TYPEMASK) != MB_YESNOCANCEL) said.push_back(b.Text);
  UiFake.Boxes.clear();
  return said;
}
