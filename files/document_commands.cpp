// Opening a named drawing without a dialog, the question before a changed drawing is replaced,
// and the exit query.
#include "files/document_commands.h"
#include "core/app_state.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_layout.h"
#include "files/drawing_stream.h"
#include "files/file_names.h"
#include "files/save_dialog.h"
#include "files/paths.h"
#include "files/settings_groups.h"
#include "files/snapshots.h"
#include "files/symbol_file.h"
#include "model/buffer_maintenance.h"
#include "model/deletion.h"
#include "model/groups.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/record_init.h"
#include "model/selection.h"
#include "model/statistics.h"
#include "render/view.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

// Moves drawings in and out of the one live document, whose state is spread over globals: buffers,
// view, header, comment, title and flags. FileSelectionSet splits a name into FileSelection,
// StartDatei empties the buffers and has DrawingFileRead fill them from that selection, and
// DrawingFileRemember then makes it the document's own name. DocumentKeep and DocumentPutBack
// carry the state through a record and back. SaveChangesQuery and QueryAllDlgProc deal with
// unsaved work, and the canvas is reached through DocumentLinks.
char DocumentTitle[260] = "";
char DrawingDirectory[260] = "";
uint16_t DrawingFileHeld = 0;
uint16_t DrawingReadOnly = 0;

namespace {

// The functions from here to NoCanvasPutBack are the initial entries of DocumentLinks, so calls
// through it need no null test.
void NoModes(uint32_t) {}
void NoCaption() {}
void ViewExtents(float rect[4]) {
  ViewServiceLinks.ExtentsCompute();
  for (int i = 0; i < 4; ++i) rect[i] = ViewServiceLinks.Extents[i];
}
void Nothing() {}
// Both outputs are filled, so a kept record holds defined values even without a canvas.
void NoCanvasKeep(uint16_t* start_atom, float extents[6]) {
  *start_atom = 0;
  for (int i = 0; i < 6; ++i) extents[i] = 0;
}
void NoCanvasPutBack(uint16_t, const float[6]) {}

enum { UntitledId = 1006, QueryAllCaptionId = 1030,
       PendingAllModes = 0x33F, CompactLooseAndEmpty = 5 };

// StartDatei may pass a name that was refused for its length, so the precision cuts it to
// FileTextLength - 1 characters and the text always fits. Without the lead string the name is
// still shown.
void OpenFailedShow(const char* name) {
  char lead[StringLimit + 1];
  if (!StringLoad(MsgOpenFailed, lead)) lead[0] = 0;
  char text[StringLimit + 1 + FileTextLength];
  snprintf(text, sizeof text, "%s%.*s", lead, FileTextLength - 1, name);
  MsgBoxText(GetFocus(), TitleStringId, text);
}

// Centred over the canvas (the main window when there is none), kept on the screen.
void CentreOverCanvas(HWND dialog) {
  HWND over = ShellWindows.Canvas ? ShellWindows.Canvas : ShellWindows.Main;
  RECT r, o;
  GetWindowRect(dialog, &r);
  if (!over || !GetWindowRect(over, &o)) SystemParametersInfoA(SPI_GETWORKAREA, 0, &o, 0);
  int w = r.right - r.left, h = r.bottom - r.top;
  int x = (o.left + o.right - w) / 2, y = (o.top + o.bottom - h) / 2;
  // A dialog 400 wide over a canvas from 100 to 900 gets x = (100 + 900 - 400) / 2 = 300. The
  // lower bound is applied last, so a dialog larger than the screen starts at 0 and keeps its
  // upper left corner visible.
  x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - w));
  y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - h));
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// All five groups share one button, because QuerySaveSettings writes them with a single mask.
bool AnyParameterChanged() {
  return DrawingParamsChanged || PrintParamsChanged || SystemParamsChanged || GridParamsChanged ||
         ImportExportParamsChanged;
}

// Runs when the dialog opens and again after each save button, so a button disappears once its
// change flag is cleared and stays when the save was cancelled.
void QueryButtonsUpdate(HWND dialog) {
  auto show = [&](int id, bool on) { ShowWindow(GetDlgItem(dialog, id), on ? SW_SHOW : SW_HIDE); };
  show(QueryDrawingButton, DrawingChangedFlag != 0);
  show(QuerySettingsButton, AnyParameterChanged());
  show(QuerySymbolsButton, SymbolsChangedFlag != 0);
  // A button that went away takes the focus with it: the default button gets it.
  HWND focus = GetFocus();
  if (!focus || (GetParent(focus) == dialog && !IsWindowVisible(focus))) SetFocus(GetDlgItem(dialog, IDOK));
}

