// The object methods, the client notification and the reading of received native data.
#include "files/ole/ole_object.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/string_ids.h"
#include "core/tool_state.h"
#include "files/document_record.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_layout.h"
#include "files/drawing_stream.h"
#include "files/exchange/clipboard.h"
#include "files/ole/ole_records.h"
#include "model/groups.h"
#include "model/object_buffer.h"
#include "model/record_init.h"
#include "render/view.h"
#include <algorithm>
#include <cstring>
#include <vector>

// Answers the library's calls on the served drawing and takes over drawings that a container
// sends. Output goes through ObjGetData, which has the current drawing made up in the asked
// format. Input takes two steps: ObjSetData only stores the block in OleNativeReceived and posts a
// command, and OleNativeAdopt later reads it into the object and text buffers or puts the old
// drawing back. Both sides lock the buffers only when they are not locked yet, so a caller's lock
// survives.
uint16_t OleUpdatePending = 0;
HGLOBAL OleNativeReceived = nullptr;

enum { ClipOleMode = 1 };

namespace {
// The cast holds because Methods is the record's first member, at the place of lpvtbl.
OleObjectRecord* ObjectOf(OLEOBJECT* o) { return reinterpret_cast<OleObjectRecord*>(o); }
}  // namespace

void* CALLBACK ObjQueryProtocol(OLEOBJECT* object, LPCSTR protocol) {
  char name[StringLimit + 1];
  if (!protocol || !StringLoad(OleProtocolNameStringId, name)) return nullptr;
  return strcmp(protocol, name) == 0 ? object : nullptr;
}

OLESTATUS CALLBACK ObjRelease(OLEOBJECT* o) {
  OleObjectRecord* object = ObjectOf(o);
  // The record stays allocated until its document frees it; without a client OLEClientNotify sends
  // nothing more.
  object->Released = 1;
  object->Client = nullptr;
  return OLE_OK;
}

OLESTATUS CALLBACK ObjShow(OLEOBJECT*, BOOL take_focus) {
  HWND main = AppState.MainWindow;
  AppState.ShowLock = 1;
  if (main) ShowWindow(main, SW_SHOWNORMAL);
  AppState.ShowLock = 0;
  if (main && take_focus) SetFocus(main);
  // Posted, so it runs after this call has returned to the library.
  if (main) PostMessageA(main, WM_COMMAND, CmdPlaceNewObjects, 0);
  OleUpdatePending = 0;
  return OLE_OK;
}

OLESTATUS CALLBACK ObjDoVerb(OLEOBJECT* o, UINT verb, BOOL show, BOOL) {
  // Verb 0 is the only one; without show it succeeds and changes nothing.
  if (verb != 0) return OLE_ERROR_DOVERB;
  if (!show) return OLE_OK;
  // show also serves as the focus wish; the focus argument of the verb is ignored.
  return o->lpvtbl->Show(o, show);
}

OLESTATUS CALLBACK ObjGetData(OLEOBJECT*, OLECLIPFORMAT format, HANDLE* out) {
  const bool lock = !BuffersLocked;
  if (lock) BuffersLock();
  const INT_PTR data = Cliphdl(&CanvasView, ClipOleMode, format);
  if (lock) BuffersUnlock();
  if (!data) return OLE_ERROR_MEMORY;
  if (out) *out = reinterpret_cast<HANDLE>(data);
  // The container now gets the current state, so nothing is left to save.
  FDirtySet(0);
  return OLE_OK;
}

OLESTATUS CALLBACK ObjSetData(OLEOBJECT*, OLECLIPFORMAT format, HANDLE data) {
  OleUpdatePending = 0;
  if (!format || format != OleContext.NativeFormat) return OLE_ERROR_FORMAT;
  // Data not yet read are replaced: their block is freed here, not by a command that never comes.
  if (OleNativeReceived && OleNativeReceived != data) GlobalFree(OleNativeReceived);
  OleNativeReceived = static_cast<HGLOBAL>(data);
  if (OleLinks.ResourcesRecreate) OleLinks.ResourcesRecreate();
  // Posted after the block is stored, since the command finds it only through the global.
  if (AppState.MainWindow) PostMessageA(AppState.MainWindow, WM_COMMAND, CmdOleDataAdopt, 0);
  OleUpdatePending = 1;
  return OLE_OK;
}

