// GRAPHIKPARAMETER, BONDDLG and SELPAR.
#include "shell/dialogs/parameter_dialogs.h"
#include <cstring>
#include "core/cursors.h"
#include "core/messages.h"
#include "core/prompt_ids.h"
#include "core/seams.h"
#include "model/object_buffer.h"
#include "model/statistics.h"
#include "shell/dialog_helpers.h"
#include "shell/dialogs/color_chooser.h"
#include "shell/gdi_resources.h"
#include "shell/info_line.h"
#include "shell/info_panes.h"

// Runs three modal dialogs that edit drawing parameters. The graphic and bond dialogs load a
// working copy at WM_INITDIALOG, take field values into it only when they pass their range checks,
// and make it the current set on OK. Apply and extract lend the working copy to the current set
// for one transfer and then put the kept set back. The selection dialog has no copy and changes
// the entries of its target array directly. The state lives at file level, so one dialog of each
// kind can be open at a time, and the two check flags are shared by the first two dialogs.
GraphicParameterSet GraphicParamsWork = {};
float BondParamsWork[11] = {};
ParameterSelection* SelParTarget = nullptr;

namespace {

// A field check shows a message box, which takes the focus, and the field that loses it then
// would check again and raise a second box (and selecting the refused field once more a third):
// one check runs at a time.
int FieldCheckBusy = 0;
// Set while a dialog ends: the focus leaving its last field then is no reason to check it.
int DialogEnding = 0;

enum { SampleTimer = 1, SampleDelayMs = 200, ChooserWidth = 240 };

// Both buttons work on selected objects, so they are greyed when the count is 0. The statistics
// are renewed first because the count is read from them. Each dialog calls this once, while it
// opens.
void SelectionButtonsEnable(HWND dialog) {
  BufferStatistics();
  BOOL any = ObjectStatistics.Selected != 0;
  EnableWindow(GetDlgItem(dialog, DlgApply), any);
  EnableWindow(GetDlgItem(dialog, DlgExtract), any);
}

// For an edit control the range 0 to -1 means the whole text, so the next key typed replaces the
// value.
void SelectAll(HWND dialog, int id) { SendDlgItemMessageA(dialog, id, EM_SETSEL, 0, -1); }

// The info line and help context for the window under the pointer: hint_of(control id) or -3.
void PointerHint(HWND dialog, HWND under, int caption_id, int (*hint_of)(int id)) {
  HelpContextSet(caption_id);
  // A pointer over the dialog's own surface, or no window at all, gives 0. So does a control
  // without a hint, and each of these clears the info line.
  int hint = under && under != dialog ? hint_of(GetDlgCtrlID(under)) : 0;
  InfoHint(dialog, hint > 0 ? hint : InfoClear);
}

// ---- GRAPHIKPARAMETER ----

DialogPlacement GraphicPlacement = {1, {0, 0, 0, 0}};
PlacementCode GraphicCode = "ZZ";
HWND Chooser = nullptr;
// Set when the dialog opens or is activated, cleared when the pointer reaches the dialog's frame
// or caption. While it is set, pointer messages repaint the samples.
int SamplesFollowPointer = 0;

// The string ids run parallel to the control ids at a distance of 821: GpLineWidth 1301 gives 480
// and GpFillButton 1317 gives 496. A new control in this range needs its string at the matching
// id.
int GraphicHint(int id) {
  if (id == DlgApply) return PromptApplyToSelection;
  if (id == DlgExtract) return PromptTakeFromSelection;
  if (id < GpLineWidth || id > GpFillButton) return 0;
  char probe[StringLimit + 1];
  // Not every control in the range need have a string. The trial load turns a missing one into 0,
  // which the caller shows as an empty info line.
  return StringLoad(id - 821, probe) ? id - 821 : 0;
}

void SamplesPaint(HWND dialog) {
  DlgSamplePaint(dialog, GpColorSample, 1);
  DlgSamplePaint(dialog, GpFillSample, 1);
}

// Reads the fields in their order into a copy; stores it only when every one passes.
bool GraphicFieldsRead(HWND dialog) {
  GraphicParameterSet read = GraphicParamsWork;
  // Each value points into the local copy, so a refusal halfway through leaves the working set as
  // it was, including the fields that had already passed.
  struct Field { int Id; float* Value; float Lower, Upper; } fields[] = {
      {GpLineWidth, &read.LineWidth, 0.01f, 100},   {GpArrowWidth, &read.ArrowWidth, 0.01f, 100},
      {GpArrowLength, &read.ArrowLength, 0.01f, 100}, {GpArrowShaft, &read.ArrowShaft, 0.01f, 100},
      {GpHiddenSpacing, &read.HiddenSpacing, 0.01f, 25}, {GpDashSpacing, &read.DashSpacing, 0.1f, 100},
  };
  for (const Field& f : fields) {
    // The line type comes from the working set, where a click on its radio button has already put
    // it. With type 0 the spacing field is disabled and its old value stays.
    if (f.Id == GpDashSpacing && read.LineType == 0) continue;   // solid lines have no spacing
    // The first refused field ends the reading, so one pass reports one field at most.
    if (DlgItemGetFloat(dialog, f.Id, f.Lower, f.Upper, f.Value, 1, 1) == FieldError) return false;
  }
  GraphicParamsWork = read;
  return true;
}

// False means either that a field was refused or that no check may run now. Callers treat both
// alike and do not go on to apply or close.
bool GraphicFieldsCheck(HWND dialog) {
  if (FieldCheckBusy || DialogEnding) return false;
  FieldCheckBusy = 1;
  bool ok = GraphicFieldsRead(dialog);
  FieldCheckBusy = 0;
  return ok;
}

// The working set is the source and the buttons follow it: line type 2 checks 1312 and clears the
// other three. A nonzero Ends counts as the second button.
void GraphicRadiosCheck(HWND dialog) {
  CheckRadioButton(dialog, GpLineTypeFirst, GpLineTypeFirst + 3, GpLineTypeFirst + GraphicParamsWork.LineType);
  CheckRadioButton(dialog, GpEndsFirst, GpEndsFirst + 1, GpEndsFirst + (GraphicParamsWork.Ends ? 1 : 0));
}

void ChooserCreate(HWND dialog) {
  if (!ColorChooserClassEnsure()) return;
  RECT d, sample;
  GetWindowRect(dialog, &d);
  GetWindowRect(GetDlgItem(dialog, GpColorSample), &sample);
  // The chooser is one and a half times as high as the dialog and starts a quarter of that height
  // above it, which centres it vertically. A dialog from 200 to 600 gives a height of 600 and a
  // top of 100, so it reaches 100 pixels beyond the dialog at both ends.
  int h = (d.bottom - d.top) * 3 / 2;
  int x = sample.left - ChooserWidth - (sample.right - sample.left);
  if (x < 0) x = 0;
  int y = d.top - (d.bottom - d.top) / 4;
  // The bottom edge is fitted to the screen first and the top edge last, so a chooser higher than
  // the screen still shows its caption.
  if (y + h > GetSystemMetrics(SM_CYSCREEN)) y = GetSystemMetrics(SM_CYSCREEN) - h;
  if (y < 0) y = 0;
  // Created without WS_VISIBLE, so it stays hidden until a colour button is pressed. The dialog is
  // its owner, which keeps it above the dialog.
  Chooser = CreateWindowExA(0, "QorvantaFarbWClass", "", WS_POPUP | WS_CAPTION, x, y, ChooserWidth, h, dialog,
                            nullptr, ResourceInstance(), nullptr);
  if (!Chooser) return;
  SetWindowLongPtrA(Chooser, ChooserOpenerWord, (LONG_PTR)dialog);
  SetWindowLongA(Chooser, ChooserKindWord, ChooserLineColor);
}

// Clearing the handle lets this run twice: GraphicEnd calls it first and WM_DESTROY calls it
// again. The second call then finds nothing to destroy.
void ChooserDestroy() {
  if (Chooser) DestroyWindow(Chooser);
  Chooser = nullptr;
}

// Brings fields, buttons and samples in line with the working set, after opening and after an
// extraction. The samples wait for the timer, and a second call within the delay restarts the same
// timer instead of adding another.
void GraphicRefill(HWND dialog) {
  GraphicParamFill(dialog, &GraphicParamsWork);
  GraphicRadiosCheck(dialog);
  SetTimer(dialog, SampleTimer, SampleDelayMs, nullptr);
}

void GraphicInit(HWND dialog) {
  // Still 1 from the previous run's end. Without this reset every field check in this run would be
  // turned away.
  DialogEnding = 0;
  DlgPlace(dialog, &GraphicPlacement, GraphicCode);
  HelpContextSet(GraphicParamsCaptionStringId);
  WindowTextFromId(dialog, GraphicParamsCaptionStringId);
  const int limited[] = {GpLineWidth, GpDashSpacing, GpArrowWidth, GpArrowLength, GpArrowShaft};
  for (int id : limited) SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, 6, 0);
  SelectionButtonsEnable(dialog);
  // Must come before GraphicRefill, which shows the working set and not the current one.
  GraphicParamsWork = GraphicParameters;
  InfoMessage(InfoClear);
  ChooserCreate(dialog);
  GraphicRefill(dialog);
  SetFocus(GetDlgItem(dialog, GpLineWidth));
  SelectAll(dialog, GpLineWidth);
  SamplesFollowPointer = 1;
  // Posted, not sent, so it is handled after the initialisation has returned. It then paints the
  // samples and clears the hint as a real pointer movement would.
  PostMessageA(dialog, WM_MOUSEMOVE, 0, 0);
}

