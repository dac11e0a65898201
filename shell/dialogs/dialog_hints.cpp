// The settings dialogs' pointer hints.
#include "shell/dialogs/dialog_hints.h"
#include "core/messages.h"
#include "shell/info_line.h"

// Treats null and the dialog itself as id 0, which clears the info line when first is positive.
void DialogHintOnSetCursor(HWND dialog, HWND under, int help_id, int first, int last) {
  HelpContextSet(help_id);
  const int id = under && under != dialog ? GetDlgCtrlID(under) : 0;
  InfoHint(dialog, id >= first && id <= last ? id : InfoClear);
}
