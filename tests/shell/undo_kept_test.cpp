// Commands that end up adding nothing, or that the template view refuses, leave the user's work
// alone: the drawing, its name, changed state and selection, and the undo state byte for byte.
// The medium's Benzol with its aromatic circle deleted is the drawing; Undo brings the circle back.
#include "tests/shell/frame_fixture.h"
#include "tests/files/temp_folder.h"
#include "tests/support/molecule_builder.h"
#include "tests/support/clipboard_text.h"
#include "tests/files/print/test_printer.h"
#include "tests/shell/scripted_dialogs.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/own_button_ids.h"
#include "core/tool_state.h"
#include "files/document_record.h"
#include "files/named_open.h"
#include "files/selection_from_path.h"
#include "files/document_state.h"
#include "files/drawing_layout.h"
#include "files/drawing_stream.h"
#include "files/file_dialog_state.h"
#include "files/paths.h"
#include "files/exchange/import_driver.h"
#include "files/print/print_job.h"
#include "files/print/printer_dc.h"
#include "files/parameter_set_check.h"
#include "files/settings_format.h"
#include "model/record_finite.h"
#include "render/view.h"
#include "shell/palette_actions.h"
#include "files/snapshots.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/statistics.h"
#include "render/font_table.h"
#include "shell/own_buttons.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <functional>
#include <string>
#include <vector>

int CancelFileDialog(int, const char*);

namespace {

const std::string Samples = QV_TEST_DATA "\\..\\..\\resources\\medium\\samples\\";

// What the next file dialogs answer: a path, with "Einfügen" off, from the file or the clipboard,
// and the row of the format list chosen.
struct Answer {
  std::string Path;
  int Format;
  bool Clipboard;
  bool Sets = false;   // "Parametersatz mit einlesen"
};
std::deque<Answer> Answers;

int AnswerDialog(int, const char*) {
  if (Answers.empty()) return 0;
  const Answer a = Answers.front();
  Answers.pop_front();
  if (!FileDialogChoose(a.Path, a.Sets)) return 0;
  FileSelection.ImportFormat = FileSelection.ExportFormat = a.Format;
  FileSelection.ClipboardImport = a.Clipboard ? 1 : 0;
  return 1;
}

class UndoKeptTest : public FrameSessionTest {
 protected:
  void SetUp() override {
    FrameSessionTest::SetUp();
    Answers.clear();
    SessionStart(AnswerDialog);
  }
  void TearDown() override {
    FileSelection.ClipboardImport = 0;
    FileSelection.ReadParameterSets = 0;
    FrameSessionTest::TearDown();
  }
  // Benzol opened, its aromatic circle selected and deleted by Entf: 12 objects, Undo holds 13.
  void BenzolWithoutItsCircle() {
    const std::string benzol = folder_.Write("Benzol.qvz", TempFolder::Read(Samples + "Benzol.qvz"));
    ASSERT_EQ(StartDatei(benzol.c_str(), 0), 1);
    BuffersLock();
    ASSERT_EQ(Live(), 13);
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjAromaticCircle) RecFlags(i) |= FlagSelected;
    Key(VK_DELETE);
    ASSERT_EQ(Live(), 12);
    ASSERT_TRUE(SnapshotHasData(StreamUndo));
  }
  // The clipboard holding exactly this: the program's own format, text, or nothing.
  static void ClipboardPut(UINT format, const std::string& bytes) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (format) {
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
      memcpy(GlobalLock(block), bytes.c_str(), bytes.size() + 1);
      GlobalUnlock(block);
      SetClipboardData(format, block);
    }
    CloseClipboard();
  }
  // What the clipboard holds in the program's own format.
  static std::string ClipboardOwn() {
    std::string out;
    if (!OpenClipboard(nullptr)) return out;
    if (HANDLE h = GetClipboardData(AppState.ClipFormat)) {
      out.assign((const char*)GlobalLock(h), GlobalSize(h));
      GlobalUnlock(h);
    }
    CloseClipboard();
    return out;
  }
  // The undo state as kept: the stored drawing and the view that goes with it.
  static std::string UndoBytes() {
    SnapshotSlot* s = SnapshotSlotGet(StreamUndo);
    if (!s->Valid || !s->Block) return "";
    std::string out((const char*)GlobalLock(s->Block), s->ByteCount);
    GlobalUnlock(s->Block);
    return out.append((const char*)&s->SavedView, sizeof s->SavedView);
  }
  // The canvas painted: the bonds whose geometry a read or a put-back drawing left to compute have
  // it.
  void Painted() {
    BuffersUnlock();
    UpdateWindow(ShellWindows.Canvas);
    BuffersLock();
  }
  // The records with the slot after the last, and the labels.
  static std::string DrawingNow() {
    return std::string((const char*)&Rec(0), (ObjectBuffer.Count + 2) * sizeof(ObjectRecord)) +
           std::string(TextBuffer.Text, TextBuffer.Used);
  }
};

