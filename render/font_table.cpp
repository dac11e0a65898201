// The FontTable (faces by index, one movable block each), its compaction, and the FontCache of
// label fonts with SelectLabelFont, GetCharABC and AdvanceTextPos.
#include "core/gdi_objects.h"
#include "render/font_table.h"
#include <cmath>
#include <cstring>
#include "core/tool_state.h"
#include "core/memory.h"
#include "model/object_buffer.h"
#include "core/message_ids.h"
#include "core/messages.h"

HGLOBAL FontFaces[FontFaceBlocks] = {};
int32_t FontCount = 0;
FontCacheSlot FontCache[FontCacheSlots] = {};
int32_t FontCacheNext = -1;
CurrentFontState CurrentFont = {};
uint16_t MetricsFromScreen = 0;

static void Signal() { InfoLineSignal(0); }

HDC FontMetricsDc(HDC target) {
  return MetricsFromScreen && ShellGdiObjects.CanvasDC ? ShellGdiObjects.CanvasDC : target;
}

// ---- FontTable ----

int FontTableAllocate() {
  FontTableFree();
  for (int i = 0; i < FontFaceBlocks; ++i) {
    FontFaces[i] = MemAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1);
    if (!FontFaces[i]) {
      MsgBoxId(GetFocus(), TitleStringId, MsgGraphicMemory);
      return 0;
    }
  }
  return 1;
}

void FontTableFree() {
  for (HGLOBAL& block : FontFaces) {
    if (block) {
      MemUnlockAll(block);
      GlobalFree(block);
    }
    block = nullptr;
  }
  FontCount = 0;
}

static FontFaceRecord* FaceLock(int index) {
  if (index < 0 || index >= FontFaceBlocks || !FontFaces[index]) return nullptr;
  return (FontFaceRecord*)MemLock(FontFaces[index]);
}
static void FaceUnlock(int index) { GlobalUnlock(FontFaces[index]); }

int FontTableGet(int index, FontFaceRecord* face) {
  if (index < 0 || index >= FontCount) return 0;
  FontFaceRecord* stored = FaceLock(index);
  if (!stored) return 0;
  *face = *stored;
  FaceUnlock(index);
  return 1;
}

// Face names are 32-byte fields; a record read from a file need not hold its NUL.
static bool SameFaceName(const FontFaceRecord& a, const FontFaceRecord& b) {
  return std::strncmp(a.FaceName, b.FaceName, sizeof a.FaceName) == 0;
}

int FontTableFindOrAdd(const FontFaceRecord* face) {
  // Search before refusing: a full table still answers for the faces it holds, so readers and the
  // font roles keep valid indices.
  for (int i = 0; i < FontCount; ++i) {
    FontFaceRecord* stored = FaceLock(i);
    if (!stored) return -1;
    bool same = SameFaceName(*stored, *face);
    FaceUnlock(i);
    if (same) return i;
  }
  if (FontCount >= FontTableLimit) return -1;
  int slot = FontCount;
  // A failed resize leaves the old block in place, so a later add can still use the slot.
  HGLOBAL grown = FontFaces[slot] ? MemReAlloc(FontFaces[slot], FontFaceBytes, GMEM_MOVEABLE | GMEM_ZEROINIT)
                                  : MemAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, FontFaceBytes);
  if (!grown) return -1;
  FontFaces[slot] = grown;
  FontFaceRecord* stored = FaceLock(slot);
  if (!stored) return -1;
  // The name is kept zero-padded: a caller's record may carry the tail of a longer name after it.
  *stored = FontFaceRecord{};
  stored->PitchAndFamily = face->PitchAndFamily;
  memcpy(stored->FaceName, face->FaceName, strnlen(face->FaceName, sizeof stored->FaceName - 1));
  FaceUnlock(slot);
  return FontCount++;
}

int FontTableCompact() {
  // Entries that texts, atoms and the font roles use; an index past the table means face 0.
  bool used[FontTableLimit] = {};
  auto in_table = [](int index) { return index < FontCount ? index : 0; };
  for (int n = 1; n <= ObjectBuffer.Count; ++n) {
    const ObjectRecord& r = Rec(n);
    if (r.Type != ObjText && r.Type != ObjAtom) continue;
    used[in_table(r.Text.FontIndex1)] = true;
    used[in_table(r.Text.FontIndex2)] = true;
  }
  for (int role = 0; role < 4; ++role) used[in_table(FontParameters.FaceIndex[role])] = true;

  // Lock every entry first, so that a failure leaves the table and the references as they were.
  FontFaceRecord* faces[FontTableLimit] = {};
  for (int i = 0; i < FontCount; ++i) {
    faces[i] = FaceLock(i);
    if (!faces[i]) {
      for (int k = 0; k < i; ++k) FaceUnlock(k);
      return 0;
    }
  }
  uint8_t renumber[FontTableLimit] = {};
  int kept = 0;
  for (int i = 0; i < FontCount; ++i) {
    if (!used[i]) continue;
    if (kept != i) *faces[kept] = *faces[i];
    renumber[i] = (uint8_t)kept++;
  }
  for (int i = 0; i < FontCount; ++i) FaceUnlock(i);
  if (FontCount == 0) return 1;

  for (int n = 1; n <= ObjectBuffer.Count; ++n) {
    ObjectRecord& r = RecWrite(n);
    if (r.Type != ObjText && r.Type != ObjAtom) continue;
    r.Text.FontIndex1 = renumber[in_table(r.Text.FontIndex1)];
    r.Text.FontIndex2 = renumber[in_table(r.Text.FontIndex2)];
  }
  for (int role = 0; role < 4; ++role)
    FontParameters.FaceIndex[role] = renumber[in_table(FontParameters.FaceIndex[role])];
  FontCount = kept;
  return 1;
}

