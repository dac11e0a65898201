// The text edit dialog, the special character picker, the font dialog loop with its hook and
// FONTSPECS, and the object parameter display, run on the program's own templates.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include "canvas/dialog_links.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/font_table.h"
#include "render/screen_colors.h"
#include "shell/dialogs/font_dialogs.h"
#include "shell/dialogs/param_display.h"
#include "shell/dialogs/special_char_picker.h"
#include "shell/dialogs/text_edit.h"
#include "shell/main_frame.h"
#include "shell/palettes.h"
#include "shell/startup.h"
#include "tests/shell/frame_fixture.h"
#include "tests/shell/dialog_driver.h"
#include "tests/support/dib.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/pump.h"
#include "tests/support/text_fit.h"

namespace {

// Runs each dialog for real and plays the test's script for its template once it is up.
std::map<std::string, std::deque<std::function<void(HWND)>>> Scripts;
// DialogBoxParamA has no spare argument for the wrapped procedure, because its LPARAM belongs to
// the program. ScriptedDriver therefore leaves the procedure here, and the new dialog's first
// message picks it up.
DLGPROC PendingProc = nullptr;
// One entry per open dialog, so a dialog opened from inside another still reaches its own
// procedure.
std::map<HWND, DLGPROC> Procs;
enum { ScriptMessage = WM_APP + 7 };

// Template names of the dialogs running, innermost last; a dialog keeps its own as a property.
std::deque<std::string> RunningNames;

// Sits between the system and the program's dialog procedure. Every message except ScriptMessage
// goes on to the real procedure unchanged, so the program's code runs as it would without a test.
INT_PTR CALLBACK ScriptedProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  // A handle not yet in the map is a dialog receiving its first message, which comes before
  // WM_INITDIALOG. PendingProc and RunningNames.back() still describe this dialog at that moment;
  // a nested dialog would later replace both.
  if (!Procs.count(dialog)) {
    Procs[dialog] = PendingProc;
    // The property holds a pointer to the characters inside the deque's string. Pushing and
    // popping at the end of a deque does not move its other elements, so the pointer stays good
    // while a nested dialog runs.
    SetPropA(dialog, "QvScript", (HANDLE)RunningNames.back().c_str());
  }
  DLGPROC proc = Procs[dialog];
  if (message == ScriptMessage) {
    // Indexing creates an empty queue for a template that has no script, which then takes the
    // Cancel branch below.
    auto& queue = Scripts[(const char*)GetPropA(dialog, "QvScript")];
    // A dialog without a step left is cancelled, so an unexpected opening ends with a result the
    // test can check instead of waiting for input.
    if (queue.empty()) {
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      return TRUE;
    }
    // The step is copied and removed before it runs. It may open the same template again, and that
    // inner dialog must find the next step, not this one.
    auto step = queue.front();
    queue.pop_front();
    step(dialog);
    return TRUE;
  }
  const INT_PTR result = proc(dialog, message, wparam, lparam);
  // Posted after the real procedure has initialised the dialog, so the step runs from the modal
  // loop on finished controls. It is posted once per dialog: one opening consumes one step, and
  // that step has to close the dialog itself.
  if (message == WM_INITDIALOG) PostMessageA(dialog, ScriptMessage, 0, 0);
  // This is the last message a window gets. Windows may give the same handle to a later dialog,
  // and a leftover entry would send its messages to the old procedure.
  if (message == WM_NCDESTROY) {
    RemovePropA(dialog, "QvScript");
    Procs.erase(dialog);
  }
  return result;
}

// Replaces the program's way of running a modal dialog. The name must be on the stack before
// DialogBoxParamA is called, since ScriptedProc reads it during creation, and it comes off only
// after the modal loop has ended.
INT_PTR ScriptedDriver(LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  PendingProc = proc;
  RunningNames.push_back(name);
  const INT_PTR result = DialogBoxParamA(ResourceInstance(), name, owner, ScriptedProc, param);
  RunningNames.pop_back();
  return result;
}

// The buffer starts zeroed, so a missing control gives an empty string. Text longer than 299
// characters is cut.
std::string ItemText(HWND dialog, int id) {
  char text[300] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

void Screenshot(HWND window, const std::string& name) { WindowShot(window, name); }

// Gives the table index of a face, adding the face if it is new. The name must fit FaceName, as
// strcpy does not check the length.
int FaceOf(const char* name) {
  FontFaceRecord face = {};
  strcpy(face.FaceName, name);
  return FontTableFindOrAdd(&face);
}

// Routes the program's dialogs through ScriptedDriver and starts each test with an empty drawing.
// Tests queue steps in Scripts under the template's name before they open the dialog.
class FontDialogsTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The scripts are global, so steps a previous test did not use up would otherwise play here.
    Scripts.clear();
    UiFake.DialogDriver = ScriptedDriver;
    // The buffers are locked only when no record pointer is there yet. Setting both counts to zero
    // then empties the records and their text together, so label offsets start from the beginning.
    if (!ObjectBuffer.Records) BuffersLock();
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
  }
  void TearDown() override {
    UiFake.DialogDriver = nullptr;
    FrameTest::TearDown();
  }
  // Appends a record with an upright, unstretched label of the given height in millimetres and
  // returns its index. Atoms are filled through the Text member too; the tests read the same
  // values back as Atom fields, for example Atom.Weight1.
  int Label(uint8_t type, const char* text, float height) {
    const int i = TestRecordAppend(type);
    ObjectRecord& r = RecWrite(i);
    // Equal diagonal values mean no rotation and no stretch. Tests later change Matrix[0] and
    // Matrix[1] to stretch or turn the label.
    r.Matrix[0] = r.Matrix[3] = height;
    // The offset has to be read before TextBufAppend, because appending moves Used past the new
    // text.
    r.Text.LabelOffset = TextBuffer.Used;
    r.Text.Font2HeightPercent = r.Text.Font2WidthPercent = 100;
    r.Text.Weight1 = r.Text.Weight2 = 400;
    r.Text.Proportional = 1;
    TextBufAppend(text, 0);
    return i;
  }
};

// ---- Text edit dialog ----

TEST(TextEditFont, FontSwitchesBeforeTheCaret) {
  const struct { const char* Text; int Caret, Font; } cases[] = {
      {"@a", 1, 1}, {"@a", 0, 0}, {"a@b@c", 3, 1}, {"a@b@c", 4, 0}, {"@@a", 2, 0}, {"@@a", 1, 0},
      {"@@@a", 3, 1}, {"@", 5, 1},
  };
  // A single @ switches between font 0 and font 1, while a doubled one is a literal character and
  // switches nothing, even with the caret between the two. In "@@@a" at caret 3 the pair cancels
  // out and the third sign selects font 1. A caret past the end counts as the end.
  for (const auto& c : cases) EXPECT_EQ(c.Font, TextEditFontAt(c.Text, c.Caret)) << c.Text << " " << c.Caret;
}

