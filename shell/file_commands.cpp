// The File menu and the internal file commands.
#include "shell/file_commands.h"
#include "core/own_button_ids.h"
#include "files/print/print_preview.h"
#include "canvas/grid_ruler.h"
#include "canvas/end_modes.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/cursors.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "core/string_ids.h"
#include "core/prompt_ids.h"
#include "files/app_init.h"
#include "files/document_record.h"
#include "files/save_question.h"
#include "files/drawing_file_steps.h"
#include "files/selection_from_path.h"
#include "files/document_state.h"
#include "files/files_links.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "files/file_names.h"
#include "files/paths.h"
#include "files/exchange/exchange_formats.h"
#include "files/open_dialog.h"
#include "files/save_dialog.h"
#include "files/recent_files.h"
#include "files/settings_groups.h"
#include "files/snapshots.h"
#include "model/buffer_maintenance.h"
#include "model/groups.h"
#include "model/object_buffer.h"
#include "model/object_moves.h"
#include "model/record_finite.h"
#include "model/parameter_sets.h"
#include "model/parameter_transfer.h"
#include "model/record_init.h"
#include "model/selection.h"
#include "model/statistics.h"
#include "render/font_table.h"
#include "render/view.h"
#include "shell/caption.h"
#include "shell/command_handler.h"
#include "shell/gdi_resources.h"
#include "shell/info_line.h"
#include "shell/main_frame.h"
#include "files/print/print_job.h"
#include "files/print/printer_dc.h"
#include "shell/dialogs/print_options_dlg.h"
#include "files/exchange/metafile_export.h"
#include "files/ole/ole_embedded.h"
#include "files/ole/ole_object.h"
#include "files/ole/ole_records.h"
#include "shell/symbol_labels.h"
#include "files/exchange/export_driver.h"
#include "files/exchange/import_driver.h"
#include "shell/palette_actions.h"
#include "shell/own_buttons.h"
#include "shell/palettes.h"
#include "canvas/extents.h"
#include <cstdio>
#include <cstring>


