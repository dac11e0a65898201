// The file code's services behind the hooks of the drawing model.
#include "files/files_links.h"
#include "core/app_state.h"
#include "core/tool_state.h"
#include "files/document_record.h"
#include "files/drawing_file_steps.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "files/print/print_job.h"
#include "files/progress.h"
#include "files/snapshots.h"
#include "model/model_ops_links.h"
#include "model/object_buffer.h"
#include "render/output_passes.h"
#include "render/render_links.h"

// Puts the file code's functions into the hook tables through which the model and output layers
// call them. The small wrappers adapt the signatures: the drawing writer and reader narrow their
// int arguments to 16 bits, the reader passes HFILE_ERROR in place of a file, and the undo pair is
// bound to StreamUndo. FilesLinksInstall has to run before those hooks are expected to reach this
// code.
static int LinkDrawingWrite(int target, int selected_only, int write, uint32_t* size) {
  return FDrawingWrite(target, (uint16_t)selected_only, (uint16_t)write, size);
}

static int LinkDrawingRead(int base_index, int text_base, View* view, int source) {
  return FDrawingRead(HFILE_ERROR, (uint16_t)base_index, (uint16_t)text_base, view, source, 0);
}

void DocumentUntitled() {
  AppState.DocumentName[0] = 0;
  DocumentTitle[0] = 0;
  DrawingFileHeld = 0;
  DrawingReadOnly = 0;
  // Comes after the name, title and read-only state are cleared, so that the caption does not show
  // the old document.
  DocumentCaptionShow();
  CommentBufferSet("");
  DrawingCommentAdopt();
  ToolState.CurrentAtomDepth = 0;
}

static bool LinkUndoHeld() { return SnapshotHasData(StreamUndo); }
static void LinkUndoFree() { SnapshotFree(StreamUndo); }

void FilesLinksInstall() {
  RenderLinksInstall();
  ModelDocumentLinks.DirtySet = FDirtySet;
  ModelFeedbackLinks.ProgressStep = ProgressStep;
  OutputPassLinks.ProgressStep = ProgressStep;
  OutputPassLinks.PrintProgress = PrintProgressStep;
  ModelDocumentLinks.DrawingWrite = LinkDrawingWrite;
  ModelDocumentLinks.DrawingRead = LinkDrawingRead;
  ModelDocumentLinks.DocumentUntitled = DocumentUntitled;
  UndoSlotLinks.Held = LinkUndoHeld;
  UndoSlotLinks.Free = LinkUndoFree;
}
