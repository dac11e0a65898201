// The steps that the open and save dialogs and their hooks share: the ids of the panels' controls,
// the platform record's buffers, preparing the record and the file kind, the filter of the import
// and export kinds, the selection taken from the dialog's answer, the comment field, the option
// pages and the hints.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <cstddef>
#include <string>
#include "files/file_dialog_state.h"
#include "files/exchange/exchange_formats.h"
#include "files/document_state.h"

namespace file_dialog_steps {

// Ids of the panels and of the platform dialog's own controls.
enum {
  BoxReadParameters = 1015, BoxInsert = 5007, ButtonAll = 5009, ButtonClipboardOpen = 5011,
  ButtonOptions = 5005, LabelComment = 5006, FieldCommentLong = 5014, FieldCommentShort = 5013,
  ButtonSearch = 5001, FieldSearch = 5002, ButtonCount = 5003, BoxSelectedOnly = 5004,
  ButtonClipboardSave = 5008, FieldFileName = 1148, CatalogLimit = 250, CommentLimit = 254
};

// The platform record's file and title buffers, the start folder and the dialog's title.
extern char FileBuffer[8320];
extern char TitleBuffer[FileTextLength];
extern char StartDirectory[FileTextLength];
extern char Title[100];

// lstrcpynA of source (null: empty) into target of size.
void Copy(char* target, const char* source, size_t size);
// The filter of the import and export kinds from the offered rows of the list: display name +
// "(" + patterns + ")", the patterns.
void FilterBuild(ExchangeList list);
// FileDialogRecord afresh with the flags, hook, panel template and the buffers.
void RecordPrepare(UINT flags, LPOFNHOOKPROC hook, const char* template_name);
// The folder the dialog starts in (none for an empty one, the current folder then).
void StartDirectorySet(const char* start);
// The file kind into the state (lower case) and CurrentFileKind.
void KindCopy(const char* kind);
void OptionPageSet(const char* name);
// FileTitle: FileName cut at its last ".".
void TitleFromName();
// FullPath, Directory, FileName and Extension from the dialog's answer.
void SelectionFromDialog();
// The comment buffer's text.
std::string CommentText();
// The comment field of the state's comment mode, 0 for none.
int CommentField();
void Show(HWND panel, int id, bool shown);
// The option page named in the state, modally over the panel.
void OptionPageRun(HWND panel);
// The hint of the first row (control id, hint id, title id or 0) for control that the shell shows;
// else the hint line is cleared.
void HintsShow(HWND panel, HWND control, const int (*rows)[3], int n);

}  // namespace file_dialog_steps