TEST_F(FontDialogsTest, TextEditTakesUpTo254CharactersAndCancelLeavesTheBuffer) {
  const int arial = FaceOf("Arial"), symbol = FaceOf("Symbol");
  const int text = Label(ObjText, "CH_3", 3.5f);
  RecWrite(text).Text.FontIndex1 = (uint8_t)arial;
  RecWrite(text).Text.FontIndex2 = (uint8_t)symbol;

  // OK: the line as typed, 254 characters and no 255th; the picker follows the font at the caret.
  strcpy(TextScratch, "CH_3");
  // The step captures the test's locals by reference, which works because TextEditRun plays it
  // before returning.
  Scripts["TEXTEDIT"].push_back([&](HWND d) {
    EXPECT_EQ("CH_3", ItemText(d, TextEditLineId));
    EXPECT_EQ(d, SpecChar.TargetDialog);
    EXPECT_EQ(TextEditLineId, SpecChar.TargetId);
    EXPECT_STREQ("Arial", SpecChar.Font.lfFaceName);
    SetDlgItemTextA(d, TextEditLineId, "a@b");
    SendDlgItemMessageA(d, TextEditLineId, EM_SETSEL, 2, 2);
    // The timer message is sent by hand, so the check does not depend on a real tick. The caret
    // stands behind the @ in "a@b", which selects the second font, FontIndex2.
    SendMessageA(d, WM_TIMER, 1, 0);
    EXPECT_EQ(1, SpecChar.FontNumber);
    EXPECT_STREQ("Symbol", SpecChar.Font.lfFaceName);
    SetDlgItemTextA(d, TextEditLineId, "a@@b");
    // Caret 3 is behind the doubled @ in "a@@b". The pair is a literal sign, so the picker has to
    // return to the first font.
    SendDlgItemMessageA(d, TextEditLineId, EM_SETSEL, 3, 3);
    SendMessageA(d, WM_TIMER, 1, 0);
    EXPECT_EQ(0, SpecChar.FontNumber);
    EXPECT_STREQ("Arial", SpecChar.Font.lfFaceName);
    // The character set button shows the picker once; pressed again it does nothing.
    SendMessageA(d, WM_COMMAND, 5026, 0);
    EXPECT_TRUE(IsWindowVisible(SpecChar.Window));
    EXPECT_EQ(1, SpecChar.Visible);
    EXPECT_EQ(0, SpecCharShow());
    Screenshot(d, "textedit.bmp");
    Screenshot(SpecChar.Window, "special_char_picker.bmp");
    HWND line = GetDlgItem(d, TextEditLineId);
    // The characters are typed one at a time because an edit control's text limit applies to user
    // input and not to text set by a program. Of 255 keys the last must be refused, leaving 254.
    SetWindowTextA(line, "");
    for (int i = 0; i < 255; ++i) SendMessageA(line, WM_CHAR, 'a' + i % 26, 1);
    EXPECT_EQ(254, GetWindowTextLengthA(line));
    SendMessageA(d, WM_COMMAND, IDOK, 0);
  });
  // The result is 1 when OK brought a changed text. The dialog reads and writes the global
  // TextScratch, so each run below loads it first.
  EXPECT_EQ(1, TextEditRun(ShellWindows.Canvas, (uint16_t)text));
  EXPECT_EQ(254u, strlen(TextScratch));
  EXPECT_EQ('a', TextScratch[0]);
  EXPECT_EQ(nullptr, SpecChar.Window) << "the picker goes with its dialog";
  EXPECT_EQ(nullptr, SpecChar.TargetDialog) << "and so does its insertion target";

  strcpy(TextScratch, "CH_3");
  Scripts["TEXTEDIT"].push_back([](HWND d) {
    SetDlgItemTextA(d, TextEditLineId, "verworfen");
    SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
  });
  // Cancel returns 0, and the text typed into the control must not have reached TextScratch.
  EXPECT_EQ(0, TextEditRun(ShellWindows.Canvas, (uint16_t)text));
  EXPECT_STREQ("CH_3", TextScratch);

  // An empty label confirmed before the first tick is unchanged.
  TextScratch[0] = 0;
  Scripts["TEXTEDIT"].push_back([](HWND d) { SendMessageA(d, WM_COMMAND, IDOK, 0); });
  EXPECT_EQ(0, TextEditRun(ShellWindows.Canvas, 0));
}

TEST_F(FontDialogsTest, TheTextToolMakesATextThroughTheEditor) {
  // The link the canvas uses must be set. The editor is then run directly, starting from an empty
  // TextScratch, and has to hand back the typed markup as it stands.
  ASSERT_NE(nullptr, CanvasDialogLinks.TextEdit);
  Scripts["TEXTEDIT"].push_back([](HWND d) {
    SetDlgItemTextA(d, TextEditLineId, "H_2O");
    SendMessageA(d, WM_COMMAND, IDOK, 0);
  });
  TextScratch[0] = 0;
  ASSERT_EQ(1, TextEditRun(ShellWindows.Canvas, 0));
  EXPECT_STREQ("H_2O", TextScratch);
}

// ---- Special character picker ----

TEST(SpecCharPicker, PointerPositionsGiveCodesAndTheReadout) {
  // A client area of 680 x 200: cells of 20 x 20.
  const struct { int X, Y, Code, On; } cases[] = {
      {21, 21, 32, 1}, {41, 21, 33, 1}, {21, 41, 64, 1}, {659, 159, 255, 1}, {5, 30, 0, 0},
      {665, 30, 0, 0}, {30, 5, 0, 0}, {30, 165, 0, 0},
  };
  // The area is 34 cells wide and 10 high: a one-cell margin around 32 columns and 7 rows, with
  // the readout below. Point (21, 41) is column 0 of row 1, so its code is 32 + 32 = 64. Point
  // (659, 159) is column 31 of row 6, giving 32 + 6 * 32 + 31 = 255.
  for (const auto& c : cases) {
    // The odd start value shows up in the comparison if the function reports a hit without writing
    // a code.
    int code = -99;
    EXPECT_EQ(c.On, SpecCharCellAt(c.X, c.Y, 680, 200, &code)) << c.X << "," << c.Y;
    if (c.On) {
      EXPECT_EQ(c.Code, code) << c.X << "," << c.Y;
    }
  }
  char text[16];
  SpecCharReadout(64, 1, text);
  EXPECT_STREQ("Alt+ 0064 ", text);
  // With the second argument 0 the digits are replaced by blanks, and the code passed is not
  // shown.
  SpecCharReadout(64, 0, text);
  EXPECT_STREQ("Alt+         ", text);
  // The magnifier of the last character reaches one cell past the table, right and below.
  const RECT m = SpecCharMagnifierRect(255, 680, 200);
  // Code 255 has the cell from 640 to 660 across and 140 to 160 down. The magnifier adds one cell
  // on every side, with its top edge one pixel lower.
  EXPECT_EQ(620, m.left);
  EXPECT_EQ(121, m.top);
  EXPECT_EQ(680, m.right);
  EXPECT_EQ(180, m.bottom);
  // The table itself ends at 33 * 20 = 660 and 8 * 20 = 160, so the magnifier has to be allowed
  // outside it.
  EXPECT_GT(m.right, 33 * 20);
  EXPECT_GT(m.bottom, 8 * 20);
}

