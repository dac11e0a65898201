// The chemistry tool of the canvas: atoms and bonds drawn with the mouse. A left press sets or
// picks the start atom, the pointer drags an XOR rubber bond, and a right click or a release after
// a drag sets the end on an existing atom, a grid point, the AutoChem position or the free
// pointer. A bond drawn between two bonded atoms retypes the existing bond; a right click carries
// the chain on from the end atom; two presses on one atom relabel it with the current symbol.
// Also the snapping of the end point that every drawing tool's completion uses, and the drawing
// tools' entries that the pointer dispatch calls.
#pragma once
#include <windows.h>
#include <cstdint>

// The existing atom on which the last bond construction started; 0 when it started on a new atom.
extern uint16_t LastStartAtom;
// 1 when the press of the current construction picked an existing atom, 0 otherwise (2 is the
// ring tool's, for a ring fused onto a bond).
extern uint16_t RingAttachKind;
// The AutoChem placement's result for the current end, less one: 1 in its two-neighbour case, in
// which the next bond starts again from the same start atom and the new bond gets its AutoChem mark.
extern uint16_t AutoChemResult;
// 1 when the last end-point snapping moved the point to a grid point inside the view.
extern uint16_t EndPointOnGrid;

// The drawing tools' entries, point the world point in mm (x, y, z). Start runs after the common
// start steps (room for a record, construction open, checkpoint); the rubber band updates the
// record under construction for the pointer; the end-point snap and the completion run from the
// completion dispatch.
void ToolStart(float point[3]);
void ToolRubberUpdate(float point[3]);
void ToolEndPointSnap(UINT message, float point[3]);
void ToolComplete(UINT message, float point[3]);

// The bond tool's part of a left press (CurrentTool 11), after the press point was snapped and the
// common start steps opened the construction; point is the snapped press point (mm, x y z).
void BondToolStart(const float point[3]);
// The rubber band: the free end of the bond under construction follows the point.
void BondToolRubberUpdate(const float point[3]);
// Completion on a right press (WM_RBUTTONDOWN) or a left release after a drag (WM_LBUTTONUP),
// after the end point was snapped.
void BondToolComplete(UINT message, const float point[3]);

// Steps of the bond completion that the ring build repeats once per ring bond.
// The bond record at the construction slot starts afresh at atom, with no end atom.
void BondRecordRestart(uint16_t atom);
// An asymmetric double or aromatic bond that is the single bond of a plain corner atom is erased
// before a bond joins the atom; returns it (to be drawn again once the new bond is in), or 0.
uint16_t BondDoubleCare(uint16_t atom);
// Closes the construction without building anything (as for an end on the start atom).
void BondConstructionClose();
// A new end atom at point (x, y) with depth z; the bond record moves up behind it and ends on it.
// Returns the atom.
uint16_t BondEndAtomNew(const float point[3], float z);
// Commits the bond record at the construction slot and returns its index.
uint16_t BondCommit();
// An existing bond of start and end now runs from start to end and is drawn again; keep_type keeps
// its own bond type (with that type's widths), else it takes the current one.
void BondTurnTo(uint16_t existing, uint16_t start, uint16_t end, bool keep_type);
