// The one-entry cache of the label box last measured for clipping bond ends. Valid only while the
// buffers stay locked; locking them, the main frame and the canvas tools empty it.
#pragma once
#include <cstdint>

struct LabelBoxCacheRecord {
  uint16_t Atom;   // atom whose label box is held, 0 = empty
  float Box[4];    // x0, y0, x1, y1 in the atom's local frame
};
extern LabelBoxCacheRecord LabelBoxCache;

inline void LabelBoxCacheEmpty() { LabelBoxCache.Atom = 0; }
