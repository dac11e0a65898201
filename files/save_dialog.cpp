// The save dialog by file kind and its hook.
#include "files/save_dialog.h"
#include "files/file_dialog_steps.h"
#include "files/file_dialog_state.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/prompt_ids.h"
#include "core/tool_state.h"
#include "core/string_ids.h"
#include "files/document_record.h"
#include "files/document_state.h"
#include "files/drawing_file_steps.h"
#include "files/exchange/exchange_formats.h"
#include "files/paths.h"
#include "files/settings_groups.h"
#include "files/snapshots.h"
#include "model/statistics.h"
#include <cstdio>
#include <cstring>
#include <string>

using namespace file_dialog_steps;

// name, or where a file of it lies in folder already, the first of name1, name2 ... that none has.
static std::string NameFreeIn(const char* folder, const std::string& name) {
  if (name.empty()) return name;
  std::string base(folder);
  if (!base.empty() && base.back() != '\\') base += '\\';
  if (GetFileAttributesA((base + name).c_str()) == INVALID_FILE_ATTRIBUTES) return name;
  const size_t dot = name.rfind('.');
  const std::string stem = name.substr(0, dot), extension = dot == std::string::npos ? "" : name.substr(dot);
  for (int n = 1; n < 10000; ++n) {
    const std::string free = stem + std::to_string(n) + extension;
    if (GetFileAttributesA((base + free).c_str()) == INVALID_FILE_ATTRIBUTES) return free;
  }
  return name;
}

// The drawings folder where it is there, else the first folder of the program's that is (the
// drawings folder follows the drawings opened, and may be gone with one of them); empty: none.
static const char* DrawingsFolderThere() {
  for (const char* folder : {Paths.GraphicPath, Paths.CatalogPath, Paths.LibraryPath, Paths.TemplatePath, Paths.ProgramPath})
    if (DirectoryThere(folder)) return folder;
  return "";
}

// A drawing offered in a folder that is gone (deleted since the drawing came from it) says so
// (told 1), and the dialog starts in the drawings folder under a name no file there has: the
// platform's dialog would start in its last folder, where a file of that name may be another
// drawing that Return would replace. An export whose last folder is gone starts there as well,
// without a word: that folder was only the last dialog's.
static const char* StartFolderThere(const char* start, std::string* proposed, bool told) {
  if (!start[0] || DirectoryThere(start)) return start;
  if (told) {
    char text[StringLimit + 1], gone[MAX_PATH];
    const std::string lead = StringLoad(MsgInvalidDirectory, text) ? text : "";
    lstrcpynA(gone, start, sizeof gone);
    PathSlash(gone, 0);
    MsgBoxText(GetFocus(), TitleStringId, (lead + ": " + gone).c_str());
  }
  const char* folder = DrawingsFolderThere();
  if (!folder[0]) return start;
  *proposed = NameFreeIn(folder, *proposed);
  return folder;
}

