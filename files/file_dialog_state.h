// What the open and save dialogs by file kind (files/open_dialog.h, files/save_dialog.h) share:
// the state of the dialogs and their hooks, the platform dialog record, and the hooks through
// which the dialogs reach the shell. The import and export lists are the rows of the exchange
// formats (files/exchange/exchange_formats.h).
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <cstdint>

struct ParameterSelection;

enum { SearchTextLength = 32 };   // 31 characters and the NUL

// What the open and save dialogs and their hooks share.
struct FileDialogStateRecord {
  char Kind[4];                  // "qvz", "lib", "kat", "tpl", "ini", "sym", "sub", "iex"
  uint16_t ShowInsert;           // box 5007
  uint16_t ShowReadParameters;   // box 1015
  uint16_t ShowOptions;          // button 5005
  uint16_t ShowClipboard;        // button 5011 (open) or 5008 (save)
  uint16_t ShowSelectedOnly;     // box 5004
  uint16_t CommentMode;          // 0 none, 1 one-line field 5013, 2 multi-line field 5014
  uint16_t CommentEditable;      // save: the field edits CommentBuffer and the header's comment
  uint16_t CatalogMode;
  uint16_t FormatMode;           // import or export: the file type picks the format row
  uint16_t Resetup;              // set by a hook while it prepares the kind again for a new type
  char OptionPage[12];           // "KATALOG", "SELPAR", "PARAMTYPES", "HYPERCHEM" or empty
  int32_t SelParCaption;         // caption id handed to the SELPAR page
  ParameterSelection* SelParTarget;
  int32_t TitleId;
  uint16_t OptionsGuard;         // while set, the Options button does nothing
  uint16_t ClipboardGuard;       // open: Clipboard acts only while set
  uint16_t SaveClipboardGuard;   // save: Clipboard ignored while set
  char SearchText[SearchTextLength];   // kept for the whole run
  HWND FileList;                 // the dialog's list view of the folder's files
  char Filter[512];              // the filter built for the import and export kinds
  char DefaultExtension[4];
};
extern FileDialogStateRecord FileDialogState;

// The platform dialog record, shared by the open, save and directory dialogs.
extern OPENFILENAMEA FileDialogRecord;

// What the dialogs ask of the shell; start-up fills every member (ShellLinksInstall). The dialogs
// call them through the functions below, which do nothing (and answer 0) for a null member.
enum FileDialogSlot { SlotOpenDialog, SlotSaveDialog, SlotCatalog, SlotSetup, SlotChooser, FileDialogSlots };
struct FileDialogHooks {
  void (*Place)(HWND window, int slot);   // DlgPlace with the slot's placement record and code
  int (*ControlHint)(HWND dialog, HWND control, int control_id, int32_t hint_id);
  void (*Hint)(HWND dialog, int32_t id);
  void (*HelpOnContext)(int id);
  // The shell's option pages ("SELPAR", "HYPERCHEM") run modally over owner; 0 when it has none.
  INT_PTR (*OptionPage)(const char* name, HWND owner, LPARAM caption_id);
  int (*CompassShown)();
  // The AutoChem compass kept out of use while the open dialog asks (1) and given back (0): it
  // stays where it is, and the AutoChem modes stay as the user set them.
  void (*CompassHold)(int held);
};
extern FileDialogHooks FileDialogLinks;
void FileDialogPlace(HWND window, int slot);
int FileDialogControlHint(HWND dialog, HWND control, int control_id, int32_t hint_id);
void FileDialogHint(HWND dialog, int32_t id);
void FileDialogHelpOnContext(int id);
INT_PTR FileDialogOptionPage(const char* name, HWND owner, LPARAM caption_id);
int FileDialogCompassShown();
void FileDialogCompassHold(int held);

// Tests: the platform dialog (GetOpenFileNameA for save 0, GetSaveFileNameA for 1), replaceable so
// callers answer through a canned runner; FileDialogAnswer, when set, answers in place of the
// whole dialog (it fills FileSelection and returns 1 for OK).
extern BOOL (*FileDialogRun)(OPENFILENAMEA* record, int save);
extern int (*FileDialogAnswer)(int save, const char* kind);
