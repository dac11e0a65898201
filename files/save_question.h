// The question before a changed drawing is replaced: save it, drop it or stop.
#pragma once
#include <windows.h>

// Asks whether a changed drawing with live objects is to be saved (Yes, No, Cancel). 1 go on,
// 0 stop: Cancel, a cancelled save dialog or a failed write.
int SaveChangesQuery(HWND owner);
