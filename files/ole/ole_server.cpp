// The server and document methods.
#include "files/ole/ole_server.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/string_ids.h"
#include "files/named_open.h"
#include "files/ole/ole_embedded.h"
#include "files/ole/ole_records.h"
#include "model/object_buffer.h"
#include <cstdio>

// Answers the library's calls on the server and its documents. Open, create, template and edit all
// end in DocumentStart, which makes a new record the current document; only open and template read
// a drawing first, through StartDatei. DocGetObject then adds the object that stands for the
// drawing, and DocRelease takes it away again. Shutting down relies on the server's handle: it is
// set to 0 before a revoke, and ServerRelease frees the document only once it is 0.
enum { AtomNameLimit = 255, CaptionNameLimit = 200 };

namespace {
OleServerRecord* ServerOf(OLESERVER* s) { return reinterpret_cast<OleServerRecord*>(s); }
OleDocumentRecord* DocumentOf(OLESERVERDOC* d) { return reinterpret_cast<OleDocumentRecord*>(d); }

// A new document record, made the server's current document, with the library's handle. The
// document it replaces is freed when the library never got it (the start-up's first record).
OleDocumentRecord* DocumentStart(OleServerRecord* server, LHSERVERDOC handle, OLESERVERDOC** out) {
  OleDocumentRecord* d = PDocumentAllocate(&OleContext.DocumentMethods);
  if (!d) return nullptr;
  if (server->Document && !server->Document->Document) OleDocumentFree(server->Document);
  server->Document = d;
  d->Document = handle;
  if (out) *out = reinterpret_cast<OLESERVERDOC*>(d);
  return d;
}

void CanvasRepaint() {
  const bool lock = !BuffersLocked;
  if (lock) BuffersLock();
  if (ShellWindows.Canvas) {
    InvalidateRect(ShellWindows.Canvas, nullptr, TRUE);
    UpdateWindow(ShellWindows.Canvas);
  }
  if (lock) BuffersUnlock();
}

// A global atom for a name of any length: longer names are cut to what an atom holds.
ATOM AtomOf(LPCSTR name) {
  char cut[AtomNameLimit + 1];
  // A 300-character name keeps its first 255; a null or empty one gives 0, the mark for no atom.
  lstrcpynA(cut, name ? name : "", sizeof cut);
  return cut[0] ? GlobalAddAtomA(cut) : 0;
}
}  // namespace

OLESTATUS CALLBACK ServerOpen(OLESERVER* s, LHSERVERDOC handle, LPCSTR file, OLESERVERDOC** out) {
  OleServerRecord* server = ServerOf(s);
  // The drawing is replaced before the record is made, so a failed open leaves an empty drawing
  // and the former document record.
  if (!StartDatei(file, 0)) return OLE_ERROR_OPEN;
  if (!DocumentStart(server, handle, out)) return OLE_ERROR_OPEN;
  CanvasRepaint();
  AppState.DocumentLoaded = 1;
  return OLE_OK;
}

OLESTATUS CALLBACK ServerCreate(OLESERVER* s, LHSERVERDOC handle, LPCSTR, LPCSTR, OLESERVERDOC** out) {
  // Makes just the record: the drawing in the buffers stays, and both names are ignored.
  return DocumentStart(ServerOf(s), handle, out) ? OLE_OK : OLE_ERROR_NEW;
}

OLESTATUS CALLBACK ServerCreateFromTemplate(OLESERVER* s, LHSERVERDOC handle, LPCSTR, LPCSTR, LPCSTR template_name,
                                            OLESERVERDOC** out) {
  if (!StartDatei(template_name, 0)) return OLE_ERROR_TEMPLATE;
  if (!DocumentStart(ServerOf(s), handle, out)) return OLE_ERROR_TEMPLATE;
  AppState.DocumentLoaded = 1;
  return OLE_OK;
}

OLESTATUS CALLBACK ServerEdit(OLESERVER* s, LHSERVERDOC handle, LPCSTR, LPCSTR, OLESERVERDOC** out) {
  // The drawing to edit is not read here; its native data come in through ObjSetData.
  return DocumentStart(ServerOf(s), handle, out) ? OLE_OK : OLE_ERROR_EDIT;
}

