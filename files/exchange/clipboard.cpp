// The clipboard: the private drawing format, the metafile picture and the OLE data formats.
#include "files/exchange/clipboard.h"
#include <cstring>
#include "core/app_state.h"
#include "core/memory.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_layout.h"
#include "files/drawing_stream.h"
#include "files/exchange/metafile_export.h"
#include "files/print/print_links.h"
#include "files/print/print_preview.h"
#include "files/print/printer_dc.h"
#include "model/buffer_maintenance.h"
#include "model/object_buffer.h"
#include "render/font_table.h"
#include "render/view.h"

UINT OleFormatNative = 0, OleFormatOwnerLink = 0, OleFormatObjectLink = 0;
const ClipboardCalls ClipboardApiDefault = {OpenClipboard, EmptyClipboard, CloseClipboard, SetClipboardData};
ClipboardCalls ClipboardApi = ClipboardApiDefault;

enum { SharedBlock = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, LinkBlock = GMEM_MOVEABLE | GMEM_DDESHARE };
static const char ItemName[] = "Figure";

static void Message(int id) { MsgBoxId(GetFocus(), TitleStringId, id); }

int ClipNativeAlloc(uint16_t only_selected) {
  ObjBufCompact(CompactLooseAtoms | CompactEmpty);
  uint32_t size = 0;
  FDrawingWrite(StreamMemory, only_selected, 0, &size);
  HGLOBAL block = MemAlloc(SharedBlock, size + 16);
  if (!block) {
    Message(MsgGraphicMemory);
    return 0;
  }
  if (!StreamBlockLock(block)) {
    GlobalFree(block);
    Message(MsgGraphicMemory);
    return 0;
  }
  StreamBlock = block;
  uint32_t written = 0;
  const int ok = FDrawingWrite(StreamMemory, only_selected, 1, &written);
  StreamBlockUnlock();
  StreamBlock = block;
  if (!ok) {
    GlobalFree(block);
    StreamBlock = nullptr;
    return 0;
  }
  return 1;
}

HGLOBAL HLinkConstruct(const char* class_name, const char* document, const char* item) {
  if (!class_name || !document || !item) return nullptr;
  const size_t a = strlen(class_name), b = strlen(document), c = strlen(item);
  HGLOBAL block = GlobalAlloc(LinkBlock, a + b + c + 4);
  char* p = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
  if (!p) {
    if (block) GlobalFree(block);
    return nullptr;
  }
  memcpy(p, class_name, a + 1);
  memcpy(p + a + 1, document, b + 1);
  memcpy(p + a + b + 2, item, c + 1);
  p[a + b + c + 3] = 0;
  GlobalUnlock(block);
  return block;
}

HGLOBAL ClipPictureMake(const View* view, uint16_t selected_only) {
  int W = 0, H = 0, outcome = 0;
  HMETAFILE picture = MetafilePictureMake(view, selected_only, &W, &H, &outcome);
  if (!picture) {
    if (outcome == MetafileNoContext) Message(MsgMetafileOpenFailed);
    return nullptr;
  }
  if (MetafileGradientDropped) Message(MsgNoGradientForeground);
  HGLOBAL block = MemAlloc(SharedBlock, sizeof(METAFILEPICT));
  if (!block) {
    DeleteMetaFile(picture);
    Message(MsgClipboardWriteFailed);
    return nullptr;
  }
  METAFILEPICT* p = static_cast<METAFILEPICT*>(MemLock(block));
  if (!p) {
    GlobalFree(block);
    DeleteMetaFile(picture);
    Message(MsgClipboardOpenFailed);
    return nullptr;
  }
  p->mm = MM_ANISOTROPIC;
  p->xExt = W;
  p->yExt = H;
  p->hMF = picture;
  GlobalUnlock(block);
  return block;
}

static void PictureFree(HGLOBAL block) {
  if (METAFILEPICT* p = static_cast<METAFILEPICT*>(GlobalLock(block))) {
    DeleteMetaFile(p->hMF);
    GlobalUnlock(block);
  }
  GlobalFree(block);
}

static int Closed(int result) {
  if (!ClipboardApi.Close()) {
    Message(MsgClipboardCloseFailed);
    return 0;
  }
  return result;
}

