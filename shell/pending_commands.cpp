// The handlers of the menus whose commands are not built yet: every id is routed here so that it
// reaches its menu's handler.
#include "shell/command_handler.h"
#include "core/command_ids.h"
#include "files/setup_dialog.h"

void SelectCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void ViewCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void GridCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void ParameterCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void ModeCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
// Of the setup menu only the directories dialog is built yet.
void SetupCommand(HWND, uint16_t id, WPARAM, LPARAM, View*) {
  if (id == CmdDirectories) SetupDialog();
}
void HelpCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void TestCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
