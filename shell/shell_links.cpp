// The shell's services behind the hooks of the layers below.
#include "shell/shell_links.h"
#include "core/app_state.h"
#include "core/diagnostics.h"
#include "core/messages.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/files_links.h"
#include "files/ole/ole_records.h"
#include "files/print/print_links.h"
#include "model/model_ops_links.h"
#include "render/view.h"
#include "shell/caption.h"
#include "shell/dialog_helpers.h"
#include "shell/gdi_resources.h"
#include "shell/info_line.h"
#include "shell/info_panes.h"
#include "shell/own_buttons.h"
#include "shell/palette_actions.h"
#include "canvas/dialog_links.h"
#include "shell/dialogs/param_display.h"
#include "shell/dialogs/text_edit.h"
#include "canvas/canvas_window.h"
#include "shell/dialogs/about_box.h"
#include "core/own_button_ids.h"
#include "canvas/grid_ruler.h"
#include "canvas/atom_bond_tool.h"
#include "canvas/end_modes.h"
#include "files/document_record.h"
#include "shell/file_commands.h"
#include "canvas/extents.h"
#include "canvas/canvas_links.h"
#include "model/parameter_sets.h"
#include "files/file_dialog_state.h"
#include "shell/dialogs/parameter_dialogs.h"
#include "shell/dialogs/settings_dialogs.h"
#include "core/seams.h"
#include "core/string_ids.h"
#include <cstring>
#include <initializer_list>

static void LinkDrawingRedraw(int erase) { DrawingRedraw((uint16_t)erase); }

static DialogPlacement PrintBoxPlacement = {1, {0, 0, 0, 0}};
static void LinkPrintBoxPlace(HWND dialog) {
  char code[3] = "ZZ";
  DlgPlace(dialog, &PrintBoxPlacement, code);
}

static void LinkCaptionShow() { CaptionSet(ShellWindows.Main, MainCaptionStringId, DocumentTitle); }
// The screen after the system or screen-colour settings changed: resources again, the palette,
// the shortcut bar and the info line repainted, pending modes ended, the drawing redrawn.
static void LinkScreenSettingsApply() {
  ResourcesUpdate(ResourcesRecreate, 1 | 2 | 0x10);
  HWND palette = ShellWindows.GraphicsPalette && IsWindowVisible(ShellWindows.GraphicsPalette)
                     ? ShellWindows.GraphicsPalette
                     : ShellWindows.ChemistryPalette;
  for (HWND w : {palette, ShellWindows.ShortcutBar, ShellWindows.InfoLine})
    if (w) {
      InvalidateRect(w, nullptr, FALSE);
      UpdateWindow(w);
    }
  EndPendingModes(PendingAll);
  DrawingRedraw(1);
}
static void LinkGridSettingsApply() {
  GridPointsDraw(1, 2);
  ShortcutButtonPress(ShortcutGridSquare + (GridParameters.Typ[ToolState.CurrentGrid & 1] % 3), ButtonPressed);
}

// What the canvas keeps about the current drawing, kept and put back with the document.
static void LinkCanvasStateKeep(uint16_t* start_atom, float extents[6]) {
  *start_atom = LastStartAtom;
  memcpy(extents, DrawingExtents, sizeof DrawingExtents);
}
static void LinkCanvasStatePutBack(uint16_t start_atom, const float extents[6]) {
  LastStartAtom = start_atom;
  memcpy(DrawingExtents, extents, sizeof DrawingExtents);
}

// The file dialogs' placement records, one per dialog, and their codes.
static DialogPlacement FileDialogPlacements[FileDialogSlots] = {{1, {}}, {1, {}}, {1, {}}, {1, {}}, {1, {}}};
static void LinkFileDialogPlace(HWND window, int slot) {
  if (slot < 0 || slot >= FileDialogSlots) return;
  char code[3] = {slot == SlotCatalog ? 'P' : 'Z', slot == SlotCatalog ? 'P' : 'Z', 0};
  DlgPlace(window, &FileDialogPlacements[slot], code);
}
static INT_PTR LinkFileOptionPage(const char* name, HWND owner, LPARAM caption) {
  if (!lstrcmpA(name, "SELPAR") && FileDialogState.SelParTarget)
    return ParameterSelectionDialog(owner, FileDialogState.SelParTarget, (int)caption);
  if (!lstrcmpA(name, "HYPERCHEM")) return ImportExportOptionsDialogRun(owner, &FileDialogState.OptionsGuard);
  return 0;
}
static int LinkCompassShown() { return ShellWindows.Compass && IsWindow(ShellWindows.Compass); }
// The compass is disabled while the open dialog asks, as the main window is: hiding it would wait
// for the window manager to take the window back (seconds under X without one), and switching
// AutoChem off and on for it would lose AutoWinkel alone and a held AutoChem.
static void LinkCompassHold(int held) {
  if (ShellWindows.Compass) EnableWindow(ShellWindows.Compass, held ? FALSE : TRUE);
}

static void LinkResourcesRecreate() { ResourcesUpdate(ResourcesRecreate, ResourceBrushes | ResourcePens); }

void ShellLinksInstall() {
  FileDialogLinks = {LinkFileDialogPlace, DlgControlHint, InfoHint, HelpOnContext, LinkFileOptionPage,
                     LinkCompassShown, LinkCompassHold};
  DocumentLinks.PendingModesEnd = EndPendingModes;
  DocumentLinks.CaptionShow = LinkCaptionShow;
  DocumentLinks.ScreenSettingsApply = LinkScreenSettingsApply;
  DocumentLinks.GridSettingsApply = LinkGridSettingsApply;
  DocumentLinks.CanvasStateKeep = LinkCanvasStateKeep;
  DocumentLinks.CanvasStatePutBack = LinkCanvasStatePutBack;
  OleLinks = {CaptionSet, LinkResourcesRecreate};
  FilesLinksInstall();
  CanvasLinksInstall();
  // The view's redraw and the drawing's extents for the View, printing and the metafile.
  ViewServiceLinks.DrawingRedraw = LinkDrawingRedraw;
  ViewServiceLinks.ExtentsCompute = ExtentsForView;
  ViewServiceLinks.Extents = DrawingExtents;
  InfoLineLinks.Message = InfoMessage;
  InfoLineLinks.Signal = SignalBeep;
  InfoLineLinks.SignalOnceClear = SignalBeepOnceClear;
  InfoLineLinks.Count = InfoShowCount;
  InfoLineLinks.Coords = InfoShowCoords;
  InfoLineLinks.Value = InfoShowValue;
  InfoLineLinks.UnitIndex = UnitIndex;
  InfoLineLinks.HelpNumberShow = DebugNumberShow;
  OwnButtonLinks = {ButtonClickSend, ShortcutButtonRelease, ToolPaletteEnable, ShortcutButtonPress, RingButtonRelease,
                    TemplateToolButtons};
  PrintServiceLinks = {ExtentsForPrint, LinkPrintBoxPlace};
  CanvasDialogLinks = {TextEditDialogProc, ParamDisplayShow, ParamDisplayHide, AboutDlgProc};
}