OLESTATUS CALLBACK ObjSetTargetDevice(OLEOBJECT*, HGLOBAL device) {
  // The block is handed over with the call, and nothing here uses it.
  if (device) GlobalFree(device);
  return OLE_OK;
}

OLESTATUS CALLBACK ObjSetBounds(OLEOBJECT*, const RECT*) { return OLE_OK; }

OLECLIPFORMAT CALLBACK ObjEnumFormats(OLEOBJECT*, OLECLIPFORMAT previous) {
  const OLECLIPFORMAT order[] = {OleContext.NativeFormat, OleContext.OwnerLinkFormat, CF_METAFILEPICT, CF_BITMAP,
                                 OleContext.ObjectLinkFormat, 0};
  if (previous == 0) return order[0];
  // Stops before the closing 0, so i + 1 stays inside the array: CF_METAFILEPICT gives CF_BITMAP,
  // ObjectLinkFormat gives 0, and an unknown format gives 0 as well.
  for (size_t i = 0; i + 1 < sizeof order / sizeof order[0]; ++i)
    if (order[i] == previous) return order[i + 1];
  return 0;
}

OLESTATUS CALLBACK ObjSetColorScheme(OLEOBJECT*, const LOGPALETTE*) { return OLE_ERROR_PALETTE; }

void OLEClientNotify(OleObjectRecord* object, int notification) {
  if (!object || !object->Client || !object->Client->lpvtbl || !object->Client->lpvtbl->CallBack) return;
  object->Client->lpvtbl->CallBack(object->Client, static_cast<OLE_NOTIFICATION>(notification),
                                   reinterpret_cast<OLEOBJECT*>(object));
}

int OleNativeAdopt(View* view) {
  HGLOBAL block = OleNativeReceived;
  // Taken out of the global first: from here this function alone owns the block, and a later
  // ObjSetData cannot free it.
  OleNativeReceived = nullptr;
  if (!block) return 0;
  const bool lock = !BuffersLocked;
  if (lock && !BuffersLock()) {
    GlobalFree(block);
    return 0;
  }
  if (!StreamBlockLock(block)) {
    MsgBoxId(GetFocus(), TitleStringId, MsgGraphicMemory);
    GlobalFree(block);
    if (lock) BuffersUnlock();
    return 0;
  }
  // The document as it stands, to put back when the data cannot be read.
  DocumentRecord kept;
  if (!DocumentKeep(&kept)) {
    StreamBlockUnlock();
    GlobalFree(block);
    if (lock) BuffersUnlock();
    return 0;
  }
  // Data that are no drawing at all are reported here: the reader refuses them without a word.
  const bool drawing = StreamEnd - StreamPointer >= 5 && DrawingMagicVersion(StreamPointer) != 0;
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  const int ok = drawing ? FDrawingRead(HFILE_ERROR, 0, 0, view, StreamMemory, 1) : 0;
  if (!drawing) MsgBoxId(GetFocus(), TitleStringId, MsgGraphicObjectDamaged);
  StreamBlockUnlock();
  GlobalFree(block);
  if (!ok) {
    DocumentPutBack(&kept);
    if (lock) BuffersUnlock();
    return 0;
  }
  DocumentKeepEnd(&kept);
  // The next free index: with 12 objects read, construction goes on at 13.
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  ObjectParamsSet(ToolState.ConstructionIndex, 2);
  // Too many groups only bring a message; the drawing read stays and 1 is returned.
  if (!GroupsRenumber(1)) MsgBoxId(GetFocus(), TitleStringId, MsgTooManyGroups);
  FDirtySet(0);
  if (lock) BuffersUnlock();
  return 1;
}
