// The walker of broken lines that every dashed, dotted and dash-dotted shape goes through (lines,
// frames, arrows, bonds, circles and Bezier curves): it walks a chain of world points along its
// measure, clips every chain segment to what the output shows, and caps the pieces it draws, so
// that a damaged record (a line of 10,000 km, a tiny spacing) costs no more than a visible one.
#pragma once
#include <windows.h>
#include "render/primitives.h"

struct View;

// A broken pattern along the chain's measure: dashes on [2j u, (2j + 1) u], gaps between; dotted
// lines put a dot at every j u, dash-dotted ones one in the middle of every gap between two dashes.
struct DashPattern {
  int Type;          // 1 dashed, 2 dotted, 3 dash-dotted; any other draws nothing
  double Unit;       // u, in the chain's measure
  double Phase;      // measure before the chain's first point (a chain whose start was cut off)
  int DotAtStart;    // dotted: the dot at measure 0 is drawn
  int DotAtEnd;      // dotted: a dot on the chain's last point is drawn
};

// What a shape draws for the walker. Piece: the part of a dash within one chain segment;
// dash_start / dash_end say that it holds the dash's own start / end (not a cut at a chain point
// or at the edge of the output). Dot: a dot at a point, with the unit direction of the chain there.
struct DashSink {
  virtual void Piece(PointMm a, PointMm b, int dash_start, int dash_end) = 0;
  virtual void Dot(PointMm at, PointMm direction) = 0;

 protected:
  ~DashSink() = default;
};

// At most this many pattern units are drawn of a shape's visible part; a finer pattern draws the
// visible part as unbroken pieces (at that density the gaps no longer show anyway).
constexpr int DashPieceLimit = 20000;

// The world rectangle {x0, y0, x1, y1} the context shows through the view, widened by margin mm.
// False for a metafile (its clip box is its reference device's), when the context does not tell,
// or when the view has no usable scale.
bool DashClipRect(HDC hdc, const View* view, float margin, double rect[4]);

// Walks the chain of count world points. measure holds the measure of each of the count - 1
// segments (nullptr: their lengths in mm). clip is a world rectangle or nullptr for none. Returns
// the pieces and dots handed to the sink.
int DashWalk(const PointMm* chain, int count, const double* measure, const DashPattern& pattern,
             const double* clip, DashSink& sink);