OLESTATUS CALLBACK ServerExit(OLESERVER* s) {
  OleServerRecord* server = ServerOf(s);
  HWND main = AppState.MainWindow;
  if (main) ShowWindow(main, SW_HIDE);
  server->Released = 0;
  const LHSERVER handle = server->Server;
  // Cleared first, so a ServerRelease called within the revoke takes the path that frees the
  // document.
  server->Server = 0;
  if (handle) OleLibrary.RevokeServer(handle);
  if (main) DestroyWindow(main);
  return OLE_OK;
}

OLESTATUS CALLBACK ServerRelease(OLESERVER* s) {
  OleServerRecord* server = ServerOf(s);
  server->Released = 1;
  HWND main = AppState.MainWindow;
  // A hidden window with a live handle keeps its document here; the server is still registered,
  // and the posted close starts the shutdown.
  if (main && !IsWindowVisible(main) && server->Server) {
    PostMessageA(main, WM_CLOSE, 0, 0);
    return OLE_OK;
  }
  // With the server revoked the document record can go; the pointer is cleared so that
  // OleServerFree does not free it again.
  if (!server->Server) {
    OleDocumentFree(server->Document);
    server->Document = nullptr;
  }
  if (main) PostMessageA(main, WM_CLOSE, 0, 0);
  return OLE_OK;
}

OLESTATUS CALLBACK ServerExecute(OLESERVER*, HGLOBAL) { return OLE_ERROR_COMMAND; }

OLESTATUS CALLBACK DocSave(OLESERVERDOC*) {
  // Sent, not posted, so the command has run when the library gets its answer.
  if (AppState.MainWindow) SendMessageA(AppState.MainWindow, WM_COMMAND, CmdSave, 0);
  return OLE_OK;
}

OLESTATUS CALLBACK DocClose(OLESERVERDOC* d) { return OleLibrary.RevokeServerDoc(DocumentOf(d)->Document); }

OLESTATUS CALLBACK DocSetHostNames(OLESERVERDOC* d, LPCSTR client, LPCSTR name) {
  OleDocumentRecord* document = DocumentOf(d);
  if (!client) client = "";
  if (!name) name = "";
  char caption[2 * CaptionNameLimit + 8];
  // Two names of at most 200 characters, the 4 characters between them and the closing null need
  // 405 of the 408 bytes.
  snprintf(caption, sizeof caption, "%.*s in %.*s", (int)CaptionNameLimit, name, (int)CaptionNameLimit, client);
  if (OleLinks.CaptionSet) OleLinks.CaptionSet(AppState.MainWindow, MainCaptionStringId, caption);
  MenuEmbeddingSet(client, 1);
  // The new atoms first: a name given again keeps its atom.
  const ATOM document_atom = AtomOf(name), client_atom = AtomOf(client);
  if (document->DocumentName) GlobalDeleteAtom(document->DocumentName);
  if (document->ClientName) GlobalDeleteAtom(document->ClientName);
  document->DocumentName = document_atom;
  document->ClientName = client_atom;
  return OLE_OK;
}

OLESTATUS CALLBACK DocSetDocDimensions(OLESERVERDOC*, const RECT*) { return OLE_OK; }

OLESTATUS CALLBACK DocGetObject(OLESERVERDOC* d, LPCSTR, OLEOBJECT** out, OLECLIENT* client) {
  OleDocumentRecord* document = DocumentOf(d);
  OleObjectRecord* object = PObjectAllocate(&OleContext.ObjectMethods);
  if (!object) return OLE_ERROR_MEMORY;
  document->Object = object;
  // OLEClientNotify reaches the container through this pointer until ObjRelease clears it.
  object->Client = client;
  if (out) *out = reinterpret_cast<OLEOBJECT*>(object);
  return OLE_OK;
}

OLESTATUS CALLBACK DocRelease(OLESERVERDOC* d) {
  OleDocumentRecord* document = DocumentOf(d);
  if (document->DocumentName) GlobalDeleteAtom(document->DocumentName);
  if (document->ClientName) GlobalDeleteAtom(document->ClientName);
  // Zeroed because the record itself lives on: OleDocumentFree would otherwise delete the same
  // atoms a second time.
  document->DocumentName = document->ClientName = 0;
  OleObjectFree(document->Object);
  document->Object = nullptr;
  document->Released = 1;
  return OLE_OK;
}

OLESTATUS CALLBACK DocSetColorScheme(OLESERVERDOC*, const LOGPALETTE*) { return OLE_ERROR_PALETTE; }
OLESTATUS CALLBACK DocExecute(OLESERVERDOC*, HGLOBAL) { return OLE_ERROR_COMMAND; }
