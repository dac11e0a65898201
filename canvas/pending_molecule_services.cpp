// Stand-ins for pending_molecule_services.h until their owners land.
#include "canvas/pending_molecule_services.h"
#include "model/object_buffer.h"

// Counts the object as present in every cell, which painting and hit tests take as "look at it".
uint16_t ElementRegions(uint16_t index, const View*) {
  if (!ObjectBuffer.Records || index == 0) return RegionBitsMask;
  ObjectRecord& r = Rec(index);
  r.ObjectFlags |= RegionBitsMask;
  return RegionBitsMask;
}