namespace {

enum {
  CompactForSave = 5,
};

// Insert option of the dropped file being opened (set by DroppedFile for the open flow).
uint16_t DropInsert = 0;
GridParameterSet GridCopy = {};

HWND Canvas() { return ShellWindows.Canvas; }

void Caption() { CaptionSet(ShellWindows.Main, MainCaptionStringId, DocumentTitle); }

void CursorDefault() { CursorSwitch(nullptr); }

void ZoomToAll(View* view) {
  ExtentsCompute(0, 0, 1, &PrintParameters, 0);
  if (ViewZoomToRect(DrawingExtents, view, ZoomChosen) && Canvas()) InvalidateRect(Canvas(), nullptr, TRUE);
}

// Moves objects first..count so that the centre of their extents lies on the drop point. Objects
// that would not be finite there stay where the file put them, as Öffnen leaves them, and the
// view shows the whole drawing.
void CentreOnDropPoint(View* view, int first) {
  ExtentsCompute(0, 0, 1, &PrintParameters, first);
  const float cx = (DrawingExtents[0] + DrawingExtents[2]) / 2, cy = (DrawingExtents[1] + DrawingExtents[3]) / 2;
  const float x = ViewWorldX(view, (float)DropPoint.x), y = ViewWorldY(view, (float)DropPoint.y);
  RecordsChange change(RecordsChange::Whole);
  ObjectsMove(change, (uint16_t)first, 0, x - cx, y - cy, MoveFilterAll);
  if (!change.Holds()) ZoomToAll(view);
}

void NextSlotInit() {
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  ObjectParamsSet(ToolState.ConstructionIndex, 2);
}

void DrawingNew(View* view) {
  EndPendingModes(PendingAll);
  if (AppState.Embedded ? !FFileNew(&AppState) : !SaveChangesQuery(Canvas())) return;
  DrawingClear(view, 2);   // the drawing untitled, without a comment
  FontTableCompact();
  CursorDefault();
}

void PrintFiles(View* view) {
  EndPendingModes(PendingAll);
  if (!SaveChangesQuery(Canvas())) return;
  DrawingClear(view, 2);
  MyOpenLoadFile("kat");   // the catalog is printed from within the dialog
  DrawingClear(view, 2);
}

void SettingsLoadCommand() {
  EndPendingModes(PendingConstruction | PendingRubberBand);
  InfoMessage(PromptMenuBase + CmdSettingsLoad);
  char path[2 * FileTextLength];
  snprintf(path, sizeof path, "%s\\%s", Paths.SettingsPath, FileKinds[KindSettings].Name);
  FileSelectionSet(path, nullptr);
  if (!MyOpenLoadFile("ini")) return;
  ReleaseCapture();
  const uint8_t mask = ParameterGroupMask;
  const GridParameterSet shown = GridParameters;
  const int loaded = SettingsLoad(mask);
  if (loaded < 0) MsgBoxId(Canvas(), TitleStringId, MsgExternalFormatError);   // no settings file
  if (loaded <= 0) return;
  if (ToolState.GridShown && (mask & ParamGroupGrid)) {
    // The grid shown goes, its points and its type's button, before the loaded one is shown.
    const GridParameterSet taken = GridParameters;
    GridParameters = shown;
    GridPointsDraw(0, GridFeedbackOff);
    ShortcutButtonRelease(ShortcutGridSquare + (GridParameters.Typ[ToolState.CurrentGrid & 1] % 3));
    GridParameters = taken;
  }
  SettingsApply(mask);
  lstrcpynA(FileKinds[KindSettings].Name, FileSelection.FileName, sizeof FileKinds[KindSettings].Name);
  PathRemember(Paths.SettingsPath, FileSelection.Directory);
  FileHeaderCopies[HeaderOfSettings] = FileHeaderBlock;
  // The objects that the erased grid points crossed are drawn again.
  if (ToolState.GridShown) BackgroundRedrawIndex = ObjectBuffer.Count;
}

void SettingsSaveCommand() {
  EndPendingModes(PendingAll);
  InfoMessage(PromptMenuBase + CmdSettingsSave);
  SettingsSaveAsked();
}

// The built-in fonts of the parameters take their places in the font table.
static void BuiltInFontsIndex() {
  for (int role = 0; role < 4; ++role) {
    int index = FontTableFindOrAdd(&FontParameters.FontName[role]);
    FontParameters.FaceIndex[role] = (uint8_t)(index < 0 ? 255 : index);
  }
}

void DefaultSettingsLoad() {
  char name[MAX_PATH];
  lstrcpynA(name, FileKinds[KindSettings].Name, sizeof name);
  HFILE file = name[0] ? FileOpenInDir(Paths.SettingsPath, name, OF_READ) : HFILE_ERROR;
  if (file == HFILE_ERROR) {
    BuiltInFontsIndex();
    FileKinds[KindSettings].Name[0] = 0;
    return;
  }
  _lclose(file);
  char path[2 * FileTextLength];
  snprintf(path, sizeof path, "%s\\%s", Paths.SettingsPath, name);
  if (!FileSelectionSet(path, nullptr)) return;
  // A settings file without any settings (made empty elsewhere) leaves the built-in ones.
  if (SettingsLoad(ParamGroupsEverything) <= 0) BuiltInFontsIndex();
  FileHeaderCopies[HeaderOfSettings] = FileHeaderBlock;
}

void Export(View* view) {
  EndPendingModes(PendingAll);
  InfoMessage(PromptMenuBase + CmdExport);
  if (MyOpenSaveFile("IEX")) {
    FontTableCompact();
    HCURSOR previous = CursorSwitch(WaitCursor);
    // The metafile is the export row without a format name: it is drawn from the view.
    const ExchangeFormat* format = ExchangeListFormat(ExportList, FileSelection.ExportFormat);
    const char* name = ExportFormatName(FileSelection.ExportFormat);
    int ok = !format ? 0 : !format->Name ? ExportMetafile(view) : name ? ExportRun(name) : 0;
    CursorSwitch(previous);
    // The comment of the dialog went into the export; the drawing keeps its own.
    CommentRestore();
    if (ok) {
      lstrcpynA(FileKinds[KindExchange].Name, FileSelection.FileName, sizeof FileKinds[KindExchange].Name);
      lstrcpynA(ExchangeDirectory, FileSelection.Directory, sizeof ExchangeDirectory);
      lstrcpynA(DocumentTitle, FileSelection.FileTitle, sizeof DocumentTitle);
      Caption();
    }
  }
  CursorDefault();
}

void Print(View* view) {
  EndPendingModes(PendingAll);
  ExtentsCompute(PrintParameters.SelectedOnly, 0, 1, &PrintParameters, 0);
  if (DialogRun("PRINTOPTIONS", ShellWindows.Main, PrintOptionsDlgProc, 0) > 0) {
    ShortcutButtonPress(ShortcutPrint, ButtonPressed);
    // The spooler names the job after the browsed template, the drawing or "<unbenannt>".
    const char* title = ToolState.TemplateChooserMode ? BrowsedFileName : DocumentTitle;
    char untitled[StringLimit + 1] = "";
    if (!title[0]) title = StringLoad(UntitledStringId, untitled) ? untitled : "";
    lstrcpynA(PrintDocumentName, title, sizeof PrintDocumentName);
    PrintDrawing(Canvas(), 0, nullptr, 0);
    PrintParameters.SelectedOnly = 0;
    RegionBitsValidTo = 0;
    ShortcutButtonRelease(ShortcutPrint);
  }
  ReleaseCapture();
  (void)view;
  BackgroundRedrawIndex = ObjectBuffer.Count;
  CursorDefault();
}

void PrinterSetupCommand() {
  EndPendingModes(PendingAll);
  InfoMessage(PromptMenuBase + CmdPrinterSetup);
  PrinterSetup(Canvas(), &PrintParameters.Portrait);
  if (ToolState.PreviewSwitch && Canvas()) InvalidateRect(Canvas(), nullptr, FALSE);
  ReleaseCapture();
}

// The library command while the template view is shown: a right click on the shown palette's
// template button (the open button would post this command again).
void TemplateButtonRightClick() {
  HWND button = OwnButtonHandles.Template[PaletteShown ? 1 : 0];
  if (!button) return;
  SendMessageA(button, WM_RBUTTONDOWN, 0, 0);
  SendMessageA(button, WM_RBUTTONUP, 0, 0);
}

void RecentFile(uint16_t id) {
  RecentFiles.PendingEntry = (uint16_t)(id - CmdRecentFileFirst + 1);
  if (ToolState.TemplateChooserMode) {
    RecentFiles.ChosenList = 1;
    PostMessageA(ShellWindows.Main, WM_COMMAND, CmdLibrary, 0);
  } else {
    RecentFiles.ChosenList = 0;
    ButtonRightClickSend(26);
  }
}

void LibraryItemText(int id) {
  HMENU bar = ShellWindows.Main ? GetMenu(ShellWindows.Main) : nullptr;
  char text[StringLimit + 1];
  if (bar && StringLoad(id, text)) ModifyMenuA(bar, CmdLibrary, MF_BYCOMMAND | MF_STRING, CmdLibrary, text);
}

// The user's drawing while a template or library is shown in the canvas.
DocumentRecord TemplateKept;

void TemplateLeave(View* view);

void TemplateShow(View* view) {
  if (ToolState.TemplateChooserMode) TemplateLeave(view);
  char path[2 * FileTextLength];
  snprintf(path, sizeof path, "%s\\%s", Paths.TemplatePath, FileKinds[KindTemplate].Name);
  EndPendingModes(PendingAll);
  if (!DocumentKeep(&TemplateKept)) {
    CursorDefault();
    return;
  }
  GridCopy = GridParameters;
  DrawingClear(view, 4);
  strcpy(CurrentFileKind, "qvz");
  if (!FileSelectionSet(path, nullptr) || !DrawingFileRead(view, 0, 0, 0)) {
    // The template could not be read (the reader said why): the user's drawing comes back.
    GridParameters = GridCopy;
    DocumentPutBack(&TemplateKept);
    DrawingRedraw(1);
    CursorDefault();
    return;
  }
  // While shown, the template is the drawing with its header and comment (a save in the view
  // writes them); leaving the view gives the user's back with the rest of the document.
  FileHeaderCopies[HeaderOfDrawing] = FileHeaderBlock;
  CommentSave();
  NextSlotInit();
  RegionBitsValidTo = 0;
  ParametersApply(&TemplateSelection, 0);
  ZoomToAll(view);
  ToolState.TemplateChooserMode = 1;
  LibraryItemText(TemplateItemStringId);
  DrawingRedraw(1);
  Caption();
  FileMenuEnable(0);
  MenuBarEnable("100100000");
  RecentFilesUpdate(path, 0);
  CursorSwitch(TempleSelCursor);
}

// Leaves the template view: the user's drawing comes back as it was shown, with its changed state.
void TemplateLeave(View* view) {
  if (!ToolState.TemplateChooserMode) return;
  EndPendingModes(PendingAll);
  DrawingClear(view, 4);
  GridParameters = GridCopy;
  DocumentPutBack(&TemplateKept);
  ToolState.TemplateChooserMode = 0;
  LibraryItemText(LibraryItemStringId);
  Caption();
  DrawingRedraw(1);
  CursorSwitch(TempleSetCursor);
  FileMenuEnable(1);
  MenuBarEnable("111111111");
  RecentFilesUpdate(nullptr, -3);
}

void TemplateButtons(bool pressed) {
  for (HWND button : OwnButtonHandles.Template) {
    if (pressed) OwnButtonPress(button, ButtonPressed);
    else OwnButtonRelease(button);
  }
}

void TemplateChooser(View* view) {
  char path[2 * FileTextLength];
  snprintf(path, sizeof path, "%s\\%s", Paths.TemplatePath, FileKinds[KindTemplate].Name);
  FileSelectionSet(path, nullptr);
  TemplateButtons(true);
  TemplateFileChosen = 1;
  const bool chosen = MyOpenLoadFile("tpl") != 0;
  TemplateButtons(false);
  ToolState.TemplatePlaced = 0;
  CursorSwitch(StandardCursor);
  if (!chosen) {
    TemplateFileChosen = 0;
    return;
  }
  lstrcpynA(FileKinds[KindTemplate].Name, FileSelection.FileName, sizeof FileKinds[KindTemplate].Name);
  PathRemember(Paths.TemplatePath, FileSelection.Directory);
  TemplateShow(view);
}

// The drawing a container handed over replaces the drawing; command 227 places it.
void OleDataAdopt() {
  if (OleNativeAdopt(&CanvasView)) PostMessageA(ShellWindows.Main, WM_COMMAND, CmdPlaceNewObjects, 0);
}

// A dropped file: imports by extension, drawings by ".qvz", anything else is ignored.
void DroppedFile(HWND window, LPARAM number, View* view) {
  BufferStatistics();
  DropInsert = ObjectStatistics.Live || number != 0 ? 1 : 0;
  if (ShellWindows.Main) SetActiveWindow(ShellWindows.Main);
  const char* path = FileSelection.FullPath;
  const size_t n = strlen(path);
  if (!n) {
    // The main frame leaves the path empty when it did not fit.
    MsgBoxId(GetFocus(), TitleStringId, MsgOpenFailed);
    return;
  }
  // The first import row whose extensions (those its dialog row lists) end the path.
  const int format = ImportRowForPath(path);
  if (format >= 0) {
    FileSelection.ImportFormat = format;
    OpenFlow(window, "iex", CmdDroppedFile, view);
    return;
  }
  if (n >= 4 && lstrcmpiA(path + n - 4, ".qvz") == 0) OpenFlow(window, "qvz", CmdDroppedFile, view);
}

}  // namespace

