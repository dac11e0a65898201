// The command handler: routing of command ids, menu greying and check marks, menu help.
#include "canvas/end_modes.h"
#include "canvas/pointer_dispatch.h"
#include "shell/command_handler.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "shell/info_line.h"
#include "shell/main_frame.h"
#include "core/messages.h"
#include "core/tool_state.h"
#include "core/prompt_ids.h"
#include "model/record_finite.h"
#include "model/object_buffer.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "render/labels.h"
#include <cstring>

void (*CommandObserver)(uint16_t id, WPARAM wparam, LPARAM lparam) = nullptr;
int MenuHelpState = 0;
HMENU MenuHelpTopMenu = nullptr;
int MenuHelpTopPosition = 0;

enum {
  AutoDistanceBit = 1, AutoAngleBit = 2, AutoChemHeldBit = 4,
};

namespace {

// Ids routed to each menu's handler, as ranges of existing ids.
struct CommandRoute {
  uint16_t First, Last;
  CommandHandler Handler;
};
const CommandRoute CommandRoutes[] = {
    {CmdNew, CmdLibrary, FileCommand}, {CmdSave, CmdImport, FileCommand},
    {CmdDroppedFile, CmdDroppedFile, FileCommand}, {CmdTemplateChooser, CmdRecentFileLast, FileCommand},
    {CmdDefaultSettingsLoad, CmdDefaultSettingsLoad, FileCommand},
    {CmdDefaultSymbolsLoad, CmdDefaultSymbolsLoad, FileCommand}, {CmdPathsRead, CmdPathsRead, FileCommand},
    {CmdUndo, CmdMirror, EditCommand}, {CmdForegroundOn, CmdAromaticCircle, EditCommand},
    {CmdEffects3D, CmdBondAlign, EditCommand}, {CmdAlign, CmdToFront, EditCommand},
    {CmdSelectObject, CmdSelectBox, SelectCommand}, {CmdSelectLines, CmdSelectBeziers, SelectCommand},
    {CmdSelectAnchors, CmdDeselectBox, SelectCommand}, {CmdDeselectLines, CmdDeselectBeziers, SelectCommand},
    {CmdDeselectAnchors, CmdSelectionLoad, SelectCommand},
    {CmdMagnifier, CmdViewPrevious, ViewCommand},
    {CmdGrid1, CmdRuler, GridCommand},
    {CmdFonts, CmdParametersShow, ParameterCommand},
    {CmdMicroMode, CmdAutoAngle, ModeCommand}, {CmdAutoChemAtStart, CmdAutoChemAtStart, ModeCommand},
    {CmdSystemParameters, CmdDirectories, SetupCommand},
    {CmdHelp, CmdAbout, HelpCommand}, {CmdContextHelp, CmdContextHelp, HelpCommand},
    {CmdTestTraceToggle, CmdTestCharSet, TestCommand}, {CmdTestListBuffer, CmdTestCompress, TestCommand},
    {CmdTestListMinMax, CmdTestListMinMax, TestCommand},
};

// By command, every item with the id is set: 323 and 338 stand both in the select menu and at the
// head of the type submenus, and the platform's own lookup would reach only the first of them.
void ItemEnable(HMENU menu, UINT item, bool enable, UINT by = MF_BYCOMMAND) {
  if (!menu) return;
  if (by == MF_BYPOSITION) {
    EnableMenuItem(menu, item, MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
    return;
  }
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) ItemEnable(sub, item, enable);
    else if (GetMenuItemID(menu, i) == item) ItemEnable(menu, (UINT)i, enable, MF_BYPOSITION);
  }
}
// A submenu of the bar by position path.
HMENU SubMenu(HMENU bar, int top, int position = -1) {
  HMENU m = bar ? GetSubMenu(bar, top) : nullptr;
  return position < 0 || !m ? m : GetSubMenu(m, position);
}
void PositionEnable(HMENU bar, int top, int position, bool enable) {
  ItemEnable(SubMenu(bar, top), (UINT)position, enable, MF_BYPOSITION);
}
// Atoms, bonds or graphics of both type submenus.
void TypeItemsEnable(HMENU bar, int position, bool enable) {
  for (int sub : {SelectPosTypeSelect, SelectPosTypeDeselect})
    ItemEnable(SubMenu(bar, MenuSelect, sub), (UINT)position, enable, MF_BYPOSITION);
}
void Check(HMENU bar, UINT id, bool on) {
  if (bar) CheckMenuItem(bar, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void OnMenuSelect(HWND window, WPARAM wparam, LPARAM lparam) {
  const UINT item = LOWORD(wparam), flags = HIWORD(wparam);
  const HMENU menu = (HMENU)lparam;
  const bool submenu = (flags & MF_POPUP) != 0;
  if (wparam && lparam && !submenu) InfoMessage(PromptMenuBase + (int)item);
  else InfoMessage(InfoClear);
  if (menu && window && menu == GetMenu(window) && submenu) {
    MenuHelpTopMenu = GetSubMenu(menu, (int)item);
    MenuHelpState = 1;
  } else if (menu && submenu && menu == MenuHelpTopMenu) {
    MenuHelpState = 2;
  } else {
    MenuHelpState = 0;
  }
}

void OnInitMenuPopup(HWND window, LPARAM lparam) {
  if (HIWORD(lparam)) return;   // the window menu
  const int position = LOWORD(lparam);
  if (MenuHelpState == 2) {
    InfoMessage(PromptSubmenuBase + 100 * MenuHelpTopPosition + position);
    return;
  }
  HMENU bar = window ? GetMenu(window) : nullptr;
  switch (position) {
    case MenuFile: case MenuEdit: case MenuSelect:
      // A drag still in progress ends as its release would before the modes end.
      CanvasButtonsLetGo();
      EndPendingModes(PendingAll);
      break;
    case MenuParameters: EndPendingModes(PendingSelect); break;
    case MenuGrid: GridMenuChecksSet(bar); break;
    case MenuModes: ModeMenuChecksSet(bar); break;
    default: break;
  }
  if (MenuHelpState == 1) {
    InfoMessage(PromptMenuBase + position);
    MenuHelpTopPosition = position;
  }
  BufferStatistics();
  MenuGreyingApply(bar, MenuStateInputsCurrent());
}

// The menus a template shown leaves to the user: Datei and Ansicht (and the test menu). Every
// other menu is greyed as a whole while it is shown, and its commands are refused however they
// come: the one rule for both.
bool TemplateViewLeaves(int menu) { return menu == MenuFile || menu == MenuView || menu == MenuTest; }

// The commands of the menus the template view greys are refused however they come (keys,
// buttons, palettes, the canvas), as the greyed menus refuse them, so that nothing done to the
// template reaches the user's drawing or its undo state. The start-up step the canvas posts after
// its first paint and help on a menu item stay.
bool RefusedWhileTemplateShown(uint16_t id) {
  if (!ToolState.TemplateChooserMode || id == CmdAutoChemAtStart || id == CmdContextHelp) return false;
  return !TemplateViewLeaves(CommandMenuOf(id));
}

}  // namespace

CommandHandler CommandHandlerFor(uint16_t id) {
  for (const CommandRoute& route : CommandRoutes)
    if (id >= route.First && id <= route.Last) return route.Handler;
  return nullptr;
}

int MenuCommand(HWND window, UINT message, WPARAM wparam, LPARAM lparam, View* view) {
  switch (message) {
    case WM_MENUSELECT:
      OnMenuSelect(window, wparam, lparam);
      break;
    case WM_INITMENUPOPUP:
      OnInitMenuPopup(window, lparam);
      break;
    case WM_COMMAND: {
      const uint16_t id = LOWORD(wparam);
      if (id != CmdContextHelp) BuffersLock();   // help runs without the lock
      CommandHandler handler = CommandHandlerFor(id);
      if (!handler || RefusedWhileTemplateShown(id)) break;
      if (CommandObserver) CommandObserver(id, wparam, lparam);
      CoordinatesRefusalRearm();   // each command may tell its own refusal
      handler(window, id, wparam, lparam, view);
      break;
    }
    default:
      break;
  }
  return 0;
}

bool PasteAvailable() {
  HWND owner = GetClipboardOwner();
  if (!owner) return false;
  char class_name[16] = "", title[StringLimit + 1];
  if (!GetClassNameA(owner, class_name, sizeof class_name) || !StringLoad(TitleStringId, title)) return false;
  return strncmp(class_name, title, 15) == 0 && AppState.ClipFormat &&
         IsClipboardFormatAvailable(AppState.ClipFormat);
}

MenuStateInputs MenuStateInputsCurrent() {
  MenuStateInputs in = {};
  in.Stats = ObjectStatistics;
  in.NothingSinceCheckpoint = ToolState.ConstructionIndex == ToolState.ConstructionCheckpoint;
  in.SubstitutionTableFilled = SubstitutionTable.Handle && SubstitutionTable.Length != 0;
  in.UndoAvailable = SnapshotHasData(StreamUndo);
  in.PasteAvailable = PasteAvailable();
  in.PrintPreview = ToolState.PreviewSwitch != 0;
  in.TemplateShown = ToolState.TemplateChooserMode != 0;
  return in;
}

int CommandEnabledRule(uint16_t id, const MenuStateInputs& in) {
  const ObjectStatisticsRecord& s = in.Stats;
  const bool live = s.Live != 0, selected = s.Selected != 0;
  // The template view greys the File commands that would replace or write the user's drawing.
  if (in.TemplateShown) {
    switch (id) {
      case CmdNew: case CmdOpen: case CmdImport: case CmdSave: case CmdSaveAs: case CmdExport:
      case CmdPrintFiles: case CmdExit:
        return 0;
      default:
        break;
    }
  }
  switch (id) {
    case CmdSave: case CmdSaveAs: case CmdSelectObject: case CmdSelectBox: case CmdSelectAll:
    case CmdSelectionSave: case CmdSelectionLoad: case CmdViewAll: case CmdPrintPreview:
      return live;
    case CmdDeleteSinceCheckpoint: return live && !in.NothingSinceCheckpoint;
    case CmdDeselectBox: case CmdDeselectAll: case CmdSelectionInvert: case CmdDuplicate: case CmdGroupDefine:
    case CmdDelete: case CmdCut: case CmdCopy: case CmdMove: case CmdRotate: case CmdZoom: case CmdZoomRotate:
    case CmdStretchHorizontal: case CmdStretchVertical: case CmdMirror: case CmdGridCentreCentroid:
    case CmdParametersApply: case CmdParametersTake: case CmdAlign: case CmdEffects3D: case CmdToBack:
    case CmdToFront:
      return selected;
    case CmdAromaticCircle: return s.SelectedChemistry != 0;
    case CmdSubstituteTexts: return selected && in.SubstitutionTableFilled;
    case CmdSelectForeground: return s.ForegroundObjects != 0;
    case CmdSelectGroup: case CmdGroupDissolve: return s.GroupsInUse != 0;
    case CmdSelectAtomSymbol: case CmdSelectMolecule: return s.Atoms != 0;
    case CmdSelectFontSize: return s.Labels != 0;
    case CmdUndo: return in.UndoAvailable;
    case CmdPaste: return in.PasteAvailable;
    case CmdParametersShow: return live && !in.PrintPreview;
    default: return -1;
  }
}

int CommandMenuOf(uint16_t id) {
  static const struct { CommandHandler Handler; int Menu; } menus[] = {
      {FileCommand, MenuFile}, {EditCommand, MenuEdit}, {SelectCommand, MenuSelect},
      {ViewCommand, MenuView}, {GridCommand, MenuGrid}, {ParameterCommand, MenuParameters},
      {ModeCommand, MenuModes}, {SetupCommand, MenuSetup}, {HelpCommand, MenuHelpTop},
      {TestCommand, MenuTest}};
  const CommandHandler handler = CommandHandlerFor(id);
  for (const auto& m : menus)
    if (m.Handler == handler) return m.Menu;
  return -1;
}

bool MenuGreyedByState(int menu, const MenuStateInputs& in) {
  if (in.TemplateShown && !TemplateViewLeaves(menu)) return true;
  return in.PrintPreview && (menu == MenuEdit || menu == MenuView || menu == MenuParameters);
}

bool CommandGreyed(uint16_t id) {
  const MenuStateInputs in = MenuStateInputsCurrent();
  return CommandEnabledRule(id, in) == 0 || MenuGreyedByState(CommandMenuOf(id), in);
}

namespace {

// Every command item of the menu and its submenus, by its rule.
void CommandItemsEnable(HMENU menu, const MenuStateInputs& in) {
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      CommandItemsEnable(sub, in);
      continue;
    }
    const UINT id = GetMenuItemID(menu, i);
    const int enabled = id == (UINT)-1 ? -1 : CommandEnabledRule((uint16_t)id, in);
    if (enabled >= 0) ItemEnable(menu, (UINT)i, enabled != 0, MF_BYPOSITION);
  }
}

}  // namespace

