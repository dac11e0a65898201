// The font parameter dialogs: the platform's font dialog with the program's template
// MY_FONT_SELECT and hook, run in a loop over the four font roles (atom font 1 and 2, text font 1
// and 2) with Apply to and Extract from the selection, and the FONTSPECS dialog of a label kind's
// direction, stretch, index sizes and shifts, kerning and spacing.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <cstdint>

// Exit states of one opening of the font dialog.
enum : uint16_t {
  FontExitOpen = 0, FontExitOk = 1, FontExitFirst = 2, FontExitRole = 3, FontExitExtract = 4, FontExitApply = 5
};
enum {
  FontApplyId = 1036, FontExtractId = 1039, FontSizeFieldId = 1138, FontSampleGroupId = 1073,
  FontRoleButtonFirst = 5022, FontOptionsId = 5021, FontCharSetId = 5026, FontPlatformApplyId = 1026,
};

// The state of one run (kept between runs only for the dialog's place).
struct FontDialogState {
  uint16_t Kind;          // 0 atoms, 1 texts
  uint16_t Number;        // 0 font 1, 1 font 2
  uint16_t ExitState;
  int32_t SizePoints;     // the size field at the last Apply, Extract or role switch; 0 none
  uint16_t Applied;       // an Apply has changed the drawing in this run
  uint16_t Openings;      // font dialogs opened in this run
  uint16_t HookRan;       // the hook initialised the last opening
  uint16_t Failed;        // the last run ended because the dialog could not open
  LOGFONTA Choice;        // the hook's reading of the dialog's current choice
};
extern FontDialogState FontDialog;

// The platform's font dialog, replaceable by tests.
struct FontDialogHooks {
  BOOL (*Choose)(CHOOSEFONTA* description);
};
extern FontDialogHooks FontDialogLinks;

// Menu command "&Fonts...": runs the loop on FontParameters with owner as the dialogs' owner.
void FontParametersDialog(HWND owner);
// The hook of the font dialog.
UINT_PTR CALLBACK FontSelectHook(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// FONTSPECS for label kind FontDialog.Kind; ends with 1 (OK) or 0.
INT_PTR CALLBACK FontSpecsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// The degrees FONTSPECS shows for a stored direction (radians): 0 .. 359.
int FontDirectionShown(float direction);
// The stored direction for the degrees entered (0 .. 360).
float FontDirectionStored(float degrees);
