// What the user did last is kept however the next step comes: every way out of the program asks
// about a drawing changed in a mode still open, a mode key that changes nothing keeps the undo of
// the command before it, and a drop that replaces the drawing gives it the dropped file's comment.
#include "tests/shell/frame_fixture.h"
#include "tests/files/temp_folder.h"
#include "tests/shell/dialog_driver.h"
#include "tests/shell/scripted_dialogs.h"
#include "shell/startup.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/own_button_ids.h"
#include "core/messages.h"
#include "core/tool_state.h"
#include "files/document_record.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "files/exit_query.h"
#include "files/file_dialog_state.h"
#include "files/paths.h"
#include "files/selection_from_path.h"
#include "files/snapshots.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/statistics.h"
#include "render/font_table.h"
#include "shell/dialogs/font_dialogs.h"
#include "shell/dialogs/parameter_dialogs.h"
#include "shell/own_buttons.h"
#include "render/view.h"
#include <dlgs.h>
#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

int CancelFileDialog(int, const char*);

namespace {

const std::string Samples = QV_TEST_DATA "\\..\\..\\resources\\medium\\samples\\";

// What the next file dialogs answer: a path (empty: cancelled), with "Einfügen" off.
std::deque<std::string> Answers;

int AnswerDialog(int, const char*) {
  if (Answers.empty()) return 0;
  const std::string path = Answers.front();
  Answers.pop_front();
  if (path.empty() || !FileSelectionSet(path.c_str(), nullptr)) return 0;
  FileSelection.InsertIntoDrawing = 0;
  FileSelection.ReadParameterSets = 0;
  FileSelection.ClipboardImport = 0;
  return 1;
}

// The comment section of a drawing file as written: "#!6x", NUL, "/c/", u16 length, the text.
std::string DrawingComment(const std::string& path) {
  const std::string bytes = TempFolder::Read(path);
  if (bytes.size() < 10 || bytes.compare(5, 3, "/c/") != 0) return "(no comment section)";
  const size_t n = (uint8_t)bytes[8] | (uint8_t)bytes[9] << 8;
  return std::string(bytes.c_str() + 10, strnlen(bytes.c_str() + 10, std::min(n, bytes.size() - 10)));
}

class LeavingKeepsWorkTest : public FrameSessionTest {
 protected:
  void SetUp() override {
    FrameSessionTest::SetUp();
    // The tests deliver what the program posts to itself, the AutoChem start after the first
    // paint too: it stays off, as the user may have set it.
    auto_chem_at_start_ = SystemParameters.AutoMode_at_Start;
    SystemParameters.AutoMode_at_Start = 0;
    Answers.clear();
    SessionStart(AnswerDialog);
  }
  void TearDown() override {
    FrameSessionTest::TearDown();
    SystemParameters.AutoMode_at_Start = auto_chem_at_start_;
  }
  // A key pressed and let go, with Ctrl held around it when asked (Ctrl alone: key 0).
  void Key(int key, bool ctrl = false) {
    if (ctrl) {
      UiFakeKey(VK_CONTROL, true);
      SendMessageA(Frame, WM_KEYDOWN, VK_CONTROL, 1);
    }
    if (key) {
      UiFakeKey(key, true);
      SendMessageA(Frame, WM_KEYDOWN, key, 1);
      UiFakeKey(key, false);
      SendMessageA(Frame, WM_KEYUP, key, 0xC0000001);
    }
    if (ctrl) {
      UiFakeKey(VK_CONTROL, false);
      SendMessageA(Frame, WM_KEYUP, VK_CONTROL, 0xC0000001);
    }
    BuffersLock();
  }
  // The first atom pressed and dragged by dx pixels to the right with the left button.
  void AtomDrag(int dx) {
    int atom = 1;
    while (atom <= ObjectBuffer.Count && Rec(atom).Type != ObjAtom) ++atom;
    ASSERT_LE(atom, ObjectBuffer.Count);
    AppActive = 1;   // the canvas takes presses only in the active program
    const int x = ViewDeviceX(&CanvasView, Rec(atom).Atom.OriginX), y = ViewDeviceY(&CanvasView, Rec(atom).Atom.OriginY);
    SendMessageA(ShellWindows.Canvas, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageA(ShellWindows.Canvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(ShellWindows.Canvas, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + dx, y));
    SendMessageA(ShellWindows.Canvas, WM_LBUTTONUP, 0, MAKELPARAM(x + dx, y));
    AppActive = 0;
    BuffersLock();
  }
  // Where the atoms of the drawing stand (mm, x y z of each in turn).
  static std::vector<float> AtomPlaces() {
    std::vector<float> places;
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjAtom) places.insert(places.end(), {Rec(i).Atom.OriginX, Rec(i).Atom.OriginY, Rec(i).Atom.Z});
    return places;
  }
  // The medium's Benzol opened by Öffnen (a changed drawing before it is not saved).
  void BenzolOpen() {
    const std::string benzol = folder_.Write("Benzol.qvz", TempFolder::Read(Samples + "Benzol.qvz"));
    UiFake.Answers = {IDNO};
    Answers.push_back(benzol);
    Command(CmdOpen);
    Pump();   // what start-up and the open posted, as the message loop delivers it
    UiFake.Answers.clear();
    UiFake.Boxes.clear();
    ASSERT_EQ(Live(), 13);
    ASSERT_EQ(DrawingChangedFlag, 0);
  }
  // A sample of the medium opened by Öffnen (a changed drawing before it is not saved).
  void SampleOpen(const char* name) {
    const std::string path = folder_.Write(name, TempFolder::Read(Samples + name));
    UiFake.Answers = {IDNO};
    Answers.push_back(path);
    Command(CmdOpen);
    Pump();
    UiFake.Answers.clear();
    UiFake.Boxes.clear();
    ASSERT_GT(Live(), 20);
    ASSERT_EQ(DrawingChangedFlag, 0);
  }
  // The first atom's place on the canvas (client pixels).
  static POINT AtomPixel() {
    int atom = 1;
    while (atom < ObjectBuffer.Count && Rec(atom).Type != ObjAtom) ++atom;
    return {ViewDeviceX(&CanvasView, Rec(atom).Atom.OriginX), ViewDeviceY(&CanvasView, Rec(atom).Atom.OriginY)};
  }
  // The left button pressed on the first atom and the pointer moved by (dx, dy) in steps, the
  // button still held (the platform's key state says so too).
  void AtomDragHeld(int dx, int dy) {
    const POINT p = AtomPixel();
    AppActive = 1;   // the canvas takes presses only in the active program
    SendMessageA(ShellWindows.Canvas, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    UiFakeKey(VK_LBUTTON, true);
    SendMessageA(ShellWindows.Canvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    for (int step = 1; step <= 6; ++step)
      SendMessageA(ShellWindows.Canvas, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x + dx * step / 6, p.y + dy * step / 6));
    BuffersLock();
  }
  // ... and let go where the pointer is.
  void ButtonLetGo() {
    UiFakeKey(VK_LBUTTON, false);
    SendMessageA(ShellWindows.Canvas, WM_LBUTTONUP, 0, (LPARAM)LastPointerPos);
    AppActive = 0;
    BuffersLock();
  }
  // A click on the canvas at p (client pixels) with the left or the right button.
  void CanvasClick(POINT p, bool right) {
    const LPARAM at = MAKELPARAM(p.x, p.y);
    AppActive = 1;
    SendMessageA(ShellWindows.Canvas, WM_MOUSEMOVE, 0, at);
    SendMessageA(ShellWindows.Canvas, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, at);
    SendMessageA(ShellWindows.Canvas, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
    AppActive = 0;
    BuffersLock();
  }
  // A shortcut button clicked as the mouse clicks it.
  void ButtonClick(int button) {
    ButtonClickSend(button);
    BuffersLock();
  }
  // Every way out of the program, each telling whether the program may end as far as it tells:
  // Alt+F4, the close button and the system menu's Schließen, the window's close, the end of the
  // Windows session, Beenden.
  struct Way {
    const char* Name;
    std::function<bool()> Leave;
  };
  std::vector<Way> WaysOut() {
    return {
        {"Alt+F4", [this] {
           SendMessageA(Frame, WM_SYSKEYDOWN, VK_F4, 0x20000001);
           SendMessageA(Frame, WM_SYSKEYUP, VK_F4, 0xE0000001);
           Pump();
           return IsWindow(Frame) == FALSE;
         }},
        {"the close button and the system menu", [this] {
           SendMessageA(Frame, WM_SYSCOMMAND, SC_CLOSE, 0);
           Pump();
           return IsWindow(Frame) == FALSE;
         }},
        {"the window's close", [this] {
           SendMessageA(Frame, WM_CLOSE, 0, 0);
           BuffersLock();
           return IsWindow(Frame) == FALSE;
         }},
        {"the end of the session", [this] {
           const LRESULT allowed = SendMessageA(Frame, WM_QUERYENDSESSION, 0, 0);
           BuffersLock();
           return allowed != FALSE;
         }},
        {"Beenden", [this] {
           Command(CmdExit);
           Pump();
           return IsWindow(Frame) == FALSE;
         }},
    };
  }
  // Delivers what was posted to the program until nothing more waits.
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    BuffersLock();
  }
  decltype(SystemParameters.AutoMode_at_Start) auto_chem_at_start_ = 0;
};

// Benzol opened, the point-move mode switched on by E and the ring dragged 60 pixels to the right:
// whichever way the user leaves (Alt+F4, the close button or the system menu's Schließen, the
// window's close, the end of the Windows session, Beenden), the mode ends first, the drawing is
// changed and the exit query asks; cancelled, the program stays with the moved ring.
TEST_F(LeavingKeepsWorkTest, EveryWayOutAsksAboutWhatTheOpenModeMoved) {
  const std::vector<Way> ways = WaysOut();
  for (const Way& way : ways) {
    SCOPED_TRACE(way.Name);
    BenzolOpen();
    const std::vector<float> opened = AtomPlaces();
    Key('E');
    ASSERT_EQ(ToolState.PointMoveMode, 1);
    AtomDrag(60);
    ASSERT_NE(AtomPlaces(), opened);
    Pump();   // what the program posted meanwhile, as its message loop delivers it
    ASSERT_EQ(ToolState.PointMoveMode, 1);
    EXPECT_EQ(DrawingChangedFlag, 0);
    UiFake.Dialogs.clear();
    UiFake.DialogResults = {0};   // the exit query cancelled
    EXPECT_FALSE(way.Leave());
    EXPECT_EQ(UiFake.Dialogs, std::vector<std::string>{"QUERYALL"});
    ASSERT_TRUE(IsWindow(Frame));
    EXPECT_EQ(ToolState.PointMoveMode, 0);
    EXPECT_EQ(DrawingChangedFlag, 2);
    EXPECT_NE(AtomPlaces(), opened);
    UiFake.DialogResults.clear();
  }
}

// Benzol with its bonds deleted (the loose atoms go with them): Ctrl+C, Ctrl alone or E twice
// switch the point-move mode on and off without moving anything, and Rückgängig still brings back
// all 13 objects. A ring dragged in the mode, and a label edited by a Shift click (which runs the
// mode for the edit), are put back by Rückgängig.
TEST_F(LeavingKeepsWorkTest, AModeKeyThatMovesNothingKeepsTheUndoOfTheCommandBefore) {
  struct Press {
    const char* Name;
    std::function<void()> Run;
  } presses[] = {
      {"Ctrl+C", [&] { Key('C', true); }},
      {"Ctrl", [&] { Key(0, true); }},
      {"E, E", [&] { Key('E'); Key('E'); }},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(p.Name);
    BenzolOpen();
    Command(CmdSelectBonds);
    Command(CmdDelete);
    ASSERT_EQ(Live(), 1);   // the aromatic circle alone
    p.Run();
    EXPECT_EQ(ToolState.PointMoveMode, 0);
    ASSERT_EQ(Live(), 1);
    Command(CmdUndo);
    EXPECT_EQ(Live(), 13);
  }
  const std::vector<float> before = AtomPlaces();
  Key('E');
  AtomDrag(60);
  Key('E');
  ASSERT_EQ(ToolState.PointMoveMode, 0);
  ASSERT_NE(AtomPlaces(), before);
  Command(CmdUndo);
  EXPECT_EQ(Live(), 13);
  EXPECT_EQ(AtomPlaces(), before);

  int atom = 1;
  while (Rec(atom).Type != ObjAtom) ++atom;
  const std::string label = RecLabel(Rec(atom));
  UiFake.DialogDriver = [](LPCSTR, HWND, DLGPROC, LPARAM) -> INT_PTR {
    strcpy(TextScratch, "N");
    return IDOK;
  };
  AppActive = 1;
  const int x = ViewDeviceX(&CanvasView, Rec(atom).Atom.OriginX), y = ViewDeviceY(&CanvasView, Rec(atom).Atom.OriginY);
  UiFakeKey(VK_SHIFT, true);
  SendMessageA(ShellWindows.Canvas, WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(x, y));
  SendMessageA(ShellWindows.Canvas, WM_LBUTTONDOWN, MK_SHIFT | MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageA(ShellWindows.Canvas, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(x, y));
  UiFakeKey(VK_SHIFT, false);
  AppActive = 0;
  UiFake.DialogDriver = nullptr;
  BuffersLock();
  ASSERT_EQ(ToolState.PointMoveMode, 0);
  ASSERT_STREQ(RecLabel(Rec(atom)), "N");
  Command(CmdUndo);
  EXPECT_EQ(RecLabel(Rec(atom)), label);
}

// A drawing whose comment is "Probe\nzweite Zeile", all of it deleted, and a MOLfile dropped onto
// the empty drawing: the drop replaces the drawing, which takes the MOLfile's line 3 as its
// comment in the header that Speichern unter offers and in the file it writes, whatever file
// dialog ran before; a drop onto a drawing with objects inserts, and the drawing keeps its own.
TEST_F(LeavingKeepsWorkTest, AReplacingDropGivesTheDrawingTheDroppedFilesComment) {
  const char* const own = "Probe\nzweite Zeile";
  const std::string probe = folder_.File("probe.qvz");
  BenzolOpen();
  CommentBufferSet(own);
  ASSERT_TRUE(FileSelectionSet(probe.c_str(), nullptr));
  uint32_t size = 0;
  ASSERT_EQ(FDrawingWrite(StreamFileKnown, 0, 1, &size), 1);
  const std::string molfile = folder_.Write(
      "drop.mol",
      "Drop\r\n  Programm\r\nDrop-Kommentar\r\n"
      "  2  1  0  0  0  0  0  0  0  0999 V2000\r\n"
      "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
      "    1.2000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
      "  1  2  1  0  0  0  0\r\nM  END\r\n");
  struct Case {
    const char* Name;
    std::function<void()> Before;   // after the drawing was opened
    bool Emptied;                   // all of it deleted before the drop
    const char* Comment;            // the drawing's comment after the drop
  } cases[] = {
      {"Öffnen", [] {}, true, "Drop-Kommentar\r\n"},
      {"Öffnen, Importieren cancelled", [&] { Command(CmdImport); }, true, "Drop-Kommentar\r\n"},
      {"Öffnen, Einstellungen laden cancelled", [&] { Command(CmdSettingsLoad); }, true, "Drop-Kommentar\r\n"},
      {"Öffnen, Neu", [&] { Command(CmdNew); }, false, "Drop-Kommentar\r\n"},
      {"Öffnen, a drop that inserts", [] {}, false, own},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    UiFake.Answers = {IDNO};
    Answers = {probe};
    Command(CmdOpen);
    ASSERT_EQ(Live(), 13);
    UiFake.Answers = {IDNO};
    c.Before();
    if (c.Emptied) {
      Command(CmdSelectAll);
      Command(CmdDelete);
      ASSERT_EQ(Live(), 0);
    }
    const int before = Live();
    UiFake.Answers.clear();
    UiFake.Boxes.clear();
    FilesDrop(Frame, {molfile}, {300, 200});
    BuffersLock();
    ASSERT_TRUE(UiFake.Boxes.empty()) << UiFake.Boxes[0].Text;
    ASSERT_EQ(Live(), before + 3);
    EXPECT_STREQ(FileHeaderCopies[HeaderOfDrawing].Comment, c.Comment);
    const std::string saved = folder_.File("ziel.qvz");
    DeleteFileA(saved.c_str());
    Answers = {saved};
    Command(CmdSaveAs);
    EXPECT_EQ(DrawingComment(saved), c.Comment);
    EXPECT_TRUE(UiFake.Boxes.empty()) << UiFake.Boxes[0].Text;
  }
}


// The platform's own font dialog (the program's template on ChooseFont), answered by the button
// once it shows.
int FontDialogButton = 0;
void CALLBACK FontDialogAnswer(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = ThreadDialogShown();
  if (!dialog) return;
  KillTimer(nullptr, id);
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(FontDialogButton, BN_CLICKED), (LPARAM)GetDlgItem(dialog, FontDialogButton));
}
BOOL FontChooseReal(CHOOSEFONTA* description) { return ChooseFontA(description); }

// Benzol with its bonds deleted (the aromatic circle is left) or with its circle deleted (atoms
// and bonds are left): Parameter > Bindungen..., Grafik... or Fonts... cancelled or confirmed
// with nothing changed, and the commands that find nothing selected to act on (Texte ersetzen,
// Löschen, In den Vordergrund, Vordergrund ein, Bindungslängen normieren), change nothing, and
// Rückgängig still brings back all 13 objects.
TEST_F(LeavingKeepsWorkTest, ADialogOrCommandThatChangesNothingKeepsTheUndoOfTheCommandBefore) {
  FontDialogLinks.Choose = FontChooseReal;
  struct Run {
    const char* Name;
    std::function<void()> Do;
  } runs[] = {
      {"Bindungen..., Abbrechen", [&] { DialogScriptSet([](HWND d) { DlgClick(d, IDCANCEL); }); Command(CmdBondParameters); }},
      {"Bindungen..., OK", [&] { DialogScriptSet([](HWND d) { DlgClick(d, IDOK); }); Command(CmdBondParameters); }},
      {"Grafik..., Abbrechen", [&] { DialogScriptSet([](HWND d) { DlgClick(d, IDCANCEL); }); Command(CmdGraphicParameters); }},
      {"Grafik..., OK", [&] { DialogScriptSet([](HWND d) { DlgClick(d, IDOK); }); Command(CmdGraphicParameters); }},
      {"Fonts..., Abbrechen", [&] {
         FontDialogButton = IDCANCEL;
         SetTimer(nullptr, 0, 50, FontDialogAnswer);
         Command(CmdFonts);
       }},
      {"Fonts..., OK", [&] {
         FontDialogButton = IDOK;
         SetTimer(nullptr, 0, 50, FontDialogAnswer);
         Command(CmdFonts);
       }},
      {"Texte ersetzen", [&] { Command(CmdDeselectAll); Command(CmdSubstituteTexts); }},
      {"L\xf6schen", [&] { Command(CmdDeselectAll); Command(CmdDelete); }},
      {"In den Vordergrund", [&] { Command(CmdDeselectAll); Command(CmdToFront); }},
      {"Vordergrund ein", [&] { Command(CmdDeselectAll); Command(CmdForegroundOn); }},
      {"Bindungsl\xe4ngen normieren", [&] { Command(CmdDeselectAll); Command(CmdBondLengthNormalize); }},
  };
  struct Before {
    const char* Name;
    uint16_t Select;   // what is selected and deleted
    int Left;
  } befores[] = {{"bonds deleted", CmdSelectBonds, 1}, {"circle deleted", 0, 12}};
  for (const Before& b : befores) {
    for (const Run& r : runs) {
      SCOPED_TRACE(std::string(b.Name) + ", " + r.Name);
      BenzolOpen();
      if (b.Select) {
        Command(b.Select);
      } else {
        for (int i = 1; i <= ObjectBuffer.Count; ++i)
          if (Rec(i).Type == ObjAromaticCircle) RecFlags(i) |= FlagSelected;
      }
      Command(CmdDelete);
      ASSERT_EQ(Live(), b.Left);
      UiFake.Boxes.clear();
      r.Do();
      UiFake.DialogDriver = nullptr;
      EXPECT_TRUE(UiFake.Boxes.empty()) << UiFake.Boxes[0].Text;
      ASSERT_EQ(Live(), b.Left);
      Command(CmdUndo);
      EXPECT_EQ(Live(), 13);
    }
  }
  FontDialogLinks.Choose = [](CHOOSEFONTA*) { return FALSE; };
}

// The platform's font dialog answered with the first face of its list that the drawing's face
// list does not hold, and OK.
std::vector<std::string> FacesHeld;
void CALLBACK FontDialogNewFace(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = ThreadDialogShown();
  if (!dialog) return;
  KillTimer(nullptr, id);
  HWND faces = GetDlgItem(dialog, cmb1);
  const LRESULT count = SendMessageA(faces, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char name[LF_FACESIZE + 8] = {};
    if (SendMessageA(faces, CB_GETLBTEXTLEN, i, 0) >= (LRESULT)sizeof name) continue;
    SendMessageA(faces, CB_GETLBTEXT, i, (LPARAM)name);
    if (std::find(FacesHeld.begin(), FacesHeld.end(), name) != FacesHeld.end()) continue;
    SendMessageA(faces, CB_SETCURSEL, i, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), (LPARAM)faces);
    break;
  }
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDOK));
}

