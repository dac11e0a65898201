// ObjectStatistics: thirteen counters over the object buffer by state and kind, recounted on
// demand by BufferStatistics; menu greying, command guards and the info line read them.
#pragma once
#include <cstdint>

#pragma pack(push, 1)
struct ObjectStatisticsRecord {
  uint16_t Live;               // a type and deletion generation 0
  uint16_t Deleted;            // a type and a non-zero deletion generation
  uint16_t Empty;              // type 0
  uint16_t Selected;           // live and selected
  uint16_t Unselected;         // live and not selected
  uint16_t SelectedChemistry;  // live selected bonds and atoms
  uint16_t GroupsInUse;        // non-zero GroupTable entries 1..255
  uint16_t Atoms;              // live atoms
  uint16_t Labels;             // live texts and atoms
  uint16_t Bonds;              // live bonds
  uint16_t ForegroundBonds;    // live bonds with a non-zero ForegroundLevel
  uint16_t OtherGraphics;      // live lines, frames, arrows, circles, curves, anchors, arrows
  uint16_t ForegroundObjects;  // live records of any type with a non-zero ForegroundLevel
};
#pragma pack(pop)
static_assert(sizeof(ObjectStatisticsRecord) == 26, "thirteen u16 counters");

extern ObjectStatisticsRecord ObjectStatistics;

// Zeroes the counters and recounts them over records 1..count and the GroupTable.
void BufferStatistics();