// One window serves both colours. It is hidden while its kind changes and then repainted whole, so
// it does not show the previous kind's contents. If the chooser could not be created the button
// does nothing.
void ChooserShow(HWND dialog, uint16_t kind) {
  if (!Chooser) return;
  ShowWindow(Chooser, SW_HIDE);
  SetWindowLongA(Chooser, ChooserKindWord, kind);
  DlgSamplePaint(dialog, kind, 1);
  ShowWindow(Chooser, SW_SHOW);
  InvalidateRect(Chooser, nullptr, TRUE);
  DlgSamplePaint(dialog, kind, 1);
}

// Anwenden and Extrahieren work through the current set, which they restore afterwards.
void GraphicApply() {
  GraphicParameterSet kept = GraphicParameters;
  // The transfer takes its values from the current set, so the working set stands in for it during
  // the call. The kept set returns before the redraw and on failure as well.
  GraphicParameters = GraphicParamsWork;
  ParamGroupsSelect(&WorkSelection, "1100");
  BuffersLock();
  const bool applied = ParametersApply(&WorkSelection, 1);
  GraphicParameters = kept;
  if (applied) DrawingRedraw(1);
}

void GraphicExtract(HWND dialog) {
  GraphicParameterSet kept = GraphicParameters;
  GraphicParameters = GraphicParamsWork;
  ParamGroupsSelect(&WorkSelection, "1100");
  BuffersLock();
  ParametersTake(&WorkSelection, 0);
  // The result has to be fetched before the kept set is put back, or the extracted values would be
  // lost.
  GraphicParamsWork = GraphicParameters;
  GraphicParameters = kept;
  GraphicRefill(dialog);
}

