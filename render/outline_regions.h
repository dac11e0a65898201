// Device-space outlines of bonds and atom labels for the foreground halos, and the repair step of
// the output passes around a foreground bond: the ordinary bonds that share its atoms are drawn
// again where they run into its halo (or its atoms' label halos), and its atoms' ordinary labels
// are drawn again inside the halo.
#pragma once
#include <windows.h>
#include "render/primitives.h"

struct View;

// The device corners of the outline built last by LineQuadRegion or ObjectPolygonRegion.
struct OutlinePointSet {
  POINT Points[5];
  int Count;
};
extern OutlinePointSet OutlinePoints;
// The device corners (unrounded) of the last label outline of AtomLabelQuad, the first repeated.
extern PointMm LabelQuad[5];

// The shadow shift s (mm) that widens halo outlines: 0 without shadow and highlight.
float HaloShadowShift();

// The segment widened by |r| mm on both sides and lengthened by |r| beyond both ends (square caps;
// a negative r leaves the end E flush) as a winding polygon region; none (and OutlinePoints
// unchanged) when the segment is shorter than 1e-6 mm.
HRGN LineQuadRegion(HDC dc, const SegmentMm& segment, const View* view, float r);
// The n points (at most 5; in object's frame, object 0 = world points) grown by d mm.
HRGN ObjectPolygonRegion(HDC dc, const PointMm* points, int n, int object, const View* view, float d);
// The outline of the bond by bond type, widened by its halo when with_halo is set; returns the
// region then, otherwise deletes it and returns none (OutlinePoints holds the corners). Also
// none for an invisible or degenerate bond.
HRGN BondOutlineRegion(HDC dc, int bond, const View* view, int with_halo);
// The halo outline of the atom's label into LabelQuad; returns 1.
int AtomLabelQuad(HDC dc, int atom, const View* view);
// Repairs the surroundings of foreground bond after the halos were painted (see above). view is
// the View the pass draws with, base_view the unshifted View of the output.
void RedrawBondSurroundings(HDC dc, const View* view, const View* base_view, int bond, int mode);