void OpenFlow(HWND, const char* kind, uint16_t id, View* view) {
  const bool drop = id == CmdDroppedFile;
  const bool import = lstrcmpA(kind, "iex") == 0, library = lstrcmpA(kind, "lib") == 0;
  EndPendingModes(PendingAll);
  BufferStatistics();
  InfoMessage(PromptMenuBase + id);
  if (drop) {
    char path[FileTextLength];
    lstrcpynA(path, FileSelection.FullPath, sizeof path);
    if (!FileSelectionSet(path, nullptr)) return;
    FileSelection.InsertIntoDrawing = DropInsert;
  } else if (!MyOpenLoadFile(kind)) {
    return;
  }
  const bool insert = FileSelection.InsertIntoDrawing != 0;
  if (!insert && !SaveChangesQuery(Canvas())) return;
  // The document is kept as it stands until the new drawing is in, so that a file that cannot be
  // read leaves the user's drawing exactly as it was: records, selection, name, changed state,
  // view and what the canvas knows of it. Without the memory for that copy nothing is opened.
  DocumentRecord kept;
  if (!DocumentKeep(&kept)) {
    CursorDefault();
    return;
  }
  int first = 1;
  if (!insert) {
    if (drop) {
      DrawingClear(view, 4);
      lstrcpynA(DocumentTitle, FileSelection.FileTitle, sizeof DocumentTitle);
    } else {
      DrawingClear(view, 2);
    }
  } else {
    Activate(nullptr, view, 0, ActivateSaveSelection, 0);
    Activate(nullptr, view, 0, ActivateDeselectAll, 0);
    first = ObjectBuffer.Count + 1;
  }
  HCURSOR previous = CursorSwitch(WaitCursor);
  int ok;
  if (!import) {
    strcpy(CurrentFileKind, "qvz");
    const uint16_t adopt = (!insert && FileSelection.ReadParameterSets) || AppState.Embedded || drop;
    ok = DrawingFileRead(view, ObjectBuffer.Count, TextBuffer.Used, adopt);
  } else {
    // The import reads the file's description as the comment of a drawing it replaces by the
    // kind of the file command running: a drop, which shows no dialog, names it here as the
    // import dialog does, whatever dialog ran last.
    strcpy(CurrentFileKind, "iex");
    const int format = FileSelection.ImportFormat;
    const char* name = ImportFormatName(format);
    ok = name ? ImportRun(name) : 0;
  }
  // Inserting what holds no object (a plot of nothing but unknown commands, an empty drawing)
  // changes nothing: not the selection, not the changed state.
  if (ok && insert && ObjectBuffer.Count < first) ok = 0;
  if (!ok) {
    // The reader has said why; what it left goes and the document comes back as it was kept.
    if (!DocumentPutBack(&kept) && !insert) {
      ObjectBuffer.Count = 0;
      TextBuffer.Used = 0;
      DocumentUntitled();
    }
    if (Canvas()) InvalidateRect(Canvas(), nullptr, TRUE);
    CursorSwitch(previous);
    CursorDefault();
    return;
  }
  // What is inserted brings its objects, not its comment: the drawing keeps its own.
  if (insert) {
    CommentBufferSet(kept.Comment.c_str());
    CommentLineCount = kept.CommentLines;
  }
  DocumentKeepEnd(&kept);
  SnapshotFree(StreamUndo);
  // The folder the dialog (or the recent list) took is where the next dialog of its kind starts,
  // as every caller of the file dialogs keeps it; a drop chose no folder.
  if (!drop && !import) PathRemember(library ? Paths.LibraryPath : Paths.GraphicPath, FileSelection.Directory);
  if (!insert) {
    if (import) {
      lstrcpynA(FileKinds[KindExchange].Name, FileSelection.FileName, sizeof FileKinds[KindExchange].Name);
      lstrcpynA(ExchangeDirectory, FileSelection.Directory, sizeof ExchangeDirectory);
      DrawingFileHeld = 0;
    } else if (!library) {
      DrawingFileRemember();
      DrawingReadOnly = FileSelection.ReadOnly ? 1 : 0;
    } else {
      // A library shown in place of the drawing is no drawing file: Save asks for a name.
      DrawingFileHeld = 0;
    }
    // A drawing file brought its header with its comment; an import brings the file's
    // description and a library its comment, which the save dialog offers from now on.
    if (import || library) DrawingCommentAdopt();
    else CommentSave();
    lstrcpynA(DocumentTitle, FileSelection.FileTitle, sizeof DocumentTitle);
    Caption();
  }
  GroupsRenumber(first);
  if (!insert) {
    Activate(nullptr, view, 0, ActivateDeselectAll, 0);
    ToolState.ConstructionCheckpoint = (uint16_t)(ObjectBuffer.Count + 1);
    ToolState.ConstructionStep = 1;
    NextSlotInit();
    if (ToolState.PreviewSwitch && Canvas()) {
      HDC dc = GetDC(Canvas());
      if (PrintPreviewDraw(Canvas(), dc, view, 0, 0)) InvalidateRect(Canvas(), nullptr, FALSE);
      ReleaseDC(Canvas(), dc);
    }
    if (drop && !IsIconic(ShellWindows.Main)) CentreOnDropPoint(view, 0);
    else ZoomToAll(view);
  } else {
    FDirtySet(1);
    ToolState.Constructing = 0;
    ToolState.RubberDrawn = 0;
    ToolState.ConstructionStep = 1;
    Activate(nullptr, view, (uint16_t)first, ActivateFromIndex, 0);
    ToolState.ConstructionCheckpoint = ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    if (drop && !IsIconic(ShellWindows.Main)) {
      CentreOnDropPoint(view, first);
    } else {
      NextSlotInit();
      ZoomToAll(view);
      ParametersApply(&WorkSelection, 1);
    }
  }
  DrawingRedraw(1);
  CursorSwitch(previous);
  CursorDefault();
  FontTableCompact();
  if (!import && !library && !ToolState.TemplateChooserMode) RecentFilesUpdate(FileSelection.FullPath, 0);
  if (AppState.Embedded) FDirtySet(1);
}

