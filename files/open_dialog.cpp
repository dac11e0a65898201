// The open dialog by file kind and its hook.
#include "files/open_dialog.h"
#include "files/file_dialog_steps.h"
#include "files/file_dialog_state.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/prompt_ids.h"
#include "core/tool_state.h"
#include "core/string_ids.h"
#include "files/comment_preview.h"
#include "files/document_state.h"
#include "files/exchange/exchange_formats.h"
#include "files/file_names.h"
#include "files/folder_iteration.h"
#include "files/paths.h"
#include "files/print/print_job.h"
#include "files/recent_files.h"
#include "files/settings_groups.h"
#include "files/snapshots.h"
#include "model/object_buffer.h"
#include "model/parameter_transfer.h"
#include "model/statistics.h"
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

using namespace file_dialog_steps;

namespace {

// Runs the platform's open dialog for one kind of file and leaves the outcome in FileSelection.
// OpenDialogRun translates the kind into flags, texts and start folder in FileDialogState and
// FileDialogRecord; the hook then lays out the child panel from these and reacts to selection,
// search, options and OK. When the user picks another import format, the hook calls MyOpenLoadFile
// again with Resetup set, which refills the state without opening a second dialog, and then sets
// the panel up anew. Dialog, hook and searches share these global records, so one dialog at a time
// can use them.
void CommentShow(HWND panel, const char* text) {
  if (int field = CommentField()) SetDlgItemTextA(panel, field, text);
}

// found starts empty, so a string that fails to load leaves just the number on show.
void CountShow(HWND panel, int count) {
  char text[160], found[100] = "";
  StringLoad(MsgFilesFound, found);
  snprintf(text, sizeof text, "        %d %s", count, found);
  CommentShow(panel, text);
}

// The file list is not a direct child of the dialog but sits inside the shell's view window. The
// result is null while either window does not exist, and callers must allow for that.
HWND FileListOf(HWND dialog) {
  HWND view = FindWindowExA(dialog, nullptr, "SHELLDLL_DefView", nullptr);
  return view ? FindWindowExA(view, nullptr, "SysListView32", nullptr) : nullptr;
}

void SearchTextTake(HWND panel) {
  GetDlgItemTextA(panel, FieldSearch, FileDialogState.SearchText, SearchTextLength);
}

// Reads the comment of an open file of the folder and closes it; 1 when it holds the search text.
bool FileMatches(HFILE file) {
  // The comment read here stays in the working comment after the file is closed, which is why
  // CommentSearchNext can show it after a match without reading again.
  FileCommentRead(file);
  _lclose(file);
  return StrFindNoCase(CommentText().c_str(), FileDialogState.SearchText) != nullptr;
}

// Sets FullPath to the folder's file found last, so a settings file is read by its own name.
void FoundPathSet(HWND dialog) {
  char folder[FileTextLength + 1] = "";
  SendMessageA(dialog, CDM_GETFOLDERPATH, FileTextLength, (LPARAM)folder);
  folder[FileTextLength - 1] = 0;
  std::string path = folder;
  // A root such as "C:\" already ends in a backslash, while "C:\Data" needs one before the file
  // name.
  if (!path.empty() && path.back() != '\\') path += '\\';
  path += FolderSearch.Data.cFileName;
  // A path that would not fit leaves FullPath as it was instead of storing a cut name.
  if (path.size() < FileTextLength) Copy(FileSelection.FullPath, path.c_str(), sizeof FileSelection.FullPath);
}

// FullPath must be set before the comment is read, hence here and not in the callers. The file
// comes back open, and FileMatches closes it.
HFILE SearchStep(HWND dialog) {
  HFILE file = DialogFileNext(dialog, FileDialogState.DefaultExtension);
  if (file != HFILE_ERROR) FoundPathSet(dialog);
  return file;
}

// The comment preview of the selection.
void PreviewSelection(HWND dialog, HWND panel) {
  HWND list = FileListOf(dialog);
  // Kept for CatalogPrint, and therefore stored before any of the early returns below.
  FileDialogState.FileList = list;
  HFILE file = HFILE_ERROR;
  char extension[256];
  // A failed opening is tried once more, with the selection asked for again, since it may have
  // changed in the meantime.
  for (int attempt = 0; attempt < 2 && file == HFILE_ERROR; ++attempt) {
    int selected = list ? (int)SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0) : 0;
    if (!FileDialogState.CommentMode || selected < 1) return;
    file = DialogSelectionOpen(dialog, extension);
  }
  if (file == HFILE_ERROR) return;
  FileCommentRead(file);
  // The box for stored parameters is usable from version 5 on: 4 disables it, 5 enables it. The
  // test stands after FileCommentRead so that it follows the reading of the selected file.
  if (FileDialogState.ShowReadParameters) EnableWindow(GetDlgItem(panel, BoxReadParameters), DrawingVersion >= 5);
  _lclose(file);
  CommentShow(panel, CommentText().c_str());
}

