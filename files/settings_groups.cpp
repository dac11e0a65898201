// Settings files by parameter group.
#include "files/settings_groups.h"
#include "core/cursors.h"
#include "core/gdi_objects.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "core/string_ids.h"
#include "files/document_record.h"
#include "files/document_state.h"
#include "files/paths.h"
#include "files/file_names.h"
#include "files/save_dialog.h"
#include "files/settings_format.h"
#include "files/snapshots.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/record_init.h"
#include "render/font_table.h"
#include "render/screen_colors.h"
#include <cstdio>
#include <cstring>

uint8_t ParameterGroupMask = 0;

namespace {

void CurrentToShadows(uint8_t mask) {
  if (mask & ParamGroupGraphic) ParameterShadows.GraphicParameters = GraphicParameters;
  if (mask & ParamGroupBond) ParameterShadows.BondParameters = BondParameters;
  if (mask & ParamGroupFont) ParameterShadows.FontParameters = FontParameters;
  if (mask & ParamGroupPrint) ParameterShadows.PrintParameters = PrintParameters;
  if (mask & ParamGroupSystem) ParameterShadows.SystemParameters = SystemParameters;
  if (mask & ParamGroupColor) ParameterShadows.ColorParameters = ColorParameters;
  if (mask & ParamGroupGrid) ParameterShadows.GridParameters = GridParameters;
  if (mask & ParamGroupImportExport) ParameterShadows.ImportExportParameters = ImportExportParameters;
}

void ShadowsToCurrent(uint8_t mask) {
  if (mask & ParamGroupGraphic) GraphicParameters = ParameterShadows.GraphicParameters;
  if (mask & ParamGroupBond) BondParameters = ParameterShadows.BondParameters;
  if (mask & ParamGroupFont) {
    FontParameters = ParameterShadows.FontParameters;
    for (int role = 0; role < 4; ++role) {
      int index = FontTableFindOrAdd(&FontParameters.FontName[role]);
      FontParameters.FaceIndex[role] = (uint8_t)(index < 0 ? 255 : index);
    }
  }
  if (mask & ParamGroupPrint) PrintParameters = ParameterShadows.PrintParameters;
  if (mask & ParamGroupSystem) SystemParameters = ParameterShadows.SystemParameters;
  if (mask & ParamGroupColor) {
    ColorParameters = ParameterShadows.ColorParameters;
    if (ShellGdiObjects.CanvasDC) ScreenColorsRealize(ShellGdiObjects.CanvasDC);
  }
  if (mask & ParamGroupGrid) GridParameters = ParameterShadows.GridParameters;
  if (mask & ParamGroupImportExport) ImportExportParameters = ParameterShadows.ImportExportParameters;
}

// The settings file can take the writes: it exists writable or can be created.
bool SettingsFileWritable(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
    return false;
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

}  // namespace

int SettingsLoad(uint8_t mask) {
  char name[MAX_PATH];
  lstrcpynA(name, FileSelection.FileName, sizeof name);
  if (FileOpenInDir(FileSelection.Directory, name, OF_EXIST) == HFILE_ERROR) return 0;
  // A file without any of the settings sections (a drawing picked by mistake) is taken as no
  // settings file at all: reading it would set the palette, the loose settings and the comment.
  if (!SettingsSectionsFound(FileSelection.FullPath)) return -1;
  CurrentToShadows(ParamGroupsEverything);
  SettingsFileIO(0, 0, 1);
  ShadowsToCurrent(mask);
  ParamsChangedClear(mask);
  // One message names every key of the groups taken that was not taken, with its range.
  SettingsRefusalsShow(mask);
  return 1;
}

void SettingsSaveAsked() {
  if (!MyOpenSaveFile("ini")) return;
  // The file saved is the settings file of the next settings dialogs, in its own folder.
  if (SettingsSave(ParameterGroupMask) > 0) {
    lstrcpynA(FileKinds[KindSettings].Name, FileSelection.FileName, sizeof FileKinds[KindSettings].Name);
    PathRemember(Paths.SettingsPath, FileSelection.Directory);
  }
  CommentRestore();   // the settings file took the dialog's comment, the drawing keeps its own
}

int SettingsSave(uint8_t mask) {
  char name[MAX_PATH];
  lstrcpynA(name, FileSelection.FileName, sizeof name);
  const int existing = FileOverwriteQuery(FileSelection.Directory, name, 1);
  if (existing == 0) return 0;
  // A file that cannot take the writes is reported and left as it is: the platform's profile
  // calls would fail without a word and the changes would seem saved.
  const bool was_there = GetFileAttributesA(FileSelection.FullPath) != INVALID_FILE_ATTRIBUTES;
  if (!SettingsFileWritable(FileSelection.FullPath)) {
    SettingsWriteFailedShow(FileSelection.FullPath);
    return 0;
  }
  if (existing > 0) SettingsFileIO(0, 0, 0);
  HCURSOR previous = CursorSwitch(WaitCursor);
  CurrentToShadows(existing > 0 ? mask : (uint8_t)ParamGroupsEverything);
  // Written beside the file and put in its place only when whole: a full disk leaves the old
  // file as it was (and no new one), and the changes count as unsaved.
  const int written = SettingsFileWrite(FileSelection.FullPath);
  CursorSwitch(previous);
  if (!written) {
    if (!was_there) DeleteFileA(FileSelection.FullPath);
    SettingsWriteFailedShow(FileSelection.FullPath);
    return 0;
  }
  ParamsChangedClear(mask);
  return 1;
}

void SettingsApply(uint8_t mask) {
  if (mask & ParamGroupPrint) PrintParamsChanged = 0;
  if (mask & (ParamGroupGraphic | ParamGroupBond | ParamGroupFont)) {
    ObjectParamsSet((uint16_t)(ObjectBuffer.Count + 1), 4);
    DrawingParamsChanged = 0;
  }
  if (mask & (ParamGroupSystem | ParamGroupColor)) {
    if (ShellGdiObjects.CanvasDC) ScreenColorsRealize(ShellGdiObjects.CanvasDC);
    DocumentScreenSettingsApply();
    SystemParamsChanged = 0;
  }
  if (mask & ParamGroupGrid) {
    if (ToolState.GridShown) DocumentGridSettingsApply();
    GridParamsChanged = 0;
  }
}

INT_PTR CALLBACK ParamTypesDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  static uint8_t working[8];
  switch (message) {
    case WM_INITDIALOG:
      HelpContextSet(ParamTypesCaptionStringId);
      WindowTextFromId(dialog, ParamTypesCaptionStringId);
      for (int i = 0; i < 8; ++i) {
        working[i] = 1;
        CheckDlgButton(dialog, ParamTypesFirstBox + i, BST_CHECKED);
      }
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      if (id >= ParamTypesFirstBox && id <= ParamTypesLastBox) {
        const int i = id - ParamTypesFirstBox;
        working[i] = IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 0 : 1;
        CheckDlgButton(dialog, id, working[i] ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
      }
      if (id == IDOK) {
        uint8_t mask = 0;
        for (int i = 0; i < 8; ++i)
          if (working[i]) mask |= (uint8_t)(1 << i);
        ParameterGroupMask = mask;
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}
