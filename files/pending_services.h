// Neighbour services the drawing file calls whose owners have not published them yet. The
// declarations follow the names those services will have; pending_services.cpp holds temporary
// stand-ins that go once the owners' own definitions are in.
#pragma once
#include <windows.h>
#include <cstdint>

struct FontFaceRecord;

// The renderer's font table: FontCount faces in FontFaces[0 .. FontCount - 1], each a movable
// block holding a 33-byte face record; at most 100 faces.
enum { FontTableLimit = 100 };
extern HGLOBAL FontFaces[FontTableLimit + 1];
extern int32_t FontCount;
// Index of the face (face names compared exactly), appending a copy when absent; -1 when the
// table is full or a block cannot be locked or grown.
int FontTableFindOrAdd(const FontFaceRecord* face);

// The drawing model's copy of the comment buffer into the saved comment.
void CommentSave();