TEST_F(FontDialogsTest, ADoubleClickOnTheMagnifierInsertsOnceAtTheCaret) {
  HWND owner = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 40, nullptr, nullptr, nullptr, nullptr);
  // For a child window the menu argument is its control id. The picker finds its target by owner
  // and id, so a plain window with an edit control is enough in place of a dialog.
  HWND line = CreateWindowA("EDIT", "ab", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20, owner, (HMENU)4481, nullptr, nullptr);
  SpecCharFontFromFace("Arial", 0);
  HWND picker = SpecCharWindowCreate(owner);
  ASSERT_NE(nullptr, picker);
  SpecChar.TargetDialog = owner;
  SpecChar.TargetId = 4481;
  ASSERT_TRUE(SpecCharShow());
  RECT client;
  GetClientRect(picker, &client);
  // Floating-point cell sizes are used because the picker's real client area need not divide
  // evenly by 34 and 10.
  const float cw = client.right / 34.0f, ch = client.bottom / 10.0f;
  // 'A' is code 65: column 2, row 2.
  const int x = (int)(2.5f * cw), y = (int)(2.5f * ch);
  SendMessageA(line, EM_SETSEL, 1, 1);
  // Pressing the button opens the magnifier over the cell and makes its character the current one.
  // Releasing it below closes the magnifier and resets the code to -1.
  SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  ASSERT_NE(nullptr, SpecChar.Magnifier);
  EXPECT_EQ(65, SpecChar.CurrentCode);
  POINT p = {x, y};
  // Mouse positions are relative to the window that receives them, so the point is converted
  // before the double click goes to the magnifier.
  MapWindowPoints(picker, SpecChar.Magnifier, &p, 1);
  SendMessageA(SpecChar.Magnifier, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  SendMessageA(picker, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  EXPECT_EQ(nullptr, SpecChar.Magnifier);
  EXPECT_EQ(-1, SpecChar.CurrentCode);
  char text[16] = {};
  GetWindowTextA(line, text, sizeof text);
  // One inserted letter between a and b shows that the caret position was used, and that neither
  // the press nor the release added a second one.
  EXPECT_STREQ("aAb", text);

  // The readout is drawn once per cell: moving inside the cell leaves it alone.
  SendMessageA(picker, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  EXPECT_EQ(65, SpecChar.LastShownCode);
  HDC dc = GetDC(picker);
  // Covers the lower two of the ten rows, from the middle to 60 pixels before the right edge,
  // where the readout is drawn.
  RECT readout = {client.right / 2, client.bottom - client.bottom / 5, client.right - 60, client.bottom};
  // The area is painted black by hand, so any redraw of the readout would wipe the black out.
  FillRect(dc, &readout, (HBRUSH)GetStockObject(BLACK_BRUSH));
  SendMessageA(picker, WM_MOUSEMOVE, 0, MAKELPARAM(x + 1, y + 1));
  // The pixel must be read before the next move, which enters the neighbouring cell and draws the
  // readout again.
  const COLORREF kept = GetPixel(dc, readout.left + 2, readout.bottom - 3);
  SendMessageA(picker, WM_MOUSEMOVE, 0, MAKELPARAM(x + (int)cw, y));
  EXPECT_EQ(66, SpecChar.LastShownCode);
  ReleaseDC(picker, dc);
  EXPECT_EQ(RGB(0, 0, 0), kept);
  // Enter hides the picker and clears the flag; the window stays for the next showing.
  SendMessageA(picker, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_FALSE(IsWindowVisible(picker));
  EXPECT_EQ(0, SpecChar.Visible);
  SpecCharWindowDestroy();
  EXPECT_EQ(nullptr, SpecChar.TargetDialog);
  DestroyWindow(owner);
}

// ---- Font dialogs ----

// The platform's font dialog as a script: each opening runs the template with the hook, reports
// the scripted choice and presses the scripted button.
struct FontOpening {
  // Face and Weight are what the scripted dialog reports as chosen. PointSize is in tenths of a
  // point as in CHOOSEFONT, SizeField is the text typed into the size box, and Check looks at the
  // dialog before either the text or the button is touched.
  const char* Face;
  LONG Weight;
  int PointSize;          // the platform's size for OK
  const char* SizeField;
  int Button;
  std::function<void(HWND)> Check;
};
// Taken from the front, one for each call of FontChooseScripted.
std::deque<FontOpening> Openings;
FontOpening Current;
// Points at the structure of the caller now in FontChooseScripted. FakeFontDialog finds the hook
// and the result fields through it, and checks read it to see what the dialog was opened with.
CHOOSEFONTA* Description = nullptr;
int ChooseCalls = 0;

// The height is -16 for every choice, 12 points at 96 dpi, whatever PointSize says. A test can
// therefore tell which of the two the program uses.
LOGFONTA ChoiceOf(const FontOpening& o) {
  LOGFONTA f = {};
  f.lfHeight = -16;
  f.lfWeight = o.Weight;
  strcpy(f.lfFaceName, o.Face);
  return f;
}

// Plays the platform's side of the hook contract: the hook sees messages first, and a nonzero
// answer suppresses the default handling. This procedure closes the dialog for OK and Cancel only,
// so the program's extra buttons depend on the hook to act and to close it.
INT_PTR CALLBACK FakeFontDialog(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  LPCFHOOKPROC hook = Description->lpfnHook;
  if (message == WM_INITDIALOG) {
    // The hook receives the CHOOSEFONT pointer as LPARAM at initialisation, as Windows passes it,
    // and not the LPARAM of this dialog.
    hook(dialog, message, wparam, (LPARAM)Description);
    // Posted so that the check and the button press happen after initialisation is complete.
    PostMessageA(dialog, ScriptMessage, 0, 0);
    return TRUE;
  }
  if (message == ScriptMessage) {
    if (Current.Check) Current.Check(dialog);
    SetDlgItemTextA(dialog, 1138, Current.SizeField);
    // The command comes back into this procedure and so passes the hook first, like a real click.
    SendMessageA(dialog, WM_COMMAND, Current.Button, 0);
    return TRUE;
  }
  // Answered without asking the hook, as this is the question the program puts to the dialog to
  // learn the current choice.
  if (message == WM_CHOOSEFONT_GETLOGFONT) {
    *(LOGFONTA*)lparam = ChoiceOf(Current);
    return TRUE;
  }
  if (hook(dialog, message, wparam, lparam)) return TRUE;
  // OK fills in the font and the size before the dialog ends, so the caller finds both when the
  // call returns TRUE. Cancel leaves the structure alone.
  if (message == WM_COMMAND && LOWORD(wparam) == IDOK) {
    *Description->lpLogFont = ChoiceOf(Current);
    Description->iPointSize = Current.PointSize;
    EndDialog(dialog, TRUE);
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wparam) == IDCANCEL) {
    EndDialog(dialog, FALSE);
    return TRUE;
  }
  return FALSE;
}

BOOL FontChooseScripted(CHOOSEFONTA* description) {
  ++ChooseCalls;
  EXPECT_EQ((DWORD)(CF_SCREENFONTS | CF_PRINTERFONTS | CF_SHOWHELP | CF_ENABLEHOOK | CF_ENABLETEMPLATE |
                    CF_INITTOLOGFONTSTRUCT | CF_APPLY),
            description->Flags);
  EXPECT_STREQ("MY_FONT_SELECT", description->lpTemplateName);
  // An opening the test did not plan returns FALSE at once, so a program that reopens too often
  // stops and shows up in ChooseCalls.
  if (Openings.empty()) return FALSE;
  Current = Openings.front();
  Openings.pop_front();
  Description = description;
  return (BOOL)DialogBoxParamA(ResourceInstance(), "MY_FONT_SELECT", description->hwndOwner, FakeFontDialog, 0);
}

// Returns FALSE without opening anything, so the hook is never called. The program has to tell
// this apart from a dialog the user cancelled.
BOOL FontChooseFails(CHOOSEFONTA*) {
  ++ChooseCalls;
  return FALSE;
}

// Prepares the font loop with known settings and two atoms of 10 points, of which only the first
// is selected. Comparing the two shows whether a command reached just the selection.
class FontLoopTest : public FontDialogsTest {
 protected:
  void SetUp() override {
    FontDialogsTest::SetUp();
    Openings.clear();
    ChooseCalls = 0;
    // FontParametersDialog now opens the scripted dialog instead of the platform's.
    FontDialogLinks.Choose = FontChooseScripted;
    PaletteShown = 0;
    // The weight is kept twice for each of the four roles, in Weight and in the LOGFONT. Both are
    // set so they agree from the start.
    for (int role = 0; role < 4; ++role) {
      FontParameters.Weight[role] = 400;
      FontParameters.LogFont[role].lfWeight = 400;
    }
    // Brings the face indexes in line with the face names before a test takes its snapshot.
    FontParametersFaceIndexDerive(&FontParameters);
    atom = Label(ObjAtom, "N", 3.528f);
    other = Label(ObjAtom, "O", 3.528f);
    RecFlags(atom) |= FlagSelected;
    UiFake.Boxes.clear();   // the frame's own start-up notes
  }
  int atom = 0, other = 0;
};

// Heights are stored in millimetres, so 12 points are 12 * 25.4 / 72, about 4.23.
const float Pt12 = 12 * 25.4f / 72;

TEST_F(FontLoopTest, ApplyMakesTheSelectionBoldAndCancelRestoresTheSettingsOnly) {
  // The whole set is copied, so the memcmp at the end notices a change in any role or field.
  const FontParameterSet before = FontParameters;
  // The first opening types 12 points bold and presses Apply. Button 5022 stands for role 0, and
  // the extra buttons are available because an atom is selected.
  Openings.push_back({"Arial", 700, 0, "12", FontApplyId, [](HWND d) {
                        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(d, 5022));
                        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, FontApplyId)));
                        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, FontExtractId)));
                        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, FontOptionsId)));
                        Screenshot(d, "my_font_select.bmp");
                      }});
  // A bad size field is reported, keeps the height and still reopens, for the new role.
  Openings.push_back({"Arial", 700, 0, "zwölf", 5025, [](HWND) {
                        // The dialog reopens at the size typed before Apply (96 dpi).
                        EXPECT_EQ(-16, Description->lpLogFont->lfHeight);
                      }});
  // The third opening has moved to the role of button 5025, where the options button is off.
  // Settings are still changed at this point; it is the Cancel pressed next that takes them back.
  Openings.push_back({"Arial", 400, 0, "10", IDCANCEL, [](HWND d) {
                        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(d, 5025));
                        EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(d, 5022));
                        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, FontOptionsId)));
                        // Apply's height and the bad field's keeping it are in the settings now.
                        EXPECT_NEAR(Pt12, FontParameters.Height[0], 1e-4f);
                        EXPECT_EQ(700, FontParameters.Weight[0]);
                      }});
  FontParametersDialog(Frame);
  // Apply, the role change and Cancel each end one opening of the platform's dialog, which makes
  // three.
  EXPECT_EQ(3, ChooseCalls);
  ASSERT_EQ(1u, UiFake.Boxes.size()) << "the bad size is reported";
  EXPECT_EQ(0, memcmp(&before, &FontParameters, sizeof before)) << "Cancel restores every setting";
  EXPECT_EQ(700, Rec(atom).Atom.Weight1) << "the selected atom stays as Apply made it";
  // The length of the local y axis is the label's height, whatever its rotation.
  const float height = std::hypot(Rec(atom).Matrix[2], Rec(atom).Matrix[3]);
  EXPECT_NEAR(Pt12, height, 1e-3f);
  EXPECT_EQ(400, Rec(other).Atom.Weight1) << "the unselected one is untouched";

  // The display shows such an atom as bold 12 pt.
  std::map<std::string, std::string> shown;
  // emplace keeps the first value of a repeated label. Size and style appear once per font, so the
  // map holds those of font 1.
  for (const ParLine& l : ParamDisplayLines(Rec(atom))) shown.emplace(l.Label, l.Value);
  EXPECT_EQ(" 12 ", shown["Größe:"]);
  EXPECT_EQ("Fett ", shown["Stil:"]);
}

