// Small geometry services that the renderer and the canvas share: a world point taken into an
// object's own frame, and the clipping of a segment to a rectangle by region codes.
#pragma once
#include <cstdint>

// The inverse of world = origin + matrix x local for record index: writes the local point of the
// world point (x, y). A singular matrix divides by zero; the editor never makes one.
void PointToObjectFrame(uint16_t index, float x, float y, float* local_x, float* local_y);

// Region code of a point against rect {x0, y0, x1, y1} (x0 <= x1, y0 <= y1): 1 below (y > y1),
// else 2 above; 4 right (x > x1), else 8 left. 0 inside or on the border.
uint16_t ClipOutcode(float x, float y, const float* rect);
// Clips segment in {x1, y1, x2, y2} to rect into out, ends in the input's order. 0 when no part
// lies inside (out is then not meaningful), 1 when the second end needed no clipping, 2 when it
// was clipped. A View may be passed as rect: its origin and far corner are those four values.
uint16_t LineClip(const float* in, float* out, const float* rect);

// The head of a curved arrow as a straight arrow record in the scratch slot two places after the
// last record: colour, width word and dash word of owner, origin (world mm) at the head's base,
// the x axis along the unit vector (ux, uy) of owner's frame through owner's matrix and the y axis
// that vector turned by +90 degrees; length and shaft width 0, for the caller to set. Returns the
// slot, 0 when the buffer has no room beyond its spare record.
struct ObjectRecord;
uint16_t ArrowHeadScratch(const ObjectRecord& owner, float base_x, float base_y, float ux, float uy, uint8_t style,
                          float head_width, float head_length, uint16_t dash);
// The straight head style of an arc arrow record: its head type, with the one-barb types 3 to 5
// and 6 to 8 exchanged unless the arc runs in direction 1.
uint8_t ArcArrowHeadStyle(const ObjectRecord& arc_arrow);
