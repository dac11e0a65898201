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

uint16_t DrawingFileHeld = 0;
uint16_t DrawingReadOnly = 0;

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
  if (!FDrawingWrite(StreamFileChosen, (uint16_t)only_selected, 1, &size)) return 0;
  DrawingFileRemember();
  return 1;
}

int DrawingFileRead(View* view, uint16_t base, uint16_t text_base, uint16_t adopt) {
  uint8_t magic[5] = {};
  HANDLE file = CreateFileA(FileSelection.FullPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD got = 0;
  if (file != INVALID_HANDLE_VALUE) {
    ReadFile(file, magic, sizeof magic, &got, nullptr);
    CloseHandle(file);
  }
  if (got < sizeof magic || !DrawingMagicVersion(magic)) {
    MsgBoxId(ShellWindows.Canvas, TitleStringId, MsgGraphicObjectDamaged);
    return 0;
  }
  return FDrawingRead(HFILE_ERROR, base, text_base, view, StreamFileChosen, adopt);
}