static int SaveDialogRun(const char* kind) {
  FileDialogStateRecord& s = FileDialogState;
  const bool resetup = s.Resetup != 0;
  if (!resetup)
    RecordPrepare(OFN_EXPLORER | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_SHOWHELP | OFN_HIDEREADONLY, OpenSaveHook,
                  "MY_OPEN_SAVE_FILE");
  s.FormatMode = s.CommentMode = s.ShowSelectedOnly = s.ShowOptions = s.ShowClipboard = s.CommentEditable = 0;
  s.ShowInsert = s.ShowReadParameters = s.CatalogMode = 0;
  s.OptionPage[0] = 0;
  FileSelection.SelectedOnly = 0;
  FileSelection.ClipboardExport = 0;
  KindCopy(kind);
  Copy(s.DefaultExtension, FileDialogState.Kind, sizeof s.DefaultExtension);
  std::string proposed;
  const char* start = "";
  const char* filter_text = nullptr;
  switch (FileKindFromText(kind)) {
    case KindDrawing:
      if (ToolState.TemplateChooserMode) {
        // A template shown in place of the drawing is offered under its own name and folder,
        // never under the user's drawing's, which it would overwrite.
        proposed = FileKinds[KindTemplate].Name;
        start = Paths.TemplatePath;
      } else {
        if (DocumentTitle[0]) proposed = std::string(DocumentTitle) + ".qvz";
        // A drawing read from or saved to a file is offered in that file's folder, wherever it came
        // from (Öffnen, the recent list, a drop, the command line): under its name in the drawings
        // folder the save would go to another drawing of that name.
        if (DrawingFileHeld && DrawingDirectory[0]) start = StartFolderThere(DrawingDirectory, &proposed, true);
        else start = Paths.GraphicPath;
      }
      FileHeaderBlock = FileHeaderCopies[HeaderOfDrawing];
      s.TitleId = SaveDrawingTitleStringId;
      filter_text = "Qorvanta Dateien  (*.qvz)";
      s.ShowSelectedOnly = 1;
      s.CommentMode = 2;
      s.CommentEditable = 1;
      CommentBufferSet(FileHeaderBlock.Comment);
      break;
    case KindSettings:
      proposed = FileKinds[KindSettings].Name;
      start = Paths.SettingsPath;
      FileHeaderBlock = FileHeaderCopies[HeaderOfSettings];
      s.TitleId = SettingsSaveTitleStringId;
      filter_text = "Qorvanta Konfigurationsdateien  (*.ini)";
      s.CommentMode = 1;
      s.CommentEditable = 1;
      CommentBufferSet(FileHeaderBlock.Comment);
      s.ShowOptions = 1;
      OptionPageSet("PARAMTYPES");
      ParameterGroupMask = ParamGroupsEverything;
      break;
    case KindSymbols:
      proposed = FileKinds[KindSymbols].Name;
      start = Paths.SymbolPath;
      FileHeaderBlock = FileHeaderCopies[HeaderOfSymbols];
      s.TitleId = SymbolsSaveTitleStringId;
      filter_text = "Atomsymbol Dateien  (*.sym)";
      CommentBufferSet(FileHeaderBlock.Comment);
      break;
    case KindSubstitution:
      proposed = FileKinds[KindSubstitution].Name;
      start = Paths.SubstPath;
      s.TitleId = SubstSaveTitleStringId;
      filter_text = "Textersetzungsdateien  (*.sub)";
      break;
    case KindExchange: {
      s.FormatMode = 1;
      const int row = FileSelection.ExportFormat;
      const ExchangeFormat* format = ExchangeListFormat(ExportList, row);
      if (!resetup) {
        CommentRestore();
        if (DocumentTitle[0] && format) proposed = std::string(DocumentTitle) + "." + format->Extension;
        FilterBuild(ExportList);
        start = StartFolderThere(ExchangeDirectory, &proposed, false);
        FileDialogRecord.nFilterIndex = row + 1;
      }
      s.TitleId = ExportTitleStringId;
      if (!format) return 0;
      OptionPageSet("HYPERCHEM");
      // The formats the export driver writes by name offer the selection and the clipboard; the
      // metafile is drawn from the view.
      if (format->Name) s.ShowSelectedOnly = s.ShowClipboard = s.ShowOptions = 1;
      if (format->CommentField) s.CommentMode = 2;
      Copy(s.DefaultExtension, format->Extension, sizeof s.DefaultExtension);
      break;
    }
    default:
      return 0;
  }
  StringLoad(s.TitleId, Title);
  if (resetup) return 0;
  FileDialogRecord.lpstrTitle = Title;
  static char filter[96];
  if (s.FormatMode) {
    FileDialogRecord.lpstrFilter = s.Filter;
  } else {
    char pattern[8];
    snprintf(pattern, sizeof pattern, "*.%s", s.DefaultExtension);
    memset(filter, 0, sizeof filter);
    strcpy(filter, filter_text);
    strcpy(filter + strlen(filter_text) + 1, pattern);
    FileDialogRecord.lpstrFilter = filter;
  }
  StartDirectorySet(start);
  Copy(FileBuffer, proposed.c_str(), FileTextLength);
  Copy(TitleBuffer, proposed.c_str(), sizeof TitleBuffer);
  s.OptionsGuard = 0;
  if (FileDialogAnswer) return FileDialogAnswer(1, kind);
  if (!FileDialogRun(&FileDialogRecord, 1)) return 0;
  if (!TitleBuffer[0] && !FileSelection.ClipboardExport) {
    MsgBoxId(FileDialogRecord.hwndOwner, TitleStringId, MsgBadFileName);
    return 0;
  }
  if (s.CommentMode && s.CommentEditable) {
    std::string comment = CommentText();
    Copy(FileHeaderBlock.Comment, comment.c_str(), CommentLimit + 1);
  }
  if (FileSelection.ClipboardExport) return 1;
  SelectionFromDialog();
  TitleFromName();
  return 1;
}

int MyOpenSaveFile(const char* kind) {
  if (FileDialogState.Resetup) return SaveDialogRun(kind);
  // The dialog works on the working comment; the drawing's own is kept aside. Chosen, a drawing's
  // comment as edited is the drawing's from now on, and an export or a settings file takes the
  // dialog's comment along: their callers bring the drawing's back once they have written.
  // Everything else, and every cancel, gives the drawing's comment back at once.
  CommentSave();
  const int result = SaveDialogRun(kind);
  const int k = FileKindFromText(kind);
  if (!result || (k != KindDrawing && k != KindExchange && k != KindSettings)) CommentRestore();
  return result;
}

