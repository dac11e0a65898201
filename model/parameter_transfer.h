// Moving chosen parameters between the current parameter sets and existing objects: apply pushes
// them onto the objects (converting into each type's own fields and rescaling what a record keeps
// in local units), take pulls them from the first object that carries each one. Which parameters
// move is a ParameterSelection of 40 yes/no entries in four groups.
#pragma once
#include <cstdint>

enum { ParameterSelectionEntries = 40 };

// Entries: graphic 0..9, arrows 10..14, bonds 15..29, fonts 30..39; 0 = not chosen.
struct ParameterSelection {
  uint8_t Entry[ParameterSelectionEntries];
};
static_assert(sizeof(ParameterSelection) == 40, "one byte per entry");

// The group sizes in entry order (graphic, arrows, bonds, fonts) and their sum.
extern const int32_t ParameterGroupSizes[5];

extern ParameterSelection CommandSelection;    // menus 220 and 604, kept between uses
extern ParameterSelection TemplateSelection;   // the template open dialog's choice, kept
extern ParameterSelection WorkSelection;       // filled right before each use

// groups: four characters for graphic, arrows, bonds and fonts; '1' chooses every entry of that
// group, any other character none ("1100", "0010", "0001", "0000", "1111").
void ParamGroupsSelect(ParameterSelection* selection, const char* groups);
// Writes the chosen parameters into every live object (selected_only non-zero: only the selected
// ones). Nothing at all happens when no entry is chosen. An apply that would leave a record past
// the reach of a drawing is refused whole: the records stay as they were, the refusal is told
// (CoordinatesRefused) and the result is false; otherwise true.
bool ParametersApply(const ParameterSelection* selection, uint16_t selected_only);
// Fills the current sets: object_index 0 takes each chosen entry from the first selected live
// object that carries it; k > 0 takes every entry that object k carries.
void ParametersTake(const ParameterSelection* selection, uint16_t object_index);
