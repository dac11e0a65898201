// The object methods the OLE 1 library calls: data in a format, native data to edit, showing the
// program and its verb; and the way back to the container, OLEClientNotify. The object stands
// for the program's one drawing.
#pragma once
#include <windows.h>
#include <cstdint>
#include "files/ole/ole_api.h"

struct View;
struct OleObjectRecord;

void* CALLBACK ObjQueryProtocol(OLEOBJECT* object, LPCSTR protocol);
OLESTATUS CALLBACK ObjRelease(OLEOBJECT* object);
OLESTATUS CALLBACK ObjShow(OLEOBJECT* object, BOOL take_focus);
OLESTATUS CALLBACK ObjDoVerb(OLEOBJECT* object, UINT verb, BOOL show, BOOL take_focus);
OLESTATUS CALLBACK ObjGetData(OLEOBJECT* object, OLECLIPFORMAT format, HANDLE* out);
OLESTATUS CALLBACK ObjSetData(OLEOBJECT* object, OLECLIPFORMAT format, HANDLE data);
OLESTATUS CALLBACK ObjSetTargetDevice(OLEOBJECT* object, HGLOBAL device);
OLESTATUS CALLBACK ObjSetBounds(OLEOBJECT* object, const RECT* bounds);
OLECLIPFORMAT CALLBACK ObjEnumFormats(OLEOBJECT* object, OLECLIPFORMAT previous);
OLESTATUS CALLBACK ObjSetColorScheme(OLEOBJECT* object, const LOGPALETTE* palette);

// Tells the container of object that it changed, was saved or closed; nothing without an object,
// a client or its method table.
void OLEClientNotify(OleObjectRecord* object, int notification);

// Set when a container handed over native data; the canvas's next paint then posts command 227
// (the view fitted to the new drawing) and clears it; the object's Show clears it too.
extern uint16_t OleUpdatePending;
// The native data a container handed over, waiting for command 126; that command frees it.
extern HGLOBAL OleNativeReceived;

// Command 126: replaces the drawing by the native data received. A block that cannot be read
// leaves the drawing as it was (the reader has reported why); the block is freed either way.
// Nothing without a block. 1 when a drawing was read.
int OleNativeAdopt(View* view);