// Bearbeiten > Einfügen of what is no drawing of this program, of damaged data, of five bytes of
// the program's own format (whatever their version field holds) and of a drawing that does not
// fit: one message, and the drawing with its selection and the undo state as they were, so that
// Rückgängig still brings back what was deleted before.
TEST_F(UndoKeptTest, APasteThatAddsNothingKeepsTheUndoAndTheSelection) {
  BenzolWithoutItsCircle();
  RecFlags(1) |= FlagSelected;
  Key('C', true);   // Ctrl+C: one atom on the clipboard
  const std::string copy = ClipboardOwn();
  ASSERT_GT(copy.size(), 40u);
  const std::string undo = UndoBytes(), before = DrawingNow();
  struct Case {
    const char* Name;
    UINT Format;
    std::string Bytes;
    const char* Message;   // a part of the one message
  } cases[] = {
      {"empty clipboard", 0, "", "keine Zeichnung"},
      {"text", CF_TEXT, "Nur eine Notiz, kein Molek\xfcl.", "keine Zeichnung"},
      {"damaged data", AppState.ClipFormat, copy.substr(0, copy.size() / 2), ""},
      {"five bytes", AppState.ClipFormat, std::string("#!6x\0", 5), "keine Zeichnung"},
      // The version field of a later program, or of none, is no drawing this one can add.
      {"five bytes of version 7", AppState.ClipFormat, std::string("#!7x\0", 5), "keine Zeichnung"},
      {"five bytes of version 1", AppState.ClipFormat, std::string("#!1x\0", 5), "keine Zeichnung"},
      {"a version field of blanks", AppState.ClipFormat, std::string("#!  \0/e/", 8), "keine Zeichnung"},
      {"five bytes of version 2", AppState.ClipFormat, std::string("#!2x\0", 5), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ClipboardPut(c.Format, c.Bytes);
    UiFake.Boxes.clear();
    Command(CmdPaste);
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(c.Message), std::string::npos) << boxes[0];
    EXPECT_TRUE(DrawingNow() == before);
    EXPECT_TRUE(UndoBytes() == undo);
  }
  Key(VK_BACK, false, false, true);   // Alt+BkSp: the circle is back
  ASSERT_EQ(Live(), 13);
  // Past the record limit: the whole of Benzol copied, the drawing filled up with lines to just
  // below the limit, and one of them deleted.
  Key(VK_F11, true, true);   // Ctrl+Shift+F11: all selected
  Key('C', true);
  Command(CmdDeselectAll);
  ASSERT_NE(ObjBufEnsure(ObjBufMaxRequest, 0), 0);
  while (ObjectBuffer.Count < ObjBufMaxRequest - 3) {
    ObjectRecord& r = RecWrite(++ObjectBuffer.Count);
    r = ObjectRecord{};
    r.Type = ObjLine;
    r.Matrix[0] = r.Matrix[3] = 1;
    r.Line.OriginX = (float)(ObjectBuffer.Count % 200);
    r.Line.OriginY = (float)(ObjectBuffer.Count % 150);
    r.Line.Length = 0.5f;
  }
  RecFlags(ObjectBuffer.Count) |= FlagSelected;
  Key(VK_DELETE);
  const int all = Live();
  const std::string undo_large = UndoBytes(), large = DrawingNow();
  UiFake.Boxes.clear();
  Command(CmdPaste);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Nicht genügend Speicher für Grafikpuffer"});
  EXPECT_TRUE(DrawingNow() == large);
  EXPECT_TRUE(UndoBytes() == undo_large);
  Key(VK_BACK, false, false, true);
  EXPECT_EQ(Live(), all + 1);
}

// While a template is shown, the commands of the greyed menus are refused by key, by the
// shortcut bar and by their ids: leaving the view gives back the drawing and its undo state byte
// for byte, and Rückgängig brings the circle back, not the template.
TEST_F(UndoKeptTest, TheTemplateViewLeavesTheUndoOfTheDrawingAlone) {
  BenzolWithoutItsCircle();
  folder_.Write("Chinolin.qvz", TempFolder::Read(Samples + "Chinolin.qvz"));
  strcpy(Paths.TemplatePath, folder_.Path().c_str());
  strcpy(FileKinds[KindTemplate].Name, "Chinolin.qvz");
  const std::string undo = UndoBytes(), before = DrawingNow();
  const uint16_t changed = DrawingChangedFlag;
  Command(CmdTemplateDefault);
  ASSERT_EQ(ToolState.TemplateChooserMode, 1);
  const int shown = Live();
  ASSERT_GT(shown, 20);
  struct Step {
    const char* Name;
    std::function<void()> Run;
  } steps[] = {
      {"Ctrl+Shift+F11, Entf", [&] { Key(VK_F11, true, true); Key(VK_DELETE); }},
      {"Ctrl+Shift+F11, Shift+Entf", [&] { Key(VK_F11, true, true); Key(VK_DELETE, false, true); }},
      {"Ctrl+V", [&] { Key('V', true); }},
      {"Alt+BkSp", [&] { Key(VK_BACK, false, false, true); }},
      {"BkSp", [&] { Key(VK_BACK); }},
      {"F2, F7", [&] { Key(VK_F11, true, true); Key(VK_F2); Key(VK_F7); Key(VK_ESCAPE); }},
      {"the shortcut bar's delete", [&] { ButtonClickSend(ShortcutDelete); BuffersLock(); }},
      {"the menu ids", [&] {
         for (uint16_t id : {CmdSelectAll, CmdDelete, CmdPaste, CmdUndo, CmdDuplicate, CmdToBack}) Command(id);
       }},
  };
  ClipboardPut(AppState.ClipFormat, "");
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Name);
    s.Run();
    EXPECT_EQ(ToolState.TemplateChooserMode, 1);
    EXPECT_EQ(Live(), shown);
    EXPECT_TRUE(UndoBytes() == undo);
  }
  Command(CmdTemplateLeave);
  ASSERT_EQ(ToolState.TemplateChooserMode, 0);
  EXPECT_TRUE(DrawingNow() == before);
  EXPECT_TRUE(UndoBytes() == undo);
  EXPECT_EQ(DrawingChangedFlag, changed);
  Key(VK_BACK, false, false, true);
  EXPECT_EQ(Live(), 13);
  FileKinds[KindTemplate].Name[0] = 0;
}

// With nothing selected, Ausschneiden and Kopieren are greyed in the menu, and with no drawing of
// the program on the clipboard Einfügen is: their keys do what the greyed items do, nothing. The
// text another program put on the clipboard stays, nothing is said, and Rückgängig still brings
// back the circle; with nothing left to undo, Alt+BkSp does nothing either.
TEST_F(UndoKeptTest, AKeyWhoseMenuItemIsGreyedDoesNothing) {
  BenzolWithoutItsCircle();
  const std::string text = "Text aus einem anderen Programm";
  ClipboardPut(CF_TEXT, text);
  const std::string undo = UndoBytes(), before = DrawingNow();
  const uint16_t changed = DrawingChangedFlag;
  struct Step {
    const char* Name;
    std::function<void()> Press;
  } steps[] = {
      {"Ctrl+X", [&] { Key('X', true); }},
      {"Shift+Entf", [&] { Key(VK_DELETE, false, true); }},
      {"Ctrl+C", [&] { Key('C', true); }},
      {"Ctrl+Einfg", [&] { Key(VK_INSERT, true); }},
      {"Ctrl+Shift+C", [&] { Key('C', true, true); }},
      {"Entf", [&] { Key(VK_DELETE); }},
      {"Ctrl+V", [&] { Key('V', true); }},
      {"Shift+Einfg", [&] { Key(VK_INSERT, false, true); }},
      {"F10", [&] { Key(VK_F10, false, false, true); }},
  };
  UiFake.Boxes.clear();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Name);
    s.Press();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(DrawingNow() == before);
    EXPECT_TRUE(UndoBytes() == undo);
    EXPECT_EQ(DrawingChangedFlag, changed);
    EXPECT_EQ(ClipboardText(), text);
  }
  Key(VK_BACK, false, false, true);   // Alt+BkSp: the circle is back
  ASSERT_EQ(Live(), 13);
  ASSERT_FALSE(SnapshotHasData(StreamUndo));
  const std::string restored = DrawingNow();
  Key(VK_BACK, false, false, true);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(DrawingNow() == restored);
  // With the circle selected the same keys act: Ctrl+C puts it on the clipboard.
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type == ObjAromaticCircle) RecFlags(i) |= FlagSelected;
  Key('C', true);
  EXPECT_GT(ClipboardOwn().size(), 40u);
}