void GraphicEnd(HWND dialog, int result) {
  // Set before anything is destroyed, because closing the windows moves the focus and sends
  // EN_KILLFOCUS for the last field. Cancel could otherwise raise a message about a value being
  // given up.
  DialogEnding = 1;
  ChooserDestroy();
  KillTimer(dialog, SampleTimer);
  EndDialog(dialog, result);
  CursorSwitch(nullptr);
}

void GraphicCommand(HWND dialog, int id, int code) {
  // Any field that is left causes a check of all of them. This test stands before the others so
  // that a focus message is not taken for a button press.
  if (id >= GpLineWidth && id <= GpHiddenSpacing && code == EN_KILLFOCUS) {
    GraphicFieldsCheck(dialog);
    return;
  }
  if (code == EN_CHANGE) {
    EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
    return;
  }
  if (id >= GpLineTypeFirst && id <= GpLineTypeFirst + 3) {
    GraphicParamsWork.LineType = (int16_t)(id - GpLineTypeFirst);
    // The spacing field is enabled under the same condition by which GraphicFieldsRead includes
    // it. Change both together.
    EnableWindow(GetDlgItem(dialog, GpDashSpacing), GraphicParamsWork.LineType != 0);
    return;
  }
  if (id == GpEndsFirst || id == GpEndsFirst + 1) {
    GraphicParamsWork.Ends = (int16_t)(id - GpEndsFirst);
    return;
  }
  switch (id) {
    case GpColorButton: ChooserShow(dialog, ChooserLineColor); break;
    case GpFillButton: ChooserShow(dialog, ChooserFillColor); break;
    case DlgApply:
      // The fields count as left: a value typed just before the button is applied too.
      if (GraphicFieldsCheck(dialog)) GraphicApply();
      break;
    case DlgExtract: GraphicExtract(dialog); break;
    case IDOK:
      if (!GraphicFieldsCheck(dialog)) break;
      // The comparison has to precede the assignment, after which the two sets are equal. OK
      // without a change therefore leaves the changed flag alone.
      if (std::memcmp(&GraphicParamsWork, &GraphicParameters, sizeof GraphicParameters) != 0) DrawingParamsChanged = 1;
      GraphicParameters = GraphicParamsWork;
      GraphicEnd(dialog, 1);
      break;
    case IDCANCEL: GraphicEnd(dialog, 0); break;
    case DlgHelp: HelpOnContext(GraphicParamsCaptionStringId); break;
    default: break;
  }
}