void QuerySaveDrawing() {
  // The statistics are counted first because the next line reads Live from them; a changed drawing
  // without live objects is not offered for saving.
  BufferStatistics();
  if (!DrawingChangedFlag || !ObjectStatistics.Live) return;
  FileSelection.FileName[0] = 0;
  if (!MyOpenSaveFile("qvz")) return;
  // Compacting waits until the dialog is accepted, so a cancelled save leaves the object buffer as
  // it was.
  ObjBufCompact(CompactLooseAndEmpty);
  uint32_t size = 0;
  if (!FDrawingWrite(StreamFileChosen, 0, 1, &size)) return;
  DrawingFileRemember();
  BackgroundRedrawIndex = ObjectBuffer.Count;
}

void QuerySaveSettings() {
  if (!MyOpenSaveFile("ini")) return;
  SettingsSave(ParameterGroupMask);
  CommentRestore();   // the settings file took the dialog's comment, the drawing keeps its own
}

void QuerySaveSymbols(HWND dialog) {
  if (!SymbolsChangedFlag) return;
  // Symbols that already have a file name go to SymbolPath without a dialog; only nameless ones
  // ask.
  if (FileKinds[KindSymbols].Name[0]) {
    char path[2 * FileTextLength];
    snprintf(path, sizeof path, "%s\\%s", Paths.SymbolPath, FileKinds[KindSymbols].Name);
    if (!FileSelectionSet(path, nullptr)) return;
  } else if (!MyOpenSaveFile("sym")) {
    return;
  }
  SymbolFileSave(dialog);
}

}  // namespace

DocumentHooks DocumentLinks = {NoModes, NoCaption, ViewExtents, Nothing, Nothing, NoCanvasKeep, NoCanvasPutBack};

// Kept stays 0 until every field is filled, so DocumentPutBack refuses a record whose buffer copy
// failed. A successful keep must end in DocumentPutBack or DocumentKeepEnd, since these free the
// drawing copy.
int DocumentKeep(DocumentRecord* kept) {
  kept->Kept = 0;
  if (!DrawingCopyTake(&kept->Drawing)) return 0;
  lstrcpynA(kept->Title, DocumentTitle, sizeof kept->Title);
  lstrcpynA(kept->FileName, FileKinds[KindDrawing].Name, sizeof kept->FileName);
  lstrcpynA(kept->Directory, DrawingDirectory, sizeof kept->Directory);
  lstrcpynA(kept->ContainerName, AppState.DocumentName, sizeof kept->ContainerName);
  kept->Held = DrawingFileHeld;
  kept->ReadOnly = DrawingReadOnly;
  kept->Changed = DrawingChangedFlag;
  kept->Dirty = AppState.Dirty;
  kept->Version = DrawingVersion;
  kept->CommentLines = CommentLineCount;
  kept->Header = FileHeaderBlock;
  kept->HeaderOfDrawingCopy = FileHeaderCopies[HeaderOfDrawing];
  // The memory block can be larger than its text, so the string is sized for the block plus a
  // terminator and then cut at the first zero. A 64-byte block with a 10-character comment gives
  // 65 bytes, then length 10.
  kept->Comment.assign(CommentBuffer.Handle ? GlobalSize(CommentBuffer.Handle) + 1 : 1, '\0');
  CommentBufferGet(&kept->Comment[0], kept->Comment.size());
  kept->Comment.resize(strlen(kept->Comment.c_str()));
  kept->CanvasView = CanvasView;
  kept->RegionsValidTo = RegionBitsValidTo;
  kept->BackgroundRedraw = BackgroundRedrawIndex;
  kept->ConstructionIndex = ToolState.ConstructionIndex;
  kept->ConstructionCheckpoint = ToolState.ConstructionCheckpoint;
  kept->ConstructionStep = ToolState.ConstructionStep;
  kept->AtomDepth = ToolState.CurrentAtomDepth;
  DocumentLinks.CanvasStateKeep(&kept->CanvasStartAtom, kept->CanvasExtents);
  kept->Kept = 1;
  return 1;
}

