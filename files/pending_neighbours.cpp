// Stand-ins for neighbour services this folder calls before their owners provide them: the
// shell's signal and count pane, the model's saved comment and the renderer's palette.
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

static COLORREF PaletteEntry(int slot) {
  static const uint32_t grey[7] = {0x000000, 0x404040, 0x555555, 0x7F7F7F, 0xAAAAAA, 0xEFEFEF, 0xFFFFFF};
  static const uint32_t hues[24] = {0xFF0000, 0xFF3F00, 0xFF7F00, 0xFFBF00, 0xFFFF00, 0xBFFF00, 0x7FFF00, 0x3FFF00,
                                    0x00FF00, 0x00FF3F, 0x00FF7F, 0x00FFBF, 0x00FFFF, 0x00BFFF, 0x007FFF, 0x003FFF,
                                    0x0000FF, 0x3F00FF, 0x7F00FF, 0xBF00FF, 0xFF00FF, 0xFF00BF, 0xFF007F, 0xFF003F};
  if (slot >= 175) return RGB(255, 255, 255);
  if (slot < 7) return RGB(grey[slot] >> 16, (grey[slot] >> 8) & 0xFF, grey[slot] & 0xFF);
  uint32_t f = hues[slot / 7 - 1];
  int column = slot % 7;
  auto shade = [column](int c) {
    switch (column) {
      case 0: return c / 4;
      case 1: return c / 2;
      case 2: return 3 * c / 4;
      case 3: return c;
      case 4: return c + (255 - c) / 4;
      case 5: return c + (255 - c) / 2;
      default: return c + 3 * (255 - c) / 4;
    }
  };
  return RGB(shade(f >> 16), shade((f >> 8) & 0xFF), shade(f & 0xFF));
}

COLORREF ColorPalette[176];
static struct PaletteFill {
  PaletteFill() { for (int i = 0; i < 176; ++i) ColorPalette[i] = PaletteEntry(i); }
} PaletteFilled;
