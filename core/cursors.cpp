// Loading the named cursors and switching the canvas cursor.
#include "core/cursors.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/seams.h"

// Fills the global cursor handles from a name table at start-up, then tracks which cursor the
// canvas should show. CursorsLoad has to run before CursorSwitch, because the handles are null
// until then. A switch records the new cursor in CanvasCursor and hands back SavedCursor, which
// the caller passes in again to restore it.
HCURSOR StandardCursor, WaitCursor, LupenBoxCursor, LupenCursor, PosGridCursor, DirGridCursor, AktivObjCursor,
    AktivGrpCursor, AktivBoxCursor, AktivMolCursor, DeleteCursor, Move2DxyCursor, Rot3DxyCursor, Rot3DxCursor,
    Rot3DyCursor, Rot3DzCursor, Rot3DaCursor, PlaneCursor, Match1Cursor, Match2Cursor, TempleSelCursor,
    TempleSetCursor, BondEditCursor, BondHVCursor;
HCURSOR DefaultCursor, CanvasCursor, SavedCursor;

// Each row points at the global it fills. A row left empty would give CursorsLoad a null Handle to
// write through, so keep the rows and NamedCursorCount in step.
const NamedCursor NamedCursors[NamedCursorCount] = {
    {"StandardCursor", &StandardCursor, true},   {"WaitCursor", &WaitCursor, true},
    {"LupenBoxCursor", &LupenBoxCursor, true},   {"LupenCursor", &LupenCursor, true},
    {"PosGridCursor", &PosGridCursor, true},     {"DirGridCursor", &DirGridCursor, true},
    {"AktivObjCursor", &AktivObjCursor, true},   {"AktivGrpCursor", &AktivGrpCursor, true},
    {"AktivBoxCursor", &AktivBoxCursor, true},   {"AktivMolCursor", &AktivMolCursor, true},
    {"DeleteCursor", &DeleteCursor, true},       {"Move2DxyCursor", &Move2DxyCursor, true},
    {"Rot3DxyCursor", &Rot3DxyCursor, true},     {"Rot3DxCursor", &Rot3DxCursor, false},
    {"Rot3DyCursor", &Rot3DyCursor, false},      {"Rot3DzCursor", &Rot3DzCursor, true},
    {"Rot3DaCursor", &Rot3DaCursor, false},      {"PlaneCursor", &PlaneCursor, true},
    {"Match1Cursor", &Match1Cursor, true},       {"Match2Cursor", &Match2Cursor, true},
    {"TempleSelCursor", &TempleSelCursor, true}, {"TempleSetCursor", &TempleSetCursor, true},
    {"BondEditCursor", &BondEditCursor, false},  {"BondHVCursor", &BondHVCursor, false},
};

bool CursorsLoad(HINSTANCE instance) {
  bool complete = true;
  for (const NamedCursor& cursor : NamedCursors) {
    *cursor.Handle = LoadCursorA(instance, cursor.Name);
    if (!*cursor.Handle && cursor.Required) complete = false;
  }
  DefaultCursor = CanvasCursor = SavedCursor = StandardCursor;
  if (!complete) ResourceFailureReport(ErrorCursor, MsgCursorLoadFailed);
  return complete;
}

HCURSOR CursorSwitch(HCURSOR cursor) {
  HCURSOR showing = CursorShowing();
  // A nested switch made while the wait cursor shows leaves the outer saved cursor in place.
  if (showing != WaitCursor) SavedCursor = showing;
  // Compared before CanvasCursor is overwritten; afterwards a non-null cursor would match itself
  // and show at once.
  bool already = cursor == CanvasCursor;
  CanvasCursor = cursor ? cursor : DefaultCursor;
  if (already || !cursor) CursorShow(CanvasCursor);
  return SavedCursor;
}
