// The OLE server's start-up: the command-line words, the formats, the tables, the registration.
#include "files/ole/ole_startup.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/string_ids.h"
#include "files/exchange/clipboard.h"
#include "files/ole/ole_object.h"
#include "files/ole/ole_records.h"
#include "files/ole/ole_server.h"
#include "model/parameter_sets.h"
#include <cstring>

namespace {
// Brings the program up as an OLE 1 server and takes it down again. The command line is first cut
// into words; FOLEInstanceInit then registers the clipboard formats, fills the method tables,
// registers the server and, from the words, decides whether a first document is registered too.
// The library calls back through the tables in the context record, so that record must outlive the
// registration. FOLEExit is the counterpart and frees the server record.
bool IsSeparator(char c) { return c == '\t' || c == '\r' || c == '\n'; }

// Gives 0 both for a missing or empty name and for a refused registration, so callers test just
// one value. Windows returns the same number to every program that registers the same name.
UINT FormatRegister(int id) {
  char name[StringLimit + 1];
  if (!StringLoad(id, name) || !name[0]) return 0;
  return RegisterClipboardFormatA(name);
}
}  // namespace

// The first character of text decides whether a blank ends the word, so mode 0 must be called at
// the word's start and not in its middle. With "-x a b" it stops at the blank after "-x"; with "a
// b" it runs to the end.
char* WordSkip(char* text, int mode) {
  const bool blanks = *text == '-' || *text == '/';
  char* p = text;
  if (mode == 1) {
    // A blank before a word is never part of it.
    while (*p && (IsSeparator(*p) || *p == ' ')) ++p;
  } else {
    while (*p && !IsSeparator(*p) && !(blanks && *p == ' ')) ++p;
  }
  return p;
}

// The pointers lead into line itself, so the line must live as long as the block. For "-x C:\a
// b.qvz" the result is "-x", "C:\a b.qvz" and null.
char** HListParse(char* line) {
  HLOCAL block = LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, (CommandWordLimit + 1) * sizeof(char*));
  if (!block) return nullptr;
  char** words = static_cast<char**>(block);
  // A null line still gives a block, with no words in it, so null means only that memory ran
  // short.
  if (!line) return words;
  char* p = line;
  // Stopping at 64 words leaves the 65th pointer at the zero from the allocation, which ends the
  // list.
  for (int n = 0; n < CommandWordLimit;) {
    p = WordSkip(p, 1);
    if (!*p) break;
    char* word = p;
    char* end;
    if (*p == '"') {
      // A name in double quotes, as the shell passes names of associated files.
      word = p + 1;
      end = strchr(word, '"');
      // Without a closing quote the name runs to the end of the line.
      if (!end) end = word + strlen(word);
    } else {
      end = WordSkip(p, 0);
      // Blanks at the end of the line are no part of a name.
      if (!*end)
        while (end > word && end[-1] == ' ') --end;
    }
    words[n++] = word;
    // At the end of the line the word already has its zero byte, and stepping past it would leave
    // the string. After trailing blanks were cut, end stands on a blank instead, gets a zero, and
    // the next round skips the rest.
    if (!*end) break;
    *end = 0;
    p = end + 1;
  }
  return words;
}

int FOLEVtblInitServer(HINSTANCE, OLESERVERVTBL* t) {
  t->Open = ServerOpen;
  t->Create = ServerCreate;
  t->CreateFromTemplate = ServerCreateFromTemplate;
  t->Edit = ServerEdit;
  t->Exit = ServerExit;
  t->Release = ServerRelease;
  t->Execute = ServerExecute;
  return t->Open && t->Create && t->CreateFromTemplate && t->Edit && t->Exit && t->Release && t->Execute;
}

int FOLEVtblInitDocument(HINSTANCE, OLESERVERDOCVTBL* t) {
  t->Save = DocSave;
  t->Close = DocClose;
  t->SetHostNames = DocSetHostNames;
  t->SetDocDimensions = DocSetDocDimensions;
  t->GetObject = DocGetObject;
  t->Release = DocRelease;
  t->SetColorScheme = DocSetColorScheme;
  t->Execute = DocExecute;
  return t->Save && t->Close && t->SetHostNames && t->SetDocDimensions && t->GetObject && t->Release &&
         t->SetColorScheme && t->Execute;
}