// Holding Ctrl starts the point-move mode, which greys the menu bar up to Parameter, as the 3D
// rotation, the rotation about z and the bond button do; so Ctrl+X, Ctrl+C and Ctrl+V as the user
// types them (and Ctrl+Einfg) always meet a greyed bar. Such a key ends the modes and then does what its menu item
// does in the drawing without them: with nothing selected (and no drawing of the program on the
// clipboard) nothing, the drawing, its undo and the other program's text kept; with everything
// selected Kopieren and Ausschneiden, the bar enabled again and Rückgängig bringing the cut back.
TEST_F(UndoKeptTest, AClipboardKeyInAModeThatGreysTheMenuBarActsAsItsItemWithoutTheMode) {
  auto bar_greyed = [&] {
    return (GetMenuState(GetMenu(Frame), MenuEdit, MF_BYPOSITION) & MF_GRAYED) != 0;
  };
  // Ctrl pressed, the key, Ctrl let go, as the keyboard sends them; with greyed, the key's item is
  // greyed and the key ends nothing: the mode is still on, the bar greyed, when Ctrl is let go.
  auto ctrl_key = [&](int key, bool greyed = false) {
    UiFakeKey(VK_CONTROL, true);
    SendMessageA(Frame, WM_KEYDOWN, VK_CONTROL, 0);
    BuffersLock();
    EXPECT_TRUE(bar_greyed());
    SendMessageA(Frame, WM_KEYDOWN, key, 0);
    SendMessageA(Frame, WM_KEYUP, key, 0xC0000000);
    BuffersLock();
    if (greyed) {
      EXPECT_TRUE(IsEditModeActive());
      EXPECT_TRUE(bar_greyed());
    }
    UiFakeKey(VK_CONTROL, false);
    SendMessageA(Frame, WM_KEYUP, VK_CONTROL, 0xC0000000);
    BuffersLock();
  };
  struct Mode {
    const char* Name;
    int Button;   // -1: none but Ctrl's own
  } modes[] = {{"Ctrl alone", -1},
               {"3D rotation", ShortcutRotate3D},
               {"rotation about z", ShortcutRotateZ},
               {"the bond button", ShortcutBondAlign}};
  const std::string text = "Text aus einem anderen Programm";
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.Name);
    auto start = [&] {
      if (m.Button >= 0) {
        ButtonClickSend(m.Button);
        BuffersLock();
        ASSERT_TRUE(IsEditModeActive());
        ASSERT_TRUE(bar_greyed());
      }
    };
    BenzolWithoutItsCircle();
    ClipboardPut(CF_TEXT, text);
    const std::string undo = UndoBytes(), before = DrawingNow();
    UiFake.Boxes.clear();
    for (int key : {(int)'X', (int)'C', (int)'V', VK_INSERT}) {
      SCOPED_TRACE(key);
      start();
      ctrl_key(key, true);
      Key(VK_ESCAPE);   // the mode the greyed key left alone, which settles its undo
      ASSERT_FALSE(IsEditModeActive());
      EXPECT_TRUE(Boxes().empty());
      EXPECT_TRUE(DrawingNow() == before);
      EXPECT_TRUE(UndoBytes() == undo);
      EXPECT_EQ(ClipboardText(), text);
    }
    Command(CmdSelectAll);
    start();
    ctrl_key('C');
    EXPECT_FALSE(IsEditModeActive());
    EXPECT_FALSE(bar_greyed());
    EXPECT_GT(ClipboardOwn().size(), 40u);
    start();
    ctrl_key('X');
    EXPECT_FALSE(IsEditModeActive());
    EXPECT_FALSE(bar_greyed());
    EXPECT_EQ(Live(), 0);
    Key(VK_BACK, false, false, true);   // Alt+BkSp
    EXPECT_EQ(Live(), 12);
  }
}

// Bearbeiten > Bindungslängen anpassen > Übernehmen in Benzol whose bonds were deleted waits for
// a bond that is not there: Esc, the ESC button, a palette button or opening a menu ends the
// wait, as another command does, and Rückgängig then brings the bonds back.
TEST_F(UndoKeptTest, TakingABondLengthWithNoBondToPickEndsWithTheNextCommand) {
  struct Way {
    const char* Name;
    std::function<void()> Run;
  } ways[] = {
      {"Esc", [&] { Key(VK_ESCAPE); }},
      {"the ESC button", [&] { ButtonClickSend(ShortcutCancel); BuffersLock(); }},
      {"a palette button", [&] {
         SendMessageA(OwnButtonHandles.Bond[1], WM_LBUTTONDOWN, 0, 0);
         SendMessageA(OwnButtonHandles.Bond[1], WM_LBUTTONUP, 0, 0);
         BuffersLock();
       }},
      {"the Bearbeiten menu", [&] {
         SendMessageA(Frame, WM_INITMENUPOPUP, (WPARAM)GetSubMenu(GetMenu(Frame), MenuEdit), MAKELPARAM(MenuEdit, FALSE));
         BuffersLock();
       }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.Name);
    BenzolWithoutItsCircle();
    Command(CmdDeselectAll);
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjBond) RecFlags(i) |= FlagSelected;
    Key(VK_DELETE);
    const int without = Live();
    ASSERT_LT(without, 12);
    Command(CmdBondLengthTake);
    ASSERT_EQ(ToolState.BondMode, 2);
    w.Run();
    EXPECT_EQ(ToolState.BondMode, 0);
    Command(CmdUndo);
    EXPECT_EQ(Live(), 12);
    ToolState.BondMode = 0;
  }
}