// The remaining state is restored even when the buffers could not be, and the result reports the
// buffers alone. The record is used up by the call: a second one returns 0 and changes nothing.
int DocumentPutBack(DocumentRecord* kept) {
  if (!kept->Kept) return 0;
  const int drawing = DrawingCopyPutBack(&kept->Drawing);
  DrawingCopyFree(&kept->Drawing);
  lstrcpynA(DocumentTitle, kept->Title, sizeof DocumentTitle);
  lstrcpynA(FileKinds[KindDrawing].Name, kept->FileName, sizeof FileKinds[KindDrawing].Name);
  lstrcpynA(DrawingDirectory, kept->Directory, sizeof DrawingDirectory);
  lstrcpynA(AppState.DocumentName, kept->ContainerName, sizeof AppState.DocumentName);
  // A drawing that could not come back must not be written over the file it came from unasked.
  DrawingFileHeld = drawing ? kept->Held : 0;
  DrawingReadOnly = kept->ReadOnly;
  DrawingChangedFlag = kept->Changed;
  AppState.Dirty = kept->Dirty;
  DrawingVersion = kept->Version;
  CommentLineCount = kept->CommentLines;
  FileHeaderBlock = kept->Header;
  FileHeaderCopies[HeaderOfDrawing] = kept->HeaderOfDrawingCopy;
  CommentBufferSet(kept->Comment.c_str());
  // Saved after the buffer is set, so that a later CommentRestore gives back this drawing's
  // comment and not that of the document shown in between.
  CommentSave();
  CanvasView = kept->CanvasView;
  RegionBitsValidTo = kept->RegionsValidTo;
  BackgroundRedrawIndex = kept->BackgroundRedraw;
  ToolState.ConstructionIndex = kept->ConstructionIndex;
  ToolState.ConstructionCheckpoint = kept->ConstructionCheckpoint;
  ToolState.ConstructionStep = kept->ConstructionStep;
  ToolState.CurrentAtomDepth = kept->AtomDepth;
  // These two flags are not in the record. They are cleared so that a half-drawn object of the
  // other document is not continued here, nor its XOR image erased where none was drawn.
  ToolState.Constructing = 0;
  ToolState.RubberDrawn = 0;
  DocumentLinks.CanvasStatePutBack(kept->CanvasStartAtom, kept->CanvasExtents);
  DocumentLinks.CaptionShow();
  kept->Comment.clear();
  kept->Kept = 0;
  return drawing;
}

// For the case that the new document stays: the copy is dropped and the live state is not touched.
void DocumentKeepEnd(DocumentRecord* kept) {
  DrawingCopyFree(&kept->Drawing);
  kept->Comment.clear();
  kept->Kept = 0;
}

// Call it only after a successful read or write and while FileSelection still names that file. The
// caption comes last because it is to show the new title.
void DrawingFileRemember() {
  lstrcpynA(FileKinds[KindDrawing].Name, FileSelection.FileName, sizeof FileKinds[KindDrawing].Name);
  lstrcpynA(DrawingDirectory, FileSelection.Directory, sizeof DrawingDirectory);
  FileHeaderCopies[HeaderOfDrawing] = FileHeaderBlock;
  lstrcpynA(DocumentTitle, FileSelection.FileTitle, sizeof DocumentTitle);
  DrawingFileHeld = 1;
  DocumentLinks.CaptionShow();
}

int DrawingSaveChosen(int only_selected) {
  uint32_t size = 0;
  // A failed write returns before the name is taken over, so the document keeps its former title
  // and directory.
  if (!FDrawingWrite(StreamFileChosen, (uint16_t)only_selected, 1, &size)) return 0;
  DrawingFileRemember();
  return 1;
}

