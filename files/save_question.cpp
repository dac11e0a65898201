// The question before a changed drawing is replaced.
#include "files/save_question.h"
#include "files/document_record.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/string_ids.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "files/save_dialog.h"
#include "model/statistics.h"
#include <cstdio>
#include <cstring>

// Decides whether the current drawing may be replaced. An unchanged drawing, or one without live
// objects, passes at once with 1; otherwise the answer to a message box decides. Yes runs the save
// dialog, which fills FileSelection with its own outcome, so the path fields are set aside before
// the box and put back afterwards.
int SaveChangesQuery(HWND owner) {
  BufferStatistics();
  if (!DrawingChangedFlag || !ObjectStatistics.Live) return 1;
  char full[FileTextLength], directory[FileTextLength], file[FileTextLength], extension[FileTextLength],
      title[FileTextLength];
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
    if (!StringLoad(UntitledStringId, untitled)) untitled[0] = 0;
    snprintf(text, sizeof text, "%s%s", lead, untitled);
  }
  int result = 0;
  switch (BoxRun(owner, text, caption, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES: {
      FileSelection.FileName[0] = 0;
      uint32_t size = 0;
      // A cancelled dialog ends the condition before anything is written, and a failed write gives
      // 0 as well, so the caller is told to stop in both cases.
      result = MyOpenSaveFile("qvz") && FDrawingWrite(StreamFileChosen, 0, 1, &size) ? 1 : 0;
      break;
    }
    case IDNO:
      result = 1;
      break;
    default:
      result = 0;
      break;
  }
  // Reached after every answer: a caller that had B.qvz selected finds it selected again, even
  // when the save went to A.qvz.
  memcpy(FileSelection.FullPath, full, sizeof full);
  memcpy(FileSelection.Directory, directory, sizeof directory);
  memcpy(FileSelection.FileName, file, sizeof file);
  memcpy(FileSelection.Extension, extension, sizeof extension);
  memcpy(FileSelection.FileTitle, title, sizeof title);
  return result;
}
