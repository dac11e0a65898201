// The records through which the program serves OLE 1 containers: the one OleContext with the
// three method tables and the registered formats, and the server, document and object records
// that the server library receives and hands back. Each record is a zero-filled local block that
// keeps its own handle and begins with the pointer to its method table, as the published
// structures require.
#pragma once
#include <windows.h>
#include <cstdint>
#include "files/ole/ole_api.h"

struct OleDocumentRecord;
struct OleObjectRecord;

struct OleServerRecord {
  OLESERVERVTBL* Methods;
  LHSERVER Server;               // 0 after the server was revoked
  uint16_t Released;             // set by the server's Release
  uint16_t EmbeddedWithoutFile;  // the drawing lives only in the container
  uint16_t Linked;               // the drawing is a file the container links to
  uint16_t ShowCommand;          // SW_HIDE for an embedded start
  HLOCAL Own;
  OleDocumentRecord* Document;   // the current document
};

struct OleDocumentRecord {
  OLESERVERDOCVTBL* Methods;
  LHSERVERDOC Document;
  uint16_t Released;
  ATOM DocumentName;             // the container's name for the object; 0 when none
  ATOM ClientName;               // the container's application name; 0 when none
  HLOCAL Own;
  OleObjectRecord* Object;       // handed out by GetObject
};

struct OleObjectRecord {
  OLEOBJECTVTBL* Methods;
  uint16_t Released;
  OLECLIENT* Client;             // the container's client, until Release
  HLOCAL Own;
};

struct OleContextRecord {
  OleServerRecord* Server;       // none before start-up and after a refused registration
  OLESERVERVTBL ServerMethods;
  OLESERVERDOCVTBL DocumentMethods;
  OLEOBJECTVTBL ObjectMethods;
  uint16_t NativeFormat;
  uint16_t OwnerLinkFormat;
  uint16_t ObjectLinkFormat;
};
extern OleContextRecord OleContext;

// New records with their method table, released 1 and own handle set; null when local memory is
// exhausted.
OleServerRecord* PServerAllocate(OLESERVERVTBL* methods);
OleDocumentRecord* PDocumentAllocate(OLESERVERDOCVTBL* methods);
OleObjectRecord* PObjectAllocate(OLEOBJECTVTBL* methods);
// Frees a record through its own handle; null does nothing. A document takes its object along.
void OleServerFree(OleServerRecord* server);
void OleDocumentFree(OleDocumentRecord* document);
void OleObjectFree(OleObjectRecord* object);

// The current document of the server, and its object; null when there is none.
OleDocumentRecord* OleCurrentDocument();
OleObjectRecord* OleCurrentObject();

// Set when the server's start-up failed (not for a refused registration); the main frame then
// warns (message 951) unless registration checks are skipped.
extern uint16_t OleStartFailed;

// The server library's calls, which tests replace to make one refuse.
struct OleLibraryCalls {
  OLESTATUS(WINAPI* RegisterServer)(LPCSTR, OLESERVER*, LHSERVER*, HINSTANCE, OLE_SERVER_USE);
  OLESTATUS(WINAPI* RevokeServer)(LHSERVER);
  OLESTATUS(WINAPI* RegisterServerDoc)(LHSERVER, LPCSTR, OLESERVERDOC*, LHSERVERDOC*);
  OLESTATUS(WINAPI* RevokeServerDoc)(LHSERVERDOC);
  OLESTATUS(WINAPI* SavedServerDoc)(LHSERVERDOC);
};
extern OleLibraryCalls OleLibrary;
extern const OleLibraryCalls OleLibraryDefault;

// What the OLE side asks of the layers above; start-up fills them (ShellLinksInstall), tests
// install recorders. A null member does nothing.
struct OleHooks {
  void (*CaptionSet)(HWND window, int id, const char* name);   // the main caption
  void (*ResourcesRecreate)();                                 // the drawing's brushes and pens
};
extern OleHooks OleLinks;
