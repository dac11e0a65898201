// Joining molecules: one molecule (the source, carrying the active mark) is dragged by one of its
// atoms onto an atom of another (the target); the two atoms become one and the source turns so
// that its bonds there point into a free direction of the compass; a second pair of atoms closes a
// ring between them. The ring and template tools and the compass reuse the same state machine.
// Called with the buffers locked.
#pragma once
#include <windows.h>
#include <cstdint>
#include "core/prompt_ids.h"

struct View;

// The atoms of the two source-target pairs; after a merge the target equals its source.
struct JoinAtomsRecord {
  uint16_t source1, target1, source2, target2;
};
extern JoinAtomsRecord JoinAtoms;
// Which free direction of the target the source takes, 0 the first; used modulo the count.
extern int32_t JoinCandidateIndex;
// The compass type and torsion of the last orientation, so that an unchanged torsion message
// does not turn the source again.
struct JoinCompassSeenRecord {
  uint16_t Type;
  float Torsion;
};
extern JoinCompassSeenRecord JoinCompassSeen;

// The re-orientation codes that TrackJoinMolecules takes in place of a mouse message.
enum : int {
  JoinCodeFirstDirection = 0,   // another compass type: the first free direction
  JoinCodeNextDirection = 1,    // the same compass type again: the next free direction
  JoinCodeTorsion = 2,          // the compass torsion changed
  JoinCodeOrient = 3,           // the ring tool prepared source1 = target1: orient from any state
};

// The join mode's handler. draw 0 leaves out the first XOR drawing of the picked molecule and its
// erasure before the first join; code is WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP,
// WM_RBUTTONDOWN or one of the codes above; point (x, y, z mm) may be null for the codes; atom is
// the atom under the pointer (0 none). Sets ToolState.Dragged.
void TrackJoinMolecules(int draw, int code, LPARAM lparam, float point[3], View* view, const RECT* client,
                        uint16_t atom);

// The mode's prompts: PromptJoinBase + JoinMode (core/prompt_ids.h).

// The pointer input's steps of the mode: a drag move shows the mode's prompt after the handler; a
// left press starts a join only on an atom (HitType and HitIndex of the press point's handle
// search); the completion takes the atom under the pointer, leaving out the atom being dragged.
void TrackJoinPointerMove(uint32_t pos, float point[3], View* view, const RECT* client);
void TrackJoinPress(LPARAM lparam, float point[3], View* view, const RECT* client);
void TrackJoinComplete(UINT message, LPARAM lparam, float point[3], View* view, const RECT* client);

// Draws in the mode every live bond at the atom that does not carry the active mark (the bonds by
// which the target meets the joined atom). trace is a call-site number, not read.
void MoleculeDraw(int trace, HDC dc, uint16_t atom, const View* view, int mode);
// out = (point - centre) x factor + centre for x, y and z; out may be point.
void PointScaleAbout(float out[3], const float point[3], const float centre[3], float factor);
// Fills AutoChemCandidates around the atom as if the bonds that AtomNeighboursList lists with the
// filter (9: the bonds to marked atoms, 10: those to unmarked ones) did not exist, with the compass
// type in force for the moment; the records are left as they were. Returns the candidate count.
int AtomCandidatesCompute(uint16_t atom, int filter, int compass_type);
