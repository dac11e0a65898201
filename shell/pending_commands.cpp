// The handlers of the menus whose commands are not built yet: every id is routed here so that it
// reaches its menu's handler. The parameter, text-variable, about and test dialogs already open.
#include "shell/command_handler.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "shell/dialogs/about_box.h"
#include "shell/dialogs/diagnostics_dialogs.h"
#include "shell/dialogs/parameter_dialogs.h"
#include "shell/dialogs/subst_edit.h"
#include "shell/dialogs/font_dialogs.h"
#include "shell/dialogs/param_display.h"

void SelectCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void ViewCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void GridCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void ParameterCommand(HWND window, uint16_t id, WPARAM, LPARAM, View*) {
  if (id == CmdBondParameters) BondParametersDialog(window);
  if (id == CmdGraphicParameters) GraphicParametersDialog(window);
  if (id == CmdFonts) FontParametersDialog(window);
  if (id == CmdParametersShow) ParamDisplayOpen();
}
void ModeCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void SetupCommand(HWND window, uint16_t id, WPARAM, LPARAM, View*) {
  if (id == CmdSubstitutionEdit) SubstitutionEditDialog(window);
}
void HelpCommand(HWND window, uint16_t id, WPARAM, LPARAM, View*) {
  if (id == CmdAbout) AboutBoxShow(window);
}
void TestCommand(HWND window, uint16_t id, WPARAM, LPARAM, View*) {
  if (id == CmdTestListBuffer) BuffCheckShow(window);
  if (id == CmdTestCheckpoints) CheckpointsShow(window);
  if (id == CmdTestListStatus) TestListStatus(nullptr);
  if (id == CmdTestListFonts) TestListFonts(nullptr);
}
