// The program's 24 named cursors, the canvas's current cursors and the cursor switch that long
// operations use to show the wait cursor and to come back to what was showing before.
#pragma once
#include <windows.h>

extern HCURSOR StandardCursor, WaitCursor, LupenBoxCursor, LupenCursor, PosGridCursor, DirGridCursor,
    AktivObjCursor, AktivGrpCursor, AktivBoxCursor, AktivMolCursor, DeleteCursor, Move2DxyCursor,
    Rot3DxyCursor, Rot3DxCursor, Rot3DyCursor, Rot3DzCursor, Rot3DaCursor, PlaneCursor, Match1Cursor,
    Match2Cursor, TempleSelCursor, TempleSetCursor, BondEditCursor, BondHVCursor;

enum { NamedCursorCount = 24 };
struct NamedCursor {
  const char* Name;   // the resource name
  HCURSOR* Handle;
  bool Required;      // start-up ends without it
};
extern const NamedCursor NamedCursors[NamedCursorCount];

// The cursor of the current tool or mode; StandardCursor at start.
extern HCURSOR DefaultCursor;
// The cursor last recorded by CursorSwitch; the canvas shows it on every pointer move.
extern HCURSOR CanvasCursor;
// What was showing before the last CursorSwitch, unless that was the wait cursor.
extern HCURSOR SavedCursor;

// Loads the 24 cursors from instance by name and makes StandardCursor the default and canvas
// cursor. A missing required cursor is reported once (917) and gives false; the rotation axis and
// bond-editing cursors may be missing.
bool CursorsLoad(HINSTANCE instance);

// Records cursor (null = DefaultCursor) as the canvas cursor and returns SavedCursor. The cursor
// shows at once only for null or when it already was the canvas cursor; otherwise at the canvas's
// next pointer move. Bracket long work: old = CursorSwitch(WaitCursor); ...; CursorSwitch(old).
HCURSOR CursorSwitch(HCURSOR cursor);
