// Stand-ins for the open and save dialogs by file kind: the platform's plain dialog.
#include "files/pending_file_dialogs.h"
#include "core/app_state.h"
#include "files/document_commands.h"
#include "files/document_state.h"
#include "files/paths.h"
#include "files/recent_files.h"
#include "files/settings_groups.h"
#include <windows.h>
#include <commdlg.h>
#include <cstring>

// Asks the user for a file of a given kind and hands the chosen path to FileSelectionSet. Both
// entry points go through Run, which clears the selection's options and then tries three sources
// in order: a pending recent file (open only), the FileDialogAnswer hook, the platform dialog.
// FactsOf supplies that dialog's filter, extension and start directory.
int (*FileDialogAnswer)(int save, const char* kind) = nullptr;

namespace {

struct KindFacts {
  const char* Kind;
  const char* Filter;
  const char* Extension;
  const char* Directory;
};

KindFacts FactsOf(const char* kind) {
  // The literal's own NUL follows the written one, giving the double NUL that ends a filter list.
  // Directory points into Paths, so it shows the directory as it stands at the call.
  if (!lstrcmpA(kind, "ini")) return {kind, "Einstellungen (*.ini)\0*.ini\0", "ini", Paths.SettingsPath};
  if (!lstrcmpA(kind, "sym")) return {kind, "Symbole (*.sym)\0*.sym\0", "sym", Paths.SymbolPath};
  if (!lstrcmpA(kind, "lib")) return {kind, "Bibliothek (*.qvz)\0*.qvz\0", "qvz", Paths.LibraryPath};
  if (!lstrcmpA(kind, "tpl")) return {kind, "Template (*.qvz)\0*.qvz\0", "qvz", Paths.TemplatePath};
  if (!lstrcmpA(kind, "kat")) return {kind, "Zeichnungen (*.qvz)\0*.qvz\0", "qvz", Paths.CatalogPath};
  if (!lstrcmpA(kind, "iex") || !lstrcmpA(kind, "IEX"))
    return {kind, "MDL Molfile (*.mol)\0*.mol\0Alle Dateien (*.*)\0*.*\0", "mol", ExchangeDirectory};
  // "qvz" and every kind not matched above end here.
  return {kind, "Zeichnungen (*.qvz)\0*.qvz\0", "qvz", Paths.GraphicPath};
}

int Run(int save, const char* kind) {
  // Cleared before any source is tried, so a cancelled call leaves them cleared too.
  FileSelection.InsertIntoDrawing = 0;
  FileSelection.ReadParameterSets = 0;
  FileSelection.SelectedOnly = 0;
  FileSelection.ReadOnly = 0;
  if (!lstrcmpiA(kind, "ini")) ParameterGroupMask = ParamGroupsEverything;
  if (!save && RecentFilesPending()) {
    char path[FileTextLength];
    RecentFilesTakePending(path);
    return FileSelectionSet(path, nullptr);
  }
  if (FileDialogAnswer) return FileDialogAnswer(save, kind);
  KindFacts facts = FactsOf(kind);
  // Must start empty: the dialog shows the buffer's text as the initial file name.
  char file[FileTextLength] = "";
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  // Owned by the window the user works in (the exit query, when it asks), else the main window.
  HWND active = GetActiveWindow();
  ofn.hwndOwner = active ? active : AppState.MainWindow;
  ofn.lpstrFilter = facts.Filter;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrInitialDir = facts.Directory && facts.Directory[0] ? facts.Directory : nullptr;
  ofn.lpstrDefExt = facts.Extension;
  ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | (save ? 0 : OFN_FILEMUSTEXIST);
  BOOL ok = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  // Zero means cancelled or failed, for instance a path longer than the buffer.
  if (!ok) return 0;
  return FileSelectionSet(file, nullptr);
}

}  // namespace

int MyOpenLoadFile(const char* kind) { return Run(0, kind); }
int MyOpenSaveFile(const char* kind) { return Run(1, kind); }