// Benzol with its bonds deleted, nothing selected, and Fonts... confirmed with another face: the
// font parameters take the face and the face list grows by it, which Rückgängig does not take
// back, so the drawing is unchanged and Rückgängig still brings back all 13 objects.
TEST_F(LeavingKeepsWorkTest, AFaceAddedByFontsWithNothingSelectedKeepsTheUndoOfTheCommandBefore) {
  FontDialogLinks.Choose = FontChooseReal;
  BenzolOpen();
  Command(CmdSelectBonds);
  Command(CmdDelete);
  ASSERT_EQ(Live(), 1);
  Command(CmdDeselectAll);
  auto faces = [] {
    std::vector<std::string> names;
    for (int i = 0; i < FontCount; ++i) {
      FontFaceRecord face = {};
      if (FontTableGet(i, &face)) names.push_back(face.FaceName);
    }
    return names;
  };
  const std::vector<std::string> faces_before = faces();
  const FontParameterSet fonts = FontParameters;
  UiFake.Boxes.clear();
  FacesHeld = faces_before;
  SetTimer(nullptr, 0, 50, FontDialogNewFace);
  Command(CmdFonts);
  FontDialogLinks.Choose = [](CHOOSEFONTA*) { return FALSE; };
  EXPECT_TRUE(UiFake.Boxes.empty()) << UiFake.Boxes[0].Text;
  EXPECT_NE(memcmp(&fonts, &FontParameters, sizeof fonts), 0);
  // A face the list did not hold before (it was added while the dialog ran).
  const std::vector<std::string> faces_after = faces();
  EXPECT_TRUE(std::any_of(faces_after.begin(), faces_after.end(), [&](const std::string& f) {
    return std::find(faces_before.begin(), faces_before.end(), f) == faces_before.end();
  }));
  ASSERT_EQ(Live(), 1);
  Command(CmdUndo);
  EXPECT_EQ(Live(), 13);
}