// Steps 2 to 9 of the panel's set-up, run again after a change of file type.
void OpenPanelSetup(HWND panel) {
  HWND dialog = GetParent(panel);
  const FileDialogStateRecord& s = FileDialogState;
  Show(panel, BoxInsert, s.ShowInsert);
  if (s.ShowInsert) {
    // Brings ObjectStatistics up to date; the two lines below depend on its Live count.
    BufferStatistics();
    EnableWindow(GetDlgItem(panel, BoxInsert), ObjectStatistics.Live != 0);
    // The check mark needs both a drawing with live objects and the preset of the file kind, which
    // is on for libraries and off for drawings.
    CheckDlgButton(panel, BoxInsert, ObjectStatistics.Live && FileSelection.InsertIntoDrawing ? BST_CHECKED : BST_UNCHECKED);
  }
  Show(panel, BoxReadParameters, s.ShowReadParameters);
  CheckDlgButton(panel, BoxReadParameters, BST_UNCHECKED);
  Show(panel, ButtonOptions, s.ShowOptions);
  Show(panel, ButtonClipboardOpen, s.ShowClipboard);
  // Opening fails while another program holds the clipboard; the button then keeps the state it
  // had.
  if (s.ShowClipboard && OpenClipboard(panel)) {
    const bool text = IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_OEMTEXT);
    // An empty clipboard leaves the button enabled, as does text. A clipboard with nothing but a
    // bitmap disables it.
    EnableWindow(GetDlgItem(panel, ButtonClipboardOpen), CountClipboardFormats() == 0 || text);
    CloseClipboard();
  }
  const bool comment = s.CommentMode != 0;
  // Mode 1 shows the short field, mode 2 the long one, and mode 0 neither, together with no search
  // controls.
  Show(panel, FieldCommentShort, s.CommentMode == 1);
  Show(panel, FieldCommentLong, s.CommentMode == 2);
  for (int id : {LabelComment, ButtonSearch, ButtonCount, FieldSearch}) Show(panel, id, comment);
  if (comment) {
    EnableWindow(GetDlgItem(panel, ButtonSearch), s.SearchText[0] != 0);
    EnableWindow(GetDlgItem(panel, ButtonCount), s.SearchText[0] != 0);
    // One less than the buffer length leaves room for the closing zero when SearchTextTake reads
    // the field back.
    SendDlgItemMessageA(panel, FieldSearch, EM_LIMITTEXT, SearchTextLength - 1, 0);
    SetDlgItemTextA(panel, FieldSearch, s.SearchText);
  }
  // The two guards work in opposite senses: ClipboardGuard 0 and OptionsGuard 1 each block their
  // button. Both are lifted by the first WM_SETCURSOR, so a press that arrives before the mouse
  // has moved over the dialog starts nothing.
  FileDialogState.ClipboardGuard = 0;
  FileDialogState.OptionsGuard = 1;
  if (s.CatalogMode) {
    SetDlgItemTextA(dialog, IDCANCEL, "&Schließen");
    SetDlgItemTextA(dialog, IDOK, "&Drucken");
    // Hides the window that stands just before the file-name field in the dialog's window order.
    if (HWND name = GetDlgItem(dialog, FieldFileName)) ShowWindow(GetWindow(name, GW_HWNDPREV), SW_HIDE);
  }
  Show(panel, ButtonAll, false);
}

