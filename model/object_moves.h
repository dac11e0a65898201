// Moving a range of objects by a planar or spatial offset, turning one object about a centre (atoms
// also about a spatial axis) and the centroid of objects. Nothing is drawn; the callers redraw and
// mark the document changed. The buffers must be locked. Records that are not live are skipped.
#pragma once
#include <cstdint>

// Filter codes of the range operations and the centroid.
enum : uint16_t { MoveFilterAll = 0, MoveFilterSelected = 1, MoveFilterActive = 2 };

struct ObjectRecord;
class RecordsChange;
// Adds (dx, dy) to the live records first..last that pass the filter, each taken through the
// change of the caller's step; first 0 means 1, last 0 the object count. Bonds only get their
// ends recomputed.
void ObjectsMove(RecordsChange& change, uint16_t first, uint16_t last, float dx, float dy, uint16_t filter);
// The same with a spatial offset (atoms take dz); first and last are taken as given.
void ObjectsMove3D(RecordsChange& change, uint16_t first, uint16_t last, const float delta[3], uint16_t filter);
// Turns a live record (as the step's change handed it out) by angle (radians, positive =
// counter-clockwise on the page) about the centre; atoms turn about the axis from the centre
// through the axis point when one is given.
void ObjectRotate(ObjectRecord& r, const float centre[3], const float* axis_point, float angle);
// Types whose origin is the pair at the start of the body (lines, frames, arrows, texts, circles,
// anchors, arc arrows, atoms, aromatic circles); Bezier types have four points instead.
bool RecordHasOrigin(uint8_t type);
// Adds (dx, dy) to the record's origin or points; a bond only gets its ends recomputed.
void RecordMove(ObjectRecord& r, float dx, float dy);
// The same with a spatial offset (atoms take dz), as ObjectsMove3D moves each record.
void RecordMove3D(ObjectRecord& r, const float delta[3]);
// Mean of the defining points of the live records that pass the filter (atoms also average their
// depth over the same count); returns the number of points, 0 giving (0, 0, 0).
uint16_t ObjectsCentroid(float out[3], uint16_t filter);