static INT_PTR OleRender(View* view, int format) {
  char class_name[100];
  if (!StringLoad(TitleStringId, class_name)) class_name[0] = 0;
  if (format && (UINT)format == OleFormatNative) {
    if (!ClipNativeAlloc(0)) return 0;
    // The native block belongs to the receiver from here on, no longer to the stream.
    HGLOBAL native = StreamBlock;
    StreamBlock = nullptr;
    return (INT_PTR)native;
  }
  if (format && (UINT)format == OleFormatOwnerLink)
    return (INT_PTR)HLinkConstruct(class_name, FileSelection.FullPath, ItemName);
  if (format && (UINT)format == OleFormatObjectLink)
    return FileSelection.FullPath[0] ? (INT_PTR)HLinkConstruct(class_name, FileSelection.FullPath, ItemName) : 0;
  if (format == CF_METAFILEPICT) return (INT_PTR)ClipPictureMake(view, 0);
  if (format == CF_BITMAP) {
    HWND canvas = ShellWindows.Canvas;
    RECT client = {0, 0, 0, 0};
    if (canvas) GetClientRect(canvas, &client);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = client.right > 0 && client.bottom > 0
                         ? CreateCompatibleBitmap(screen, client.right, client.bottom) : nullptr;
    if (bitmap) {
      HDC memory = CreateCompatibleDC(screen);
      HGDIOBJ old = SelectObject(memory, bitmap);
      PrintPreviewDraw(canvas, memory, view, 1);
      SelectObject(memory, old);
      DeleteDC(memory);
    }
    ReleaseDC(nullptr, screen);
    return (INT_PTR)bitmap;
  }
  return 0;
}

INT_PTR Cliphdl(View* view, int mode, int format) {
  if (mode != ClipMenuMode) return OleRender(view, format);
  // The data is made before the clipboard is emptied: a copy that cannot be made leaves on the
  // clipboard what it held.
  if (!ClipNativeAlloc(1)) return 0;
  if (!ClipboardApi.Open(AppState.MainWindow)) {
    GlobalFree(StreamBlock);
    StreamBlock = nullptr;
    Message(MsgClipboardOpenFailed);
    return 0;
  }
  if (!ClipboardApi.Empty()) {
    GlobalFree(StreamBlock);
    StreamBlock = nullptr;
    Message(MsgClipboardEmptyFailed);
    ClipboardApi.Close();
    return 0;
  }
  if (!ClipboardApi.Set(AppState.ClipFormat, StreamBlock)) {
    // The clipboard refused the block: it is still ours.
    GlobalFree(StreamBlock);
    StreamBlock = nullptr;
    Message(MsgClipboardWriteFailed);
    ClipboardApi.Close();
    return 0;
  }
  StreamBlock = nullptr;
  HGLOBAL picture = ClipPictureMake(view, 1);
  if (picture && !ClipboardApi.Set(CF_METAFILEPICT, picture)) PictureFree(picture);
  return Closed(1);
}

int ClipPaste() {
  if (!ClipboardApi.Open(AppState.MainWindow)) {
    Message(MsgClipboardOpenFailed);
    return 0;
  }
  HANDLE data = AppState.ClipFormat ? GetClipboardData(AppState.ClipFormat) : nullptr;
  if (!data) {
    Message(MsgNoDrawingOnClipboard);
    ClipboardApi.Close();
    return 0;
  }
  if (!StreamBlockLock(static_cast<HGLOBAL>(data))) {
    Message(MsgGraphicMemory);
    ClipboardApi.Close();
    return 0;
  }
  lstrcpynA(CurrentFileKind, "qvz", sizeof CurrentFileKind);
  // The clipboard carries the current version, whose coordinates need no view; older ones get
  // a neutral one.
  View neutral = {};
  neutral.MmPerPixelX = neutral.MmPerPixelY = neutral.PixelsPerMmX = neutral.PixelsPerMmY = neutral.Zoom = 1;
  // Another program (or a later version of this one) may have put anything there: what does not
  // start as a drawing of a version the reader knows is told here, everything else by the reader.
  if (StreamEnd - StreamPointer < 5 || !DrawingMagicVersion(StreamPointer)) {
    StreamBlockUnlock();
    Message(MsgNoDrawingOnClipboard);
    return Closed(0);
  }
  const uint16_t count = ObjectBuffer.Count, used = (uint16_t)TextBuffer.Used;
  const int32_t faces = FontCount;
  const int ok = FDrawingRead(HFILE_ERROR, count, used, &neutral, StreamMemory, 0);
  StreamBlockUnlock();
  // A drawing of no object (a header and nothing after it) is read without a complaint: that
  // paste would add nothing, not even the faces it listed, and the user learns why.
  if (ok && ObjectBuffer.Count <= count) {
    ObjectBuffer.Count = count;
    TextBuffer.Used = used;
    if (FontCount > faces) FontCount = faces;
    Message(MsgNoDrawingOnClipboard);
    return Closed(0);
  }
  return Closed(ok);
}