// ---- BONDDLG ----

DialogPlacement BondPlacement = {1, {0, 0, 0, 0}};
PlacementCode BondCode = "ZZ";
// Keeps its id after the focus has moved on to a button, so that OK and apply can read the field
// that was used last.
int BondFocusField = 0;      // the field that has the focus, 0 none
int BondFieldEdited = 0;     // that field was edited since it got the focus
int BondRefusedField = 0;    // the field last refused: it is checked again when left again
int BondTextChanged = 0;
int BondFilling = 0;

// Lets the eleven named members be copied and compared as one float array. Index k then belongs to
// control BondFieldFirst + k.
float* BondValues(BondParameterSet* set) { return &set->Dashing; }
// Ten floats from the first member to the last leave room for exactly the nine between them. A
// member added or removed inside the span stops the build instead of shifting the fields.
static_assert(offsetof(BondParameterSet, AromCircle) - offsetof(BondParameterSet, Dashing) == 10 * sizeof(float),
              "eleven consecutive values");

// Field 130 gives string 600 and field 140 gives 610. Unlike GraphicHint it does not test whether
// the string exists.
int BondHint(int id) {
  if (id == DlgApply) return PromptApplyToSelection;
  if (id == DlgExtract) return PromptTakeFromSelection;
  return id >= BondFieldFirst && id < BondFieldFirst + BondFieldCount ? id + 470 : 0;
}

// Ids outside the eleven fields count as passed. Otherwise true means that the value is now in the
// working array, and on refusal the array keeps its previous value.
bool BondFieldRead(HWND dialog, int id) {
  if (id < BondFieldFirst || id >= BondFieldFirst + BondFieldCount) return true;
  if (FieldCheckBusy || DialogEnding) return false;
  FieldCheckBusy = 1;
  // Noted before the read: a refused field gets the focus back inside it and must count as
  // edited there, so that leaving it again checks it again.
  BondRefusedField = id;
  int k = id - BondFieldFirst;
  float value = BondParamsWork[k];
  // The last two values, controls 139 and 140, are percentages from 0 to 200. The nine before them
  // run from 0.01 to 100.
  bool percent = k >= 9;
  bool ok = DlgItemGetFloat(dialog, id, percent ? 0.0f : 0.01f, percent ? 200.0f : 100.0f, &value, 1, percent ? 0 : 1) !=
            FieldError;
  FieldCheckBusy = 0;
  if (ok) {
    BondParamsWork[k] = value;
    BondRefusedField = 0;
  }
  return ok;
}

void BondFill(HWND dialog) {
  // Setting a text sends EN_CHANGE at once. The flag keeps BondCommand from taking this filling
  // for the user's edits and marking a field for checking.
  BondFilling = 1;
  for (int k = 0; k < BondFieldCount; ++k) {
    if (k < 9) {
      DlgItemSetLength(dialog, BondParamsWork[k], BondFieldFirst + k, 4);
    } else {
      SetDlgItemInt(dialog, BondFieldFirst + k, (UINT)(int)BondParamsWork[k], TRUE);
    }
    // Three characters are enough for the largest percentage, 200.
    SendDlgItemMessageA(dialog, BondFieldFirst + k, EM_LIMITTEXT, k < 9 ? 6 : 3, 0);
  }
  BondFilling = 0;
}