// Benzol selected, Parameter > Bindungen..., an aromatic circle size applied by Anwenden and the
// dialog left by Abbrechen: the circle keeps the size, and Rückgängig gives it back the one it
// had.
TEST_F(LeavingKeepsWorkTest, WhatADialogChangedBeforeItsCancelIsUndone) {
  BenzolOpen();
  Command(CmdSelectAll);
  auto records = [] {   // the circle's size and matrix
    std::vector<float> size;
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjAromaticCircle) {
        size.push_back(Rec(i).Aromatic.SizePercent);
        size.insert(size.end(), Rec(i).Matrix, Rec(i).Matrix + 4);
      }
    return size;
  };
  const std::vector<float> opened = records();
  ASSERT_EQ(opened.size(), 5u);
  DialogScriptSet([](HWND d) {
    DlgFocus(d, BondFieldFirst + 10);
    DlgType(d, BondFieldFirst + 10, "40");
    DlgClick(d, DlgApply);
    DlgClick(d, IDCANCEL);
  });
  Command(CmdBondParameters);
  UiFake.DialogDriver = nullptr;
  ASSERT_NE(records(), opened);
  Command(CmdUndo);
  EXPECT_EQ(records(), opened);
}

// Chinolin, Alles selektieren, Verschieben and the molecule dragged: a mode switched on and off
// without a change (Z twice, Ctrl+Z twice, the shortcut bar's 3D rotation, rotation about z,
// plane alignment or join on and off, Verschieben or Drehen left by Esc or a right click) keeps
// the undo of the move, and Rückgängig puts the molecule back where it was opened.
TEST_F(LeavingKeepsWorkTest, AModeThatChangesNothingKeepsTheUndoOfTheMoveBefore) {
  auto right_click = [&] {
    const POINT p = AtomPixel();
    CanvasClick({p.x + 300, p.y + 200}, true);
  };
  struct Run {
    const char* Name;
    std::function<void()> Do;
  } runs[] = {
      {"Z, Z", [&] { Key('Z'); Key('Z'); }},
      {"Ctrl+Z, Ctrl+Z", [&] { Key('Z', true); Key('Z', true); }},
      {"3D rotation on and off", [&] { ButtonClick(ShortcutRotate3D); ButtonClick(ShortcutRotate3D); }},
      {"rotation about z on and off", [&] { ButtonClick(ShortcutRotateZ); ButtonClick(ShortcutRotateZ); }},
      {"3D rotation, X held, off", [&] {
         ButtonClick(ShortcutRotate3D);
         UiFakeKey('X', true);
         SendMessageA(Frame, WM_KEYDOWN, 'X', 1);
         UiFakeKey('X', false);
         SendMessageA(Frame, WM_KEYUP, 'X', 0xC0000001);
         BuffersLock();
         ButtonClick(ShortcutRotate3D);
       }},
      {"plane alignment on and off", [&] { ButtonClick(ShortcutPlane); ButtonClick(ShortcutPlane); }},
      {"join on and off", [&] { ButtonClick(ShortcutJoin); ButtonClick(ShortcutJoin); }},
      {"Verschieben, Esc", [&] { Command(CmdMove); Key(VK_ESCAPE); }},
      {"Drehen, right click", [&] { Command(CmdRotate); right_click(); }},
      {"Zoomen, Esc", [&] { Command(CmdZoom); Key(VK_ESCAPE); }},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.Name);
    SampleOpen("Chinolin.qvz");
    const std::vector<float> opened = AtomPlaces();
    Command(CmdSelectAll);
    Command(CmdMove);
    AtomDragHeld(60, 30);
    ButtonLetGo();
    ASSERT_FALSE(IsTransformModeActive());
    const std::vector<float> moved = AtomPlaces();
    ASSERT_NE(moved, opened);
    r.Do();
    EXPECT_FALSE(IsEditModeActive());
    EXPECT_FALSE(IsTransformModeActive());
    ASSERT_EQ(AtomPlaces(), moved);
    Command(CmdUndo);
    EXPECT_EQ(AtomPlaces(), opened);
  }
}


