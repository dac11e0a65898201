// The screen regions: the canvas's visible area cut into 4 rows by 3 columns of cells, and for
// every object the RegionBits (the low 12 bits of its flags word, bit row x 3 + column) of the
// cells it touches. RegionBitsValidTo says up to which object index the bits belong to the
// current canvas View; an object above it counts as present in every cell. The idle step raises
// it one object at a time; every change of the view or of the whole drawing sets it to 0.
//
// The reading rule, for painting and hit tests: pass over object i only when
// i <= RegionBitsValidTo and its bits share nothing with the reader's mask (RegionBitsSkip).
#pragma once
#include <cstdint>
#include "core/app_state.h"   // RegionBitsValidTo

struct View;

// Computes and stores the RegionBits of the object for the view and returns them; bits 12 to 15
// of the flags word stay. An object outside the whole view costs one touch test.
uint16_t ElementRegions(uint16_t index, const View* view);
// 1 << (row x 3 + column) for rows 0..3 and columns 0..2, else 0 (outside the grid).
uint16_t RegionCellMask(int row, int column);
// True when the reader with this mask may pass over object index by its bits.
bool RegionBitsSkip(uint16_t index, uint16_t mask);
