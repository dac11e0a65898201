// The File commands while the program serves a container: New, Save (the update of the
// container), Exit (the return to it) and the question whether the container is to be updated;
// the menu texts that name the container, and the wait for the library's release.
#pragma once
#include <windows.h>
#include <cstdint>

struct AppStateRecord;

// While a changed drawing is served: asks whether to save it (a linked file, 4203) or to update
// the container first (4228 + client + 4229), Yes, No, Cancel. 1 go on, 0 cancelled or the update
// failed.
int FCleanVerify(AppStateRecord* app);
// New while embedded: 1 after FCleanVerify let it go on.
int FFileNew(AppStateRecord* app);
// Save while embedded: writes a linked drawing to its file, then tells the library the document
// was saved. 1 when the document is clean afterwards.
int FFileSave(AppStateRecord* app);
// Close of the main window while embedded: the question, then the server revoked and its release
// waited for. 1 lets the window close.
int FFileExit(AppStateRecord* app);
// Dispatches the thread's messages until *released is set; returns it. The handle is the one
// being waited for.
uint16_t FOLEReleaseWait(uint16_t* released, LONG_PTR handle);
// Items 105 and 113 of the main window's menu: the update and return texts with the client name
// (cut to fit), or the normal Save and Exit texts.
void MenuEmbeddingSet(const char* client, int embedded);