// Chinolin, Alles selektieren, Verschieben and the molecule dragged, then the molecule turned by
// a drag in the 3D rotation or the rotation about z: with the mode off, Rückgängig takes back the
// turn and leaves the move.
TEST_F(LeavingKeepsWorkTest, WhatAModeChangedIsUndone) {
  for (int button : {ShortcutRotate3D, ShortcutRotateZ}) {
    SCOPED_TRACE(button);
    SampleOpen("Chinolin.qvz");
    Command(CmdSelectAll);
    Command(CmdMove);
    AtomDragHeld(60, 30);
    ButtonLetGo();
    const std::vector<float> moved = AtomPlaces();
    ButtonClick(button);
    AtomDragHeld(40, 80);
    ButtonLetGo();
    ButtonClick(button);
    ASSERT_FALSE(IsEditModeActive());
    ASSERT_NE(AtomPlaces(), moved);
    Command(CmdUndo);
    EXPECT_EQ(AtomPlaces(), moved);
  }
}

// Chinolin, Alles selektieren, and the molecule dragged with the button still held in
// Verschieben, Drehen, Zoomen or the 3D rotation: whichever way the user leaves (Alt+F4, the
// close button, the window's close, the end of the session, Beenden), the drag ends as the
// release would, the drawing is changed and the exit query asks; cancelled, the program stays
// with the molecule where the user sees it.
TEST_F(LeavingKeepsWorkTest, EveryWayOutDuringADragAsksAboutWhatTheDragDid) {
  // Drehen and Zoomen take their centre by a click first, then the drag.
  auto centred = [&](uint16_t command) {
    Command(command);
    const POINT p = AtomPixel();
    CanvasClick({p.x - 40, p.y - 40}, false);
  };
  struct Mode {
    const char* Name;
    std::function<void()> Start;
  } modes[] = {
      {"Verschieben", [&] { Command(CmdMove); }},
      {"Drehen", [&] { centred(CmdRotate); }},
      {"Zoomen", [&] { centred(CmdZoom); }},
      {"3D rotation", [&] { ButtonClick(ShortcutRotate3D); }},
  };
  const std::vector<Way> ways = WaysOut();
  for (const Mode& m : modes) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(m.Name) + ", " + way.Name);
      SampleOpen("Chinolin.qvz");
      const std::vector<float> opened = AtomPlaces();
      Command(CmdSelectAll);
      m.Start();
      AtomDragHeld(60, 30);
      const std::vector<float> dragged = AtomPlaces();
      ASSERT_NE(dragged, opened);
      EXPECT_EQ(DrawingChangedFlag, 0);
      UiFake.Dialogs.clear();
      UiFake.DialogResults = {0};   // the exit query cancelled
      EXPECT_FALSE(way.Leave());
      UiFakeKey(VK_LBUTTON, false);
      AppActive = 0;
      EXPECT_EQ(UiFake.Dialogs, std::vector<std::string>{"QUERYALL"});
      ASSERT_TRUE(IsWindow(Frame));
      EXPECT_FALSE(IsTransformModeActive());
      EXPECT_FALSE(IsEditModeActive());
      EXPECT_EQ(DrawingChangedFlag, 2);
      EXPECT_EQ(AtomPlaces(), dragged);
      UiFake.DialogResults.clear();
    }
  }
}