// Datei > Importieren with "Einfügen" off of what holds nothing to import, from a file or the
// clipboard: one message after the save question, and the drawing with its name, changed state
// and undo as before. A dropped description of nothing says so too and adds nothing.
TEST_F(UndoKeptTest, AnImportThatFindsNothingKeepsTheDrawingAndSaysSo) {
  BenzolWithoutItsCircle();
  const std::string undo = UndoBytes(), before = DrawingNow();
  const std::string molfile = "Name\r\n  Programm\r\n\r\n  1  0  0  0  0  0            999 V2000\r\n"
                              "    1.0000    2.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\nM  END\r\n";
  const std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe\0\x01", 20);
  const std::string note = "Nur eine Notiz, kein Molek\xfcl.\r\n";
  struct Case {
    const char* Name;
    std::string Text;
    int Format;   // 2 HP-GL, 6 TEST
    bool Clipboard;
  } cases[] = {
      {"notiz.hpg", note, 2, false}, {"notiz-clip.hpg", note, 2, true}, {"leer.tst", "", 6, false},
      {"bild.tst", binary, 6, false}, {"notiz.tst", note, 6, false},  {"molekuel.tst", molfile, 6, false},
      {"notiz-clip.tst", note, 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = folder_.Write(c.Name, c.Text);
    if (c.Clipboard) ClipboardPut(CF_TEXT, c.Text);
    UiFake.Boxes.clear();
    UiFake.Answers = {IDNO};   // not saved first
    Answers.push_back({path, c.Format, c.Clipboard});
    Command(CmdImport);
    FileSelection.ClipboardImport = 0;
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);   // the save question, then why nothing came
    EXPECT_EQ(boxes[1], "Formatfehler bei externer Datei (evtl. falscher Dateityp?)");
    EXPECT_TRUE(DrawingNow() == before);
    EXPECT_STREQ(DocumentTitle, "Benzol");
    EXPECT_EQ(DrawingChangedFlag, 2);
    EXPECT_TRUE(UndoBytes() == undo);
  }
  FilesDrop(Frame, {folder_.Write("leer2.tst", "COMPOUND;")}, {300, 200});
  BuffersLock();
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Formatfehler bei externer Datei (evtl. falscher Dateityp?)"});
  EXPECT_TRUE(DrawingNow() == before);
  Key(VK_BACK, false, false, true);
  EXPECT_EQ(Live(), 13);
}

// A character size in a dropped description that is no finite float is read as no number: every
// text and atom keeps the size the description started with, and the digits stay in the text.
TEST_F(UndoKeptTest, ATestSizeThatIsNoFiniteNumberChangesNoSize) {
  for (const char* size : {"1e39", "-1e39", "inf", "nan", "0x1p200"}) {
    SCOPED_TRACE(size);
    UiFake.Answers = {IDNO};
    Command(CmdNew);
    UiFake.Boxes.clear();
    const std::string text = std::string("TEXT 0 0 \"\\s") + size + " x\";TEXT 0 72 \"b\";COMPOUND;ATOM 1 0 144 \"N\";";
    FilesDrop(Frame, {folder_.Write("groesse.tst", text)}, {300, 200});
    BuffersLock();
    EXPECT_TRUE(Boxes().empty());
    ASSERT_EQ(ObjectBuffer.Count, 3);
    for (int i = 1; i <= 3; ++i)
      for (float m : Rec(i).Matrix) EXPECT_TRUE(std::isfinite(m)) << i;
    EXPECT_EQ(std::string(RecLabel(Rec(1))), std::string(size) + " x");
    EXPECT_FLOAT_EQ(Rec(1).Matrix[3], Rec(2).Matrix[3]);
  }
}


// ---- damaged records -----------------------------------------------------------------------------

// A drawing stream's object as the writer puts it: the 6-byte header (colour 0, width 0.1 mm)
// and the payload.
std::string StreamObject(int type, const std::string& payload) {
  return std::string{(char)type, 0, 10, 0, 0, 0} + payload;
}

void FloatPut(std::string& bytes, size_t at, float value) { memcpy(&bytes[at], &value, 4); }

std::string U16Bytes(size_t n) { return std::string{(char)(n & 255), (char)(n >> 8)}; }

// An object section ("/g/" or "/b/") of these objects.
std::string ObjectSection(char letter, const std::vector<std::string>& objects) {
  std::string s = std::string("/") + letter + "/" + U16Bytes(objects.size());
  for (const std::string& o : objects) s += o;
  return s;
}

// A drawing stream of version 6: the label block (its labels with their zero bytes), then the
// object sections, then the end.
std::string Stream6(const std::string& labels, const std::string& sections) {
  return std::string("#!6x\0/t/", 8) + U16Bytes(labels.size()) + labels + sections + "/e/";
}

// The payload of a text (43 bytes) or an atom (49) at (x, 20), 4 mm wide and high, its label at
// offset label of the label block, in font 1 of the face list.
std::string LabelPayload(int type, float x, uint16_t label) {
  std::string p(PayloadBytes(type, 6), '\0');
  const float placement[6] = {4, 0, 0, 4, x, 20};
  memcpy(&p[0], placement, sizeof placement);
  memcpy(&p[24], &label, 2);
  p[28] = 1;   // proportional
  const int weights = type == ObjAtom ? 34 : 33;
  const uint16_t values[4] = {400, 400, 100, 100};   // weights, font-2 height and width in percent
  memcpy(&p[weights], values, sizeof values);
  return p;
}

// The offset of the first object of type in a stream of version 6, at its header; npos for none.
size_t FirstObject(const std::string& bytes, int type) {
  size_t at = 5;
  auto u16 = [&](size_t i) { return (size_t)(uint8_t)bytes[i] | (size_t)(uint8_t)bytes[i + 1] << 8; };
  while (at + 5 <= bytes.size()) {
    const char letter = bytes[at + 1];
    at += 3;
    if (letter == 'T') {
      at += 4;
    } else if (letter == 'f') {
      at += 2 + 33 * u16(at);
    } else if (letter == 'g') {
      size_t k = u16(at);
      at += 2;
      for (; k && at < bytes.size(); --k) {
        if ((uint8_t)bytes[at] == type) return at;
        at += ObjectHeaderBytes + PayloadBytes((uint8_t)bytes[at], 6);
      }
      return std::string::npos;
    } else {
      at += 2 + u16(at);
    }
  }
  return std::string::npos;
}

// A stream with the f32 at offset of the payload of its first object of type set to value.
std::string WithFloat(std::string bytes, int type, size_t offset, float value) {
  const size_t at = FirstObject(bytes, type);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) FloatPut(bytes, at + ObjectHeaderBytes + offset, value);
  return bytes;
}

// What a failed read must leave: the drawing, the undo state, the name, the changed state and the
// face table.
struct WorkKept {
  std::string Drawing, Undo, Title;
  uint16_t Changed;
  int32_t Faces;
};

