// The parameter, setup and help menus: the dialogs that edit the parameter sets and settings,
// made to take effect once they close, the parameter display, and the help file opened at the
// index or at the current help context.
#include "shell/menu_commands.h"
#include "canvas/end_modes.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "core/string_ids.h"
#include "core/prompt_ids.h"
#include "files/paths.h"
#include "files/setup_dialog.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/parameter_transfer.h"
#include "model/record_init.h"
#include "render/font_table.h"
#include "shell/command_handler.h"
#include "shell/dialogs/about_box.h"
#include "shell/dialogs/font_dialogs.h"
#include "shell/dialogs/param_display.h"
#include "shell/dialogs/settings_dialogs.h"
#include "shell/dialogs/parameter_dialogs.h"
#include "shell/dialogs/subst_edit.h"
#include "shell/gdi_resources.h"
#include "shell/info_line.h"
#include <cstdio>
#include <cstring>

namespace {

enum {
  ConstructionRefresh = 4,
};

void ConstructionRefresh4() { ObjectParamsSet((uint16_t)(ObjectBuffer.Count + 1), ConstructionRefresh); }

void SystemParametersRun() {
  EndPendingModes(PendingConstructions);
  const int result = SystemParamsDialogRun(AppState.MainWindow);
  InfoMessage(InfoClear);
  ReleaseCapture();
  switch (result) {
    case 1:
      DrawingRedraw(1);
      break;
    case 2:
      // The size handler lays the children out anew for the switched info line.
      ShowWindow(AppState.MainWindow, SW_MINIMIZE);
      ShowWindow(AppState.MainWindow, SW_SHOWNORMAL);
      break;
    case 3:
      BondsRecomputeSet(1);
      DrawingRedraw(1);
      break;
    default:
      break;
  }
}

// The dialog's own run ends the pending modes, rebuilds the brushes and pens and repaints what
// the changed colours show on.
void ScreenColorsRun() {
  InfoMessage(PromptMenuBase + CmdScreenColors);
  ScreenColorsDialogRun(ShellWindows.Canvas);
  InfoMessage(InfoClear);
  ReleaseCapture();
}

void HelpRequest(HWND window, uint16_t id) {
  EndPendingModes(PendingConstructions);
  ToolState.SwallowNextClick = 1;
  char path[MAX_PATH];
  HelpFilePath(path);
  BOOL done;
  if (id == CmdHelpOnHelp || (KeyStateAsync(VK_SHIFT) & 0x8000)) {
    done = HelpRun(window, path, HELP_HELPONHELP, 0);
  } else {
    // The viewer's own box about a missing file would wait behind ours; ask for the file first.
    const DWORD attributes = GetFileAttributesA(path);
    done = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (done) {
      done = HelpContext ? HelpRun(window, path, HELP_CONTEXT, (ULONG_PTR)HelpContext)
                         : HelpRun(window, path, HELP_INDEX, 0);
    }
  }
  if (!done) MsgBoxId(ShellWindows.Canvas, TitleStringId, MsgHelpFileFailed);
}

}  // namespace

void HelpFilePath(char* path) {
  char directory[MAX_PATH] = {};
  if (Paths.ProgramPath[0]) {
    snprintf(directory, sizeof directory, "%s", Paths.ProgramPath);
  } else {
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, sizeof module);
    ProgramDirectoryFrom(module, directory);
  }
  const size_t n = strlen(directory);
  const char* slash = n && directory[n - 1] == '\\' ? "" : "\\";
  char name[StringLimit + 1] = {};
  StringLoad(ProgramNameStringId, name);
  snprintf(path, MAX_PATH, "%s%s%s.hlp", directory, slash, name);
}

void ParameterCommand(HWND, uint16_t id, WPARAM, LPARAM, View*) {
  // The dialogs' undo point counts only when they changed the drawing (a cancelled dialog, or one
  // confirmed unchanged, keeps the undo of the command before).
  HeldUndo undo = {};
  switch (id) {
    case CmdFonts:
      EndPendingModes(PendingAll);
      InfoMessage(FontsCaptionStringId);
      BackgroundRedrawIndex = 0;
      UndoPointTentative(&undo);
      FontParametersDialog(AppState.MainWindow);
      // Settled before the face list is compacted: a list that loses faces no object uses is no
      // change of the drawing.
      UndoPointSettle(&undo);
      ConstructionRefresh4();
      InfoMessage(InfoClear);
      BackgroundRedrawIndex = ObjectBuffer.Count;
      ReleaseCapture();
      FontTableCompact();
      break;
    case CmdBondParameters:
      EndPendingModes(PendingAll);
      InfoMessage(BondParamsCaptionStringId);
      UndoPointTentative(&undo);
      BondParametersDialog(ShellWindows.Canvas);
      UndoPointSettle(&undo);
      ConstructionRefresh4();
      InfoMessage(InfoClear);
      ReleaseCapture();
      break;
    case CmdGraphicParameters:
      EndPendingModes(PendingAll);
      InfoMessage(GraphicParamsCaptionStringId);
      UndoPointTentative(&undo);
      GraphicParametersDialog(ShellWindows.Canvas);
      UndoPointSettle(&undo);
      ConstructionRefresh4();
      InfoMessage(InfoClear);
      ReleaseCapture();
      BackgroundRedrawIndex = ObjectBuffer.Count;
      break;
    case CmdParametersTake:
      EndPendingModes(PendingConstructions);
      InfoMessage(PromptMenuBase + CmdParametersTake);
      // SELPAR edits CommandSelection, under the caption of taking parameters.
      if (DialogRun("SELPAR", ShellWindows.Canvas, SelParDlgProc, SelParTakeCaptionStringId) > 0) {
        ParametersTake(&CommandSelection, 0);
        ConstructionRefresh4();
      }
      InfoMessage(InfoClear);
      ReleaseCapture();
      break;
    case CmdParametersShow:
      EndPendingModes(PendingAll);
      ParamDisplayOpen();
      break;
    default:
      break;
  }
}

void SetupCommand(HWND, uint16_t id, WPARAM, LPARAM, View*) {
  switch (id) {
    case CmdSystemParameters:
      SystemParametersRun();
      break;
    case CmdScreenColors:
      ScreenColorsRun();
      break;
    case CmdSubstitutionEdit:
      EndPendingModes(PendingAll);
      InfoMessage(PromptMenuBase + CmdSubstitutionEdit);
      SubstitutionEditDialog(AppState.MainWindow);
      ReleaseCapture();
      if (SystemParameters.SubstituteString) {
        BondsRecomputeSet(1);
        DrawingRedraw(1);
      }
      break;
    case CmdDirectories:
      SetupDialog();
      break;
    default:
      break;
  }
}

void HelpCommand(HWND window, uint16_t id, WPARAM, LPARAM, View*) {
  switch (id) {
    case CmdHelp:
    case CmdHelpOnHelp:
    case CmdContextHelp:
      HelpRequest(window, id);
      break;
    case CmdAbout:
      EndPendingModes(PendingConstructions);
      InfoMessage(PromptMenuBase + CmdAbout);
      AboutBoxShow(AppState.MainWindow);
      ReleaseCapture();
      break;
    default:
      break;
  }
}
