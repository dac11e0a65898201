// The embedded File commands and the release wait.
#include "files/ole/ole_embedded.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/string_ids.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "files/ole/ole_object.h"
#include "files/ole/ole_records.h"
#include "model/buffer_maintenance.h"
#include "render/font_table.h"
#include <cstdio>
#include <cstring>

// Carries out New, Save and Exit while a container is served, and sets the menu texts that go with
// it. FFileNew and FFileExit first pass FCleanVerify, which saves a linked file through FFileSave
// but tells the container of an embedded drawing through OLEClientNotify. FFileExit then revokes
// the server and, when the library asks for it, handles messages in FOLEReleaseWait until
// ServerRelease sets the flag. The served document and the linked state come from OleContext.
enum { ClientNameLimit = 40, MenuClientLimit = 64, CompactUnusedAtomsAndEmpty = 1 + 4 };

namespace {
// The client name of the current document (at most 40 characters), empty without one.
void ClientName(char* name, size_t capacity) {
  name[0] = 0;
  OleDocumentRecord* d = OleCurrentDocument();
  if (!d || !d->ClientName) return;
  char full[256];
  if (!GlobalGetAtomNameA(d->ClientName, full, sizeof full)) return;
  // lstrcpynA counts the closing null, so a limit of 41 keeps 40 characters; a smaller buffer
  // lowers it further.
  lstrcpynA(name, full, (int)(capacity < ClientNameLimit + 1 ? capacity : ClientNameLimit + 1));
}

bool Linked() { return OleContext.Server && OleContext.Server->Linked; }
}  // namespace

int FCleanVerify(AppStateRecord* app) {
  if (!app->Dirty) return 1;
  // Room for two loaded strings and a 40-character client name, so the joined question is not cut.
  char text[3 * (StringLimit + 1) + ClientNameLimit];
  if (Linked()) {
    StringLoad(MsgOleChangedSave, text);
  } else {
    char start[StringLimit + 1], end[StringLimit + 1], client[ClientNameLimit + 1];
    StringLoad(MsgOleUpdateStart, start);
    StringLoad(MsgOleUpdateEnd, end);
    ClientName(client, sizeof client);
    snprintf(text, sizeof text, "%s%s%s", start, client, end);
  }
  const int answer = AskText(app->MainWindow, TitleStringId, text, MB_YESNOCANCEL);
  if (answer == IDCANCEL) return 0;
  // No lets the caller go on with the changes unsaved and the dirty mark still set.
  if (answer == IDNO) return 1;
  if (Linked()) return FFileSave(app);
  OLEClientNotify(OleCurrentObject(), OLE_CLOSED);
  return 1;
}

int FFileNew(AppStateRecord* app) {
  return FCleanVerify(app) ? 1 : 0;
}

int FFileSave(AppStateRecord* app) {
  if (Linked()) {
    ObjBufCompact(CompactUnusedAtomsAndEmpty);
    FontTableCompact();
    uint32_t size = 0;
    // A failed write ends here, before the library is told of a save that did not happen.
    if (!FDrawingWrite(StreamFileChosen, 0, 1, &size)) return 0;
  }
  OleDocumentRecord* d = OleCurrentDocument();
  const OLESTATUS status = d ? OleLibrary.SavedServerDoc(d->Document) : OLE_ERROR_GENERIC;
  if (status == OLE_OK) {
    FDirtySet(0);
    app->Dirty = 0;
    return 1;
  }
  app->Dirty = 1;
  return 0;
}

int FFileExit(AppStateRecord* app) {
  if (!FCleanVerify(app)) return 0;
  OleServerRecord* server = OleContext.Server;
  // A server already revoked (or never registered) has nothing to wait for.
  if (!server || !server->Server) return 1;
  const LHSERVER handle = server->Server;
  // Cleared before the revoke, because ServerRelease may run inside it and takes 0 as the sign to
  // free the document.
  server->Server = 0;
  const OLESTATUS status = OleLibrary.RevokeServer(handle);
  if (status == OLE_WAIT_FOR_RELEASE) {
    server->Released = 0;
    FOLEReleaseWait(&server->Released, handle);
    return 1;
  }
  return status == OLE_OK ? 1 : 0;
}

// Returns 0 when a quit message ended the wait before the release came.
uint16_t FOLEReleaseWait(uint16_t* released, LONG_PTR) {
  *released = 0;
  MSG message;
  while (!*released) {
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // Leave the quit for the main loop.
        PostQuitMessage((int)message.wParam);
        break;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    } else {
      // Sleeps until a message arrives instead of spinning; ServerRelease sets the flag while
      // messages are handled here.
      WaitMessage();
    }
  }
  return *released;
}

void MenuEmbeddingSet(const char* client, int embedded) {
  HMENU menu = AppState.MainWindow ? GetMenu(AppState.MainWindow) : nullptr;
  if (!menu) return;
  char update[StringLimit + 1 + MenuClientLimit], leave[StringLimit + 1 + MenuClientLimit];
  if (embedded) {
    char format[StringLimit + 1];
    // The texts hold one "%s" for the client name, which is cut to fit.
    char cut[MenuClientLimit + 1];
    lstrcpynA(cut, client ? client : "", sizeof cut);
    snprintf(update, sizeof update, StringLoad(OleMenuUpdateStringId, format), cut);
    snprintf(leave, sizeof leave, StringLoad(OleMenuReturnStringId, format), cut);
  } else {
    StringLoad(OleMenuSaveStringId, update);
    StringLoad(OleMenuExitStringId, leave);
  }
  // The command ids stay as they were, so the same commands arrive under either text.
  ModifyMenuA(menu, CmdSave, MF_BYCOMMAND | MF_STRING, CmdSave, update);
  ModifyMenuA(menu, CmdExit, MF_BYCOMMAND | MF_STRING, CmdExit, leave);
  DrawMenuBar(AppState.MainWindow);
}