// OK in catalog mode: the selected entries go to printing in list order.
void CatalogPrint(HWND dialog, HWND panel) {
  HWND list = FileDialogState.FileList ? FileDialogState.FileList : FileListOf(dialog);
  if (!list) return;
  const int selected = (int)SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0);
  // The limit itself is already refused, so at most CatalogLimit - 1 entries go to print and the
  // array below cannot overflow.
  if (selected >= CatalogLimit) {
    MsgBoxId(dialog, TitleStringId, MsgCatalogTooLarge);
    return;
  }
  int32_t entries[CatalogLimit];
  int count = 0;
  // Starting at -1 makes the list search from its first row, and each answer is the start of the
  // next question. With rows 2 and 5 selected, i runs 2, 5, -1. The rows come in ascending order,
  // which gives the list order in print.
  for (int i = -1; count < CatalogLimit && (i = (int)SendMessageA(list, LVM_GETNEXTITEM, i, LVNI_SELECTED)) >= 0;)
    entries[count++] = i;
  if (!count) return;
  // The tool state is copied before printing and put back afterwards, so whatever the print run
  // changes in it does not last.
  const ToolStateRecord tool = ToolState;
  // Keeps the panel's buttons from being pressed while the print is running.
  EnableWindow(panel, FALSE);
  PrintDrawing(dialog, list, entries, count);
  // Both buffers are empty after a catalog print, so a drawing that is still needed must have been
  // kept elsewhere before.
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  EnableWindow(panel, TRUE);
  ToolState = tool;
  ProgramDirSetCurrent(dialog);
}

}  // namespace

// Reads file after file through SearchStep until one matches. The place in the folder is held in
// FolderSearch and not here.
int CommentSearchNext(HWND dialog, HWND panel) {
  SearchTextTake(panel);
  if (!FileDialogState.SearchText[0]) return 0;
  for (;;) {
    HFILE file = SearchStep(dialog);
    if (file == HFILE_ERROR) break;
    if (FileMatches(file)) {
      SendMessageA(dialog, CDM_SETCONTROLTEXT, FieldFileName, (LPARAM)FolderSearch.Data.cFileName);
      CommentShow(panel, CommentText().c_str());
      // The folder search is left open on purpose: the next call goes on behind this file instead
      // of finding it again.
      return 1;
    }
  }
  CountShow(panel, 0);
  return 0;
}

// Counts by walking the whole folder from the start, which also ends a search begun with
// CommentSearchNext; the next search then begins at the first file again.
int CommentSearchCount(HWND dialog, HWND panel) {
  SearchTextTake(panel);
  int matches = 0;
  if (FileDialogState.SearchText[0]) {
    const int n = DialogFilesCount(dialog, FileDialogState.DefaultExtension);
    // Closes the search that the counting may have left behind, so that the loop starts at the
    // first file.
    FolderSearchEnd();
    // The number of entries bounds the loop, so entries that cannot be opened use up a round but
    // cannot keep it running.
    for (int i = 0; i < n; ++i) {
      HFILE file = SearchStep(dialog);
      if (file == HFILE_ERROR) {
        if (FolderSearch.State == 0) break;   // the folder ended early
        continue;                             // an entry that cannot be opened (a folder)
      }
      if (FileMatches(file)) ++matches;
    }
    FolderSearchEnd();
    CountShow(panel, matches);
  }
  // Done for an empty search text as well: the list is redrawn and gets the focus back from the
  // button.
  if (HWND list = FileListOf(dialog)) {
    InvalidateRect(list, nullptr, TRUE);
    SetFocus(list);
  }
  return matches;
}

