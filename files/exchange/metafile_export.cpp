// The metafile picture of the drawing and the placeable metafile export.
#include "files/exchange/metafile_export.h"
#include <cmath>
#include <cstring>
#include <vector>
#include "core/cursors.h"
#include "core/memory.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/app_state.h"
#include "files/document_state.h"
#include "files/file_names.h"
#include "files/file_targets.h"
#include "files/print/print_links.h"
#include "files/print/print_preview.h"
#include "files/print/printer_dc.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/statistics.h"
#include "render/gradient_fill.h"
#include "render/object_renderer.h"
#include "render/output_passes.h"
#include "render/view.h"

// Renders the drawing into a memory metafile and can save that picture as a placeable metafile
// file. ExportMetafile runs the whole path: overwrite question, MetafilePictureMake, a copy of the
// metafile's bits, then header and bits into a temporary file that replaces the target. While it
// draws, MetafilePictureMake changes shared state (PrintParameters, ClipRegionsOff, selection
// flags) and puts it back before it returns. The 32000 limit on the picture's sides keeps them
// within the header's signed 16-bit fields.
enum { MetafileLimit = 32000, MetafileChunk = 32000 };

// The checksum is taken last because it covers the ten words filled before it. For a picture of
// 100 by 200 the fixed words XOR to 0x5EFD, and the two sides turn that into 0x5E51.
void PlaceableHeaderBuild(PlaceableHeader* header, int width, int height) {
  memset(header, 0, sizeof *header);
  header->Key = 0x9AC6CDD7u;
  header->Right = (int16_t)width;
  header->Bottom = (int16_t)height;
  header->UnitsPerInch = 2540;
  const uint16_t* words = reinterpret_cast<const uint16_t*>(header);
  uint16_t sum = 0;
  for (int k = 0; k < 10; ++k) sum ^= words[k];
  header->Checksum = sum;
}

// Whether the printer in force is a PostScript printer (the escape's answer).
static bool PrinterIsPostScript() {
  HDC dc = PrinterGetDC(1, PrintParameters.Portrait);
  if (!dc) return false;
  bool postscript = false;
  int escape = GETTECHNOLOGY;
  // GETTECHNOLOGY is sent only once the driver says it supports it; without a printer context or
  // that support the answer is false.
  if (Escape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr) > 0) {
    char technology[64] = "";
    if (Escape(dc, GETTECHNOLOGY, 0, nullptr, technology) > 0) {
      // Ends the string even if the driver filled the whole buffer, so that strcmp stays inside
      // it.
      technology[sizeof technology - 1] = 0;
      postscript = strcmp(technology, "PostScript") == 0;
    }
  }
  DeleteDC(dc);
  return postscript;
}

int MetafileGradientDropped = 0;
HDC(WINAPI* MetafileCreate)(LPCSTR file) = CreateMetaFileA;

// Some metafile readers fit the picture's ink, not its window, onto their page, which stretches a
// drawing with margins (half line widths, label boxes) out of its size. An invisible rectangle over
// the whole window tells them the picture's bounds; the pen and brush are then those of a fresh
// context again.
static void PictureFrameMark(HDC dc, int width, int height) {
  if (width <= 0 || height <= 0) return;
  SelectObject(dc, GetStockObject(NULL_PEN));
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 0, 0, width, height);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
}

