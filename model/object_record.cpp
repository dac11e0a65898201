// Object type names and the conversions between record fields and their values.
#include "model/object_record.h"
#include <cmath>

const char ObjectTypeNames[16][8] = {
    {0},        "Linie \0", "Frame \0", "Pfeil1\0", "Text  \0", "Kreis \0", "Bezier\0", "Datei \0",
    "Anker \0", "KPfeil\0", "BPfeil\0", "Bond  \0", "Atom  \0", "Bond1 \0", "AKreis\0", "Marker\0",
};

uint16_t WidthWordFromWidth(float width_mm, bool square_ends) {
  uint16_t w = (uint16_t)((int)(width_mm * 100.0f + 0.5f) & 0x7FFF);
  return square_ends ? (uint16_t)(w | 0x8000) : w;
}
float WidthFromWidthWord(uint16_t width_word) { return (width_word & 0x7FFF) / 100.0f; }
bool WidthWordSquareEnds(uint16_t width_word) { return (width_word & 0x8000) != 0; }

// A value in hundredths of a millimetre for a field of 14 bits: negative or not a number is 0,
// beyond the field its largest value, so that it never spills into the neighbouring bits.
static uint32_t Hundredths14(float mm) {
  const float v = mm * 100.0f;
  if (!(v > 0)) return 0;
  return v >= 0x3FFF ? 0x3FFFu : (uint32_t)(int)v;
}

uint16_t DashWordMake(float spacing_mm, int line_type) {
  const uint32_t type = line_type < 0 ? 0u : line_type > 3 ? 3u : (uint32_t)line_type;
  return (uint16_t)(Hundredths14(spacing_mm) | type << 14);
}
int DashWordLineType(uint16_t dash_word) { return dash_word >> 14; }
float DashWordSpacing(uint16_t dash_word) { return (dash_word & 0x3FFF) / 100.0f; }
bool DashWordBroken(uint16_t dash_word) { return (dash_word & 0xC000) != 0; }

uint32_t ArrowHeadWordMake(int arrow_style, float head_width, float head_length) {
  // Styles count from 24: the type field holds style + 8 in its four bits (24 -> 0).
  uint32_t type = ((uint32_t)(arrow_style + 8) & 0xF) << 28;
  return type | Hundredths14(head_width) << 14 | Hundredths14(head_length);
}
int ArrowHeadType(uint32_t head_word) { return (int)(head_word >> 28); }
float ArrowHeadWidth(uint32_t head_word) { return ((head_word >> 14) & 0x3FFF) / 100.0f; }
float ArrowHeadLength(uint32_t head_word) { return (head_word & 0x3FFF) / 100.0f; }

int32_t AngleToUnits(float radians) { return (int32_t)(radians * 5000.0f + 0.5f); }
float AngleFromUnits(int32_t units) { return units * 0.0002f; }

uint16_t PercentOf(float part, float whole) {
  if (whole == 0.0f) return 0;
  return (uint16_t)(int)(part / whole * 100.0f + 0.5f);
}
