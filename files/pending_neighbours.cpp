// Stand-ins for neighbour services this folder calls before their owners provide them: the
// shell's signal and count pane, and the model's saved comment.
#include "files/document_state.h"
#include "model/memory.h"
#include "model/parameter_sets.h"
#include "shell/seams.h"
#include <cstring>

void SignalBeep(int kind) {
  if (!SystemParameters.Beep) return;
  switch (kind) {
    case 0: SoundBeep(500, 3); break;
    case 1: SoundBeep(1776, 16); break;
    case 2: SoundBeep(2368, 20); break;
    default: SoundBeep(100, 50); break;
  }
}

void InfoShowCount(uint16_t) {}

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