HMETAFILE MetafilePictureMake(const View* view, uint16_t selected_only, int* width, int* height,
                              int* outcome) {
  MetafileGradientDropped = 0;
  *width = *height = 0;
  *outcome = MetafileMade;
  ClipRegionsOff = 0;
  // The setting is tested first, so a printer context is opened only when the setting is on. Each
  // return below has to set ClipRegionsOff back to 0.
  if (SystemParameters.PostScriptUnclipped && PrinterIsPostScript()) ClipRegionsOff = 1;

  PrintExtentsCompute(selected_only);
  float x0 = PrintExtents[0], y0 = PrintExtents[1], x1 = PrintExtents[2], y1 = PrintExtents[3];
  // An empty drawing measures nothing: a picture of no size.
  if (x1 < x0 || y1 < y0) x1 = x0, y1 = y0;
  View copy = *view;
  // The added 0.5 makes the later floor round to the nearest unit: 50 mm at Faktor 1 gives 5000.5
  // and ends as 5000.
  float w = (x1 - x0) * PrintParameters.Faktor * 100.0f + 0.5f;
  float h = (y1 - y0) * PrintParameters.Faktor * 100.0f + 0.5f;
  if (x1 == x0) w = 0;
  if (y1 == y0) h = 0;

  HDC dc = MetafileCreate(nullptr);
  if (!dc) {
    ClipRegionsOff = 0;
    *outcome = MetafileNoContext;
    return nullptr;
  }
  SetMapMode(dc, MM_ANISOTROPIC);
  // Taken before Faktor, SelectedOnly and Backgroundtyp are changed for the picture; the copy is
  // put back after drawing.
  const PrintParameterSet kept = PrintParameters;
  const float larger = w > h ? w : h;
  if (larger > MetafileLimit) {
    if (AskId(ShellWindows.Canvas, TitleStringId, MsgDrawingTooLarge, MB_YESNO | MB_ICONQUESTION) != IDYES) {
      ClipRegionsOff = 0;
      // The context already exists when the question is asked, so declining has to close it and
      // delete the resulting metafile.
      DeleteMetaFile(CloseMetaFile(dc));
      *outcome = MetafileDeclined;
      return nullptr;
    }
    // One factor shrinks both sides, so the proportions stay. A drawing of 400 by 100 mm at Faktor
    // 1 measures 40000.5, which takes Faktor to about 0.8 and the picture to about 32000 by 8000.
    PrintParameters.Faktor *= MetafileLimit / larger;
    w = (x1 - x0) * PrintParameters.Faktor * 100.0f + 0.5f;
    h = (y1 - y0) * PrintParameters.Faktor * 100.0f + 0.5f;
    // The rounding half can lift the shrunk side just past the limit again, about 32000.1 in that
    // case.
    if (w > MetafileLimit) w = MetafileLimit;
    if (h > MetafileLimit) h = MetafileLimit;
  }
  const int W = (int)std::floor(w), H = (int)std::floor(h);

  // Read after any shrinking, so that the view's scale agrees with the window extent.
  const float scale = PrintParameters.Faktor * 100.0f;
  copy.ViewOriginX = x0;
  copy.ViewOriginY = y0;
  copy.FarX = x1;
  copy.FarY = y1;
  copy.PixelsPerMmX = copy.PixelsPerMmY = scale;
  copy.MmPerPixelX = copy.MmPerPixelY = 1.0f / scale;
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetWindowExtEx(dc, W, H, nullptr);
  SetMapMode(dc, MM_ANISOTROPIC);
  const RECT out = {0, 0, W, H};
  PictureFrameMark(dc, W, H);

  PrintParameters.SelectedOnly = (int16_t)selected_only;
  BufferStatistics();
  int background = PrintParameters.Backgroundtyp;
  if (background == 1) background = 0;
  // Type 2, the gradient, survives only without foreground objects or with two equal colours;
  // otherwise it is dropped and the flag tells the caller.
  if (background == 2 && ObjectStatistics.ForegroundObjects &&
      PaletteColor(PrintParameters.BackgroundColors[0]) != PaletteColor(PrintParameters.BackgroundColors[1])) {
    background = 0;
    MetafileGradientDropped = 1;
  }
  PrintParameters.Backgroundtyp = (int16_t)background;
  if (background == 2) {
    // Painted before the objects, which would otherwise be covered by it.
    FillGradientRect(dc, &out, PaletteColor(PrintParameters.BackgroundColors[0]),
                     PaletteColor(PrintParameters.BackgroundColors[1]), 0, nullptr, nullptr);
  }
  HCURSOR previous = CursorSwitch(WaitCursor);
  // Locks only if nobody has yet, so a lock held by the caller is still there afterwards.
  const bool locked_here = !BuffersLocked && BuffersLock();
  // A selected bond with an unselected atom stays out of the picture, as it stays out of the
  // native data.
  std::vector<int> loose;
  if (selected_only) {
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      const ObjectRecord& r = Rec(i);
      if (r.Type != ObjBond || !(r.ObjectFlags & FlagSelected)) continue;
      const int a = r.Bond.Atom1, b = r.Bond.Atom2;
      // Atom numbers start at 1, and their range is checked before Rec uses them.
      const bool both = a >= 1 && a <= ObjectBuffer.Count && b >= 1 && b <= ObjectBuffer.Count &&
                        (Rec(a).ObjectFlags & FlagSelected) && (Rec(b).ObjectFlags & FlagSelected);
      if (!both) {
        // The flag is cleared only for the drawing pass; the remembered indices let it be set
        // again afterwards.
        RecFlags(i) &= ~FlagSelected;
        loose.push_back(i);
      }
    }
  }
  DrawAllObjects(dc, &copy, &out, DrawMetafile);
  for (int i : loose) RecFlags(i) |= FlagSelected;
  if (locked_here) BuffersUnlock();
  CursorSwitch(previous);
  PrintParameters = kept;
  ClipRegionsOff = 0;
  *width = W;
  *height = H;
  // The handle passes to the caller, who has to delete it, as ExportMetafile does.
  return CloseMetaFile(dc);
}

