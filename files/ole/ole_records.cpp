// The OLE records and their allocation.
#include "files/ole/ole_records.h"

// Holds the shared OLE state and creates and frees its records. Allocate stores in each record the
// handle by which Free later releases it, and freeing runs downwards: a server takes its document
// along, a document its atoms and object. OleCurrentDocument and OleCurrentObject walk the same
// chain from OleContext.Server.
OleContextRecord OleContext = {};
uint16_t OleStartFailed = 0;

const OleLibraryCalls OleLibraryDefault = {OleRegisterServer, OleRevokeServer, OleRegisterServerDoc,
                                           OleRevokeServerDoc, OleSavedServerDoc};
OleLibraryCalls OleLibrary = OleLibraryDefault;

namespace {
template <typename Record, typename Table>
Record* Allocate(Table* methods) {
  HLOCAL own = LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, sizeof(Record));
  if (!own) return nullptr;
  Record* r = static_cast<Record*>(LocalLock(own));
  if (!r) {
    LocalFree(own);
    return nullptr;
  }
  r->Methods = methods;
  // 1 means that no release is awaited; a wait sets it to 0 first.
  r->Released = 1;
  r->Own = own;
  return r;
}

template <typename Record>
void Free(Record* r) {
  if (!r) return;
  // Own lies inside the block, so it is read before the block goes.
  HLOCAL own = r->Own;
  LocalUnlock(own);
  LocalFree(own);
}
}  // namespace

OleHooks OleLinks = {};

OleServerRecord* PServerAllocate(OLESERVERVTBL* methods) { return Allocate<OleServerRecord>(methods); }
OleDocumentRecord* PDocumentAllocate(OLESERVERDOCVTBL* methods) { return Allocate<OleDocumentRecord>(methods); }
OleObjectRecord* PObjectAllocate(OLEOBJECTVTBL* methods) { return Allocate<OleObjectRecord>(methods); }

void OleObjectFree(OleObjectRecord* object) { Free(object); }

void OleDocumentFree(OleDocumentRecord* document) {
  if (!document) return;
  // Global atoms are counted, so this gives back just this record's use of the name.
  if (document->DocumentName) GlobalDeleteAtom(document->DocumentName);
  if (document->ClientName) GlobalDeleteAtom(document->ClientName);
  OleObjectFree(document->Object);
  Free(document);
}

void OleServerFree(OleServerRecord* server) {
  if (!server) return;
  // Cleared before the freeing, so OleCurrentDocument cannot reach a freed record.
  if (OleContext.Server == server) OleContext.Server = nullptr;
  OleDocumentFree(server->Document);
  Free(server);
}

OleDocumentRecord* OleCurrentDocument() { return OleContext.Server ? OleContext.Server->Document : nullptr; }

OleObjectRecord* OleCurrentObject() {
  OleDocumentRecord* d = OleCurrentDocument();
  return d ? d->Object : nullptr;
}
