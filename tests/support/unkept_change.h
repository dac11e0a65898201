// A change that keeps nothing, for tests that call a helper writing records of the drawing
// directly (outside any step of the program): its Alter hands out the records themselves.
#pragma once
#include "model/record_finite.h"

inline RecordsChange& Unkept() {
  static RecordsChange none;
  return none;
}