// Datei > Öffnen and Bearbeiten > Einfügen of a drawing (the current version and the older one
// of fixed layouts) whose one object holds a coordinate, a depth or a matrix entry that is no
// finite number: that object is damaged as any other, so the read fails with the one message,
// and the drawing, its undo, name, changed state and faces stay as they were. The same bytes with
// the number finite are pasted whole.
TEST_F(UndoKeptTest, AnObjectWithANumberThatIsNotFiniteIsADamagedObject) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const std::string benzol = TempFolder::Read(Samples + "Benzol.qvz");
  // Version 4: no comment, eight bytes, no faces, the label block, one atom.
  auto older = [](float x) {
    return std::string("#!4x\0\0\0" "12345678" "\0\0" "\x02\0N\0" "\x01\0", 23) +
           StreamObject(ObjAtom, LabelPayload(ObjAtom, x, 0));
  };
  // Atoms 1 and 2, bond type 1, widths infinite and 0.
  std::string bond("\x01\0\x02\0\x01", 5);
  bond += std::string(8, '\0');
  FloatPut(bond, 5, inf);
  struct Case {
    const char* Name;
    std::string Bytes;
    bool Open;   // Öffnen, else Einfügen
  } cases[] = {
      {"an atom at x infinite", WithFloat(benzol, ObjAtom, 16, inf), true},
      {"an atom at y not a number", WithFloat(benzol, ObjAtom, 20, nan), false},
      {"an atom at the depth -infinite", WithFloat(benzol, ObjAtom, 45, -inf), false},
      {"a bond of an infinite width", Stream6(std::string("N\0O\0", 4), ObjectSection('g', {StreamObject(ObjAtom, LabelPayload(ObjAtom, 10, 0)), StreamObject(ObjAtom, LabelPayload(ObjAtom, 20, 2)), StreamObject(ObjBond, bond)})), true},
      {"an aromatic circle whose matrix is not a number", WithFloat(benzol, ObjAromaticCircle, 0, nan), true},
      {"an aromatic circle of an infinite radius", WithFloat(benzol, ObjAromaticCircle, 24, inf), false},
      {"version 4: an atom at x infinite", older(inf), true},
      {"version 4: an atom at x not a number", older(nan), false},
  };
  BenzolWithoutItsCircle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Painted();
    const WorkKept before = {DrawingNow(), UndoBytes(), DocumentTitle, DrawingChangedFlag, FontCount};
    UiFake.Boxes.clear();
    if (c.Open) {
      UiFake.Answers = {IDNO};   // not saved first
      Answers.push_back({folder_.Write("beschaedigt.qvz", c.Bytes), 0, false});
      Command(CmdOpen);
    } else {
      ClipboardPut(AppState.ClipFormat, c.Bytes);
      Command(CmdPaste);
    }
    std::vector<std::string> boxes = Boxes();
    if (c.Open && !boxes.empty()) boxes.erase(boxes.begin());   // the save question
    EXPECT_EQ(boxes, std::vector<std::string>{"Fehler bei Grafikobjekt, QVZ-Datei ist fehlerhaft"});
    EXPECT_TRUE(DrawingNow() == before.Drawing);
    EXPECT_TRUE(UndoBytes() == before.Undo);
    EXPECT_EQ(DocumentTitle, before.Title);
    EXPECT_EQ(DrawingChangedFlag, before.Changed);
    EXPECT_EQ(FontCount, before.Faces);
  }
  for (const std::string& good : {older(30), WithFloat(benzol, ObjAtom, 16, 300)}) {
    const int live = Live();
    ClipboardPut(AppState.ClipFormat, good);
    Command(CmdPaste);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_GT(Live(), live);
  }
}

// A drawing whose first object section holds a bond to an atom it does not hold and whose second
// one holds a text whose label lies past the label block: Öffnen and Einfügen say once that the
// drawing is damaged, and the drawing stays.
TEST_F(UndoKeptTest, ADrawingDamagedTwiceSaysSoOnce) {
  const std::string bond("\x01\0\x09\0", 4);   // ordinals 1 and 9 of a section of two
  const std::string bytes =
      Stream6(std::string("N\0", 2), ObjectSection('g', {StreamObject(ObjAtom, LabelPayload(ObjAtom, 10, 0)), StreamObject(ObjPlainBond, bond)}) +
                                          ObjectSection('b', {StreamObject(ObjText, LabelPayload(ObjText, 30, 5))}));
  BenzolWithoutItsCircle();
  for (bool open : {true, false}) {
    SCOPED_TRACE(open ? "\xd6" "ffnen" : "Einf\xfcgen");
    Painted();
    const std::string undo = UndoBytes(), before = DrawingNow();
    UiFake.Boxes.clear();
    if (open) {
      UiFake.Answers = {IDNO};
      Answers.push_back({folder_.Write("zweimal.qvz", bytes), 0, false});
      Command(CmdOpen);
    } else {
      ClipboardPut(AppState.ClipFormat, bytes);
      Command(CmdPaste);
    }
    std::vector<std::string> boxes = Boxes();
    if (open && !boxes.empty()) boxes.erase(boxes.begin());
    EXPECT_EQ(boxes, std::vector<std::string>{"Fehler bei Grafikobjekt, QVZ-Datei ist fehlerhaft"});
    EXPECT_TRUE(DrawingNow() == before);
    EXPECT_TRUE(UndoBytes() == undo);
  }
}

// A bound on a step that may hang in a platform call, which no test can leave: past it the test
// ends as a fault under its name (the tests after it run on in a new process).
class HangBound {
 public:
  HangBound(DWORD seconds, const char* step) : Seconds(seconds), Step(step) {
    Done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    Thread = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
  }
  ~HangBound() {
    SetEvent(Done);
    WaitForSingleObject(Thread, INFINITE);
    CloseHandle(Thread);
    CloseHandle(Done);
  }