int DrawingSave(HWND window, View* view) {
  EndPendingModes(PendingAll);
  if (AppState.Embedded) return FFileSave(&AppState);
  // A template or library shown in the canvas is not the user's drawing: it is saved only under a
  // name chosen for it, never into the drawing file.
  if (ToolState.TemplateChooserMode) return DrawingSaveAs(window, view);
  if (DrawingReadOnly) {
    MsgBoxId(Canvas(), TitleStringId, MsgReadOnlySave);
    return 0;
  }
  // Only a drawing that came from its remembered file is written back without asking: an unnamed
  // drawing, one titled by an export and a library shown in its place get a name first.
  if (!DocumentTitle[0] || !DrawingFileHeld) return DrawingSaveAs(window, view);
  // A drawing whose folder is gone (deleted since it came from there) goes to the save dialog,
  // which says so and offers the drawings folder.
  if (!DirectoryThere(DrawingDirectory)) return DrawingSaveAs(window, view);
  FileSelection.SelectedOnly = 0;
  char path[2 * FileTextLength];
  snprintf(path, sizeof path, "%s%s", DrawingDirectory, FileKinds[KindDrawing].Name);
  if (!FileSelectionSet(path, nullptr)) return DrawingSaveAs(window, view);
  uint32_t size = 0;
  const int ok = FDrawingWrite(StreamFileKnown, 0, 1, &size);
  if (ok && !OleStartFailed) OLEClientNotify(OleCurrentObject(), OLE_CHANGED);
  return ok;
}