// Works in two ways. Normally it prepares the record, sets the state for the kind, runs the dialog
// and takes over the answer. In re-setup it only refreshes the state and the title for the dialog
// that is already open, and returns 0.
static int OpenDialogRun(const char* kind) {
  FileDialogStateRecord& s = FileDialogState;
  const bool resetup = s.Resetup != 0;
  // A re-setup runs inside the dialog, which still uses the record.
  if (!resetup)
    RecordPrepare(OFN_EXPLORER | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_SHOWHELP, OpenLoadHook, "MY_OPEN_LOAD_FILE");
  // Everything is switched off first, so each kind below names just what it needs. In re-setup
  // this also removes what the previous import format had switched on.
  s.ShowInsert = s.ShowReadParameters = s.ShowOptions = s.ShowClipboard = s.ShowSelectedOnly = 0;
  s.CommentMode = s.CommentEditable = s.CatalogMode = s.FormatMode = 0;
  s.OptionPage[0] = 0;
  FileSelection.ClipboardImport = 0;
  KindCopy(kind);
  const char* proposed = "";
  const char* start = "";
  switch (FileKindFromText(kind)) {
    case KindDrawing:
    case KindLibrary:
    case KindCatalog:
    case KindTemplate: {
      Copy(s.DefaultExtension, "qvz", sizeof s.DefaultExtension);
      s.CommentMode = 2;
      CommentBufferSet("");
      const int k = FileKindFromText(kind);
      if (k == KindDrawing) {
        start = Paths.GraphicPath;
        s.ShowInsert = 1;
        FileSelection.InsertIntoDrawing = 0;
        s.ShowReadParameters = 1;
        FileSelection.ReadParameterSets = 0;
        ParamGroupsSelect(&WorkSelection, "0000");
        FileHeaderBlock = FileHeaderCopies[HeaderOfDrawing];
        s.TitleId = OpenDrawingTitleStringId;
      } else if (k == KindCatalog) {
        start = Paths.GraphicPath;
        FileDialogRecord.Flags |= OFN_ALLOWMULTISELECT;
        s.CatalogMode = 1;
        FileSelection.InsertIntoDrawing = 0;
        s.ShowOptions = 1;
        OptionPageSet("KATALOG");
        FileHeaderBlock = FileHeaderCopies[HeaderOfDrawing];
        s.TitleId = CatalogPrintTitleStringId;
      } else if (k == KindLibrary) {
        start = Paths.LibraryPath;
        s.ShowInsert = 1;
        // Library files are meant for insertion by default, unlike the other kinds that preset
        // this value to 0.
        FileSelection.InsertIntoDrawing = 1;
        memset(&WorkSelection, 0, sizeof WorkSelection);
        s.ShowOptions = 1;
        OptionPageSet("SELPAR");
        // The SELPAR page is shared; this pointer tells which selection it edits, WorkSelection
        // for libraries and TemplateSelection for templates.
        s.SelParTarget = &WorkSelection;
        s.SelParCaption = SelParLibraryCaptionStringId;
        s.TitleId = OpenDrawingTitleStringId;
      } else {
        start = Paths.TemplatePath;
        s.ShowOptions = 1;
        OptionPageSet("SELPAR");
        s.SelParTarget = &TemplateSelection;
        s.SelParCaption = SelParTemplateCaptionStringId;
        s.TitleId = TemplateOpenTitleStringId;
      }
      break;
    }
    case KindSettings:
      proposed = FileKinds[KindSettings].Name;
      start = Paths.SettingsPath;
      FileHeaderBlock = FileHeaderCopies[HeaderOfSettings];
      s.TitleId = SettingsLoadTitleStringId;
      Copy(s.DefaultExtension, "ini", sizeof s.DefaultExtension);
      s.CommentMode = 1;
      CommentBufferSet("");
      s.ShowOptions = 1;
      OptionPageSet("PARAMTYPES");
      ParameterGroupMask = ParamGroupsEverything;
      break;
    case KindSymbols:
      proposed = FileKinds[KindSymbols].Name;
      start = Paths.SymbolPath;
      FileHeaderBlock = FileHeaderCopies[HeaderOfSymbols];
      CommentBufferSet(FileHeaderBlock.Comment);
      s.TitleId = SymbolsLoadTitleStringId;
      Copy(s.DefaultExtension, "sym", sizeof s.DefaultExtension);
      break;
    case KindSubstitution:
      proposed = FileKinds[KindSubstitution].Name;
      start = Paths.SubstPath;
      s.TitleId = SubstLoadTitleStringId;
      Copy(s.DefaultExtension, "sub", sizeof s.DefaultExtension);
      break;
    case KindExchange: {
      s.ShowInsert = 1;
      s.FormatMode = 1;
      // Only for a newly opened dialog. In re-setup the filter list, the folder and the format the
      // user has just chosen must stay as they are.
      if (!resetup) {
        FileSelection.InsertIntoDrawing = 0;
        FilterBuild(ImportList);
        FileKinds[KindExchange].Name[0] = 0;
        start = ExchangeDirectory;
        // The dialog counts its filters from 1, ImportFormat from 0: format 2 is filter 3. The
        // hook subtracts the 1 again on a type change.
        FileDialogRecord.nFilterIndex = FileSelection.ImportFormat + 1;
      }
      s.TitleId = ImportTitleStringId;
      const ExchangeFormat* format = ExchangeListFormat(ImportList, FileSelection.ImportFormat);
      // A row without a format ends the call before any dialog appears.
      if (!format) return 0;
      s.ShowClipboard = 1;
      s.ShowOptions = 1;
      OptionPageSet("HYPERCHEM");
      if (format->CommentField) {
        s.CommentMode = 2;
        CommentBufferSet("");
      }
      Copy(s.DefaultExtension, format->Extension, sizeof s.DefaultExtension);
      break;
    }
    default:
      return 0;
  }
  if (s.CommentMode && !proposed[0]) CommentBufferSet("");
  StringLoad(s.TitleId, Title);
  // The dialog is already running and has its own record, so nothing from here on may be repeated.
  if (resetup) return 0;
  FileDialogRecord.lpstrTitle = Title;
  FileDialogRecord.lpstrFilter = s.FormatMode ? s.Filter : nullptr;
  if (!s.FormatMode) {
    // Static, because the record keeps a pointer to it that the dialog reads later.
    static char filter[96];
    // Drawings, libraries, catalogs and templates share the extension qvz and therefore the last
    // text; just the other three kinds are told apart by title.
    const char* text = s.TitleId == SettingsLoadTitleStringId ? "Qorvanta Konfigurationsdateien  (*.ini)"
                       : s.TitleId == SymbolsLoadTitleStringId ? "Atomsymbol Dateien  (*.sym)"
                       : s.TitleId == SubstLoadTitleStringId ? "Textersetzungsdateien  (*.sub)"
                                           : "Qorvanta Dateien  (*.qvz)";
    char pattern[8];
    snprintf(pattern, sizeof pattern, "*.%s", s.DefaultExtension);
    // The filter needs two strings and an extra zero byte at the end. Zeroing the buffer first
    // supplies that byte: "Atomsymbol Dateien  (*.sym)", zero, "*.sym", zero, zero.
    memset(filter, 0, sizeof filter);
    strcpy(filter, text);
    strcpy(filter + strlen(text) + 1, pattern);
    FileDialogRecord.lpstrFilter = filter;
  }
  StartDirectorySet(start);
  Copy(FileBuffer, proposed, FileTextLength);
  Copy(TitleBuffer, proposed, sizeof TitleBuffer);
  // With multiple selection the dialog returns the folder and all names in one buffer, so the full
  // size is offered.
  if (s.CatalogMode) FileDialogRecord.nMaxFile = sizeof FileBuffer;
  // An entry chosen from the recent files replaces the dialog: its path is split into the same
  // fields that a dialog answer would fill.
  if (RecentFiles.PendingEntry != 0) {
    RecentFilesTakePending(FileSelection.FullPath);
    char directory[MAX_PATH], name[MAX_PATH];
    PathSplit(FileSelection.FullPath, directory, name);
    Copy(FileSelection.Directory, directory, sizeof FileSelection.Directory);
    Copy(FileSelection.FileName, name, sizeof FileSelection.FileName);
    Copy(FileSelection.Extension, "QVZ", sizeof FileSelection.Extension);
  } else {
    FileSelection.ReadOnly = 0;
    s.OptionsGuard = 0;
    const bool compass = FileDialogCompassShown() != 0;
    if (compass) FileDialogCompassHold(1);
    int ok;
    // An installed answer function takes the place of the dialog. Its result is returned directly,
    // so SelectionFromDialog and TitleFromName do not run for it.
    if (FileDialogAnswer) {
      ok = FileDialogAnswer(0, kind);
      // The hold must be released on this way out as well as after the real dialog.
      if (compass) FileDialogCompassHold(0);
      return ok;
    }
    ok = FileDialogRun(&FileDialogRecord, 0);
    if (compass) FileDialogCompassHold(0);
    if (!ok) return 0;
    // Neither the clipboard nor a printed catalog yields a file name, so there is nothing to take
    // from the dialog.
    if (FileSelection.ClipboardImport || s.CatalogMode) return 1;
    FileSelection.ReadOnly = (FileDialogRecord.Flags & OFN_READONLY) ? 1 : 0;
    SelectionFromDialog();
  }
  TitleFromName();
  CommentBufferSet("");
  return 1;
}