 private:
  static DWORD WINAPI Watch(void* self) {
    const HangBound& b = *static_cast<HangBound*>(self);
    if (WaitForSingleObject(b.Done, b.Seconds * 1000) == WAIT_OBJECT_0) return 0;
    fprintf(stdout, "\n[  HANG    ] %s did not end within %lu s\n", b.Step, b.Seconds);
    fflush(stdout);
    RaiseException(0xE0000001, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    return 1;
  }
  DWORD Seconds;
  const char* Step;
  HANDLE Done, Thread;
};

// Einfügen of a drawing whose text is stretched as far as the reach of a drawing allows (its
// size 2,000 m), wide, high or turned, then Selektieren > Alles deselektieren and the canvas
// painted: the program answers at once (no font that large is made), and the text is in the
// drawing. Stretched a thousand million times or 3e38 mm wide or high, it reaches beyond: the
// paste is refused at once with one message.
TEST_F(UndoKeptTest, ATextStretchedPastAnyDevicePastesAndDrawsAtOnce) {
  struct Case {
    const char* Name;
    size_t Entry;   // of the placement block
    float Value;
    bool Pasted;
  } cases[] = {
      {"2,000 m wide", 0, 2e6f, true},
      {"2,000 m high", 12, 2e6f, true},
      {"turned, 2,000 m", 4, 2e6f, true},
      {"a width factor of 1e9", 0, 4e9f, false},
      {"3e38 mm wide", 0, 3e38f, false},
      {"3e38 mm high", 12, 3e38f, false},
      {"stretched and turned", 4, 4e9f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    UiFake.Answers = {IDNO};
    Command(CmdNew);
    std::string text = LabelPayload(ObjText, 30, 0);
    FloatPut(text, c.Entry, c.Value);
    ClipboardPut(AppState.ClipFormat, Stream6(std::string("Probe\0", 6), ObjectSection('g', {StreamObject(ObjText, text)})));
    UiFake.Boxes.clear();
    {
      HangBound bound(60, "The paste, Alles deselektieren and the painting");
      Command(CmdPaste);
      Command(CmdDeselectAll);
      BuffersUnlock();
      InvalidateRect(ShellWindows.Canvas, nullptr, TRUE);
      UpdateWindow(ShellWindows.Canvas);
      BuffersLock();
    }
    if (!c.Pasted) {
      EXPECT_EQ(Boxes().size(), 1u);
      EXPECT_EQ(Live(), 0);
      continue;
    }
    EXPECT_TRUE(Boxes().empty());
    ASSERT_EQ(ObjectBuffer.Count, 1);
    EXPECT_EQ(Rec(1).Type, ObjText);
    EXPECT_STREQ(RecLabel(Rec(1)), "Probe");
  }
}

// ---- numbers that are not finite: no command makes one, no save writes one ------------------------

const char RangeLead[] = "Wert liegt au\xdf" "erhalb zul\xe4ssiger Grenzen: ";
const char DamagedText[] = "Fehler bei Grafikobjekt, QVZ-Datei ist fehlerhaft";

// The refusal of what lies beyond the reach of a drawing, with bounds a user reads.
const std::string ReachRefused = std::string(RangeLead) + "\n (-1000000 <-> 1000000) mm";

// That drawing (its atoms bonded to the one at 0) through Bearbeiten > Einfügen from the real
// clipboard, Öffnen and a drop, and a plot whose line runs 2.5 km imported: each is refused with
// the one range message, which names the reach of a drawing in mm; a MOLfile C-C-O at x = -2e37,
// 0 and +2e37 Angstrom imported is a damaged molecule, refused with the format error. Each time
// the drawing, its undo and its changed state stay as they were. Speichern unter and Öffnen of the
// saved drawing then bring it back without a word, and Rückgängig still undoes the delete.
TEST_F(UndoKeptTest, ADrawingBeyondTheReachIsRefusedOnEveryWayInWithItsBounds) {
  std::string bond("\x01\0\x03\0\x00", 5);
  bond += std::string(8, '\0');
  std::string bond2("\x02\0\x03\0\x00", 5);
  bond2 += std::string(8, '\0');
  const std::string outside = Stream6(std::string("C\0C\0C\0", 6),
                                  ObjectSection('g', {StreamObject(ObjAtom, LabelPayload(ObjAtom, 3e38f, 0)),
                                                      StreamObject(ObjAtom, LabelPayload(ObjAtom, -3e38f, 2)),
                                                      StreamObject(ObjAtom, LabelPayload(ObjAtom, 0, 4)),
                                                      StreamObject(ObjBond, bond), StreamObject(ObjBond, bond2)}));
  const std::string file = folder_.Write("weit.qvz", outside);
  const std::string molfile = folder_.Write("weit.mol",
      "CCO\r\n  Programm\r\n\r\n  3  2  0  0  0  0            999 V2000\r\n"
      "-2.0000e37    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
      "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
      " 2.0000e37    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
      "  1  2  1  0\r\n  2  3  1  0\r\nM  END\r\n");
  // (100,000,000 plotter units of 0.025 mm.)
  const std::string plot = folder_.Write("weit.hpg", "IN;SP1;PU0,0;PD100000000,0;PU;");
  BenzolWithoutItsCircle();
  enum Path { Pasted, Opened, Dropped, Imported, Plotted };
  for (Path path : {Pasted, Opened, Dropped, Imported, Plotted}) {
    SCOPED_TRACE(path);
    InvalidateRect(ShellWindows.Canvas, nullptr, TRUE);   // every bond's geometry computed
    Painted();
    const std::string undo = UndoBytes(), before = DrawingNow();
    const uint16_t changed = DrawingChangedFlag;
    UiFake.Boxes.clear();
    UiFake.Answers = {IDNO};   // not saved first
    if (path == Pasted) {
      ClipboardPut(AppState.ClipFormat, outside);
      Command(CmdPaste);
    } else if (path == Opened) {
      Answers.push_back({file, 0, false});
      Command(CmdOpen);
    } else if (path == Dropped) {
      BuffersUnlock();
      FilesDrop(Frame, {file}, {300, 200});
      BuffersLock();
    } else {
      const std::string& name = path == Imported ? molfile : plot;
      FileSelectionSet(name.c_str(), nullptr);
      Answers.push_back({name, ImportRowForExtension(path == Imported ? "mol" : "hpg"), false});
      Command(CmdImport);
    }
    std::vector<std::string> boxes = Boxes();
    if (path != Pasted && boxes.size() > 1) boxes.erase(boxes.begin());   // the save question
    EXPECT_EQ(boxes, std::vector<std::string>{path == Imported ? std::string("Formatfehler bei externer Datei (evtl. falscher Dateityp?)") : ReachRefused});
    EXPECT_TRUE(DrawingNow() == before);
    EXPECT_TRUE(UndoBytes() == undo);
    EXPECT_EQ(DrawingChangedFlag, changed);
  }
  const std::string saved = folder_.File("gespeichert.qvz");
  Answers.push_back({saved, 0, false});
  Command(CmdSaveAs);
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  Key(VK_BACK, false, false, true);   // Alt+BkSp: the circle is back
  EXPECT_EQ(Live(), 13);
  Answers.push_back({saved, 0, false});
  UiFake.Answers = {IDNO};
  Command(CmdOpen);
  std::vector<std::string> boxes = Boxes();
  if (!boxes.empty()) boxes.erase(boxes.begin());   // the save question
  EXPECT_EQ(boxes, std::vector<std::string>{});
  EXPECT_EQ(Live(), 12);
  // The refused plot left the pen where it stood: the next plot, which draws from the current
  // point, comes in whole.
  const std::string small = folder_.Write("klein.hpg", "IN;PD400,0,400,400;");
  FileSelectionSet(small.c_str(), nullptr);
  Answers.push_back({small, ImportRowForExtension("hpg"), false});
  UiFake.Answers = {IDNO};
  Command(CmdImport);
  boxes = Boxes();
  if (!boxes.empty()) boxes.erase(boxes.begin());   // the save question
  EXPECT_EQ(boxes, std::vector<std::string>{});
  int lines = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) lines += Rec(i).Type == ObjLine;
  EXPECT_EQ(lines, 2);
}

// Whether every record, every parameter set a drawing carries and the canvas's view hold numbers
// that the program computes with: within the reach of a drawing and the ranges of the sets.
void ExpectAllHeld(const char* step) {
  SCOPED_TRACE(step);
  for (int i = 1; i <= ObjectBuffer.Count; ++i) EXPECT_TRUE(RecordFinite(Rec(i))) << "record " << i;
  for (uint8_t group : {ParamGroupFont, ParamGroupBond, ParamGroupGraphic, ParamGroupPrint, ParamGroupGrid})
    EXPECT_TRUE(ParameterSetHeld(group, ParameterSetFor(group)->Current)) << "set " << (int)group;
  const View& v = CanvasView;
  for (float f : {v.ViewOriginX, v.ViewOriginY, v.FarX, v.FarY, v.MmPerPixelX, v.MmPerPixelY, v.Zoom})
    EXPECT_TRUE(std::isfinite(f)) << "the view";
}

// Two carbons bonded across the whole reach of a drawing, 10 mm inside its ends: Öffnen shows
// them at the smallest zoom without a word (the program chose that view); then each view
// command, the scroll bar pulled to its end, Druckvorschau, Drucken closed with OK and Drucken to
// the test printer, a click and a Ctrl+click of the bond, atom and every graphic tool in the view
// and beyond the reach: every record and every parameter set stays within its bounds, a click
// beyond the reach is refused with one message and places nothing, Speichern unter writes a
// file that Öffnen takes, and Rückgängig brings back what Entf deleted.
TEST_F(UndoKeptTest, ADrawingAcrossTheWholeReachCanBeViewedPrintedDrawnInSavedAndUndone) {
  const float edge = DrawingReach - 10;
  std::string bond("\x01\0\x02\0\x00", 5);
  bond += std::string(8, '\0');
  const std::string wide = Stream6(std::string("C\0C\0", 4),
                                   ObjectSection('g', {StreamObject(ObjAtom, LabelPayload(ObjAtom, -edge, 0)),
                                                       StreamObject(ObjAtom, LabelPayload(ObjAtom, edge, 2)),
                                                       StreamObject(ObjBond, bond)}));
  Answers.push_back({folder_.Write("breit.qvz", wide), 0, false});
  Command(CmdOpen);
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  ASSERT_EQ(Live(), 3);
  ExpectAllHeld("Öffnen");

  const std::string zoom_told = "Ung\xfcltiger Vergr\xf6\xdf" "erungsfaktor (>= 200)";
  for (uint16_t id : {CmdViewAll, CmdViewNormal, CmdViewDetail, CmdViewPrevious, CmdViewAll}) {
    Command(id);
    for (const std::string& b : Boxes()) EXPECT_EQ(b, zoom_told);   // the whole drawing does not fit
    ExpectAllHeld("a view command");
  }
  {
    const TestPrinterToFile printer(folder_.File("druck.ps"));
    for (int button : {IDOK, 1116}) {   // OK, then Drucken
      DialogScriptsInstall({{"PRINTOPTIONS", [button](HWND d) { DlgPress(d, button); }}});
      UiFake.Answers = {IDYES, IDYES};   // printed although it lies partly outside the sheet
      Command(CmdPrint);
      Boxes();
      ExpectAllHeld("Drucken");
      EXPECT_LE(std::fabs(PrintParameters.XShift), PrintShiftLimit);
    }
    UiFake.DialogDriver = nullptr;
  }
  Command(CmdPrintPreview);   // the page laid out on the canvas
  InvalidateRect(ShellWindows.Canvas, nullptr, TRUE);
  Painted();
  Command(CmdViewAll);
  Painted();
  Boxes();
  ExpectAllHeld("Druckvorschau");
  EXPECT_LE(std::fabs(PrintParameters.XShift), PrintShiftLimit);
  Command(CmdPrintPreview);
  Painted();
  Boxes();

  struct Tool {
    int Group, Index;
  } tools[] = {{ButtonGroupBond, 0}, {ButtonGroupAtom, 0}};
  std::vector<Tool> all(std::begin(tools), std::end(tools));
  for (int g = 0; g < GraphicButtonCount; ++g) all.push_back({ButtonGroupGraphic, g});
  AppActive = 1;   // the canvas takes presses only in the active program
  // A press at (x, y), the pointer drawn to (x + dx, y + dy) and let go there.
  auto click = [&](int x, int y, bool ctrl, int dx = 0, int dy = 0) {
    const WPARAM keys = ctrl ? MK_CONTROL : 0;
    UiFakeKey(VK_CONTROL, ctrl);
    SendMessageA(ShellWindows.Canvas, WM_MOUSEMOVE, keys, MAKELPARAM(x, y));
    UiFakeKey(VK_LBUTTON, true);
    SendMessageA(ShellWindows.Canvas, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y));
    if (dx || dy) {
      SendMessageA(ShellWindows.Canvas, WM_MOUSEMOVE, MK_LBUTTON | keys, MAKELPARAM(x + dx / 2, y + dy / 2));
      SendMessageA(ShellWindows.Canvas, WM_MOUSEMOVE, MK_LBUTTON | keys, MAKELPARAM(x + dx, y + dy));
    }
    UiFakeKey(VK_LBUTTON, false);
    SendMessageA(ShellWindows.Canvas, WM_LBUTTONUP, keys, MAKELPARAM(x + dx, y + dy));
    UiFakeKey(VK_CONTROL, false);
    BuffersLock();
  };
  RECT client;
  GetClientRect(ShellWindows.Canvas, &client);
  const int cx = client.right / 2, cy = client.bottom / 2;
  for (bool beyond : {false, true}) {
    Command(CmdViewAll);
    Boxes();
    if (beyond) {   // the thumb at the right end: the view lies beyond the reach
      SendMessageA(ShellWindows.Canvas, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100), 0);
      BuffersLock();
      ExpectAllHeld("the scroll bar at its end");
      ASSERT_GT(ViewWorldX(&CanvasView, (float)cx), DrawingReach);
    }
    for (const Tool& t : all)
      for (bool ctrl : {false, true}) {
        SCOPED_TRACE(testing::Message() << (beyond ? "beyond the reach, " : "") << "tool " << t.Group << "/" << t.Index
                                        << (ctrl ? ", Ctrl" : ""));
        PaletteButtonAction(nullptr, t.Group, t.Index, 0);
        BuffersLock();
        const int live = Live();
        click(cx - 60, cy - 40, ctrl, 40, 25);   // drawn: a line, a frame, a bond ...
        click(cx + 30, cy + 20, ctrl);   // a point more for the tools that take more
        click(cx + 50, cy - 20, ctrl);
        Key(VK_ESCAPE);
        const std::vector<std::string> boxes = Boxes();
        if (beyond) {
          EXPECT_EQ(boxes, (std::vector<std::string>{ReachRefused, ReachRefused, ReachRefused}));
          EXPECT_EQ(Live(), live);
        } else {
          EXPECT_EQ(boxes, std::vector<std::string>{});
        }
        ExpectAllHeld("a click");
      }
  }
  // The thumb in the middle: the view over the drawing again (Ganze Zeichnung cannot show all of
  // it, and says so).
  SendMessageA(ShellWindows.Canvas, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50), 0);
  BuffersLock();
  ASSERT_LT(std::fabs(ViewWorldX(&CanvasView, (float)cx)), DrawingReach);
  PaletteButtonAction(nullptr, ButtonGroupGraphic, 0, 0);
  BuffersLock();
  const int before = Live();
  click(cx - 60, cy + 60, false, 40, 0);   // a line where nothing is yet
  Key(VK_ESCAPE);
  AppActive = 0;
  ASSERT_GT(Live(), before);
  const std::string saved = folder_.File("gespeichert.qvz");
  Answers.push_back({saved, 0, false});
  Command(CmdSaveAs);
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  const int drawn = Live();
  Key(VK_F11, true, true);   // Ctrl+Shift+F11: all selected
  Key(VK_DELETE);
  ASSERT_EQ(Live(), 0);
  Key(VK_BACK, false, false, true);   // Alt+BkSp
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  EXPECT_EQ(Live(), drawn);
  ExpectAllHeld("Rückgängig");
  Answers.push_back({saved, 0, false});
  UiFake.Answers = {IDNO};
  Command(CmdOpen);
  std::vector<std::string> boxes = Boxes();
  if (!boxes.empty()) boxes.erase(boxes.begin());   // the save question
  EXPECT_EQ(boxes, std::vector<std::string>{});
  EXPECT_EQ(Live(), drawn);
}