// The same drags answered "Ja" in the exit query (the drawing saved under a name of the save
// dialog) at the end of the session and by Alt+F4: the file written opens with the molecule
// where the user saw it.
TEST_F(LeavingKeepsWorkTest, YesAtTheWayOutDuringADragSavesWhatTheUserSees) {
  for (bool session : {true, false}) {
    SCOPED_TRACE(session ? "the end of the session" : "Alt+F4");
    SampleOpen("Chinolin.qvz");
    Command(CmdSelectAll);
    ButtonClick(ShortcutRotate3D);
    AtomDragHeld(60, 30);
    const std::vector<float> dragged = AtomPlaces();
    const std::string saved = folder_.File(session ? "ende.qvz" : "altf4.qvz");
    DeleteFileA(saved.c_str());
    Answers = {saved};
    DialogScriptsInstall({{"QUERYALL", [](HWND d) {
                             DlgPress(d, QueryDrawingButton);
                             DlgPress(d, IDOK);
                           }}});
    if (session) {
      EXPECT_NE(SendMessageA(Frame, WM_QUERYENDSESSION, 0, 0), FALSE);
    } else {
      SendMessageA(Frame, WM_SYSKEYDOWN, VK_F4, 0x20000001);
      SendMessageA(Frame, WM_SYSKEYUP, VK_F4, 0xE0000001);
      Pump();   // the close the key posted
    }
    UiFake.DialogDriver = nullptr;
    UiFakeKey(VK_LBUTTON, false);
    AppActive = 0;
    BuffersLock();
    if (!session) {
      // The program ended; it is started again to open the file.
      ASSERT_FALSE(IsWindow(Frame));
      BuffersUnlock();
      ProgramStateClear(Frame);
      ProgramStateReset();
      Frame = MainFrameCreateAt(GetModuleHandleA(nullptr), 0, 0, 800, 600);
      ASSERT_NE(Frame, nullptr);
      SystemParameters.AutoMode_at_Start = 0;
      ShowWindow(Frame, SW_SHOWNOACTIVATE);
      FileDialogAnswer = AnswerDialog;
      BuffersLock();
      Pump();
    }
    ASSERT_TRUE(IsWindow(Frame));
    UiFake.Answers = {IDNO};
    Answers = {saved};
    Command(CmdOpen);
    EXPECT_EQ(DocumentTitle, std::string(session ? "ende" : "altf4"));
    EXPECT_EQ(AtomPlaces(), dragged);
  }
}



