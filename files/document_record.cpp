// The current document's title and remembered directory, the document hooks' defaults, and
// keeping the whole document and putting it back.
#include "files/document_record.h"
#include "core/app_state.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/snapshots.h"
#include "files/drawing_file_steps.h"
#include "files/drawing_file.h"
#include "render/view.h"
#include <cstring>

// Keeps the current document, which lives scattered over globals of several modules, in one record
// and puts it back. DocumentKeep gathers the drawing, names, flags, header, comment, view and tool
// state; DocumentPutBack writes the same set to the same globals, so a field added to one needs
// its counterpart in the other. A flow calls DocumentKeep before it swaps the drawing, then either
// DocumentPutBack or DocumentKeepEnd, and the record's Kept flag tells whether there is something
// to put back. The small functions before them pass requests on through DocumentLinks and tolerate
// a hook that is not filled.
char DocumentTitle[260] = "";
char DrawingDirectory[260] = "";

DocumentHooks DocumentLinks = {};

void DocumentPendingModesEnd(uint32_t mask) {
  if (DocumentLinks.PendingModesEnd) DocumentLinks.PendingModesEnd(mask);
}
void DocumentCaptionShow() {
  if (DocumentLinks.CaptionShow) DocumentLinks.CaptionShow();
}
// The compute hook runs first because it refreshes the array that is then read; without an array
// the rectangle is all zeros.
void DocumentExtentsOfAll(float rect[4]) {
  if (ViewServiceLinks.ExtentsCompute) ViewServiceLinks.ExtentsCompute();
  for (int i = 0; i < 4; ++i) rect[i] = ViewServiceLinks.Extents ? ViewServiceLinks.Extents[i] : 0.0f;
}
void DocumentScreenSettingsApply() {
  if (DocumentLinks.ScreenSettingsApply) DocumentLinks.ScreenSettingsApply();
}
void DocumentGridSettingsApply() {
  if (DocumentLinks.GridSettingsApply) DocumentLinks.GridSettingsApply();
}
void DocumentCanvasStateKeep(uint16_t* start_atom, float extents[6]) {
  if (DocumentLinks.CanvasStateKeep) {
    DocumentLinks.CanvasStateKeep(start_atom, extents);
    return;
  }
  *start_atom = 0;
  for (int i = 0; i < 6; ++i) extents[i] = 0;
}
void DocumentCanvasStatePutBack(uint16_t start_atom, const float extents[6]) {
  if (DocumentLinks.CanvasStatePutBack) DocumentLinks.CanvasStatePutBack(start_atom, extents);
}

int DocumentKeep(DocumentRecord* kept) {
  // Cleared before the copy is tried: after a failure DocumentPutBack refuses the record, even one
  // used before.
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
  // CommentBufferSet asks for length + 2 bytes, so for "abc" the block has at least 5 and this
  // string at least 6, enough for the text and its NUL. Without a block one byte remains, for the
  // empty text.
  kept->Comment.assign(CommentBuffer.Handle ? GlobalSize(CommentBuffer.Handle) + 1 : 1, '\0');
  CommentBufferGet(&kept->Comment[0], kept->Comment.size());
  // Cuts the string back to the text itself, 3 characters for "abc"; its size would otherwise
  // count the padding NULs.
  kept->Comment.resize(strlen(kept->Comment.c_str()));
  kept->CanvasView = CanvasView;
  kept->RegionsValidTo = RegionBitsValidTo;
  kept->BackgroundRedraw = BackgroundRedrawIndex;
  kept->ConstructionIndex = ToolState.ConstructionIndex;
  kept->ConstructionCheckpoint = ToolState.ConstructionCheckpoint;
  kept->ConstructionStep = ToolState.ConstructionStep;
  kept->AtomDepth = ToolState.CurrentAtomDepth;
  DocumentCanvasStateKeep(&kept->CanvasStartAtom, kept->CanvasExtents);
  kept->Kept = 1;
  return 1;
}

int DocumentPutBack(DocumentRecord* kept) {
  // Nothing is touched for a record that holds no document, so a second call returns 0 and changes
  // nothing.
  if (!kept->Kept) return 0;
  // A failure here does not end the function: the remaining state is restored as well and the
  // result is returned at the end. The copy is freed either way, so it cannot be tried again.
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
  // The working text comes first, since CommentSave keeps what the comment buffer holds at that
  // moment.
  CommentBufferSet(kept->Comment.c_str());
  CommentSave();
  CanvasView = kept->CanvasView;
  RegionBitsValidTo = kept->RegionsValidTo;
  BackgroundRedrawIndex = kept->BackgroundRedraw;
  ToolState.ConstructionIndex = kept->ConstructionIndex;
  ToolState.ConstructionCheckpoint = kept->ConstructionCheckpoint;
  ToolState.ConstructionStep = kept->ConstructionStep;
  ToolState.CurrentAtomDepth = kept->AtomDepth;
  // These two are not in the record: they are reset, not restored, so no half-finished
  // construction carries over from the replaced drawing.
  ToolState.Constructing = 0;
  ToolState.RubberDrawn = 0;
  DocumentCanvasStatePutBack(kept->CanvasStartAtom, kept->CanvasExtents);
  // Runs after DocumentTitle is restored, because the caption is built from it.
  DocumentCaptionShow();
  kept->Comment.clear();
  kept->Kept = 0;
  return drawing;
}

// Leaves the globals alone, so the document now loaded stays current; a later DocumentPutBack on
// this record returns 0.
void DocumentKeepEnd(DocumentRecord* kept) {
  DrawingCopyFree(&kept->Drawing);
  kept->Comment.clear();
  kept->Kept = 0;
}