// A drawing that holds a number that is not finite all the same (an atom's x planted in memory):
// Speichern into its file and Speichern unter a
// new name say once which bounds it lies beyond (not that a file is damaged) and write nothing,
// the old file stays byte for byte and the drawing still counts as changed. Put right, Speichern
// writes it.
TEST_F(UndoKeptTest, NoSaveWritesADrawingThatOeffnenWouldRefuse) {
  BenzolWithoutItsCircle();
  const std::string file = folder_.File("Benzol.qvz"), older = TempFolder::Read(file);
  const std::string other = folder_.File("anders.qvz");
  int atom = 0;
  for (int i = 1; i <= ObjectBuffer.Count && !atom; ++i)
    if (Rec(i).Type == ObjAtom) atom = i;
  ASSERT_NE(atom, 0);
  const float x = Rec(atom).Atom.OriginX;
  {
    RecWrite(atom).Atom.OriginX = std::numeric_limits<float>::infinity();
    const std::string told = ReachRefused;
    UiFake.Boxes.clear();
    Command(CmdSave);
    EXPECT_EQ(Boxes(), std::vector<std::string>{told});
    EXPECT_TRUE(TempFolder::Read(file) == older);
    EXPECT_NE(DrawingChangedFlag, 0);
    Answers.push_back({other, 0, false});
    Command(CmdSaveAs);
    EXPECT_EQ(Boxes(), std::vector<std::string>{told});
    EXPECT_FALSE(TempFolder::Exists(other));
    RecWrite(atom).Atom.OriginX = x;
  }
  Command(CmdSave);
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  EXPECT_FALSE(TempFolder::Read(file) == older);
  EXPECT_EQ(DrawingChangedFlag, 0);
}