// Chinolin, Alles selektieren, the 3D rotation and the molecule turned with the button held, then
// the Datei menu opened from the keyboard (which ends the modes): the turn ends as its release
// would, and leaving asks about it.
TEST_F(LeavingKeepsWorkTest, AMenuOpenedDuringADragEndsItAsItsRelease) {
  SampleOpen("Chinolin.qvz");
  Command(CmdSelectAll);
  ButtonClick(ShortcutRotate3D);
  AtomDragHeld(60, 30);
  const std::vector<float> dragged = AtomPlaces();
  SendMessageA(Frame, WM_INITMENUPOPUP, (WPARAM)GetSubMenu(GetMenu(Frame), 0), MAKELPARAM(0, FALSE));
  BuffersLock();
  UiFakeKey(VK_LBUTTON, false);
  AppActive = 0;
  EXPECT_FALSE(IsEditModeActive());
  EXPECT_EQ(AtomPlaces(), dragged);
  EXPECT_EQ(DrawingChangedFlag, 2);
  UiFake.Dialogs.clear();
  UiFake.DialogResults = {0};
  SendMessageA(Frame, WM_CLOSE, 0, 0);
  BuffersLock();
  EXPECT_EQ(UiFake.Dialogs, std::vector<std::string>{"QUERYALL"});
  UiFake.DialogResults.clear();
}