int MyOpenLoadFile(const char* kind) {
  // The outer call, whose dialog is still open, has already saved the comment. Saving again here
  // would replace the drawing's own comment with that of a previewed file.
  if (FileDialogState.Resetup) return OpenDialogRun(kind);
  // The previews fill the working comment with other files' comments: the drawing's own is kept
  // aside and comes back however the dialog ends (a file then read brings its own).
  CommentSave();
  const int result = OpenDialogRun(kind);
  CommentRestore();
  return result;
}

UINT_PTR CALLBACK OpenLoadHook(HWND panel, UINT message, WPARAM wparam, LPARAM lparam) {
  FileDialogStateRecord& s = FileDialogState;
  HWND dialog = GetParent(panel);
  // Resetup counts only for the WM_INITDIALOG that the hook sends to itself; any other message
  // that comes through clears it.
  if (message != WM_INITDIALOG) s.Resetup = 0;
  switch (message) {
    case WM_INITDIALOG:
      HelpContextSet(s.TitleId);
      OpenPanelSetup(panel);
      if (s.Resetup) {
        s.Resetup = 0;
        return FALSE;
      }
      return TRUE;
    case WM_SHOWWINDOW:
      FileDialogPlace(dialog, SlotOpenDialog);
      return FALSE;
    case WM_SETCURSOR: {
      s.OptionsGuard = 0;
      HelpContextSet(s.TitleId);
      s.ClipboardGuard = 1;
      // Each row holds a control, its prompt and a dialog title. Control 5005, the options button,
      // has a different task in each kind of dialog and so appears once per title; controls with a
      // single row carry 0 there.
      static const int rows[][3] = {{1015, PromptOpenWithParameters, 0}, {5007, PromptOpenInsert, 0},
                                    {5011, PromptImportClipboard, 0},
                                    {5005, PromptApplyParameters, OpenDrawingTitleStringId},
                                    {5005, PromptApplyParameters, TemplateOpenTitleStringId},
                                    {5005, PromptCatalogPage, CatalogPrintTitleStringId},
                                    {5005, PromptSettingsLoadGroups, SettingsLoadTitleStringId},
                                    {5005, PromptImportParameters, ImportTitleStringId}, {5001, PromptSearchNext, 0},
                                    {5003, PromptSearchList, 0}, {5002, PromptSearchText, 0}};
      HintsShow(panel, (HWND)wparam, rows, sizeof rows / sizeof rows[0]);
      return FALSE;
    }
    case WM_NOTIFY: {
      const OFNOTIFYA* note = (const OFNOTIFYA*)lparam;
      switch (note->hdr.code) {
        case CDN_SELCHANGE:
          PreviewSelection(dialog, panel);
          break;
        case CDN_FOLDERCHANGE:
          CommentShow(panel, "");
          // A search still under way belongs to the folder just left, so it is marked with -1.
          // State 0, no search, stays as it is.
          if (FolderSearch.State != 0) FolderSearch.State = -1;
          break;
        case CDN_HELP:
          FileDialogHelpOnContext(s.TitleId);
          break;
        case CDN_TYPECHANGE:
          if (s.FormatMode && note->lpOFN) {
            FileSelection.ImportFormat = (int32_t)note->lpOFN->nFilterIndex - 1;
            s.Resetup = 1;
            char kind[4];
            // A copy is passed because OpenDialogRun writes the kind back into the state record,
            // which would otherwise be source and target at once.
            Copy(kind, s.Kind, sizeof kind);
            // The result is of no interest: in re-setup it is 0, and the refreshed state is what
            // counts.
            MyOpenLoadFile(kind);
            char pattern[24];
            if (const ExchangeFormat* format = ExchangeListFormat(ImportList, FileSelection.ImportFormat))
              ExchangePatterns(*format, ImportList, pattern, sizeof pattern);
            else snprintf(pattern, sizeof pattern, "*.%s", s.DefaultExtension);
            SendMessageA(dialog, CDM_SETCONTROLTEXT, FieldFileName, (LPARAM)pattern);
            // The dialog took its default extension when it opened, so it has to be told about the
            // new one.
            SendMessageA(dialog, CDM_SETDEFEXT, 0, (LPARAM)s.DefaultExtension);
            CommentShow(panel, "");
            // Set once more because the messages caused by the lines above can pass through this
            // hook, which clears the flag.
            s.Resetup = 1;
            // A direct call, since the platform sends WM_INITDIALOG just once; the panel is laid
            // out again in place.
            OpenLoadHook(panel, WM_INITDIALOG, 0, 0);
          }
          break;
        case CDN_FILEOK:
          if (s.CatalogMode) CatalogPrint(dialog, panel);
          // Zero lets the dialog accept OK and close; another value would be the way to keep it
          // open.
          SetWindowLongPtrA(panel, DWLP_MSGRESULT, 0);
          break;
        default:
          break;
      }
      return FALSE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      switch (id) {
        case BoxReadParameters:
          FileSelection.ReadParameterSets = IsDlgButtonChecked(panel, id) == BST_CHECKED;
          FileDialogPlace(dialog, SlotOpenDialog);
          break;
        case BoxInsert:
          FileSelection.InsertIntoDrawing = IsDlgButtonChecked(panel, id) == BST_CHECKED;
          break;
        case FieldSearch:
          // The field also reports focus changes and the like, which leave the text alone.
          if (HIWORD(wparam) == EN_CHANGE) {
            SearchTextTake(panel);
            if (s.CommentMode) {
              EnableWindow(GetDlgItem(panel, ButtonSearch), s.SearchText[0] != 0);
              EnableWindow(GetDlgItem(panel, ButtonCount), s.SearchText[0] != 0);
            }
          }
          break;
        case ButtonSearch:
          CommentSearchNext(dialog, panel);
          break;
        case ButtonCount:
          CommentSearchCount(dialog, panel);
          break;
        case ButtonOptions:
          // The guard stays set after the page closes, so a repeated press is ignored until the
          // mouse moves over the dialog again.
          if (s.OptionsGuard) break;
          s.OptionsGuard = 1;
          OptionPageRun(panel);
          if (HWND list = FileListOf(dialog)) SetFocus(list);
          break;
        case ButtonClipboardOpen:
          if (s.ClipboardGuard) {
            FileSelection.ClipboardImport = 1;
            // The text only tells the user what was chosen. ClipboardImport carries the choice,
            // and OpenDialogRun returns on it without reading the name.
            SendMessageA(dialog, CDM_SETCONTROLTEXT, FieldFileName, (LPARAM) "from [Clipboard]");
          }
          // A press that was blocked still lifts the guard, so the second press works even without
          // a mouse movement.
          s.ClipboardGuard = 1;
          break;
        default:
          break;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}