UINT_PTR CALLBACK OpenSaveHook(HWND panel, UINT message, WPARAM wparam, LPARAM lparam) {
  FileDialogStateRecord& s = FileDialogState;
  HWND dialog = GetParent(panel);
  if (message != WM_INITDIALOG) s.Resetup = 0;
  switch (message) {
    case WM_INITDIALOG: {
      if (!s.Resetup) {
        s.SaveClipboardGuard = 1;
        s.OptionsGuard = 1;
      }
      HelpContextSet(s.TitleId);
      Show(panel, BoxSelectedOnly, s.ShowSelectedOnly);
      CheckDlgButton(panel, BoxSelectedOnly, BST_UNCHECKED);
      if (s.ShowSelectedOnly) {
        BufferStatistics();
        EnableWindow(GetDlgItem(panel, BoxSelectedOnly), ObjectStatistics.Selected != 0);
      }
      Show(panel, ButtonClipboardSave, s.ShowClipboard);
      Show(panel, ButtonOptions, s.ShowOptions);
      Show(panel, FieldCommentShort, s.CommentMode == 1);
      Show(panel, FieldCommentLong, s.CommentMode == 2);
      Show(panel, LabelComment, s.CommentMode != 0);
      if (int field = CommentField()) {
        SendDlgItemMessageA(panel, field, EM_LIMITTEXT, s.CommentEditable ? CommentLimit : 0, 0);
        SetDlgItemTextA(panel, field, CommentText().c_str());
      }
      if (s.Resetup) {
        s.Resetup = 0;
        return FALSE;
      }
      return TRUE;
    }
    case WM_SHOWWINDOW:
      FileDialogPlace(dialog, SlotSaveDialog);
      return FALSE;
    case WM_SETCURSOR: {
      s.OptionsGuard = 0;
      HelpContextSet(s.TitleId);
      static const int rows[][3] = {{5005, PromptSettingsSaveGroups, SettingsSaveTitleStringId},
                                    {5005, PromptExportParameters, ExportTitleStringId}, {5008, PromptExportClipboard, 0},
                                    {5004, PromptSaveSelected, 0}};
      HintsShow(panel, (HWND)wparam, rows, sizeof rows / sizeof rows[0]);
      return FALSE;
    }
    case WM_NOTIFY: {
      const OFNOTIFYA* note = (const OFNOTIFYA*)lparam;
      s.SaveClipboardGuard = 0;
      if (note->hdr.code == CDN_HELP) {
        FileDialogHelpOnContext(s.TitleId);
      } else if (note->hdr.code == (UINT)CDN_TYPECHANGE && s.FormatMode && note->lpOFN) {
        const int row = (int)note->lpOFN->nFilterIndex - 1;
        FileSelection.ExportFormat = row;
        if (const ExchangeFormat* format = ExchangeListFormat(ExportList, row)) {
          std::string name = std::string(DocumentTitle[0] ? DocumentTitle : "*") + "." + format->Extension;
          SendMessageA(dialog, CDM_SETCONTROLTEXT, FieldFileName, (LPARAM)name.c_str());
        }
        s.Resetup = 1;
        char kind[4];
        Copy(kind, s.Kind, sizeof kind);
        MyOpenSaveFile(kind);
        SendMessageA(dialog, CDM_SETDEFEXT, 0, (LPARAM)s.DefaultExtension);
        s.Resetup = 1;
        OpenSaveHook(panel, WM_INITDIALOG, 0, 0);
      } else if (note->hdr.code == (UINT)CDN_FILEOK) {
        SetWindowLongPtrA(panel, DWLP_MSGRESULT, 0);
      }
      return FALSE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      if (id == BoxSelectedOnly) {
        FileSelection.SelectedOnly = IsDlgButtonChecked(panel, id) == BST_CHECKED;
      } else if (id == ButtonOptions) {
        if (!s.OptionsGuard) {
          s.OptionsGuard = 1;
          OptionPageRun(panel);
        }
      } else if (id == ButtonClipboardSave) {
        if (!s.SaveClipboardGuard) {
          FileSelection.ClipboardExport = 1;
          SendMessageA(dialog, CDM_SETCONTROLTEXT, FieldFileName, (LPARAM) "to [Clipboard]");
        }
      } else if ((id == FieldCommentShort || id == FieldCommentLong) && HIWORD(wparam) == EN_CHANGE &&
                 s.CommentMode && id == CommentField()) {
        HWND field = GetDlgItem(panel, id);
        std::string text(GetWindowTextLengthA(field) + 2, '\0');
        GetWindowTextA(field, &text[0], (int)text.size());
        CommentBufferSet(text.c_str());
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}
