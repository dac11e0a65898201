// The server and document methods the OLE 1 library calls: open a linked file, create or edit an
// embedded drawing, end the server; save, close and release the document, take the container's
// names and hand out the object. Each returns a published status code.
#pragma once
#include "files/ole/ole_api.h"

OLESTATUS CALLBACK ServerOpen(OLESERVER* server, LHSERVERDOC handle, LPCSTR file, OLESERVERDOC** out);
OLESTATUS CALLBACK ServerCreate(OLESERVER* server, LHSERVERDOC handle, LPCSTR class_name, LPCSTR document,
                                OLESERVERDOC** out);
OLESTATUS CALLBACK ServerCreateFromTemplate(OLESERVER* server, LHSERVERDOC handle, LPCSTR class_name,
                                            LPCSTR document, LPCSTR template_name, OLESERVERDOC** out);
OLESTATUS CALLBACK ServerEdit(OLESERVER* server, LHSERVERDOC handle, LPCSTR class_name, LPCSTR document,
                              OLESERVERDOC** out);
OLESTATUS CALLBACK ServerExit(OLESERVER* server);
OLESTATUS CALLBACK ServerRelease(OLESERVER* server);
OLESTATUS CALLBACK ServerExecute(OLESERVER* server, HGLOBAL commands);

OLESTATUS CALLBACK DocSave(OLESERVERDOC* document);
OLESTATUS CALLBACK DocClose(OLESERVERDOC* document);
OLESTATUS CALLBACK DocSetHostNames(OLESERVERDOC* document, LPCSTR client, LPCSTR name);
OLESTATUS CALLBACK DocSetDocDimensions(OLESERVERDOC* document, const RECT* bounds);
OLESTATUS CALLBACK DocGetObject(OLESERVERDOC* document, LPCSTR item, OLEOBJECT** out, OLECLIENT* client);
OLESTATUS CALLBACK DocRelease(OLESERVERDOC* document);
OLESTATUS CALLBACK DocSetColorScheme(OLESERVERDOC* document, const LOGPALETTE* palette);
OLESTATUS CALLBACK DocExecute(OLESERVERDOC* document, HGLOBAL commands);
