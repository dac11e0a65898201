// MenuCommand, the one command handler of the program: it routes every command id to the handler
// of its menu, keeps the check marks and the greying of the menu up to date when a menu opens,
// and shows the help line of the menu element under the pointer.
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/statistics.h"

struct View;

// Handles WM_COMMAND, WM_INITMENUPOPUP and WM_MENUSELECT of the main frame (window may be null
// when a dialog's help button asks for help); ignores other messages. Returns 0. WM_COMMAND locks
// the buffers (and leaves them locked for the caller).
int MenuCommand(HWND window, UINT message, WPARAM wparam, LPARAM lparam, View* view);

// The handler of a command id, or null for an id without one (such ids do nothing).
typedef void (*CommandHandler)(HWND window, uint16_t id, WPARAM wparam, LPARAM lparam, View* view);
CommandHandler CommandHandlerFor(uint16_t id);
// Told of every command that reaches a handler, before it runs (tests watch the routing).
extern void (*CommandObserver)(uint16_t id, WPARAM wparam, LPARAM lparam);

// The handlers by menu: the file and start-up commands, edit, select, view, grid, parameter,
// mode, setup, help and test commands.
void FileCommand(HWND window, uint16_t id, WPARAM wparam, LPARAM lparam, View* view);
void EditCommand(HWND window, uint16_t id, WPARAM wparam, LPARAM lparam, View* view);
void SelectCommand(HWND window, uint16_t id, WPARAM wparam, LPARAM lparam, View* view);
void ViewCommand(HWND window, uint16_t id, WPARAM wparam, LPARAM lparam, View* view);
void GridCommand(HWND window, uint16_t id, WPARAM wparam, LPARAM lparam, View* view);
void ParameterCommand(HWND window, uint16_t id, WPARAM wparam, LPARAM lparam, View* view);
void ModeCommand(HWND window, uint16_t id, WPARAM wparam, LPARAM lparam, View* view);
void SetupCommand(HWND window, uint16_t id, WPARAM wparam, LPARAM lparam, View* view);
void HelpCommand(HWND window, uint16_t id, WPARAM wparam, LPARAM lparam, View* view);
void TestCommand(HWND window, uint16_t id, WPARAM wparam, LPARAM lparam, View* view);

// What decides the greying of the menu.
struct MenuStateInputs {
  ObjectStatisticsRecord Stats;
  bool NothingSinceCheckpoint;   // the object under construction sits at the checkpoint
  bool SubstitutionTableFilled;
  bool UndoAvailable;            // the undo snapshot holds data
  bool PasteAvailable;           // the clipboard holds a drawing of this program
  bool PrintPreview;
  bool TemplateShown;            // a template or library shown in place of the drawing
};
MenuStateInputs MenuStateInputsCurrent();
// Greys (and disables) or enables the items of the menu bar: each command item by its rule, the
// submenus by their place.
void MenuGreyingApply(HMENU bar, const MenuStateInputs& in);
// The rule of a command's menu item: 1 enabled, 0 greyed, -1 for a command that is never greyed
// by the drawing's state.
int CommandEnabledRule(uint16_t id, const MenuStateInputs& in);
// The top-level menu (its position, MenuFile...) whose commands a command id is one of: the menu of
// its handler; -1 for an id without one.
int CommandMenuOf(uint16_t id);
// The top-level menu is greyed as a whole by the state the program is in: the print preview greys
// Bearbeiten, Ansicht and Parameter, a template shown leaves only Datei and Ansicht. (The modes
// that grey the bar while they last are ended by the commands of its keys, and so grey none here.)
bool MenuGreyedByState(int menu, const MenuStateInputs& in);
// The command's menu item cannot be chosen now: the item is greyed by its rule or its menu as a
// whole by the program's state. It judges by ObjectStatistics as they stand: the caller brings
// them up to date (a key, once at its start; nothing a key does before its command changes what
// the rules read). A key standing for it then does nothing, as the greyed item does.
bool CommandGreyed(uint16_t id);
// Check marks of the grid menu (current grid, ruler) and of the mode menu (display modes, print
// preview, AutoChem bits).
void GridMenuChecksSet(HMENU bar);
void ModeMenuChecksSet(HMENU bar);
// The clipboard's owner is a main window of this program (its class name's first 15 characters
// equal string 1002) and the private format is there.
bool PasteAvailable();

// Menu help: 0 none, 1 a top-level menu is being opened, 2 a submenu of it.
extern int MenuHelpState;
extern HMENU MenuHelpTopMenu;
extern int MenuHelpTopPosition;
