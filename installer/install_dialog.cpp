// The INSTALL dialog and the interpreter of the control script: it runs the script's lines until
// one waits for the user, and the continue button runs the next ones.
#include "installer/install_dialog.h"
#include "installer/install_actions.h"
#include "installer/install_directories.h"
#include "installer/install_helpers.h"
#include "installer/install_ids.h"
#include "installer/install_program.h"
#include "installer/install_seams.h"
#include "installer/progress_cylinder.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Interprets the control script inside a modal dialog. InstallDlgProc turns a click on continue or
// finish into OnContinue, which settles a pending disk request, hides a shown text and lets
// ScriptLinesRun work on from InstallCtl.Cursor. That loop cuts out one line, finds its keyword
// and has RunKeyword carry it out; the LineOutcome that comes back decides whether the loop goes
// on, returns to the user or ends the dialog. State between clicks lives in InstallCtl.Cursor,
// InstallRun and InstallDirs. SYSP, ALLP and CHKP belong in that order, since each later one reads
// fields the one before has filled.
InstallRunState InstallRun = {};

namespace {

// KeywordOf casts an index of kKeywords to this type, so both lists must keep the same order, and
// None must stay last because it also serves as the number of keywords.
enum class Keyword {
  Nsys, Titl, Inip, Sysp, Allp, Outp, Chkp, Copy, Bnde, Disk, Perc, Prmt,
  Labl, Text, Cfil, File, Beep, Wait, Ireg, Wreg, Ereg, Font, Ende, None,
};

// In the order they are tried; only the first four characters of a line count.
const char* const kKeywords[] = {
    "NSYS", "TITL", "INIP", "SYSP", "ALLP", "OUTP", "CHKP", "COPY", "BNDE", "DISK", "PERC", "PRMT",
    "LABL", "TEXT", "CFIL", "FILE", "BEEP", "WAIT", "IREG", "WREG", "EREG", "FONT", "ENDE",
};

// The comparison ignores case, so copy and COPY are the same keyword. A line shorter than four
// characters matches nothing, since its LF or NUL differs from the keyword's letter.
Keyword KeywordOf(const char* line) {
  for (int i = 0; i < (int)Keyword::None; ++i) {
    if (_strnicmp(line, kKeywords[i], 4) == 0) return (Keyword)i;
  }
  return Keyword::None;
}

// Cuts a text that is too long to size - 1 characters and ends it with NUL. Going through %s keeps
// percent signs in script text from being read as format codes.
void CopyCut(char* to, size_t size, const char* from) {
  snprintf(to, size, "%s", from);
}

void ShowControl(HWND dialog, int id, bool show) {
  ShowWindow(GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE);
}

// The number behind the keyword, read from the rest of its line only.
bool LineNumber(const ScriptLine& line, const char* format, void* value) {
  // The copy stops at the line's end, so sscanf, which skips line ends as blanks, can't take a
  // number from the next line. For WAIT 500 the copy holds a blank and 500, and the scan from that
  // blank yields 500. Without a blank or a number the result is false and value stays untouched.
  char rest[64];
  size_t n = (size_t)(line.End - InstallCtl.Cursor);
  if (n >= sizeof rest) n = sizeof rest - 1;
  memcpy(rest, InstallCtl.Cursor, n);
  rest[n] = 0;
  const char* blank = strchr(rest, ' ');
  return blank && sscanf(blank, format, value) == 1;
}

// The Windows system directory, normalised; false after error 13.
bool SystemDirectoryTake(HWND dialog) {
  char dir[MAX_PATH];
  UINT n = GetSystemDirectoryA(dir, sizeof dir);
  // A length of 128 or more would be cut by the copy into InstallDirs.System, so it counts as a
  // failure. This also covers a path too long for dir, for which the call returns the size needed.
  if (n == 0 || n >= sizeof InstallDirs.System) {
    ErrorLineFlash(dialog, kStrNoSystemDirectory);
    return false;
  }
  CopyCut(InstallDirs.System, sizeof InstallDirs.System, dir);
  DirectoryNormalize(InstallDirs.System, sizeof InstallDirs.System);
  return true;
}

// While a dry run records, the directory counts as existing, so the script goes on without
// touching the disk.
int CheckCreate(const char* dir) {
  if (DryRunRecord("DIR", dir)) return 1;
  return DirectoryCheckCreate(dir);
}

// A directory field read into its directory, normalised and checked; false after error 9, with
// the focus on the field.
bool DirectoryFieldTake(HWND dialog, int id, char* dir) {
  GetDlgItemTextA(dialog, id, dir, 128);
  DirectoryNormalize(dir, 128);
  if (CheckCreate(dir) >= 0) return true;
  HWND field = GetDlgItem(dialog, id);
  // The focus moves before the error is shown: the EN_SETFOCUS it raises reaches InstallDlgProc,
  // which clears ErrorShown, and ErrorLineFlash has to set that flag afterwards.
  SetFocus(field);
  SendMessageA(field, EM_SETSEL, 0, -1);
  ErrorLineFlash(dialog, kStrBadDirectory);
  return false;
}

void HideDisplay(HWND dialog) {
  ShowControl(dialog, kIdTextDisplay, false);
  ShowControl(dialog, kIdCenteredDisplay, false);
  InvalidateRect(dialog, nullptr, FALSE);
  UpdateWindow(dialog);
  InstallRun.DisplayShown = 0;
  Cylinder.Drawn = 0;
}

// Fills in the target directories without showing a field, then checks or creates them. The
// parameter directory is the program directory itself, so the loop needn't name it.
LineOutcome KeywordInip(HWND dialog) {
  char name[kTextLoadSize];
  TextLoad(kStrProgramName, name);
  snprintf(InstallDirs.Program, sizeof InstallDirs.Program, "C:\\Programme\\%s\\", name);
  if (!SystemDirectoryTake(dialog)) return LineOutcome::End;
  DirectoryNormalize(InstallDirs.Program, sizeof InstallDirs.Program);
  CopyCut(InstallDirs.Parameter, sizeof InstallDirs.Parameter, InstallDirs.Program);
  snprintf(InstallDirs.Graphic, sizeof InstallDirs.Graphic, "%sBilder\\", InstallDirs.Program);
  snprintf(InstallDirs.Library, sizeof InstallDirs.Library, "%sBiblio\\", InstallDirs.Program);
  DirectoryNormalize(InstallDirs.Parameter, sizeof InstallDirs.Parameter);
  DirectoryNormalize(InstallDirs.Graphic, sizeof InstallDirs.Graphic);
  DirectoryNormalize(InstallDirs.Library, sizeof InstallDirs.Library);
  // The fixed directories are made at once, the working ones with the program's.
  for (const char* dir : {InstallDirs.Program, InstallDirs.Graphic, InstallDirs.Library}) {
    if (CheckCreate(dir) < 0) {
      ErrorLineFlash(dialog, kStrBadSystemDirectory);
      return LineOutcome::End;
    }
  }
  InstallRun.Asking = 0;
  return LineOutcome::Wait;
}

// Only proposes the program directory in its field; ALLP reads back what the user made of it after
// the wait.
LineOutcome KeywordSysp(HWND dialog) {
  char windows[MAX_PATH] = "";
  GetWindowsDirectoryA(windows, sizeof windows);
  // Only the drive is kept: C:\WINDOWS becomes C:, and the proposal starts with C:\Programme\.
  if (char* backslash = strchr(windows, '\\')) *backslash = 0;
  char name[kTextLoadSize];
  TextLoad(kStrProgramName, name);
  snprintf(InstallDirs.Program, sizeof InstallDirs.Program, "%s\\Programme\\%s\\", windows, name);
  ShowControl(dialog, kIdProgramField, true);
  ShowControl(dialog, kIdProgramLabel, true);
  SetDlgItemTextA(dialog, kIdProgramField, InstallDirs.Program);
  SendDlgItemMessageA(dialog, kIdProgramField, EM_SETSEL, 0, -1);
  if (!SystemDirectoryTake(dialog)) return LineOutcome::End;
  return LineOutcome::Wait;
}

LineOutcome KeywordAllp(HWND dialog) {
  // Retry leaves the cursor on this line, so the next click reads the corrected field again.
  if (!DirectoryFieldTake(dialog, kIdProgramField, InstallDirs.Program)) return LineOutcome::Retry;
  for (int id : {kIdParameterField, kIdGraphicField, kIdLibraryField, kIdParameterLabel, kIdGraphicLabel, kIdLibraryLabel}) {
    ShowControl(dialog, id, true);
  }
  char graphic[kTextLoadSize], library[kTextLoadSize];
  TextLoad(kStrGraphicFolder, graphic);
  TextLoad(kStrLibraryFolder, library);
  CopyCut(InstallDirs.Parameter, sizeof InstallDirs.Parameter, InstallDirs.Program);
  snprintf(InstallDirs.Graphic, sizeof InstallDirs.Graphic, "%s%s\\", InstallDirs.Program, graphic);
  snprintf(InstallDirs.Library, sizeof InstallDirs.Library, "%s%s\\", InstallDirs.Program, library);
  SetDlgItemTextA(dialog, kIdParameterField, InstallDirs.Parameter);
  SetDlgItemTextA(dialog, kIdGraphicField, InstallDirs.Graphic);
  SetDlgItemTextA(dialog, kIdLibraryField, InstallDirs.Library);
  return LineOutcome::Wait;
}

LineOutcome KeywordChkp(HWND dialog) {
  // A refused field repeats the whole line on the next click. Fields accepted earlier are then
  // read and checked again, which costs nothing as their directories exist by then.
  if (!DirectoryFieldTake(dialog, kIdParameterField, InstallDirs.Parameter)) return LineOutcome::Retry;
  if (!DirectoryFieldTake(dialog, kIdGraphicField, InstallDirs.Graphic)) return LineOutcome::Retry;
  if (!DirectoryFieldTake(dialog, kIdLibraryField, InstallDirs.Library)) return LineOutcome::Retry;
  HWND frame = GetDlgItem(dialog, kIdDirectoryFrame);
  InvalidateRect(frame, nullptr, TRUE);
  UpdateWindow(frame);
  return LineOutcome::Next;
}

LineOutcome KeywordTitl(HWND dialog, const ScriptLine& line) {
  char* title = QuotedText(line);
  if (!title) return LineOutcome::Next;
  CopyCut(Installer.Title, sizeof Installer.Title, title);
  StatusIconDraw(dialog, ProgramIcon());
  SetWindowTextA(dialog, Installer.Title);
  if (Installer.Backdrop) SetWindowTextA(Installer.Backdrop, Installer.Title);
  return LineOutcome::Next;
}

LineOutcome KeywordText(HWND dialog, const ScriptLine& line, bool prompt) {
  char* text = QuotedText(line);
  if (!text) return LineOutcome::Next;
  if (prompt) InstallMessageBeep(0);
  CopyCut(InstallRun.StatusText, sizeof InstallRun.StatusText, text);
  StatusIconDraw(dialog, ProgramIcon());
  SetDlgItemTextA(dialog, kIdStatusLine, InstallRun.StatusText);
  return prompt ? LineOutcome::Wait : LineOutcome::Next;
}

LineOutcome KeywordDisplay(HWND dialog, const ScriptLine& line, int control) {
  char path[kExpandedPathMax + 1];
  if (!PathToken(line, path)) return LineOutcome::Next;
  DWORD length = 0;
  // A file that can't be opened still waits, so the user can see the error before the script goes
  // on.
  if (!DisplayFileRead(dialog, path, &length, 1)) return LineOutcome::Wait;
  if (DisplayFileRead(dialog, path, &length, 0)) {
    char* text = DisplayFileText();
    // The block is larger than the file, which leaves room for this NUL. The text must reach the
    // control before mode -1 frees the block it lies in.
    text[length] = 0;
    ShowControl(dialog, control, true);
    SetDlgItemTextA(dialog, control, text);
    DisplayFileRead(dialog, path, &length, -1);
  }
  InstallRun.DisplayShown = 1;
  return LineOutcome::Wait;
}

LineOutcome KeywordWait(const ScriptLine& line) {
  int ms = 0;
  if (!LineNumber(line, "%d", &ms)) return LineOutcome::Next;
  // A negative time waits for nothing (it would otherwise run for weeks as unsigned).
  if (ms < 0) ms = 0;
  if (!DryRunRecord("WAIT", std::to_string(ms))) WaitMilliseconds((DWORD)ms);
  return LineOutcome::Next;
}

LineOutcome KeywordPerc(HWND dialog, const ScriptLine& line) {
  float v = 0;
  if (!LineNumber(line, "%f", &v)) return LineOutcome::Next;
  CylinderShow(dialog, v);
  return LineOutcome::Next;
}

// Compares the disk's label file with the disk asked for. Returns Next when it is the right disk,
// Wait after asking for it.
LineOutcome DiskCheck(HWND dialog) {
  // The preset stands in when the label file can't be opened, so a missing label is compared like
  // that of a wrong disk and leads to the prompt.
  char path[512], label[1024] = "----";
  snprintf(path, sizeof path, "%s%s", InstallDirs.Source, InstallRun.LabelFile);
  if (FILE* f = fopen(path, "rb")) {
    size_t n = fread(label, 1, sizeof label - 1, f);
    label[n] = 0;
    fclose(f);
    // Only the text before the first CR counts: a file with Disk 2, CR, LF matches the name DISK
    // 2, as the comparison ignores case.
    if (char* cr = strchr(label, '\r')) *cr = 0;
  }
  if (_stricmp(label, InstallRun.DiskName) == 0) {
    InstallRun.DiskPending = 0;
    if (InstallRun.DisplayShown) HideDisplay(dialog);
    return LineOutcome::Next;
  }
  // The flag is 0 for the check made by the DISK line itself, so the error only appears once the
  // user has clicked continue with the wrong disk still in the drive.
  if (InstallRun.DiskPromptRepeated) ErrorLineFlash(dialog, kStrWrongDisk);
  char insert[kTextLoadSize], drive[kTextLoadSize], prompt[1024];
  TextLoad(kStrInsertDisk, insert);
  TextLoad(kStrInDrive, drive);
  snprintf(prompt, sizeof prompt, "%s%s%s%s", insert, InstallRun.DiskName, drive, InstallDirs.Source);
  SetDlgItemTextA(dialog, kIdStatusLine, prompt);
  StatusIconDraw(dialog, LoadIconA(nullptr, (LPCSTR)IDI_ASTERISK));
  InstallRun.DiskPromptRepeated = 1;
  return LineOutcome::Wait;
}

LineOutcome KeywordDisk(HWND dialog, const ScriptLine& line) {
  const char* s = InstallDirs.Source;
  bool floppy = (s[0] == 'A' || s[0] == 'a' || s[0] == 'B' || s[0] == 'b') && s[1] == ':';
  if (!floppy) return LineOutcome::Next;
  char* name = QuotedText(line);
  if (!name) return LineOutcome::Next;
  CopyCut(InstallRun.DiskName, sizeof InstallRun.DiskName, name);
  InstallRun.DiskPromptRepeated = 0;
  // Set before DiskCheck, which clears it when the disk is right. While it stays 1, OnContinue
  // repeats the check before running another line.
  InstallRun.DiskPending = 1;
  return DiskCheck(dialog);
}

LineOutcome RunKeyword(HWND dialog, Keyword k, const ScriptLine& line) {
  switch (k) {
    case Keyword::Nsys: InstallRun.ProgramEnterable = 0; return LineOutcome::Next;
    case Keyword::Titl: return KeywordTitl(dialog, line);
    case Keyword::Inip: return KeywordInip(dialog);
    case Keyword::Sysp: return KeywordSysp(dialog);
    case Keyword::Allp: return KeywordAllp(dialog);
    case Keyword::Outp: return KeywordOutp(dialog);
    case Keyword::Chkp: return KeywordChkp(dialog);
    case Keyword::Copy: return KeywordCopy(dialog, line);
    case Keyword::Bnde:
      // The end of the work: with a file missing the installation is not complete, and says so
      // instead of the script's closing prompt.
      if (InstallRun.FileFailed) {
        InstallRun.Result = 0;
        return LineOutcome::End;
      }
      // Finish takes the place of continue and leads to the same OnContinue, so the lines behind
      // BNDE still run.
      ShowControl(dialog, kIdContinue, false);
      ShowControl(dialog, kIdFinish, true);
      ShowControl(dialog, kIdCancel, false);
      return LineOutcome::Next;
    case Keyword::Disk: return KeywordDisk(dialog, line);
    case Keyword::Perc: return KeywordPerc(dialog, line);
    case Keyword::Prmt: return KeywordText(dialog, line, true);
    case Keyword::Labl:
      if (char* name = QuotedText(line)) CopyCut(InstallRun.LabelFile, sizeof InstallRun.LabelFile, name);
      return LineOutcome::Next;
    case Keyword::Text: return KeywordText(dialog, line, false);
    case Keyword::Cfil: return KeywordDisplay(dialog, line, kIdCenteredDisplay);
    case Keyword::File: return KeywordDisplay(dialog, line, kIdTextDisplay);
    case Keyword::Beep: InstallMessageBeep(0); return LineOutcome::Next;
    case Keyword::Wait: return KeywordWait(line);
    case Keyword::Ireg: return KeywordIreg(dialog, line);
    case Keyword::Wreg: return KeywordWreg(line);
    case Keyword::Ereg: return KeywordEreg(dialog);
    case Keyword::Font: return KeywordFont(line);
    case Keyword::Ende: InstallRun.Result = InstallRun.FileFailed ? 0 : 1; return LineOutcome::End;
    case Keyword::None: break;
  }
  return LineOutcome::Next;
}

// Runs lines from the cursor until one waits or the dialog ends. Every keyword works on its own
// line only, and the run goes on behind that line's LF, whatever the keyword did to the text.
static void ScriptLinesRun(HWND dialog) {
  for (;;) {
    char* start = InstallCtl.Cursor;
    // A script that runs out without ENDE ends the dialog with the result so far, 0 unless a line
    // has set it.
    if (!start || !*start) {
      EndDialog(dialog, InstallRun.Result);
      return;
    }
    ScriptLine line = {start, start};
    while (*line.End && *line.End != '\n') ++line.End;
    // Taken before the keyword runs, because expanding a path token can overwrite the line's LF
    // with NUL; a later search would stop there and end the script early.
    char* next = *line.End ? line.End + 1 : line.End;
    LineOutcome outcome = LineOutcome::Next;
    if (*start != ';' && *start != ' ') {
      Keyword k = KeywordOf(start);
      if (k != Keyword::None) {
        InstallCtl.Cursor = start + 4;
        outcome = RunKeyword(dialog, k, line);
      }
    }
    switch (outcome) {
      case LineOutcome::Next:
        SetDlgItemTextA(dialog, kIdCurrentFile, " ");
        InstallCtl.Cursor = next;
        break;
      case LineOutcome::Wait:
        InstallCtl.Cursor = next;
        return;
      case LineOutcome::Retry:
        InstallCtl.Cursor = start;
        return;
      case LineOutcome::End:
        InstallCtl.Cursor = next;
        // EndDialog only marks the dialog as ending, so the return is what keeps further lines
        // from running.
        EndDialog(dialog, InstallRun.Result);
        return;
    }
  }
}

void OnInitDialog(HWND dialog) {
  // An array and not a literal, because WindowPlace may write into the code.
  char code[3] = "ZZ";
  WindowPlace(dialog, &InstallDialogPlacement, GetWindow(dialog, GW_OWNER), code);
  InstallRun.Result = 0;
  InstallRun.DisplayShown = 0;
  InstallRun.ErrorShown = 0;
  InstallRun.FileFailed = 0;
  InstallRun.ProgramEnterable = 1;
  InstallRun.Asking = 1;
  InstallRun.DiskPending = 0;
  InstallRun.DiskPromptRepeated = 0;
  for (int id : {kIdProgramField, kIdParameterField, kIdGraphicField, kIdLibraryField, kIdSpareField,
                 kIdProgramLabel, kIdParameterLabel, kIdGraphicLabel, kIdLibraryLabel, kIdTextDisplay,
                 kIdCenteredDisplay, kIdFinish}) {
    ShowControl(dialog, id, false);
  }
  CylinderInit(dialog);
  // Posted, not sent, so the script's first lines run after WM_INITDIALOG has been handled. The
  // high word of 0 is BN_CLICKED, as from a real click.
  PostMessageA(dialog, WM_COMMAND, kIdContinue, 0);
}

void OnContinue(HWND dialog) {
  // With the wrong disk still in the drive no line runs, and a text on display stays visible.
  if (InstallRun.DiskPending && DiskCheck(dialog) == LineOutcome::Wait) return;
  if (InstallRun.DisplayShown) HideDisplay(dialog);
  ScriptLinesRun(dialog);
}

}  // namespace

INT_PTR CALLBACK InstallDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog);
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wparam), code = HIWORD(wparam);
      if (code == EN_UPDATE && InstallRun.ErrorShown) {
        StatusIconDraw(dialog, ProgramIcon());
        SetDlgItemTextA(dialog, kIdStatusLine, " ");
      }
      InstallRun.ErrorShown = 0;
      // Takes the focus away again from the text displays, and from the program field after NSYS,
      // so nothing can be typed there.
      if (code == EN_SETFOCUS && ((id == kIdProgramField && !InstallRun.ProgramEnterable) ||
                                  id == kIdTextDisplay || id == kIdCenteredDisplay)) {
        SetFocus(nullptr);
      }
      switch (id) {
        case kIdContinue:
        case kIdFinish:
          if (code == BN_CLICKED) OnContinue(dialog);
          return TRUE;
        case kIdCancel:
          if (code == BN_CLICKED) EndDialog(dialog, InstallRun.Result);
          return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}
