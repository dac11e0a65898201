// Templates on the canvas: while a template drawing is shown (TemplateChooserMode) a left click
// picks the fragment under the pointer and brings the user's drawing back; every following left
// click (TemplatePlaced) places a copy, and a copy whose reference atom lands on an atom is joined
// to it. The fragment travels in snapshot slot 6. Called with the buffers locked.
#pragma once
#include <cstdint>

// 1 once a fragment has been picked; it stays set, and leaving a later chooser without a pick
// then keeps the earlier fragment.
extern uint16_t TemplatePicked;
// The object of the template drawing that was clicked (the library command shows the same
// fragment again next time).
extern uint16_t TemplatePickIndex;
// The reference object's place in the fragment, 1 = its first record.
extern uint16_t TemplateRefIndex;
// The reference point in the template drawing (mm): the picked atom, the handle under the pointer
// or the press point.
extern float TemplateRefPoint[3];
// The graphic objects (not texts, atoms, bonds, aromatic circles, markers) of the fragment.
extern uint16_t TemplateGraphicsCount;

// Left press while the template drawing is shown: picks the fragment at point.
void TemplatePick(float point[3]);
// Right press while the template drawing is shown: leaves it, keeping the earlier fragment.
void TemplateLeave();
// Left press while placing, after the point was snapped: places a copy at point.
void TemplatePlace(float point[3]);
