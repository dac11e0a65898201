// The about box and start-up splash.
#include "shell/dialogs/about_box.h"
#include <cstring>
#include <string>
#include "core/app_state.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/string_ids.h"
#include "shell/caption.h"
#include "shell/dialog_helpers.h"
#include "shell/gdi_resources.h"

// Runs one dialog both as the about box and as the start-up splash. AboutFromMenu selects the
// title and whether OK is shown, while SplashCountdown decides whether the dialog closes by
// itself. A single timer drives Tick, which posts a left-button message to draw the logo again and
// counts down to the closing. Holding Ctrl and the left button while pressing the right one over
// certain controls shows an additional line until the right button is released.
uint16_t AboutFromMenu = 0;

namespace {

enum { Line1 = 199, Line2 = 202, Line3 = 203, Line4 = 204, Line5 = 205 };
enum { HiddenIcon3 = 3, HiddenIcon4 = 4, Icon5 = 5, Icon6 = 6 };

DialogPlacement Placement = {1, {0, 0, 0, 0}};
PlacementCode Code = "ZZ";
int TicksLeft = AboutTicks;
int SlowRate = 0;
int AuthorView = 0;

void Show(HWND dialog, int id, bool shown) { ShowWindow(GetDlgItem(dialog, id), shown ? SW_SHOW : SW_HIDE); }

// The countdown ends at 0, the value that Tick takes as no automatic closing.
void Close(HWND dialog) {
  SplashCountdown = 0;
  KillTimer(dialog, AboutTimer);
  EndDialog(dialog, 1);
}

void Init(HWND dialog) {
  DlgPlace(dialog, &Placement, Code);
  HelpContextSet(AboutCaptionStringId);
  WindowTextFromId(dialog, AboutFromMenu ? (int)AboutCaptionStringId : (int)TitleStringId);
  if (!AboutFromMenu) Show(dialog, IDOK, false);
  // Posted, so the logo is drawn after initialisation has finished. The same message switches the
  // timer from its first interval to the regular one.
  PostMessageA(dialog, WM_LBUTTONDOWN, 0, 0);
  Show(dialog, HiddenIcon3, false);
  Show(dialog, HiddenIcon4, false);
  Show(dialog, AboutAuthorLine, false);
  CaptionSet(GetDlgItem(dialog, Line1), MainCaptionStringId, " ");
  char text[StringLimit + 1];
  SetDlgItemTextA(dialog, Line2, StringLoad(AboutDescriptionStringId, text) ? text : "");
  SetDlgItemTextA(dialog, Line3, StringLoad(AboutAuthorStringId, text) ? text : "");
  SetDlgItemTextA(dialog, Line4, "");
  Show(dialog, Line5, false);
  // Reset on each showing because these variables outlive the dialog.
  SlowRate = AuthorView = 0;
  TicksLeft = AboutTicks;
  SetTimer(dialog, AboutTimer, AboutFirstTickMs, nullptr);
}

// A countdown of 0 leaves the dialog open until a command closes it, 1 closes it at the next tick,
// and a larger value closes it once TicksLeft has run down to 0.
void Tick(HWND dialog) {
  if (SplashCountdown != 0 && (SplashCountdown == 1 || TicksLeft == 0)) {
    Close(dialog);
    return;
  }
  PostMessageA(dialog, WM_LBUTTONDOWN, 0, 0);
  if (SplashCountdown > 1 && TicksLeft > 0) --TicksLeft;
}

// The casts to short keep negative coordinates negative. Hidden controls count too, since
// GetWindowRect also works for windows that are not visible.
bool OverAuthorControls(HWND dialog, LPARAM lparam) {
  POINT p = {(short)LOWORD(lparam), (short)HIWORD(lparam)};
  ClientToScreen(dialog, &p);
  const int ids[] = {HiddenIcon3, HiddenIcon4, Icon5, Icon6, AboutAuthorLine};
  for (int id : ids) {
    RECT r;
    if (GetWindowRect(GetDlgItem(dialog, id), &r) && PtInRect(&r, p)) return true;
  }
  return false;
}

void AuthorViewShow(HWND dialog, bool shown) {
  // Remembered so that releasing the right button restores the icons only after this view was
  // really shown.
  AuthorView = shown;
  Show(dialog, Icon5, !shown);
  Show(dialog, Icon6, !shown);
  Show(dialog, HiddenIcon3, shown);
  Show(dialog, HiddenIcon4, shown);
  Show(dialog, AboutAuthorLine, shown);
  if (!shown) return;
  char text[StringLimit + 1];
  std::string line = StringLoad(AboutAuthorStringId, text) ? text : "";
  char date[64] = "";
  BuildDateText(date, sizeof date);
  line += " ";
  line += date;
  SetDlgItemTextA(dialog, AboutAuthorLine, line.c_str());
}

}  // namespace

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      Init(dialog);
      return TRUE;
    case WM_LBUTTONDOWN:
      BitmapResourceDraw(GetDlgItem(dialog, AboutLogoFrame), nullptr, "TRAMELOX", 0, 1);
      // Done once per showing: setting the timer on every posted message would keep restarting its
      // interval.
      if (!SlowRate) {
        SlowRate = 1;
        SetTimer(dialog, AboutTimer, AboutTickMs, nullptr);
      }
      return TRUE;
    case WM_TIMER:
      if (wparam == AboutTimer) Tick(dialog);
      return TRUE;
    case WM_MOUSEMOVE:
      // Mouse movement shortens the splash but stops at 1, which makes the next tick close it;
      // going on to 0 would turn the automatic closing off.
      if (SplashCountdown > 1) --SplashCountdown;
      return TRUE;
    case WM_RBUTTONDOWN:
      if ((wparam & MK_LBUTTON) && (wparam & MK_CONTROL) && OverAuthorControls(dialog, lparam))
        AuthorViewShow(dialog, true);
      return TRUE;
    case WM_RBUTTONUP:
      if (AuthorView) AuthorViewShow(dialog, false);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) Close(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}

// The flag is set before DialogRun because Init reads it, and cleared afterwards so that a showing
// not started here counts as the splash.
void AboutBoxShow(HWND owner) {
  AboutFromMenu = 1;
  DialogRun("ABOUT", owner, AboutDlgProc, 0);
  AboutFromMenu = 0;
}
