// A main frame of 800 x 600 pixels made from the program's own resources, with the start-up
// state it needs, and the record of the commands that reach their handlers.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "tests/support/ui_fakes.h"
#include "tests/files/temp_folder.h"

struct RoutedCommand {
  uint16_t Id;
  LPARAM Param;
  std::string Path;   // FileSelection.FullPath when the command arrived
};
extern std::vector<RoutedCommand> RoutedCommands;

// Start-up state without a window: cursors, parameter sets, classes, fresh globals.
void ProgramStateReset();
// Destroys what ProgramStateReset and a frame left: the window, WM_QUIT, the classes, the hooks.
void ProgramStateClear(HWND window);

// Sends the frame WM_DROPFILES with a drop block as the shell makes it: the files (ANSI names) at
// point, in the frame's client coordinates.
void FilesDrop(HWND frame, const std::vector<std::string>& files, POINT point);

class FrameTest : public UiTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  HWND Frame = nullptr;
  // A command sent to the frame as a menu, key or button sends it; the frame unlocks the buffers
  // after each command, and the test holds them again.
  void Command(uint16_t id);
  // Client rectangle of a child in the frame's client coordinates.
  RECT ChildRect(HWND child) const;
  // A key as the keyboard sends it: Ctrl and Shift pressed first, the key (F10 and Alt's keys as
  // system keys), then the modifiers let go; the buffers held again.
  void Key(int key, bool ctrl = false, bool shift = false, bool alt = false);
  // The live objects of the drawing, and the texts of the boxes shown since the last call.
  int Live();
  std::vector<std::string> Boxes();
  // The same without the question whether to save the drawing first.
  std::vector<std::string> ToldBoxes();
};

// A drawing file's bytes without its clock (the four bytes after "/T/"), which differs between
// two saves of the same drawing.
std::string WithoutClock(std::string bytes);

// A file dialog's answer as the user gives it: path chosen, plain (no insertion, no import or
// export format, not from the clipboard), with "Parametersatz mit einlesen" as sets says. 1 when
// the path could be chosen, else 0 (the dialog cancelled).
int FileDialogChoose(const std::string& path, bool sets);

// A frame shown for a session of the user's: its file dialogs answered by answer, the drawing
// directory a folder of the test's own, no document title nor file it came from, no boxes shown
// yet, no undo state, and the buffers held. The end gives the file dialogs back to the canned cancel and lets the
// buffers go.
class FrameSessionTest : public FrameTest {
 protected:
  void SessionStart(int (*answer)(int save, const char* kind));
  void TearDown() override;
  TempFolder folder_;
};

// A file dialog of a session answered with the path NextDialogPath names (Einfügen off), once: the
// path is used up; without one the dialog is cancelled. For SessionStart(AnswerNextPath); the
// session's end forgets a path no dialog used.
extern std::string NextDialogPath;
int AnswerNextPath(int save, const char* kind);
