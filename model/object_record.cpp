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

uint16_t DashWordMake(float spacing_mm, int line_type) {
  return (uint16_t)((int)(spacing_mm * 100.0f) + line_type * 0x4000);
}
int DashWordLineType(uint16_t dash_word) { return dash_word >> 14; }
float DashWordSpacing(uint16_t dash_word) { return (dash_word & 0x3FFF) / 100.0f; }
bool DashWordBroken(uint16_t dash_word) { return (dash_word & 0xC000) != 0; }

uint32_t ArrowHeadWordMake(int arrow_style, float head_width, float head_length) {
  uint32_t type = (uint32_t)(arrow_style + 8) << 28;
  uint32_t width = (uint32_t)(int)(head_width * 100.0f) << 14;
  uint32_t length = (uint32_t)(int)(head_length * 100.0f);
  return type + width + length;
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