void BondInit(HWND dialog) {
  DialogEnding = 0;
  DlgPlace(dialog, &BondPlacement, BondCode);
  HelpContextSet(BondParamsCaptionStringId);
  WindowTextFromId(dialog, BondParamsCaptionStringId);
  BondTextChanged = 0;
  // Cleared before SetFocus below, whose EN_SETFOCUS then enters field 131 as the focused and
  // unedited one.
  BondFocusField = BondFieldEdited = BondRefusedField = 0;
  SelectionButtonsEnable(dialog);
  std::memcpy(BondParamsWork, BondValues(&BondParameters), sizeof BondParamsWork);
  InfoMessage(InfoClear);
  BondFill(dialog);
  SetFocus(GetDlgItem(dialog, BondFieldFirst + 1));
  SelectAll(dialog, BondFieldFirst + 1);
}

void BondEnd(HWND dialog, int result) {
  DialogEnding = 1;
  EndDialog(dialog, result);
  CursorSwitch(nullptr);
}

void BondApply(HWND dialog) {
  // The field used last is read again even if it was not edited, so a value typed just before the
  // button counts. A refusal stops here, before the current set is touched.
  if (BondFocusField && !BondFieldRead(dialog, BondFocusField)) return;
  BondParameterSet kept = BondParameters;
  std::memcpy(BondValues(&BondParameters), BondParamsWork, sizeof BondParamsWork);
  ParamGroupsSelect(&WorkSelection, "0010");
  BuffersLock();
  if (ParametersApply(&WorkSelection, 1)) DrawingRedraw(1);
  BondParameters = kept;
}

// The working values go through the current set, so a value that no selected object carries keeps
// its working value rather than the current one.
void BondExtract(HWND dialog) {
  BondParameterSet kept = BondParameters;
  std::memcpy(BondValues(&BondParameters), BondParamsWork, sizeof BondParamsWork);
  ParamGroupsSelect(&WorkSelection, "0010");
  BuffersLock();
  ParametersTake(&WorkSelection, 0);
  std::memcpy(BondParamsWork, BondValues(&BondParameters), sizeof BondParamsWork);
  BondParameters = kept;
  BondFill(dialog);
}

void BondCommand(HWND dialog, int id, int code) {
  if (id >= BondFieldFirst && id < BondFieldFirst + BondFieldCount) {
    if (code == EN_SETFOCUS) {
      BondFocusField = id;
      // A refused field gets the focus back while its check is still running. It counts as edited
      // at once, so leaving it unchanged is checked again.
      BondFieldEdited = id == BondRefusedField;
    } else if (code == EN_KILLFOCUS) {
      // A field that was only passed through is not read, so its working value is not replaced by
      // the rounded text on display. After a refusal the edited mark stays.
      if (BondFieldEdited && BondFieldRead(dialog, id)) BondFieldEdited = 0;
    } else if (code == EN_CHANGE && !BondFilling) {
      EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
      BondFieldEdited = 1;
      BondTextChanged = 1;
    }
    return;
  }
  switch (id) {
    case IDOK: {
      if (BondFocusField && !BondFieldRead(dialog, BondFocusField)) break;
      if (std::memcmp(BondValues(&BondParameters), BondParamsWork, sizeof BondParamsWork) != 0) DrawingParamsChanged = 1;
      std::memcpy(BondValues(&BondParameters), BondParamsWork, sizeof BondParamsWork);
      BondEnd(dialog, 1);
      break;
    }
    case DlgApply: BondApply(dialog); break;
    case DlgExtract: BondExtract(dialog); break;
    case IDCANCEL: BondEnd(dialog, 0); break;
    case DlgHelp: HelpOnContext(BondParamsCaptionStringId); break;
    default: break;
  }
}

// ---- SELPAR ----

