// The shell's services behind the hooks of the layers below.
#include "shell/shell_links.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/files_links.h"
#include "files/print/print_links.h"
#include "model/model_ops_links.h"
#include "render/view.h"
#include "shell/caption.h"
#include "shell/dialog_helpers.h"
#include "shell/gdi_resources.h"
#include "shell/info_line.h"
#include "shell/info_panes.h"
#include "shell/own_buttons.h"

static void LinkDrawingRedraw(int erase) { DrawingRedraw((uint16_t)erase); }

static DialogPlacement PrintBoxPlacement = {1, {0, 0, 0, 0}};
static void LinkPrintBoxPlace(HWND dialog) {
  char code[3] = "ZZ";
  DlgPlace(dialog, &PrintBoxPlacement, code);
}

static void LinkDocumentUntitled() {
  AppState.DocumentName[0] = 0;
  CaptionSet(ShellWindows.Main, MainCaptionId, "");
  FileHeaderBlock.Comment[0] = 0;
  CommentBufferSet("");
  ToolState.CurrentAtomDepth = 0;
}

void ShellLinksInstall() {
  FilesLinksInstall();
  ViewServices.DrawingRedraw = LinkDrawingRedraw;
  ModelOpsLinks.DocumentUntitled = LinkDocumentUntitled;
  InfoLineLinks.Message = InfoMessage;
  InfoLineLinks.Signal = SignalBeep;
  InfoLineLinks.SignalOnceClear = SignalBeepOnceClear;
  InfoLineLinks.Count = InfoShowCount;
  InfoLineLinks.Coords = InfoShowCoords;
  OwnButtonLinks = {ButtonClickSend, ShortcutButtonRelease, ToolPaletteEnable, ShortcutButtonPress, RingButtonRelease};
  MessageUnitIndex = UnitIndex;
  PrintServices.DialogPlace = LinkPrintBoxPlace;
}
