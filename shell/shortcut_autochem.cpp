// The AutoChem button's actions.
#include "shell/shortcut_autochem.h"
#include "shell/shortcut_steps.h"
#include "shell/shortcut_grid.h"
#include "canvas/autochem_placement.h"
#include "core/own_button_ids.h"
#include "canvas/end_modes.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/messages.h"
#include "core/tool_state.h"
#include "core/prompt_ids.h"
#include "shell/compass_window.h"
#include "shell/info_line.h"
#include "shell/own_buttons.h"

// A left click steps the AutoChem flags, and bit 2 of the result decides about compass and grid.
// With the bit set, the compass opens and a shown grid is remembered and hidden; with it clear,
// the compass closes and the remembered grid comes back. The grid is switched by clicks sent to
// its own button.
uint16_t GridShownBeforeAutoChem = 0;

using namespace shortcut_steps;

namespace {


void CompassClose() {
  if (ShellWindows.Compass) DestroyWindow(ShellWindows.Compass);
  ShellWindows.Compass = nullptr;
}

void CompassOpen() {
  if (!ShellWindows.Compass) CompassWindowCreate(Button(ShortcutAutoChem));
}

void AutoChem() {
  ToolStateRecord& t = T();
  MarksErase();
  EndPendingModes(PendingModesOnly);
  // A set bit 4 is only cleared, so 7 becomes 3 and the mode stays on. Without it, 0 becomes 3 and
  // anything else becomes 0.
  if (t.AutoChemFlags & 4)
    t.AutoChemFlags &= (uint16_t)~4u;
  else
    t.AutoChemFlags = t.AutoChemFlags ? 0 : 3;
  if (!t.AutoChemFlags) {
    Release(ShortcutAutoChem);
  } else {
    Press(ShortcutAutoChem, t.AutoChemFlags);
    InfoMessage(PromptAutoChem);
  }
  if (!(t.AutoChemFlags & 2)) {
    MarksErase();
    CompassClose();
    RedrawProgressive();
    // The click toggles, so it is sent only while the grid is hidden; a shown grid would vanish.
    if (GridShownBeforeAutoChem && !t.GridShown) ButtonLeftDownSend(CurrentGridButton());
  } else {
    CompassOpen();
    AutoChemCandidates.Count = 0;
    GridShownBeforeAutoChem = t.GridShown;
    if (t.GridShown) ButtonLeftDownSend(CurrentGridButton());
  }
}

void AutoChemSettings() {
  if (T().PreviewSwitch) return;
  Command(CmdSystemParameters);
  // Only from flags 0, which AutoChem turns into 3; run while on, it could switch the mode off.
  if (!T().AutoChemFlags) AutoChem();
}

}  // namespace

void AutoChemClick(int) { AutoChem(); }
void AutoChemSettingsClick(int) { AutoChemSettings(); }