void MenuGreyingApply(HMENU bar, const MenuStateInputs& in) {
  if (!bar) return;
  const ObjectStatisticsRecord& s = in.Stats;
  const bool live = s.Live != 0, selected = s.Selected != 0;
  CommandItemsEnable(bar, in);
  // Submenus, by their place.
  PositionEnable(bar, MenuFile, FilePosExport, live && !in.TemplateShown);
  PositionEnable(bar, MenuSelect, SelectPosAttribute, live);
  PositionEnable(bar, MenuSelect, SelectPosTypeSelect, live);
  PositionEnable(bar, MenuEdit, EditPosStretch, selected);
  PositionEnable(bar, MenuEdit, EditPosCentre, selected);
  PositionEnable(bar, MenuSelect, SelectPosTypeDeselect, selected);
  PositionEnable(bar, MenuGrid, GridPosCentre, selected);
  TypeItemsEnable(bar, TypePosAtoms, s.Atoms != 0);
  TypeItemsEnable(bar, TypePosBonds, s.Bonds != 0);
  TypeItemsEnable(bar, TypePosGraphics, s.OtherGraphics != 0);
}

void GridMenuChecksSet(HMENU bar) {
  Check(bar, CmdGrid1, ToolState.CurrentGrid == 0);
  Check(bar, CmdGrid2, ToolState.CurrentGrid == 1);
  Check(bar, CmdRuler, ToolState.RulerShown != 0);
}

void ModeMenuChecksSet(HMENU bar) {
  const uint16_t bits = ToolState.AutoChemFlags;
  Check(bar, CmdMicroMode, ToolState.MicroMode != 0);
  Check(bar, CmdQuickMode, ToolState.QuickDisplay != 0);
  Check(bar, CmdPrintPreview, ToolState.PreviewSwitch != 0);
  Check(bar, CmdAutoDistance, (bits & AutoDistanceBit) != 0);
  Check(bar, CmdAutoAngle, (bits & AutoAngleBit) != 0);
  Check(bar, CmdAutoChem, (bits & (AutoDistanceBit | AutoAngleBit | AutoChemHeldBit)) == 3);
}