void FontParametersFaceIndexDerive(FontParameterSet* set) {
  for (int role = 0; role < 4; ++role) {
    int index = FontTableFindOrAdd(&set->FontName[role]);
    if (index >= 0)
      set->FaceIndex[role] = (uint8_t)index;
    else if (set->FaceIndex[role] >= FontCount)
      set->FaceIndex[role] = 0;
  }
}

// ---- FontCache ----

// Every field but the pitch-and-family byte; face names as strings.
static bool SameDescription(const LOGFONTA& a, const LOGFONTA& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
         a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
         a.lfQuality == b.lfQuality && std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

// Selects the system font into both contexts, so that a cached font can be deleted.
static void SystemFontSelect(HDC target, HDC metrics) {
  HGDIOBJ system = GetStockObject(SYSTEM_FONT);
  SelectObject(target, system);
  if (metrics != target) SelectObject(metrics, system);
}

static void FontSelect(HDC target, HDC metrics, HFONT font) {
  SelectObject(target, font);
  if (metrics != target) SelectObject(metrics, font);
}

uint16_t LabelsForOutput = 0;

// The canvas repaints a label where it stands: it draws it again, draws it in the selected or
// the normal colour over its other look, and erases it by drawing it in the background colour.
// That leaves exactly the picture of a fresh drawing only when every glyph pixel is either fully
// drawn or untouched, so screen labels are drawn without antialiasing unless the settings ask for
// a quality of their own. Output (printing, the preview, metafiles and pictures made for them)
// keeps the default quality. Both qualities lay a label out with the same metrics.
static bool ScreenLabels(HDC dc) {
  if (LabelsForOutput || ToolState.PreviewSwitch) return false;
  const DWORD kind = GetObjectType(dc);
  return (kind == OBJ_DC || kind == OBJ_MEMDC) && GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY;
}

int SelectLabelFont(HDC target, float height, float width, int escapement, int want_digit_advance,
                    int object, int role, int index_font) {
  HDC metrics = FontMetricsDc(target);
  LOGFONTA lf = {};
  lf.lfHeight = -13;
  lf.lfEscapement = escapement;
  lf.lfWeight = 400;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfPitchAndFamily = VARIABLE_PITCH;
  std::strcpy(lf.lfFaceName, "Arial");
  if (FontDescriptionRead) {
    lf.lfCharSet = FontDescription[0];
    lf.lfOutPrecision = FontDescription[1];
    lf.lfClipPrecision = FontDescription[2];
    lf.lfQuality = FontDescription[3];
    lf.lfPitchAndFamily = FontDescription[4];
  }
  if (lf.lfQuality == DEFAULT_QUALITY && ScreenLabels(target)) lf.lfQuality = NONANTIALIASED_QUALITY;

  const ObjectRecord* r = object ? &Rec(object) : nullptr;
  int face = r ? (role == 0 ? r->Text.FontIndex1 : r->Text.FontIndex2) : 0;
  if (face >= FontCount) face = 0;   // an index that names no entry draws with face 0
  if (face < FontCount) {
    FontFaceRecord* stored = FaceLock(face);
    if (!stored) {
      Signal();
      return -1;
    }
    std::memcpy(lf.lfFaceName, stored->FaceName, sizeof stored->FaceName);
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    lf.lfPitchAndFamily = stored->PitchAndFamily;
    FaceUnlock(face);
  }

  float h = height, w = width;
  if (r && index_font) {
    h *= r->Text.IndexSizePercent / 100.0f;
    w *= r->Text.IndexSizePercent / 100.0f;
  }
  int pixels = (int)(h + 0.5f);
  lf.lfHeight = -(pixels > 4 ? pixels : 4);   // never below 4 pixels
  if (r) {
    lf.lfWeight = role == 0 ? r->Text.Weight1 : r->Text.Weight2;
    lf.lfItalic = role == 0 ? r->Text.Italic1 : r->Text.Italic2;
  }

  int found = -1;
  bool created = false;
  for (int pass = 0;; ++pass) {
    found = -1;
    created = false;
    if (index_font || FontCacheNext < 0) {
      FontCacheNext = 0;   // an index font always takes slot 0
    } else {
      for (int s = 0; s < FontCacheSlots; ++s)
        if (FontCache[s].Valid && SameDescription(FontCache[s].LogFont, lf)) {
          found = s;
          break;
        }
    }
    if (found >= 0) {
      static_cast<FontCacheSlot&>(CurrentFont) = FontCache[found];
    } else {
      HFONT font = CreateFontIndirectA(&lf);
      if (!font) {
        Signal();
        return -2;
      }
      created = true;
      FontSelect(target, metrics, font);
      TEXTMETRICA tm = {};
      GetTextMetricsA(metrics, &tm);
      CurrentFont.LogFont = lf;
      CurrentFont.Font = font;
      CurrentFont.Valid = 1;
      CurrentFont.DigitAdvance = 0;
      CurrentFont.Ascent = (float)tm.tmAscent;
      CurrentFont.CapHeight = (tm.tmAscent - tm.tmInternalLeading) * 0.94f;
      if (index_font) {
        // The base values are still those of the font selected before.
        CurrentFont.IndexShift = (CurrentFont.BaseAscent - CurrentFont.Ascent) - CurrentFont.BaseCapHeight * 0.5f +
                                 (tm.tmAscent - tm.tmInternalLeading) * 0.47f;
      } else {
        CurrentFont.IndexShift = 0;
        CurrentFont.BaseAscent = CurrentFont.Ascent;
        CurrentFont.BaseCapHeight = CurrentFont.CapHeight;
      }
    }
    CurrentFont.FontScale = h / (float)-lf.lfHeight;
    if (want_digit_advance) {
      if (!created) SelectObject(metrics, CurrentFont.Font);
      ABC abc;
      GetCharABC(metrics, '0', &abc);
      CurrentFont.DigitAdvance = (float)(abc.abcA + (int)abc.abcB + abc.abcC);
    }
    if (pass > 0 || std::fabs(h - w) <= 0.001f) break;
    // Width other than the face's natural one: scale the average character width and search again.
    if (!created) SelectObject(metrics, CurrentFont.Font);
    TEXTMETRICA tm = {};
    GetTextMetricsA(metrics, &tm);
    const float width = w / h * tm.tmAveCharWidth + 0.5f;
    if (created) {
      SystemFontSelect(target, metrics);
      if (!DeleteObject(CurrentFont.Font)) {
        Signal();
        return -3;
      }
    }
    // A tiny font stretched far enough is as wide as a large one: such a font is not made.
    if (!(width <= LabelFontPixelMax)) return -5;
    lf.lfWidth = (LONG)width;
  }

  if (found >= 0) {
    if (CurrentFont.IndexShift == 0) {
      CurrentFont.BaseAscent = CurrentFont.Ascent;
      CurrentFont.BaseCapHeight = CurrentFont.CapHeight;
    }
    return found;
  }
  int slot = FontCacheNext;
  if (FontCache[slot].Valid) {
    SystemFontSelect(target, metrics);
    if (!DeleteObject(FontCache[slot].Font)) {
      Signal();
      return -4;
    }
    FontCache[slot].Valid = 0;
  }
  FontCache[slot] = CurrentFont;
  FontCache[slot].Valid = 1;
  FontCacheNext = (slot + 1) % FontCacheSlots;
  return slot;
}

void FontCacheFree() {
  for (FontCacheSlot& slot : FontCache) {
    if (slot.Valid && slot.Font) DeleteObject(slot.Font);
    slot = FontCacheSlot{};
  }
  FontCacheNext = -1;
}

void GetCharABC(HDC dc, unsigned char ch, ABC* abc) {
  HDC metrics = FontMetricsDc(dc);
  if (!GetCharABCWidthsA(metrics, ch, ch, abc)) {
    INT advance = 0;
    GetCharWidth32A(metrics, ch, ch, &advance);
    abc->abcA = advance / 5;
    abc->abcC = advance / 5;
    abc->abcB = advance - 2 * (advance / 5);
  }
  if (abc->abcB == 0) {
    abc->abcB = abc->abcC > 0 ? abc->abcC : 0;
    abc->abcC = 0;
  }
}

void AdvanceTextPos(float* x, float dx, float* y, float dy, int escapement) {
  dx *= CurrentFont.FontScale;
  if (escapement == 0) {
    *x += dx;
    *y += dy;
    return;
  }
  double a = escapement * 3.14159265358979323846 / 1800.0;
  double c = std::cos(a), s = std::sin(a);
  *x += (float)(dx * c + dy * s);
  *y += (float)(dy * c - dx * s);
}