TEST_F(FontLoopTest, OkTakesTheDialogsSizeInTenthsAndTheFaceIndexFollows) {
  FontParameters.WidthRelation[0] = 80;
  Openings.push_back({"Courier New", 400, 140, "14", IDOK, nullptr});
  FontParametersDialog(Frame);
  // 140 tenths are 14 points, about 4.94 mm. The LOGFONT in the same answer says 12 points, which
  // would give 4.23, so this shows that the dialog's own size is taken.
  EXPECT_NEAR(140 * 25.4f / 720, FontParameters.Height[0], 1e-5f);
  // The width is derived from the new height by the stored relation of 80 percent, about 3.95 mm.
  EXPECT_NEAR(0.8f * FontParameters.Height[0], FontParameters.Width[0], 1e-5f);
  EXPECT_STREQ("Courier New", FontParameters.FontName[0].FaceName);
  EXPECT_STREQ("Courier New", FontParameters.LogFont[0].lfFaceName);
  EXPECT_EQ(FaceOf("Courier New"), FontParameters.FaceIndex[0]);
  EXPECT_EQ(400, Rec(atom).Atom.Weight1) << "OK alone changes no object";
  EXPECT_EQ(0, FontDialog.Failed);
}

TEST_F(FontLoopTest, ExtractTakesTheSelectionsFontsAndWithoutASelectionBothAreOff) {
  // The atom is made bold while the settings still say 400, so a 700 in the second opening can
  // only come from the atom.
  RecWrite(atom).Atom.Weight1 = 700;
  Openings.push_back({"Arial", 400, 0, "", FontExtractId, nullptr});
  Openings.push_back({"Arial", 700, 100, "10", IDOK, [](HWND) {
                        // The dialog reopens on the font taken from the atom.
                        EXPECT_EQ(700, FontParameters.LogFont[0].lfWeight);
                        EXPECT_EQ(700, Description->lpLogFont->lfWeight);
                      }});
  FontParametersDialog(Frame);
  EXPECT_EQ(2, ChooseCalls);
  EXPECT_TRUE(UiFake.Boxes.empty()) << "an empty size field is no error";

  // With nothing selected there is no object to apply to or extract from, so both buttons must be
  // disabled.
  RecFlags(atom) &= ~FlagSelected;
  PaletteShown = 1;   // the graphics palette: text fonts first
  Openings.push_back({"Arial", 400, 0, "", IDCANCEL, [](HWND d) {
                        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, FontApplyId)));
                        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, FontExtractId)));
                        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(d, 5024));
                      }});
  FontParametersDialog(Frame);
  EXPECT_EQ(LabelKindText, FontDialog.Kind);
}

