// KATALOG: the boxes toggle their switches at once; Cancel puts the switches back.
#include "files/catalog_options.h"
#include "core/messages.h"
#include "core/prompt_ids.h"
#include "core/string_ids.h"
#include "files/file_dialog_state.h"
#include "files/print/catalog_layout.h"
#include "files/print/print_job.h"
#include <initializer_list>

namespace {

// Runs the options page directly on the live CatalogOptions, with SwitchOf tying each box to its
// switch. Opening the page copies the record to Kept, clicks then change the live values, and only
// Cancel copies Kept back. Kept is a single static record, so it serves one open page at a time.
CatalogOptionsRecord Kept;

// Null for an id that is none of the boxes; WM_COMMAND relies on this to go on to OK and Cancel.
uint16_t* SwitchOf(int id) {
  switch (id) {
    case CatalogContinuousBox: return &CatalogOptions.Continuous;
    case CatalogFileNamesBox: return &CatalogOptions.WithFileNames;
    case CatalogCommentBox: return &CatalogOptions.WithComment;
    case CatalogSeparatorBox: return &CatalogOptions.SeparatorLine;
    default: return nullptr;
  }
}

}  // namespace

INT_PTR CALLBACK KatalogDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      FileDialogPlace(dialog, SlotCatalog);
      HelpContextSet(CatalogPrintTitleStringId);
      for (int id : {CatalogContinuousBox, CatalogFileNamesBox, CatalogCommentBox, CatalogSeparatorBox})
        CheckDlgButton(dialog, id, *SwitchOf(id) ? BST_CHECKED : BST_UNCHECKED);
      Kept = CatalogOptions;
      return TRUE;
    case WM_SETCURSOR: {
      HelpContextSet(CatalogPrintTitleStringId);
      HWND control = (HWND)wparam;
      static const int hints[][2] = {{CatalogFileNamesBox, PromptCatalogFileNames},
                                     {CatalogCommentBox, PromptCatalogComment},
                                     {CatalogSeparatorBox, PromptCatalogSeparator},
                                     {CatalogContinuousBox, PromptCatalogContinuous}};
      bool shown = false;
      // The test of shown stops the search at the first control that matches, and the call with -3
      // is left for the case that none did.
      for (auto& h : hints)
        if (!shown && FileDialogControlHint(dialog, control, h[0], h[1])) shown = true;
      if (!shown) FileDialogHint(dialog, -3);
      (void)lparam;
      // FALSE leaves the cursor itself to the dialog's default handling.
      return FALSE;
    }
    case WM_COMMAND: {
      int id = LOWORD(wparam);
      if (uint16_t* s = SwitchOf(id)) {
        *s = *s == 0 ? 1 : 0;
        // The box is set from the switch after the toggle, so the two cannot drift apart.
        CheckDlgButton(dialog, id, *s ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
      }
      if (id == IDOK) {
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (id == IDCANCEL) {
        CatalogOptions = Kept;
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}
