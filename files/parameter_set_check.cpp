// The rule for the reals of the parameter sets that drawings carry.
#include "files/parameter_set_check.h"
#include "model/parameter_sets.h"
#include <cstring>

// Judges the values of a parameter set before they are used. ParameterFieldRefused walks the set's
// field table over its raw bytes and stops at the first bad value. ParameterSetHeld reduces that
// answer to yes or no.
bool ParameterSetCarried(uint8_t group_bit) {
  return ParameterSetFor(group_bit) != nullptr && group_bit != ParamGroupColor;
}

bool ParameterRealUsable(const ParameterField& f, double v) {
  // Rounded first, so a double that leaves the range only as a float is refused.
  if (f.Form == FormFloatArray) return ParameterValueUsable((float)v);
  return ParameterValueUsable(v);
}

// The value k of an integer field of a set's bytes.
static double IntegerValue(const ParameterField& f, const uint8_t* bytes, int k) {
  if (f.Form == FormByteArray) return bytes[f.Offset + k];
  // Copied, since a packed field may lie at an odd address; k = 3 reads two bytes from Offset + 6.
  int16_t v;
  memcpy(&v, bytes + f.Offset + 2 * k, 2);
  return v;
}

const ParameterField* ParameterFieldRefused(uint8_t group_bit, const void* set) {
  const ParameterSetInfo* info = ParameterSetFor(group_bit);
  // An unknown group also gives null, so ParameterSetHeld answers true for it.
  if (!info) return nullptr;
  const uint8_t* bytes = static_cast<const uint8_t*>(set);
  for (int i = 0; i < info->FieldCount; ++i) {
    const ParameterField& f = info->Fields[i];
    const bool integers = f.Form == FormInt16Array || f.Form == FormByteArray;
    if (!integers && f.Form != FormFloatArray && f.Form != FormDoubleArray) continue;
    for (int k = 0; k < f.Count; ++k)
      if (integers ? !ParameterIntegerHeld(f, k, IntegerValue(f, bytes, k)) : !ParameterRealUsable(f, ParameterRealAt(f, bytes, k)))
        return &f;
  }
  return nullptr;
}

bool ParameterSetHeld(uint8_t group_bit, const void* set) { return !ParameterFieldRefused(group_bit, set); }
