// The OLE server's data exchange with a container: the native data handed out (GetData) and
// taken in (SetData and the command that reads them) for a drawing of lines at a tenth and at
// the full size (65,000 records), so that growth with size is visible.
#include "bench/bench.h"
#include "core/seams.h"
#include <cstdio>
#include "files/document_state.h"
#include "files/exchange/clipboard.h"
#include "files/ole/ole_object.h"
#include "files/ole/ole_records.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/view.h"
#include <cstring>

// A message box would wait for a click that never comes: its text is printed instead.
static int BoxPrint(HWND, const char* text, const char*, UINT) {
  printf("box: %s\n", text);
  BenchMessageNote(text);
  return IDOK;
}

QV_BENCH(OleNative) {
  const auto box = UiLinks.Box;
  UiLinks.Box = BoxPrint;
  ParameterSetsInit();
  CommentBufferCreate();
  OleFormatNative = RegisterClipboardFormatA("Native");
  OleContext.NativeFormat = (uint16_t)OleFormatNative;
  View view = {};
  view.MmPerPixelX = view.MmPerPixelY = view.PixelsPerMmX = view.PixelsPerMmY = view.Zoom = 1;
  OLEOBJECT* object = nullptr;   // the drawing is the program's one drawing: no record is consulted
  for (int records : {6500, 65000}) {
    BuffersCreate();
    BuffersLock();
    ObjBufEnsure((uint16_t)(records + 3), 0);
    for (int i = 1; i <= records; ++i) {
      ObjectRecord& r = RecWrite(i);
      r = ObjectRecord{};
      r.Matrix[0] = r.Matrix[3] = 1;
      r.Type = ObjLine;
      r.Line.OriginX = (float)(i % 250);
      r.Line.OriginY = (float)(i % 180);
      r.Line.Length = 5;
      ObjectBuffer.Count = (uint16_t)i;
    }
    bool ok = true;
    HANDLE data = nullptr;
    const double out = BenchMedian(5, [&] {
      if (data) GlobalFree(data);
      data = nullptr;
      ok &= ObjGetData(object, OleContext.NativeFormat, &data) == OLE_OK && data;
    });
    const double in = BenchMedian(5, [&] {
      // The library keeps its block; each round hands over a copy, as a container would.
      const SIZE_T size = GlobalSize(data);
      HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
      memcpy(GlobalLock(copy), GlobalLock(data), size);
      GlobalUnlock(copy);
      GlobalUnlock(data);
      ok &= ObjSetData(object, OleContext.NativeFormat, copy) == OLE_OK;
      ok &= OleNativeAdopt(&view) == 1 && ObjectBuffer.Count == records;
    });
    if (data) GlobalFree(data);
    data = nullptr;
    BenchReport("OleGetDataNative", records, records, out);
    BenchReport("OleSetDataNative", records, records, in);
    BenchCheck(ok, "OleNative: the data were not handed out or not taken in whole");
    BuffersFree();
  }
  UiLinks.Box = box;
}