// Chinolin, Alles selektieren, Verschieben and a drag with the button held, then a menu entered
// from the keyboard with D still down (Alt+D) or the Ansicht menu, whose popup ends no mode: the
// way into the menu ends the drag as its release, and Beenden then asks.
TEST_F(LeavingKeepsWorkTest, EveryWayIntoAMenuEndsAHeldDragAsItsRelease) {
  for (bool d_held : {true, false}) {
    SCOPED_TRACE(d_held ? "Alt+D" : "Alt+A");
    SampleOpen("Chinolin.qvz");
    Command(CmdSelectAll);
    Command(CmdMove);
    const std::vector<float> opened = AtomPlaces();
    AtomDragHeld(60, 30);
    UiFakeKey('D', d_held);
    HMENU bar = GetMenu(Frame);
    const int menu = d_held ? MenuFile : MenuView;
    SendMessageA(Frame, WM_INITMENU, (WPARAM)bar, 0);
    SendMessageA(Frame, WM_INITMENUPOPUP, (WPARAM)GetSubMenu(bar, menu), MAKELPARAM(menu, FALSE));
    BuffersLock();
    UiFakeKey('D', false);
    UiFakeKey(VK_LBUTTON, false);
    AppActive = 0;
    EXPECT_NE(AtomPlaces(), opened);
    EXPECT_EQ(DrawingChangedFlag, 2);
    UiFake.Dialogs.clear();
    UiFake.DialogResults = {0};
    Command(CmdExit);
    Pump();
    BuffersLock();
    EXPECT_EQ(UiFake.Dialogs, std::vector<std::string>{"QUERYALL"});
    UiFake.DialogResults.clear();
  }
}

}  // namespace
