// Reading, saving and remembering the drawing file chosen in FileSelection.
#include "files/drawing_file_steps.h"
#include "files/document_record.h"
#include "core/app_state.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_layout.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"

uint16_t DrawingFileHeld = 0;
uint16_t DrawingReadOnly = 0;

void DrawingFileRemember() {
  lstrcpynA(FileKinds[KindDrawing].Name, FileSelection.FileName, sizeof FileKinds[KindDrawing].Name);
  lstrcpynA(DrawingDirectory, FileSelection.Directory, sizeof DrawingDirectory);
  FileHeaderCopies[HeaderOfDrawing] = FileHeaderBlock;
  lstrcpynA(DocumentTitle, FileSelection.FileTitle, sizeof DocumentTitle);
  DrawingFileHeld = 1;
  DocumentCaptionShow();
}

void DrawingCommentAdopt() {
  char text[sizeof FileHeaderBlock.Comment] = "";
  CommentBufferGet(text, sizeof text);
  lstrcpynA(FileHeaderBlock.Comment, text, sizeof FileHeaderBlock.Comment);
  lstrcpynA(FileHeaderCopies[HeaderOfDrawing].Comment, text, sizeof FileHeaderCopies[HeaderOfDrawing].Comment);
  CommentSave();
}

int DrawingSaveChosen(int only_selected) {
  uint32_t size = 0;
  if (!FDrawingWrite(StreamFileChosen, (uint16_t)only_selected, 1, &size)) return 0;
  DrawingFileRemember();
  return 1;
}

void OpenFailedShow(const char* name) {
  char lead[StringLimit + 1];
  if (!StringLoad(MsgOpenFailed, lead)) lead[0] = 0;
  char text[StringLimit + 1 + FileTextLength];
  snprintf(text, sizeof text, "%s%.*s", lead, FileTextLength - 1, name);
  MsgBoxText(GetFocus(), TitleStringId, text);
}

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
  if (got < sizeof magic || !DrawingMagicVersion(magic)) {
    MsgBoxId(ShellWindows.Canvas, TitleStringId, MsgGraphicObjectDamaged);
    return 0;
  }
  // The reader takes the comment by the current kind: a drawing's, whatever dialog ran last.
  lstrcpynA(CurrentFileKind, "qvz", sizeof CurrentFileKind);
  return FDrawingRead(HFILE_ERROR, base, text_base, view, StreamFileChosen, adopt);
}