// Clears the whole table first, so an entry that is not assigned here is null rather than leftover
// memory.
int FOLEVtblInitObject(HINSTANCE, OLEOBJECTVTBL* t) {
  *t = OLEOBJECTVTBL{};
  t->QueryProtocol = ObjQueryProtocol;
  t->Release = ObjRelease;
  t->Show = ObjShow;
  t->DoVerb = ObjDoVerb;
  t->GetData = ObjGetData;
  t->SetData = ObjSetData;
  t->SetTargetDevice = ObjSetTargetDevice;
  t->SetBounds = ObjSetBounds;
  t->EnumFormats = ObjEnumFormats;
  t->SetColorScheme = ObjSetColorScheme;
  return t->QueryProtocol && t->Release && t->Show && t->DoVerb && t->GetData && t->SetData &&
         t->SetTargetDevice && t->SetBounds && t->EnumFormats && t->SetColorScheme;
}

void OLEVtblFreeServer(OLESERVERVTBL*) {}
void OLEVtblFreeDocument(OLESERVERDOCVTBL*) {}
void OLEVtblFreeObject(OLEOBJECTVTBL*) {}

// Goes from formats to tables to server to document, because each step uses the one before: the
// records are allocated with pointers to the filled tables, and a document can be registered only
// under a server handle.
int FOLEInstanceInit(OleContextRecord* context, HINSTANCE instance, const char* class_name, char** words,
                     uint16_t show_command) {
  const UINT native = FormatRegister(OleNativeNameStringId), owner_link = FormatRegister(OleOwnerLinkNameStringId),
             object_link = FormatRegister(OleObjectLinkNameStringId);
  if (!native || !owner_link || !object_link) return 0;
  // Registered clipboard formats lie between 0xC000 and 0xFFFF, so the cut to 16 bits loses
  // nothing.
  context->NativeFormat = (uint16_t)native;
  context->OwnerLinkFormat = (uint16_t)owner_link;
  context->ObjectLinkFormat = (uint16_t)object_link;
  OleFormatNative = native;
  OleFormatOwnerLink = owner_link;
  OleFormatObjectLink = object_link;

  if (!FOLEVtblInitServer(instance, &context->ServerMethods) ||
      !FOLEVtblInitDocument(instance, &context->DocumentMethods) ||
      !FOLEVtblInitObject(instance, &context->ObjectMethods))
    return 0;

  OleServerRecord* server = PServerAllocate(&context->ServerMethods);
  if (!server) return 0;
  context->Server = server;
  server->ShowCommand = show_command;
  if (OleLibrary.RegisterServer(class_name, reinterpret_cast<OLESERVER*>(server), &server->Server, instance,
                                OLE_SERVER_MULTI) != OLE_OK) {
    OleServerFree(server);
    // Clearing the pointer keeps FOLEExit from freeing the record a second time.
    context->Server = nullptr;
    return SkipRegistration;
  }

  AppState.Embedded = 0;
  server->EmbeddedWithoutFile = 0;
  server->Linked = 0;
  const char* document_name = nullptr;
  if (words && words[0]) {
    const char* first = words[0];
    if (*first == '-' || *first == '/') ++first;
    char embedding[StringLimit + 1];
    // Only the first nine characters count, in either case, after one leading "-" or "/" has been
    // dropped.
    if (StringLoad(OleEmbeddingWordStringId, embedding) && _strnicmp(first, embedding, 9) == 0) {
      AppState.Embedded = 1;
      server->ShowCommand = SW_HIDE;
    }
    if (words[1]) {
      server->Linked = 1;
      document_name = words[1];
    } else {
      server->EmbeddedWithoutFile = 1;
    }
  }

  OleDocumentRecord* document = PDocumentAllocate(&context->DocumentMethods);
  if (!document) {
    // The handle is revoked before it is zeroed. context->Server stays set, unlike after a refused
    // registration, so FOLEExit can still reach the record.
    OleLibrary.RevokeServer(server->Server);
    server->Server = 0;
    return 0;
  }
  server->Document = document;
  // Without a file there is no name to register yet; the document record just stands ready.
  if (server->EmbeddedWithoutFile) return 1;

  char untitled[StringLimit + 1];
  if (!document_name || !document_name[0]) document_name = StringLoad(UntitledStringId, untitled);
  if (OleLibrary.RegisterServerDoc(server->Server, document_name, reinterpret_cast<OLESERVERDOC*>(document),
                                   &document->Document) == OLE_OK)
    return 1;
  OleLibrary.RevokeServer(server->Server);
  server->Server = 0;
  return 0;
}

// The server record goes before the tables, since it was allocated with a pointer to one of them.
// A second call finds Server null and frees nothing.
int FOLEExit(OleContextRecord* context) {
  if (context->Server) OleServerFree(context->Server);
  context->Server = nullptr;
  OLEVtblFreeServer(&context->ServerMethods);
  OLEVtblFreeDocument(&context->DocumentMethods);
  OLEVtblFreeObject(&context->ObjectMethods);
  return 1;
}
