// The rule for the values of the parameter sets that drawings carry: which sets travel in drawings,
// whether a real as a field stores it is one the program can use, and the check of a whole set
// (its reals by that rule, its integers by the settings reader's ranges). The drawing reader
// leaves out a set that fails it; the settings reader takes a value of such a set by the same
// rule, so that whatever a drawing brought into a set loads again from a settings file the
// program wrote.
#pragma once
#include <cstdint>

struct ParameterField;

// Whether the sets of group_bit travel in drawings: every set but the screen colours'.
bool ParameterSetCarried(uint8_t group_bit);
// Whether v, stored as the real field f stores it (a float field rounds it to a float), is a real
// the program can use (ParameterValueUsable): finite and within ParameterReach.
bool ParameterRealUsable(const ParameterField& f, double v);
// Whether every value of every keyed real field of a set (group bit, the set's bytes in its packed
// layout) is one the program can use, whatever its dialog allows, and every keyed integer one
// the settings reader takes (ParameterIntegerHeld). The parameter sets that drawings carry are
// checked with it before anything of them is taken: a set that fails is left out of the read, and
// the drawing's objects still come in.
bool ParameterSetHeld(uint8_t group_bit, const void* set);
// The first keyed field of the set with a value that is not held, or null.
const ParameterField* ParameterFieldRefused(uint8_t group_bit, const void* set);
