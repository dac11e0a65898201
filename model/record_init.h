// Filling a record from the current parameter sets and the tool state: a new record (mode 2), a
// refresh of the record under construction after a parameter or tool change (mode 4, also any
// other mode), and re-typing a bond without touching its colour and width (mode 128).
#pragma once
#include <cstdint>

enum : uint16_t { ParamsNewRecord = 2, ParamsRefresh = 4, ParamsRetypeBond = 128 };

// The buffers must be locked. The origin and other geometry are never touched.
void ObjectParamsSet(uint16_t index, uint16_t mode);
// A record begun by a tool: the slot is cleared first, so that no byte of what it held before (a
// deleted record, a drawing closed by Neu, a scratch record) goes into the new object, and then
// filled as a new record (mode 2). Geometry is set by the caller afterwards.
void ObjectRecordStart(uint16_t index);
