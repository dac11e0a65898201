// The HP-GL reader: pen strokes of a plot file become lines, arcs and circles become circle
// objects and labels become texts, in the pen's colour and line style. Also the plotter state kept
// between readings and the object adders that the plot readers share.
#pragma once
#include <cstdint>

struct PlotterStateRecord {
  float PenX, PenY;        // current point, mm, y upward
  int32_t PenDown;
  int32_t AbsoluteMode;
  int32_t PenNumber;       // 0..8
  int32_t LineStyle;       // line type of new lines: 0 solid, 1 dashed, 2 dotted, 3 dash-dot
  float PatternLength;     // mm
  float P1X, P1Y, P2X, P2Y;
  int32_t ScalingOn;
  float UserXMin, UserXMax, UserYMin, UserYMax;
  float ScaleX, ScaleY;    // mm per user unit
  float CharWidth, CharHeight;   // mm
  float LabelDirection;    // radians, y downward
  float TickPlus, TickMinus;     // fractions of P2 - P1
  char LabelTerminator;
  char LabelText[1024];
};
extern PlotterStateRecord PlotterState;

enum { HpglCommandCount = 64 };
struct HpglCommand {
  char Mnemonic[3];
  char Interpreted;        // '1' interpreted, '0' recognised and skipped
};
extern const HpglCommand HpglCommandTable[HpglCommandCount];

// Reads the plot from the import source: 0, 1 the input ended inside DT or a label, 2 nothing
// was interpreted, 3 commands were skipped or a label was cut, 97 aborted with the S key.
int ImportHpgl();
// -1 at the end, 1 a command (its 1-based table index, negative for a skipped one), 2 a number,
// 0 nothing usable. The output of the other kind keeps its value.
int HpglTokenRead(int* command, float* number);

void HpglToWorld(float x, float y, float* wx, float* wy);
void HpglToWorldRel(float dx, float dy, float* x, float* y);
void WorldToHpgl(float dx, float dy, float* hx, float* hy);

// The object adders: each sets the pen's colour (and line style) in the exchange blocks, creates
// the object and counts it. Once the object buffer has had no room for one, they create nothing
// more until PlotObjectsReset: ImportObjectsFull tells the reader to stop.
void ImportLineAdd(float x, float y);
void ImportBezierAdd(float x2, float y2, float x3, float y3, float x4, float y4);
void ImportTextAdd(const char* text, float x, float y);
void HpglElementEmit(float cx, float cy, float rx, float ry, float a0, float a1);
void PlotObjectsReset();
bool ImportObjectsFull();
