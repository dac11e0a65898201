// Opening a named drawing without a dialog.
#include "files/named_open.h"
#include "files/document_record.h"
#include "files/drawing_file_steps.h"
#include "files/selection_from_path.h"
#include "core/app_state.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/tool_state.h"
#include "core/pending_modes.h"
#include "files/document_state.h"
#include "files/snapshots.h"
#include "files/file_names.h"
#include "files/paths.h"
#include "model/deletion.h"
#include "model/groups.h"
#include "model/object_buffer.h"
#include "model/record_init.h"
#include "model/selection.h"
#include "render/view.h"
#include <cstdio>
#include <cstring>

int StartDatei(const char* name, int zoom) {
  if (!name || !*name) return 0;
  const bool was_locked = BuffersLocked != 0;
  BuffersLock();
  DocumentPendingModesEnd(PendingAll);
  GroupsUpdate(1);
  ObjectBuffer.Count = 0;
  ToolState.ConstructionCheckpoint = 0;
  TextBuffer.Used = 0;
  ToolState.ConstructionIndex = 1;
  DeletionCounterReset();
  RegionBitsValidTo = 0;
  BackgroundRedrawIndex = 0;
  FDirtySet(0);
  auto done = [&](int result) {
    if (!result) {
      // What could not be opened leaves an empty drawing without a name.
      DocumentTitle[0] = 0;
      DrawingFileHeld = 0;
      DocumentCaptionShow();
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
  DWORD attributes = GetFileAttributesA(FileSelection.FullPath);
  if (test == HFILE_ERROR || attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    if (test != HFILE_ERROR) _lclose(test);
    OpenFailedShow(FileSelection.FileName);
    return done(0);
  }
  _lclose(test);
  if (!DrawingFileRead(&CanvasView, 0, 0, 1)) {
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    return done(0);
  }
  DrawingFileRemember();
  CommentSave();   // the drawing's comment, as the dialogs give it back
  Activate(nullptr, nullptr, 0, ActivateDeselectAll, 0);
  ToolState.ConstructionCheckpoint = ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  ToolState.ConstructionStep = 1;
  ObjectParamsSet((uint16_t)(ObjectBuffer.Count + 1), 2);
  float extents[4];
  DocumentExtentsOfAll(extents);
  if (zoom && ViewZoomToRect(extents, &CanvasView, ZoomChosen) && ShellWindows.Canvas)
    InvalidateRect(ShellWindows.Canvas, nullptr, TRUE);
  done(1);
  GroupsRenumber(0);
  return 1;
}