static UINT PlainWrite(HFILE file, const void* bytes, UINT n) {
  return _lwrite(file, static_cast<LPCCH>(bytes), n);
}
UINT (*MetafileWrite)(HFILE file, const void* bytes, UINT n) = PlainWrite;

// A count other than the one asked for ends the writing with 0. A size of 70000 goes out as 32000,
// 32000 and 6000 bytes, and a size of 0 writes the header alone.
int MetafileFileWrite(HFILE file, const PlaceableHeader* header, const uint8_t* bits, uint32_t size) {
  if (MetafileWrite(file, header, sizeof *header) != sizeof *header) return 0;
  for (uint32_t at = 0; at < size; at += MetafileChunk) {
    const UINT n = size - at < (uint32_t)MetafileChunk ? size - at : (UINT)MetafileChunk;
    if (MetafileWrite(file, bits + at, n) != n) return 0;
  }
  return 1;
}

static int ExportFailed() {
  MsgBoxId(GetFocus(), TitleStringId, MsgWmfExportFailed);
  return 0;
}

int ExportMetafile(View* view) {
  if (FileOverwriteQuery(FileSelection.Directory, FileSelection.FileName, 1) == 0) return 0;
  int W = 0, H = 0, outcome = 0;
  HMETAFILE picture = MetafilePictureMake(view, FileSelection.SelectedOnly, &W, &H, &outcome);
  if (!picture) return 0;
  // With a null buffer the call only reports how many bytes are needed.
  const UINT size = GetMetaFileBitsEx(picture, 0, nullptr);
  // Without a block for the bits nothing can be written: told as a failed export.
  HGLOBAL block = size ? MemAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size) : nullptr;
  uint8_t* bits = block ? static_cast<uint8_t*>(MemLock(block)) : nullptr;
  if (!bits || GetMetaFileBitsEx(picture, size, bits) != size) {
    if (bits) GlobalUnlock(block);
    if (block) GlobalFree(block);
    DeleteMetaFile(picture);
    return ExportFailed();
  }
  // The bits now live in the block, so the picture can go before the file is touched.
  DeleteMetaFile(picture);
  // Written beside the target first and moved over it after the close, so that a failed write
  // leaves the earlier file in place.
  char path[MAX_PATH], temporary[MAX_PATH];
  TargetPath(path, sizeof path);
  HFILE file = TemporaryCreate(path, temporary);
  if (file == HFILE_ERROR) {
    GlobalUnlock(block);
    GlobalFree(block);
    return ExportFailed();
  }
  PlaceableHeader header;
  PlaceableHeaderBuild(&header, W, H);
  int ok = MetafileFileWrite(file, &header, bits, size);
  GlobalUnlock(block);
  GlobalFree(block);
  // A failure while finishing counts like a failed write, so the export reports success only when
  // both steps worked.
  if (TemporaryFinish(file, temporary, path, ok != 0) != 0) ok = 0;
  if (!ok) {
    DeleteFileA(temporary);
    return ExportFailed();
  }
  return 1;
}