int DrawingSaveAs(HWND, View*) {
  EndPendingModes(PendingAll);
  InfoMessage(PromptMenuBase + CmdSaveAs);
  if (!MyOpenSaveFile("qvz")) return 0;
  const uint16_t only_selected = FileSelection.SelectedOnly;
  ObjBufCompact(CompactForSave);
  FontTableCompact();
  if (!DrawingSaveChosen(only_selected)) return 0;
  // Objects left out of the file are still unsaved: the exit query must go on offering them.
  BufferStatistics();
  if (only_selected && ObjectStatistics.Unselected) FDirtySet(1);
  DrawingReadOnly = 0;
  AppState.DocumentLoaded = 1;
  DrawingFileHeld = 1;
  CommentSave();
  BackgroundRedrawIndex = ObjectBuffer.Count;
  if (!ToolState.TemplateChooserMode) RecentFilesUpdate(FileSelection.FullPath, 0);
  return 1;
}

// The commands that would replace the drawing shown: while a template or library is shown they
// are refused however they come (the File menu greys them, a key or a drop would still send them).
static bool ReplacesTheDrawing(uint16_t id) {
  return id == CmdNew || id == CmdOpen || id == CmdImport || id == CmdPrintFiles || id == CmdDroppedFile;
}

void FileCommand(HWND window, uint16_t id, WPARAM, LPARAM lparam, View* view) {
  if (ToolState.TemplateChooserMode && ReplacesTheDrawing(id)) return;
  // A container's data replace the user's drawing, which comes back from the template view first.
  if (ToolState.TemplateChooserMode && id == CmdOleDataAdopt) TemplateLeave(view);
  switch (id) {
    case CmdNew: DrawingNew(view); break;
    case CmdOpen: OpenFlow(window, "qvz", id, view); break;
    case CmdLibrary:
      if (ToolState.TemplateChooserMode) TemplateButtonRightClick();
      else OpenFlow(window, "lib", id, view);
      break;
    case CmdImport: OpenFlow(window, "iex", id, view); break;
    case CmdSave: DrawingSave(window, view); break;
    case CmdSaveAs: DrawingSaveAs(window, view); break;
    case CmdExport: Export(view); break;
    case CmdPrint: Print(view); break;
    case CmdPrintFiles: PrintFiles(view); break;
    case CmdPrinterSetup: PrinterSetupCommand(); break;
    case CmdSettingsLoad: SettingsLoadCommand(); break;
    case CmdSettingsSave: SettingsSaveCommand(); break;
    case CmdExit:
      // The close ends the drag and the modes still open and asks, as every other way out does.
      PostMessageA(AppState.MainWindow, WM_CLOSE, 0, 0);
      break;
    case CmdDroppedFile: DroppedFile(window, lparam, view); break;
    case CmdTemplateChooser: TemplateChooser(view); break;
    case CmdTemplateLeave: TemplateLeave(view); break;
    case CmdTemplatePicked:
      if (SnapshotSave(StreamLibrary)) TemplateLeave(view);
      break;
    case CmdTemplateDefault: TemplateShow(view); break;
    case CmdOleDataAdopt: OleDataAdopt(); break;
    case CmdDefaultSettingsLoad: DefaultSettingsLoad(); break;
    case CmdPathsRead: PathsRead(); break;
    case CmdDefaultSymbolsLoad: SymbolsStartupLoad(); break;
    default:
      if (id >= CmdRecentFileFirst && id <= CmdRecentFileLast) RecentFile(id);
      break;
  }
}
