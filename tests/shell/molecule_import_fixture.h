// Molecule files brought in and taken out as the user does it: Importieren and Exportieren with
// the file the dialog gives back (or its clipboard choice), a drop on the window; what the drawing
// then holds, and what the program said.
#pragma once
#include <windows.h>
#include <deque>
#include <string>
#include <vector>
#include "files/document_state.h"
#include "files/file_dialog_state.h"
#include "tests/files/temp_folder.h"
#include "tests/shell/frame_fixture.h"

// An atom of the drawing: its label and place; a bond: its atoms (as the atoms' positions among
// the drawing's atoms) and type.
struct DrawnAtom {
  std::string Label;
  float X, Y, Z;
  bool operator==(const DrawnAtom& o) const { return Label == o.Label && X == o.X && Y == o.Y && Z == o.Z; }
};
struct DrawnBond {
  int Atom1, Atom2, Type;
  bool operator==(const DrawnBond& o) const { return Atom1 == o.Atom1 && Atom2 == o.Atom2 && Type == o.Type; }
};
struct Drawn {
  std::vector<DrawnAtom> Atoms;
  std::vector<DrawnBond> Bonds;
  bool operator==(const Drawn& o) const { return Atoms == o.Atoms && Bonds == o.Bonds; }
};

class MoleculeImportTest : public FrameTest {
 protected:
  TempFolder folder_;
  FileSelectionRecord selection_ = {};   // the choices of the dialogs, put back afterwards
  void SetUp() override;
  void TearDown() override;
  // The menu command with the file the dialog gives back (a replacing import; with clipboard
  // set, the dialog's clipboard choice). A drawing with changes is not saved first.
  void Command(uint16_t id, const std::string& path, int format_row, bool clipboard = false);
  // The same with the answers given to the questions the command asks.
  void CommandAnswered(uint16_t id, const std::string& path, int format_row, bool clipboard, std::deque<int> answers);
  // Importieren of text written into a file of that name, in the format of the dialog's row.
  void Import(const std::string& name, const std::string& text, int format_row);
  // Importieren of text put on the clipboard, in the format of the row.
  void ImportClipboard(const std::string& text, int format_row);
  // text brought in with Importieren as a file of that name, from the clipboard (a text with a
  // NUL only from a file: the NUL would end the clipboard's) and dropped on an empty drawing: each
  // time the drawing holds what good gives the same way, and the program says what said lists;
  // good itself comes in without a word. A format whose files are not dropped (a dropped ".mol"
  // is a MOLfile) is not dropped. What good gave by Importieren.
  Drawn ImportedAsGood(const std::string& name, const std::string& text, const std::string& good, int format_row,
                       const std::vector<std::string>& said);
  // Neu, the drawing not saved first.
  void New();
  // The live atoms and bonds, in creation order.
  static Drawn Drawing();
  // How many live objects of the type the drawing holds.
  static int Live(int type);
  // The texts the program showed since the last call, the question whether to save left out.
  static std::vector<std::string> Said();
};

// text with its first from replaced by to (a failure when text holds no from).
std::string Replaced(std::string text, const std::string& from, const std::string& to);

extern const char* const FormatErrorText;   // "Formatfehler bei externer Datei (evtl. falscher Dateityp?)"
extern const char* const AccessErrorText;   // "Fehler bei Zugriff auf externe Datei/Clipboard!"