DialogPlacement SelParPlacement = {1, {0, 0, 0, 0}};
PlacementCode SelParCode = "ZZ";
int SelParCaption = 0;
// Outlives the dialog, so the box for all entries goes on alternating from where the previous run
// left it.
uint16_t SelParAllFlag = 0;
// Without a named array SELPAR edits the menu commands' own.
ParameterSelection* SelParEntries() { return SelParTarget ? SelParTarget : &CommandSelection; }

// Adds up the sizes of the groups before g, so group g covers GroupStart(g) up to but not
// including GroupStart(g + 1). Group 0 starts at 0.
int GroupStart(int g) {
  int start = 0;
  for (int i = 0; i < g; ++i) start += ParameterGroupSizes[i];
  return start;
}

// Entries without a box are passed over. They could otherwise keep a group box unchecked with no
// visible reason.
bool GroupAllBoxedSet(const ParameterSelection* s, int g) {
  for (int i = GroupStart(g); i < GroupStart(g + 1); ++i)
    if (SelParHasBox(i) && !s->Entry[i]) return false;
  return true;
}

// Derives every check mark from the array, including the group boxes and the one for all. The
// array is thus the only state, and whatever a button did to its own mark is overwritten.
void SelParShow(HWND dialog) {
  const ParameterSelection* s = SelParEntries();
  bool all = true;
  for (int i = 0; i < ParameterSelectionEntries; ++i) {
    if (!SelParHasBox(i)) continue;
    CheckDlgButton(dialog, SelParEntryFirst + i, s->Entry[i] ? BST_CHECKED : BST_UNCHECKED);
    if (!s->Entry[i]) all = false;
  }
  CheckDlgButton(dialog, SelParAll, all ? BST_CHECKED : BST_UNCHECKED);
  for (int g = 0; g < 4; ++g)
    CheckDlgButton(dialog, SelParGroupFirst + g, GroupAllBoxedSet(s, g) ? BST_CHECKED : BST_UNCHECKED);
}

void SelParCommand(HWND dialog, int id) {
  ParameterSelection* s = SelParEntries();
  if (id >= SelParEntryFirst && id < SelParEntryFirst + ParameterSelectionEntries) {
    // Any nonzero entry becomes 0 and 0 becomes 1. Control 412, for example, stands for entry 12.
    s->Entry[id - SelParEntryFirst] = !s->Entry[id - SelParEntryFirst];
  } else if (id >= SelParAll && id < SelParGroupFirst + 4) {
    SelParToggleGroup(s, id - SelParGroupFirst, &SelParAllFlag);
  } else if (id == IDOK || id == IDCANCEL) {
    EndDialog(dialog, id == IDOK ? 1 : 0);
    CursorSwitch(nullptr);
    return;
  } else if (id == DlgHelp) {
    HelpOnContext(SelParCaption);
    return;
  } else {
    return;
  }
  SelParShow(dialog);
}

}  // namespace

int SelParHasBox(int i) {
  // The gaps are 7 to 9, 13 to 14 and 26 to 29, which leaves 31 boxes for 40 entries. The group
  // toggle and the display both rely on this list.
  return (i >= 0 && i <= 6) || (i >= 10 && i <= 12) || (i >= 15 && i <= 25) || (i >= 30 && i <= 39);
}

void SelParToggleGroup(ParameterSelection* s, int group, uint16_t* all_flag) {
  if (group < 0) {
    *all_flag = !*all_flag;
    // The new value comes from the flag and not from the entries, and entries without a box are
    // written too.
    for (uint8_t& e : s->Entry) e = (uint8_t)*all_flag;
    return;
  }
  if (group > 3) return;
  // Decided once before the loop, as the loop changes the entries it depends on. Boxed entries 1,
  // 0, 1 all become 1, and the next click makes them all 0.
  uint8_t to = GroupAllBoxedSet(s, group) ? 0 : 1;
  for (int i = GroupStart(group); i < GroupStart(group + 1); ++i)
    if (SelParHasBox(i)) s->Entry[i] = to;
}

