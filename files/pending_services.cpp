// Temporary stand-ins for neighbour services the drawing file needs before their owners provide
// them: the renderer's font table, the model's saved comment, the shell's count pane and signal,
// and the reader of drawings older than version 5. Each goes when its owner's definition is in.
#include "files/drawing_input.h"
#include "files/document_state.h"
#include "files/pending_services.h"
#include "model/memory.h"
#include "model/parameter_sets.h"
#include "shell/seams.h"
#include <cstring>

HGLOBAL FontFaces[FontTableLimit + 1];
int32_t FontCount = 0;

int FontTableFindOrAdd(const FontFaceRecord* face) {
  if (FontCount >= FontTableLimit) return -1;
  for (int i = 0; i < FontCount; ++i) {
    const FontFaceRecord* entry = FontFaces[i] ? (const FontFaceRecord*)MemLock(FontFaces[i]) : nullptr;
    if (!entry) return -1;
    bool same = strncmp(entry->FaceName, face->FaceName, sizeof entry->FaceName) == 0;
    GlobalUnlock(FontFaces[i]);
    if (same) return i;
  }
  HGLOBAL block = FontFaces[FontCount] ? MemReAlloc(FontFaces[FontCount], sizeof(FontFaceRecord), GMEM_MOVEABLE)
                                       : MemAlloc(GMEM_MOVEABLE, sizeof(FontFaceRecord));
  FontFaces[FontCount] = block;
  FontFaceRecord* entry = block ? (FontFaceRecord*)MemLock(block) : nullptr;
  if (!entry) return -1;
  *entry = *face;
  GlobalUnlock(block);
  return FontCount++;
}

static HGLOBAL SavedComment;
void CommentSave() {
  char text[1024];
  if (!CommentBufferGet(text, sizeof text)) return;
  size_t n = strlen(text);
  HGLOBAL block = SavedComment ? MemReAlloc(SavedComment, n + 2, GMEM_MOVEABLE) : MemAlloc(GMEM_MOVEABLE, n + 2);
  if (!block) return;
  SavedComment = block;
  char* p = (char*)MemLock(block);
  if (!p) return;
  memcpy(p, text, n + 1);
  GlobalUnlock(block);
}

void InfoShowCount(uint16_t) {}

void SignalBeep(int kind) {
  if (!SystemParameters.Beep) return;
  SoundBeep(kind == 0 ? 500 : 1776, 3);
}

int DrawingReadOlder(DrawingInput&, View*) { return 0; }
