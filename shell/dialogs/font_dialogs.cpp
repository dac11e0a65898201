// The font dialog loop, its hook and FONTSPECS.
#include "shell/dialogs/font_dialogs.h"
#include <cmath>
#include <cstring>
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/prompt_ids.h"
#include "core/seams.h"
#include "model/parameter_sets.h"
#include "model/parameter_transfer.h"
#include "model/statistics.h"
#include "render/font_table.h"
#include "shell/dialog_helpers.h"
#include "shell/dialogs/special_char_picker.h"
#include "shell/gdi_resources.h"
#include "shell/info_line.h"
#include "shell/info_panes.h"
#include "shell/palettes.h"

// Runs the platform's font dialog in a loop, so that one dialog can edit four fonts.
// FontParametersDialog opens it for the current role; FontSelectHook reads the choice into
// FontParameters and, for a role change, Extract or Apply, notes an exit state and ends the
// opening. The loop then takes the values over with RoleTake, acts on the state and opens the
// dialog again, until OK or Cancel. Both sides share FontDialog, so only one run may be active.
// FONTSPECS writes to FontParameters at once, but a Cancel of the font dialog still restores the
// copy saved at the start.
FontDialogState FontDialog = {};

namespace {

BOOL ChoosePlatform(CHOOSEFONTA* description) { return ChooseFontA(description); }

DialogPlacement FontPlacement = {1, {}};
DialogPlacement SpecsPlacement = {1, {}};
const float Pi = 3.1415929794311523f;

// Index of the current font in the per-role arrays and offset of its button: Kind 1 with Number 1
// gives 3.
int Role() { return 2 * FontDialog.Kind + FontDialog.Number; }

// Starts from the stored font, so fields the dialog leaves alone keep their values. The result
// goes to Choice for the character picker and to LogFont, from which the next opening starts.
void ChoiceRead(HWND dialog) {
  LOGFONTA choice = FontParameters.LogFont[Role()];
  SendMessageA(dialog, WM_CHOOSEFONT_GETLOGFONT, 0, (LPARAM)&choice);
  choice.lfFaceName[LF_FACESIZE - 1] = 0;
  FontDialog.Choice = choice;
  FontParameters.LogFont[Role()] = choice;
}

// Must run after ChoiceRead, which would otherwise overwrite the height set here. SizePoints 0
// means that no usable size was typed.
void SizeRead(HWND dialog) {
  int32_t size = 0;
  // A bad size has been reported; it changes no height.
  if (!DlgItemGetInt(dialog, FontSizeFieldId, 0, 32000, &size)) size = 0;
  FontDialog.SizePoints = size;
  // The dialog's reading follows a typed size only once it is chosen from the list: the font the
  // dialog reopens with gets the size as typed.
  if (size > 0) {
    HDC screen = GetDC(nullptr);
    // Negative because Windows then takes the height as that of the characters, not of the line
    // cell: 12 points at 96 dots per inch give -16.
    FontParameters.LogFont[Role()].lfHeight = -MulDiv(size, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
  }
}

// Ends this opening so that the loop can open the dialog again. Wine's font dialog ignores a
// posted command of the template's own; EndDialog from the hook ends it as a Cancel would.
void OpeningFinish(HWND dialog, uint16_t state) {
  // EndDialog with 0 makes the font dialog return FALSE as for Cancel; this state is what lets the
  // loop tell the two apart.
  FontDialog.ExitState = state;
  SpecCharWindowDestroy();
  EndDialog(dialog, 0);
}

// For Apply and Extract, after ChoiceRead. A role change calls the two steps itself, because Kind
// and Number have to change between them.
void OpeningEnd(HWND dialog, uint16_t state) {
  SizeRead(dialog);
  OpeningFinish(dialog, state);
}

// Expects LogFont[role] to hold the choice already. After OK the size comes from iPointSize in
// tenths of a point, otherwise from the typed points: 120 * 25.4 / 720 and 12 * 25.4 / 72 both
// give 4.23 mm. With no typed size the height stays.
void RoleTake(int role, uint16_t exit_state, const CHOOSEFONTA& description) {
  FontParameterSet& f = FontParameters;
  const int kind = role / 2;
  if (exit_state == FontExitOk) f.Height[role] = description.iPointSize * 25.4f / 720;
  else if (FontDialog.SizePoints > 0) f.Height[role] = FontDialog.SizePoints * 25.4f / 72;
  // WidthRelation is a percentage of the height: 80 with a height of 4 gives 3.2.
  f.Width[role] = f.WidthRelation[kind] * f.Height[role] * 0.01f;
  const LOGFONTA& chosen = f.LogFont[role];
  f.Italic[role] = chosen.lfItalic ? 1 : 0;
  f.Weight[role] = (int16_t)chosen.lfWeight;
  f.FontName[role].PitchAndFamily = chosen.lfPitchAndFamily;
  // Clearing first and copying one byte less than the size keeps the name terminated.
  memset(f.FontName[role].FaceName, 0, sizeof f.FontName[role].FaceName);
  strncpy(f.FontName[role].FaceName, chosen.lfFaceName, sizeof f.FontName[role].FaceName - 1);
}

void Hint(HWND dialog, HWND over) {
  static const struct { int Control, Hint; } hints[] = {
      {FontApplyId, PromptApplyToSelection}, {FontExtractId, PromptTakeFromSelection},
      {FontCharSetId, PromptCharTable}, {FontOptionsId, PromptFontOptions},
      {5022, PromptFontAtom1}, {5023, PromptFontAtom2}, {5024, PromptFontText1}, {5025, PromptFontText2},
  };
  // Set again on each pointer message, which also brings this help context back after FONTSPECS
  // has set its own.
  HelpContextSet(FontsCaptionStringId);
  const int id = over == dialog ? 0 : GetDlgCtrlID(over);
  for (const auto& h : hints)
    if (h.Control == id) {
      InfoHint(dialog, h.Hint);
      return;
    }
  InfoHint(dialog, InfoClear);
}

}  // namespace

// The loop opens the dialog through this pointer. A replacement has to get HookRan set, as
// FontSelectHook does, or the run ends as failed.
FontDialogHooks FontDialogLinks = {ChoosePlatform};

int FontDirectionShown(float direction) {
  double degrees = std::isfinite(direction) ? std::fmod((double)direction / Pi * 180, 360.0) : 0.0;
  int d = (int)(degrees + 0.5);
  d = ((d % 360) + 360) % 360;
  if (d == 0) d = 360;
  return 360 - d;
}

// Reverses FontDirectionShown: 270 gives 90 / 180 * Pi = 1.5708. Without the first test 0 would be
// stored as a full turn instead of 0.
float FontDirectionStored(float degrees) {
  if (degrees == 0) return 0.0f;
  return (360 - degrees) / 180 * Pi;
}

void FontParametersDialog(HWND owner) {
  FontDialogState& s = FontDialog;
  s.Kind = PaletteShown ? LabelKindText : LabelKindAtom;
  s.Number = 0;
  const FontParameterSet saved = FontParameters;
  s.ExitState = FontExitFirst;
  s.Applied = 0;
  s.Openings = 0;
  s.Failed = 0;
  while (s.ExitState > FontExitOk) {
    // Fixed before the opening, because a role button changes Kind and Number while the results
    // still belong to the font being left.
    const int role = Role();
    LOGFONTA start = FontParameters.LogFont[role];
    char style[64] = {};
    CHOOSEFONTA description = {};
    description.lStructSize = sizeof description;
    description.hwndOwner = owner;
    description.lpLogFont = &start;
    description.Flags = CF_SCREENFONTS | CF_PRINTERFONTS | CF_SHOWHELP | CF_ENABLEHOOK | CF_ENABLETEMPLATE |
                        CF_INITTOLOGFONTSTRUCT | CF_APPLY;
    description.lpfnHook = FontSelectHook;
    description.lpTemplateName = "MY_FONT_SELECT";
    description.hInstance = ResourceInstance();
    description.lpszStyle = style;
    // Cleared for each opening: Choose returns FALSE both for Cancel and for a dialog that never
    // came up, and only this flag separates them.
    s.HookRan = 0;
    const BOOL ok = FontDialogLinks.Choose(&description);
    ++s.Openings;
    if (!s.HookRan) {
      // The dialog never opened: end the run as a Cancel and say so.
      FontParameters = saved;
      s.Failed = 1;
      MsgBoxId(owner, TitleStringId, MsgFontDialogFailed);
      return;
    }
    // FontExitOpen is a plain Cancel. FontExitOk with a FALSE result means that OK was pressed but
    // the platform did not finish with success, which counts as Cancel too. Role, Extract and
    // Apply also return FALSE, but go on below.
    if (!ok && (s.ExitState == FontExitOpen || s.ExitState == FontExitOk)) {
      FontParameters = saved;   // what Apply did to the objects stays
      return;
    }
    if (s.ExitState == FontExitOpen) s.ExitState = FontExitOk;
    // On success the platform's own result replaces what the hook read.
    if (s.ExitState == FontExitOk) FontParameters.LogFont[role] = start;
    // Comes before the switch, so that the face index and Apply work with the new values.
    RoleTake(role, s.ExitState, description);
    switch (s.ExitState) {
      case FontExitExtract:
        FontParametersFaceIndexDerive(&FontParameters);
        ParamGroupsSelect(&WorkSelection, "0001");
        ParametersTake(&WorkSelection, 0);
        break;
      case FontExitApply:
        FontParametersFaceIndexDerive(&FontParameters);
        ParamGroupsSelect(&WorkSelection, "0001");
        if (ParametersApply(&WorkSelection, 1)) {
          DrawingRedraw(1);
          s.Applied = 1;
        }
        break;
      case FontExitOk:
        FontParametersFaceIndexDerive(&FontParameters);
        if (s.Applied) DrawingRedraw(1);
        return;
      default:
        break;
    }
  }
}

// A nonzero return stops the platform's own handling of a message, 0 lets it go on. Apply, Extract
// and role changes therefore return 1, while OK returns 0.
UINT_PTR CALLBACK FontSelectHook(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  FontDialogState& s = FontDialog;
  switch (message) {
    case WM_INITDIALOG: {
      char code[3] = "ZZ";
      if (s.Openings > 0) strcpy(code, "==");
      DlgPlace(dialog, &FontPlacement, code);
      HelpContextSet(FontsCaptionStringId);
      WindowTextFromId(dialog, FontsCaptionStringId);
      for (int id = FontRoleButtonFirst; id < FontRoleButtonFirst + 4; ++id)
        CheckDlgButton(dialog, id, id == FontRoleButtonFirst + Role() ? BST_CHECKED : BST_UNCHECKED);
      // FONTSPECS edits the width of a kind's first font only, so it is offered just for Number 0.
      EnableWindow(GetDlgItem(dialog, FontOptionsId), s.Number == 0);
      if (HWND platform_apply = GetDlgItem(dialog, FontPlatformApplyId)) ShowWindow(platform_apply, SW_HIDE);
      BufferStatistics();
      const BOOL selection = ObjectStatistics.Selected != 0;
      EnableWindow(GetDlgItem(dialog, FontExtractId), selection);
      EnableWindow(GetDlgItem(dialog, FontApplyId), selection);
      SpecChar.TargetDialog = nullptr;   // nothing to type into here
      SpecChar.TargetId = 0;
      SpecCharWindowCreate(dialog);
      // Until a button sets another state, closing the dialog reads as Cancel.
      s.ExitState = FontExitOpen;
      s.HookRan = 1;
      return 1;
    }
    case WM_WINDOWPOSCHANGED: {
      RECT r;
      GetWindowRect(dialog, &r);
      FontDialogCorner = {r.left, r.top};
      return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // The sample asks for its colours whenever the choice changes: the picker follows it.
      if ((HWND)lparam == GetDlgItem(dialog, FontSampleGroupId) && SpecChar.Window && SpecChar.Visible) {
        // This also writes to FontParameters while the user is still choosing; Cancel undoes it
        // from the saved copy.
        ChoiceRead(dialog);
        SpecChar.Font = s.Choice;
        InvalidateRect(SpecChar.Window, nullptr, TRUE);
      }
      return 0;
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      switch (id) {
        case FontApplyId:
          ChoiceRead(dialog);
          OpeningEnd(dialog, FontExitApply);
          return 1;
        case FontExtractId:
          ChoiceRead(dialog);
          OpeningEnd(dialog, FontExitExtract);
          return 1;
        case IDOK:
          // Read only at the first OK. If the platform refuses that one, the dialog stays open
          // with the state at FontExitOk.
          if (s.ExitState == FontExitOpen) ChoiceRead(dialog);
          s.ExitState = FontExitOk;
          SpecCharWindowDestroy();
          return 0;   // the platform ends the dialog with success
        case FontOptionsId:
          DialogRun("FONTSPECS", dialog, FontSpecsDlgProc, 0);
          return 1;
        case FontCharSetId:
          ChoiceRead(dialog);
          SpecChar.LabelKind = s.Kind;
          SpecChar.FontNumber = s.Number;
          SpecChar.Font = s.Choice;
          if (SpecChar.Window) {
            // Shown without being activated, so the keyboard focus stays in the font dialog.
            ShowWindow(SpecChar.Window, SW_SHOWNA);
            InvalidateRect(SpecChar.Window, nullptr, TRUE);
            UpdateWindow(SpecChar.Window);
          }
          return 1;
        case 5:
          HelpOnContext(FontsCaptionStringId);
          return 1;
        default:
          if (id >= FontRoleButtonFirst && id < FontRoleButtonFirst + 4) {
            if (id - FontRoleButtonFirst == Role()) {
              CheckDlgButton(dialog, id, BST_CHECKED);
              return 1;
            }
            ChoiceRead(dialog);   // stored for the role being left
            SizeRead(dialog);
            // Only after both reads, which store under the old Role(). Button offset 3 gives Kind
            // 3 / 2 = 1 and Number 3 % 2 = 1.
            s.Kind = (uint16_t)((id - FontRoleButtonFirst) / 2);
            s.Number = (uint16_t)((id - FontRoleButtonFirst) % 2);
            OpeningFinish(dialog, FontExitRole);
            return 1;
          }
          return 0;
      }
    }
    case WM_SETCURSOR:
      Hint(dialog, (HWND)wparam);
      return 0;
    case WM_DESTROY:
      // Covers endings that skip OpeningFinish, such as Cancel. The owner test spares a picker
      // that belongs to another window.
      if (SpecChar.Window && GetWindow(SpecChar.Window, GW_OWNER) == dialog) SpecCharWindowDestroy();
      return 0;
  }
  return 0;
}

namespace {
// Takes the edits of FONTSPECS until OK, so Cancel has nothing to undo.
FontParameterSet SpecsCopy;
}

INT_PTR CALLBACK FontSpecsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  // k indexes the per-kind arrays and r the kind's first font in the per-role arrays. A Kind above
  // 1 falls back to 0 to stay inside them.
  const int k = FontDialog.Kind > 1 ? 0 : FontDialog.Kind, r = 2 * k;
  switch (message) {
    case WM_INITDIALOG: {
      char code[3] = "ZZ";
      DlgPlace(dialog, &SpecsPlacement, code);
      HelpContextSet(FontOptionsCaptionStringId);
      WindowTextFromId(dialog, FontOptionsCaptionStringId);
      SpecsCopy = FontParameters;
      CheckRadioButton(dialog, 5031, 5032, SpecsCopy.Proportional[k] ? 5032 : 5031);
      SetDlgItemInt(dialog, 5033, FontDirectionShown(SpecsCopy.Direction[k]), TRUE);
      SetDlgItemInt(dialog, 5034, SpecsCopy.WidthRelation[k], FALSE);
      SetDlgItemInt(dialog, 5035, SpecsCopy.IndexHeight[k], FALSE);
      SetDlgItemInt(dialog, 5036, SpecsCopy.ShiftSuper[k], FALSE);
      SetDlgItemInt(dialog, 5037, SpecsCopy.ShiftSub[k], FALSE);
      SetDlgItemInt(dialog, 5038, SpecsCopy.Kerning[k], FALSE);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case 5031:
        case 5032:
          SpecsCopy.Proportional[k] = LOWORD(wparam) == 5032 ? 1 : 0;
          CheckRadioButton(dialog, 5031, 5032, LOWORD(wparam));
          return TRUE;
        case IDOK: {
          FontParameterSet& c = SpecsCopy;
          float direction = 0;
          int32_t v[5] = {};
          // The first bad field keeps the dialog open; nothing is copied before all are good.
          if (DlgItemGetFloat(dialog, 5033, 0, 360, &direction, 1, 0) == FieldError) return TRUE;
          // The upper bound 255 is what the uint8_t fields can hold, and the lower bound 1 keeps
          // the width from becoming 0.
          if (!DlgItemGetInt(dialog, 5034, 1, 255, &v[0])) return TRUE;
          for (int i = 1; i < 5; ++i)
            if (!DlgItemGetInt(dialog, 5034 + i, 0, 255, &v[i])) return TRUE;
          c.Direction[k] = FontDirectionStored(direction);
          c.WidthRelation[k] = (uint8_t)v[0];
          // Follows the new relation at once: a height of 4 with 80 percent gives 4 / 100 * 80 =
          // 3.2.
          c.Width[r] = c.Height[r] / 100 * v[0];
          c.IndexHeight[k] = (uint8_t)v[1];
          c.ShiftSuper[k] = (uint8_t)v[2];
          c.ShiftSub[k] = (uint8_t)v[3];
          c.Kerning[k] = (uint8_t)v[4];
          FontParameters = c;
          EndDialog(dialog, 1);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
        case 5:
          HelpOnContext(FontOptionsCaptionStringId);
          return TRUE;
        default:
          if (HIWORD(wparam) == EN_UPDATE) EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
          return FALSE;
      }
    case WM_SETCURSOR: {
      HWND over = (HWND)wparam;
      HelpContextSet(FontOptionsCaptionStringId);
      if (over == dialog) InfoHint(dialog, InfoClear);
      return FALSE;
    }
  }
  return FALSE;
}