// Sets the ends buttons but not those for the line type, which GraphicRadiosCheck adds for the
// dialog itself.
void GraphicParamFill(HWND dialog, const GraphicParameterSet* r) {
  DlgItemSetLength(dialog, r->LineWidth, GpLineWidth, 4);
  DlgItemSetLength(dialog, r->DashSpacing, GpDashSpacing, 4);
  DlgItemSetLength(dialog, r->ArrowWidth, GpArrowWidth, 4);
  DlgItemSetLength(dialog, r->ArrowLength, GpArrowLength, 4);
  DlgItemSetLength(dialog, r->ArrowShaft, GpArrowShaft, 4);
  DlgItemSetLength(dialog, r->HiddenSpacing, GpHiddenSpacing, 4);
  EnableWindow(GetDlgItem(dialog, GpDashSpacing), r->LineType != 0);
  CheckRadioButton(dialog, GpEndsFirst, GpEndsFirst + 1, GpEndsFirst + (r->Ends ? 1 : 0));
}

INT_PTR CALLBACK GraphicParamDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      GraphicInit(dialog);
      return FALSE;   // the focus is set
    case WM_TIMER:
      if (wparam == SampleTimer) {
        KillTimer(dialog, SampleTimer);
        SamplesPaint(dialog);
      }
      return TRUE;
    case WM_DRAWITEM:
      DlgSamplePaint(dialog, (int)wparam, 1);
      return TRUE;
    case WM_MOVE:
      SamplesPaint(dialog);
      return FALSE;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) {
        SamplesFollowPointer = 1;
        SamplesPaint(dialog);
      }
      return FALSE;
    case WM_MOUSEMOVE:
      SetCursor(StandardCursor);
      if (SamplesFollowPointer) SamplesPaint(dialog);
      PointerHint(dialog, nullptr, GraphicParamsCaptionStringId, GraphicHint);
      return TRUE;
    case WM_SETCURSOR:
      // Over the frame or caption the samples stop being repainted with each pointer message until
      // the dialog is activated again.
      if (LOWORD(lparam) != HTCLIENT && (HWND)wparam == dialog) SamplesFollowPointer = 0;
      if (SamplesFollowPointer) SamplesPaint(dialog);
      SetCursor(StandardCursor);
      PointerHint(dialog, (HWND)wparam, GraphicParamsCaptionStringId, GraphicHint);
      // A dialog procedure hands back the result of this message through DWLP_MSGRESULT. TRUE
      // there ends the processing, so the default handling does not replace the cursor just set.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_COMMAND:
      GraphicCommand(dialog, LOWORD(wparam), HIWORD(wparam));
      return TRUE;
    case WM_DESTROY:
      ChooserDestroy();
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK BondDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      BondInit(dialog);
      // BondInit has placed the focus itself, and TRUE would let the dialog manager move it to the
      // first control.
      return FALSE;
    case WM_SETCURSOR:
      SetCursor(StandardCursor);
      PointerHint(dialog, (HWND)wparam, BondParamsCaptionStringId, BondHint);
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_COMMAND:
      BondCommand(dialog, LOWORD(wparam), HIWORD(wparam));
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK SelParDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      DlgPlace(dialog, &SelParPlacement, SelParCode);
      SelParCaption = (int)lparam;
      HelpContextSet(SelParCaption);
      WindowTextFromId(dialog, SelParCaption);
      SelParShow(dialog);
      return TRUE;
    case WM_SETCURSOR:
      InfoMessage(SelParCaption);
      HelpContextSet(SelParCaption);
      return FALSE;
    case WM_COMMAND:
      SelParCommand(dialog, LOWORD(wparam));
      return TRUE;
    default:
      return FALSE;
  }
}

int GraphicParametersDialog(HWND owner) { return (int)DialogRun("GRAPHIKPARAMETER", owner, GraphicParamDlgProc, 0); }
int BondParametersDialog(HWND owner) { return (int)DialogRun("BONDDLG", owner, BondDlgProc, 0); }
int ParameterSelectionDialog(HWND owner, ParameterSelection* selection, int caption_id) {
  // Set before the run because WM_INITDIALOG already reads the entries. It is cleared afterwards
  // so that no pointer to the caller's array outlives the call.
  SelParTarget = selection;
  int result = (int)DialogRun("SELPAR", owner, SelParDlgProc, caption_id);
  SelParTarget = nullptr;
  return result;
}