TEST_F(FontLoopTest, ADialogThatCannotOpenEndsTheRunAsACancel) {
  const FontParameterSet before = FontParameters;
  FontDialogLinks.Choose = FontChooseFails;
  FontParametersDialog(Frame);
  EXPECT_EQ(1, ChooseCalls) << "no endless reopening";
  // A FALSE result alone could also be a cancel. Failed records that the dialog did not open, and
  // the user gets one message.
  EXPECT_EQ(1, FontDialog.Failed);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ(0, memcmp(&before, &FontParameters, sizeof before));
}

TEST_F(FontLoopTest, FontSpecsChecksEveryFieldAndStoresTheDirection) {
  FontDialog.Kind = LabelKindAtom;
  // A round height makes the derived width easy to check: 50 percent of 4 is 2.
  FontParameters.Height[0] = 4;
  struct Case {
    const char* Fields[6];
    int Boxes;
    INT_PTR Result;
  };
  // Opens FONTSPECS, fills the fields that are not null and presses OK. Null leaves what the
  // dialog itself put there. With fix_then_ok the dialog is expected to stay open after the bad
  // field, and is then closed by Cancel.
  auto run = [&](const char* const fields[6], bool fix_then_ok) {
    // The step copies the pointer to the field array, not the array. The caller's array is still
    // alive because DialogRun returns only after the dialog has closed.
    Scripts["FONTSPECS"].push_back([=](HWND d) {
      for (int i = 0; i < 6; ++i)
        if (fields[i]) SetDlgItemTextA(d, 5033 + i, fields[i]);
      SendMessageA(d, WM_COMMAND, IDOK, 0);
      if (fix_then_ok) {
        EXPECT_TRUE(IsWindow(d)) << "the dialog stays open on a bad field";
        // The first two fields get valid values again before Cancel, and even so nothing may be
        // stored.
        SetDlgItemTextA(d, 5033, "0");
        SetDlgItemTextA(d, 5034, "100");
        SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
      }
    });
    return DialogRun("FONTSPECS", Frame, FontSpecsDlgProc, 0);
  };
  const char* ninety[6] = {"90", "50", nullptr, nullptr, nullptr, nullptr};
  EXPECT_EQ(1, run(ninety, false));
  // The stored angle runs against the shown one: 90 degrees is kept as 270 in radians. The literal
  // is the program's value of pi, and FontDirectionShown turns the result back into 90.
  EXPECT_FLOAT_EQ(3 * 3.1415929794311523f / 2, FontParameters.Direction[0]);
  EXPECT_FLOAT_EQ(50, FontParameters.WidthRelation[0]);
  EXPECT_FLOAT_EQ(2, FontParameters.Width[0]);
  EXPECT_EQ(90, FontDirectionShown(FontParameters.Direction[0]));
  Scripts["FONTSPECS"].push_back([](HWND d) {
    EXPECT_EQ("90", ItemText(d, 5033));
    EXPECT_EQ("50", ItemText(d, 5034));
    Screenshot(d, "fontspecs.bmp");
    // The edited field followed by Cancel checks that the controls are not copied into the
    // settings on the way out.
    SetDlgItemTextA(d, 5038, "7");
    SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
  });
  const FontParameterSet kept = FontParameters;
  EXPECT_EQ(0, DialogRun("FONTSPECS", Frame, FontSpecsDlgProc, 0));
  EXPECT_EQ(0, memcmp(&kept, &FontParameters, sizeof kept)) << "Cancel changes nothing";
  // 0 and 360 are the same direction. Both are accepted and stored as exactly zero, so 360 is
  // never shown again.
  for (const char* d : {"0", "360"}) {
    const char* fields[6] = {d, nullptr, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(1, run(fields, false));
    EXPECT_EQ(0.0f, FontParameters.Direction[0]) << d;
    EXPECT_EQ(0, FontDirectionShown(FontParameters.Direction[0])) << d;
  }
  // Out of range: the first bad field is reported with its bounds; nothing is copied.
  const FontParameterSet good = FontParameters;
  // Each row has valid values before its bad one, so the check gets as far as the field meant. The
  // direction goes up to 360, the width relation from 1 to 255, and text that is no number is
  // refused as well.
  const char* bad[][6] = {{"361", nullptr, nullptr, nullptr, nullptr, nullptr},
                          {"10", "0", nullptr, nullptr, nullptr, nullptr},
                          {"10", "256", nullptr, nullptr, nullptr, nullptr},
                          {"10", "100", "-1", nullptr, nullptr, nullptr},
                          {"10", "100", "50", "300", nullptr, nullptr},
                          {"10", "100", "50", "50", "x", nullptr},
                          {"10", "100", "50", "50", "50", "256"}};
  size_t boxes = UiFake.Boxes.size();
  for (const auto& fields : bad) {
    EXPECT_EQ(0, run(fields, true)) << fields[0] << " " << fields[1];
    // The expected count grows by one per row, so a second message for the same dialog would fail
    // here and in the rows after it.
    EXPECT_EQ(++boxes, UiFake.Boxes.size()) << "one message, for the first bad field";
    EXPECT_EQ(0, memcmp(&good, &FontParameters, sizeof good));
  }
  // Hostile stored directions show within 0 .. 359 and are taken back without complaint.
  for (float stored : {1e30f, -7.5f, 1.234f, 6.2831855f, NAN}) {
    // The value is put straight into the settings, past the dialog's checks, as damaged stored
    // data would be.
    FontParameters.Direction[0] = stored;
    const int shown = FontDirectionShown(stored);
    EXPECT_GE(shown, 0);
    EXPECT_LE(shown, 359);
    // No field is typed into, so OK reads back the number the dialog displayed. This confirms that
    // the shown value is always one the dialog accepts.
    const char* none[6] = {};
    EXPECT_EQ(1, run(none, false)) << stored;
    EXPECT_EQ(boxes, UiFake.Boxes.size());
    // Compared as shown degrees, since the stored value may be normalised and a NaN would not
    // equal itself.
    EXPECT_EQ(shown, FontDirectionShown(FontParameters.Direction[0])) << stored;
  }
}

// The platform's own font dialog with the program's template: "&Zeichensatz..." shows the picker
// with the face being chosen, and the picker follows when the user picks another face.
std::function<void(HWND)> RealDialogStep;
// ChooseFontA runs its own modal loop, which dispatches this timer. The tick does nothing until
// the dialog is there, so the timer simply repeats until then.
void CALLBACK RealDialogTimer(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = ThreadDialogShown();
  if (!dialog || !RealDialogStep) return;
  // A timer without a window is identified by the id passed to the callback.
  KillTimer(nullptr, id);
  // The step is taken out before it runs because it pumps messages itself, and a further tick must
  // not start it a second time.
  auto step = RealDialogStep;
  RealDialogStep = nullptr;
  step(dialog);
}

// Asks the open dialog for its present choice, which may already differ from the one it was opened
// with.
std::string ChosenFace(HWND dialog) {
  LOGFONTA f = {};
  SendMessageA(dialog, WM_CHOOSEFONT_GETLOGFONT, 0, (LPARAM)&f);
  return f.lfFaceName;
}

TEST_F(FontLoopTest, TheCharacterSetButtonShowsTheChosenFaceAndFollowsIt) {
  // Puts the platform's real dialog in place of the script that SetUp installed.
  FontDialogLinks.Choose = [](CHOOSEFONTA* d) { return ChooseFontA(d); };
  std::string first, second, caption;
  bool shown = false;
  RealDialogStep = [&](HWND dialog) {
    char title[64] = {};
    GetWindowTextA(dialog, title, sizeof title);
    EXPECT_STREQ("Schriftarten und Fontparameter", title) << "the dialog's caption";
    first = ChosenFace(dialog);
    // Sent in the form of a button click, with the notification code and the control's handle, so
    // it takes the normal way through the dialog and the hook.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(FontCharSetId, BN_CLICKED), (LPARAM)GetDlgItem(dialog, FontCharSetId));
    shown = SpecChar.Window && IsWindowVisible(SpecChar.Window);
    if (shown) {
      // An owned window stays above its owner and is destroyed with it, which is what the last
      // check of this test relies on.
      EXPECT_EQ(dialog, GetWindow(SpecChar.Window, GW_OWNER));
      EXPECT_EQ(first, SpecChar.Font.lfFaceName);
      Screenshot(SpecChar.Window, "font_dialog_special_char_picker.bmp");
    }
    // Another face from the list, as a click on it would choose it.
    HWND faces = GetDlgItem(dialog, 1136);
    const int count = (int)SendMessageA(faces, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
      char name[LF_FACESIZE + 8] = {};
      // The length does not count the terminator, so a name as long as the buffer would overflow
      // it and is skipped.
      if (SendMessageA(faces, CB_GETLBTEXTLEN, i, 0) >= (LRESULT)sizeof name) continue;
      SendMessageA(faces, CB_GETLBTEXT, i, (LPARAM)name);
      // Names starting with @ are the vertical variants of other fonts and are passed over, as is
      // the face already chosen.
      if (first != name && name[0] != '@') {
        SendMessageA(faces, CB_SETCURSEL, i, 0);
        // Setting the selection by message sends no notification, so the one a user's click would
        // cause is sent separately.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1136, CBN_SELCHANGE), (LPARAM)faces);
        break;
      }
    }
    second = ChosenFace(dialog);
    // The picker is not expected to change at once. Messages are pumped until it shows the new
    // face or the time runs out.
    if (!PumpUntil([&] { return SpecChar.Window && second == SpecChar.Font.lfFaceName; }))
      ADD_FAILURE() << "the character set window did not show " << second << " within 20 s";
    if (SpecChar.Window) {
      UpdateWindow(SpecChar.Window);
      char text[LF_FACESIZE] = {};
      GetWindowTextA(SpecChar.Window, text, sizeof text);
      caption = text;
    }
    // Posted, so this step returns before the dialog begins to close.
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  };
  SetTimer(nullptr, 0, 50, RealDialogTimer);
  FontParametersDialog(Frame);
  // The step refers to locals of this test and must not remain behind if the dialog never
  // appeared.
  RealDialogStep = nullptr;
  ASSERT_TRUE(shown) << "no picker while the font dialog is open";
  EXPECT_NE(first, second);
  EXPECT_EQ(second, SpecChar.Font.lfFaceName) << "the picker follows the face";
  EXPECT_EQ(second, caption) << "and shows it";
  EXPECT_EQ(nullptr, SpecChar.Window) << "the picker goes with the dialog";
}

// ---- Object parameter display ----

std::vector<std::pair<std::string, std::string>> Shown(const ObjectRecord& r) {
  std::vector<std::pair<std::string, std::string>> out;
  // A colour swatch has no text to compare, so it is represented by "#".
  for (const ParLine& l : ParamDisplayLines(r)) out.emplace_back(l.Label, l.Swatch >= 0 ? "#" : l.Value);
  return out;
}
// Returns the first line with the label, which for repeated labels is font 1. "(none)" keeps a
// missing line apart from one whose value is empty.
std::string Value(const ObjectRecord& r, const std::string& label) {
  for (const auto& l : Shown(r))
    if (l.first == label) return l.second;
  return "(none)";
}

TEST_F(FontDialogsTest, TheDisplayListsEachKindsValues) {
  const int anchor = TestRecordAppend(ObjAnchor);
  ASSERT_EQ(1u, Shown(Rec(anchor)).size());
  EXPECT_EQ("Ankerpunkt ", Shown(Rec(anchor))[0].second);

  const int line = TestRecordAppend(ObjLine);
  RecWrite(line).WidthWord = WidthWordFromWidth(0.4f, true);
  RecWrite(line).Line.DashWord = DashWordMake(1.5f, 1);
  // The values carry the blank they are displayed with, so the expected strings end in one too.
  EXPECT_EQ("0.40 ", Value(Rec(line), "Linienbreite:"));
  EXPECT_EQ("Eckig ", Value(Rec(line), "Linienende:"));
  EXPECT_EQ("Kein ", Value(Rec(line), "Gruppe:"));
  EXPECT_EQ("1.50 ", Value(Rec(line), "Strichl.:"));
  EXPECT_EQ("#", Value(Rec(line), "Farbe:"));
  RecWrite(line).Color = ColorInvisible;
  RecWrite(line).Group = 3;
  RecWrite(line).ForegroundLevel = 6;
  EXPECT_EQ("Unsichtbar ", Value(Rec(line), "Farbe:"));
  EXPECT_EQ(" 3 ", Value(Rec(line), "Gruppe:"));
  EXPECT_EQ("0.50 ", Value(Rec(line), "Freiraum:"));
  EXPECT_EQ("Vordergrund ", Value(Rec(line), ""));

  const int frame = TestRecordAppend(ObjFrame);
  RecWrite(frame).Frame.FillColor = ColorInvisible;
  EXPECT_EQ("Keine ", Value(Rec(frame), "Füllung:"));

  // A 10-point text: 10 for font 1, 7 for font 2 at 70 %; no stretch at 100 %, 120 at 120 %.
  const int text = Label(ObjText, "x", 3.528f);
  RecWrite(text).Text.Font2HeightPercent = 70;
  auto lines = Shown(Rec(text));
  std::vector<std::string> sizes;
  // Collected in order because Value would return only the first of the two sizes.
  for (const auto& l : lines)
    if (l.first == "Größe:") sizes.push_back(l.second);
  ASSERT_EQ(2u, sizes.size());
  EXPECT_EQ(" 10 ", sizes[0]);
  EXPECT_EQ(" 7 ", sizes[1]);
  EXPECT_EQ("(none)", Value(Rec(text), "Streckung:"));
  EXPECT_EQ("0.0 ", Value(Rec(text), "Richtung:"));
  EXPECT_EQ("Prop. ", Value(Rec(text), "Abstand:"));
  EXPECT_EQ("(none)", Value(Rec(text), "Linienbreite:"));
  EXPECT_EQ("(none)", Value(Rec(text), "Atom-Bindg.:"));
  // The x axis becomes 1.2 times as long as the y axis, which reads as 120 percent. At equal
  // lengths the line was left out altogether.
  RecWrite(text).Matrix[0] = 1.2f * 3.528f;
  EXPECT_EQ(" 120% ", Value(Rec(text), "Streckung:"));
  // The local x axis pointing up on the page.
  RecWrite(text).Matrix[0] = 0;
  // Page coordinates grow downwards, so a negative second component points up and is shown as 90
  // degrees.
  RecWrite(text).Matrix[1] = -3.528f;
  EXPECT_EQ("90.0 ", Value(Rec(text), "Richtung:"));
  RecWrite(text).Text.Italic1 = 1;
  RecWrite(text).Text.Weight1 = 700;
  EXPECT_EQ("Fett/kursiv ", Value(Rec(text), "Stil:"));

  const int atom = Label(ObjAtom, "N", 3.528f);
  RecWrite(atom).Atom.ClearancePercent = 30;
  EXPECT_EQ(" 30% ", Value(Rec(atom), "Atom-Bindg.:"));

  // Every bond type shows its widths.
  const struct { int Type; const char* First; const char* Second; } bonds[] = {
      {0, nullptr, nullptr}, {1, "Strichl.Abstand:", nullptr}, {2, "Doppelbdg.Weite:", nullptr},
      {3, "Doppelbdg.Weite:", nullptr}, {4, "Dreifachbdg.Weite:", nullptr}, {5, "DickeBdgs.Weite:", nullptr},
      {6, "KeilBdgs.Weite:", nullptr}, {7, "KeilBdgs.Weite:", "SchraffBdgs.Abst.:"},
      {8, "KeilBdgs.Weite:", "SchraffBdgs.Abst.:"}, {9, "WellenBdgs.Breite:", "WellenBdgs.Länge:"},
      {10, "WellenBdgs.Breite:", "WellenBdgs.Länge:"}, {11, "Doppelbdg.Weite:", "Strichl.Abstand:"},
      {12, "Strichl.Abstand:", nullptr}, {14, nullptr, nullptr},
  };
  const int bond = TestRecordAppend(ObjBond);
  // Two different widths, so a line showing the wrong one is noticed.
  RecWrite(bond).Bond.BondWidth1 = 0.7f;
  RecWrite(bond).Bond.BondWidth2 = 0.25f;
  for (const auto& b : bonds) {
    RecWrite(bond).Bond.BondType = (uint8_t)b.Type;
    const auto l = Shown(Rec(bond));
    // Every bond begins with the same five lines, and its width lines follow at positions 5 and 6.
    // Types 0 and 14 have no width line and stop at five.
    const size_t expected = 5 + (b.First ? 1 : 0) + (b.Second ? 1 : 0);
    ASSERT_EQ(expected, l.size()) << b.Type;
    if (b.First) {
      EXPECT_EQ(std::make_pair(std::string(b.First), std::string("0.70 ")), l[5]) << b.Type;
    }
    if (b.Second) {
      EXPECT_EQ(std::make_pair(std::string(b.Second), std::string("0.25 ")), l[6]) << b.Type;
    }
  }

  // Hostile records: zero-length axes, huge stretch, a bad font index and types 13 to 15.
  const int hostile = Label(ObjText, "x", 0);
  // With a height of 0 both axes were zero. This leaves a y axis of no length beside an enormous x
  // axis, so the stretch has no usable divisor.
  RecWrite(hostile).Matrix[0] = 1e30f;
  RecWrite(hostile).Text.FontIndex1 = 250;
  RecWrite(hostile).Text.Font2HeightPercent = 65535;
  // Values must stay short even for absurd input, here under 16 characters.
  for (const auto& l : Shown(Rec(hostile))) EXPECT_LT(l.second.size(), 16u) << l.first;
  EXPECT_EQ("", Value(Rec(hostile), "Font1:"));
  for (uint8_t type : {13, 14, 15, 7, 200}) {
    const int odd = TestRecordAppend(type);
    const auto l = Shown(Rec(odd));
    ASSERT_FALSE(l.empty());
    EXPECT_EQ("", l[0].second) << (int)type << ": no name";
  }
}

// Every label stands whole beside its value in the display's own font, for the objects with the
// longest labels and values: an atom in the chemistry face with every percentage at 100, the
// bonds of the long width names, a coloured frame.
TEST_F(FontDialogsTest, TheDisplayShowsEveryLabelWholeBesideItsValue) {
  HWND display = ShellWindows.ParamDisplay;
  ASSERT_NE(nullptr, display);
  const int atom = Label(ObjAtom, "N", Pt12);
  // The atom combines bold italic, three-digit percentages, a stretch and a turned direction, so
  // its lines are among the widest.
  ObjectRecord& a = RecWrite(atom);
  a.Atom.FontIndex1 = (uint8_t)FaceOf("Arial");
  a.Atom.FontIndex2 = (uint8_t)FaceOf("Chemistry");
  a.Atom.Italic1 = 1;
  a.Atom.Weight1 = 700;
  a.Atom.IndexSizePercent = a.Atom.SuperShiftPercent = a.Atom.SubShiftPercent = a.Atom.ClearancePercent = 100;
  a.Atom.Kerning = 100;
  a.Matrix[0] = 0;
  a.Matrix[1] = 1.2f * Pt12;   // pointing down the page: 270.0, stretched
  a.Group = 255;
  std::vector<int> shown = {atom};
  for (uint8_t type : {4, 8, 9}) {
    const int bond = TestRecordAppend(ObjBond);
    RecWrite(bond).Bond.BondType = type;
    RecWrite(bond).Bond.BondWidth1 = RecWrite(bond).Bond.BondWidth2 = 88.88f;
    shown.push_back(bond);
  }
  const int frame = TestRecordAppend(ObjFrame);
  RecWrite(frame).WidthWord = WidthWordFromWidth(99.99f, true);
  RecWrite(frame).Frame.FillColor = 12;
  RecWrite(frame).ForegroundLevel = 200;
  shown.push_back(frame);

  HFONT font = CreateFontA(SystemParameters.FontSize, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                           VARIABLE_PITCH, SystemParameters.FontName);
  MoveWindow(display, 0, 0, PaletteWidth, 560, TRUE);   // where the frame's layout puts it
  PaletteShown = 0;
  HWND palette = ShellWindows.ChemistryPalette;
  ParamDisplayOpen();
  RECT client;
  GetClientRect(display, &client);
  EXPECT_EQ(PaletteWidth, client.right) << "empty, the display is the palette's width";
  for (int index : shown) {
    // Showing an object can widen the window, so the client area is read again for each one.
    ParamDisplayShowLink((uint16_t)index);
    GetClientRect(display, &client);
    EXPECT_GE(client.right, PaletteWidth);
    for (const ParLine& l : ParamDisplayLines(Rec(index))) {
      const TextFit label = TextFitIn(display, l.Label, font), value = TextFitIn(display, l.Value, font);
      // Labels start at 1; values end 4 before the right edge; a swatch starts half-way.
      const int value_left = l.Swatch >= 0 ? client.right / 2 : client.right - 4 - value.Extent.cx;
      // The label's right edge must lie before the point where the value or the swatch begins,
      // measured at the width the display chose for this object.
      EXPECT_LT(1 + label.Extent.cx, value_left) << l.Label << " | " << l.Value << " in " << client.right;
    }
  }
  // The frame's layout keeps the width the object shown needs.
  ParamDisplayShowLink((uint16_t)atom);
  GetClientRect(display, &client);
  const int atom_width = client.right;
  RECT r;
  GetWindowRect(display, &r);
  // Asks for the palette's width, as the frame's layout does. The display has to keep the wider
  // size.
  MoveWindow(display, 0, 0, PaletteWidth, r.bottom - r.top, TRUE);
  GetClientRect(display, &client);
  EXPECT_EQ(atom_width, client.right);
  // Where it reaches over the canvas, a repaint of the canvas leaves it standing.
  ASSERT_GT(atom_width, PaletteWidth);
  ShowWindow(Frame, SW_SHOWNORMAL);
  WindowShot(Frame, "param_display_frame.bmp");
  // RDW_UPDATENOW makes each neighbour paint before the call returns, so the pixels below are read
  // after all three have had their chance to draw over the display.
  RedrawWindow(ShellWindows.Canvas, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  RedrawWindow(palette, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  RedrawWindow(ShellWindows.ShortcutBar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  HDC frame_dc = GetDC(Frame);
  for (POINT p : {POINT{2, 480}, POINT{PaletteWidth / 2, 480}, POINT{atom_width - 2, 480}, POINT{atom_width - 2, 2}}) {
    // The display's background: below the last line and above the button, and beside the first.
    const POINT at = p;
    // The points are given in the display's coordinates and converted, since the pixels are read
    // through the frame's device context.
    MapWindowPoints(display, Frame, &p, 1);
    // The mask leaves the three colour bytes, as the high byte of a COLORREF can hold flags.
    EXPECT_EQ(RealizedColors.InfoBackColor & 0xFFFFFF, GetPixel(frame_dc, p.x, p.y) & 0xFFFFFF) << at.x << "," << at.y;
  }
  ReleaseDC(Frame, frame_dc);
  TestDib picture(client.right, client.bottom);
  SendMessageA(display, WM_PRINTCLIENT, (WPARAM)picture.Dc, PRF_CLIENT);
  picture.SaveBmp(ArtefactPath("param_display_atom.bmp"));
  DeleteObject(font);
  SendMessageA(display, WM_COMMAND, 1, 0);
  // The next main window's display starts at the palette's width, where its frame's layout puts
  // it, whatever the display before it showed.
  ProgramStateClear(Frame);
  // The old window's state is cleared and then reset before a new one is created. Assigning to the
  // fixture's Frame makes its clean-up apply to the new window.
  ProgramStateReset();
  Frame = MainFrameCreateAt(GetModuleHandleA(nullptr), 0, 0, 800, 600);
  ASSERT_NE(nullptr, Frame);
  SendMessageA(Frame, WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 600));
  // The expected layout is computed from the same size the frame was just told, so both must give
  // the display the same place.
  const FrameLayoutRecord l =
      FrameLayoutCompute(800, 600, GetSystemMetrics(SM_CYCAPTION), ShortcutRows, SystemParameters.InfoLine != 0);
  const RECT placed = ChildRect(ShellWindows.ParamDisplay);
  EXPECT_EQ(l.ParamDisplay.Width, placed.right - placed.left);
  EXPECT_EQ(l.ParamDisplay.X, placed.left);
}

TEST_F(FontDialogsTest, TheDisplayOpensShowsAClickedObjectAndOkHidesIt) {
  HWND display = ShellWindows.ParamDisplay;
  ASSERT_NE(nullptr, display);
  HWND palette = ShellWindows.ChemistryPalette;
  PaletteShown = 0;
  const int atom = Label(ObjAtom, "N", Pt12);
  RecWrite(atom).Atom.Weight1 = 700;
  ParamDisplayOpen();
  // The style bit is tested because IsWindowVisible also requires every parent to be visible. The
  // same holds for the check after OK.
  EXPECT_TRUE((GetWindowLongA(display, GWL_STYLE) & WS_VISIBLE));
  EXPECT_EQ(1, ToolState.ShowParMode);
  ASSERT_NE(nullptr, palette);
  // The palette is disabled while the display is open and must be usable again once OK has closed
  // it.
  EXPECT_FALSE(IsWindowEnabled(palette));
  // The canvas reports the clicked object through its link.
  ParamDisplayShowLink((uint16_t)atom);
  // The display keeps the index of the object shown in its window's extra bytes.
  EXPECT_EQ(atom, GetWindowWord(display, 0));
  // Its picture: labels and right-aligned values on the info background.
  ASSERT_GT(PaletteWidth, 40);
  MoveWindow(display, 0, 0, PaletteWidth, 560, TRUE);
  RECT client;
  GetClientRect(display, &client);
  const int width = client.right;   // the palette's, or more for the lines of this atom
  ASSERT_GE(width, PaletteWidth);
  TestDib picture(width, 560);
  SendMessageA(display, WM_PRINTCLIENT, (WPARAM)picture.Dc, PRF_CLIENT);
  picture.SaveBmp(ArtefactPath("param_display.bmp"));
  // A point near the lower left corner, away from the text, gives the plain background.
  const COLORREF back = picture.Pixel(2, 550);
  EXPECT_NE(RGB(255, 255, 255), back) << "the info background";
  // Values are black on white and end 4 pixels before the window's right edge.
  int rightmost = 0, black = 0;
  // Only the right half is searched, where the values stand. Labels start at the left edge.
  for (int y = 0; y < picture.Height; ++y)
    for (int x = width / 2; x < picture.Width; ++x)
      if (picture.Pixel(x, y) == RGB(0, 0, 0)) {
        rightmost = std::max(rightmost, x);
        ++black;
      }
  EXPECT_GT(black, 50);
  // Ending 4 pixels before the edge puts the last possible column at width - 5. The lower bound of
  // width - 12 leaves room for the blank that closes each value.
  EXPECT_LE(rightmost, width - 5);
  EXPECT_GE(rightmost, width - 12);
  SendMessageA(display, WM_COMMAND, 1, 0);
  EXPECT_FALSE((GetWindowLongA(display, GWL_STYLE) & WS_VISIBLE));
  EXPECT_EQ(0, ToolState.ShowParMode);
  EXPECT_TRUE(IsWindowEnabled(palette));
}

}  // namespace
