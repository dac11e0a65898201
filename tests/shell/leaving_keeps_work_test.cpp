// What the user did last is kept however the next step comes: every way out of the program asks
// about a drawing changed in a mode still open, a mode key that changes nothing keeps the undo of
// the command before it, and a drop that replaces the drawing gives it the dropped file's comment.
#include "tests/shell/frame_fixture.h"
#include "tests/files/temp_folder.h"
#include "core/app_state.h"
#include "core/command_ids.h"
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
#include "render/view.h"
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

class LeavingKeepsWorkTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The tests deliver what the program posts to itself, the AutoChem start after the first
    // paint too: it stays off, as the user may have set it.
    auto_chem_at_start_ = SystemParameters.AutoMode_at_Start;
    SystemParameters.AutoMode_at_Start = 0;
    ShowWindow(Frame, SW_SHOWNOACTIVATE);
    Answers.clear();
    FileDialogAnswer = AnswerDialog;
    strcpy(Paths.GraphicPath, folder_.Path().c_str());
    DocumentTitle[0] = 0;
    UiFake.Boxes.clear();
    BuffersLock();
    SnapshotFree(StreamUndo);
  }
  void TearDown() override {
    FileDialogAnswer = CancelFileDialog;
    BuffersUnlock();
    FrameTest::TearDown();
    SystemParameters.AutoMode_at_Start = auto_chem_at_start_;
  }
  void Command(uint16_t id) {
    SendMessageA(Frame, WM_COMMAND, id, 0);
    BuffersLock();   // the frame unlocks after each command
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
  int Live() {
    BufferStatistics();
    return ObjectStatistics.Live;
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
  // Delivers what was posted to the program until nothing more waits.
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    BuffersLock();
  }
  TempFolder folder_;
  decltype(SystemParameters.AutoMode_at_Start) auto_chem_at_start_ = 0;
};

// Benzol opened, the point-move mode switched on by E and the ring dragged 60 pixels to the right:
// whichever way the user leaves (Alt+F4, the close button or the system menu's Schließen, the
// window's close, the end of the Windows session, Beenden), the mode ends first, the drawing is
// changed and the exit query asks; cancelled, the program stays with the moved ring.
TEST_F(LeavingKeepsWorkTest, EveryWayOutAsksAboutWhatTheOpenModeMoved) {
  struct Way {
    const char* Name;
    std::function<bool()> Leave;   // whether the program may end, as far as the way tells
  } ways[] = {
      {"Alt+F4", [&] {
         SendMessageA(Frame, WM_SYSKEYDOWN, VK_F4, 0x20000001);
         SendMessageA(Frame, WM_SYSKEYUP, VK_F4, 0xE0000001);
         Pump();
         return IsWindow(Frame) == FALSE;
       }},
      {"the close button and the system menu", [&] {
         SendMessageA(Frame, WM_SYSCOMMAND, SC_CLOSE, 0);
         Pump();
         return IsWindow(Frame) == FALSE;
       }},
      {"the window's close", [&] {
         SendMessageA(Frame, WM_CLOSE, 0, 0);
         BuffersLock();
         return IsWindow(Frame) == FALSE;
       }},
      {"the end of the session", [&] {
         const LRESULT allowed = SendMessageA(Frame, WM_QUERYENDSESSION, 0, 0);
         BuffersLock();
         return allowed != FALSE;
       }},
      {"Beenden", [&] {
         Command(CmdExit);
         Pump();
         return IsWindow(Frame) == FALSE;
       }},
  };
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

}  // namespace
