/*
 * Answers a print set-up request without showing a window: notes the flags it was given, then
 * either cancels or fills the caller's two global blocks, allocating one only where the handle is
 * null.
 */
#include "tests/files/printer_setup_fixture.h"
#include <cstring>

FakeSetupAnswer FakeSetup;

BOOL WINAPI FakeSetupDialog(PRINTDLGA* r) {
  FakeSetup.FlagsSeen = r->Flags;
  if (!FakeSetup.Chooses) return FALSE;
  const char names[] = "WINEPS.DRV\0Qorvanta PS\0FILE:\0";
  if (!r->hDevNames) r->hDevNames = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVNAMES) + sizeof names);
  DEVNAMES* n = (DEVNAMES*)GlobalLock(r->hDevNames);
  n->wDriverOffset = sizeof(DEVNAMES);
  // WINEPS.DRV and its zero fill 11 bytes, so the device name starts there.
  n->wDeviceOffset = sizeof(DEVNAMES) + 11;
  n->wOutputOffset = sizeof(DEVNAMES) + 23;
  memcpy((char*)n + sizeof(DEVNAMES), names, sizeof names);
  GlobalUnlock(r->hDevNames);
  if (!r->hDevMode) r->hDevMode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
  DEVMODEA* m = (DEVMODEA*)GlobalLock(r->hDevMode);
  m->dmOrientation = FakeSetup.Orientation;
  GlobalUnlock(r->hDevMode);
  return TRUE;
}
