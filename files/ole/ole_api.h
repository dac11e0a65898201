// The OLE 1 server interface as the platform's server library (OLESVR32) publishes it: status
// codes, notifications, the method tables a server hands to the library and a container's client
// record, and the library calls the program makes.
#pragma once
#include <windows.h>

typedef LONG_PTR LHSERVER;
typedef LONG_PTR LHSERVERDOC;
typedef WORD OLECLIPFORMAT;

enum OLESTATUS {
  OLE_OK = 0,
  OLE_WAIT_FOR_RELEASE = 1,
  OLE_BUSY = 2,
  OLE_ERROR_MEMORY = 4,
  OLE_ERROR_FORMAT = 12,
  OLE_ERROR_GENERIC = 19,
  OLE_ERROR_PALETTE = 23,
  OLE_ERROR_TEMPLATE = 30,
  OLE_ERROR_NEW = 31,
  OLE_ERROR_EDIT = 32,
  OLE_ERROR_OPEN = 33,
  OLE_ERROR_COMMAND = 38,
  OLE_ERROR_DOVERB = 40,
};

enum OLE_NOTIFICATION { OLE_CHANGED = 0, OLE_SAVED = 1, OLE_CLOSED = 2, OLE_RENAMED = 3 };
enum OLE_SERVER_USE { OLE_SERVER_MULTI = 0, OLE_SERVER_SINGLE = 1 };

struct OLESERVER;
struct OLESERVERDOC;
struct OLEOBJECT;
struct OLECLIENT;

struct OLESERVERVTBL {
  OLESTATUS(CALLBACK* Open)(OLESERVER*, LHSERVERDOC, LPCSTR, OLESERVERDOC**);
  OLESTATUS(CALLBACK* Create)(OLESERVER*, LHSERVERDOC, LPCSTR, LPCSTR, OLESERVERDOC**);
  OLESTATUS(CALLBACK* CreateFromTemplate)(OLESERVER*, LHSERVERDOC, LPCSTR, LPCSTR, LPCSTR, OLESERVERDOC**);
  OLESTATUS(CALLBACK* Edit)(OLESERVER*, LHSERVERDOC, LPCSTR, LPCSTR, OLESERVERDOC**);
  OLESTATUS(CALLBACK* Exit)(OLESERVER*);
  OLESTATUS(CALLBACK* Release)(OLESERVER*);
  OLESTATUS(CALLBACK* Execute)(OLESERVER*, HGLOBAL);
};

struct OLESERVERDOCVTBL {
  OLESTATUS(CALLBACK* Save)(OLESERVERDOC*);
  OLESTATUS(CALLBACK* Close)(OLESERVERDOC*);
  OLESTATUS(CALLBACK* SetHostNames)(OLESERVERDOC*, LPCSTR client, LPCSTR document);
  OLESTATUS(CALLBACK* SetDocDimensions)(OLESERVERDOC*, const RECT*);
  OLESTATUS(CALLBACK* GetObject)(OLESERVERDOC*, LPCSTR item, OLEOBJECT**, OLECLIENT*);
  OLESTATUS(CALLBACK* Release)(OLESERVERDOC*);
  OLESTATUS(CALLBACK* SetColorScheme)(OLESERVERDOC*, const LOGPALETTE*);
  OLESTATUS(CALLBACK* Execute)(OLESERVERDOC*, HGLOBAL);
};

// The whole published object table; a server fills the first ten entries, the rest belong to the
// client side and stay empty.
struct OLEOBJECTVTBL {
  void*(CALLBACK* QueryProtocol)(OLEOBJECT*, LPCSTR);
  OLESTATUS(CALLBACK* Release)(OLEOBJECT*);
  OLESTATUS(CALLBACK* Show)(OLEOBJECT*, BOOL take_focus);
  OLESTATUS(CALLBACK* DoVerb)(OLEOBJECT*, UINT verb, BOOL show, BOOL take_focus);
  OLESTATUS(CALLBACK* GetData)(OLEOBJECT*, OLECLIPFORMAT, HANDLE*);
  OLESTATUS(CALLBACK* SetData)(OLEOBJECT*, OLECLIPFORMAT, HANDLE);
  OLESTATUS(CALLBACK* SetTargetDevice)(OLEOBJECT*, HGLOBAL);
  OLESTATUS(CALLBACK* SetBounds)(OLEOBJECT*, const RECT*);
  OLECLIPFORMAT(CALLBACK* EnumFormats)(OLEOBJECT*, OLECLIPFORMAT);
  OLESTATUS(CALLBACK* SetColorScheme)(OLEOBJECT*, const LOGPALETTE*);
  // Delete, SetHostNames, SaveToStream, Clone, CopyFromLink, Equal, CopyToClipboard, Draw,
  // Activate, Execute, Close, Update, Reconnect, ObjectConvert, GetLinkUpdateOptions,
  // SetLinkUpdateOptions, Rename, QueryName, QueryType, QueryBounds, QuerySize, QueryOpen,
  // QueryOutOfDate, QueryReleaseStatus, QueryReleaseError, QueryReleaseMethod, RequestData,
  // ObjectLong, ChangeData.
  void* ClientEntries[29];
};

struct OLECLIENTVTBL {
  int(CALLBACK* CallBack)(OLECLIENT*, OLE_NOTIFICATION, OLEOBJECT*);
};

struct OLESERVER { OLESERVERVTBL* lpvtbl; };
struct OLESERVERDOC { OLESERVERDOCVTBL* lpvtbl; };
struct OLEOBJECT { OLEOBJECTVTBL* lpvtbl; };
struct OLECLIENT { OLECLIENTVTBL* lpvtbl; };

static_assert(sizeof(OLEOBJECTVTBL) == 39 * sizeof(void*), "the published object table has 39 entries");

extern "C" {
OLESTATUS WINAPI OleRegisterServer(LPCSTR class_name, OLESERVER* server, LHSERVER* handle, HINSTANCE instance,
                                   OLE_SERVER_USE use);
OLESTATUS WINAPI OleRevokeServer(LHSERVER server);
OLESTATUS WINAPI OleRegisterServerDoc(LHSERVER server, LPCSTR document_name, OLESERVERDOC* document,
                                      LHSERVERDOC* handle);
OLESTATUS WINAPI OleRevokeServerDoc(LHSERVERDOC document);
OLESTATUS WINAPI OleSavedServerDoc(LHSERVERDOC document);
}
