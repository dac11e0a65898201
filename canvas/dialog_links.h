// The shell's dialogs and windows that the canvas opens: the text editor TEXTEDIT, the object
// parameter display and the about box that the first paint shows as the splash. Start-up
// (ShellLinksInstall) fills the hook record; while it is empty the editor leaves every label as it
// was, the display stays hidden and the splash ends at once.
#pragma once
#include <windows.h>
#include <cstdint>

struct CanvasDialogHooks {
  DLGPROC TextEdit;                      // the shell's procedure of the TEXTEDIT template
  void (*ParamShow)(uint16_t index);     // the display shows record index
  void (*ParamHide)();                   // the display hides, the palette is enabled again
  DLGPROC Splash;                        // the shell's procedure of the ABOUT template
};
extern CanvasDialogHooks CanvasDialogLinks;

// The record whose label the editor edits; 0 for a text not made yet.
extern uint16_t TextEditObject;
// The procedure to run TEXTEDIT with: the shell's editor, or without it one that ends at once
// with 0 and leaves the label.
INT_PTR CALLBACK TextEditDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Runs TEXTEDIT on TextScratch for object (0 = a new text) owned by owner. 1: apply TextScratch as
// the new label; 0: leave the label.
INT_PTR TextEditRun(HWND owner, uint16_t object);

inline void ParamDisplayShowLink(uint16_t index) {
  if (CanvasDialogLinks.ParamShow) CanvasDialogLinks.ParamShow(index);
}
inline void ParamDisplayHideLink() {
  if (CanvasDialogLinks.ParamHide) CanvasDialogLinks.ParamHide();
}