// Rückgängig takes back what the program itself put in the undo state, whatever it holds: an
// atom planted beyond the reach of a drawing in memory, then Entf of another atom, then
// Alt+BkSp: no message, both atoms are back, the planted one where it was.
TEST_F(UndoKeptTest, RueckgaengigRestoresTheUndoStateWhateverItHolds) {
  BenzolWithoutItsCircle();
  std::vector<int> atoms;
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type == ObjAtom) atoms.push_back(i);
  ASSERT_GE(atoms.size(), 2u);
  const float x = Rec(atoms[0]).Atom.OriginX;
  RecWrite(atoms[0]).Atom.OriginX = 3 * DrawingReach;
  RecFlags(atoms[1]) |= FlagSelected;
  Key(VK_DELETE);
  const int deleted = Live();
  ASSERT_LT(deleted, 12);
  UiFake.Boxes.clear();
  Key(VK_BACK, false, false, true);   // Alt+BkSp
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  EXPECT_EQ(Live(), 12);
  bool planted = false;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) planted = planted || (Rec(i).Type == ObjAtom && Rec(i).Atom.OriginX == 3 * DrawingReach);
  EXPECT_TRUE(planted);
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type == ObjAtom && RecWrite(i).Atom.OriginX == 3 * DrawingReach) RecWrite(i).Atom.OriginX = x;
}

// Exportieren of a drawing that holds an atom at an infinite x or a depth that is no number
// nonetheless (the readers refuse them), in every molecule format: the numbers of every line are
// numbers, none "inf" or "nan".
TEST_F(UndoKeptTest, NoMoleculeWriterWritesANumberThatIsNotFinite) {
  BenzolWithoutItsCircle();
  int first = 0;
  for (int i = 1; i <= ObjectBuffer.Count && !first; ++i)
    if (Rec(i).Type == ObjAtom) first = i;
  ASSERT_NE(first, 0);
  RecWrite(first).Atom.OriginX = std::numeric_limits<float>::infinity();
  RecWrite(first).Atom.Z = std::numeric_limits<float>::quiet_NaN();
  // Such an atom fits no field: each export says so once, with the bounds of the format's x, and
  // writes nothing (the other atoms would have been written without it, or, where the writer
  // centres x, all at x = 0).
  const char* const bounds[] = {"", "(-9999 <-> 65536)", "(-65536 <-> 65536)", "(-999 <-> 9999)", "(-999 <-> 9999)",
                                "(-65536 <-> 65536)"};
  for (int row = 1; row <= 5; ++row) {
    SCOPED_TRACE(row);
    const std::string path = folder_.File("export" + std::to_string(row) + ".mol");
    Answers.push_back({path, row, false});
    UiFake.Boxes.clear();
    Command(CmdExport);
    const std::vector<std::string> said = Boxes();
    ASSERT_EQ(1u, said.size());
    EXPECT_NE(std::string::npos, said[0].find(bounds[row])) << said[0];
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str()));
  }
}

}  // namespace
