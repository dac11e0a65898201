// The handlers of the menus whose commands are not built yet: every id is routed here so that it
// reaches its menu's handler; the few commands the start-up and closing need already act.
#include "canvas/pending_modes.h"
#include "shell/command_handler.h"
#include "core/command_ids.h"
#include "shell/pending_services.h"
#include "core/app_state.h"
#include "files/paths.h"
#include "shell/dialogs/font_dialogs.h"
#include "shell/dialogs/param_display.h"


void FileCommand(HWND, uint16_t id, WPARAM, LPARAM, View*) {
  switch (id) {
    case CmdExit:
      EndPendingModes(PendingAll);
      PostMessageA(AppState.MainWindow, WM_CLOSE, 0, 0);
      break;
    case CmdPathsRead:
      PathsRead();
      break;
    default:
      break;
  }
}

void EditCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void SelectCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void ViewCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void GridCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void ParameterCommand(HWND, uint16_t id, WPARAM, LPARAM, View*) {
  if (id == CmdFonts) FontParametersDialog(AppState.MainWindow);
  if (id == CmdParametersShow) ParamDisplayOpen();
}
void ModeCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void SetupCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void HelpCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void TestCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