// FileSelection must be filled beforehand. The first five bytes are checked through a separate
// handle, which is closed before FDrawingRead gets HFILE_ERROR in place of an open file and reads
// the chosen one itself.
int DrawingFileRead(View* view, uint16_t base, uint16_t text_base, uint16_t adopt) {
  uint8_t magic[5] = {};
  HANDLE file = CreateFileA(FileSelection.FullPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  // A file that cannot be opened (not there, a folder, held by another program) is told once by
  // its name; only one that opens and is no drawing is called damaged.
  if (file == INVALID_HANDLE_VALUE) {
    OpenFailedShow(FileSelection.FileName);
    return 0;
  }
  DWORD got = 0;
  ReadFile(file, magic, sizeof magic, &got, nullptr);
  CloseHandle(file);
  // A file shorter than the five bytes is treated like one with an unknown beginning.
  if (got < sizeof magic || !DrawingMagicVersion(magic)) {
    MsgBoxId(ShellWindows.Canvas, TitleStringId, MsgGraphicObjectDamaged);
    return 0;
  }
  // The reader takes the comment by the current kind: a drawing's, whatever dialog ran last.
  lstrcpynA(CurrentFileKind, "qvz", sizeof CurrentFileKind);
  return FDrawingRead(HFILE_ERROR, base, text_base, view, StreamFileChosen, adopt);
}

// The current drawing is emptied before the new name is even checked, so a caller who may want it
// back has to ask or call DocumentKeep first. A null or empty name returns 0 with nothing touched;
// every later failure leaves an empty drawing without a name.
int StartDatei(const char* name, int zoom) {
  if (!name || !*name) return 0;
  // A caller may already hold the lock; remembering that keeps this function from releasing it too
  // early.
  const bool was_locked = BuffersLocked != 0;
  BuffersLock();
  // Modes are ended and groups updated while the old objects are still counted; only then are the
  // counts set to zero.
  DocumentLinks.PendingModesEnd(PendingAllModes);
  GroupsUpdate(1);
  ObjectBuffer.Count = 0;
  ToolState.ConstructionCheckpoint = 0;
  TextBuffer.Used = 0;
  ToolState.ConstructionIndex = 1;
  DeletionCounterReset();
  RegionBitsValidTo = 0;
  BackgroundRedrawIndex = 0;
  FDirtySet(0);
  // Every return after the lock has to pass through here, or the buffers would stay locked.
  auto done = [&](int result) {
    if (!result) {
      // What could not be opened leaves an empty drawing without a name.
      DocumentTitle[0] = 0;
      DrawingFileHeld = 0;
      DocumentLinks.CaptionShow();
    }
    if (!was_locked) BuffersUnlock();
    return result;
  };
  // A name that does not fit the file records is refused whole, never cut to another file's name.
  if (!FileSelectionSet(name, DrawingDirectory[0] ? DrawingDirectory : Paths.GraphicPath)) {
    OpenFailedShow(name);
    return done(0);
  }
  HFILE test = FileOpenInDir(FileSelection.Directory, FileSelection.FileName, OF_READ | OF_SHARE_DENY_WRITE);
  // OpenFile keeps only 127 characters of a path; a drawing deeper than that opens by its name.
  if (test == HFILE_ERROR && strlen(FileSelection.FullPath) >= OFS_MAXPATHNAME)
    test = _lopen(FileSelection.FullPath, OF_READ | OF_SHARE_DENY_WRITE);
  // The attributes are asked for as well, so that a folder is refused by its name; a handle that
  // did open is closed first.
  DWORD attributes = GetFileAttributesA(FileSelection.FullPath);
  if (test == HFILE_ERROR || attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    if (test != HFILE_ERROR) _lclose(test);
    OpenFailedShow(FileSelection.FileName);
    return done(0);
  }
  _lclose(test);
  if (!DrawingFileRead(&CanvasView, 0, 0, 1)) {
    // A read that failed part of the way may have left objects or text behind, so both counts are
    // zeroed again.
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    return done(0);
  }
  DrawingFileRemember();
  CommentSave();   // the drawing's comment, as the dialogs give it back
  Activate(nullptr, nullptr, 0, ActivateDeselectAll, 0);
  // New objects are built in the record behind the last one: after a drawing of 40 objects both
  // indices are 41.
  ToolState.ConstructionCheckpoint = ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  ToolState.ConstructionStep = 1;
  ObjectParamsSet((uint16_t)(ObjectBuffer.Count + 1), 2);
  float extents[4];
  DocumentLinks.ExtentsOfAll(extents);
  if (zoom && ViewZoomToRect(extents, &CanvasView, 0) && ShellWindows.Canvas)
    InvalidateRect(ShellWindows.Canvas, nullptr, TRUE);
  done(1);
  GroupsRenumber(0);
  return 1;
}

// Everything is built and measured in local buffers first, so a refusal leaves FileSelection
// unchanged. The name "ring" with the default directory "D:\work" becomes FullPath
// "D:\work\ring.qvz", FileTitle "ring" and Extension "qvz".
int FileSelectionSet(const char* path, const char* default_directory) {
  char directory[MAX_PATH], name[MAX_PATH];
  if (!path || strlen(path) >= FileTextLength) return 0;
  PathSplit(path, directory, name);
  if (!name[0]) return 0;
  if (!directory[0] && default_directory) {
    lstrcpynA(directory, default_directory, sizeof directory);
    size_t n = strlen(directory);
    // The parts are later joined without a separator, so one is added here, except after a
    // backslash or a bare drive such as "C:".
    if (n && directory[n - 1] != '\\' && directory[n - 1] != ':' && n + 1 < sizeof directory) strcat(directory, "\\");
  }
  // Only the name is searched, so a dot in a folder's name does not stop the extension from being
  // added.
  if (!strchr(name, '.')) {
    if (strlen(name) + 4 >= FileTextLength) return 0;
    strcat(name, ".qvz");
  }
  if (strlen(directory) + strlen(name) >= FileTextLength) return 0;
  strcpy(FileSelection.Directory, directory);
  strcpy(FileSelection.FileName, name);
  snprintf(FileSelection.FullPath, sizeof FileSelection.FullPath, "%s%s", directory, name);
  strcpy(FileSelection.FileTitle, name);
  char* dot = strrchr(FileSelection.FileTitle, '.');
  FileSelection.Extension[0] = 0;
  // The last dot counts: "ring.v2.qvz" gives the title "ring.v2". A name that merely starts with a
  // dot keeps it and has no extension.
  if (dot && dot != FileSelection.FileTitle) {
    lstrcpynA(FileSelection.Extension, dot + 1, sizeof FileSelection.Extension);
    *dot = 0;
  }
  return 1;
}

// Returns 1 when the caller may replace the drawing and 0 when it must stay. An unchanged drawing,
// or one without live objects, gives 1 without a question.
int SaveChangesQuery(HWND owner) {
  BufferStatistics();
  if (!DrawingChangedFlag || !ObjectStatistics.Live) return 1;
  char full[FileTextLength], directory[FileTextLength], file[FileTextLength], extension[FileTextLength],
      title[FileTextLength];
  // The save dialog works on the same FileSelection, so the five texts are set aside and put back
  // on every answer; a file already chosen for opening survives the question.
  memcpy(full, FileSelection.FullPath, sizeof full);
  memcpy(directory, FileSelection.Directory, sizeof directory);
  memcpy(file, FileSelection.FileName, sizeof file);
  memcpy(extension, FileSelection.Extension, sizeof extension);
  memcpy(title, FileSelection.FileTitle, sizeof title);
  char lead[StringLimit + 1], caption[StringLimit + 1], text[StringLimit + 1 + sizeof DocumentTitle + 8];
  if (!StringLoad(MsgSaveChanged, lead)) lead[0] = 0;
  StringLoad(TitleStringId, caption);
  if (DocumentTitle[0]) {
    snprintf(text, sizeof text, "%s%s.qvz", lead, DocumentTitle);
  } else {
    char untitled[StringLimit + 1];
    if (!StringLoad(UntitledId, untitled)) untitled[0] = 0;
    snprintf(text, sizeof text, "%s%s", lead, untitled);
  }
  int result = 0;
  switch (BoxRun(owner, text, caption, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES: {
      FileSelection.FileName[0] = 0;
      uint32_t size = 0;
      // A cancelled dialog or a failed write gives 0, so the changes are not dropped after a Yes
      // that saved nothing.
      result = MyOpenSaveFile("qvz") && FDrawingWrite(StreamFileChosen, 0, 1, &size) ? 1 : 0;
      break;
    }
    case IDNO:
      result = 1;
      break;
    // Cancel and any unexpected answer keep the drawing.
    default:
      result = 0;
      break;
  }
  memcpy(FileSelection.FullPath, full, sizeof full);
  memcpy(FileSelection.Directory, directory, sizeof directory);
  memcpy(FileSelection.FileName, file, sizeof file);
  memcpy(FileSelection.Extension, extension, sizeof extension);
  memcpy(FileSelection.FileTitle, title, sizeof title);
  return result;
}

// The three save buttons leave the dialog open and fall through to the button update. OK closes
// with 1 and saves nothing itself; Cancel closes with 0 but does not undo saves already made.
INT_PTR CALLBACK QueryAllDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CentreOverCanvas(dialog);
      HelpContextSet(QueryAllCaptionId);
      WindowTextFromId(dialog, QueryAllCaptionId);
      QueryButtonsUpdate(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case QueryDrawingButton: QuerySaveDrawing(); break;
        case QuerySettingsButton: QuerySaveSettings(); break;
        case QuerySymbolsButton: QuerySaveSymbols(dialog); break;
        case IDOK: EndDialog(dialog, 1); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
      QueryButtonsUpdate(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}
